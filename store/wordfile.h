// Word list files: names, reading, creation, ordering, entry parsing and the module
// state shared by every operation of the word store. Internal to the library; tools link
// vocabank_core to use these directly (single-threaded, no lock needed).
//
// A file is three header lines (94 bytes) and one entry per line, "text frequency" + CR LF.
// The text ends at the LAST space of the line, so phrases are entries too. Entries from
// line 4 to the first empty line (or the last line with CR LF) are ordered by the locale's
// collation of the whole line, then each run of lines sharing their first two bytes (a
// two-letter group) by frequency, highest first. Lookups rely on that order.
#pragma once

#include <string.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "store/platform.h"

enum {
    kFolderSize = 260,
    kPrefixSize = 320,
    kSlotCount = 20,
    kSlotSize = 300,
    kGroupCount = 27,
    kNextLettersSize = 288,
    kScratchSize = 2048,
    kWordSize = 260,       // working copy of a word: at most 259 characters
    kHeaderSize = 94,
    kFrequencyCap = 32001,
    kSpareBytes = 300,     // zero bytes after the data of every loaded file
};

// The three header lines written whenever a file is created.
extern const char kWordFileHeader[];

// Best entry so far of one two-letter group in a single-letter lookup.
struct GroupSlot {
    int entry;              // byte offset of its line in the page's buffer; -1 for none
    unsigned short tally;
};

// One instance per process, shared by all calls (under the lock when reached through
// the exports).
struct StoreState {
    char wordFolder[kFolderSize];    // ends in a separator; empty: the current folder
    int folderUnusable;              // the configured folder was too long to hold
    char lookupPrefix[kPrefixSize];  // prefix of the latest lookup
    int suffixMode;
    char resultSlots[kSlotCount][kSlotSize];
    int resumeOffset;                // where the next page of the latest lookup goes on; 0: start
    GroupSlot groups[kGroupCount];
    char nextLetters[kNextLettersSize];
    char scratch[kScratchSize];
    int creating;                    // set while an insertion runs again after creating its file
};
extern StoreState g_store;

// Sets the word folder from the path of a file inside it (cut after its last separator).
// 0 for an empty path (folder unchanged), else 1.
int SetWordFolder(const char* path);

// Full file name for a word ("D.TXT" in the word folder for "dog"), or 0 when the word has
// no file: first byte below 'A' after upper-casing, a backslash, or a name too long.
int WordFileName(const char* word, char* name, int capacity);

// A file read whole into a zero-padded buffer of its own (300 spare bytes, so scans may
// look a few bytes past the end). length is the number of bytes read.
struct WordFile {
    StoreFile file;
    char* data;
    int length;
};
// Opens an existing file for reading and writing (readOnlyFallback: else read-only) and
// reads it. 0 when it cannot be opened or read into memory; the file is then closed.
int LoadWordFile(const char* name, int readOnlyFallback, WordFile* wf);
void CloseWordFile(WordFile* wf);
// Creates a missing file holding just the header. 0 when it cannot be created.
int CreateWordFile(const char* name);
// Restores the order of the entries after a change made for word. Does nothing for words
// of two characters or fewer, a missing file, or a file without a complete header.
// The file keeps its length; lines after the sorted region stay as they are.
// Non-zero when the file was read and its region ordered.
int SortWordFile(const char* name, const char* word);

// Orders the sorted region of a file's content in memory (data needs a few zero bytes after
// length). 0 when the header is incomplete or memory runs out; the data is then unchanged.
int SortRegion(char* data, int length);
// Makes the file hold newData where it held oldData, writing only the bytes that differ.
int WriteDifferences(StoreFile file, const char* oldData, int oldLength, const char* newData, int newLength);
// A zero-padded copy with the same spare bytes as a loaded file; 0 when out of memory.
char* CopyWithSpare(const char* data, int length);
// Full file name of the suffix list, "-.TXT" in the word folder.
int SuffixListFileName(char* name, int capacity);

