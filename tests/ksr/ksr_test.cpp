// The simulated user of the keystroke-savings replay, over the real engine and word store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/settings.h"
#include "app/typing/fake_desktop.h"
#include "app/typing/typing_core.h"
#include "store/vocabank.h"
#include "tools/ksr/replay.h"

namespace {

struct WordFile {
    const char* name;
    std::vector<const char*> entries;   // "text frequency", in file order
};

const WordFile kSuffixes = {"-.TXT", {"-s 30", "-ing 20"}};

class KsrTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksr-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        UpdateModulePath((folder_ + "/Lexora.ini").c_str());
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder_ + "'";
        if (system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << folder_;
    }
    void Write(const std::vector<WordFile>& files) {
        for (const WordFile& f : files) {
            std::ofstream out(folder_ + "/" + f.name, std::ios::binary);
            out << "LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\n"
                   "--------------------------------------\r\n";
            for (const char* e : f.entries) out << e << "\r\n";
        }
    }
    // The hel words and the suffixes, and the settings of a run over them without learning.
    KsrSettings WriteHelWords(int useNumbers) {
        Write({{"H.TXT", {"hello 90", "help 80", "hell 50"}}, kSuffixes});
        KsrSettings s;
        s.useNumbers = useNumbers;
        s.learning = 0;
        return s;
    }
    std::string folder_;
};

TEST(KsrTextTest, NormalisingKeepsWhatIsTypedWithSingleSpaces) {
    struct Case {
        const char* raw;
        int fortunes;
        const char* text;
        long dropped;
    };
    const Case cases[] = {
        {"a\n  b\t\tc\n", 0, "a b c", 0},
        {"  lead and trail  \r\n", 0, "lead and trail", 0},
        {"one\n%\ntwo\n", 1, "one two", 0},
        {"one\n%\ntwo\n", 0, "one % two", 0},
        {"caf\xe9 ok", 0, "caf ok", 1},
        {"bold\b_ face", 0, "bold_ face", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        KsrText t = KsrNormalise(c.raw, c.fortunes);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.dropped, c.dropped);
    }
}

TEST(KsrTextTest, WordsAreLettersWithInnerApostrophes) {
    struct Case {
        const char* text;
        int start;
        int end;
        int isStart;
    };
    const Case cases[] = {
        {"don't stop", 0, 5, 1},
        {"dogs' toys", 0, 4, 1},
        {"'quoted'", 1, 7, 0},   // after an apostrophe: no word start
        {"(hello)", 1, 6, 1},
        {"mp3s", 0, 2, 1},
        {"x-ray", 2, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KsrWordEnd(c.text, c.start), c.end);
        EXPECT_EQ(KsrIsWordStart(c.text, c.start), c.isStart);
    }
}

TEST(KsrTextTest, ShareAndCeilingCountTheVocabularysWords) {
    std::unordered_set<std::string> vocabulary = {"hello", "a"};
    // hello+space: 2 keys; xyz and its space: 4; "a" and its space: 2; Hello at the end: 2.
    std::string text = "hello xyz a Hello";
    KsrShare share = KsrVocabularyShare(text, vocabulary);
    EXPECT_EQ(share.words, 4);
    EXPECT_EQ(share.known, 3);
    EXPECT_EQ(KsrCeilingKeys(text, vocabulary), 10);
}

TEST(KsrChooseTest, TakesTheWordOnlyWhenThatSavesKeys) {
    struct Case {
        const char* text;
        int next;   // letters typed of the word at offset 0
        std::vector<std::string> page;
        int useNumbers;
        int spaceCost;
        int kind;
        int index;
        int keys;
    };
    const std::vector<std::string> he = {"hello", "help", "held", "helmet", "hen"};
    const Case cases[] = {
        {"helmet x", 2, he, 1, 1, KSR_NUMBER, 3, 1},
        {"helmet x", 2, he, 0, 1, KSR_ARROWS, 3, 4},    // 3 arrows and the completion key
        {"helmet x", 5, he, 0, 1, KSR_TYPE, 0, 0},      // "t" and the space: 2 keys, arrows 4
        {"hen x", 2, he, 1, 1, KSR_NUMBER, 4, 1},       // a tie: "n" and the space
        {"hen", 2, he, 1, 1, KSR_TYPE, 0, 0},           // end of text: the space costs a Backspace
        {"hen.", 2, he, 1, 1, KSR_TYPE, 0, 0},          // the mark is moved but the space stays
        {"hen. x", 2, he, 1, 1, KSR_NUMBER, 4, 1},      // the mark moved, its space wanted
        {"hen-x", 2, he, 1, 1, KSR_TYPE, 0, 0},
        {"Hello x", 1, he, 1, 1, KSR_NUMBER, 0, 1},     // without regard to case
        {"hell x", 2, he, 1, 1, KSR_TYPE, 0, 0},        // not on the page
        {"hel x", 3, {"hello", "hel"}, 0, 2, KSR_ARROWS, 1, 2},   // Space would take "hello"
        {"hel x", 3, {"hello", "hel"}, 0, 1, KSR_TYPE, 0, 0},
        {"by x", 1, {"by==by the way", "-by"}, 1, 1, KSR_TYPE, 0, 0},   // no word entries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.next));
        std::string text = c.text;
        KsrAction a = KsrChoose(text, 0, c.next, KsrWordEnd(text, 0), c.page, c.useNumbers, c.spaceCost);
        EXPECT_EQ(a.kind, c.kind);
        if (c.kind == KSR_TYPE) continue;
        EXPECT_EQ(a.index, c.index);
        EXPECT_EQ(a.keys, c.keys);
    }
}

