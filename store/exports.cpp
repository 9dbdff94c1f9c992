// The five exports of the word store. Each runs whole under the one library-wide lock:
// the user-interface thread and up to five learning threads call in at the same time, and
// every operation reads a whole file and writes it back.
#include "store/vocabank.h"

#include "store/operations.h"
#include "store/platform.h"
#include "store/wordfile.h"

int UpdateModulePath(const char* path) {
    LockStore();
    int result = SetWordFolder(path);
    UnlockStore();
    return result;
}

int GetWordList(const char* prefix, int count, int skip, char* results, int capacity, char* nextLetters) {
    LockStore();
    int result = LookupWords(prefix, count, skip, results, capacity, nextLetters);
    UnlockStore();
    return result;
}

int TypedWord(const char* word) {
    LockStore();
    int result = LearnTypedWord(word);
    UnlockStore();
    return result;
}

int UpdateWord(const char* word, int frequency) {
    LockStore();
    int result = AddWordWithFrequency(word, frequency);
    UnlockStore();
    return result;
}

int DeleteWord(const char* word) {
    LockStore();
    int result = RemoveWord(word);
    UnlockStore();
    return result;
}
