// The word before: pages ranked by it, the next words offered before the first letter and
// chosen only by their number keys, pairs learned from typing and kept in their own file.
#include "tests/typing/typing_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/state/settings.h"
#include "app/typing/context.h"
#include "app/typing/key_router.h"
#include "shared/key_decision.h"
#include "store/vocabank.h"

namespace {

// In the store's order: two-letter groups together, each by frequency.
const char* const kT[] = {"the 100", "then 50", "they 40", "this 30", "that 20", "to 80", "time 30"};
const char* const kI[] = {"if 60", "it 50"};

typedef KeyStep Step;

void AddKeys(std::vector<Step>& steps, const char* text) {
    std::vector<Step> more = KeyEvents(text);
    steps.insert(steps.end(), more.begin(), more.end());
}

}  // namespace

class ContextTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        WriteWordFile("T.TXT", kT, 7);
        WriteWordFile("I.TXT", kI, 2);
        // A pair typed counts one here, so that the counts read as the typings.
        mix_ = g_contextMix;
        g_contextMix.learnStep = 1;
    }
    void TearDown() override {
        g_contextMix = mix_;
        TypingTest::TearDown();
    }
    ContextMix mix_;
    // A fresh desktop with number keys and the pairs "if they" (9) and "if that" (3) learned,
    // and the same after "xq", a word the store lacks (no list, so Space completes nothing).
    void Fresh(int predict = 2) {
        ResetFakeDesktop();
        g_settings.UseNumbers = 1;
        g_settings.PredictNextWord = predict;
        for (const char* before : {"IF", "XQ"}) {
            for (int i = 0; i < 9; i++) ContextLearnPair(before, "THEY");
            for (int i = 0; i < 3; i++) ContextLearnPair(before, "THAT");
        }
    }
    // Plays the steps on a fresh desktop; behind: the engine takes the keys only at the end;
    // held: learning workers finish only then.
    std::string Play(const std::vector<Step>& steps, int predict, int behind, int held) {
        Fresh(predict);
        g_fake.threadMode = held ? FAKE_THREADS_HELD : FAKE_THREADS_AT_ONCE;
        g_fake.engineBehind = behind;
        for (const Step& s : steps) {
            FakeKeyEvent(s.vk, s.down);
            if (!s.down) FakeAdvance(FAKE_KEY_GAP_MS);   // the next words show in every pause
        }
        FakeCatchUp();
        FakeRunHeldThreads();
        return Document();
    }
    std::string PairFile() { return FileText(CONTEXT_FILE_NAME); }
};

TEST_F(ContextTest, APageOfTwoLettersRisesWhatFollowedTheWordBefore) {
    Fresh();
    FakeType("th");
    EXPECT_EQ(List(), "the,then,they,this,that,");   // no word before: the words' own order
    Fresh();
    FakeType("if th");
    std::string list = List();
    EXPECT_EQ(list.rfind("they,", 0), 0u) << list;   // followed "if" most often
    // The words' own order still counts: "the" stays above the words that never followed.
    EXPECT_LT(list.find("the,"), list.find("then,")) << list;
    EXPECT_LT(list.find("that,"), list.find("this,")) << list;
    EXPECT_EQ(Selected(), list.substr(0, list.find(',')));
}

TEST_F(ContextTest, AOneLetterPageKeepsOneWordForEachSecondLetter) {
    Fresh();
    FakeType("t");
    EXPECT_EQ(List(), "the,to,time,");
    Fresh();
    FakeType("if t");
    // "they" takes the place of its group's "the" and comes first; the others stay.
    EXPECT_EQ(List(), "they,to,time,");
}

