// The word before (see context.h): one table of pair counts in memory, the shipped ones and
// the learned ones alike, saved to the configuration folder's pair file by a worker that
// adds what was learned to the file as it finds it, under the file's cross-process lock, so
// that several copies of Lexora sharing a folder lose none of each other's pairs.
#include "app/typing/context.h"

#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "shared/bounded.h"
#include "shared/text.h"
#include "store/vocabank.h"

ContextMix g_contextMix = {0.8, 3.0, 1.0, 32};

namespace {

struct Successor {
    uint32_t word;
    uint32_t count;
};

struct SaveJob {
    void* thread = nullptr;
    std::string path, lockPath, shippedPath;
    std::string deltas;   // "first second n" lines
    std::unordered_map<uint64_t, uint32_t> counts;   // the same, to give back when it fails
    int ok = 0;
};

struct Model {
    std::unordered_map<std::string, uint32_t> ids;
    std::vector<std::string> words;
    std::vector<std::vector<Successor>> next;   // by first word, most frequent first
    int pairs = 0;
    int enabled = 1;
    int saving = 0;   // a configuration folder was given: learned pairs are saved there
    std::string configFolder, programFolder;
    std::unordered_map<uint64_t, uint32_t> pending;   // learned and not saved yet
    int pendingPairs = 0;
    SaveJob job;
};

Model g_model;

// A word as the table keeps it: lower-case, without spaces, commas or control characters
// (they would break the file's lines and the list's fields); false for no such word.
bool Normal(const char* in, std::string* out) {
    out->clear();
    for (const char* p = in; *p; p++) {
        unsigned char c = (unsigned char)*p;
        if (c <= ' ' || c == ',' || c == 127) return false;
        out->push_back(c >= 'A' && c <= 'Z' ? (char)(c + 32) : (char)c);
        if (out->size() >= CONTEXT_WORD_CAPACITY) return false;
    }
    return !out->empty();
}

int FindId(const std::string& word) {
    auto it = g_model.ids.find(word);
    return it == g_model.ids.end() ? -1 : (int)it->second;
}

uint32_t IdOf(const std::string& word) {
    auto it = g_model.ids.find(word);
    if (it != g_model.ids.end()) return it->second;
    uint32_t id = (uint32_t)g_model.words.size();
    g_model.ids.emplace(word, id);
    g_model.words.push_back(word);
    g_model.next.emplace_back();
    return id;
}

uint64_t Key(uint32_t first, uint32_t second) { return ((uint64_t)first << 32) | second; }

uint32_t Capped(uint64_t count) { return count > (uint64_t)CONTEXT_COUNT_CAP ? (uint32_t)CONTEXT_COUNT_CAP : (uint32_t)count; }

// Raises a pair by n, keeping the first word's successors in order of their counts.
void Add(uint32_t first, uint32_t second, uint32_t n) {
    std::vector<Successor>& list = g_model.next[first];
    size_t at = 0;
    while (at < list.size() && list[at].word != second) at++;
    if (at == list.size()) {
        list.push_back(Successor{second, 0});
        g_model.pairs++;
    }
    list[at].count = Capped((uint64_t)list[at].count + n);
    while (at > 0 && list[at - 1].count < list[at].count) {
        std::swap(list[at - 1], list[at]);
        at--;
    }
}

// One line of the pair file: "first second count" with a count above 0.
bool ParsePair(const char* line, size_t length, std::string* first, std::string* second, uint32_t* count) {
    if (length == 0 || line[0] == ';' || line[0] == '#') return false;
    const char* end = line + length;
    const char* a = line;
    const char* b = (const char*)memchr(a, ' ', length);
    if (!b) return false;
    const char* c = (const char*)memchr(b + 1, ' ', (size_t)(end - b - 1));
    if (!c || memchr(c + 1, ' ', (size_t)(end - c - 1))) return false;
    std::string x(a, b), y(b + 1, c);
    if (!Normal(x.c_str(), first) || !Normal(y.c_str(), second)) return false;
    for (const char* d = c + 1; d < end; d++)
        if (*d < '0' || *d > '9') return false;
    int n = ParseDecimal(c + 1, (int)(end - c - 1));
    if (n <= 0) return false;
    *count = Capped((uint64_t)n);
    return true;
}

// Calls take(line, length) for every line of text, whatever its line ends.
template <typename F> void ForEachLine(const char* text, size_t length, F take) {
    size_t i = 0;
    while (i < length) {
        size_t j = i;
        while (j < length && text[j] != '\r' && text[j] != '\n') j++;
        take(text + i, j - i);
        if (j < length && text[j] == '\r' && j + 1 < length && text[j + 1] == '\n') j++;
        i = j + 1;
    }
}

std::string ReadWhole(const std::string& path, int* found) {
    char* data = nullptr;
    long length = DeskReadFile(path.c_str(), &data);
    *found = length >= 0;
    std::string text;
    if (length > 0) text.assign(data, (size_t)length);
    free(data);
    return text;
}

unsigned SaveWorker(void* argument) {
    SaveJob* job = (SaveJob*)argument;
    job->ok = 0;
    void* lock = DeskLockFile(job->lockPath.c_str());
    if (!lock) return 0;
    int found = 0;
    std::string text = ReadWhole(job->path, &found);
    // Deleted to forget what was learned: what is saved now starts from the shipped counts.
    if (!found && !job->shippedPath.empty()) text = ReadWhole(job->shippedPath, &found);
    std::string merged = ContextMergeText(text, job->deltas);
    job->ok = DeskReplaceFile(job->path.c_str(), merged.data(), (long)merged.size());
    DeskUnlockFile(lock);
    return 0;
}

// A finished save that failed gives its pairs back, to go with the next one.
void CollectSave(int wait) {
    SaveJob& job = g_model.job;
    if (!job.thread) return;
    if (wait) DeskWaitThread(job.thread);
    else if (DeskFirstEndedThread(&job.thread, 1) != 0) return;
    DeskCloseThread(job.thread);
    job.thread = nullptr;
    if (!job.ok) {
        for (const auto& p : job.counts) {
            g_model.pending[p.first] += p.second;
            g_model.pendingPairs += (int)p.second;
        }
    }
    job.counts.clear();
    job.deltas.clear();
}

// Hands what is pending to a save; 0 when a save still runs or nothing is pending.
int PrepareSave(void) {
    CollectSave(0);
    if (g_model.job.thread || g_model.pending.empty() || !g_model.saving) return 0;
    SaveJob& job = g_model.job;
    job.path = g_model.configFolder + CONTEXT_FILE_NAME;
    job.lockPath = g_model.configFolder + CONTEXT_LOCK_NAME;
    job.shippedPath = g_model.programFolder.empty() ? "" : g_model.programFolder + CONTEXT_FILE_NAME;
    job.deltas.clear();
    for (const auto& p : g_model.pending) {
        job.deltas += g_model.words[p.first >> 32] + " " + g_model.words[(uint32_t)p.first] + " " +
                      std::to_string(p.second) + "\n";
    }
    job.counts.swap(g_model.pending);
    g_model.pending.clear();
    g_model.pendingPairs = 0;
    return 1;
}

int EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; a++, b++) {
        int x = (unsigned char)*a, y = (unsigned char)*b;
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return 0;
    }
    return *a == *b;
}

