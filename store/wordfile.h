// Word list files: names, reading, creation, ordering, entry parsing and the module
// state shared by every operation of the word store. Internal to the library; tools link
// vocabank_core to use these directly (single-threaded, no lock needed).
//
// A file is three header lines (94 bytes) and one entry per line, "text frequency" + CR LF.
// Lines edited elsewhere may end at a lone LF or CR instead: every reader takes those as
// line ends too, so no entry ever holds either; a change writes CR LF throughout.
// The text ends at the LAST space of the line, so phrases are entries too. Entries from
// line 4 to the first empty line (or the last line with a line end) are ordered by the
// locale's collation of the whole line, then each run of lines sharing their first two
// bytes (a two-letter group) by frequency, highest first. Lookups rely on that order.
#pragma once

#include <string.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "shared/text.h"
#include "store/platform.h"
#include "store/wordfile_check.h"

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
    uint64_t folderKey;              // WordFolderLockKey of the word folder, once known
    int folderKeyKnown;              // the folder's full path does not depend on the current one
    int rewritePending;              // a journal was left that the next call must finish
    int folderBarred;                // the folder lock could not be had: no file is opened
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
// Creates a file that does not exist yet holding data; a file not written whole is removed
// again. 0 when it could not be created and written whole (nothing is left of it then).
int CreateFileHolding(const char* name, const char* data, int length);
// Restores the order of the entries after a change made for word. Does nothing for words
// of two characters or fewer, a missing file, or a file without a complete header.
// The file keeps its length; lines after the sorted region stay as they are.
// Non-zero when the file was read and its region ordered (and written, when that changed it).
int SortWordFile(const char* name, const char* word);

// Orders the sorted region of a file's content in memory (data needs a few zero bytes after
// length). The lines' texts move and every place keeps its line end, so the region keeps
// its length and the file its lines.
// 0 when the header is incomplete or memory runs out; the data is then unchanged.
int SortRegion(char* data, int length);
// Makes the file named name (open as file) hold newData where it holds oldData, writing
// only the bytes that differ, so that it is never lost or torn: the space is taken before
// anything is written, a write that fails is undone from oldData, and a rewrite larger
// than one page is first kept in a journal beside the file, so that a process killed in the
// middle is finished by the next call (FinishInterruptedRewrite). 0 when the file was left
// as it was (or the journal is still to be finished).
int CommitContent(const char* name, StoreFile file, const char* oldData, int oldLength, const char* newData,
                  int newLength);
// The journal of the file name: "T.TXT.jnl" beside T.TXT.
int JournalFileName(const char* name, char* journal, int capacity);
// Finishes the rewrites in the word folder that a killed process left in journals (or drops
// a journal it did not finish writing). Call under the folder lock before reading files.
// 0 when a journal is still there afterwards (it could not be finished or removed).
int FinishInterruptedRewrite();
// The key of the word folder's cross-process lock: a hash of its full path, upper-cased.
uint64_t WordFolderLockKey();
// A zero-padded copy with the same spare bytes as a loaded file; 0 when out of memory.
char* CopyWithSpare(const char* data, int length);
// Full file name of the suffix list, "-.TXT" in the word folder.
int SuffixListFileName(char* name, int capacity);

// Entry parsing. Lines end at CR LF, a lone CR or a lone LF; the zero bytes after the data
// end the last one.
// Offset of the first entry (after the third line end), -1 when the file cannot be read
// (WordListHeaderEnd).
int FirstEntryOffset(const char* data, int length);
// Offset of the first CR or LF at or after pos, or length when there is none.
inline int LineEndOffset(const char* data, int length, int pos);
// Bytes of the line end at end (an offset LineEndOffset gave): 2 for CR LF, 1 for a lone
// CR or LF, 0 at the end of the data.
inline int LineEndSize(const char* data, int length, int end);
// Start of the line after the one at pos, or -1 when that line has no line end or fewer
// than two bytes follow it.
int NextLineOffset(const char* data, int length, int pos);
// Whether text holds a control character (below 0x20, or 0x7F): such an entry is never
// offered and such a word never stored.
inline int HasControlCharacter(const char* text, int length) {
    for (int k = 0; k < length; k++)
        if ((unsigned char)text[k] < 0x20 || text[k] == 0x7F) return 1;
    return 0;
}
// Length of an entry's text: the offset of the last space in the line, 0 without one.
int EntryTextLength(const char* line, int lineLength);
// The number after the last space of the line, as strtol reads it, saturated to 32 bits;
// 0 without a space.
int EntryFrequency(const char* line, int lineLength);
// Letters of either case, digits and the space: bytes whose collation is plain ASCII order
// (case-blind first) wherever the platform says so.
inline int IsPlainByte(unsigned char c) {
    return c == ' ' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// The sort order of entry lines (zero-terminated): the platform collation, decided by a
// byte scan where the text is plain letters, digits and spaces.
int CompareEntryLines(const char* a, const char* b);
// Whether the first take bytes of text equal word (wordLength bytes) ignoring case, as the
// platform's case-blind comparison of a copy of them says.
int EqualsIgnoringCase(const char* text, int take, const char* word, int wordLength);
// The platform's case-blind comparison of the first take bytes of text with word.
int CompareIgnoringCase(const char* text, int take, const char* word, int wordLength);

// Hot helpers, inline: every lookup and change runs them once per line.

// Offset of the first CR or LF at or after pos, or length. Several bytes at a time: a byte
// equal to the target becomes zero after the exclusive or, and the lowest flagged byte is
// the first zero (both targets are little-endian).
inline int FindLineBreak(const char* data, int length, int pos) {
#ifdef __SSE2__
    // Sixteen bytes at a time where the target has SSE2 (native 64-bit builds).
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    while (pos + 16 <= length) {
        __m128i block = _mm_loadu_si128((const __m128i*)(data + pos));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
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
        Word x = word ^ (ones * '\r'), y = word ^ (ones * '\n');
        Word zero = (((x - ones) & ~x) | ((y - ones) & ~y)) & (ones * 0x80);
        if (zero)
            return pos + ((sizeof(Word) == 8 ? __builtin_ctzll((unsigned long long)zero) : __builtin_ctz((unsigned)zero)) >> 3);
        pos += (int)sizeof(Word);
    }
    while (pos < length && data[pos] != '\r' && data[pos] != '\n') pos++;
    return pos;
}

inline int LineEndOffset(const char* data, int length, int pos) { return FindLineBreak(data, length, pos); }

inline int LineEndSize(const char* data, int length, int end) {
    if (end >= length) return 0;
    return data[end] == '\r' && end + 1 < length && data[end + 1] == '\n' ? 2 : 1;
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
