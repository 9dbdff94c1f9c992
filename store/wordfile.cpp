// Word list files: the format's helpers (entries, line ends, frequencies), the collation of
// entry lines, and ordering a file by group and frequency.
#include "store/wordfile.h"

#include <stdlib.h>
#include <string.h>

#include "shared/bounded.h"

const char kWordFileHeader[] =
    "LEAVE THIS SECTION ALONE!\r\n"
    "0 0 0 0 0 0 0 0 0 0 1 1 1\r\n"
    "--------------------------------------\r\n";
static_assert(sizeof(kWordFileHeader) - 1 == kHeaderSize, "the header is 94 bytes");

StoreState g_store = {};

// Files beyond this are no word list of ours; offsets stay well inside 32 bits.
static const int64_t kMaxFileSize = 128 * 1024 * 1024;

static int IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\';
#else
    // Native builds take POSIX paths as well as Windows ones.
    return c == '\\' || c == '/';
#endif
}

int SetWordFolder(const char* path) {
    if (!path || !path[0]) return 0;
    // The folder is taken from the whole path, so an over-long path never yields the
    // folder of some shorter, different path.
    int cut = 0;
    for (int k = 0; path[k]; k++)
        if (IsSeparator(path[k])) cut = k + 1;
    g_store.folderUnusable = 0;
    g_store.folderKeyKnown = 0;
    ForgetWordFolder();
    if (cut >= kFolderSize) {
        g_store.wordFolder[0] = 0;
        g_store.folderUnusable = 1;
        return 1;
    }
    CopyBounded(g_store.wordFolder, cut + 1, path);
    return 1;
}

int WordFileName(const char* word, char* name, int capacity) {
    if (!word || !word[0] || !name || capacity <= 0 || g_store.folderUnusable) return 0;
    char initial = word[0];
    UpperText(&initial, 1);
    // A backslash would name a file in the folder itself rather than a letter file.
    if ((signed char)initial < 'A' || initial == '\\') return 0;
    int folderLength = (int)strlen(g_store.wordFolder);
    if (folderLength + 5 > kFolderSize - 1 || folderLength + 6 > capacity) return 0;
    memcpy(name, g_store.wordFolder, (size_t)folderLength);
    name[folderLength] = initial;
    memcpy(name + folderLength + 1, ".TXT", 5);
    return 1;
}

int SuffixListFileName(char* name, int capacity) {
    if (!name || g_store.folderUnusable) return 0;
    int folderLength = (int)strlen(g_store.wordFolder);
    if (folderLength + 5 > kFolderSize - 1 || folderLength + 6 > capacity) return 0;
    memcpy(name, g_store.wordFolder, (size_t)folderLength);
    memcpy(name + folderLength, "-.TXT", 6);
    return 1;
}

int LoadWordFile(const char* name, int readOnlyFallback, WordFile* wf) {
    wf->file = 0;
    wf->data = 0;
    wf->length = 0;
    if (!name || !name[0]) return 0;
    StoreFile file = OpenStoreFile(name, 1);
    if (!file && readOnlyFallback) file = OpenStoreFile(name, 0);
    if (!file) return 0;
    int64_t size = StoreFileSize(file);
    char* data = 0;
    if (size >= 0 && size <= kMaxFileSize) data = (char*)malloc((size_t)size + kSpareBytes);
    if (!data) {
        CloseStoreFile(file);
        return 0;
    }
    wf->file = file;
    wf->data = data;
    wf->length = ReadStoreFile(file, data, (int)size);
    // Zero bytes end the data (a short read leaves more of them).
    memset(data + wf->length, 0, (size_t)(size + kSpareBytes - wf->length));
    return 1;
}

void CloseWordFile(WordFile* wf) {
    if (wf->file) CloseStoreFile(wf->file);
    free(wf->data);
    wf->file = 0;
    wf->data = 0;
    wf->length = 0;
}

int CreateFileHolding(const char* name, const char* data, int length) {
    StoreFile file = CreateStoreFile(name);
    if (!file) return 0;
    int written = WriteStoreFile(file, 0, data, length) == length;
    CloseStoreFile(file);
    if (!written) DeleteStoreFile(name);
    return written;
}

int CreateWordFile(const char* name) {
    // A file left without its whole header could never be read or changed again.
    return name && name[0] && CreateFileHolding(name, kWordFileHeader, kHeaderSize);
}

int NextLineOffset(const char* data, int length, int pos) {
    int end = LineEndOffset(data, length, pos);
    if (end >= length) return -1;
    int next = end + LineEndSize(data, length, end);
    if (length - next < 2) return -1;
    return next;
}

