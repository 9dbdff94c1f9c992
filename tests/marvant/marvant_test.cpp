// The Marvant stand-in as Lexora calls it, loaded by full path like Lexora does.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shared/bounded.h"

namespace {

// The signature and WINAPI convention must match the export exactly, since GetProcAddress checks
// neither. The last two arguments are bare buffers without sizes, so both sides have to agree on
// 260 bytes, terminator included.
typedef int(WINAPI* ConfigPathProc)(int, int, const char*, void*, void*, void*, const char*, char*, char*);
typedef int(WINAPI* VersionUpdateLevelProc)(char*, int);

// A product name of its own, so the test never touches a configuration folder that another
// test (or a user) relies on.
const char kProduct[] = "LexoraMarvantTest";

// When the library does not load, all three members are NULL; SetUp asserts each one before a test
// calls through it.
struct Marvant {
    HMODULE module;
    ConfigPathProc configPath;
    VersionUpdateLevelProc versionUpdateLevel;
};

// The test runs from testbin; the product folder is its sibling.
Marvant LoadMarvant() {
    char path[MAX_PATH];
    // The returned length is walked back to just after the last backslash, so
    // "C:\out\testbin\t.exe" becomes "C:\out\testbin\" and the relative part can be appended
    // directly.
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    while (length > 0 && path[length - 1] != '\\') length--;
    path[length] = 0;
    AppendText(path, "..\\Lexora\\MARVANT.DLL");
    Marvant m;
    m.module = LoadLibraryA(path);
    m.configPath = m.module ? (ConfigPathProc)(void*)GetProcAddress(m.module, "ConfigPath") : NULL;
    m.versionUpdateLevel =
        m.module ? (VersionUpdateLevelProc)(void*)GetProcAddress(m.module, "VersionUpdateLevel") : NULL;
    return m;
}

// Gives the folder with exactly one trailing backslash added if it lacks one, so callers append a
// name directly. The buffer starts empty, so a failed lookup that writes nothing gives an empty
// string, which SetUp rejects.
std::string AppData() {
    char base[MAX_PATH] = "";
    SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, base);
    std::string folder = base;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing path would
    // pass as a folder without the first comparison.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class MarvantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m = LoadMarvant();
        ASSERT_TRUE(m.module) << "MARVANT.DLL not found next to the product";
        ASSERT_TRUE(m.configPath);
        ASSERT_TRUE(m.versionUpdateLevel);
        ASSERT_FALSE(AppData().empty());
        testFolder = AppData() + kProduct + "\\";
        // Removes a leftover of an aborted run. RemoveDirectoryA takes only an empty folder, so
        // one with files in it stays and the next assertion stops the test.
        RemoveDirectoryA(testFolder.c_str());
        ASSERT_FALSE(IsFolder(testFolder));
    }
    void TearDown() override {
        // TearDown runs even after a failed assertion in SetUp, hence the checks for a path never
        // built and a library never loaded.
        if (!testFolder.empty()) RemoveDirectoryA(testFolder.c_str());
        if (m.module) FreeLibrary(m.module);
    }
    // Calls ConfigPath as Lexora does; folder starts filled with junk to catch unwritten output.
    int Call(int mode, int second, const char* product) {
        std::memset(folder, '#', sizeof folder - 1);
        // The terminator keeps string comparisons inside the array when the callee writes nothing.
        folder[sizeof folder - 1] = 0;
        CopyText(configFile, second ? (testFolder + "Lexora.ini").c_str() : "");
        // A snapshot of the input, so tests can show that the callee left the path as it was.
        CopyText(configFileBefore, configFile);
        return m.configPath(mode, second, "Lexora.ini", NULL, NULL, NULL, product, configFile, folder);
    }
    Marvant m;
    std::string testFolder;
    char folder[260];
    char configFile[260];
    char configFileBefore[260];
};

