/*
 * Keeps one letter file's words in memory and lets them be edited, sorted and filtered before
 * saving. LexiOpen comes first: it sets the folder and letter, points the store there and loads
 * the entries. An edit alters the entries at once and also queues a change, while the view, a list
 * of indexes into the entries, is rebuilt after each load, edit, sort or find. LexiSave replays
 * the queue through the store's calls, then rereads the file to check what arrived.
 */
#include "companions/lexipad/lexipad_core.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <strings.h>
#endif

#include "store/vocabank.h"

// The last of the SAVE_ROUNDS only checks, so five rounds send a missing change again at most four
// times.
enum { READ_PIECE = 4096, SAVE_ROUNDS = 5 };

WordStoreEdits g_lexipadCalls = {DeleteWord, UpdateWord};

// Words compare as the store finds them: case ignored by the platform's own rules.
static int CompareWordsNoCase(const char* a, const char* b) {
#ifdef _WIN32
    return lstrcmpiA(a, b);
#else
    return strcasecmp(a, b);
#endif
}

// On Windows the ANSI code page decides, so accented letters can change too; elsewhere only a to z
// do.
static char UpperByte(char c) {
#ifdef _WIN32
    CharUpperBuffA(&c, 1);
    return c;
#else
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
#endif
}

// Doubles from 256 until the need is met: 257 items give room for 512. On failure the old block
// and capacity stay valid. Growth may move the block, so pointers into it must not be kept across
// a call.
static int Grow(void** items, int* capacity, int needed, int size) {
    if (needed <= *capacity) return 1;
    int next = *capacity ? *capacity * 2 : 256;
    while (next < needed) next *= 2;
    void* grown = realloc(*items, (size_t)next * size);
    if (!grown) return 0;
    *items = grown;
    *capacity = next;
    return 1;
}

int LexiFileName(const LexiDocument* doc, char* name, int capacity) {
    char tail[6] = {doc->letter, '.', 'T', 'X', 'T', 0};
    int length = CopyBounded(name, capacity, doc->folder);
    // The tail adds exactly five characters; any other total means folder or tail was cut, and a
    // cut name could open another file.
    if (AppendBounded(name, capacity, tail) != length + 5) {
        name[0] = 0;
        return 0;
    }
    return 1;
}

static int CompareByWord(const LexiDocument* doc, int a, int b) {
    int order = CompareWordsNoCase(doc->entries[a].word, doc->entries[b].word);
    // qsort is not stable, so equal words fall back to their index to keep the order the same at
    // each rebuild.
    return order ? order : a - b;
}

static int CompareByFrequency(const LexiDocument* doc, int a, int b) {
    int fa = doc->entries[a].frequency, fb = doc->entries[b].frequency;
    if (fa != fb) return fa > fb ? -1 : 1;
    return CompareByWord(doc, a, b);
}

// Insertion into an ordered view would do; a few thousand entries sort at once with qsort
// and a file-wide pointer to the document.
static const LexiDocument* g_sorting;
static int CompareViewItems(const void* a, const void* b) {
    int x = *(const int*)a, y = *(const int*)b;
    return g_sorting->sort == LEXI_BY_FREQUENCY ? CompareByFrequency(g_sorting, x, y) : CompareByWord(g_sorting, x, y);
}

static int HasControlCharacter(const char* text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters.
    for (; *text; text++)
        if ((unsigned char)*text < 0x20 || *text == 0x7F) return 1;
    return 0;
}

// Compares an equally long head of the word with the prefix. An empty prefix matches every word,
// so an empty find shows the whole list.
static int BeginsWithNoCase(const char* word, const char* prefix) {
    int n = (int)strlen(prefix);
    if ((int)strlen(word) < n) return 0;
    char head[ENTRY_WORD_CAPACITY];
    memcpy(head, word, n);
    head[n] = 0;
    return CompareWordsNoCase(head, prefix) == 0;
}

static void RebuildView(LexiDocument* doc) {
    // Asking for count + 1 gives qsort a real block even for an empty document. If memory runs out
    // the view is empty but the entries remain.
    if (!Grow((void**)&doc->view, &doc->viewCapacity, doc->count + 1, (int)sizeof(int))) {
        doc->viewCount = 0;
        return;
    }
    doc->viewCount = 0;
    for (int k = 0; k < doc->count; k++)
        if (BeginsWithNoCase(doc->entries[k].word, doc->find)) doc->view[doc->viewCount++] = k;
    g_sorting = doc;
    qsort(doc->view, doc->viewCount, sizeof(int), CompareViewItems);
    g_sorting = 0;
}

static int AppendEntry(LexiDocument* doc, const char* word, int frequency) {
    if (!Grow((void**)&doc->entries, &doc->capacity, doc->count + 1, (int)sizeof(LexiEntry))) return 0;
    LexiEntry* entry = &doc->entries[doc->count++];
    CopyText(entry->word, word);
    entry->frequency = frequency;
    return 1;
}

