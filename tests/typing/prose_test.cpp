// What ordinary typing meets: marks typed with Shift after a completion, a word typed in full,
// the user's own space after Lexora's, a lone hyphen, abbreviations undone, Ctrl+Backspace,
// suffixes chosen with the mouse, and an apostrophe right after a capital.
#include "tests/typing/typing_fixture.h"

#include <string>

#include "app/state/settings.h"

namespace {

void ShiftDown(void) { FakeKeyEvent(VK_CODE_LSHIFT, 1); }
void ShiftUp(void) { FakeKeyEvent(VK_CODE_LSHIFT, 0); }

}  // namespace

// The mark comes out as typed, whether Shift is let go before or after the mark's key.
TEST_F(TypingTest, AShiftedMarkAfterACompletionComesOutAsTyped) {
    struct Case { int vk; const char* document; int shiftUpFirst; } cases[] = {
        {VK_CODE_SLASH, "hello? ", 0}, {VK_CODE_SLASH, "hello? ", 1},
        {VK_CODE_1, "hello! ", 0},     {VK_CODE_1, "hello! ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document + std::string(c.shiftUpFirst ? " (Shift up first)" : ""));
        ResetFakeDesktop();
        g_settings.UseNumbers = 1;
        FakeType("hel");
        FakePress(VK_CODE_SPACE);
        ASSERT_EQ(Document(), "hello ");
        ShiftDown();
        FakeKeyEvent(c.vk, 1);
        if (c.shiftUpFirst) ShiftUp();
        FakeKeyEvent(c.vk, 0);
        if (!c.shiftUpFirst) ShiftUp();
        EXPECT_EQ(Document(), c.document);
    }
}

// A word typed in full that is on the page is the one Space completes: it adds the space only.
TEST_F(TypingTest, AWordTypedInFullIsTheOneSelected) {
    const char* const a[] = {"and 90", "an 50", "any 40"};
    WriteWordFile("A.TXT", a, 3);
    struct Case { const char* typed; const char* selected; const char* document; } cases[] = {
        {"an", "an", "an "},
        {"AN", "an", "AN "},
        {"a", "and", "and "},        // no entry is the word: the first is selected
        {"hel", "hello", "hello "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetFakeDesktop();
        FakeType(c.typed);
        EXPECT_EQ(Selected(), c.selected);
        FakePress(VK_CODE_SPACE);
        EXPECT_EQ(Document(), c.document);
    }
    // The others are an arrow away.
    ResetFakeDesktop();
    FakeType("an");
    FakePress(VK_CODE_RIGHT);
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "any ");
}

// Lexora's space after a mark or a completion, and the user's own right after it, make one.
TEST_F(TypingTest, TheUsersOwnSpaceAfterLexorasIsAbsorbedOnce) {
    FakeType("hel, then");
    EXPECT_EQ(Document(), "hel, then");

    ResetFakeDesktop();
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "hello ");
    EXPECT_FALSE(ListShown());   // the suffixes are put away
    FakePress(VK_CODE_SPACE);    // only once
    EXPECT_EQ(Document(), "hello  ");

    // Undo still takes the completion back.
    struct Case { int undoKey; const char* document; } undo[] = {{VK_CODE_ESCAPE, "hel"}, {VK_CODE_BACK, "hello"}};
    for (const Case& c : undo) {
        SCOPED_TRACE(c.undoKey);
        ResetFakeDesktop();
        FakeType("hel");
        FakePress(VK_CODE_SPACE);
        FakePress(VK_CODE_SPACE);
        FakePress(c.undoKey);
        EXPECT_EQ(Document(), c.document);
        EXPECT_TRUE(ListShown());
        EXPECT_STREQ(g_typing.currentWord, c.undoKey == VK_CODE_ESCAPE ? "hel" : "hello");
    }
}

// A hyphen typed as a word calls up no list; only a completion offers the suffixes.
TEST_F(TypingTest, ALoneHyphenShowsNoList) {
    FakeType("xyz - the");
    EXPECT_EQ(Document(), "xyz - the");
    ResetFakeDesktop();
    FakeType("-");
    EXPECT_FALSE(ListShown());
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "- ");
}

TEST_F(TypingTest, EscapeUndoOfAnAbbreviationGivesBackTheLettersTyped) {
    FakeType("bt");
    FakePress(VK_CODE_SPACE);
    ASSERT_EQ(Document(), "by the way ");
    FakePress(VK_CODE_ESCAPE);
    EXPECT_EQ(Document(), "bt");
    EXPECT_STREQ(g_typing.currentWord, "bt");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(Selected(), "btw==by the way");
}

// After Backspace right after an expansion nothing empty shows, and no key is withheld.
TEST_F(TypingTest, BackspaceAfterAnAbbreviationLeavesNoEmptyList) {
    g_settings.UseNumbers = 1;
    FakeType("bt");
    FakePress(VK_CODE_SPACE);
    FakePress(VK_CODE_BACK);
    EXPECT_EQ(Document(), "by the way");
    EXPECT_STREQ(g_typing.currentWord, "way");
    EXPECT_TRUE(!ListShown() || List() != "");
    FakeType(" 1 ");
    EXPECT_EQ(Document(), "by the way 1 ");
}

TEST_F(TypingTest, ControlBackspaceEndsTheWord) {
    FakeType("hel");
    FakeKeyEvent(VK_CODE_LCONTROL, 1);
    FakePress(VK_CODE_BACK);
    FakeKeyEvent(VK_CODE_LCONTROL, 0);
    EXPECT_FALSE(ListShown());
    EXPECT_STREQ(g_typing.currentWord, "");
}

TEST_F(TypingTest, ASuffixChosenWithTheMouseIsNotLearned) {
    FakeType("happ");
    FakePress(VK_CODE_SPACE);
    ASSERT_EQ(Document(), "happy ");
    ASSERT_TRUE(SelectEntry("-ness"));
    ListDoubleClick();
    StopLearning();
    EXPECT_EQ(Document(), "happiness ");
    EXPECT_EQ(Frequency("N.TXT", "ness"), -1);
    EXPECT_EQ(Frequency("N.TXT", "NESS"), -1);
}

// Typed quickly after a capital, the apostrophe is still an apostrophe.
TEST_F(TypingTest, AnApostropheRightAfterACapitalIsNoQuote) {
    g_fake.keyGapMs = 0;
    FakeType("It's ");
    StopLearning();
    EXPECT_EQ(Document(), "It's ");
    EXPECT_EQ(Frequency("I.TXT", "it's"), 1);
    EXPECT_EQ(Frequency("I.TXT", "it\"s"), -1);
}