TEST_F(ContextTest, TheWordBeforeEndsAtAMarkALineBreakOrAMove) {
    struct Case { const char* typed; const char* list; } cases[] = {
        {"if t", "they,to,time,"},
        {"if, t", "the,to,time,"},
        {"if. t", "the,to,time,"},
        {"if\rt", "the,to,time,"},
        {"if\tt", "the,to,time,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Fresh(0);
        FakeType(c.typed);
        EXPECT_EQ(List(), c.list);
    }
    // Backspace inside the word keeps the word before; deleting back over the space does not.
    Fresh(0);
    FakeType("if tx");
    FakePress(VK_CODE_BACK);
    EXPECT_EQ(List(), "they,to,time,");
    Fresh(0);
    FakeType("xq ");
    FakePress(VK_CODE_BACK);
    FakeType(" t");
    EXPECT_EQ(List(), "the,to,time,");
    Fresh(0);
    FakeType("if ");
    FakePress(VK_CODE_LEFT);
    FakePress(VK_CODE_RIGHT);
    FakeType("t");
    EXPECT_EQ(List(), "the,to,time,");
}

TEST_F(ContextTest, AfterASpaceTheNextWordsShowAndANumberKeyTypesOne) {
    Fresh();
    FakeType("if ");
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(List(), "they,that,");
    EXPECT_EQ(DeskListSelection(), -1);   // the completion key chooses none of them
    EXPECT_FALSE(InlineShown());
    unsigned flags = KeyFlags(1);
    EXPECT_EQ(DecideKey((int)flags, '2'), KEY_EAT);
    const int passing[] = {VK_CODE_SPACE, VK_CODE_ENTER, VK_CODE_TAB, VK_CODE_LEFT, VK_CODE_RIGHT, VK_CODE_UP,
                           VK_CODE_DOWN, VK_CODE_PERIOD, VK_CODE_ESCAPE, 'T'};
    for (int vk : passing)
        EXPECT_EQ(DecideKey((int)flags, vk), KEY_PASS) << vk;
    FakePress('2');
    EXPECT_EQ(Document(), "if that ");
    EXPECT_EQ(ContextPairCount("if", "that"), 4u);   // the pair chosen is learned too
    // The first letter turns the list into the word's page.
    Fresh();
    FakeType("if t");
    EXPECT_EQ(List(), "they,to,time,");
    // Backspace right after a chosen word takes it back, as after any completion.
    Fresh();
    FakeType("if ");
    FakePress('1');
    FakePress(VK_CODE_BACK);
    EXPECT_EQ(Document(), "if they");
}

TEST_F(ContextTest, TheNextWordsFollowAChosenWord) {
    Fresh();
    for (int i = 0; i < 5; i++) ContextLearnPair("THEY", "THEN");
    FakeType("if ");
    FakePress('1');
    EXPECT_EQ(Document(), "if they ");
    EXPECT_FALSE(ListShown());   // until the keyboard rests
    FakeAdvance(PREDICTION_DELAY_MS);
    EXPECT_EQ(List(), "then,");
    FakePress('1');
    EXPECT_EQ(Document(), "if they then ");
    // A completion of a typed word offers them as well, in the suffix list's place.
    Fresh();
    FakeType("i");
    FakeType("f");
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "if ");
    FakeAdvance(PREDICTION_DELAY_MS);
    EXPECT_EQ(List(), "they,that,");
    // With no next word known, the suffixes come as before.
    Fresh();
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "hello ");
    EXPECT_EQ(List(), "-ed,-ing,-ness,");
}

