// The road from the hook to the engine when the engine is not in step with the keyboard: keys
// that arrive while it is behind, keys pressed before the last one is released, Shift let go a
// while ago, learning that ends after the next key, and the hook's flags word under each state.
#include "app/typing/key_router.h"
#include "tests/typing/typing_fixture.h"

#include <string>
#include <vector>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "shared/key_decision.h"

namespace {

// One step of a key script: a key event, or the engine catching up.
typedef KeyStep Step;
const int CATCH_UP = -1;

// Plays a key script on a fresh desktop. behind: the engine is behind from the start and
// catches up only at CATCH_UP steps and at the end; otherwise it takes each key at once.
std::string Play(const std::vector<Step>& script, int behind) {
    ResetFakeDesktop();
    g_settings.UseNumbers = 1;
    g_fake.engineBehind = behind;
    for (const Step& s : script) {
        if (s.vk == CATCH_UP) {
            if (behind) {
                FakeCatchUp();
                g_fake.engineBehind = 1;
            }
            continue;
        }
        FakeKeyEvent(s.vk, s.down);
    }
    FakeCatchUp();
    return g_fake.document;
}

// The events of typing text (capitals with Shift), in the order a person's keys go.
std::vector<Step> Keys(const char* text) { return KeyEvents(text); }

std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Step> Press(int vk) { return {{vk, 1}, {vk, 0}}; }

}  // namespace

