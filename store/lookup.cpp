// Lookup: pages of matches in file order for prefixes of two or more characters and in
// suffix mode, the best entry of each two-letter group for a single character, the
// next-letter list, and paging with its wrap back to the first page. No page offers an
// entry with a control character, or a word twice (a copy added by hand).
#include <string.h>

#include "shared/bounded.h"
#include "store/operations.h"
#include "store/wordfile.h"

// Lookups look at no more of a line than this; no entry text is longer.
enum { kLookupLineLimit = 298, kSearchLineLimit = 297, kGroupFrequencyDigits = 8 };

// False only when the first bytes settle that a line cannot equal the prefix: both plain
// (letters, digits, space) and different beyond case.
static inline int MayEqualIgnoringCase(char a, char b) {
    unsigned char x = (unsigned char)a, y = (unsigned char)b;
    if (x == y) return 1;
    if (!IsPlainByte(x) || !IsPlainByte(y)) return 1;
    return (x | 0x20) == (y | 0x20) && ((x | 0x20) >= 'a');
}

// One pass over one loaded file.
struct Page {
    const char* data;
    int length;
    const char* prefix;  // the caller's prefix, "-" included in suffix mode
    int prefixLength;
    int cursor;          // offset of the line the next step looks at; -1 once it ended
    int searched;        // where the first step stops, found while scanning; -2: not yet
    int walked;          // the scan made the group walk of a single-character first step
};

// The line after the one ending at end (its CR), -1 when there is none worth a step.
static int LineAfter(const Page* p, int end) {
    if (end >= p->length) return -1;
    int next = end + LineEndSize(p->data, p->length, end);
    return p->length - next < 2 ? -1 : next;
}

// The frequency a group walk reads: only up to 8 digits after the last space count.
static int GroupFrequency(const char* line, int lineLength) {
    int plain = PlainFrequency(line, lineLength, kGroupFrequencyDigits);
    if (plain >= 0) return plain;
    for (int k = lineLength - 1; k >= 0; k--) {
        if (line[k] != ' ') continue;
        int digits = lineLength - k - 1;
        return digits <= kGroupFrequencyDigits ? ParseDecimal(line + k + 1, digits) : 0;
    }
    return 0;
}

// The walk of a single-character page's first step: the entries that share the start
// entry's first byte, noting the best entry of each two-letter group.
struct GroupWalk {
    int active;
    char initial;
    char key;
    int current;
    int tracking;
};

static void BeginGroupWalk(GroupWalk* w, const char* data, int start) {
    GroupSlot* groups = g_store.groups;
    for (int g = 0; g < kGroupCount; g++) { groups[g].entry = -1; groups[g].tally = 0; }
    w->active = 1;
    w->initial = data[start];
    w->key = data[start + 1];
    w->current = 0;
    w->tracking = 1;
    groups[0].entry = start;
}

// One line of the walk; the walk ends at the first entry of another initial.
static void WalkGroupLine(GroupWalk* w, const char* data, int pos, int end) {
    if (data[pos] != w->initial) { w->active = 0; return; }
    GroupSlot* groups = g_store.groups;
    if (data[pos + 1] != w->key) {
        if (groups[w->current].tally == 0) groups[w->current].tally = 1;
        if (w->current + 1 >= kGroupCount) { w->tracking = 0; w->active = 0; return; }
        w->current++;
        groups[w->current].entry = pos;
        w->key = data[pos + 1];
    }
    int frequency = GroupFrequency(data + pos, end - pos);
    // An entry with a control character counts as one without a frequency.
    if (frequency > groups[w->current].tally && !HasControlCharacter(data + pos, EntryTextLength(data + pos, end - pos))) {
        // Tallies are 16 bits; larger hand-edited frequencies count as the largest.
        groups[w->current].entry = pos;
        groups[w->current].tally = (unsigned short)(frequency > 65535 ? 65535 : frequency);
    }
}

static void EndGroupWalk(GroupWalk* w) {
    GroupSlot* groups = g_store.groups;
    if (w->tracking && groups[w->current].tally == 0) groups[w->current].tally = 1;
    w->active = 0;
}

// Whether the line at pos is where a search for the prefix stops: its first bytes (at most
// 297) equal the prefix ignoring case.
static int FirstStepMatches(const char* data, int pos, int end, const char* prefix, int n) {
    int take = end - pos;
    if (take > kSearchLineLimit) take = kSearchLineLimit;
    if (take > n) take = n;
    if (take >= 1 && !MayEqualIgnoringCase(data[pos], prefix[0])) return 0;
    if (take >= 2 && !MayEqualIgnoringCase(data[pos + 1], prefix[1])) return 0;
    return EqualsIgnoringCase(data + pos, take, prefix, n);
}