// A person who never looks at them types exactly what they type without them: whatever the
// engine's lag, keys pressed over each other, learning that finishes late.
TEST_F(ContextTest, IgnoredNextWordsChangeNothingThatIsTyped) {
    std::vector<std::vector<Step>> scripts;
    const char* texts[] = {"if the.", "if then, if they", "if  hel", "if\ttime", "if\rit", "If This", "if (hel",
                           "if hel world", "if 'ok'", "if -ed", "xq the.", "xq  it", "xq\ttime", "xq, it", "xq (hel",
                           "xq 'ok'", "xq -ed", "xq it."};
    for (const char* t : texts) {
        scripts.emplace_back();
        AddKeys(scripts.back(), t);
    }
    // Keys over each other: a mark still down when Space goes down, Space still down when the
    // next letter does.
    scripts.push_back({});
    AddKeys(scripts.back(), "xq");
    scripts.back().insert(scripts.back().end(), {{VK_CODE_COMMA, 1}, {VK_CODE_SPACE, 1}, {VK_CODE_COMMA, 0},
                                                 {VK_CODE_SPACE, 0}, {VK_CODE_SPACE, 1}, {'T', 1},
                                                 {VK_CODE_SPACE, 0}, {'T', 0}, {'O', 1}, {'O', 0}});
    // The keys that move or undo, right where the next words show.
    const int moving[] = {VK_CODE_LEFT, VK_CODE_UP, VK_CODE_DOWN, VK_CODE_ESCAPE, VK_CODE_BACK, VK_CODE_END, VK_CODE_ENTER};
    for (int vk : moving) {
        scripts.push_back({});
        AddKeys(scripts.back(), "xq ");
        scripts.back().push_back({vk, 1});
        scripts.back().push_back({vk, 0});
        AddKeys(scripts.back(), "it ");
    }
    // After a completion: its space absorbs the user's own; a mark moves in front of it.
    for (const char* after : {" it", ". It", ", it"}) {
        scripts.push_back({});
        AddKeys(scripts.back(), "i");
        scripts.back().insert(scripts.back().end(), {{VK_CODE_SPACE, 1}, {VK_CODE_SPACE, 0}});
        AddKeys(scripts.back(), after);
    }
    for (size_t i = 0; i < scripts.size(); i++) {
        for (int behind = 0; behind <= 1; behind++) {
            for (int held = 0; held <= 1; held++) {
                SCOPED_TRACE("script " + std::to_string(i) + (behind ? ", engine behind" : "") +
                             (held ? ", workers late" : ""));
                std::string without = Play(scripts[i], 0, behind, held);
                std::string with = Play(scripts[i], 2, behind, held);
                EXPECT_EQ(with, without);
                EXPECT_EQ(RouteQueuedKeys(), 0);
                EXPECT_EQ(RouteOwnKeysInFlight(), 0);
            }
        }
    }
}

TEST_F(ContextTest, ADigitWithNoNextWordOfItsNumberIsTypedAsADigit) {
    for (int behind = 0; behind <= 1; behind++) {
        Fresh();
        g_fake.engineBehind = behind;
        FakeType("if 5.");
        FakeCatchUp();
        EXPECT_EQ(Document(), "if 5.") << behind;
    }
}

TEST_F(ContextTest, TheSettingTurnsThemOnAndOff) {
    struct Case { int predict, numbers, shown; } cases[] = {
        {0, 1, 0}, {1, 1, 1}, {1, 0, 1}, {2, 1, 1}, {2, 0, 0}, {7, 1, 1}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.predict) + " with numbers " + std::to_string(c.numbers));
        Fresh(c.predict);
        g_settings.UseNumbers = c.numbers;
        FakeType("xq ");
        EXPECT_EQ(ListShown(), c.shown != 0);
        if (c.shown && !c.numbers) {
            // Chosen by a click only: the digits are text.
            FakeType("2");
            EXPECT_EQ(Document(), "xq 2");
        }
    }
}

TEST_F(ContextTest, WordsTheStoreNoLongerHoldsAreNotOffered) {
    Fresh();
    DeleteWord("they");
    FakeType("if ");
    EXPECT_EQ(List(), "that,");
}