static int LoadEntries(LexiDocument* doc) {
    doc->count = 0;
    doc->changeCount = 0;
    doc->opened = 0;
    char name[LEXI_PATH_CAPACITY];
    FILE* file = LexiFileName(doc, name, sizeof name) ? fopen(name, "rb") : 0;
    if (file) {
        // The reader keeps its state between pieces, since a line may straddle two reads.
        EntryLineReader reader = {};
        char piece[READ_PIECE];
        int kept = 1;
        auto take = [&](const char* line, int) {
            char word[ENTRY_WORD_CAPACITY];
            int frequency = 0;
            // A line without a space is no entry: the store finds no word in it.
            if (SplitEntry(line, word, sizeof word, &frequency) > 0) kept &= AppendEntry(doc, word, frequency);
        };
        size_t got;
        while ((got = fread(piece, 1, sizeof piece, file)) > 0) ReadEntryPiece(&reader, piece, (int)got, take);
        EndEntryPieces(&reader, take);
        // A list read only in part counts as unread and is emptied, so nobody edits half a file.
        // Too few header lines also fail it.
        doc->opened = !ferror(file) && kept && !reader.unreadable && reader.linesEnded >= ENTRY_HEADER_LINES;
        fclose(file);
        if (!doc->opened) doc->count = 0;
    }
    // Needed after a failed load too: the old view would index entries that are gone.
    RebuildView(doc);
    return doc->opened;
}

int LexiOpen(LexiDocument* doc, const char* folder, char letter) {
    // Frees the old arrays, so doc must be zeroed or previously opened, and folder must not point
    // into doc, which is cleared here.
    LexiClose(doc);
    CopyText(doc->folder, folder);
    doc->letter = UpperByte(letter);
    // The store takes its folder from the path of a file inside it.
    char path[LEXI_PATH_CAPACITY];
    CopyText(path, doc->folder);
    AppendText(path, "Lexora.ini");
    UpdateModulePath(path);
    return LoadEntries(doc);
}

int LexiReload(LexiDocument* doc) { return LoadEntries(doc); }

void LexiClose(LexiDocument* doc) {
    free(doc->entries);
    free(doc->changes);
    free(doc->view);
    // The chosen sort outlives the document; the find text does not.
    LexiSort sort = doc->sort;
    *doc = LexiDocument{};
    doc->sort = sort;
}

void LexiSetSort(LexiDocument* doc, LexiSort sort) {
    doc->sort = sort;
    RebuildView(doc);
}

void LexiSetFind(LexiDocument* doc, const char* find) {
    CopyText(doc->find, find);
    RebuildView(doc);
}

int LexiFindWord(const LexiDocument* doc, const char* word) {
    for (int k = 0; k < doc->count; k++)
        if (CompareWordsNoCase(doc->entries[k].word, word) == 0) return k;
    return -1;
}

// What the store would store: a word of this file that it accepts.
static LexiResult CheckFields(const LexiDocument* doc, const char* word, const char* frequency) {
    // As a signed char, a letter from 0x80 up is negative, so it is read-only just like '@' or a
    // digit.
    if ((signed char)doc->letter < 'A') return LEXI_READ_ONLY;
    if (!word || !word[0] || !frequency || !frequency[0]) return LEXI_EMPTY_FIELD;
    if (!IsFrequencyText(frequency)) return LEXI_NOT_A_NUMBER;
    int length = (int)strlen(word);
    if (length >= ENTRY_WORD_CAPACITY || HasControlCharacter(word)) return LEXI_BAD_WORD;
    if (UpperByte(word[0]) != doc->letter) return LEXI_WRONG_FILE;
    return LEXI_DONE;
}

static LexiChange* NewChange(LexiDocument* doc, LexiChangeKind kind) {
    if (!Grow((void**)&doc->changes, &doc->changeCapacity, doc->changeCount + 1, (int)sizeof(LexiChange))) return 0;
    LexiChange* change = &doc->changes[doc->changeCount++];
    *change = LexiChange{};
    change->kind = kind;
    return change;
}

LexiResult LexiAdd(LexiDocument* doc, const char* word, const char* frequency) {
    LexiResult checked = CheckFields(doc, word, frequency);
    if (checked != LEXI_DONE) return checked;
    if (LexiFindWord(doc, word) >= 0) return LEXI_ALREADY_THERE;
    LexiChange* change = NewChange(doc, LEXI_ADD);
    if (!change || !AppendEntry(doc, word, ParseDecimal(frequency, -1))) return LEXI_BAD_WORD;
    CopyText(change->word, word);
    change->frequency = ParseDecimal(frequency, -1);
    RebuildView(doc);
    return LEXI_DONE;
}