// The next-letter list and the search of a page's first step, fed line by line.
struct LineScan {
    const char* data;
    int length;
    const char* prefix;
    int n;
    int used;                 // bytes of the next-letter list
    unsigned char seen[256];  // bytes already looked at, before upper-casing
    int searchFrom;           // -1: no search
    int found;
};

// end: the line's end when known, else -1.
static void ScanLine(LineScan* s, int pos, int end) {
    const char* data = s->data;
    int k = 0;
    while (k < s->n && pos + k < s->length && data[pos + k] == s->prefix[k]) k++;
    if (k == s->n) {
        unsigned char raw = (unsigned char)data[pos + s->n];  // a zero past the data at the end
        if (!s->seen[raw]) {
            s->seen[raw] = 1;
            char c = (char)raw;
            UpperText(&c, 1);
            char* list = g_store.nextLetters;
            if ((signed char)c >= 'A' && !memchr(list, c, (size_t)s->used) && s->used + 3 <= kNextLettersSize) {
                list[s->used++] = c;
                list[s->used++] = ',';
                list[s->used] = 0;
            }
        }
    }
    // The search visits the lines a cursor visits: not a last line of one byte.
    if (s->found < 0 && s->searchFrom >= 0 && pos >= s->searchFrom && (pos == s->searchFrom || s->length - pos >= 2)) {
        if (end < 0) end = LineEndOffset(data, s->length, pos);
        if (FirstStepMatches(data, pos, end, s->prefix, s->n)) s->found = pos;
    }
}

#ifdef __SSE2__
// Visits only the lines that can matter: lines whose first two bytes are each either a
// non-letter or the prefix's letter in either case. Every other line differs from the
// prefix in a plain letter, so it is neither an exact nor a case-blind match. Needs a
// prefix of two plain characters and the spare zero bytes after the data.
static void ScanCandidateLines(LineScan* s) {
    const char* data = s->data;
    ScanLine(s, 0, -1);
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), caseBit = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8((char)(s->prefix[0] | 0x20)), second = _mm_set1_epi8((char)(s->prefix[1] | 0x20));
    const __m128i belowA = _mm_set1_epi8('a' - 1), aboveZ = _mm_set1_epi8('z' + 1), ones = _mm_set1_epi8(-1);
    for (int i = 1; i < s->length; i += 16) {
        // A line starts after an LF, and after a CR that no LF follows.
        __m128i before = _mm_loadu_si128((const __m128i*)(data + i - 1));
        __m128i at = _mm_loadu_si128((const __m128i*)(data + i));
        __m128i starts = _mm_or_si128(_mm_cmpeq_epi8(before, lf),
                                      _mm_andnot_si128(_mm_cmpeq_epi8(at, lf), _mm_cmpeq_epi8(before, cr)));
        __m128i b0 = _mm_or_si128(at, caseBit);
        __m128i b1 = _mm_or_si128(_mm_loadu_si128((const __m128i*)(data + i + 1)), caseBit);
        __m128i letter0 = _mm_and_si128(_mm_cmpgt_epi8(b0, belowA), _mm_cmpgt_epi8(aboveZ, b0));
        __m128i letter1 = _mm_and_si128(_mm_cmpgt_epi8(b1, belowA), _mm_cmpgt_epi8(aboveZ, b1));
        __m128i may0 = _mm_or_si128(_mm_cmpeq_epi8(b0, first), _mm_andnot_si128(letter0, ones));
        __m128i may1 = _mm_or_si128(_mm_cmpeq_epi8(b1, second), _mm_andnot_si128(letter1, ones));
        unsigned mask = (unsigned)_mm_movemask_epi8(_mm_and_si128(starts, _mm_and_si128(may0, may1)));
        while (mask) {
            int at = i + __builtin_ctz(mask);
            mask &= mask - 1;
            if (at >= s->length) return;
            ScanLine(s, at, -1);
        }
    }
}
#endif

// Rebuilds the next-letter list from every line of the file (header included): the byte
// after each line start equal to the prefix. When searchFrom is a line start (0 or more),
// also returns the first line from there on where a first step stops, else -1. When
// walkFrom is a line start, also makes the group walk of a single-character first step.
static int ScanLines(const char* data, int length, const char* prefix, int n, int searchFrom, int walkFrom) {
    g_store.nextLetters[0] = 0;
    LineScan scan;
    scan.data = data;
    scan.length = length;
    scan.prefix = prefix;
    scan.n = n;
    scan.used = 0;
    memset(scan.seen, 0, sizeof scan.seen);
    scan.searchFrom = searchFrom;
    scan.found = -1;
#ifdef __SSE2__
    if (walkFrom < 0 && n >= 2 && IsPlainByte((unsigned char)prefix[0]) && IsPlainByte((unsigned char)prefix[1])) {
        ScanCandidateLines(&scan);
        return scan.found;
    }
#endif
    GroupWalk walk = {0, 0, 0, 0, 0};
    int walking = 0;
    for (int pos = 0; pos < length;) {
        int end = LineEndOffset(data, length, pos);
        ScanLine(&scan, pos, end);
        // The walk, too, visits the lines a cursor visits.
        if (walkFrom >= 0 && pos >= walkFrom && (pos == walkFrom || length - pos >= 2)) {
            if (pos == walkFrom) {
                BeginGroupWalk(&walk, data, pos);
                walking = 1;
            }
            if (walk.active) {
                WalkGroupLine(&walk, data, pos, end);
                if (!walk.active) walkFrom = -1;
            }
        }
        if (end >= length) break;
        pos = end + LineEndSize(data, length, end);
    }
    if (walking) EndGroupWalk(&walk);
    return scan.found;
}

