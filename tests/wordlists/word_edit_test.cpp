// The Wordlists page's work on the files over the real word store: the entries it lists,
// read in pieces, and the Save of the word edit dialog, checked in the files on disk.
#include "app/settings/word_edit_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "store/vocabank.h"
#include "tests/store/store_fixture.h"

namespace {

const std::vector<std::string> kTLines = {"the 215", "that 90", "this 60", "they 50", "then 4",
                                          "time 70", "to 180", "too 30"};

void AddLine(const char* line, void* context) { ((std::vector<std::string>*)context)->push_back(line); }

class WordEditTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Write("T.TXT", WordList(kTLines));
    }
    std::vector<std::string> Entries(const char* name) const {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadWordFileEntries(PathOf(name).c_str(), AddLine, &lines)) << name;
        return lines;
    }
};

TEST_F(WordEditTest, ListsTheEntriesOfAFile) {
    EXPECT_EQ(kTLines, Entries("T.TXT"));
    std::vector<std::string> none;
    EXPECT_FALSE(ReadWordFileEntries(PathOf("Q.TXT").c_str(), AddLine, &none));
    EXPECT_TRUE(none.empty());
}

// Entries whose CR LF falls on either side of a piece boundary, at every offset around it.
TEST_F(WordEditTest, ReadsAcrossPieceBoundaries) {
    for (int shift = 0; shift < 12; shift++) {
        std::vector<std::string> lines;
        std::string body;
        // Fill up to just before the boundary, so that the CR LF of the next line straddles it.
        std::string filler = "t" + std::string(WORD_FILE_PIECE - 94 - 2 - 3 - shift, 'x') + " 1";
        lines.push_back(filler.substr(0, 299));
        lines.push_back("twig 5");
        lines.push_back("tzar 7");
        Write("T.TXT", WordList({filler, "twig 5", "tzar 7"}));
        EXPECT_EQ(lines, Entries("T.TXT")) << "shift " << shift;
    }
    for (int extra = 0; extra < 6; extra++) {
        std::vector<std::string> lines;
        std::string file = WordList({});
        while ((int)file.size() < 3 * WORD_FILE_PIECE) {
            std::string line = "t" + std::string(1 + (lines.size() * 7 + extra) % 40, 'a') + " " + std::to_string(lines.size());
            lines.push_back(line);
            file += line + "\r\n";
        }
        Write("T.TXT", file);
        EXPECT_EQ(lines, Entries("T.TXT")) << "extra " << extra;
    }
}

TEST_F(WordEditTest, LinesEndAsTheStoreReadsThem) {
    Write("T.TXT", "h\n0\n-\nthe 215\nthat 90\r\n\r\nthis 60\rthey 50");
    EXPECT_EQ((std::vector<std::string>{"the 215", "that 90", "this 60", "they 50"}), Entries("T.TXT"));
    Write("T.TXT", std::string("\xff\xfeL\0E\0\r\0\n\0", 10));
    EXPECT_TRUE(Entries("T.TXT").empty());
}

TEST(WordEditItems, FileOfAnItemAndTheButtons) {
    char path[300];
    EXPECT_TRUE(WordFileOfItem("C:\\Program Files\\Lexora\\", 'T', path, sizeof path));
    EXPECT_STREQ("C:\\Program Files\\Lexora\\T.txt", path);
    EXPECT_FALSE(WordFileOfItem(std::string(296, 'f').c_str(), 'T', path, sizeof path));
    EXPECT_STREQ("", path);
    EXPECT_FALSE(WordButtonsServe('-'));
    EXPECT_TRUE(WordButtonsServe('A'));
}