// Entry parsing. Lines end at CR LF; the zero bytes after the data end the last one.
// Offset of the first entry (after the third CR LF), -1 when the header is incomplete.
int FirstEntryOffset(const char* data, int length);
// Offset of the CR of the first CR LF at or after pos, or length when there is none.
inline int LineEndOffset(const char* data, int length, int pos);
// Start of the line after the one at pos, or -1 when that line has no CR LF or fewer than
// two bytes follow it.
int NextLineOffset(const char* data, int length, int pos);
// Length of an entry's text: the offset of the last space in the line, 0 without one.
int EntryTextLength(const char* line, int lineLength);
// The number after the last space of the line, as strtol reads it, saturated to 32 bits;
// 0 without a space.
int EntryFrequency(const char* line, int lineLength);
inline int ParseFrequency(const char* text, int length);
// Writes value in decimal (at most 11 characters, no terminator); returns the length.
int FormatDecimal(int value, char* out);

// The sort order of entry lines (zero-terminated): the platform collation, decided by a
// byte scan where the text is plain letters, digits and spaces.
int CompareEntryLines(const char* a, const char* b);
// Whether the first take bytes of text equal word (wordLength bytes) ignoring case, as the
// platform's case-blind comparison of a copy of them says.
int EqualsIgnoringCase(const char* text, int take, const char* word, int wordLength);
// The platform's case-blind comparison of the first take bytes of text with word.
int CompareIgnoringCase(const char* text, int take, const char* word, int wordLength);

// Hot helpers, inline: every lookup and change runs them once per line.

// Offset of the first CR at or after pos, or length. Several bytes at a time: a byte
// equal to CR becomes zero after the exclusive or, and the lowest flagged byte is the
// first zero (both targets are little-endian).
inline int FindCarriageReturn(const char* data, int length, int pos) {
#ifdef __SSE2__
    // Sixteen bytes at a time where the target has SSE2 (native 64-bit builds).
    const __m128i cr = _mm_set1_epi8('\r');
    while (pos + 16 <= length) {
        __m128i block = _mm_loadu_si128((const __m128i*)(data + pos));
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, cr));
        if (mask) return pos + __builtin_ctz((unsigned)mask);
        pos += 16;
    }
#endif
    // A machine word at a time elsewhere (four bytes on 32-bit targets).
    typedef uintptr_t Word;
    const Word ones = (Word)0x0101010101010101ULL;
    while (pos + (int)sizeof(Word) <= length) {
        Word word;
        memcpy(&word, data + pos, sizeof word);
        Word x = word ^ (ones * '\r');
        Word zero = (x - ones) & ~x & (ones * 0x80);
        if (zero)
            return pos + ((sizeof(Word) == 8 ? __builtin_ctzll((unsigned long long)zero) : __builtin_ctz((unsigned)zero)) >> 3);
        pos += (int)sizeof(Word);
    }
    while (pos < length && data[pos] != '\r') pos++;
    return pos;
}

inline int LineEndOffset(const char* data, int length, int pos) {
    while (pos < length) {
        int at = FindCarriageReturn(data, length, pos);
        if (at >= length) return length;
        if (at + 1 < length && data[at + 1] == '\n') return at;
        pos = at + 1;
    }
    return length;
}

inline int ParseFrequency(const char* text, int length) {
    int k = 0;
    while (k < length && (text[k] == ' ' || (text[k] >= '\t' && text[k] <= '\r'))) k++;
    int negative = 0;
    if (k < length && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    int64_t value = 0;
    for (; k < length && text[k] >= '0' && text[k] <= '9'; k++) {
        value = value * 10 + (text[k] - '0');
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return (int)value;
}

// The frequency of a line whose last space is followed by one to maxDigits plain digits
// (the usual case), found from the end; -1 when the line is any other shape.
inline int PlainFrequency(const char* line, int lineLength, int maxDigits) {
    int k = lineLength;
    int value = 0, scale = 1;
    while (k > 0 && line[k - 1] >= '0' && line[k - 1] <= '9' && lineLength - k < maxDigits) {
        value += (line[k - 1] - '0') * scale;
        scale *= 10;
        k--;
    }
    return k < lineLength && k > 0 && line[k - 1] == ' ' ? value : -1;
}