// Copies the text of the entry at pos (up to its last space among the first limit bytes)
// into result slot index; non-zero when that gave a word. Entries with a control character
// give none, and neither does a word an earlier slot of the page holds already (a copy
// added by hand, in any case).
static int TakeText(const Page* p, int pos, int end, int limit, int index, int mustMatch) {
    char* slot = g_store.resultSlots[index];
    int considered = end - pos < limit ? end - pos : limit;
    const char* text = p->data + pos;
    int textLength = EntryTextLength(text, considered);
    slot[0] = 0;
    if (textLength <= 0) return 0;
    if (mustMatch && (textLength < p->prefixLength ||
                      !EqualsIgnoringCase(text, p->prefixLength, p->prefix, p->prefixLength)))
        return 0;
    if (HasControlCharacter(text, textLength)) return 0;
    int shown = textLength < kSlotSize - 1 ? textLength : kSlotSize - 1;
    for (int k = 0; k < index; k++) {
        const char* earlier = g_store.resultSlots[k];
        if (earlier[0] && EqualsIgnoringCase(text, shown, earlier, (int)strlen(earlier))) return 0;
    }
    memcpy(slot, text, (size_t)shown);
    slot[shown] = 0;
    return 1;
}

// Prefixes of two or more characters, and suffix mode (mustMatch 0): the entry at the
// cursor gives its text when it matches; the cursor moves to the next line.
static int TextStep(Page* p, int slot, int mustMatch) {
    int pos = p->cursor;
    int end = LineEndOffset(p->data, p->length, pos);
    int got = TakeText(p, pos, end, kLookupLineLimit, slot, mustMatch);
    p->cursor = LineAfter(p, end);
    return got;
}

// The first step of a page for two or more characters: on to the first line that begins
// with the prefix (case-blind), or stay at the start entry when none does.
static int SearchStep(Page* p, int slot) {
    int found = p->searched;
    if (found == -2) {
        found = -1;
        for (int pos = p->cursor; pos >= 0;) {
            int end = LineEndOffset(p->data, p->length, pos);
            if (FirstStepMatches(p->data, pos, end, p->prefix, p->prefixLength)) {
                found = pos;
                break;
            }
            pos = LineAfter(p, end);
        }
    }
    if (found >= 0) p->cursor = found;
    return TextStep(p, slot, 1);
}

static int BestGroup() {
    int best = 0;
    for (int g = 1; g < kGroupCount; g++)
        if (g_store.groups[g].tally > g_store.groups[best].tally) best = g;
    return best;
}

static int GroupText(Page* p, int entry, int slot) {
    int end = LineEndOffset(p->data, p->length, entry);
    p->cursor = entry;
    return TakeText(p, entry, end, end - entry, slot, 0);
}

// The first step of a single-character page: the walk (unless the page's scan made it
// already), then the best group's entry; its slot trades places with the first.
static int GroupFirstStep(Page* p, int slot) {
    if (!p->walked) {
        GroupWalk w;
        BeginGroupWalk(&w, p->data, p->cursor);
        for (int pos = p->cursor; pos >= 0 && w.active;) {
            int end = LineEndOffset(p->data, p->length, pos);
            WalkGroupLine(&w, p->data, pos, end);
            pos = LineAfter(p, end);
        }
        EndGroupWalk(&w);
    }
    GroupSlot* groups = g_store.groups;
    int best = BestGroup();
    int entry = groups[best].entry;
    if (entry < 0) { p->cursor = -1; return 0; }
    groups[best].tally = 0;
    if (best != 0) {
        groups[best] = groups[0];
        groups[0].entry = entry;
        groups[0].tally = 0;
    }
    return GroupText(p, entry, slot);
}

static int GroupStep(Page* p, int slot) {
    int best = BestGroup();
    if (best == 0 || g_store.groups[best].entry < 0) { p->cursor = -1; return 0; }
    g_store.groups[best].tally = 0;
    return GroupText(p, g_store.groups[best].entry, slot);
}

