// The speech bridge over the fake desktop and its speech window: what is sent, in what
// order, when, and that typing never waits for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/state/program_state.h"
#include "app/typing/key_router.h"
#include "shared/lexora_protocol.h"
#include "shared/speech_protocol.h"
#include "tests/typing/typing_fixture.h"

namespace {

class SpeechTest : public TypingTest {
protected:
    void SetUp() override {
        TypingTest::SetUp();
        static const char* const kW[] = {"walk 30", "want 20", "wait 10"};
        WriteWordFile("W.TXT", kW, 3);
        SpeechOn();
    }
    void TearDown() override {
        // Whatever a test did, nothing went to the speech program from the hook's call or
        // while the engine had the keys.
        EXPECT_EQ(g_fake.speech.sentDuringKeys, 0);
        TypingTest::TearDown();
    }
    // A speech window that answers at once and is never busy.
    void SpeechOn() {
        g_fake.speech.exists = 1;
        g_fake.speech.paceMs = 0;
    }
    std::string Spoken() { return FakeSpokenTexts(); }
    std::string Log(int first = 0) { return FakeSpeechLog(first); }
    int LogCount() { return g_fake.speech.logCount; }
    // The messages of one hand-over of text to an idle window.
    static std::string HandOver(const char* text) {
        std::string log = "106 106 101";
        for (const char* c = text; *c; c++)
            log += (c == text ? " 102:" : " 103:") + std::to_string((int)(signed char)*c);
        return log + " 104";
    }
};

struct RebuildCase {
    int enabled, selection, all, onComplete;
    const char* spokenWhileTyping;   // after "hel", one text per key
    const char* spokenOnSpace;       // the completion, with the suffix list that follows
    int speakAllRuns;
};

TEST_F(SpeechTest, TheOptionsDecideWhatTypingAndCompletingSpeak) {
    const RebuildCase cases[] = {
        {0, 1, 1, 1, "", "", 0},
        {1, 0, 0, 0, "hello|hello|hello|", "-ed|", 0},   // the top match of every rebuild
        {1, 0, 0, 1, "", "hello|", 0},                   // only completions
        {1, 1, 0, 0, "hello|hello|hello|", "-ed|", 0},
        {1, 1, 0, 1, "hello|hello|hello|", "hello|-ed|", 0},
        {1, 0, 1, 0, "", "", 1},                           // a speak-all run, spoken on its ticks
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.selection << c.all << c.onComplete);
        ResetFakeDesktop();
        SpeechOn();
        g_settings.SpeakEnabled = c.enabled;
        g_settings.SpeakSelection = c.selection;
        g_settings.SpeakAll = c.all;
        g_settings.SpeakOnComplete = c.onComplete;
        g_settings.SpeakWordDelay = 100000;   // no tick while the test types
        for (const char* k = "HEL"; *k; k++) FakePress(*k);
        EXPECT_EQ(Spoken(), c.spokenWhileTyping);
        EXPECT_EQ(FakeTimerRunning(IDT_SPEAK_NEXT), c.speakAllRuns);
        std::string before = Spoken();
        FakePress(VK_CODE_SPACE);
        EXPECT_EQ(Document(), "hello ");
        EXPECT_EQ(Spoken().substr(before.size()), c.spokenOnSpace);
        // The pending word is set whenever speech is on, spoken or not: here the suffix
        // list's top entry.
        EXPECT_STREQ(g_speech.pendingWord, c.enabled ? "-ed" : "");
    }
}

TEST_F(SpeechTest, OneTextIsOneCharacterPerMessageAfterTheBusyQueriesAndAStop) {
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakSelection = 1;
    FakePress('M');
    EXPECT_EQ(Log(), HandOver("make"));
    EXPECT_EQ(Spoken(), "make|");
}

struct TextCase {
    const char* name;
    std::string text;
    const char* log;   // nullptr: HandOver(sent)
    std::string sent;  // what the speech window receives
    int result;
};

