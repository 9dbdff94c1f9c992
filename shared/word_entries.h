// Reading word list files from outside the word store: the Wordlists page and the word
// list editor show a file's entries and split them into word and frequency, as the store
// reads them. Header-only and portable.
//
// A file is three header lines and one entry per line, "text frequency"; the text ends at
// the line's last space. Lines end at CR LF, a lone CR or a lone LF, as the store takes them
// (files saved by other editors), and a final line without a line end is an entry too.
#pragma once

#include "shared/bounded.h"
#include "shared/text.h"

enum { ENTRY_LINE_CAPACITY = 300, ENTRY_WORD_CAPACITY = 260, ENTRY_HEADER_LINES = 3 };

// Splits text that arrives in pieces of any size into entry lines; a CR LF split across two
// pieces is one line end. Start from a zero-filled reader ({}).
struct EntryLineReader {
    char line[ENTRY_LINE_CAPACITY];  // the line being gathered, cut after 299 characters
    int length;
    int afterCR;      // the previous piece ended in CR: an LF first in this one belongs to it
    int linesEnded;   // lines ended so far, header lines included
    int unreadable;   // a NUL byte in the header (a UTF-16 file): no entry is read
};

// Calls take(line, length) for every entry line that ends in this piece (header
// lines and empty lines are no entries). Returns the number of entries taken.
template <typename Take>
inline int ReadEntryPiece(EntryLineReader* reader, const char* piece, int size, Take take) {
    int taken = 0;
    for (int k = 0; k < size; k++) {
        char c = piece[k];
        if (reader->afterCR) {
            reader->afterCR = 0;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            reader->afterCR = c == '\r';
            if (reader->linesEnded >= ENTRY_HEADER_LINES && !reader->unreadable && reader->length > 0) {
                reader->line[reader->length] = 0;
                take(reader->line, reader->length);
                taken++;
            }
            reader->linesEnded++;
            reader->length = 0;
            continue;
        }
        if (c == 0 && reader->linesEnded < ENTRY_HEADER_LINES) reader->unreadable = 1;
        if (reader->length < ENTRY_LINE_CAPACITY - 1) reader->line[reader->length++] = c;
    }
    return taken;
}

// At the end of the file: the final line without a line end, if any. Returns 1 when it was taken.
template <typename Take>
inline int EndEntryPieces(EntryLineReader* reader, Take take) {
    if (reader->linesEnded < ENTRY_HEADER_LINES || reader->unreadable || reader->length == 0) return 0;
    reader->line[reader->length] = 0;
    take(reader->line, reader->length);
    reader->length = 0;
    return 1;
}

// The word of an entry line (the text before its last space, cut to capacity - 1) and its
// frequency (the number after that space, 0 without one). A line without a space has an
// empty word. Returns the word's length.
inline int SplitEntry(const char* line, char* word, int capacity, int* frequency) {
    int space = -1, length = 0;
    for (; line[length]; length++)
        if (line[length] == ' ') space = length;
    *frequency = space >= 0 ? ParseDecimal(line + space + 1, -1) : 0;
    if (!word || capacity <= 0) return 0;
    int n = space > 0 ? space : 0;
    if (n > capacity - 1) n = capacity - 1;
    for (int k = 0; k < n; k++) word[k] = line[k];
    word[n] = 0;
    return n;
}

// Whether text is a frequency as the word edit dialogs take it: one or more digits 0 to 9 and
// nothing else (no sign, no blank).
inline int IsFrequencyText(const char* text) {
    if (!text || !text[0]) return 0;
    for (const char* c = text; *c; c++)
        if (*c < '0' || *c > '9') return 0;
    return 1;
}

// The word store's two editing calls as the editors make them (DeleteWord, UpdateWord): a
// seam through which tests let a word be learned between a removal and the adding after it.
struct WordStoreEdits {
    int (*deleteWord)(const char* word);
    int (*updateWord)(const char* word, int frequency);
};