TEST_F(MarvantTest, ModeZeroAndUnknownModesAnswerZero) {
    const int modes[] = {0, 2, 3, -1, 255, 0x7FFFFFFF};
    for (int mode : modes) {
        for (int second = 0; second <= 1; second++) {
            // Both values of second are tried because a nonzero one is what creates the folder in
            // mode 1.
            EXPECT_EQ(0, Call(mode, second, kProduct)) << mode;
            EXPECT_FALSE(IsFolder(testFolder)) << mode;
            EXPECT_STREQ(configFileBefore, configFile) << mode;
        }
    }
}

TEST_F(MarvantTest, ModeOneNamesTheApplicationDataFolderAndCreatesItOnTheSecondCall) {
    ASSERT_NE(0, Call(1, 0, kProduct));
    EXPECT_EQ(testFolder, folder);
    EXPECT_FALSE(IsFolder(testFolder)) << "the first call must not create the folder";

    ASSERT_NE(0, Call(1, 1, kProduct));
    EXPECT_EQ(testFolder, folder);
    EXPECT_TRUE(IsFolder(testFolder));
    EXPECT_STREQ(configFileBefore, configFile) << "the configuration file path is Lexora's";

    // Again with the folder already there: still a success.
    EXPECT_NE(0, Call(1, 1, kProduct));
    EXPECT_TRUE(IsFolder(testFolder));
}

TEST_F(MarvantTest, LexoraGetsItsOwnFolderUnderApplicationData) {
    // With second at 0 the real product folder is only named, never created or removed by this
    // test.
    ASSERT_NE(0, Call(1, 0, "Lexora"));
    EXPECT_EQ(AppData() + "Lexora\\", folder);
}

TEST_F(MarvantTest, ProductNamesThatAreNotOneFolderAnswerZero) {
    // Besides separators and wildcards, the list has "name." and "name ": Windows strips a
    // trailing dot or space, so the folder made would not bear the name asked for.
    const char* names[] = {"", "..", ".", "a\\b", "a/b", "C:x", "..\\Lexora", "name.", "name ", "a*b", NULL};
    for (const char* name : names) {
        EXPECT_EQ(0, Call(1, 1, name)) << (name ? name : "(null)");
        // Call filled the buffer with '#', so an empty string proves that a refusal clears it.
        EXPECT_STREQ("", folder) << (name ? name : "(null)");
    }
}

TEST_F(MarvantTest, AFolderTooLongForTheBufferIsRefusedNotCut) {
    // Fits exactly: application data + name + backslash = 259 characters.
    int room = 259 - (int)AppData().size() - 1;
    // With a 29-character base, room is 259 - 29 - 1 = 229, and 29 + 229 + 1 gives 259 again.
    ASSERT_GT(room, 0);
    std::string longest(room, 'x');
    ASSERT_NE(0, Call(1, 0, longest.c_str()));
    EXPECT_EQ(259u, std::strlen(folder));
    EXPECT_EQ('\\', folder[258]);

    // One character more makes 260, which leaves no byte for the terminator.
    std::string tooLong(room + 1, 'x');
    EXPECT_EQ(0, Call(1, 0, tooLong.c_str()));
    EXPECT_STREQ("", folder);
    std::string muchTooLong(1000, 'x');
    EXPECT_EQ(0, Call(1, 1, muchTooLong.c_str()));
    EXPECT_STREQ("", folder);
}

TEST_F(MarvantTest, NullOutputBufferAnswersZero) {
    // Called directly, because Call always supplies the folder buffer.
    EXPECT_EQ(0, m.configPath(1, 0, "Lexora.ini", NULL, NULL, NULL, kProduct, configFile, NULL));
    EXPECT_EQ(0, m.configPath(1, 1, "Lexora.ini", NULL, NULL, NULL, kProduct, configFile, NULL));
    EXPECT_FALSE(IsFolder(testFolder));
}

