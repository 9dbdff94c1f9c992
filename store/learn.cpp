// Learning and editing: insert, raise and remove, each worked out on the file's content in
// memory and written back as the bytes that changed, followed by the re-ordering for words
// of more than two characters. The file ends up exactly as if every step had read and
// written it on its own.
#include <stdlib.h>
#include <string.h>

#include "store/operations.h"
#include "store/wordfile.h"

// A word's working copy: lower-cased, at most 259 characters. Longer words and words with
// a control character are refused (0): a cut word would be learnt as a different one, a
// line break would split the entry, and no list ever offers an entry with a control
// character.
static int PrepareWord(const char* word, char* copy) {
    int n = 0;
    while (n < kWordSize && word[n]) n++;
    if (n >= kWordSize || HasControlCharacter(word, n)) return 0;
    memcpy(copy, word, (size_t)n);
    copy[n] = 0;
    LowerText(copy, n);
    return n;
}
static int HoldsWord(const char* line, int lineLength, const char* word, int n) {
    return EntryTextLength(line, lineLength) == n && EqualsIgnoringCase(line, n, word, n);
}

// The file content an operation works on: data (with spare zero bytes) and its length.
// It starts as the loaded file's buffer (not owned); the first change makes a copy.
struct Content {
    char* data;
    int length;
    int owned;
};

// Makes data (length bytes, room for the spare zero bytes after them) the content.
static void TakeContent(Content* c, char* data, int length) {
    memset(data + length, 0, kSpareBytes);
    if (c->owned) free(c->data);
    c->data = data;
    c->length = length;
    c->owned = 1;
}

// Replaces removeLength bytes at offset at with insert; 0 when out of memory.
static int Splice(Content* c, int at, int removeLength, const char* insert, int insertLength) {
    int newLength = c->length - removeLength + insertLength;
    char* data = (char*)malloc((size_t)newLength + kSpareBytes);
    if (!data) return 0;
    memcpy(data, c->data, (size_t)at);
    memcpy(data + at, insert, (size_t)insertLength);
    memcpy(data + at + insertLength, c->data + at + removeLength, (size_t)(c->length - at - removeLength));
    TakeContent(c, data, newLength);
    return 1;
}

// "text frequency" CR LF; returns its length (text at most 259 characters).
static int FormatEntry(const char* text, int textLength, int frequency, char* out) {
    memcpy(out, text, (size_t)textLength);
    int k = textLength;
    out[k++] = ' ';
    char digits[12];
    int n = FormatDecimal(frequency, digits, sizeof digits);
    memcpy(out + k, digits, (size_t)n);
    k += n;
    out[k++] = '\r';
    out[k++] = '\n';
    return k;
}
enum { kEntrySize = kWordSize + 16 };

// Every line end after the header becomes CR LF, as the store writes them, so that a file
// saved with LF or CR line ends goes back to the store's own form with its first change.
// 0 when out of memory.
static int NormaliseLineEnds(Content* c, int first) {
    int lone = 0;
    for (int pos = LineEndOffset(c->data, c->length, first); pos < c->length;) {
        int size = LineEndSize(c->data, c->length, pos);
        lone += size == 1;
        pos = LineEndOffset(c->data, c->length, pos + size);
    }
    if (!lone) return 1;
    int newLength = c->length + lone;
    char* data = (char*)malloc((size_t)newLength + kSpareBytes);
    if (!data) return 0;
    memcpy(data, c->data, (size_t)first);
    int w = first;
    for (int pos = first; pos < c->length;) {
        int end = LineEndOffset(c->data, c->length, pos);
        memcpy(data + w, c->data + pos, (size_t)(end - pos));
        w += end - pos;
        if (end >= c->length) break;
        data[w++] = '\r';
        data[w++] = '\n';
        pos = end + LineEndSize(c->data, c->length, end);
    }
    TakeContent(c, data, newLength);
    return 1;
}

// Only a changed copy is ordered: the loaded buffer stays as the file was, for writing
// the difference.
static void OrderContent(Content* c, int n) {
    if (n > 2 && c->owned) SortRegion(c->data, c->length);
}

enum InsertOutcome { kInsertRefused, kInsertWritten, kInsertFailed };

// The insertion walk for a word the file does not hold: before the first entry of a later
// two-letter group that collates after the word, else at the end of the file.
static InsertOutcome InsertInto(Content* c, const char* word, int n, int frequency) {
    const char* data = c->data;
    int length = c->length;
    int first = FirstEntryOffset(data, length);
    if (length == 0 || first < 0) return kInsertRefused;
    char entry[kEntrySize];
    int entryLength = FormatEntry(word, n, frequency, entry);
    for (int pos = first; pos >= 0 && pos < length;) {
        int end = LineEndOffset(data, length, pos);
        int lineLength = end - pos;
        // A one-character word never finds an insertion point; the second bytes compare
        // as signed values.
        if (n >= 2 && (signed char)data[pos + 1] > (signed char)word[1] &&
            CompareIgnoringCase(data + pos, lineLength < n ? lineLength : n, word, n) > 0)
            return Splice(c, pos, 0, entry, entryLength) ? kInsertWritten : kInsertFailed;
        if (end >= length) break;
        pos = end + LineEndSize(data, length, end);
        if (length - pos < 2) break;
    }
    // Appending: a last line without a line end is ended first.
    int ended = data[length - 1] == '\r' || data[length - 1] == '\n';
    char tail[kEntrySize + 2];
    int tailLength = 0;
    if (!ended) { tail[0] = '\r'; tail[1] = '\n'; tailLength = 2; }
    memcpy(tail + tailLength, entry, (size_t)entryLength);
    tailLength += entryLength;
    return Splice(c, length, 0, tail, tailLength) ? kInsertWritten : kInsertFailed;
}

