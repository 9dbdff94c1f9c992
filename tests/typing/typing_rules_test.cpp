// The typing assistant's rules as tables: placement pixels, flags, key sequences, remainders,
// and learning with its five workers.
#include "app/typing/key_router.h"
#include "tests/typing/typing_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/state/settings.h"
#include "shared/bounded.h"

struct PlaceCase {
    const char* what;
    int horizontal, align, entries;
    int anchorX, anchorY, caretY;
    DeskRect keyboard;   // left 0 right 0: none
    int minimised;
    DeskRect expected;
};

// The fake screen is 1280 x 1024, sizing frame 4, border 1, FontSizeList 12, caret 16 tall;
// the horizontal list is 408 wide and the frame adds 6 pixels each way.
TEST_F(TypingTest, PlaceListPixelRules) {
    // what, horizontal, align, entries, anchor x, anchor y, caret y, keyboard, minimised,
    // the list's expected rectangle. Two entries fit the classic 34-point horizontal list.
    const PlaceCase cases[] = {
        {"on numbers", 1, 0, 2, 300, 200, 200, {}, 0, {300, 226, 714, 256}},
        {"with words: 2 x 12 to the left", 1, 1, 2, 300, 200, 200, {}, 0, {276, 226, 690, 256}},
        {"with words at the left edge", 1, 1, 2, 10, 200, 200, {}, 0, {0, 226, 414, 256}},
        {"move with caret", 1, 2, 2, 300, 200, 200, {}, 0, {300, 226, 714, 256}},
        {"right edge", 1, 0, 2, 1200, 200, 200, {}, 0, {862, 226, 1276, 256}},
        {"bottom edge goes above", 1, 0, 2, 300, 1000, 1000, {}, 0, {300, 958, 714, 988}},
        {"bottom edge, no room above", 1, 0, 2, 300, 30, 1000, {}, 0, {300, 56, 714, 86}},
        {"vertical, seven entries", 0, 0, 7, 300, 200, 200, {}, 0, {300, 226, 300 + 120 + 6, 226 + 168 + 6}},
        {"keyboard in the lower half", 1, 0, 2, 300, 200, 200, {100, 700, 1100, 900}, 0, {100, 670, 1100, 700}},
        {"keyboard in the upper half", 1, 0, 2, 300, 600, 600, {100, 50, 1100, 250}, 0, {100, 250, 1100, 280}},
        {"keyboard exactly 70 tall", 1, 0, 2, 300, 200, 200, {100, 700, 1100, 770}, 0, {300, 226, 714, 256}},
        {"keyboard minimised", 1, 0, 2, 300, 200, 200, {100, 700, 1100, 900}, 1, {300, 226, 714, 256}},
        {"bar on the left: list right of it", 0, 0, 3, 300, 200, 200, {0, 500, 300, 540}, 0, {300, 500, 426, 540}},
        {"bar on the right: list left of it", 0, 0, 3, 300, 200, 200, {1000, 500, 1280, 540}, 0, {874, 500, 1000, 540}},
        {"tall keyboard and a vertical list", 0, 0, 3, 300, 200, 200, {100, 700, 1100, 900}, 0, {300, 226, 426, 304}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFakeDesktop();
        g_settings.HorizontalList = c.horizontal;
        g_settings.AllignOnWords = c.align;
        if (c.keyboard.right) FakeAddTopWindow("Kavanto", c.keyboard, c.minimised);
        std::string matches;
        for (int i = 0; i < c.entries; i++) matches += std::string(1, (char)('a' + i)) + ",";
        CopyText(g_typing.matches, (matches + ",,,").c_str());
        FillPage(1, 7);
        g_typing.anchorX = c.anchorX;
        g_typing.anchorY = c.anchorY;
        g_typing.caretY = c.caretY;
        g_typing.caretHeight = 16;
        PlaceList();
        DeskRect r;
        DeskWindowRect(DESK_MAIN_WINDOW, &r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_TRUE(ListShown());
        EXPECT_EQ(g_fake.listHorizontal, c.horizontal);
        EXPECT_EQ(g_fake.listColumnWidth, 144);
        EXPECT_EQ(g_fake.listCount, c.entries);
    }
}

// The horizontal list is as wide as its page, so every number key chooses an entry in sight;
// a monitor too narrow for one row gets two.
TEST_F(TypingTest, TheHorizontalListShowsItsWholePage) {
    // entries, the monitor's work area width, expected list width (frame of 6 included) and height
    struct Case { int entries, workWidth, width, height; } cases[] = {
        {1, 1280, 408 + 6, 24 + 6},     // never narrower than the classic 34 points
        {2, 1280, 408 + 6, 24 + 6},
        {3, 1280, 432 + 6, 24 + 6},     // 3 columns of 144
        {7, 1280, 1008 + 6, 24 + 6},
        {7, 800, 720 + 6, 48 + 6},      // 5 columns fit in 794: two rows
        {7, 300, 294 + 6, 96 + 6},      // 2 a row, and no wider than the monitor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " on " + std::to_string(c.workWidth));
        ResetFakeDesktop();
        g_fake.monitors[0] = DeskMonitor{{0, 0, 1280, 1024}, {0, 0, c.workWidth, 1000}, 96};
        g_fake.monitorCount = 1;
        std::string matches;
        for (int i = 0; i < c.entries; i++) matches += std::string(1, (char)('a' + i)) + ",";
        CopyText(g_typing.matches, matches.c_str());
        FillPage(1, 7);
        g_typing.anchorX = 10;
        g_typing.anchorY = 200;
        g_typing.caretY = 200;
        PlaceList();
        DeskRect r;
        DeskWindowRect(DESK_MAIN_WINDOW, &r);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_EQ(g_fake.listCount, c.entries);
    }
}

// With two monitors the list keeps to the caret's: near an edge between them it is pushed
// back inside, on either side and left of the primary one.
TEST_F(TypingTest, TheListStaysOnTheCaretsMonitor) {
    // second monitor's area, caret x, caret y, expected list left and top
    struct Case { DeskRect second; int caretX, caretY, left, top; } cases[] = {
        {{1280, 0, 2560, 1024}, 1200, 200, 1280 - 10 - 408, 226},    // right edge of the primary
        {{1280, 0, 2560, 1024}, 2500, 200, 2560 - 10 - 408, 226},    // right edge of the second
        {{1280, 0, 2560, 1024}, 1300, 200, 1300, 226},               // room on the second
        {{-1280, 0, 0, 1024}, -1250, 200, -1250, 226},               // left of the primary
        {{-1280, 0, 0, 1024}, -100, 200, -10 - 408, 226},            // its right edge is 0
        {{0, 1024, 1280, 2048}, 300, 2030, 300, 2030 - 8 - 10 - 24}, // below: flipped above the caret
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caretX) + "," + std::to_string(c.caretY));
        ResetFakeDesktop();
        g_fake.metrics.virtualWidth = 2560;
        g_fake.monitors[0] = DeskMonitor{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 96};
        g_fake.monitors[1] = DeskMonitor{c.second, c.second, 96};
        g_fake.monitorCount = 2;
        CopyText(g_typing.matches, "a,b,");
        FillPage(1, 7);
        g_typing.anchorX = c.caretX;
        g_typing.anchorY = c.caretY;
        g_typing.caretY = c.caretY;
        PlaceList();
        DeskRect r;
        DeskWindowRect(DESK_MAIN_WINDOW, &r);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
    }
}

