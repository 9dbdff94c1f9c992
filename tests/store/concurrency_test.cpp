// Five threads learning words of one letter file while another looks words up: no typed
// occurrence is lost and every lookup sees a whole file.
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <thread>
#include <vector>

#include "store/vocabank.h"
#include "tests/store/store_fixture.h"

class ConcurrencyTest : public StoreTest {};

TEST_F(ConcurrencyTest, EveryTypedWordCountsAndLookupsSeeWholeFiles) {
    // "the" is the marker: the most frequent "th" word, in the file from start to end.
    Write("T.TXT", WordList({"the 20000", "that 90", "this 60", "time 70", "to 180"}));
    const char* words[5] = {"tango", "thistle", "tiger", "token", "thunder"};
    const int rounds = 40;
    std::atomic<int> running(5);
    std::atomic<int> badLookups(0);
    std::atomic<int> lookups(0);
    char firstBad[2000] = "";

    std::thread reader([&] {
        char results[2000];
        while (running.load() > 0 || lookups.load() < 20) {
            const char* prefix = lookups.load() % 2 ? "th" : "t";
            GetWordList(prefix, 18, 0, results, (int)sizeof results, nullptr);
            int commas = 0;
            for (const char* p = results; *p; p++) commas += *p == ',';
            if (strncmp(results, "the,", 4) != 0 || commas != 18) {
                if (badLookups.fetch_add(1) == 0) snprintf(firstBad, sizeof firstBad, "%s", results);
            }
            lookups++;
        }
    });
    std::vector<std::thread> learners;
    for (int t = 0; t < 5; t++) {
        learners.emplace_back([&, t] {
            for (int k = 0; k < rounds; k++) {
                TypedWord(words[t]);
                TypedWord("the");
            }
            running--;
        });
    }
    for (std::thread& t : learners) t.join();
    reader.join();

    EXPECT_EQ(0, badLookups.load()) << firstBad;
    EXPECT_GE(lookups.load(), 20);
    std::string file = Read("T.TXT");
    EXPECT_EQ(kHeader, file.substr(0, 94));
    EXPECT_NE(std::string::npos, file.find("\r\nthe 20200\r\n")) << file;
    for (const char* w : words) EXPECT_NE(std::string::npos, file.find(std::string("\r\n") + w + " 40\r\n")) << w << "\n" << file;
    // Nothing else came or went: the five original entries and the five new words.
    int lines = 0;
    for (size_t k = 0; k + 1 < file.size(); k++) lines += file[k] == '\r' && file[k + 1] == '\n';
    EXPECT_EQ(3 + 5 + 5, lines);
}
