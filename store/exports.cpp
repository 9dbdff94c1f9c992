// The five exports of the word store. Each runs whole under the library-wide lock: the
// user-interface thread and up to five learning threads call in at the same time, and
// every operation reads a whole file and writes it back. Every call that reads or writes
// files also holds the word folder's lock, which other processes that use the folder take
// too (a second copy of Lexora, the word list editor), and first finishes any rewrite that
// a process killed meanwhile left in the folder's journal.
#include "store/vocabank.h"

#include "store/operations.h"
#include "store/platform.h"
#include "store/wordfile.h"

static void EnterStore() {
    LockStore();
    int unsure = 0;
    g_store.folderBarred = !LockWordFolder(WordFolderLockKey(), &unsure);
    if (!g_store.folderBarred && (unsure || g_store.rewritePending)) FinishInterruptedRewrite();
}

static void LeaveStore() {
    if (!g_store.folderBarred) UnlockWordFolder();
    g_store.folderBarred = 0;
    UnlockStore();
}

int UpdateModulePath(const char* path) {
    LockStore();
    int result = SetWordFolder(path);
    UnlockStore();
    return result;
}

int GetWordList(const char* prefix, int count, int skip, char* results, int capacity, char* nextLetters) {
    // A count out of range touches nothing, files included.
    if ((unsigned)count >= (unsigned)kSlotCount) return 0;
    EnterStore();
    int result = LookupWords(prefix, count, skip, results, capacity, nextLetters);
    LeaveStore();
    return result;
}

int TypedWord(const char* word) {
    if (!word || !word[0]) return 0;
    EnterStore();
    int result = LearnTypedWord(word);
    LeaveStore();
    return result;
}

int UpdateWord(const char* word, int frequency) {
    if (!word || !word[0]) return 0;
    EnterStore();
    int result = AddWordWithFrequency(word, frequency);
    LeaveStore();
    return result;
}

int DeleteWord(const char* word) {
    if (!word || !word[0]) return 0;
    EnterStore();
    int result = RemoveWord(word);
    LeaveStore();
    return result;
}