TEST_F(WordEditTest, SaveChangesTheFileAsDeleteAndUpdateDo) {
    struct Case {
        const char* what;
        const char* edited;   // nullptr: New mode
        const char* word;
        const char* frequency;
        std::vector<std::string> after;
    } cases[] = {
        {"a new frequency", "the", "the", "300",
         {"the 300", "that 90", "this 60", "they 50", "then 4", "time 70", "to 180", "too 30"}},
        {"another word", "the", "thee", "215",
         {"thee 215", "that 90", "this 60", "they 50", "then 4", "time 70", "to 180", "too 30"}},
        {"a word without a file", "the", "1st", "5",
         {"that 90", "this 60", "they 50", "then 4", "time 70", "to 180", "too 30"}},
        {"New: a word already there", nullptr, "the", "999", kTLines},
        {"New: a new word", nullptr, "Tulip", "12",
         {"the 215", "that 90", "this 60", "they 50", "then 4", "time 70", "to 180", "too 30", "tulip 12"}},
        {"a frequency past 32 bits", "too", "too", "99999999999",
         {"the 215", "that 90", "this 60", "they 50", "then 4", "time 70", "too 2147483647", "to 180"}},
    };
    for (const Case& c : cases) {
        Write("T.TXT", WordList(kTLines));
        EXPECT_EQ(WORD_EDIT_SAVED, SaveWordEdit(folder.c_str(), c.edited, c.word, c.frequency)) << c.what;
        EXPECT_EQ(WordList(c.after), Read("T.TXT")) << c.what;
    }
}

TEST_F(WordEditTest, RefusedFieldsChangeNothing) {
    struct Case {
        const char* word;
        const char* frequency;
        WordEditResult result;
    } cases[] = {
        {"", "5", WORD_EDIT_EMPTY_FIELD},      {"the", "", WORD_EDIT_EMPTY_FIELD},
        {"", "", WORD_EDIT_EMPTY_FIELD},       {"the", "12a", WORD_EDIT_NOT_A_NUMBER},
        {"the", "-5", WORD_EDIT_NOT_A_NUMBER}, {"the", " 5", WORD_EDIT_NOT_A_NUMBER},
        {"the", "1.5", WORD_EDIT_NOT_A_NUMBER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, SaveWordEdit(folder.c_str(), "the", c.word, c.frequency)) << c.word << "/" << c.frequency;
        EXPECT_EQ(c.result, SaveWordEdit(folder.c_str(), nullptr, c.word, c.frequency)) << c.word << "/" << c.frequency;
        EXPECT_EQ(WordList(kTLines), Read("T.TXT"));
    }
}

// Learning (in Lexora or in another process using the folder) gets in between the removal of
// the old entry and the adding of the new one: the adding finds the word learned anew and does
// nothing. The Save sets the frequency once more; the seam makes the interleaving certain.
TEST_F(WordEditTest, AWordLearnedBetweenRemovalAndAddingGetsTheFrequencyGiven) {
    for (int between : {1, 4}) {
        Write("T.TXT", WordList(kTLines));
        g_wordEditCalls.deleteWord = DeleteThenLearn;
        g_learnsAfterDelete = between;
        EXPECT_EQ(WORD_EDIT_SAVED, SaveWordEdit(folder.c_str(), "the", "the", "300"));
        g_wordEditCalls.deleteWord = DeleteWord;
        EXPECT_EQ(WordList({"the 300", "that 90", "this 60", "they 50", "then 4", "time 70", "to 180", "too 30"}),
                  Read("T.TXT"))
            << between << " learned in between";
    }
}

// Learning threads raise other words meanwhile: no learned occurrence is lost.
TEST_F(WordEditTest, SaveWhileWordsAreLearned) {
    std::atomic<bool> saving(true);
    int learned = 0;
    std::thread learner([&] {
        while (saving && learned < 3000) {
            TypedWord("tomato");
            learned++;
        }
    });
    for (int round = 0; round < 100; round++) {
        std::string frequency = std::to_string(1000 + round);
        ASSERT_EQ(WORD_EDIT_SAVED, SaveWordEdit(folder.c_str(), "the", "the", frequency.c_str()));
    }
    saving = false;
    learner.join();
    std::string file = Read("T.TXT");
    EXPECT_NE(std::string::npos, file.find("\r\ntomato " + std::to_string(learned) + "\r\n"));
    EXPECT_NE(std::string::npos, file.find("\r\nthe 1099\r\n"));
}

}  // namespace
