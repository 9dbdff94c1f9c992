// The settings store against the real registry and profile functions (run under Wine).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <string>

#include "app/shell/config.h"
#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/state/settings_store.h"
#include "app/shell/shell_core.h"
#include "app/state/settings_io.h"
#include "shared/bounded.h"

// Checks the settings store through real storage: what the program saves or seeds is read back
// with plain system calls, and what those calls plant is loaded by the program. The same load and
// save functions use the registry when g_storageMode is 0 and the file named by g_configFilePath
// when it is 1, so each fixture sets the mode, empties the storage and resets g_settings first.
// Resetting g_settings between a save and a load shows that the values came from storage. The last
// tests cover the choice of mode and the listing of word list files.
static const char kSettingsKey[] = "SOFTWARE\\Quorvane\\Lexora\\Settings";
static const char kConfigurationKey[] = "SOFTWARE\\Quorvane\\Lexora\\Configuration";

// Returns the stored bytes unchanged, so a test can check the terminator too: "13" is expected as
// std::string("13", 3). A missing key or value comes back as a marker text; so does a value of
// more than 1024 bytes, because the query then fails.
static std::string RegistryText(const char* keyPath, const char* name, DWORD* typeOut = nullptr) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char data[1024];
    DWORD size = sizeof data, type = 0;
    LONG result = RegQueryValueExA(key, name, NULL, &type, (BYTE*)data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return "<no value>";
    if (typeOut) *typeOut = type;
    return std::string(data, size);   // with the terminator the store counts in the size
}

// Writes past the store's own functions, so a test can plant types and sizes the store would not
// write itself. The key is created if it is not there yet. The size is stored as given, and the
// caller decides whether it counts the terminator.
static void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                             &key, NULL));
    RegSetValueExA(key, name, 0, type, (const BYTE*)data, size);
    RegCloseKey(key);
}

// Deletes the whole key both before and after each test: seeding acts only when the key is
// missing, so leftovers of a broken-off run would change the outcome. SHDeleteKeyA also removes
// the subkeys, which a plain RegDeleteKeyA refuses to do.
struct RegistryMode : ::testing::Test {
    void SetUp() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Quorvane\\Lexora");
        g_storageMode = 0;
        g_settings = Settings{};
    }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Quorvane\\Lexora"); }
};

TEST_F(RegistryMode, FirstStartSeedsEightValuesOnceThenNothing) {
    SeedFirstRegistryStart();
    EXPECT_EQ(std::string("0", 2), RegistryText(kConfigurationKey, "ConfigPath"));
    EXPECT_EQ(std::string("0", 2), RegistryText(kSettingsKey, "UseRegistry"));
    DWORD type = 0;
    // Three groups of five characters and the terminator make the 16 bytes.
    EXPECT_EQ(std::string("%%008%%186%%032", 16), RegistryText(kSettingsKey, "186", &type));
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_EQ(std::string("%%008%%049%%032", 16), RegistryText(kSettingsKey, "49"));
    EXPECT_EQ(std::string("0", 2), RegistryText(kSettingsKey, "DisableWordlistTab"));
    // A second start finds the key: a value changed meanwhile stays as it is.
    WriteSettingText("186", "changed", "Settings");
    SeedFirstRegistryStart();
    EXPECT_EQ(std::string("changed", 8), RegistryText(kSettingsKey, "186"));
    LoadAllSettings();
    EXPECT_EQ(0, g_settings.DisableWordlistTab);
    EXPECT_EQ(32, g_settings.LexoraKey);
}

TEST_F(RegistryMode, SaveWritesExactNamesAsStringsAndLoadsBack) {
    g_settings.LexoraKey = 13;
    g_settings.HowManyWords = 4;
    // A negative number shows that the sign survives the way to text and back.
    g_settings.FontColorInline = -2;
    CopyText(g_settings.KeyboardClass1, "MyKeyboard");
    SaveAllSettings();
    DWORD type = 0;
    EXPECT_EQ(std::string("13", 3), RegistryText(kSettingsKey, "LexoraKey", &type));
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_EQ(std::string("4", 2), RegistryText(kSettingsKey, "HowManyWords"));
    EXPECT_EQ(std::string("-2", 3), RegistryText(kSettingsKey, "FontColorInline"));
    EXPECT_EQ(std::string("MyKeyboard", 11), RegistryText(kSettingsKey, "KeyboardClass1"));
    // Saving leaves these two out. Editor is still read when somebody has entered it by hand, as
    // HandEditedValues shows.
    EXPECT_EQ("<no value>", RegistryText(kSettingsKey, "Editor"));
    EXPECT_EQ("<no value>", RegistryText(kSettingsKey, "DisableWordlistTab"));
    g_settings = Settings{};
    LoadAllSettings();
    EXPECT_EQ(13, g_settings.LexoraKey);   // stored as LexoraKey, read as Lexorakey
    EXPECT_EQ(4, g_settings.HowManyWords);
    EXPECT_EQ(-2, g_settings.FontColorInline);
    EXPECT_STREQ("MyKeyboard", g_settings.KeyboardClass1);
}