// The store's entries for words it held lately: a lookup each would cost more than the rest
// of a key. Kept for STORE_MEMORY_MS by the keys' clock; a word deleted here is asked again
// at once. A word it lacks is asked again every time: a worker may be adding it right now.
enum { STORE_MEMORY_MS = 10000 };
std::unordered_map<std::string, std::string> g_storeWords;
unsigned g_storeWordsSince;

// The store's entry for word (as the store writes it), when the store holds the word: the
// pairs may name a word the user has deleted since.
int StoreEntry(const std::string& word, char* entry, int capacity) {
    if (g_typing.eventTime - g_storeWordsSince >= (unsigned)STORE_MEMORY_MS) {
        g_storeWords.clear();
        g_storeWordsSince = g_typing.eventTime;
    }
    auto known = g_storeWords.find(word);
    if (known != g_storeWords.end()) {
        CopyBounded(entry, capacity, known->second.c_str());
        return !known->second.empty();
    }
    char matches[MATCH_CAPACITY];
    if (!GetWordList(word.c_str(), MATCH_COUNT, 0, matches, sizeof matches, nullptr)) return 0;
    char field[ENTRY_CAPACITY];
    for (int n = 1; ListField(matches, n, field, sizeof field) > 0; n++) {
        if (EqualNoCase(field, word.c_str())) {
            g_storeWords[word] = field;
            CopyBounded(entry, capacity, field);
            return 1;
        }
    }
    return 0;
}

