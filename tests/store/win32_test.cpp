// What only Windows can show: file sharing with other programs, the read-only fallback of
// lookups, and the DLL working through its plain-named exports with no set-up call.
#include <windows.h>

#include "store/vocabank.h"
#include "tests/store/store_fixture.h"

class Win32StoreTest : public StoreTest {
protected:
    // OPEN_EXISTING means the test must write the file first. The share argument sets what the
    // store may still do while the handle is open.
    HANDLE Hold(const char* fileName, DWORD access, DWORD share) {
        return CreateFileA(PathOf(fileName).c_str(), access, share, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    }
};

TEST_F(Win32StoreTest, AnEditorHoldingTheFileOpenSharesIt) {
    Write("T.TXT", WordList({"the 5", "then 4"}));
    HANDLE editor = Hold("T.TXT", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(INVALID_HANDLE_VALUE, editor);
    // Three entries are asked for and two match; each place asked for ends in a comma, so the
    // empty third adds one more.
    EXPECT_EQ("the,then,,", Lookup("th", 3));
    TypedWord("then");
    UpdateWord("thaw", 2);
    CloseHandle(editor);
    EXPECT_EQ(WordList({"the 5", "then 5", "thaw 2"}), Read("T.TXT"));
}

TEST_F(Win32StoreTest, ALockedFileIsNeitherReadNorReplaced) {
    Write("T.TXT", WordList({"the 5"}));
    // Share mode 0 refuses every further open until the handle is closed.
    HANDLE owner = Hold("T.TXT", GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, owner);
    // Lookup also expects GetWordList to return 1, so an unreadable file gives empty places rather
    // than a failure.
    EXPECT_EQ(",,", Lookup("th", 2));
    // The changes cannot reach the file, and the caller is told.
    EXPECT_EQ(0, TypedWord("the"));
    EXPECT_EQ(0, UpdateWord("tea", 3));
    EXPECT_EQ(0, DeleteWord("the"));
    // The handle has to go before Read, which could not open the file either.
    CloseHandle(owner);
    EXPECT_EQ(WordList({"the 5"}), Read("T.TXT"));
}

TEST_F(Win32StoreTest, LookupsFallBackToReadOnlyAccess) {
    // A reader that shares only reading keeps writers out; lookups still read the file.
    Write("T.TXT", WordList({"the 5", "then 4"}));
    HANDLE reader = Hold("T.TXT", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    EXPECT_EQ("the,then,", Lookup("th", 2));
    // Both words go on with "e" after "th", so the letter is listed once, in upper case.
    EXPECT_EQ("E,", NextLetters("th"));
    TypedWord("then");
    UpdateWord("thaw", 2);
    CloseHandle(reader);
    EXPECT_EQ(WordList({"the 5", "then 4"}), Read("T.TXT"));
}

TEST_F(Win32StoreTest, FileNamesIgnoreCase) {
    // The store's own name for this file is T.TXT; the update must land in the existing file.
    Write("t.txt", WordList({"the 5"}));
    TypedWord("the");
    EXPECT_EQ(WordList({"the 6"}), Read("t.txt"));
}

TEST_F(Win32StoreTest, TheDllWorksByNameWithoutSetUp) {
    HMODULE dll = LoadLibraryA("Vocabank.dll");
    ASSERT_TRUE(dll != 0);
    typedef int (*PathFn)(const char*);
    typedef int (*ListFn)(const char*, int, int, char*, int, char*);
    PathFn update = (PathFn)(void*)GetProcAddress(dll, "UpdateModulePath");
    ListFn list = (ListFn)(void*)GetProcAddress(dll, "GetWordList");
    ASSERT_TRUE(update && list);
    EXPECT_TRUE(GetProcAddress(dll, "TypedWord") && GetProcAddress(dll, "UpdateWord") && GetProcAddress(dll, "DeleteWord"));
    // These are the decorated forms of 32-bit calling conventions: a leading underscore, or @ and
    // the argument bytes, here six arguments of 4 bytes.
    EXPECT_TRUE(GetProcAddress(dll, "_GetWordList") == 0 && GetProcAddress(dll, "GetWordList@24") == 0);
    Write("T.TXT", WordList({"the 5", "then 4"}));
    // The folder is set through the DLL's own export, so the lookup below depends on nothing but
    // the loaded library.
    EXPECT_EQ(1, update(PathOf("Lexora.ini").c_str()));
    char results[64];
    EXPECT_EQ(1, list("th", 2, 0, results, (int)sizeof results, 0));
    EXPECT_STREQ("the,then,", results);
    FreeLibrary(dll);
}