TEST_F(ContextTest, PairsAreLearnedWhereWordsAreAndNotAcrossMarks) {
    struct Case { const char* typed; int autoLearn; unsigned they; } cases[] = {
        {"if they ", 1, 10}, {"if they ", 0, 9}, {"if, they ", 1, 9}, {"if\rthey ", 1, 9}, {"if th", 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Fresh(0);
        g_settings.EnableAutoLearn = c.autoLearn;
        FakeType(c.typed);
        EXPECT_EQ(ContextPairCount("if", "they"), c.they);
    }
}

TEST(ContextMerge, AddsTheDeltasAndKeepsWhatIsNoPair) {
    struct Case { const char* file; const char* deltas; const char* merged; } cases[] = {
        {"", "of the 2\n", "of the 2\r\n"},
        {"; note\r\nof the 5\r\nof a 7\r\n", "of the 3\nin the 1\n", "; note\r\nin the 1\r\nof the 8\r\nof a 7\r\n"},
        {"Of The 5\nof the 1\rbroken line\r\nx y -3\r\n", "", "broken line\r\nx y -3\r\nof the 6\r\n"},
        {"a b 999999\r\n", "a b 5\n", "a b 1000000\r\n"},
        {"", "a,b c 1\nbad\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ContextMergeText(c.file, c.deltas), c.merged);
    }
}

TEST_F(ContextTest, LearnedPairsAreSavedWithoutLossWhenAWriteFails) {
    {
        FILE* f = fopen((folder_ + CONTEXT_FILE_NAME).c_str(), "wb");
        fputs("; mine\r\nif it 4\r\nwhat's this 2\r\n", f);
        fclose(f);
    }
    ResetFakeDesktop();
    EXPECT_EQ(ContextLoad(folder_.c_str(), nullptr), 2);
    EXPECT_EQ(ContextPairCount("IF", "IT"), 4u);
    EXPECT_EQ(ContextPairCount("what's", "THIS"), 2u);
    g_fake.threadMode = FAKE_THREADS_HELD;
    for (int i = 0; i < CONTEXT_SAVE_EVERY; i++) ContextLearnPair("if", "they");
    // The worker finishes late: the file is as it was until it does.
    EXPECT_EQ(PairFile(), "; mine\r\nif it 4\r\nwhat's this 2\r\n");
    FakeRunHeldThreads();
    EXPECT_EQ(PairFile(), "; mine\r\nif they 64\r\nif it 4\r\nwhat's this 2\r\n");
    // Another copy of Lexora adds a pair meanwhile; a write fails (a full disk).
    {
        FILE* f = fopen((folder_ + CONTEXT_FILE_NAME).c_str(), "ab");
        fputs("so it 1\r\n", f);
        fclose(f);
    }
    g_fake.threadMode = FAKE_THREADS_AT_ONCE;
    g_fake.replaceFailures = 1;
    for (int i = 0; i < CONTEXT_SAVE_EVERY; i++) ContextLearnPair("if", "it");
    EXPECT_EQ(PairFile(), "; mine\r\nif they 64\r\nif it 4\r\nwhat's this 2\r\nso it 1\r\n");
    // The pairs of the failed write go with the next one.
    ContextLearnPair("so", "it");
    ContextFlush();
    EXPECT_EQ(PairFile(), "; mine\r\nif it 68\r\nif they 64\r\nso it 2\r\nwhat's this 2\r\n");
}

TEST_F(ContextTest, TheProgramFoldersPairsServeUntilTheConfigurationFolderHasItsOwn) {
    std::string program = folder_ + "program/";
    ASSERT_EQ(system(("mkdir -p '" + program + "'").c_str()), 0);
    {
        FILE* f = fopen((program + CONTEXT_FILE_NAME).c_str(), "wb");
        fputs("; shipped\r\nif it 4\r\n", f);
        fclose(f);
    }
    ResetFakeDesktop();
    EXPECT_EQ(ContextLoad(folder_.c_str(), program.c_str()), 1);
    ContextLearnPair("if", "they");
    ContextFlush();
    EXPECT_EQ(PairFile(), "; shipped\r\nif it 4\r\nif they 1\r\n");
    // Deleted to forget what was learned: the next start has the shipped pairs again.
    remove((folder_ + CONTEXT_FILE_NAME).c_str());
    EXPECT_EQ(ContextLoad(folder_.c_str(), program.c_str()), 1);
    EXPECT_EQ(ContextPairCount("if", "they"), 0u);
    // Another copy holds the lock too long: nothing is written, nothing is lost.
    ContextLearnPair("if", "they");
    void* lock = DeskLockFile((folder_ + CONTEXT_LOCK_NAME).c_str());
    ASSERT_NE(lock, nullptr);
    ContextFlush();
    EXPECT_EQ(PairFile(), "");
    DeskUnlockFile(lock);
    ContextFlush();
    EXPECT_EQ(PairFile(), "; shipped\r\nif it 4\r\nif they 1\r\n");
}

TEST_F(ContextTest, AfterASentenceTheWordsThatBeginSentencesShowWithTheirCapital) {
    struct Case { const char* typed; int choice; const char* list; const char* document; } cases[] = {
        {"xq. ", '1', "The,It,", "xq. The "},   // the mark typed into a word with no list
        {"if.", '2', "The,It,", "if. It "},     // the list puts the space after the mark
        {"if?", '2', "The,It,", "if? It "},
        {"xq, ", 0, "", "xq, "},                // a clause goes on: no word before
        {"if;", 0, "", "if; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Fresh();
        for (int i = 0; i < 5; i++) ContextLearnPair(CONTEXT_SENTENCE_START, "THE");
        for (int i = 0; i < 2; i++) ContextLearnPair(CONTEXT_SENTENCE_START, "IT");
        FakeType(c.typed);
        EXPECT_EQ(List(), c.list);
        if (!c.choice) {
            EXPECT_EQ(Document(), c.document);
            continue;
        }
        FakeAdvance(SHIFT_HOLD_OFF_MS);   // after "?", the number keys choose again
        FakePress(c.choice);
        EXPECT_EQ(Document(), c.document);
        EXPECT_EQ(ContextPairCount(CONTEXT_SENTENCE_START, c.choice == '1' ? "the" : "it"), c.choice == '1' ? 6u : 3u);
    }
}

// A typist who goes on typing has no list put up and taken down between the words.
TEST_F(ContextTest, TheNextWordsWaitForTheKeyboardToRest) {
    int recreations[2];
    for (int predict = 0; predict <= 1; predict++) {
        Fresh(predict * 2);
        g_fake.keyGapMs = PREDICTION_DELAY_MS - 10;
        FakeType("xq xq xq th");
        EXPECT_EQ(Document(), "xq xq xq th");
        recreations[predict] = g_fake.listRecreations;
    }
    EXPECT_EQ(recreations[1], recreations[0]);
    Fresh();
    g_fake.keyGapMs = PREDICTION_DELAY_MS;
    FakeType("xq ");
    EXPECT_EQ(List(), "they,that,");
}

// No next word shows over a password field, and a digit typed there is the password's: the
// focus that moves in while the next words wait, or while they show, puts them away.
TEST_F(ContextTest, NoNextWordsInAPasswordField) {
    // silent: the application raises no focus event (its control's style alone tells)
    struct Case { const char* what; int showFirst, tabFirst, silent; } cases[] = {
        {"the focus moves in before the keyboard rests", 0, 0, 0},
        {"the same, with no focus event", 0, 0, 1},
        {"the focus moves in while they show", 1, 0, 0},
        {"the same, with no focus event", 1, 0, 1},
        {"Tab takes the focus there while they show", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        g_fake.keyGapMs = 10;
        FakeType("if ");
        if (c.showFirst) {
            FakeAdvance(PREDICTION_DELAY_MS + 50);
            ASSERT_EQ(List(), "they,that,");
        }
        if (c.tabFirst) FakePress(VK_CODE_TAB);
        g_fake.focusSilent = c.silent;
        FakeFocus(20, 1, 0);
        FakeAdvance(PREDICTION_DELAY_MS + 50);
        if (!c.showFirst) EXPECT_FALSE(ListShown()) << "over the password field: " << List();
        FakePress('2');
        FakeAdvance(PREDICTION_DELAY_MS + 50);
        EXPECT_FALSE(ListShown()) << List();
        std::string expected = c.tabFirst ? "if \t2" : "if 2";
        EXPECT_EQ(Document(), expected);
        EXPECT_EQ(ContextPairCount("if", "that"), 3u);   // nothing chosen, nothing learned
    }
}