// A value that is present but unusable does not fall back to the default: a number becomes 0 and a
// text becomes empty or is cut.
TEST_F(RegistryMode, BadValuesHaveDefinedOutcomes) {
    DWORD five = 5;
    SetRaw("HowManyWords", REG_DWORD, &five, sizeof five);          // not a string: reads as 0
    SetRaw("LayeredPct", REG_SZ, "abc", 4);                          // letters: 0
    std::string longText(5000, 'z');
    // 5000 characters are cut to what each field holds with its terminator, 259 for KeyboardClass2
    // and 59 for FontFaceList, and the rest must not run into the neighbouring fields.
    SetRaw("KeyboardClass2", REG_SZ, longText.c_str(), (DWORD)longText.size() + 1);
    SetRaw("FontFaceList", REG_SZ, longText.c_str(), (DWORD)longText.size() + 1);
    SetRaw("Editor", REG_BINARY, "\x01\x02\x03", 3);
    // With only 3 bytes stored, the reader has to end the text by the stored size; looking for a
    // terminator would run on past the value.
    SetRaw("SpeakWordDelay", REG_SZ, "250", 3);                      // stored without its zero
    LoadAllSettings();
    EXPECT_EQ(0, g_settings.HowManyWords);
    EXPECT_EQ(0, g_settings.LayeredPct);
    EXPECT_EQ(std::string(259, 'z'), g_settings.KeyboardClass2);
    EXPECT_EQ(std::string(59, 'z'), g_settings.FontFaceList);
    EXPECT_STREQ("", g_settings.Editor);
    EXPECT_EQ(250, g_settings.SpeakWordDelay);
    // Shows that the 0 above came from loading, as the default is 7.
    EXPECT_EQ(7, Settings{}.HowManyWords);
}

// Key sequences are fetched by name straight from storage and do not pass through g_settings. A
// name not stored yet reads as empty; after seeding, the same call finds the text.
TEST_F(RegistryMode, KeySequenceReadOnDemand) {
    char buffer[SETTING_TEXT_CAPACITY] = "";
    ReadSettingText("190", buffer);
    EXPECT_STREQ("", buffer);
    SeedFirstRegistryStart();
    ReadSettingText("190", buffer);
    EXPECT_STREQ("%%008%%190%%032", buffer);
}

// Gives each test its own folder under the temp path and a profile path without a file, so the
// first save creates the section afresh.
struct IniMode : ::testing::Test {
    char folder[MAX_PATH];
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        CopyText(folder, temp);
        // The temp path already ends in a backslash, so the name is added directly.
        AppendText(folder, "lexora-shell-test\\");
        CreateDirectoryA(folder, NULL);
        // The store takes its file from this global. It must be a full path, since the profile
        // functions look for a bare file name in the Windows directory.
        CopyText(g_configFilePath, folder);
        AppendText(g_configFilePath, "Lexora.ini");
        DeleteFileA(g_configFilePath);
        g_storageMode = 1;
        g_settings = Settings{};
    }
    void TearDown() override {
        // The file goes first, because RemoveDirectoryA removes only an empty folder. The path is
        // then emptied, so later code does not go on using the deleted file.
        DeleteFileA(g_configFilePath);
        RemoveDirectoryA(folder);
        g_configFilePath[0] = 0;
    }
    std::string IniText(const char* name) {
        char buffer[1024];
        GetPrivateProfileStringA("Settings", name, "<none>", buffer, sizeof buffer, g_configFilePath);
        return buffer;
    }
};

TEST_F(IniMode, SaveWritesSectionInSavingOrderAndLoadsBack) {
    g_settings.LexoraKey = 9;
    g_settings.BackColorList = 255;
    CopyText(g_settings.FontFaceInline, "Verdana");
    SaveAllSettings();
    EXPECT_EQ("9", IniText("LexoraKey"));
    EXPECT_EQ("255", IniText("BackColorList"));
    EXPECT_EQ("Verdana", IniText("FontFaceInline"));
    EXPECT_EQ("<none>", IniText("Editor"));
    // The order of keys in a new section is the saving order.
    char keys[4096];
    // Without a key name the call returns the names of all keys in the section, each ended by a
    // NUL, with one more NUL after the last.
    DWORD length = GetPrivateProfileStringA("Settings", NULL, "", keys, sizeof keys, g_configFilePath);
    ASSERT_GT(length, 0u);
    // The first string stops at its NUL and the second starts one past it: after the 9 characters
    // of "LexoraKey" that is keys + 10.
    std::string first(keys), second(keys + first.size() + 1);
    EXPECT_EQ("LexoraKey", first);
    EXPECT_EQ("MinAutoLearnLength", second);
    g_settings = Settings{};
    LoadAllSettings();
    EXPECT_EQ(9, g_settings.LexoraKey);
    EXPECT_EQ(255, g_settings.BackColorList);
    EXPECT_STREQ("Verdana", g_settings.FontFaceInline);
}

