// The Wordlists page's work on the word list files, apart from its windows so that it is
// tested natively: reading a file's entries in pieces, and the Save of the word edit dialog
// through the word store's UpdateWord and DeleteWord.
#pragma once

#include "shared/word_entries.h"

enum { WORD_FILE_PIECE = 1000, WORD_FIELD_CAPACITY = 260 };

// The store calls Save makes: DeleteWord and UpdateWord.
extern WordStoreEdits g_wordEditCalls;

// Reads the file in pieces of WORD_FILE_PIECE bytes and calls add(line, context) for every
// entry line, without its line end, cut after 299 characters. Lines end at CR LF (also one
// split between two pieces), a lone CR or a lone LF, as the word store reads them; the three
// header lines and empty lines are no entries. 0 when the file cannot be opened.
int ReadWordFileEntries(const char* path, void (*add)(const char* line, void* context), void* context);

// The file of a file-list item: folder, the item's character, ".txt". 0 when it does not fit.
int WordFileOfItem(const char* folder, char item, char* path, int capacity);

// Whether the New, Edit and Delete buttons serve the file of a file-list item: not for the
// suffix list ("-"), which the store never changes.
inline int WordButtonsServe(char item) { return item != '-'; }

enum WordEditResult {
    WORD_EDIT_SAVED,
    WORD_EDIT_EMPTY_FIELD,    // "Frequency or word field empty.  "
    WORD_EDIT_NOT_A_NUMBER,   // "Frequency must be a number.  "
};

// Save of the word edit dialog with the fields as typed. Edit mode (editedWord given):
// DeleteWord(editedWord), then UpdateWord(word, frequency). New mode (editedWord NULL):
// UpdateWord alone, which leaves a word that is there already as it is. The frequency is the
// decimal number of the field, saturated at the 32-bit limits.
// In Edit mode a word learned meanwhile, between the removal and the adding, would make the
// adding find the word and do nothing: folder (the word folder) is read back, and a word it
// holds with less than the frequency given, or not at all, is set once more.
WordEditResult SaveWordEdit(const char* folder, const char* editedWord, const char* word, const char* frequency);
