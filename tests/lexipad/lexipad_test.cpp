// The word list editor's document over the real word store: what it shows, the changes it
// refuses, and files saved exactly as the store's own calls leave them, also while words
// are learned into the same file.
#include "companions/lexipad/lexipad_core.h"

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

class LexipadTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Write("T.TXT", WordList(kTLines));
        Write("-.TXT", WordList({"-ing 40", "-ed 30"}));
    }
    void TearDown() override {
        LexiClose(&doc);
        StoreTest::TearDown();
    }
    // The words shown, in the order shown.
    std::string Shown() const {
        std::string out;
        for (int k = 0; k < doc.viewCount; k++) {
            const LexiEntry& e = doc.entries[doc.view[k]];
            out += std::string(e.word) + " " + std::to_string(e.frequency) + ",";
        }
        return out;
    }
    int Entry(const char* word) const { return LexiFindWord(&doc, word); }
    LexiDocument doc = {};
};

TEST_F(LexipadTest, ShowsEntriesSortedByWordOrFrequencyAndFindsAsTyped) {
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 't'));
    EXPECT_EQ('T', doc.letter);
    EXPECT_EQ("that 90,the 215,then 4,they 50,this 60,time 70,to 180,too 30,", Shown());
    LexiSetSort(&doc, LEXI_BY_FREQUENCY);
    EXPECT_EQ("the 215,to 180,that 90,time 70,this 60,they 50,too 30,then 4,", Shown());
    LexiSetFind(&doc, "TH");
    EXPECT_EQ("the 215,that 90,this 60,they 50,then 4,", Shown());
    LexiSetFind(&doc, "the");
    EXPECT_EQ("the 215,they 50,then 4,", Shown());
    LexiSetFind(&doc, "xyz");
    EXPECT_EQ("", Shown());
    LexiSetFind(&doc, "");
    EXPECT_EQ(8, doc.viewCount);
}

TEST_F(LexipadTest, AMissingOrUnreadableFileShowsNothing) {
    EXPECT_FALSE(LexiOpen(&doc, folder.c_str(), 'Q'));
    EXPECT_EQ(0, doc.count);
    Write("U.TXT", std::string("\xff\xfeL\0E\0", 6));
    EXPECT_FALSE(LexiOpen(&doc, folder.c_str(), 'U'));
    EXPECT_EQ(0, doc.count);
}

TEST_F(LexipadTest, RefusesWhatTheStoreWouldNotStore) {
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 'T'));
    struct Case {
        const char* word;
        const char* frequency;
        LexiResult result;
    } cases[] = {
        {"", "5", LEXI_EMPTY_FIELD},
        {"tulip", "", LEXI_EMPTY_FIELD},
        {"tulip", "12a", LEXI_NOT_A_NUMBER},
        {"tulip", "-5", LEXI_NOT_A_NUMBER},
        {"tulip", " 5", LEXI_NOT_A_NUMBER},
        {"apple", "5", LEXI_WRONG_FILE},
        {"1st", "5", LEXI_WRONG_FILE},
        {"t\tab", "5", LEXI_BAD_WORD},
        {"The", "5", LEXI_ALREADY_THERE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, LexiAdd(&doc, c.word, c.frequency)) << c.word << "/" << c.frequency;
    std::string tooLong = "t" + std::string(259, 'a');
    EXPECT_EQ(LEXI_BAD_WORD, LexiAdd(&doc, tooLong.c_str(), "1"));
    EXPECT_EQ(LEXI_DONE, LexiAdd(&doc, tooLong.substr(0, 259).c_str(), "1"));
    EXPECT_EQ(LEXI_ALREADY_THERE, LexiChangeEntry(&doc, Entry("then"), "that", "4"));
    EXPECT_EQ(LEXI_NO_ENTRY, LexiChangeEntry(&doc, -1, "tulip", "4"));
    EXPECT_EQ(LEXI_NO_ENTRY, LexiDelete(&doc, doc.count));
    EXPECT_EQ(1, doc.changeCount);  // only the accepted add

    LexiOpen(&doc, folder.c_str(), '-');
    EXPECT_EQ(2, doc.count);
    EXPECT_EQ(LEXI_READ_ONLY, LexiAdd(&doc, "-ly", "5"));
    EXPECT_EQ(LEXI_READ_ONLY, LexiDelete(&doc, 0));
}

// The same edits made directly with the store's exports on a copy of the file give the
// same bytes: the editor writes nothing the store would not.
TEST_F(LexipadTest, SavedFileIsWhatTheExportsMake) {
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 'T'));
    ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, Entry("the"), "the", "300"));
    ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, Entry("then"), "thee", "4"));
    ASSERT_EQ(LEXI_DONE, LexiDelete(&doc, Entry("too")));
    ASSERT_EQ(LEXI_DONE, LexiAdd(&doc, "Tulip", "12"));
    ASSERT_EQ(LEXI_DONE, LexiAdd(&doc, "ta", "3"));
    EXPECT_EQ(5, doc.changeCount);
    EXPECT_EQ(WordList(kTLines), Read("T.TXT")) << "nothing is written before Save";
    EXPECT_EQ(0, LexiSave(&doc));
    EXPECT_EQ(0, doc.changeCount);
    std::string saved = Read("T.TXT");

    Write("T.TXT", WordList(kTLines));
    DeleteWord("the");
    UpdateWord("the", 300);
    DeleteWord("then");
    UpdateWord("thee", 4);
    DeleteWord("too");
    UpdateWord("Tulip", 12);
    UpdateWord("ta", 3);
    EXPECT_EQ(Read("T.TXT"), saved);
    EXPECT_EQ(WordList({"ta 3", "the 300", "that 90", "this 60", "they 50", "thee 4", "time 70", "to 180",
                        "tulip 12"}),
              saved);
    // And the document shows the file as saved.
    LexiSetSort(&doc, LEXI_BY_WORD);
    EXPECT_EQ("ta 3,that 90,the 300,thee 4,they 50,this 60,time 70,to 180,tulip 12,", Shown());
}

