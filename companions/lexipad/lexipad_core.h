// The word list editor's document: one letter file of a word folder, its entries as the
// store reads them, the view the user sees (sorted, found as typed), and the changes not yet
// saved. Portable; the window is lexipad.cpp.
//
// The document never writes a word list file itself. Saving hands each change to the word
// store's exports (UpdateWord, DeleteWord), which take the folder's cross-process lock and
// keep the file's format and order, so Lexora may learn into the same file meanwhile.
#pragma once

#include "shared/word_entries.h"

enum { LEXI_PATH_CAPACITY = 260 };

// The store calls Save makes: DeleteWord and UpdateWord.
extern WordStoreEdits g_lexipadCalls;

struct LexiEntry {
    char word[ENTRY_WORD_CAPACITY];
    int frequency;
};

enum LexiChangeKind { LEXI_ADD, LEXI_CHANGE, LEXI_DELETE };

struct LexiChange {
    LexiChangeKind kind;
    char oldWord[ENTRY_WORD_CAPACITY];  // LEXI_CHANGE: the word it replaces
    char word[ENTRY_WORD_CAPACITY];
    int frequency;
};

enum LexiSort { LEXI_BY_WORD, LEXI_BY_FREQUENCY };

// Results of the editing calls; the window turns each into a message.
enum LexiResult {
    LEXI_DONE = 0,
    LEXI_EMPTY_FIELD,     // word or frequency empty
    LEXI_NOT_A_NUMBER,    // the frequency holds something other than the digits 0 to 9
    LEXI_WRONG_FILE,      // the word does not begin with the file's letter
    LEXI_BAD_WORD,        // a control character, or more than 259 characters
    LEXI_ALREADY_THERE,   // another entry holds the word
    LEXI_NO_ENTRY,        // no entry is selected
    LEXI_READ_ONLY,       // the suffix list: the store never changes it
};

struct LexiDocument {
    char folder[LEXI_PATH_CAPACITY];  // ends in a backslash (or is empty: the current folder)
    char letter;                      // the file's character, upper case
    int opened;                       // the file could be read
    LexiEntry* entries;               // as loaded, with the unsaved changes applied
    int count, capacity;
    LexiChange* changes;
    int changeCount, changeCapacity;
    int* view;                        // indexes into entries, in the order shown
    int viewCount, viewCapacity;
    LexiSort sort;
    char find[ENTRY_WORD_CAPACITY];   // only words that begin with it are shown (case ignored)
};

// The file's full name: folder, letter, ".TXT". 0 when it does not fit.
int LexiFileName(const LexiDocument* doc, char* name, int capacity);
// Loads the letter file of the folder into a fresh document (changes dropped) and points
// the word store at the folder. 0 when the file cannot be read (the document is then empty).
int LexiOpen(LexiDocument* doc, const char* folder, char letter);
// Reads the file again; the unsaved changes are dropped.
int LexiReload(LexiDocument* doc);
void LexiClose(LexiDocument* doc);

void LexiSetSort(LexiDocument* doc, LexiSort sort);
void LexiSetFind(LexiDocument* doc, const char* find);
// Index into entries of the entry holding word (case ignored), -1 for none.
int LexiFindWord(const LexiDocument* doc, const char* word);

// The editing calls take the word and the frequency as the user typed them. entry is an
// index into entries.
LexiResult LexiAdd(LexiDocument* doc, const char* word, const char* frequency);
LexiResult LexiChangeEntry(LexiDocument* doc, int entry, const char* word, const char* frequency);
LexiResult LexiDelete(LexiDocument* doc, int entry);

// Hands the changes to the word store in the order they were made, then reads the file
// again. A word added or changed that the file then holds with a lower frequency than the
// one given (learned meanwhile: before an add, or between the removal of the old entry and
// the adding of the new one, so that the adding found the word there and did nothing) is
// set once more. Returns the number of changes that did not reach the file (0:
// all did); the changes are cleared either way and the document shows the file.
int LexiSave(LexiDocument* doc);
