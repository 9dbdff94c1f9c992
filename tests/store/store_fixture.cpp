/*
 * Gives each store test a folder of its own and helpers to fill and inspect it. SetUp makes the
 * folder and points the store at it, so a test can write word lists, call the store and compare
 * the bytes read back; TearDown points the store elsewhere before the folder goes. The folder
 * helpers come in a Windows and a POSIX form with one contract: a made folder ends in a separator,
 * so file names are simply appended to it.
 */
#include "tests/store/store_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "store/vocabank.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

const char kHeader[] =
    "LEAVE THIS SECTION ALONE!\r\n"
    "0 0 0 0 0 0 0 0 0 0 1 1 1\r\n"
    "--------------------------------------\r\n";

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string WordList(const std::vector<std::string>& lines) { return kHeader + Lines(lines); }

#ifdef _WIN32
std::string MakeTempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    for (;;) {
        char name[MAX_PATH];
        // The process id keeps test programs running side by side apart; when a name is already
        // taken, CreateDirectoryA fails and the next serial is tried.
        snprintf(name, sizeof name, "%svocabank-%lu-%d\\", base, GetCurrentProcessId(), ++serial);
        if (CreateDirectoryA(name, 0)) return name;
    }
}
void RemoveFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Subfolders are skipped, "." and ".." among them; RemoveDirectoryA below succeeds
            // only on an empty folder.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + found.cFileName).c_str());
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}
std::string CurrentFolder() {
    char name[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, name);
    return name;
}
bool ChangeFolder(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()) != 0; }
#else
std::string MakeTempFolder() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/vocabank-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable copy with its own terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return "";
    return std::string(name.data()) + "/";
}
void RemoveFolder(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir) {
        while (dirent* e = readdir(dir))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) unlink((folder + e->d_name).c_str());
        closedir(dir);
    }
    rmdir(folder.c_str());
}
std::string CurrentFolder() {
    char name[4096];
    return getcwd(name, sizeof name) ? name : "";
}
bool ChangeFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }
#endif

void StoreTest::SetUp() {
    folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(1, UpdateModulePath(PathOf("Lexora.ini").c_str()));
}

void StoreTest::TearDown() {
    // The store keeps the folder's change count open until it is pointed elsewhere.
    UpdateModulePath("Lexora.ini");
    RemoveFolder(folder);
}

void StoreTest::Write(const std::string& fileName, const std::string& bytes) const {
    FILE* f = fopen(PathOf(fileName).c_str(), "wb");
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(f != nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string StoreTest::Read(const std::string& fileName) const {
    FILE* f = fopen(PathOf(fileName).c_str(), "rb");
    if (!f) return "<missing>";
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

bool StoreTest::Exists(const std::string& fileName) const { return Read(fileName) != "<missing>"; }

std::string StoreTest::Lookup(const char* prefix, int count, int skip) const {
    char results[2000];
    // The filler makes bytes the store left unwritten show up as '#' in a failed comparison, and
    // the final zero bounds the string even if no terminator was written.
    memset(results, '#', sizeof results);
    results[sizeof results - 1] = 0;
    EXPECT_EQ(1, GetWordList(prefix, count, skip, results, (int)sizeof results, nullptr));
    return results;
}

std::string StoreTest::NextLetters(const char* prefix) const {
    char results[2000];
    // Comes back as it is when the call writes no letters, so a test can tell that from an empty
    // list.
    char letters[2000] = "untouched";
    GetWordList(prefix, 18, 0, results, (int)sizeof results, letters);
    return letters;
}

int g_learnsAfterDelete;

int DeleteThenLearn(const char* word) {
    int result = DeleteWord(word);
    // With the counter at 2, the first two calls learn the word again and the third only deletes.
    // The caller gets the deletion's result in each case.
    if (g_learnsAfterDelete > 0) {
        g_learnsAfterDelete--;
        TypedWord(word);
    }
    return result;
}