TEST_F(SpeechTest, TextsAreSentAsTheyAreCutAndSignExtended) {
    const TextCase cases[] = {
        {"empty: only the stop", "", "106 106 101", "", 0},
        // é is 233 in the Western European code page: lParam -23.
        {"cafe with an accent", "caf\xe9", "106 106 101 102:99 103:97 103:102 103:-23 104", "caf\xe9", 1},
        {"399 characters go whole", std::string(399, 'a'), nullptr, std::string(399, 'a'), 1},
        {"a longer text is cut to 399", std::string(500, 'b'), nullptr, std::string(399, 'b'), 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFakeDesktop();
        SpeechOn();
        EXPECT_EQ(HandOverText(c.text.c_str(), 1), c.result);
        EXPECT_EQ(Log(), c.log ? std::string(c.log) : HandOver(c.sent.c_str()));
        EXPECT_EQ(Spoken(), c.sent.empty() ? "" : c.sent + "|");
        // Queued, the same text is cut the same way.
        ResetFakeDesktop();
        SpeechOn();
        SpeakWord(c.text.c_str(), 1);
        EXPECT_EQ(LogCount(), 0);   // nothing until the hand-over message comes
        FakeRunPosted();
        EXPECT_EQ(Spoken(), c.sent.empty() ? "" : c.sent + "|");
        SetPendingWord(c.text.c_str());
        EXPECT_EQ(strlen(g_speech.pendingWord), c.text.size() > 399 ? 399u : c.text.size());
    }
}

TEST_F(SpeechTest, WhileTheSpeechProgramTalksTheWordWaitsAndCutsItShortEachTick) {
    g_fake.speech.paceMs = 100;
    HandOverText("helmet", 1);   // talks for 600 ms
    FakeType("hel");             // speech off: the list only
    int first = LogCount();
    char entry[300];
    ASSERT_TRUE(ContextMenuEntry(entry, sizeof entry));
    RouteUiBegin();
    SpeakMenuEntry();   // "Speak Word", whatever SpeakEnabled says
    RouteUiEnd();
    FakeRunPosted();
    EXPECT_EQ(Log(first), "106");
    EXPECT_TRUE(FakeTimerRunning(IDT_SPEAK_RETRY));
    // The program ignores the stop here, so it stays busy: every tick asks and stops again.
    g_fake.speech.stopIgnored = 1;
    g_fake.speech.busyUntil = g_fake.now + 500;
    FakeAdvance(200);
    FakeAdvance(200);
    EXPECT_EQ(Log(first), "106 106 101 106 101");
    EXPECT_EQ(Spoken(), "helmet|");
    FakeAdvance(200);   // idle at last: the word goes and the retry ends
    EXPECT_EQ(Log(first), "106 106 101 106 101 106 " + HandOver("hello"));
    EXPECT_EQ(Spoken(), "helmet|hello|");
    EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_RETRY));
    EXPECT_EQ(Selected(), "hello");   // the entry is selected again
}

TEST_F(SpeechTest, AStopOnTheFirstRetryEndsTheEarlierSpeech) {
    g_fake.speech.paceMs = 100;
    HandOverText("helmet", 1);
    int first = LogCount();
    SetPendingWord("help");
    SpeakWord(g_speech.pendingWord, 1);
    FakeRunPosted();
    FakeAdvance(200);   // busy: stop, which the program obeys
    FakeAdvance(200);   // idle
    EXPECT_EQ(Log(first), "106 106 101 106 " + HandOver("help"));
    EXPECT_EQ(Spoken(), "helmet|help|");
}

TEST_F(SpeechTest, SpeakAllReadsEveryMatchOnePerTickThenGoesBackToTheTop) {
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakAll = 1;
    g_settings.SpeakWordDelay = 300;
    g_settings.HorizontalList = 0;
    // "wa": three matches; "m": one.
    struct Case { const char* keys; const char* texts[4]; int selections[4]; const char* remainders[4]; };
    const Case cases[] = {
        {"WA", {"walk|", "walk|want|", "walk|want|wait|", "walk|want|wait|"}, {0, 1, 2, 0}, {"lk", "nt", "it", "lk"}},
        {"M", {"make|", "make|", nullptr, nullptr}, {0, 0, -1, -1}, {"ake", "ake", nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ResetFakeDesktop();
        SpeechOn();
        g_settings.SpeakEnabled = 1;
        g_settings.SpeakAll = 1;
        g_settings.SpeakWordDelay = 300;
        for (const char* k = c.keys; *k; k++) FakePress(*k);
        // Each rebuild starts the run afresh; nothing is spoken before its first tick.
        EXPECT_EQ(Log(), c.keys[1] ? "106 101 106 101" : "106 101");
        EXPECT_EQ(Spoken(), "");
        for (int tick = 0; tick < 4 && c.texts[tick]; tick++) {
            SCOPED_TRACE(tick);
            FakeAdvance(300);
            EXPECT_EQ(Spoken(), c.texts[tick]);
            EXPECT_EQ(DeskListSelection(), c.selections[tick]);
            EXPECT_EQ(g_typing.selectedIndex, c.selections[tick]);
            EXPECT_EQ(g_fake.inlineText, std::string(c.remainders[tick]));   // the inline window follows
        }
        EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_NEXT));   // the run is over
    }
}