// On a monitor scaled to 150 % the list's text and sizes are half as large again as at
// 100 %; fonts are made again only when the caret moves to a monitor of other pixels per inch.
TEST_F(TypingTest, TheListFollowsItsMonitorsPixelsPerInch) {
    // caret x of each placement in turn (the second monitor, right of x 1280, is at 144 ppi);
    // expected column width, item height, list width and height (frame of 6 included) after
    // the last, and how often fonts were made
    struct Case { const char* what; std::vector<int> caretXs; int column, item, width, height, fontMakes; } cases[] = {
        {"100 %: the classic sizes", {300}, 144, 24, 408 + 6, 24 + 6, 0},
        {"150 %", {1500}, 216, 36, 612 + 6, 36 + 6, 1},
        {"150 % twice: fonts made once", {1500, 1600}, 216, 36, 612 + 6, 36 + 6, 1},
        {"150 % and back", {1500, 300}, 144, 24, 408 + 6, 24 + 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFakeDesktop();
        g_fake.metrics.virtualWidth = 2560;
        g_fake.monitors[0] = DeskMonitor{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 96};
        g_fake.monitors[1] = DeskMonitor{{1280, 0, 2560, 1024}, {1280, 0, 2560, 1024}, 144};
        g_fake.monitorCount = 2;
        for (int x : c.caretXs) {
            CopyText(g_typing.matches, "a,b,");
            FillPage(1, 7);
            g_typing.anchorX = x;
            g_typing.anchorY = 200;
            g_typing.caretY = 200;
            PlaceList();
        }
        DeskRect r;
        DeskWindowRect(DESK_MAIN_WINDOW, &r);
        EXPECT_EQ(g_fake.listColumnWidth, c.column);
        EXPECT_EQ(g_fake.listItemHeight, c.item);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_EQ(g_fake.fontMakes, c.fontMakes);
        EXPECT_EQ(g_fake.listCount, 2);
    }
}

// The inline window's sizes and the font made for the caret's height follow the pixels per
// inch too: the same caret in pixels is a smaller font in points at 150 %.
TEST_F(TypingTest, TheInlineWindowFollowsThePixelsPerInch) {
    struct Case { int dpi, caretHeight, points, height; } cases[] = {
        {96, 18, 12, 24},
        {144, 27, 12, 36},
        {144, 18, 8, 36},
        {0, 18, 12, 24},   // not yet known: 96
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " ppi, caret " + std::to_string(c.caretHeight));
        ResetFakeDesktop();
        g_settings.FixedSizeInline = 0;
        g_typing.dpi = c.dpi;
        g_typing.caretHeight = c.caretHeight;
        EXPECT_EQ(InlineFontPoints(), c.points);
        int width, height;
        InlineSize(100, &width, &height);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(width, 100 + c.caretHeight);
    }
}