uint32_t CountAfter(int first, const char* entry) {
    std::string word;
    if (first < 0 || !Normal(entry, &word)) return 0;
    int second = FindId(word);
    if (second < 0) return 0;
    for (const Successor& s : g_model.next[first])
        if ((int)s.word == second) return s.count;
    return 0;
}

// The first two letters, case aside: the group of a one-letter page.
int SameGroup(const char* a, const char* b) {
    for (int i = 0; i < 2; i++) {
        int x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y || !x) return 0;
    }
    return 1;
}

enum { GROUP_CHECKS = 3, GROUP_SCAN = 40 };

// A one-letter page: the word that most often followed previous takes the place of its
// group's entry, when the store has it (one lookup each, a few at most).
void ReplaceGroupEntries(int first, const char* prefix, std::vector<std::string>& entries) {
    int checks = 0, scanned = 0;
    for (const Successor& s : g_model.next[first]) {
        if (checks >= GROUP_CHECKS || ++scanned > GROUP_SCAN) break;
        const std::string& word = g_model.words[s.word];
        if (word.size() < 2 || (word[0] != prefix[0] && word[0] != (prefix[0] | 0x20))) continue;
        for (std::string& entry : entries) {
            if (!SameGroup(entry.c_str(), word.c_str())) continue;
            if (EqualNoCase(entry.c_str(), word.c_str()) || CountAfter(first, entry.c_str()) >= s.count) break;
            char found[ENTRY_CAPACITY];
            checks++;
            if (StoreEntry(word, found, sizeof found)) entry = found;
            break;
        }
    }
}

}  // namespace

int ContextLoad(const char* configFolder, const char* programFolder) {
    ContextUnload();
    g_model.configFolder = configFolder ? configFolder : "";
    g_model.programFolder = programFolder ? programFolder : "";
    g_model.saving = configFolder != nullptr;
    int found = 0;
    std::string text = ReadWhole(g_model.configFolder + CONTEXT_FILE_NAME, &found);
    if (!found && !g_model.programFolder.empty()) text = ReadWhole(g_model.programFolder + CONTEXT_FILE_NAME, &found);
    std::string first, second;
    uint32_t count;
    ForEachLine(text.data(), text.size(), [&](const char* line, size_t length) {
        if (ParsePair(line, length, &first, &second, &count)) Add(IdOf(first), IdOf(second), count);
    });
    return g_model.pairs;
}

void ContextUnload(void) {
    CollectSave(1);
    g_model = Model{};
    g_storeWords.clear();
}

int ContextPairTotal(void) { return g_model.pairs; }

void ContextStoreChanged(const char* word) {
    std::string w;
    if (word && Normal(word, &w)) g_storeWords.erase(w);
    else g_storeWords.clear();
}

void ContextSetEnabled(int on) { g_model.enabled = on != 0; }

unsigned ContextPairCount(const char* first, const char* second) {
    std::string a;
    if (!Normal(first, &a)) return 0;
    return CountAfter(FindId(a), second);
}

void ContextLearnPair(const char* first, const char* second) {
    std::string a, b;
    if (!g_model.enabled || !Normal(first, &a) || !Normal(second, &b)) return;
    uint32_t x = IdOf(a), y = IdOf(b);
    uint32_t step = g_contextMix.learnStep > 0 ? (uint32_t)g_contextMix.learnStep : 1;
    Add(x, y, step);
    g_model.pending[Key(x, y)] += step;
    if (++g_model.pendingPairs < CONTEXT_SAVE_EVERY) return;
    if (!PrepareSave()) return;
    g_model.job.thread = DeskStartThread(SaveWorker, &g_model.job);
    if (!g_model.job.thread) {
        g_model.job.thread = nullptr;
        g_model.job.ok = 0;
        // No worker: the pairs wait for the next try.
        for (const auto& p : g_model.job.counts) g_model.pending[p.first] += p.second;
        g_model.pendingPairs = CONTEXT_SAVE_EVERY / 2;
        g_model.job.counts.clear();
    }
}

void ContextFlush(void) {
    CollectSave(1);
    if (!PrepareSave()) return;
    SaveWorker(&g_model.job);
    if (!g_model.job.ok)
        for (const auto& p : g_model.job.counts) g_model.pending[p.first] += p.second;
    g_model.job.counts.clear();
    g_model.job.deltas.clear();
}