TEST_F(SpeechTest, SpeakAllWaitsATickWhileTheWordBeforeIsStillSpoken) {
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakAll = 1;
    g_settings.SpeakWordDelay = 300;
    g_fake.speech.paceMs = 100;   // four letters: 400 ms
    FakePress('W');
    FakePress('A');
    FakeAdvance(300);
    EXPECT_EQ(Spoken(), "walk|");
    FakeAdvance(300);   // still talking: the run waits
    EXPECT_EQ(Spoken(), "walk|");
    EXPECT_EQ(g_typing.selectedIndex, 0);
    FakeAdvance(300);
    EXPECT_EQ(Spoken(), "walk|want|");
    EXPECT_EQ(g_typing.selectedIndex, 1);
}

TEST_F(SpeechTest, ArrowsAndThePointerEndARunAndHidingTheListStopsBothTimers) {
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakAll = 1;
    g_settings.HorizontalList = 0;
    FakePress('W');
    FakePress('A');
    ASSERT_TRUE(FakeTimerRunning(IDT_SPEAK_NEXT));
    FakePress(VK_CODE_DOWN);
    EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_NEXT));

    ResetFakeDesktop();
    SpeechOn();
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakAll = 1;
    FakePress('W');
    ListMouseMove(40, 40, 1);
    EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_NEXT));

    // A text handed over only after the list was hidden starts no timer that outlives it.
    ResetFakeDesktop();
    SpeechOn();
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakSelection = 1;
    g_fake.speech.busyUntil = 100000;   // talking: the text would wait on the retry timer
    g_fake.engineBehind = 1;
    FakePress('H');
    FakePress(VK_CODE_ESCAPE);
    FakeCatchUp();
    EXPECT_EQ(Log(), "106");
    EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_RETRY));
    EXPECT_FALSE(ListShown());
}

// After a completion from the keyboard the word is spoken to its end before the suffix list
// is; after one by mouse the suffix list's speech may cut it off.
TEST_F(SpeechTest, AKeyboardCompletionIsNotCutOffByTheSuffixList) {
    for (int mouse = 0; mouse < 2; mouse++) {
        SCOPED_TRACE(mouse ? "mouse" : "keyboard");
        ResetFakeDesktop();
        SpeechOn();
        g_settings.SpeakEnabled = 1;
        g_settings.SpeakSelection = 1;
        g_settings.SpeakOnComplete = 1;
        for (const char* k = "HEL"; *k; k++) FakePress(*k);
        g_fake.speech.paceMs = 100;   // "hello": 500 ms
        int first = LogCount();
        if (mouse) {
            RouteUiBegin();
            ListDoubleClick();
            RouteUiEnd();
            FakeRunPosted();
        } else {
            FakePress(VK_CODE_SPACE);
        }
        EXPECT_EQ(Document(), "hello ");
        EXPECT_EQ(Log(first), HandOver("hello") + " 106");   // the suffix list waits
        FakeAdvance(200);
        FakeAdvance(200);
        FakeAdvance(200);
        if (mouse) {
            // The first tick cut "hello" short; the next spoke the suffix.
            EXPECT_EQ(Log(first), HandOver("hello") + " 106 106 101 106 " + HandOver("-ed"));
        } else {
            EXPECT_EQ(Log(first), HandOver("hello") + " 106 106 106 106 " + HandOver("-ed"));
        }
        EXPECT_EQ(g_typing.doNotInterrupt, 0);
        EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_RETRY));
    }
}

TEST_F(SpeechTest, SpeakWordAndInlineClicksSpeakEvenWithSpeechOff) {
    FakeType("hel");
    FakePress(VK_CODE_RIGHT);   // help
    RouteUiBegin();
    InlineClick();
    RouteUiEnd();
    FakeRunPosted();
    char entry[300];
    ASSERT_TRUE(ContextMenuEntry(entry, sizeof entry));
    RouteUiBegin();
    SpeakMenuEntry();
    RouteUiEnd();
    FakeRunPosted();
    EXPECT_EQ(Spoken(), "help|help|");
}

TEST_F(SpeechTest, SelectionByArrowPointerAndListSpeaksWithSpeakSelection) {
    g_settings.SpeakEnabled = 1;
    g_settings.HorizontalList = 0;
    for (const char* k = "HEL"; *k; k++) FakePress(*k);
    FakePress(VK_CODE_DOWN);
    EXPECT_EQ(Spoken(), "hello|hello|hello|");   // only the rebuilds: SpeakSelection is off
    EXPECT_STREQ(g_speech.pendingWord, "help");
    g_settings.SpeakSelection = 1;
    FakePress(VK_CODE_DOWN);
    RouteUiBegin();
    ListMouseMove(50, 50, 3);
    DeskListSelect(0);
    ListSelectionChanged();
    RouteUiEnd();
    FakeRunPosted();
    EXPECT_EQ(Spoken(), "hello|hello|hello|held|helmet|hello|");
}