TEST_F(LexipadTest, ChangesOfOneWordInARowEndAsTheLast) {
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 'T'));
    ASSERT_EQ(LEXI_DONE, LexiAdd(&doc, "tulip", "5"));
    ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, Entry("tulip"), "tulips", "6"));
    ASSERT_EQ(LEXI_DONE, LexiDelete(&doc, Entry("tulips")));
    ASSERT_EQ(LEXI_DONE, LexiAdd(&doc, "tulip", "7"));
    EXPECT_EQ(0, LexiSave(&doc));
    EXPECT_EQ(7, doc.entries[Entry("tulip")].frequency);
    EXPECT_EQ(-1, Entry("tulips"));
}

// Lexora learned the word after the editor loaded the file: the frequency typed in the
// editor is what the user asked for, and a later learned one is kept.
TEST_F(LexipadTest, AWordLearnedBeforeSaveGetsTheFrequencyGiven) {
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 'T'));
    ASSERT_EQ(LEXI_DONE, LexiAdd(&doc, "tulip", "12"));
    ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, Entry("then"), "then", "2"));
    TypedWord("tulip");
    for (int k = 0; k < 5; k++) TypedWord("then");
    EXPECT_EQ(0, LexiSave(&doc));
    EXPECT_EQ(12, doc.entries[Entry("tulip")].frequency);
    EXPECT_EQ(2, doc.entries[Entry("then")].frequency);
    EXPECT_NE(std::string::npos, Read("T.TXT").find("\r\ntulip 12\r\n"));
}

// Learning gets in between the removal of an old entry and the adding of the new one, which
// then finds the word learned anew and does nothing: Save sets the frequency once more. The
// seam makes the interleaving certain.
TEST_F(LexipadTest, AWordLearnedBetweenRemovalAndAddingGetsTheFrequencyGiven) {
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 'T'));
    ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, Entry("the"), "the", "300"));
    ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, Entry("then"), "thee", "9"));
    g_lexipadCalls.deleteWord = DeleteThenLearn;
    g_learnsAfterDelete = 3;
    EXPECT_EQ(0, LexiSave(&doc));
    g_lexipadCalls.deleteWord = DeleteWord;
    EXPECT_EQ(300, doc.entries[Entry("the")].frequency);
    EXPECT_EQ(9, doc.entries[Entry("thee")].frequency);
    // "then" was learned again after its removal: the user's typing, kept.
    EXPECT_EQ(1, doc.entries[Entry("then")].frequency);
}

// Another thread learns into the same file the whole time (as Lexora's learning workers do
// in another process): every learned occurrence and every saved change is in the file.
TEST_F(LexipadTest, NothingIsLostWhileWordsAreLearned) {
    // The learner stays well below the frequency cap of 32001.
    const int kRounds = 100, kMostLearned = 3000;
    ASSERT_TRUE(LexiOpen(&doc, folder.c_str(), 'T'));
    std::atomic<bool> saving(true);
    int learned = 0;
    std::thread learner([&] {
        while (saving && learned < kMostLearned) {
            TypedWord("the");
            TypedWord("tomato");
            learned++;
        }
    });
    for (int round = 0; round < kRounds; round++) {
        std::string word = "tw" + std::to_string(round);
        ASSERT_EQ(LEXI_DONE, LexiAdd(&doc, word.c_str(), "11"));
        int the = Entry("the");
        ASSERT_GE(the, 0);
        // Raised well above what learning can reach meanwhile.
        std::string frequency = std::to_string(1000 + round);
        ASSERT_EQ(LEXI_DONE, LexiChangeEntry(&doc, the, "the", frequency.c_str()));
        if (round % 2) {
            ASSERT_EQ(LEXI_DONE, LexiDelete(&doc, Entry(("tw" + std::to_string(round - 1)).c_str())));
        }
        EXPECT_EQ(0, LexiSave(&doc)) << "round " << round;
        ASSERT_GE(Entry("the"), 0);
    }
    saving = false;
    learner.join();
    LexiReload(&doc);
    ASSERT_GE(Entry("tomato"), 0);
    EXPECT_EQ(learned, doc.entries[Entry("tomato")].frequency);
    for (int round = 0; round < kRounds; round++) {
        std::string word = "tw" + std::to_string(round);
        bool deleted = round % 2 == 0 && round + 1 < kRounds;
        int entry = Entry(word.c_str());
        EXPECT_EQ(deleted, entry < 0) << word;
        if (entry >= 0) {
            EXPECT_EQ(11, doc.entries[entry].frequency) << word;
        }
    }
}

}  // namespace