// Applications that raise no caret events still get the list under their caret: the system's
// caret of the foreground thread, else the focused window's corner, never the screen's.
TEST_F(TypingTest, TheListFindsTheCaretWhereNoEventTellsIt) {
    // caret events: 0 none since the start, 1 from the foreground window, 2 from another
    // window, 3 "no object"; the system's caret (height 0: none); the list's expected corner
    struct Case { const char* what; int events; int caretX, caretY, caretHeight; int left, top; } cases[] = {
        {"no events: the system's caret", 0, 500, 300, 20, 500, 330},
        {"events from the window: they hold", 1, 500, 300, 20, 100, 226},
        {"events from another window", 2, 500, 300, 20, 500, 330},
        {"the last event found no object", 3, 500, 300, 20, 500, 330},
        {"no caret at all: the focused window's corner", 0, 0, 0, 0, 100, 206},
        {"a system caret at 0, 0 is none", 0, 0, 0, 20, 100, 206},
        {"a system caret on no monitor is none", 0, 5000, 300, 20, 100, 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFakeDesktop();
        g_fake.caretSilent = 1;
        if (c.events == 0) {
            g_typing.caretFromEvents = 0;
            g_typing.caretKnown = 0;
        }
        if (c.events == 2) g_fake.foregroundId = 2;
        if (c.events == 3) FakeCaretNoObject();
        g_fake.systemCaretX = c.caretX;
        g_fake.systemCaretY = c.caretY;
        g_fake.systemCaretHeight = c.caretHeight;
        FakeType("hel");
        DeskRect r;
        DeskWindowRect(DESK_MAIN_WINDOW, &r);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
    }
    // A caret event at 0, 0 or off every monitor keeps the last good caret.
    ResetFakeDesktop();
    FakeCaret(0, 0, 16);
    FakeCaret(9000, 9000, 16);
    FakeType("hel");
    DeskRect r;
    DeskWindowRect(DESK_MAIN_WINDOW, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 226);
}

TEST_F(TypingTest, TheSecondKeyboardClassCountsWhenTheFirstIsMissing) {
    FakeAddTopWindow("Mirelle", DeskRect{100, 700, 1100, 900}, 0);
    CopyText(g_typing.matches, "a,,");
    FillPage(1, 7);
    PlaceList();
    DeskRect r;
    DeskWindowRect(DESK_MAIN_WINDOW, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 700);
}

TEST_F(TypingTest, FillPageWidensToTheEntriesUpToHalfTheScreen) {
    struct { const char* matches; int width; int added; } cases[] = {
        {"ab,,", 120, 1},                           // 10 x 12 at least
        {"abcdefghijklmnop,,", 16 * 8 + 36, 1},     // text + 3 x 12
        {"", 120, 0},                               // nothing at rank 1
    };
    for (auto c : cases) {
        ResetFakeDesktop();
        CopyText(g_typing.matches, c.matches);
        EXPECT_EQ(FillPage(1, 7), c.added) << c.matches;
        EXPECT_EQ(g_typing.listWidth, c.width) << c.matches;
    }
    std::string wide(200, 'w');
    wide += ",,";
    CopyText(g_typing.matches, wide.c_str());
    FillPage(1, 7);
    EXPECT_EQ(g_typing.listWidth, 640);
    EXPECT_EQ(FillPage(0, 7), 0);   // below rank 1 there is nothing; the entries stay
    EXPECT_EQ(g_fake.listCount, 1);
}

TEST_F(TypingTest, MatchFieldsAreCommaTerminated) {
    CopyText(g_typing.matches, "one,two words,,four,");
    char field[300];
    struct { int n; int found; const char* text; } cases[] = {
        {1, 1, "one"}, {2, 1, "two words"}, {3, 0, ""}, {4, 1, "four"}, {5, 0, ""}, {0, 0, ""}, {-3, 0, ""}, {99, 0, ""},
    };
    for (auto c : cases) {
        EXPECT_EQ(MatchField(c.n, field, sizeof field), c.found) << c.n;
        EXPECT_STREQ(field, c.text) << c.n;
    }
}

TEST_F(TypingTest, RemainderByEntryKind) {
    struct { const char* word; const char* entry; const char* remainder; } cases[] = {
        {"hel", "hello", "lo"},
        {"HEL", "hello", "lo"},               // typed case is not compared
        {"hello", "hello", ""},
        {"", "-ing", "ing"},
        {"bt", "btw==by the way", "by the way"},
        {"b", "b==be", "be"},
        {"ab", "ab==about", "about"},
        {"a", "abc==alphabet", "alphabet"},
        {"ip", "iPhone", "hone"},
        {"abcdef", "abc==x", ""},             // typed past the entry's length
        {"x", "", ""},
    };
    for (auto c : cases) {
        CopyText(g_typing.currentWord, c.word);
        SetRemainder(c.entry);
        EXPECT_STREQ(g_typing.remainder, c.remainder) << c.entry;
    }
}

TEST_F(TypingTest, EntryKinds) {
    struct { const char* entry; int suffix, abbreviation; } cases[] = {
        {"-ing", 1, 0}, {"btw==by the way", 0, 1}, {"b==be", 0, 1}, {"ab==about", 0, 1},
        {"abcd==x", 0, 0}, {"==", 0, 0}, {"a", 0, 0}, {"", 0, 0}, {"hello", 0, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(IsSuffixEntry(c.entry), c.suffix) << c.entry;
        EXPECT_EQ(IsAbbreviationEntry(c.entry), c.abbreviation) << c.entry;
    }
}

TEST_F(TypingTest, KeyFlagsFollowTheSettingsAndTheList) {
    // completion key, number keys, horizontal, list shown, entries in it, Shift held, answer
    struct { int lexoraKey, numbers, horizontal, visible, entries, shift; unsigned expected; } cases[] = {
        {32, 0, 1, 0, 0, 0, 1 | HF_SPACE_COMPLETES | HF_HORIZONTAL_LIST},
        {13, 0, 0, 1, 2, 0, 1 | HF_LIST_VISIBLE | HF_ENTER_COMPLETES},
        {9, 1, 0, 1, 2, 0, 1 | HF_LIST_VISIBLE | HF_TAB_COMPLETES | HF_NUMBER_KEYS},
        {9, 1, 0, 1, 2, 1, 1 | HF_LIST_VISIBLE | HF_TAB_COMPLETES},
        {32, 1, 0, 1, 0, 0, 1 | HF_SPACE_COMPLETES | HF_NUMBER_KEYS},   // shown but empty: withholds nothing
        {65, 0, 0, 0, 0, 0, 1},
    };
    for (auto c : cases) {
        g_settings.LexoraKey = c.lexoraKey;
        g_settings.UseNumbers = c.numbers;
        g_settings.HorizontalList = c.horizontal;
        DeskListClear();
        for (int i = 0; i < c.entries; i++) DeskListAdd("entry");
        DeskShowWindow(DESK_MAIN_WINDOW, c.visible);
        g_typing.shiftDown = c.shift;
        EXPECT_EQ(KeyFlags(1), c.expected) << c.lexoraKey;
    }
    // Bits other than the six keep what the query had; the six follow the state.
    g_typing.shiftDown = 0;
    g_settings.LexoraKey = 65;
    EXPECT_EQ(KeyFlags(0xFFFFFFFFu), 0xFFFFFFFFu & ~0xFC00u);
}

TEST_F(TypingTest, InjectKeysReleasesEachModifierAfterItsKey) {
    EXPECT_EQ(InjectKeys("%%160a%%032"), 6);
    const DeskKey expected[] = {{160, 0}, {'A', 0}, {'A', 1}, {160, 1}, {32, 0}, {32, 1}};
    ASSERT_EQ(g_fake.injectedCount, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(g_fake.injected[i].vk, expected[i].vk) << i;
        EXPECT_EQ(g_fake.injected[i].up, expected[i].up) << i;
    }
    EXPECT_EQ(g_fake.sendInputCalls, 1);
    EXPECT_EQ(Document(), "A ");
    EXPECT_EQ(RouteOwnKeysInFlight(), 0);   // every one of our keys went by the hook
    EXPECT_STREQ(g_typing.currentWord, "");   // and the engine never saw them
    EXPECT_EQ(InjectKeys(""), 0);
    EXPECT_EQ(g_fake.sendInputCalls, 1);
}

TEST_F(TypingTest, EditedSequencesGiveOneKeyUpPerElement) {
    struct { const char* sequence; int events; const char* document; } cases[] = {
        {"%%160%%162a", 6, "A"},   // two modifiers held for one key
        {"ab%%160", 6, "ab"},      // a trailing modifier is released at the end
        {"%%999x", 2, "x"},        // no key 999: left out
        {"%%12", 8, "12"},         // not an escape: % is its own key code (Left)
    };
    for (auto c : cases) {
        ResetFakeDesktop();
        EXPECT_EQ(InjectKeys(c.sequence), c.events) << c.sequence;
        EXPECT_EQ(g_fake.ownKeys, c.events) << c.sequence;
        EXPECT_EQ(Document(), c.document) << c.sequence;
    }
}

TEST_F(TypingTest, TextToKeysUsesTheLayoutAndKeepsEscapes) {
    struct { const char* text; const char* keys; } cases[] = {
        {"lo", "LO"},
        {"hone", "HONE"},
        {"Phone", "%%160PHONE"},
        {"by the way", "BY THE WAY"},
        {"a%%013b", "A%%013B"},
        {"caf\xe9", "CAF"},   // the layout cannot type it: left out
        {"1.", "1\xbe"},
    };
    char keys[2000];
    for (auto c : cases) {
        TextToKeys(c.text, keys, sizeof keys);
        EXPECT_STREQ(keys, c.keys) << c.text;
    }
    std::string longText(3000, 'a');
    EXPECT_EQ(TextToKeys(longText.c_str(), keys, sizeof keys), 1999);
}

TEST_F(TypingTest, SuffixKeysChangeYAndDropE) {
    struct { const char* completed; int space; const char* suffix; const char* keys; } cases[] = {
        {"happy", 1, "ness", "%%008%%008iNESS"},
        {"play", 1, "ing", "%%008ING"},
        {"make", 1, "ing", "%%008%%008ING"},
        {"make", 0, "ing", "%%008ING"},
        {"make", 1, "ness", "%%008NESS"},
        {"", 1, "ed", "%%008ED"},
        // y turns to i only after a consonant, and "ies" for a plain s.
        {"carry", 1, "ed", "%%008%%008iED"},
        {"carry", 1, "s", "%%008%%008ieS"},
        {"carry", 0, "s", "%%008ieS"},
        {"carry", 1, "ing", "%%008ING"},
        {"happy", 1, "ly", "%%008%%008iLY"},
        {"play", 1, "ed", "%%008ED"},
        {"boy", 1, "s", "%%008S"},
        {"y", 1, "s", "%%008S"},
        {"carry's", 1, "s", "%%008S"},
        // A final e goes before a vowel unless another e stands before it; then an e
        // starting the suffix is not typed twice.
        {"see", 1, "ing", "%%008ING"},
        {"agree", 1, "ed", "%%008D"},
        {"agree", 1, "ing", "%%008ING"},
        {"agree", 1, "ment", "%%008MENT"},
        {"e", 1, "ed", "%%008%%008ED"},
    };
    char keys[2000];
    for (auto c : cases) {
        CopyText(g_typing.lastCompletion, c.completed);
        g_settings.InsertSpaceAtEnd = c.space;
        SuffixKeys(c.suffix, keys, sizeof keys);
        EXPECT_STREQ(keys, c.keys) << c.completed << c.suffix;
    }
}

TEST_F(TypingTest, KeysFromTheHookAreUntrusted) {
    FakeType("hel");
    HandleKey(0x10000 | 'P', 0x7FFFF, KEY_DOWN);   // cut to 16 bits: P
    EXPECT_STREQ(g_typing.currentWord, "help");
    HandleKey('X', 0, 0);
    HandleKey('X', 0, 3);
    HandleKey(-1, -1, KEY_DOWN);
    EXPECT_STREQ(g_typing.currentWord, "help");
}

TEST_F(TypingTest, KeysAreDroppedWhileDisabled) {
    extern int g_disabled;
    g_disabled = 1;
    FakeType("hel");
    EXPECT_STREQ(g_typing.currentWord, "");
    EXPECT_EQ(Document(), "hel");
    g_disabled = 0;
}

// --- Learning ---------------------------------------------------------------------------

TEST_F(TypingTest, TypedWordsLongerThanTheMinimumAreLearned) {
    FakeType("then ");
    EXPECT_EQ(Frequency("T.TXT", "then"), 51);
    FakeType("the ");   // exactly MinAutoLearnLength: not learned
    EXPECT_EQ(Frequency("T.TXT", "the"), 100);
    FakeType("thenx ");   // a new word
    EXPECT_EQ(Frequency("T.TXT", "thenx"), 1);
    g_settings.MinAutoLearnLength = 1;
    FakeType("the ");
    EXPECT_EQ(Frequency("T.TXT", "the"), 101);
}

TEST_F(TypingTest, MarksTypedAfterAWordAreNotLearned) {
    struct { const char* typed; const char* file; const char* learned; int frequency; } cases[] = {
        {"thenx) ", "T.TXT", "thenx", 1},
        {"thenx\" ", "T.TXT", "thenx", 2},
        {"then) ", "T.TXT", "then", 51},
        {"the) ", "T.TXT", "the", 100},     // three letters once the mark is gone
        {"hen's ", "H.TXT", "hen's", 1},     // an apostrophe inside a word stays
        {"thenx:'", "T.TXT", "thenx", 2},   // no Space: not finished, not learned
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.typed);
        FakeType(c.typed);
        EXPECT_EQ(Frequency(c.file, c.learned), c.frequency);
    }
    std::string t = FileText("T.TXT");
    EXPECT_EQ(t.find(')'), std::string::npos) << t;
    EXPECT_EQ(t.find('"'), std::string::npos) << t;
}

TEST_F(TypingTest, CompletionsAreLearnedAndEnterOrTabAreNot) {
    FakeType("hel ");
    EXPECT_EQ(Frequency("H.TXT", "hello"), 91);
    ResetFakeDesktop();
    g_settings.LexoraKey = 13;
    FakeType("help");
    FakePress(VK_CODE_TAB);   // ends the word without learning
    EXPECT_EQ(Frequency("H.TXT", "help"), 80);
    FakeType("help");
    FakePress(VK_CODE_ENTER);   // completes: learned as a completion
    EXPECT_EQ(Frequency("H.TXT", "help"), 81);
}

TEST_F(TypingTest, NothingIsLearnedWithAutoLearnOff) {
    g_settings.EnableAutoLearn = 0;
    FakeType("hel then thenx ");
    EXPECT_EQ(Frequency("H.TXT", "hello"), 90);
    EXPECT_EQ(Frequency("T.TXT", "then"), 50);
    EXPECT_EQ(Frequency("T.TXT", "thenx"), -1);
    EXPECT_EQ(g_fake.threadStarts, 0);
}

TEST_F(TypingTest, OnlyWordsBeginningWithALetterReachAWorker) {
    g_fake.threadMode = FAKE_THREADS_HELD;
    struct { const char* word; int handed; } cases[] = {
        {"2nd", 0}, {"-ing", 0}, {"", 0}, {"\xe9t\xe9", 0}, {"'tis", 0}, {"then", 1}, {"zebra", 1},
    };
    for (auto c : cases) {
        int before = g_fake.threadStarts;
        char word[LEARN_WORD_CAPACITY];
        CopyText(word, c.word);
        Learn(word);
        EXPECT_EQ(g_fake.threadStarts - before, c.handed) << c.word;
        FakeRunHeldThreads();
        StopLearning();
    }
    char word[16] = "mixed";
    Learn(word);
    EXPECT_STREQ(word, "MIXED");   // upper-cased in the caller's buffer
}

TEST_F(TypingTest, ASuffixChosenFromTheKeyboardIsNotLearned) {
    FakeType("happ ");
    std::string before = FileText("-.TXT");
    int threads = g_fake.threadStarts;
    ASSERT_TRUE(SelectEntry("-ness"));
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "happiness ");
    EXPECT_EQ(g_fake.threadStarts, threads);
    EXPECT_EQ(FileText("-.TXT"), before);
}