TEST_F(IniMode, HandEditedValues) {
    std::string longText(600, 'q');
    WritePrivateProfileStringA("Settings", "HowManyWords", "lots", g_configFilePath);
    // Profile names are matched without regard to case, so a hand-typed "lexorakey" still sets
    // LexoraKey.
    WritePrivateProfileStringA("Settings", "lexorakey", "13", g_configFilePath);
    WritePrivateProfileStringA("Settings", "KeyboardClass1", longText.c_str(), g_configFilePath);
    WritePrivateProfileStringA("Settings", "Editor", "wordpad", g_configFilePath);
    LoadAllSettings();
    EXPECT_EQ(0, g_settings.HowManyWords);
    EXPECT_EQ(13, g_settings.LexoraKey);
    EXPECT_EQ(std::string(259, 'q'), g_settings.KeyboardClass1);
    EXPECT_STREQ("wordpad", g_settings.Editor);
}

// An empty path turns both calls into nothing: the save writes no file, and the load leaves the 3
// in memory as it is and does not reset it.
TEST_F(IniMode, NoConfigurationFileMeansDefaultsAndNoWrites) {
    g_configFilePath[0] = 0;
    g_settings.HowManyWords = 3;
    SaveAllSettings();
    LoadAllSettings();
    EXPECT_EQ(3, g_settings.HowManyWords);
    // The profile functions turn to win.ini when their file name is NULL, so this looks whether a
    // setting has ended up there.
    char windowsIni[MAX_PATH];
    GetWindowsDirectoryA(windowsIni, sizeof windowsIni);
    AppendText(windowsIni, "\\win.ini");
    char buffer[64];
    GetPrivateProfileStringA("Settings", "HowManyWords", "<none>", buffer, sizeof buffer, windowsIni);
    EXPECT_STREQ("<none>", buffer);
}

// The number under DoNotUseRegistry decides: 0 gives the registry, any of the other numbers tried
// here the file. A missing value or file also gives mode 1. "yes" has no digits and reads as 0, so
// it picks the registry.
TEST(StorageMode, DecidedFromProgramIni) {
    char temp[MAX_PATH], ini[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    CopyText(ini, temp);
    AppendText(ini, "lexora-mode-test.ini");
    struct Case { const char* value; int mode; } cases[] = {
        {nullptr, 1}, {"0", 0}, {"1", 1}, {"2", 1}, {"-1", 1}, {"yes", 0},
    };
    for (const Case& c : cases) {
        // Deleted for each case, so the missing value is really missing, even after a run that was
        // broken off.
        DeleteFileA(ini);
        if (c.value) WritePrivateProfileStringA("Settings", "DoNotUseRegistry", c.value, ini);
        EXPECT_EQ(c.mode, DecideStorageMode(ini)) << (c.value ? c.value : "(missing)");
        // The answer is also stored in the global that loading and saving go by, so one call at
        // the start is enough.
        EXPECT_EQ(c.mode, g_storageMode);
    }
    DeleteFileA(ini);
    EXPECT_EQ(1, DecideStorageMode("C:\\no\\such\\folder\\Lexora.ini"));
}

// The pattern "?.txt" matches names of a single character in either case, so three of the four
// files count and AB.TXT does not.
TEST(FileLists, CountAndListOnlyOneCharacterWordLists) {
    char temp[MAX_PATH], folder[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    CopyText(folder, temp);
    AppendText(folder, "lexora-list-test\\");
    CreateDirectoryA(folder, NULL);
    const char* names[] = {"A.TXT", "b.txt", "-.TXT", "AB.TXT"};
    for (const char* name : names) {
        char path[MAX_PATH];
        CopyText(path, folder);
        AppendText(path, name);
        // Only the names matter, so the files stay empty. The handle is closed at once; opened
        // without sharing, it would block the deletion at the end.
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        CloseHandle(file);
    }
    char pattern[MAX_PATH];
    CopyText(pattern, folder);
    AppendText(pattern, "?.txt");
    char list[FILE_LIST_CAPACITY];
    // Each name in the list is followed by a comma, the last one too, which is the form ListField
    // takes apart.
    EXPECT_EQ(3, ListFiles(pattern, list));
    EXPECT_EQ(3, CountFiles(pattern));
    std::string text(list);
    // The names are looked up one by one, because their order is left to the file system.
    EXPECT_NE(std::string::npos, text.find("A.TXT,"));
    EXPECT_NE(std::string::npos, text.find("b.txt,"));
    EXPECT_NE(std::string::npos, text.find("-.TXT,"));
    EXPECT_EQ(std::string::npos, text.find("AB.TXT"));
    CopyText(pattern, folder);
    AppendText(pattern, "A.TXT");
    // With a plain name and no wildcard, the count serves as a test for existence: 1 or 0.
    EXPECT_EQ(1, CountFiles(pattern));
    CopyText(pattern, folder);
    AppendText(pattern, "Lexora.ini");
    EXPECT_EQ(0, CountFiles(pattern));
    // All four files go, AB.TXT included, or the folder would not be empty and could not be
    // removed.
    for (const char* name : names) {
        char path[MAX_PATH];
        CopyText(path, folder);
        AppendText(path, name);
        DeleteFileA(path);
    }
    RemoveDirectoryA(folder);
}
