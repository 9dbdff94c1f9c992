// A process that uses the word store the way another copy of Lexora would, for the tests
// that run several processes on one folder (process_test.cpp). Folders end in a separator.
//   store_worker learn FOLDER ID THREADS ROUNDS
//       each thread, each round: TypedWord of a known word, then twice of a word of its own;
//       exits 1 when any call reported a failure
//   store_worker lookup FOLDER STOP-FILE RESULT-FILE
//       looks up "th", "t" and "tq" until STOP-FILE exists; writes "LOOKUPS BAD" and the
//       first bad result to RESULT-FILE
//   store_worker rewrite FOLDER READY-FILE
//       adds and deletes "tq" for ever (each a rewrite of much of the file, no ordering),
//       creating READY-FILE after the first pair
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "store/vocabank.h"
#include "tests/store/store_workload.h"

static bool Exists(const std::string& name) {
    FILE* f = fopen(name.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

static int Learn(int id, int threads, int rounds) {
    std::vector<std::thread> workers;
    std::vector<int> failures((size_t)threads, 0);
    for (int t = 0; t < threads; t++) {
        workers.emplace_back([&, t] {
            for (int r = 0; r < rounds; r++) {
                failures[(size_t)t] += TypedWord(KnownWordFor(id, t, r)) != 1;
                std::string fresh = NewWordFor(id, t, r);
                failures[(size_t)t] += TypedWord(fresh.c_str()) != 1;
                failures[(size_t)t] += TypedWord(fresh.c_str()) != 1;
            }
        });
    }
    int failed = 0;
    for (int t = 0; t < threads; t++) {
        workers[(size_t)t].join();
        failed += failures[(size_t)t];
    }
    if (failed) fprintf(stderr, "learner %d: %d calls failed\n", id, failed);
    return failed ? 1 : 0;
}

// A whole file gives exactly count commas, words the file can hold, and for "th" and "t"
// the marker entry first.
static bool WholeResult(const char* prefix, const char* results, const std::set<std::string>& baseWords) {
    std::string text = results;
    int commas = 0;
    size_t start = 0;
    for (size_t k = 0; k < text.size(); k++) {
        if (text[k] != ',') continue;
        std::string word = text.substr(start, k - start);
        if (!word.empty() && !baseWords.count(word) && !IsNewWord(word)) return false;
        if (commas == 0 && strcmp(prefix, "tq") != 0 && word != kMarkerWord) return false;
        commas++;
        start = k + 1;
    }
    return commas == 18 && start == text.size();
}

static int Lookup(const std::string& folder, const std::string& stop, const std::string& resultFile) {
    std::set<std::string> baseWords;
    for (const std::string& line : WorkloadEntries()) baseWords.insert(line.substr(0, line.rfind(' ')));
    const char* prefixes[] = {"th", "t", "tq"};
    long lookups = 0, bad = 0;
    std::string firstBad;
    char results[2000];
    while (!Exists(stop) || lookups < 30) {
        const char* prefix = prefixes[lookups % 3];
        if (GetWordList(prefix, 18, 0, results, (int)sizeof results, nullptr) != 1 ||
            !WholeResult(prefix, results, baseWords)) {
            if (bad++ == 0) firstBad = std::string(prefix) + ": " + results;
        }
        lookups++;
    }
    FILE* f = fopen(resultFile.c_str(), "wb");
    if (!f) return 2;
    fprintf(f, "%ld %ld\n%s\n", lookups, bad, firstBad.c_str());
    fclose(f);
    (void)folder;
    return 0;
}

static int Rewrite(const std::string& ready) {
    for (long k = 0;; k++) {
        UpdateWord("tq", 7);
        DeleteWord("tq");
        if (k == 0) {
            FILE* f = fopen(ready.c_str(), "wb");
            if (f) fclose(f);
        }
    }
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string mode = argv[1], folder = argv[2];
    UpdateModulePath((folder + "Lexora.ini").c_str());
    if (mode == "learn" && argc == 6) return Learn(atoi(argv[3]), atoi(argv[4]), atoi(argv[5]));
    if (mode == "lookup" && argc == 5) return Lookup(folder, argv[3], argv[4]);
    if (mode == "rewrite" && argc == 4) return Rewrite(argv[3]);
    fprintf(stderr, "store_worker: bad arguments\n");
    return 2;
}