LexiResult LexiChangeEntry(LexiDocument* doc, int entry, const char* word, const char* frequency) {
    if (entry < 0 || entry >= doc->count) return LEXI_NO_ENTRY;
    LexiResult checked = CheckFields(doc, word, frequency);
    if (checked != LEXI_DONE) return checked;
    int holder = LexiFindWord(doc, word);
    // The entry may hold the word itself, which allows a new frequency or a change of case, such
    // as "cat" to "Cat".
    if (holder >= 0 && holder != entry) return LEXI_ALREADY_THERE;
    LexiChange* change = NewChange(doc, LEXI_CHANGE);
    if (!change) return LEXI_BAD_WORD;
    // The old word must be copied before the entry is overwritten, as saving deletes it by name.
    CopyText(change->oldWord, doc->entries[entry].word);
    CopyText(change->word, word);
    change->frequency = ParseDecimal(frequency, -1);
    CopyText(doc->entries[entry].word, word);
    doc->entries[entry].frequency = change->frequency;
    RebuildView(doc);
    return LEXI_DONE;
}

LexiResult LexiDelete(LexiDocument* doc, int entry) {
    if (entry < 0 || entry >= doc->count) return LEXI_NO_ENTRY;
    if ((signed char)doc->letter < 'A') return LEXI_READ_ONLY;
    LexiChange* change = NewChange(doc, LEXI_DELETE);
    if (!change) return LEXI_BAD_WORD;
    CopyText(change->word, doc->entries[entry].word);
    // The last entry fills the gap: deleting 1 of 5 moves entry 4 to index 1. Indexes held from
    // before are stale.
    doc->entries[entry] = doc->entries[--doc->count];
    RebuildView(doc);
    return LEXI_DONE;
}

// Whether the file, as just read, holds what the change meant: the word with at least the
// frequency given. A higher one is the word learned since, which is kept; a word added that
// was learned meanwhile with a lower one gets the frequency given. A word deleted and learned
// again since is the user's typing, which is kept too.
static int ChangeInPlace(const LexiDocument* doc, const LexiChange* change) {
    if (change->kind == LEXI_DELETE) return 1;
    int entry = LexiFindWord(doc, change->word);
    // With 5 given, a file holding 7 passes and one holding 3 does not.
    return entry >= 0 && doc->entries[entry].frequency >= change->frequency;
}

int LexiSave(LexiDocument* doc) {
    int pending = doc->changeCount;
    LexiChange* changes = doc->changes;
    // The queue is detached because LoadEntries resets the document's change count while the
    // checks below still need the list. Capacity goes to zero with the pointer so that Grow starts
    // afresh.
    doc->changes = 0;
    doc->changeCount = doc->changeCapacity = 0;
    // Without this array the save still runs; only refused deletions go uncounted.
    int* failed = (int*)calloc(pending + 1, sizeof(int));
    for (int k = 0; k < pending; k++) {
        const LexiChange* change = &changes[k];
        int reached = 1;
        if (change->kind == LEXI_DELETE || change->kind == LEXI_CHANGE)
            reached &= g_lexipadCalls.deleteWord(change->kind == LEXI_DELETE ? change->word : change->oldWord);
        if (change->kind != LEXI_DELETE) reached &= g_lexipadCalls.updateWord(change->word, change->frequency);
        if (failed && !reached) failed[k] = 1;
    }
    // From here on the entries show the file, not the edits, so the checks test what was really
    // stored.
    LoadEntries(doc);
    int missing = 0;
    for (int round = 0; round < SAVE_ROUNDS; round++) {
        missing = 0;
        for (int k = 0; k < pending; k++) {
            // A later change of the same word decides what it holds.
            int superseded = 0;
            // Adding "cat" and then changing it to "car" leaves no "cat" to look for: the later
            // oldWord matches, and the add is skipped.
            for (int later = k + 1; later < pending && !superseded; later++)
                superseded = CompareWordsNoCase(changes[later].word, changes[k].word) == 0 ||
                             CompareWordsNoCase(changes[later].oldWord, changes[k].word) == 0;
            if (superseded || ChangeInPlace(doc, &changes[k])) continue;
            missing++;
            if (round + 1 < SAVE_ROUNDS) {
                // The word is removed first because an update that finds it present would leave
                // the lower frequency.
                g_lexipadCalls.deleteWord(changes[k].word);
                g_lexipadCalls.updateWord(changes[k].word, changes[k].frequency);
            }
        }
        if (!missing) break;
        LoadEntries(doc);
    }
    // A change the store refused (a file it could not write) shows in what the file holds.
    int refused = 0;
    // ChangeInPlace passes every deletion, so refused ones are counted here: the call failed and
    // the word is still in the file.
    for (int k = 0; k < pending && failed; k++) refused += failed[k] && changes[k].kind == LEXI_DELETE &&
                                                           LexiFindWord(doc, changes[k].word) >= 0;
    free(failed);
    free(changes);
    return missing + refused;
}
