#include "app/settings/word_edit_core.h"

#include <stdio.h>

#include "shared/bounded.h"
#include "shared/word_entries.h"
#include "store/vocabank.h"

enum { SAVE_TRIES = 5 };

WordStoreEdits g_wordEditCalls = {DeleteWord, UpdateWord};

int ReadWordFileEntries(const char* path, void (*add)(const char* line, void* context), void* context) {
    FILE* file = path && path[0] ? fopen(path, "rb") : NULL;
    if (!file) return 0;
    EntryLineReader reader = {};
    char piece[WORD_FILE_PIECE];
    auto take = [&](const char* line, int) { add(line, context); };
    size_t got;
    while ((got = fread(piece, 1, sizeof piece, file)) > 0) ReadEntryPiece(&reader, piece, (int)got, take);
    EndEntryPieces(&reader, take);
    fclose(file);
    return 1;
}

int WordFileOfItem(const char* folder, char item, char* path, int capacity) {
    char tail[6] = {item, '.', 't', 'x', 't', 0};
    int length = CopyBounded(path, capacity, folder);
    if (AppendBounded(path, capacity, tail) != length + 5) {
        path[0] = 0;
        return 0;
    }
    return 1;
}

static char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

struct WordLookup {
    const char* word;
    int frequency;   // -1 while not found
};

static void MatchEntry(const char* line, void* context) {
    WordLookup* lookup = (WordLookup*)context;
    char word[ENTRY_WORD_CAPACITY];
    int frequency = 0;
    SplitEntry(line, word, sizeof word, &frequency);
    int k = 0;
    while (word[k] && lookup->word[k] && FoldCase(word[k]) == FoldCase(lookup->word[k])) k++;
    if (!word[k] && !lookup->word[k] && lookup->frequency < 0) lookup->frequency = frequency;
}

// The frequency of word in its file in folder, -1 when the file does not hold it.
static int StoredFrequency(const char* folder, const char* word) {
    char item = word[0] >= 'a' && word[0] <= 'z' ? (char)(word[0] - 'a' + 'A') : word[0];
    // Spelt as the store spells the file it writes, for file systems that mind the case.
    char tail[6] = {item, '.', 'T', 'X', 'T', 0};
    char path[WORD_FIELD_CAPACITY + 16];
    int length = CopyText(path, folder);
    WordLookup lookup = {word, -1};
    if (AppendText(path, tail) == length + 5) ReadWordFileEntries(path, MatchEntry, &lookup);
    return lookup.frequency;
}

WordEditResult SaveWordEdit(const char* folder, const char* editedWord, const char* word, const char* frequency) {
    if (!word || !word[0] || !frequency || !frequency[0]) return WORD_EDIT_EMPTY_FIELD;
    if (!IsFrequencyText(frequency)) return WORD_EDIT_NOT_A_NUMBER;
    int value = ParseDecimal(frequency, -1);
    if (!editedWord) {
        g_wordEditCalls.updateWord(word, value);
        return WORD_EDIT_SAVED;
    }
    g_wordEditCalls.deleteWord(editedWord);
    g_wordEditCalls.updateWord(word, value);
    // A word the store refuses (no file of its own, too long) is no lost change: the first
    // try tells, and nothing is tried again for it.
    int stored = StoredFrequency(folder, word);
    for (int tries = 1; tries < SAVE_TRIES && stored >= 0 && stored < value; tries++) {
        g_wordEditCalls.deleteWord(word);
        g_wordEditCalls.updateWord(word, value);
        stored = StoredFrequency(folder, word);
    }
    return WORD_EDIT_SAVED;
}