struct ReplayCase {
    const char* text;
    int howManyWords;
    int useNumbers;
    long keys;
    long completions;
    long fixes;
    long dismissals;
};

TEST_F(KsrTest, ReplaysCountTheKeysWorkedOutByHand) {
    const ReplayCase cases[] = {
        // h 1 (the first page has the best word of each group), then a Backspace for the
        // completion's space at the end of the text.
        {"hello", 7, 1, 3, 1, 1, 0},
        // h 1, the comma moved in front of the space; h e 2, the full stop moved, Backspace.
        {"hello, help.", 7, 1, 8, 2, 1, 0},
        // h e 2, then the suffix list would take the digit: End, 1.
        {"help 1", 7, 1, 5, 1, 0, 1},
        // h 1, then the full stop must stay after the space: End, full stop.
        {"hello .", 7, 1, 4, 1, 0, 1},
        // One entry a page: "hell" never shows, and Space would take "hello": End, Space.
        {"hell no", 1, 0, 8, 0, 0, 1},
        // h Space; the unshifted 1 ends the completion, so the full stop stays where it is
        // typed: no fix and no End.
        {"hello 11.", 7, 0, 5, 1, 0, 0},
        // Arrows: h Space; then h e, Right Space for "help" (a tie with "lp" and the space).
        {"hello help x", 7, 0, 7, 2, 0, 0},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.text);
        Write({{"H.TXT", {"hello 90", "help 80", "hell 50"}}, kSuffixes});
        KsrSettings s;
        s.howManyWords = c.howManyWords;
        s.useNumbers = c.useNumbers;
        s.learning = 0;
        KsrCounts k = KsrReplay(c.text, s);
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.keysWithout, (long)strlen(c.text));
        EXPECT_EQ(k.keysWith, c.keys);
        EXPECT_EQ(k.completions, c.completions);
        EXPECT_EQ(k.fixes, c.fixes);
        EXPECT_EQ(k.dismissals, c.dismissals);
        EXPECT_EQ(std::string(g_fake.document), std::string(c.text));
    }
}

TEST_F(KsrTest, LearningLetsARepeatedWordRise) {
    // One entry a page: helmet shows after "helm" until it has overtaken hello (a tie
    // goes to hello, first in collation order).
    const char* text = "helmet helmet helmet helmet";
    const long keys[2] = {21, 18};   // learning off: 5 5 5 6; on: 5 5 5, then h 1 Backspace
    for (int learning = 0; learning <= 1; learning++) {
        SCOPED_TRACE(learning);
        Write({{"H.TXT", {"hello 5", "helmet 3"}}, kSuffixes});
        KsrSettings s;
        s.howManyWords = 1;
        s.useNumbers = 1;
        s.learning = learning;
        s.context = 0;   // words alone: no pair "helmet helmet" learned and offered
        KsrCounts k = KsrReplay(text, s);
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.keysWith, keys[learning]);
        EXPECT_NEAR(KsrSavings(k.keysWith, k.keysWithout), 1.0 - keys[learning] / 27.0, 1e-9);
    }
}