TEST_F(TypingTest, AnAbbreviationFromTheMouseLearnsTheEntry) {
    FakeType("bt");
    ListDoubleClick();
    EXPECT_EQ(Document(), "by the way ");
    EXPECT_EQ(Frequency("B.TXT", "btw==by the way"), 51);
    EXPECT_EQ(Frequency("B.TXT", "btby the way"), -1);
}

TEST_F(TypingTest, TheSameWordTwiceIsLearnedTwice) {
    FakeType("then then ");
    EXPECT_EQ(Frequency("T.TXT", "then"), 52);
}

TEST_F(TypingTest, FiveWorkersAtATimeAndTheSixthWordIsDropped) {
    g_fake.threadMode = FAKE_THREADS_HELD;
    FakeType("thena thenb thenc thend thene thenf ");
    EXPECT_EQ(g_fake.threadStarts, 5);
    FakeRunHeldThreads();
    for (const char* w : {"thena", "thenb", "thenc", "thend", "thene"}) EXPECT_EQ(Frequency("T.TXT", w), 1) << w;
    EXPECT_EQ(Frequency("T.TXT", "thenf"), -1);
    // With the workers ended, the lowest ended slot takes the next word.
    FakeType("theng ");
    EXPECT_EQ(g_typing.slots[0].word, std::string("THENG"));
    StopLearning();   // waits for it: the word is in the file when the program ends
    EXPECT_EQ(Frequency("T.TXT", "theng"), 1);
    for (const LearnSlot& slot : g_typing.slots) EXPECT_EQ(slot.thread, nullptr);
}