// Whatever the engine's lag, the application ends with what it gets with the engine in step.
TEST_F(TypingTest, AnEngineBehindTheKeyboardTypesWhatAnEngineInStepTypes) {
    struct Case { const char* name; std::vector<Step> script; const char* inStep; };
    const Case cases[] = {
        {"completion by Space", Then(Keys("hel"), Keys(" the")), "hello the"},
        {"completion by number", Then(Keys("hel"), Press('2')), "help "},
        {"caught up before the choice", Then(Then(Keys("hel"), {{CATCH_UP, 0}}), Press('2')), "help "},
        {"punctuation after a completion", Then(Then(Keys("hel"), Press(VK_CODE_SPACE)), Keys(",then")),
         "hello, then"},
        {"capital word", Keys("Hel "), "Hello "},
        {"escape undo", Then(Then(Keys("hel"), Press(VK_CODE_SPACE)), Press(VK_CODE_ESCAPE)), "hel"},
        {"backspace undo", Then(Then(Keys("hel"), Press(VK_CODE_SPACE)), Press(VK_CODE_BACK)), "hello"},
        {"no match", Keys("xyz hel "), "xyz hello "},
        {"arrow then Space", Then(Then(Keys("hel"), Press(VK_CODE_RIGHT)), Press(VK_CODE_SPACE)), "help "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string inStep = Play(c.script, 0);
        EXPECT_EQ(inStep, c.inStep);
        EXPECT_EQ(Play(c.script, 1), inStep);
        EXPECT_EQ(RouteQueuedKeys(), 0);
        EXPECT_EQ(RouteOwnKeysInFlight(), 0);
    }
}

TEST_F(TypingTest, KeysThatArriveWhileTheEngineIsBehindWaitAndComeInOrder) {
    g_fake.engineBehind = 1;
    FakeType("hel,x");
    // Letters go through at once; the comma waits for the engine to catch up with them, and
    // the x waits behind the comma (which makes the engine type a space after it).
    EXPECT_EQ(Document(), "hel");
    EXPECT_GT(RouteQueuedKeys(), 0);
    FakeCatchUp();
    EXPECT_EQ(Document(), "hel, x");
    ResetFakeDesktop();
    g_fake.engineBehind = 1;
    FakeType("hel");
    FakeCatchUp();
    // One lookup and one placing for the three letters that came together.
    EXPECT_EQ(g_fake.listRecreations, 1);
    EXPECT_EQ(Document(), "hel");
    EXPECT_STREQ(g_typing.currentWord, "hel");
    EXPECT_TRUE(ListShown());
    // Once in step nothing waits: the next letter reaches the application at once.
    FakeKeyEvent('P', 1);
    EXPECT_EQ(Document(), "help");
}

// An undo's Backspaces and a run of the user's look up once, for the word they leave.
TEST_F(TypingTest, BackspacesInARowLookUpOnce) {
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    int placed = g_fake.listRecreations;
    FakePress(VK_CODE_ESCAPE);
    EXPECT_EQ(Document(), "hel");
    EXPECT_EQ(List(), "hello,help,held,helmet,");
    EXPECT_EQ(g_fake.listRecreations, placed + 1);

    ResetFakeDesktop();
    FakeType("helme");
    placed = g_fake.listRecreations;
    g_fake.engineBehind = 1;
    FakePress(VK_CODE_BACK);
    FakePress(VK_CODE_BACK);
    FakeCatchUp();
    EXPECT_STREQ(g_typing.currentWord, "hel");
    EXPECT_EQ(List(), "hello,help,held,helmet,");
    EXPECT_EQ(g_fake.listRecreations, placed + 1);
}

// A key pressed before the completion key is released: the completion comes first, and the
// completion key's own key-up never reaches the application.
TEST_F(TypingTest, RolloverFromTheCompletionKeyCompletesFirst) {
    struct Case { int choiceKey; const char* document; };
    const Case cases[] = {{VK_CODE_SPACE, "hello t"}, {'2', "help t"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choiceKey);
        ResetFakeDesktop();
        g_settings.UseNumbers = 1;
        FakeType("hel");
        int withheld = g_fake.withheldKeys;
        FakeKeyEvent(c.choiceKey, 1);
        FakeKeyEvent('T', 1);
        FakeKeyEvent(c.choiceKey, 0);
        FakeKeyEvent('T', 0);
        EXPECT_EQ(Document(), c.document);
        EXPECT_EQ(g_fake.withheldKeys, withheld + 3);   // the choice key both ways, and the held T
        EXPECT_STREQ(g_typing.currentWord, "t");
        EXPECT_EQ(g_typing.swallowUpOf, 0);
    }
}

// Number keys choose only once the Shift hold-off is over, counted on the clock from Shift's
// release.
TEST_F(TypingTest, ANumberKeySoonAfterShiftIsTypedLaterItChooses) {
    struct Case { int msAfterRelease; const char* document; };
    const Case cases[] = {{0, "Hel2"}, {150, "Hel2"}, {250, "Hel2"}, {300, "Help "}, {1000, "Help "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msAfterRelease);
        ResetFakeDesktop();
        g_settings.UseNumbers = 1;
        g_fake.keyGapMs = 0;
        FakeType("Hel");   // Shift let go after the H
        FakeAdvance(c.msAfterRelease);
        FakePress('2');
        EXPECT_EQ(Document(), c.document);
    }
}

// Learning may end long after the next keys: typing goes on, and the word is learned when its
// worker is done.
TEST_F(TypingTest, LearningThatEndsLaterHoldsUpNoKey) {
    g_fake.threadMode = FAKE_THREADS_HELD;
    int before = Frequency("H.TXT", "help");
    FakeType("hel");
    FakePress(VK_CODE_RIGHT);
    FakePress(VK_CODE_SPACE);
    FakeType("the");
    EXPECT_EQ(Document(), "help the");
    EXPECT_EQ(Frequency("H.TXT", "help"), before);   // not yet
    FakeRunHeldThreads();
    EXPECT_EQ(Frequency("H.TXT", "help"), before + 1);
}

// Our own keys pass the hook and are never handed to the engine as typed keys.
TEST_F(TypingTest, OwnKeysPassTheHookUnseenByTheEngine) {
    FakeType("he");
    InjectKeys("%%008%%008xyz");
    EXPECT_EQ(Document(), "xyz");
    EXPECT_STREQ(g_typing.currentWord, "he");
    EXPECT_EQ(g_fake.ownKeys, 10);
    EXPECT_EQ(RouteOwnKeysInFlight(), 0);
}

// What the hook hears from the router before each key.
TEST_F(TypingTest, TheFlagsWordHoldsKeysWhileTheEngineIsNotInStep) {
    FakeType("hel");
    unsigned inStep = RouteKeyFlags(VK_CODE_SPACE, g_fake.now);
    EXPECT_EQ(inStep & HF_HOLD_KEYS, 0u);
    EXPECT_TRUE(inStep & HF_LIST_VISIBLE);
    EXPECT_EQ(DecideKey((int)inStep, VK_CODE_SPACE), KEY_EAT);

    // Behind a letter not yet handled, only keys whose fate depends on it wait.
    g_fake.engineBehind = 1;
    FakeKeyEvent('P', 1);
    struct Case { int vk; int holds; } behindQuiet[] = {
        {VK_CODE_SPACE, 1}, {'1', 1}, {190, 1}, {VK_CODE_ESCAPE, 1}, {VK_CODE_RIGHT, 1}, {VK_CODE_ENTER, 1},
        {'E', 0}, {VK_CODE_BACK, 0}, {VK_CODE_LSHIFT, 0}, {VK_CODE_RCONTROL, 0},
    };
    for (const Case& c : behindQuiet)
        EXPECT_EQ((RouteKeyFlags(c.vk, g_fake.now) & HF_HOLD_KEYS) != 0, c.holds != 0) << c.vk;
    // Behind a key that may make the engine type, every key waits.
    FakeKeyEvent(VK_CODE_SPACE, 1);
    EXPECT_TRUE(RouteKeyFlags('E', g_fake.now) & HF_HOLD_KEYS);
    FakeCatchUp();
    // In step now, but the completion key is down: its completion is still to be typed.
    EXPECT_TRUE(RouteKeyFlags('E', g_fake.now) & HF_HOLD_KEYS);
    FakeKeyEvent('P', 0);
    FakeKeyEvent(VK_CODE_SPACE, 0);
    EXPECT_EQ(Document(), "help ");
    // The completion's space: a Space next is held, for the engine absorbs it; others pass.
    EXPECT_TRUE(RouteKeyFlags(VK_CODE_SPACE, g_fake.now) & HF_HOLD_KEYS);
    EXPECT_EQ(RouteKeyFlags('E', g_fake.now) & HF_HOLD_KEYS, 0u);
    FakePress(VK_CODE_END);
    EXPECT_EQ(RouteKeyFlags('E', g_fake.now) & HF_HOLD_KEYS, 0u);
    EXPECT_EQ(RouteKeyFlags(VK_CODE_SPACE, g_fake.now) & HF_HOLD_KEYS, 0u);

    // A message of the engine's own being handled (a timer, a click).
    RouteUiBegin();
    EXPECT_TRUE(RouteKeyFlags('E', g_fake.now) & HF_HOLD_KEYS);
    RouteUiEnd();
    EXPECT_EQ(RouteKeyFlags('E', g_fake.now) & HF_HOLD_KEYS, 0u);

    // A completion key of another setting is no quiet key.
    EXPECT_EQ(IsQuietKey('K', 32), 1);
    EXPECT_EQ(IsQuietKey('K', 'K'), 0);

    // Held keys are withheld by the shipped decision, system keys are not.
    EXPECT_EQ(DecideKeyEvent(HF_HOLD_KEYS | 1, 'A', KEY_EVENT_DOWN), KEY_EAT);
    EXPECT_EQ(DecideKeyEvent(HF_HOLD_KEYS | 1, 'A', KEY_EVENT_UP), KEY_EAT);
    EXPECT_EQ(DecideKeyEvent(HF_HOLD_KEYS | 1, 'A', KEY_EVENT_SYSDOWN), KEY_PASS);
}

// A queue with no room left lets keys through untouched; the engine then starts afresh.
TEST_F(TypingTest, AFullQueueLetsKeysThroughAndTheWordStartsAfresh) {
    FakeType("hel");
    g_fake.engineBehind = 1;
    const int kF24 = 135;   // a key the document ignores
    for (int i = 0; i < ROUTE_QUEUE_CAPACITY; i++) FakeKeyEvent(kF24, i % 2 == 0);
    EXPECT_EQ(RouteQueuedKeys(), ROUTE_QUEUE_CAPACITY);
    EXPECT_EQ(RouteKeyFlags(VK_CODE_SPACE, g_fake.now), 1u);   // nothing withheld, nothing held
    FakeKeyEvent('P', 1);             // the application has it; the engine never will
    EXPECT_EQ(Document(), "help");
    FakeCatchUp();
    EXPECT_FALSE(ListShown());
    EXPECT_STREQ(g_typing.currentWord, "");
}

TEST_F(TypingTest, WhileDisabledHeldKeysStillReachTheApplication) {
    g_disabled = 1;
    g_fake.engineBehind = 1;
    FakeType("hel ");
    FakeCatchUp();
    EXPECT_EQ(Document(), "hel ");
    EXPECT_FALSE(ListShown());
}