TEST_F(MarvantTest, VersionUpdateLevelReportsNothing) {
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(0, m.versionUpdateLevel(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(0, m.versionUpdateLevel(NULL, 100));
    // A size of 0 leaves no room even for a terminator, so the single byte must survive.
    char untouched = 'x';
    EXPECT_EQ(0, m.versionUpdateLevel(&untouched, 0));
    EXPECT_EQ('x', untouched);
}

}  // namespace

// The application-data folder of a user whose name is outside the ANSI code page: the
// system's ANSI answer holds '?' there. The answer must be a path that names the folder.
class NonAnsiUserTest : public MarvantTest {
  protected:
    // The registry value has to change before the base SetUp runs, because that is where
    // testFolder is derived from the application-data folder.
    void SetUp() override {
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_ALL_ACCESS, &key));
        DWORD size = sizeof saved;
        DWORD type = 0;
        // Type and raw bytes are kept as found, so TearDown can write back the same value, or
        // delete it if there was none.
        hadValue = RegQueryValueExW(key, L"AppData", NULL, &type, (BYTE*)saved, &size) == ERROR_SUCCESS;
        savedType = type;
        savedSize = size;
        WCHAR temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its answer with a backslash, so the name follows without a separator.
        lstrcpyW(base, temp);
        lstrcatW(base, L"\x0414\x043C\x0438\x0442\x0440\x0438\x0439");   // Дмитрий
        CreateDirectoryW(base, NULL);
        // The size is in bytes and counts the terminator, as the registry expects for strings.
        RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ, (const BYTE*)base, (lstrlenW(base) + 1) * sizeof(WCHAR));
        MarvantTest::SetUp();
    }
    void TearDown() override {
        MarvantTest::TearDown();
        WCHAR product[MAX_PATH];
        lstrcpyW(product, base);
        lstrcatW(product, L"\\LexoraMarvantTest");
        // Removed by its wide name, since testFolder holds '?' here and cannot name it. The inner
        // folder goes first because RemoveDirectoryW needs an empty one.
        RemoveDirectoryW(product);
        RemoveDirectoryW(base);
        if (hadValue)
            RegSetValueExW(key, L"AppData", 0, savedType, (const BYTE*)saved, savedSize);
        else
            RegDeleteValueW(key, L"AppData");
        RegCloseKey(key);
    }
    static constexpr const WCHAR* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key = NULL;
    WCHAR saved[MAX_PATH * 2] = {};
    DWORD savedType = 0, savedSize = 0;
    bool hadValue = false;
    WCHAR base[MAX_PATH] = {};
};

TEST_F(NonAnsiUserTest, TheShortFormOfTheFolderIsAnswered) {
    char ansi[MAX_PATH];
    SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, ansi);
    // Checks the premise: without a '?' here, the assertions below would pass without exercising
    // the short form.
    ASSERT_NE(nullptr, std::strchr(ansi, '?')) << "the fixture's user name must be outside the ANSI code page";

    ASSERT_NE(0, Call(1, 0, kProduct));
    EXPECT_EQ(nullptr, std::strchr(folder, '?')) << folder;
    ASSERT_NE(0, Call(1, 1, kProduct));
    EXPECT_TRUE(IsFolder(folder)) << folder;
    // The folder made is the one under the user's own application-data folder.
    WCHAR made[MAX_PATH];
    // Built from the wide base and not from the answer, so it checks independently where the
    // folder was made.
    lstrcpyW(made, base);
    lstrcatW(made, L"\\LexoraMarvantTest");
    DWORD attributes = GetFileAttributesW(made);
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    // And a file written through the answer is there.
    std::string file = std::string(folder) + "probe.txt";
    // CREATE_NEW fails on an existing file, so success means this call made it.
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
    WCHAR wideFile[MAX_PATH];
    lstrcpyW(wideFile, made);
    lstrcatW(wideFile, L"\\probe.txt");
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(wideFile));
    // The folder must be empty again, or TearDown could not remove it.
    DeleteFileW(wideFile);
}