// The user chooses a next word by its number key when it is the word to come, before its
// first letter, and never takes one in lower case for a capital.
TEST_F(KsrTest, TheUserChoosesTheNextWordByItsNumberKey) {
    Write({{"I.TXT", {"if 50"}}, {"T.TXT", {"they 40", "then 30"}}, kSuffixes});
    {
        std::ofstream out(folder_ + "/PAIRS.TXT", std::ios::binary);
        out << "if then 5\r\nif they 3\r\n";
    }
    struct Case { const char* text; long keys, predictions; int context; } cases[] = {
        // i 1 (if), 2 (they): one key for "they " after "if ", and a Backspace for its space
        // at the end of the text.
        {"if they", 2 + 1 + 1, 1, 1},
        {"if then if then", 2 + 1 + 2 + 1 + 1, 2, 1},
        // Without the word before: i 1, t 1 (they first by its own count), then t h e 1.
        {"if then", 2 + 4, 0, 0},
        {"if Then", 2 + 3, 0, 1},   // T h e, then "then" completes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KsrSettings s;
        s.useNumbers = 1;
        s.learning = 0;
        s.context = c.context;
        if (c.context) s.pairFolder = folder_ + "/";
        KsrCounts k = KsrReplay(c.text, s);
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.predictions, c.predictions);
        EXPECT_EQ(k.keysWith, c.keys);
        EXPECT_EQ(k.document, std::string(c.text));
    }
}

TEST_F(KsrTest, CapitalsTypedStayAndCompletedLettersMayDifferInCase) {
    Write({{"N.TXT", {"nasa 50"}}, kSuffixes});
    KsrSettings s;
    s.useNumbers = 1;
    s.learning = 0;
    KsrCounts k = KsrReplay("NASA x", s);
    EXPECT_EQ(k.diverged, 0) << k.divergedText;
    EXPECT_EQ(std::string(g_fake.document), "Nasa x");
    EXPECT_EQ(k.keysWith, 3);   // N (Shift not counted), 1, x
}

TEST_F(KsrTest, ADocumentThatComesOutWrongIsNotCounted) {
    Write({{"H.TXT", {"hello 90"}}, kSuffixes});
    KsrSettings s;
    s.useNumbers = 1;
    s.learning = 0;
    KsrPrepare(s);
    // An edited sequence for the full stop that types it twice.
    FakeSetSetting("190", "%%008%%190%%190%%032");
    KsrCounts k = KsrRun("hello. x");
    EXPECT_EQ(k.diverged, 1);
    EXPECT_EQ(k.divergedAt, 6);   // the document has a second full stop where the text has a space
    EXPECT_NE(k.divergedText.find("hello.."), std::string::npos) << k.divergedText;
}

TEST_F(KsrTest, AKeyTheLayoutCannotTypeStopsTheReplay) {
    Write({{"H.TXT", {"hello 90"}}});
    KsrSettings s;
    s.learning = 0;
    KsrCounts k = KsrReplay("ab\xe9 cd", s);
    EXPECT_EQ(k.diverged, 1);
    EXPECT_EQ(k.divergedAt, 2);
    EXPECT_NE(k.divergedText.find("no progress"), std::string::npos) << k.divergedText;
}

}  // namespace

TEST_F(KsrTest, ASuffixUserJoinsAnEntryAndASuffix) {
    struct Case {
        const char* text;
        const char* entry;
        long keys;
    };
    const Case cases[] = {
        {"walking x", "walk 50", 4},   // w 1 2 x: the suffix list is "-s", "-ing"
        {"making x", "make 50", 4},    // the e goes before a vowel
        {"happily x", "happy 50", 4},  // the y becomes i after a consonant
        {"daily x", "day 50", 7},      // the engine would type "dayly": d a i l y, space, x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write({{"W.TXT", {c.entry}}, {"M.TXT", {c.entry}}, {"D.TXT", {c.entry}}, {"H.TXT", {c.entry}}, {"-.TXT", {"-s 30", "-ing 20", "-ly 10"}}});
        KsrSettings s;
        s.useNumbers = 1;
        s.learning = 0;
        s.suffixUser = 1;
        KsrCounts k = KsrReplay(c.text, s);
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.keysWith, c.keys);
        EXPECT_EQ(std::string(g_fake.document), c.text);
    }
}

namespace {

// Replays a key log over a fresh desktop with the same settings: what the replay of the log
// gives is what the run it came from gave.
std::string ReplayKeyLog(const std::string& log, const KsrSettings& s, long* downs) {
    KsrPrepare(s);
    std::istringstream lines(log);
    std::string line;
    *downs = 0;
    while (std::getline(lines, line)) {
        if (line == "pause" || line == "rest") {
            FakeAdvance(line == "pause" ? (int)KSR_PAUSE_MS : (int)PREDICTION_DELAY_MS);
            continue;
        }
        int vk = 0;
        char what[8] = "";
        if (sscanf(line.c_str(), "%d %7s", &vk, what) != 2) {
            ADD_FAILURE() << "bad line: " << line;
            return "";
        }
        int down = std::string(what) == "down";
        if (down && vk != 160) ++*downs;
        FakeKeyEvent(vk, down);
    }
    StopLearning();
    return g_fake.document;
}

}  // namespace