int FirstEntryOffset(const char* data, int length) { return WordListHeaderEnd(data, length); }

int EntryTextLength(const char* line, int lineLength) {
    for (int k = lineLength - 1; k >= 0; k--)
        if (line[k] == ' ') return k;
    return 0;
}

int EntryFrequency(const char* line, int lineLength) {
    int plain = PlainFrequency(line, lineLength, 9);
    if (plain >= 0) return plain;
    for (int k = lineLength - 1; k >= 0; k--)
        if (line[k] == ' ') return ParseDecimal(line + k + 1, lineLength - k - 1);
    return 0;
}

static inline unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? (unsigned char)(c | 0x20) : c;
}

int CompareEntryLines(const char* a, const char* b) {
    if (CollationIsPlainForAscii()) {
        const unsigned char* p = (const unsigned char*)a;
        const unsigned char* q = (const unsigned char*)b;
        for (int k = 0;; k++) {
            unsigned char x = p[k], y = q[k];
            if (x == y) {
                if (!x) return 0;
                if (!IsPlainByte(x)) break;
                continue;
            }
            // The first difference decides at the primary level when both sides are plain
            // and differ beyond case; a plain character after the end of the other text
            // makes that text the longer one.
            if (IsPlainByte(x) && IsPlainByte(y)) {
                unsigned char fx = FoldAscii(x), fy = FoldAscii(y);
                if (fx != fy) return fx < fy ? -1 : 1;
                break;
            }
            if (!x && IsPlainByte(y)) return -1;
            if (!y && IsPlainByte(x)) return 1;
            break;
        }
    }
    return CollateText(a, b);
}

static const char* CopyToScratch(const char* text, int take) {
    if (take > kScratchSize - 1) take = kScratchSize - 1;
    if (take < 0) take = 0;
    memcpy(g_store.scratch, text, (size_t)take);
    g_store.scratch[take] = 0;
    return g_store.scratch;
}

int EqualsIgnoringCase(const char* text, int take, const char* word, int wordLength) {
    // Most lines differ from the word early in a plain character: settle those by bytes.
    const unsigned char* p = (const unsigned char*)text;
    const unsigned char* q = (const unsigned char*)word;
    int k = 0;
    for (; k < take && k < wordLength; k++) {
        if (!IsPlainByte(p[k]) || !IsPlainByte(q[k])) break;
        if (FoldAscii(p[k]) != FoldAscii(q[k])) return 0;
    }
    if (k == take && k < wordLength && IsPlainByte(q[k])) return 0;
    if (k == take && k == wordLength && CollationIsPlainForAscii()) return 1;
    return CollateTextNoCase(CopyToScratch(text, take), word) == 0;
}

int CompareIgnoringCase(const char* text, int take, const char* word, int wordLength) {
    (void)wordLength;
    return CollateTextNoCase(CopyToScratch(text, take), word);
}

// Bottom-up merge sort of an index array; stable, and linear on ordered input because
// runs already in order are copied without merging. Sound for any comparison function.
typedef int (*IndexCompare)(int a, int b, void* context);

static void MergeSortIndices(int* items, int* temp, int n, IndexCompare compare, void* context) {
    int* from = items;
    int* to = temp;
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            int mid = lo + width < n ? lo + width : n;
            int hi = lo + 2 * width < n ? lo + 2 * width : n;
            if (mid >= hi || compare(from[mid - 1], from[mid], context) <= 0) {
                memcpy(to + lo, from + lo, (size_t)(hi - lo) * sizeof(int));
                continue;
            }
            int i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = compare(from[j], from[i], context) < 0 ? from[j++] : from[i++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        int* swap = from;
        from = to;
        to = swap;
    }
    if (from != items) memcpy(items, from, (size_t)n * sizeof(int));
}

