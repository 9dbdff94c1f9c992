// The word before: counts of word pairs, shipped and learned from typing, that rank each page
// by the word typed before it and offer the likely next words before the first letter.
// Portable; files go through the desktop seam. Touched only by the user-interface thread,
// except the save worker, which gets a copy of what it writes.
#pragma once

#include <string>

enum {
    CONTEXT_WORD_CAPACITY = 64,   // longer words take no part in pairs
    CONTEXT_SAVE_EVERY = 64,      // learned pairs kept in memory before a worker saves them
    CONTEXT_COUNT_CAP = 1000000
};

// The pair file's name, in the configuration folder (learned and shipped counts) and in the
// program folder (the shipped counts, copied in where the configuration folder has none).
#define CONTEXT_FILE_NAME "PAIRS.TXT"
#define CONTEXT_LOCK_NAME "PAIRS.LCK"
// The word before a sentence's first word: the pairs ". the" count sentences that begin so.
#define CONTEXT_SENTENCE_START "."

// Loads the configuration folder's pair file, else the program folder's; folders end with
// their separator (either may be empty). Replaces what was loaded; returns the pairs loaded.
int ContextLoad(const char* configFolder, const char* programFolder);
// Forgets every pair (and anything not yet saved); learning, ranking and the next words work
// again (see ContextSetEnabled).
void ContextUnload(void);
// Off: no pair is learned, no page ranked by the word before, no next word offered (tools
// that measure what the word before is worth).
void ContextSetEnabled(int on);
int ContextPairTotal(void);

// How often second followed first (case aside); 0 for words never seen together.
unsigned ContextPairCount(const char* first, const char* second);
// A pair typed: its count goes up by one, and every CONTEXT_SAVE_EVERY of them a worker saves.
void ContextLearnPair(const char* first, const char* second);
// Saves what is not saved yet, waiting for it (program end, tests).
void ContextFlush(void);

// The mix of a word's own rank on the store's page and how often it followed the word
// before: score = (1 - w) * rank share + w * pair share, w = weight * S / (S + evidence),
// S the pair counts of the page's words after the word before; the rank share of the r-th
// word (from 0) falls as 1 / (r + 1)^rankPower.
// A pair typed counts learnStep times (the shipped counts are a corpus's).
struct ContextMix { double weight, evidence, rankPower; int learnStep; };
extern ContextMix g_contextMix;

// Reorders the store's lookup result for prefix ("w,w,,": the fields keep their number) by the
// mix after previous. A one-letter prefix keeps one word for each second letter: a word that
// often follows previous takes its group's place when the store has it.
void ContextRankMatches(const char* previous, const char* prefix, char* matches, int capacity);
// A word was added to the store or deleted from it (null: any words): the next words ask the
// store about it again rather than remember its answer.
void ContextStoreChanged(const char* word);
// Whether any word ever followed previous (no lookup of the store).
int ContextHasNextWords(const char* previous);
// The likely next words after previous that the store holds, best first, as "w,w,": at most
// count of them; returns how many.
int ContextPredict(const char* previous, char* out, int capacity, int count);

// The pair file's text with the deltas ("first second n" lines) added: comments and lines
// that are not pairs are kept; pairs are written first word by first word, the most frequent
// second words first. Shared by the save worker and the tests.
std::string ContextMergeText(const std::string& fileText, const std::string& deltas);