TEST_F(KsrTest, TheKeyLogIsWhatTheUserPressed) {
    struct Case {
        const char* text;
        int useNumbers;
        int shiftEarly;
        int blind;
        long pauses;
    };
    const Case cases[] = {
        // A digit that chooses after a capital waits (twice: H 1), a digit typed later does not.
        {"Hello, help. Hello 4 x", 1, 0, 0, 2},
        {"Hello, help. Hello 4 x", 1, 1, 0, 2},
        {"hello help 12 Help? x", 0, 0, 0, 0},
        // A digit typed as text after a capital waits too; a shifted one ("!") does not.
        {"Hello, hel x! Help 2.", 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KsrSettings s = WriteHelWords(c.useNumbers);
        s.shiftEarly = c.shiftEarly;
        s.blind = c.blind;
        std::string log;
        KsrSetKeyLog(&log);
        KsrCounts k = KsrReplay(c.text, s);
        KsrSetKeyLog(nullptr);
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.pauses, c.pauses);
        // Shift goes down before the key it shifts and up after its down, or after its up.
        size_t shiftUp = log.find("160 up\n");
        ASSERT_NE(shiftUp, std::string::npos);
        std::string before = log.substr(0, shiftUp);
        std::string key = before.substr(before.rfind('\n', before.size() - 2) + 1);
        EXPECT_EQ(key.substr(key.find(' ')), c.shiftEarly ? " down\n" : " up\n") << log.substr(0, shiftUp + 7);
        long downs = 0;
        WriteHelWords(c.useNumbers);
        EXPECT_EQ(ReplayKeyLog(log, s, &downs), k.document);
        EXPECT_EQ(downs, k.keysWith);
    }
}

TEST_F(KsrTest, TheUserChoosesOnlyTheEntriesTheListShows) {
    // After "he" the page holds all four words; the list shows its whole page, horizontal or
    // vertical, unless the user is told to see fewer.
    struct Case {
        int visible;
        int horizontal;
        long keys;
    };
    const Case cases[] = {
        {0, 1, 4},   // h e 4 x
        {0, 0, 4},
        {2, 1, 6},   // h e l m, then helmet alone: 1, x
        {5, 1, 4},
        {2, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.visible) + " visible, horizontal " + std::to_string(c.horizontal));
        Write({{"H.TXT", {"hello 90", "help 80", "held 70", "helmet 60"}}, kSuffixes});
        KsrSettings s;
        s.useNumbers = 1;
        s.learning = 0;
        s.visibleEntries = c.visible;
        KsrPrepare(s);
        g_settings.HorizontalList = c.horizontal;
        KsrCounts k = KsrRun("helmet x");
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.keysWith, c.keys);
        EXPECT_EQ(k.document, "helmet x");
    }
}

TEST_F(KsrTest, TheBlindTypistTypesEveryCharacterAndTheRulesSayWhatComesOut) {
    struct Case {
        const char* text;
        int useNumbers;
        const char* rules;
        const char* document;   // what the engine gives, where its rules and it agree
        int unsettled;
    };
    const Case cases[] = {
        // "hel" is no entry: Space completes the first one; "help" is its own entry.
        {"hel help x", 0, "hello help x", "hello help x", 0},
        // The engine adds a space after the comma while the list shows, and the Space typed
        // next is absorbed; at the end of the text the added space stays.
        {"hello, x", 0, "hello, x", nullptr, 0},
        {"x hello.", 0, "x hello. ", "x hello. ", 0},
        // The word is its own entry of the page, though not its first.
        {"hell x", 0, "hell x", nullptr, 0},
        // No list for a word of marks, nor after the Space that ended a word without one.
        {"xyz - x", 0, "xyz - x", nullptr, 0},
        // A digit typed while the list shows chooses an entry: the rules leave that open.
        {"hel2", 1, "hel2", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KsrSettings s = WriteHelWords(c.useNumbers);
        s.blind = 1;
        KsrCounts k = KsrReplay(c.text, s);
        EXPECT_EQ(k.diverged, 0) << k.divergedText;
        EXPECT_EQ(k.keysWith, (long)strlen(c.text));
        EXPECT_EQ(k.rulesText, c.rules);
        if (c.document) EXPECT_EQ(k.document, c.document);
        EXPECT_EQ((int)k.unsettled.size(), c.unsettled);
    }
}