// The first entry holding the word, or -1.
static int FindWord(const Content* c, const char* word, int n) {
    int first = FirstEntryOffset(c->data, c->length);
    if (c->length == 0 || first < 0) return -1;
    for (int pos = first; pos >= 0 && pos < c->length;) {
        int end = LineEndOffset(c->data, c->length, pos);
        if (HoldsWord(c->data + pos, end - pos, word, n)) return pos;
        if (end >= c->length) break;
        pos = end + LineEndSize(c->data, c->length, end);
        if (c->length - pos < 2) break;
    }
    return -1;
}

// Raises the entry at pos by one, capped at 32001; its text keeps the file's case.
static int RaiseAt(Content* c, int pos) {
    int end = LineEndOffset(c->data, c->length, pos);
    int lineLength = end - pos;
    int textLength = EntryTextLength(c->data + pos, lineLength);
    int frequency = EntryFrequency(c->data + pos, lineLength);
    if (frequency > kFrequencyCap - 1) frequency = kFrequencyCap - 1;
    frequency++;
    int oldLength = lineLength + LineEndSize(c->data, c->length, end);
    // The text of an entry holding a word is that word's length: at most 259 bytes.
    char entry[kEntrySize];
    int entryLength = FormatEntry(c->data + pos, textLength, frequency, entry);
    return Splice(c, pos, oldLength, entry, entryLength);
}

// Opens the word's file; a missing file is created with the header when creation is
// allowed, and opened once more.
static int LoadForInsert(const char* name, WordFile* wf, int mayCreate) {
    if (LoadWordFile(name, 0, wf)) return 1;
    if (!mayCreate || g_store.creating) return 0;
    CreateWordFile(name);
    g_store.creating = 1;
    int loaded = LoadWordFile(name, 0, wf);
    g_store.creating = 0;
    return loaded;
}

enum Change { kTyped, kAdded, kRemoved };

// 1 when the change reached the file or none was needed; 0 when it could not be made (the
// file could not be opened, created, read or written, or cannot be read as a word list).
static int ChangeWord(const char* word, int frequency, Change change) {
    if (!word || !word[0]) return 0;
    char copy[kWordSize];
    int n = PrepareWord(word, copy);
    char name[kFolderSize];
    // Words the store keeps no entry for change nothing, and that is no failure.
    if (!n || !WordFileName(copy, name, (int)sizeof name)) return 1;
    if (g_store.folderBarred) return 0;
    WordFile wf;
    if (!LoadForInsert(name, &wf, change != kRemoved)) return change == kRemoved && !StoreFileExists(name);
    int first = FirstEntryOffset(wf.data, wf.length);
    Content c = {wf.data, wf.length, 0};
    int ok = first >= 0 && NormaliseLineEnds(&c, first);
    int changed = 0;
    if (ok && change == kRemoved) {
        // Every entry that holds the word: a copy added by hand would show it again.
        for (int found; ok && (found = FindWord(&c, copy, n)) >= 0;) {
            int end = LineEndOffset(c.data, c.length, found);
            int after = end + LineEndSize(c.data, c.length, end);
            ok = Splice(&c, found, after - found, "", 0);
            changed = 1;
        }
    } else if (ok) {
        // A word the file holds anywhere, even out of its order, is never added again.
        int found = FindWord(&c, copy, n);
        if (found < 0) {
            InsertOutcome outcome = InsertInto(&c, copy, n, change == kTyped ? 0 : frequency);
            ok = outcome == kInsertWritten;
            if (ok) {
                changed = 1;
                OrderContent(&c, n);
                if (change == kTyped) found = FindWord(&c, copy, n);
            }
        }
        if (ok && change == kTyped && found >= 0) {
            ok = RaiseAt(&c, found);
            changed = 1;
            OrderContent(&c, n);
        }
    }
    if (ok && changed) ok = CommitContent(name, wf.file, wf.data, wf.length, c.data, c.length);
    if (c.owned) free(c.data);
    CloseWordFile(&wf);
    return ok;
}

int LearnTypedWord(const char* word) { return ChangeWord(word, 0, kTyped); }
int AddWordWithFrequency(const char* word, int frequency) { return ChangeWord(word, frequency, kAdded); }
int RemoveWord(const char* word) { return ChangeWord(word, 0, kRemoved); }