static int LineBeginsWith(const Page* p, int pos) {
    int end = LineEndOffset(p->data, p->length, pos);
    return end - pos >= p->prefixLength && memcmp(p->data + pos, p->prefix, (size_t)p->prefixLength) == 0;
}

// The entry a page starts at (-1: none), for start offset start (0: the first entry).
static int StartEntry(const Page* p, int start) {
    int single = p->prefixLength == 1 && !g_store.suffixMode;
    int first = FirstEntryOffset(p->data, p->length);
    if (p->length == 0 || first < 0 || first >= p->length || start >= p->length) return -1;
    if (start == 0) return first;
    // The previous page stopped at start; a single-character page has used that entry.
    int entry = start < first ? first : start;
    return single ? NextLineOffset(p->data, p->length, entry) : entry;
}

// Fills count slots from the loaded file, from the page's start entry (cursor).
static void FillResultPage(Page* p, int start, int count) {
    int single = p->prefixLength == 1 && !g_store.suffixMode;
    int firstStep = 1;
    for (int i = 0; i < count;) {
        if (p->cursor < 0) {
            g_store.resultSlots[i][0] = 0;
            i++;
            continue;
        }
        int got;
        if (g_store.suffixMode) got = TextStep(p, i, 0);
        else if (single) got = firstStep ? GroupFirstStep(p, i) : GroupStep(p, i);
        else got = firstStep ? SearchStep(p, i) : TextStep(p, i, 1);
        firstStep = 0;
        // The first step is made once: when it finds nothing, the first slot stays empty.
        if (got || i == 0) i++;
    }
    if (p->cursor < 0) g_store.resumeOffset = 0;
    else if (!g_store.suffixMode && start != 0 && !LineBeginsWith(p, p->cursor)) g_store.resumeOffset = 0;
    else g_store.resumeOffset = p->cursor;
}

// One page; 0 when the file could not be opened (nothing changed).
static int RunPage(const char* prefix, int n, int start, int count) {
    if (g_store.folderBarred) return 0;
    char name[kFolderSize];
    int named = g_store.suffixMode ? SuffixListFileName(name, (int)sizeof name)
                                   : WordFileName(prefix, name, (int)sizeof name);
    if (!named) return 0;
    WordFile wf;
    if (!LoadWordFile(name, 1, &wf)) return 0;
    // One read and one scan serve both the next-letter list and the search for the
    // first match (when the page starts at the first entry).
    Page page = {wf.data, wf.length, prefix, n, -1, -2, 0};
    page.cursor = StartEntry(&page, start);
    int first = start == 0 && page.cursor >= 0 && count > 0 && !g_store.suffixMode;
    int searchable = first && n >= 2;
    int walkable = first && n == 1;
    int found = ScanLines(wf.data, wf.length, prefix, n, searchable ? page.cursor : -1, walkable ? page.cursor : -1);
    if (searchable) page.searched = found;
    page.walked = walkable;
    FillResultPage(&page, start, count);
    CloseWordFile(&wf);
    return 1;
}

int LookupWords(const char* prefix, int count, int skip, char* results, int capacity, char* nextLetters) {
    if ((unsigned)count >= (unsigned)kSlotCount) return 0;
    if (!prefix) prefix = "";
    g_store.suffixMode = prefix[0] == '-';
    CopyText(g_store.lookupPrefix, prefix);
    memset(g_store.resultSlots, 0, sizeof g_store.resultSlots);
    int n = (int)strlen(prefix);

    int opened = RunPage(prefix, n, 0, count);
    if (skip != 0 && count != 0) {
        // One more page for each k = count, 2 count, ... up to skip. Pages move forward
        // through the file until one runs out, and the next then starts over: once that
        // happens the rest repeats, so only the pages that decide the outcome are run.
        long long pages = skip > 0 ? skip / count : 0;
        long long sinceStart = 0;
        int folded = 0;
        for (long long left = pages; opened && left > 0; left--) {
            if (g_store.resumeOffset == 0 && !folded) {
                folded = 1;
                left %= sinceStart + 1;
                if (left == 0) break;
            }
            int from = g_store.resumeOffset;
            opened = RunPage(prefix, n, from, count);
            sinceStart = from == 0 ? 0 : sinceStart + 1;
        }
        if (!g_store.resultSlots[0][0]) RunPage(prefix, n, 0, count);
    }
    if (nextLetters) CopyBounded(nextLetters, kNextLettersSize, g_store.nextLetters);
    if (results && capacity > 0) {
        results[0] = 0;
        for (int i = 0; i < count; i++) {
            AppendBounded(results, capacity, g_store.resultSlots[i]);
            AppendBounded(results, capacity, ",");
        }
    }
    return 1;
}
