// The words of the tests that run several processes on one folder, shared by the test and
// its worker program, so that both know every word a whole file can hold.
#pragma once

#include <set>
#include <string>
#include <vector>

// The most frequent entry of T.TXT: first for "th" and for "t" in every whole file.
static const char kMarkerWord[] = "the";
static const int kMarkerFrequency = 20000;
// Words every learner raises; all of them are in the file from the start.
static const char* const kKnownWords[] = {"that", "this", "then", "they", "time", "tone", "tree", "true"};
static const int kKnownCount = 8;
static const int kKnownFrequency = 100;

inline const char* KnownWordFor(int id, int thread, int round) {
    return kKnownWords[(id * 7 + thread * 3 + round) % kKnownCount];
}

// Digits as letters, so that new words are plain words: 0 is 'a'.
inline std::string Letters(int value) {
    std::string digits = std::to_string(value);
    for (char& c : digits) c = (char)('a' + (c - '0'));
    return digits;
}

// A word of the learner's own: "tq" and its process, thread and round. No entry of the
// file from the start has 'q' as its second letter.
inline std::string NewWordFor(int id, int thread, int round) {
    return "tq" + Letters(id) + "x" + Letters(thread) + "x" + Letters(round);
}

inline bool IsNewWord(const std::string& word) {
    if (word.compare(0, 2, "tq") != 0) return false;
    int parts = 1, digits = 0;
    for (size_t k = 2; k < word.size(); k++) {
        if (word[k] == 'x') {
            if (!digits) return false;
            parts++;
            digits = 0;
        } else if (word[k] >= 'a' && word[k] <= 'j') {
            digits++;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

// The entries T.TXT starts with, "word frequency", in no particular order: the marker,
// the known words and count distinct others of plain letters.
inline std::vector<std::string> WorkloadEntries(int count = 2000) {
    std::vector<std::string> entries = {std::string(kMarkerWord) + " " + std::to_string(kMarkerFrequency)};
    std::set<std::string> words = {kMarkerWord};
    for (const char* known : kKnownWords) {
        entries.push_back(std::string(known) + " " + std::to_string(kKnownFrequency));
        words.insert(known);
    }
    static const char letters[] = "eeeaaiioouurrssttnnllhhddcmpbgfywvkxjz";
    unsigned seed = 12345u + (unsigned)count;
    while ((int)entries.size() < count + kKnownCount + 1) {
        seed = seed * 1103515245u + 12345u;
        std::string word = "t";
        int length = 2 + (int)((seed >> 16) % 8);
        for (int k = 0; k < length; k++) {
            seed = seed * 1103515245u + 12345u;
            word += letters[(seed >> 16) % (sizeof letters - 1)];
        }
        if (!words.insert(word).second) continue;
        seed = seed * 1103515245u + 12345u;
        entries.push_back(word + " " + std::to_string(1 + (seed >> 16) % 5000));
    }
    return entries;
}