// Natural merge sort: finds the runs already in order and merges them pairwise, so a
// file that is ordered but for a few changed lines costs little more than one pass.
// Stable, and sound for any comparison function.
static void SortIndices(int* items, int* temp, int n, IndexCompare compare, void* context) {
    if (n < 2) return;
    int* bounds = (int*)malloc((size_t)(n + 1) * sizeof(int));
    if (!bounds) {
        MergeSortIndices(items, temp, n, compare, context);
        return;
    }
    int runs = 0;
    bounds[runs++] = 0;
    for (int i = 1; i < n; i++)
        if (compare(items[i - 1], items[i], context) > 0) bounds[runs++] = i;
    bounds[runs] = n;
    int* from = items;
    int* to = temp;
    while (runs > 1) {
        int merged = 0;
        for (int r = 0; r < runs; r += 2) {
            int lo = bounds[r];
            int mid = bounds[r + 1];
            int hi = r + 2 <= runs ? bounds[r + 2] : mid;
            int i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = compare(from[j], from[i], context) < 0 ? from[j++] : from[i++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
            bounds[merged++] = lo;
        }
        bounds[merged] = n;
        runs = merged;
        int* swap = from;
        from = to;
        to = swap;
    }
    if (from != items) memcpy(items, from, (size_t)n * sizeof(int));
    free(bounds);
}

struct SortContext {
    const char* data;
    const int* starts;
    const int* frequencies;
};

// Letters, digits and space in lower case: two of them as the first bytes of every line
// put the lines of each two-letter group together in the collation order, groups in the
// byte order of their two letters (no such byte is skipped, contracted or expanded).
static inline int IsCleanKeyByte(unsigned char c) { return IsPlainByte(c) && !(c >= 'A' && c <= 'Z'); }

// The final order of lines with clean keys: by group, then frequency, then collation.
static int CompareClean(int a, int b, void* context) {
    SortContext* c = (SortContext*)context;
    const unsigned char* x = (const unsigned char*)c->data + c->starts[a];
    const unsigned char* y = (const unsigned char*)c->data + c->starts[b];
    if (x[0] != y[0]) return x[0] < y[0] ? -1 : 1;
    if (x[1] != y[1]) return x[1] < y[1] ? -1 : 1;
    int fa = c->frequencies[a], fb = c->frequencies[b];
    if (fa != fb) return fa > fb ? -1 : 1;
    return CompareEntryLines((const char*)x, (const char*)y);
}

static int CompareByCollation(int a, int b, void* context) {
    SortContext* c = (SortContext*)context;
    return CompareEntryLines(c->data + c->starts[a], c->data + c->starts[b]);
}

// Highest frequency first; equal frequencies keep their order.
static int CompareByFrequency(int a, int b, void* context) {
    SortContext* c = (SortContext*)context;
    int fa = c->frequencies[a], fb = c->frequencies[b];
    return fa > fb ? -1 : fa < fb ? 1 : 0;
}

// Rewrites count lines (line numbers base, base + 1, ...; starts and lengths give where
// they stand now and their text) in the given order. Texts move; each place keeps its own
// line end, so that the lines of the file stay the lines they were (a lone CR moved before
// the LF of an empty line would join it). Places that keep their text keep their bytes:
// only the span from the first to the last text that moves is copied and written. 0 when
// that copy cannot be allocated (the lines then stay as they are).
static int PlaceLines(char* data, const int* starts, const int* lengths, const int* endSizes, const int* order,
                      int count, int base) {
    int lo = 0, hi = count;
    while (lo < count && order[lo] == base + lo) lo++;
    while (hi > lo && order[hi - 1] == base + hi - 1) hi--;
    if (lo == hi) return 1;
    int from = starts[base + lo];
    int last = base + hi - 1;
    int to = starts[last] + lengths[last] + endSizes[last];
    char* span = (char*)malloc((size_t)(to - from));
    if (!span) return 0;
    memcpy(span, data + from, (size_t)(to - from));
    int w = from;
    for (int k = lo; k < hi; k++) {
        int line = order[k], place = base + k;
        memcpy(data + w, span + (starts[line] - from), (size_t)lengths[line]);
        w += lengths[line];
        memcpy(data + w, span + (starts[place] + lengths[place] - from), (size_t)endSizes[place]);
        w += endSizes[place];
    }
    free(span);
    return 1;
}

// The lines of the region, each ended by a zero written over the first byte of its line end
// while they are compared, and given that byte back afterwards.
static void EndLinesWithZeros(char* data, const int* starts, const int* lengths, char* ends, int count) {
    for (int k = 0; k < count; k++) {
        ends[k] = data[starts[k] + lengths[k]];
        data[starts[k] + lengths[k]] = 0;
    }
}
static void RestoreLineEnds(char* data, const int* starts, const int* lengths, const char* ends, int count) {
    for (int k = 0; k < count; k++) data[starts[k] + lengths[k]] = ends[k];
}

int SortRegion(char* data, int length) {
    int first = FirstEntryOffset(data, length);
    if (first < 0) return 0;

    // The sorted region: non-empty lines with a line end, up to an empty line. One pass
    // notes where each line starts and where its text ends.
    int capacity = 64;
    int* bounds = (int*)malloc((size_t)capacity * 2 * sizeof(int));
    if (!bounds) return 0;
    int count = 0;
    int pos = first;
    while (pos < length && data[pos] != '\r' && data[pos] != '\n') {
        int end = LineEndOffset(data, length, pos);
        if (end >= length) break;
        if (count == capacity) {
            int* grown = (int*)realloc(bounds, (size_t)capacity * 4 * sizeof(int));
            if (!grown) { free(bounds); return 0; }
            bounds = grown;
            capacity *= 2;
        }
        bounds[2 * count] = pos;
        bounds[2 * count + 1] = end;
        count++;
        pos = end + LineEndSize(data, length, end);
    }
    int regionEnd = pos;
    if (count < 2) { free(bounds); return 1; }

    int* table = (int*)malloc((size_t)(count * 6 + 1) * sizeof(int) + (size_t)count);
    if (!table) {
        free(bounds);
        return 0;
    }
    int* starts = table;               // count + 1: the last is the end of the region
    int* lengths = starts + count + 1;  // text bytes, line end left out
    int* endSizes = lengths + count;    // bytes of the line end at each place
    int* order = endSizes + count;
    int* temp = order + count;
    int* frequencies = temp + count;
    char* ends = (char*)(frequencies + count);
    int clean = CollationIsPlainForAscii();
    for (int k = 0; k < count; k++) {
        int at = bounds[2 * k];
        starts[k] = at;
        lengths[k] = bounds[2 * k + 1] - at;
        order[k] = k;
        int plain = PlainFrequency(data + at, lengths[k], 9);
        frequencies[k] = plain >= 0 ? plain : EntryFrequency(data + at, lengths[k]);
        clean = clean && IsCleanKeyByte((unsigned char)data[at]) && IsCleanKeyByte((unsigned char)data[at + 1]);
    }
    starts[count] = regionEnd;
    for (int k = 0; k < count; k++) endSizes[k] = starts[k + 1] - starts[k] - lengths[k];
    free(bounds);

    SortContext context = {data, starts, frequencies};
    if (clean) {
        // Both steps at once: the result is the same as sorting by collation and then each
        // two-letter group by frequency, with ties in collation order.
        EndLinesWithZeros(data, starts, lengths, ends, count);
        SortIndices(order, temp, count, CompareClean, &context);
        RestoreLineEnds(data, starts, lengths, ends, count);
        int placed = PlaceLines(data, starts, lengths, endSizes, order, count, 0);
        free(table);
        return placed;
    }

    // Step one: the whole lines in collation order.
    EndLinesWithZeros(data, starts, lengths, ends, count);
    SortIndices(order, temp, count, CompareByCollation, &context);
    RestoreLineEnds(data, starts, lengths, ends, count);
    if (!PlaceLines(data, starts, lengths, endSizes, order, count, 0)) {
        free(table);
        return 0;
    }

    // Step two: each run of lines sharing their first two bytes by frequency.
    for (int k = 0; k < count; k++) temp[k] = lengths[order[k]];
    for (int k = 0; k < count; k++) lengths[k] = temp[k];
    pos = first;
    for (int k = 0; k < count; k++) {
        starts[k] = pos;
        frequencies[k] = EntryFrequency(data + pos, lengths[k]);
        order[k] = k;
        pos += lengths[k] + endSizes[k];
    }
    int runStart = 0;
    while (runStart < count) {
        const char* key = data + starts[runStart];
        int runEnd = runStart + 1;
        while (runEnd < count && data[starts[runEnd]] == key[0] && data[starts[runEnd] + 1] == key[1]) runEnd++;
        int n = runEnd - runStart;
        if (n > 1) {
            SortIndices(order + runStart, temp, n, CompareByFrequency, &context);
            PlaceLines(data, starts, lengths, endSizes, order + runStart, n, runStart);
        }
        runStart = runEnd;
    }
    free(table);
    return 1;
}

char* CopyWithSpare(const char* data, int length) {
    char* copy = (char*)malloc((size_t)length + kSpareBytes);
    if (!copy) return 0;
    memcpy(copy, data, (size_t)length);
    memset(copy + length, 0, kSpareBytes);
    return copy;
}

int SortWordFile(const char* name, const char* word) {
    if (!name || !word) return 0;
    if (!word[0] || !word[1] || !word[2]) return 0;
    WordFile wf;
    if (!LoadWordFile(name, 0, &wf)) return 0;
    int done = 0;
    char* sorted = CopyWithSpare(wf.data, wf.length);
    if (sorted && SortRegion(sorted, wf.length))
        done = CommitContent(name, wf.file, wf.data, wf.length, sorted, wf.length);
    free(sorted);
    CloseWordFile(&wf);
    return done;
}
