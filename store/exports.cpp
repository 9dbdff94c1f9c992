// The five exports of the word store. Each runs whole under the library-wide lock: the
// user-interface thread and up to five learning threads call in at the same time, and
// every operation reads a whole file and writes it back. Every change also holds the word
// folder's lock, which other processes that use the folder take too (a second copy of
// Lexora, the word list editor), and first finishes any rewrite that a process killed
// meanwhile left in a journal; a lookup holds it when a change in another
// process may overlap it (see BeginFolderRead).
#include "store/vocabank.h"

#include "shared/bounded.h"
#include "store/operations.h"
#include "store/platform.h"
#include "store/wordfile.h"

// The folder's change count, "Vocabank.lck" beside the word files; 0 when the folder is unusable.
static const char* CounterFileName(char* name, int capacity) {
    if (g_store.folderUnusable) return 0;
    int length = CopyBounded(name, capacity, g_store.wordFolder);
    return AppendBounded(name, capacity, "Vocabank.lck") == length + 12 ? name : 0;
}

static void EnterStore(int changing) {
    LockStore();
    char counter[kFolderSize + 16];
    int unsure = 0;
    // Finishing a journal this process left is a change too.
    g_store.folderBarred = !LockWordFolder(WordFolderLockKey(), CounterFileName(counter, (int)sizeof counter),
                                           changing || g_store.rewritePending, &unsure);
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
    // Most lookups meet no change in another process: they read without the folder lock,
    // and only one that a change overlapped is made again under it.
    LockStore();
    uint32_t token = 0;
    if (!g_store.rewritePending && BeginFolderRead(WordFolderLockKey(), &token)) {
        int result = LookupWords(prefix, count, skip, results, capacity, nextLetters);
        if (EndFolderRead(token)) {
            UnlockStore();
            return result;
        }
    }
    UnlockStore();
    EnterStore(0);
    int result = LookupWords(prefix, count, skip, results, capacity, nextLetters);
    LeaveStore();
    return result;
}

int TypedWord(const char* word) {
    if (!word || !word[0]) return 0;
    EnterStore(1);
    int result = LearnTypedWord(word);
    LeaveStore();
    return result;
}

int UpdateWord(const char* word, int frequency) {
    if (!word || !word[0]) return 0;
    EnterStore(1);
    int result = AddWordWithFrequency(word, frequency);
    LeaveStore();
    return result;
}

int DeleteWord(const char* word) {
    if (!word || !word[0]) return 0;
    EnterStore(1);
    int result = RemoveWord(word);
    LeaveStore();
    return result;
}