void ContextRankMatches(const char* previous, const char* prefix, char* matches, int capacity) {
    if (!g_model.enabled || !previous || !previous[0] || !prefix[0] || prefix[0] == '-' || g_model.words.empty())
        return;
    std::string before;
    if (!Normal(previous, &before)) return;
    int first = FindId(before);
    if (first < 0 || g_model.next[first].empty()) return;
    std::vector<std::string> entries;
    int fields = 0;
    for (const char* p = matches; *p; p++)
        if (*p == ',') fields++;
    char field[ENTRY_CAPACITY];
    for (int n = 1; n <= fields; n++)
        if (ListField(matches, n, field, sizeof field) > 0) entries.push_back(field);
    if (entries.size() < 1) return;
    if (!prefix[1]) ReplaceGroupEntries(first, prefix, entries);

    std::vector<double> counts(entries.size());
    double total = 0, shares = 0;
    for (size_t r = 0; r < entries.size(); r++) {
        counts[r] = CountAfter(first, entries[r].c_str());
        total += counts[r];
        shares += 1.0 / std::pow((double)r + 1, g_contextMix.rankPower);
    }
    if (total <= 0) {
        if (prefix[1]) return;
    }
    double weight = total > 0 ? g_contextMix.weight * total / (total + g_contextMix.evidence) : 0;
    std::vector<std::pair<double, size_t>> order;
    for (size_t r = 0; r < entries.size(); r++) {
        double share = 1.0 / std::pow((double)r + 1, g_contextMix.rankPower) / shares;
        double score = (1 - weight) * share + (total > 0 ? weight * counts[r] / total : 0);
        order.push_back({-score, r});
    }
    std::stable_sort(order.begin(), order.end());
    std::string out;
    for (const auto& o : order) out += entries[o.second] + ",";
    for (int n = (int)entries.size(); n < fields; n++) out += ",";
    if ((int)out.size() + 1 > capacity) return;   // a longer word in a group's place: no room
    memcpy(matches, out.c_str(), out.size() + 1);
}

int ContextHasNextWords(const char* previous) {
    std::string before;
    if (!g_model.enabled || !previous || !Normal(previous, &before)) return 0;
    int first = FindId(before);
    return first >= 0 && !g_model.next[first].empty();
}

int ContextPredict(const char* previous, char* out, int capacity, int count) {
    if (capacity > 0) out[0] = 0;
    std::string before;
    if (!g_model.enabled || !previous || !Normal(previous, &before)) return 0;
    int first = FindId(before);
    if (first < 0) return 0;
    int found = 0, checks = 0, length = 0;
    for (const Successor& s : g_model.next[first]) {
        // Each check may be a lookup: a few more than the page, for words the user deleted.
        if (found >= count || checks >= count + 4) break;
        checks++;
        char entry[ENTRY_CAPACITY];
        if (!StoreEntry(g_model.words[s.word], entry, sizeof entry)) continue;
        if (!AppendWhole(out, capacity, &length, entry) || !AppendWhole(out, capacity, &length, ",")) break;
        found++;
    }
    return found;
}

std::string ContextMergeText(const std::string& fileText, const std::string& deltas) {
    std::vector<std::string> kept;   // comments and lines that are no pairs, as they were
    std::map<std::string, std::map<std::string, uint64_t>> pairs;
    std::string first, second;
    uint32_t count;
    ForEachLine(fileText.data(), fileText.size(), [&](const char* line, size_t length) {
        if (ParsePair(line, length, &first, &second, &count)) pairs[first][second] += count;
        else if (length > 0) kept.emplace_back(line, length);
    });
    ForEachLine(deltas.data(), deltas.size(), [&](const char* line, size_t length) {
        if (ParsePair(line, length, &first, &second, &count)) pairs[first][second] += count;
    });
    std::string out;
    for (const std::string& line : kept) out += line + "\r\n";
    std::vector<std::pair<uint64_t, const std::string*>> row;
    for (const auto& f : pairs) {
        row.clear();
        for (const auto& s : f.second) row.push_back({s.second, &s.first});
        std::stable_sort(row.begin(), row.end(),
                         [](const std::pair<uint64_t, const std::string*>& a,
                            const std::pair<uint64_t, const std::string*>& b) { return a.first > b.first; });
        for (const auto& s : row) out += f.first + " " + *s.second + " " + std::to_string(Capped(s.first)) + "\r\n";
    }
    return out;
}