TEST_F(SpeechTest, WithoutASpeechWindowNothingIsSentOrRetried) {
    g_fake.speech.exists = 0;
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakSelection = 1;
    FakeType("hel");
    EXPECT_EQ(HandOverText("hello", 1), 0);
    EXPECT_EQ(LogCount(), 0);
    EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_RETRY));
}

// A speech program that never answers: each message would wait its 200 ms. The first costs
// that once; then the bridge leaves it alone for a while, and the keys go on as ever.
TEST_F(SpeechTest, ASpeechWindowThatNeverAnswersDoesNotHoldUpTyping) {
    g_fake.speech.hung = 1;
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakSelection = 1;
    g_settings.SpeakOnComplete = 1;
    g_fake.keyGapMs = 40;
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    FakeType("the");
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "hello the ");
    EXPECT_EQ(g_fake.speech.waitedMs, SPEECH_ANSWER_MS);   // one wait in vain, then quiet
    EXPECT_EQ(LogCount(), 1);
    EXPECT_FALSE(FakeTimerRunning(IDT_SPEAK_RETRY));
    // Some time later it is asked again, once.
    FakeAdvance(SPEECH_QUIET_MS);
    FakeType("m");
    EXPECT_EQ(g_fake.speech.waitedMs, 2 * SPEECH_ANSWER_MS);
    // It answers again: speech goes on.
    g_fake.speech.hung = 0;
    FakeAdvance(SPEECH_QUIET_MS);
    FakeType("a");
    EXPECT_EQ(Spoken(), "make|");
}

// Far more texts than the queue holds before one hand-over: the oldest give way, the rest go
// in the order asked for.
TEST_F(SpeechTest, AFullQueueDropsItsOldestTexts) {
    std::string expected;
    for (int i = 0; i < SPEECH_QUEUE_CAPACITY + 8; i++) {
        std::string text = "w" + std::to_string(i);
        SpeakWord(text.c_str(), 1);
        if (i >= 8) expected += text + "|";   // the first eight give way
    }
    EXPECT_EQ(LogCount(), 0);
    FakeRunPosted();
    EXPECT_EQ(Spoken(), expected);
    EXPECT_EQ(g_speech.queueCount, 0);
}

TEST_F(SpeechTest, KeysQueuedBehindABusyEngineSpeakOnlyAfterItCaughtUp) {
    g_settings.SpeakEnabled = 1;
    g_settings.SpeakSelection = 1;
    g_fake.engineBehind = 1;
    FakePress('H');
    FakePress('E');
    FakePress('L');
    EXPECT_EQ(LogCount(), 0);
    FakeCatchUp();
    EXPECT_EQ(Spoken(), "hello|");   // the run of letters has one lookup, and one text
}

struct StartCase {
    const char* name;
    int running, startable, ready;
    const char* folder;
    int result;
    int starts, sleptMs;
    const char* log;
};

TEST_F(SpeechTest, StartUpFindsOrStartsTheSpeechProgramFromTheProgramFolder) {
    const StartCase cases[] = {
        {"already running: no start, no wait, no probe", 1, 0, 1, "C:\\Lexora\\", 1, 0, 0, ""},
        {"started and ready", 0, 1, 1, "C:\\Lexora\\", 1, 1, SPEECH_START_WAIT_MS, "100"},
        {"started, no voice", 0, 1, 0, "C:\\Lexora\\", 0, 1, SPEECH_START_WAIT_MS, "100"},
        {"missing", 0, 0, 1, "C:\\Lexora\\", 0, 1, SPEECH_START_WAIT_MS, ""},
        {"no program folder: never by bare name", 0, 1, 1, "", 0, 0, 0, ""},
    };
    char saved[PATH_CAPACITY];
    CopyText(saved, g_programFolder);
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFakeDesktop();
        CopyText(g_programFolder, c.folder);
        g_fake.speech.exists = c.running;
        g_fake.speech.startable = c.startable;
        g_fake.speech.ready = c.ready;
        EXPECT_EQ(StartSpeechProgram(), c.result);
        EXPECT_EQ(g_fake.speech.starts, c.starts);
        EXPECT_EQ(g_fake.sleptMs, c.sleptMs);
        EXPECT_EQ(Log(), c.log);
        if (c.starts) {
            EXPECT_EQ(std::string(g_fake.speech.startedPath), std::string(c.folder) + "TALVERO.exe");
            EXPECT_STREQ(g_fake.speech.startedFolder, c.folder);
        }
    }
    CopyText(g_programFolder, saved);
}

TEST_F(SpeechTest, ExitClosesTheSpeechProgramWhoeverStartedIt) {
    CloseSpeechProgram();
    EXPECT_EQ(g_fake.speech.closes, 1);
    EXPECT_FALSE(DeskSpeechWindowExists());
    CloseSpeechProgram();   // gone: nothing more
    EXPECT_EQ(g_fake.speech.closes, 1);
}

}  // namespace
