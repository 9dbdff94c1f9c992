// What a user does and sees: the document text and the list after each key.
#include "app/typing/key_router.h"
#include "tests/typing/typing_fixture.h"

#include <cstring>

#include "app/state/settings.h"
#include "shared/lexora_protocol.h"

TEST_F(TypingTest, TypingShowsMatchesBelowWhereTheWordBegan) {
    FakeType("h");
    EXPECT_TRUE(ListShown());
    FakeType("el");
    EXPECT_EQ(Document(), "hel");
    EXPECT_EQ(List(), "hello,help,held,helmet,");
    EXPECT_EQ(Selected(), "hello");
    EXPECT_STREQ(g_typing.remainder, "lo");
    EXPECT_TRUE(InlineShown());
    DeskRect list;
    DeskWindowRect(DESK_MAIN_WINDOW, &list);
    // The document starts at (100, 200) with a 16-pixel caret: 10 pixels below its bottom.
    EXPECT_EQ(list.left, 100);
    EXPECT_EQ(list.top, 200 + 16 + 10);
}

TEST_F(TypingTest, MoveWithCaretFollowsEveryKey) {
    g_settings.AllignOnWords = 2;
    FakeType("hel");
    DeskRect list;
    DeskWindowRect(DESK_MAIN_WINDOW, &list);
    EXPECT_EQ(list.left, 100 + 2 * FAKE_CHAR_WIDTH);   // the caret before the l was handled
}

struct CompletionCase {
    const char* typed;
    int lexoraKey;
    int completeWith;   // key pressed after typing
    const char* document;
};

TEST_F(TypingTest, CompletionKeysTypeTheRestOfTheWord) {
    const CompletionCase cases[] = {
        {"hel", 32, 32, "hello "},
        {"Hel", 32, 32, "Hello "},
        {"hel", 13, 13, "hello "},
        {"hel", 9, 9, "hello "},
        {"hello", 32, 32, "hello "},   // the entry equals the word: only the space is typed
        {"hel", 13, 32, "hel "},       // Space is no completion key here: it ends the word
        {"xyz", 32, 32, "xyz "},       // nothing matches: Space reaches the document
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ResetFakeDesktop();
        g_settings.LexoraKey = c.lexoraKey;
        FakeType(c.typed);
        FakePress(c.completeWith);
        EXPECT_EQ(Document(), c.document);
    }
}

TEST_F(TypingTest, SpaceCompletionIsWithheldAndOffersTheSuffixes) {
    FakeType("hel");
    int withheld = g_fake.withheldKeys;
    FakePress(VK_CODE_SPACE);
    // Both events: the list is on show when each is asked about.
    EXPECT_EQ(g_fake.withheldKeys, withheld + 2);
    EXPECT_EQ(Document(), "hello ");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(List(), "-ed,-ing,-ness,");
    EXPECT_STREQ(g_typing.currentWord, "");
    EXPECT_EQ(g_typing.justCompleted, 1);
    EXPECT_EQ(RouteOwnKeysInFlight(), 0);
    // The suffix list shows where the word's list was.
    DeskRect list;
    DeskWindowRect(DESK_MAIN_WINDOW, &list);
    EXPECT_EQ(list.left, 100);
}

TEST_F(TypingTest, WithoutSuffixesTheListHidesAfterACompletion) {
    g_settings.ShowSuffixes = 0;
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "hello ");
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(InlineShown());
}

TEST_F(TypingTest, NumberKeysChooseUnlessShiftIsHeldOrJustReleased) {
    g_settings.UseNumbers = 1;
    FakeType("hel");
    FakePress('2');
    EXPECT_EQ(Document(), "help ");

    ResetFakeDesktop();
    g_settings.UseNumbers = 1;
    FakeType("hel");
    FakePress('0');   // 0 and numbers past the last entry choose nothing
    FakePress('9');
    EXPECT_EQ(Document(), "hel");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(List(), "hello,help,held,helmet,");

    FakeKeyEvent(VK_CODE_LSHIFT, 1);
    FakePress('3');   // with Shift held, 3 is typed
    EXPECT_EQ(Document(), "hel#");
    FakeKeyEvent(VK_CODE_LSHIFT, 0);
    FakePress(8);
    EXPECT_EQ(Document(), "hel");
    EXPECT_TRUE(ListShown());

    FakeAdvance(SHIFT_HOLD_OFF_MS - 1);   // just short of the hold-off's end
    FakePress('3');
    EXPECT_EQ(Document(), "hel3");
    FakePress(8);
    FakeAdvance(1);   // from here the number keys choose again
    FakePress('3');
    EXPECT_EQ(Document(), "held ");
}

TEST_F(TypingTest, ArrowsPageEighteenMatchesBySeven) {
    FakeType("par");
    EXPECT_EQ(List(), "paraa,parab,parac,parad,parae,paraf,parag,");
    for (int i = 0; i < 6; i++) FakePress(VK_CODE_RIGHT);
    EXPECT_EQ(Selected(), "parag");
    EXPECT_STREQ(g_typing.remainder, "ag");
    FakePress(VK_CODE_RIGHT);   // past the page's last entry: matches 8 to 14
    EXPECT_EQ(List(), "parah,parai,paraj,parak,paral,param,paran,");
    EXPECT_EQ(Selected(), "parah");
    EXPECT_EQ(g_typing.pageStart, 8);
    for (int i = 0; i < 7; i++) FakePress(VK_CODE_RIGHT);
    EXPECT_EQ(List(), "parao,parap,paraq,parar,");   // 15 to 18: the store gives 18
    for (int i = 0; i < 5; i++) FakePress(VK_CODE_RIGHT);
    EXPECT_EQ(Selected(), "parar");   // the last page: the selection stays on its last entry
    for (int i = 0; i < 4; i++) FakePress(VK_CODE_LEFT);
    EXPECT_EQ(List(), "parah,parai,paraj,parak,paral,param,paran,");
    EXPECT_EQ(Selected(), "paran");
    EXPECT_EQ(Document(), "par");   // the moving arrows never reach the document
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "paran ");
}

TEST_F(TypingTest, UpOnTheFirstEntryOfTheFirstPageStays) {
    g_settings.HorizontalList = 0;
    FakeType("par");
    FakePress(VK_CODE_UP);
    EXPECT_EQ(Selected(), "paraa");
    EXPECT_EQ(g_typing.pageStart, 1);
    FakePress(VK_CODE_DOWN);
    EXPECT_EQ(Selected(), "parab");
}

TEST_F(TypingTest, TheArrowAcrossTheListEndsTheWord) {
    struct { int horizontal; int arrow; } cases[] = {{0, VK_CODE_RIGHT}, {0, VK_CODE_LEFT}, {1, VK_CODE_DOWN}, {1, VK_CODE_UP}};
    for (auto c : cases) {
        ResetFakeDesktop();
        g_settings.HorizontalList = c.horizontal;
        FakeType("hel");
        FakePress(c.arrow);
        EXPECT_FALSE(ListShown()) << c.arrow;
        EXPECT_STREQ(g_typing.currentWord, "");
    }
}

TEST_F(TypingTest, BackspaceRightAfterACompletionReopensTheList) {
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    FakePress(8);
    EXPECT_EQ(Document(), "hello");
    EXPECT_STREQ(g_typing.currentWord, "hello");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(List(), "hello,");
    FakePress(8);
    EXPECT_EQ(Document(), "hell");
    EXPECT_EQ(List(), "hello,");
}

TEST_F(TypingTest, BackspaceShortensTheWordAndEndsItAtTheFirstCharacter) {
    FakeType("helm");
    EXPECT_EQ(List(), "helmet,");
    FakePress(8);
    EXPECT_EQ(List(), "hello,help,held,helmet,");
    FakePress(8);
    FakePress(8);   // a two-character word looks up its first character
    EXPECT_STREQ(g_typing.currentWord, "h");
    EXPECT_TRUE(ListShown());
    FakePress(8);   // a one-character word: the list goes
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Document(), "");
}

TEST_F(TypingTest, BackspaceBringsMatchesBackAfterAWordWithoutMatches) {
    FakeType("helx");
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(InlineShown());
    FakePress(8);
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(List(), "hello,help,held,helmet,");
}

TEST_F(TypingTest, EscapeRightAfterACompletionUndoesIt) {
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    ASSERT_EQ(Document(), "hello ");
    FakePress(VK_CODE_ESCAPE);
    EXPECT_EQ(Document(), "hel");
    EXPECT_STREQ(g_typing.currentWord, "hel");
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(List(), "hello,help,held,helmet,");
    EXPECT_EQ(Selected(), "hello");
    EXPECT_EQ(RouteOwnKeysInFlight(), 0);
    EXPECT_EQ(g_typing.justCompleted, 0);
    FakePress(VK_CODE_RIGHT);
    FakePress(VK_CODE_SPACE);   // another choice
    EXPECT_EQ(Document(), "help ");
}

TEST_F(TypingTest, EscapeWhileTypingOnlyDismissesTheList) {
    FakeType("hel");
    FakePress(VK_CODE_ESCAPE);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Document(), "hel");
    FakePress(VK_CODE_ESCAPE);   // nothing to undo
    EXPECT_EQ(Document(), "hel");
}

TEST_F(TypingTest, EscapeUndoWithoutBackspaceUndoOnlyDeletes) {
    g_settings.AllowVkBackUndo = 0;
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    FakePress(VK_CODE_ESCAPE);
    EXPECT_EQ(Document(), "hel");
    EXPECT_FALSE(ListShown());
}

TEST_F(TypingTest, PunctuationAfterACompletionMovesBeforeTheSpace) {
    for (int space = 0; space <= 1; space++) {
        SCOPED_TRACE(space);
        ResetFakeDesktop();
        g_settings.InsertSpaceAtEnd = space;
        FakeType("hel");
        FakePress(VK_CODE_SPACE);
        FakeType(".");
        EXPECT_EQ(Document(), "hello. ");
        EXPECT_FALSE(ListShown());
        EXPECT_EQ(g_typing.justCompleted, 0);
    }
    const char* marks[] = {",", ";", "?", "!"};
    for (const char* mark : marks) {
        SCOPED_TRACE(mark);
        ResetFakeDesktop();
        FakeType("hel ");
        FakeType(mark);
        EXPECT_EQ(Document(), std::string("hello") + mark + " ");
    }
}

TEST_F(TypingTest, PunctuationWhileTypingGetsASpace) {
    FakeType("hel.");
    EXPECT_EQ(Document(), "hel. ");
    EXPECT_FALSE(ListShown());
    FakeType("x.");   // no list and no completion: nothing is added
    EXPECT_EQ(Document(), "hel. x.");
}

TEST_F(TypingTest, PunctuationFollowsTheStoredKeySequence) {
    FakeType("hel .");   // none stored, as after a start in INI mode: the seeded one
    EXPECT_EQ(Document(), "hello. ");
    ResetFakeDesktop();
    FakeSetSetting("190", "%%008%%190");   // no space after the full stop
    FakeType("hel .");
    EXPECT_EQ(Document(), "hello.");
    ResetFakeDesktop();
    FakeSetSetting("190", "");   // an empty sequence: the mark stays where it was typed
    FakeType("hel .");
    EXPECT_EQ(Document(), "hello .");
}

struct SuffixCase {
    const char* typed;
    const char* suffix;
    const char* document;
};

TEST_F(TypingTest, SuffixesJoinTheCompletedWord) {
    const SuffixCase cases[] = {
        {"happ", "-ness", "happiness "},
        {"happ", "-ing", "happying "},   // -ing begins with i: the y stays
        {"mak", "-ing", "making "},
        {"mak", "-ness", "makeness "},
        {"pla", "-ing", "playing "},
        {"hel", "-ed", "helloed "},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + c.suffix);
        ASSERT_TRUE(TypeAndOfferSuffix(c.typed, c.suffix));
        EXPECT_EQ(std::string(g_typing.remainder), c.suffix + 1);
        FakePress(VK_CODE_SPACE);
        EXPECT_EQ(Document(), c.document);
        EXPECT_FALSE(ListShown());   // no further suffix list
        EXPECT_EQ(g_typing.suffixCompleted, 1);
    }
}

TEST_F(TypingTest, SuffixesFollowEnglishSpelling) {
    static const char* const kA[] = {"agree 50"};
    static const char* const kB[] = {"boy 50"};
    static const char* const kC[] = {"carry 50"};
    static const char* const kS[] = {"see 50"};
    static const char* const kSuffixes[] = {"-ed 30", "-ing 40", "-ly 20", "-ness 50", "-s 60"};
    WriteWordFile("A.TXT", kA, 1);
    WriteWordFile("B.TXT", kB, 1);
    WriteWordFile("C.TXT", kC, 1);
    WriteWordFile("S.TXT", kS, 1);
    WriteWordFile("-.TXT", kSuffixes, 5);
    const SuffixCase cases[] = {
        {"happ", "-ly", "happily "},
        {"carr", "-ed", "carried "},
        {"carr", "-s", "carries "},
        {"carr", "-ing", "carrying "},
        {"pla", "-ed", "played "},
        {"pla", "-s", "plays "},
        {"bo", "-s", "boys "},
        {"se", "-ing", "seeing "},
        {"agr", "-ed", "agreed "},
        {"agr", "-ing", "agreeing "},
        {"mak", "-s", "makes "},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + c.suffix);
        ASSERT_TRUE(TypeAndOfferSuffix(c.typed, c.suffix));
        FakePress(VK_CODE_SPACE);
        EXPECT_EQ(Document(), c.document);
        // The last completion is the word as it now stands in the document.
        EXPECT_EQ(std::string(g_typing.lastCompletion) + " ", c.document);
    }
}

TEST_F(TypingTest, EscapeAfterASuffixPutsTheWordBackAsItWasCompleted) {
    static const char* const kC[] = {"carry 50"};
    static const char* const kSuffixes[] = {"-ed 30", "-ing 40", "-ness 50", "-s 60"};
    WriteWordFile("C.TXT", kC, 1);
    WriteWordFile("-.TXT", kSuffixes, 4);
    struct { const char* typed; const char* suffix; int space; const char* undone; } cases[] = {
        {"happ", "-ness", 1, "happy "},   // the i goes and the y comes back
        {"carr", "-s", 1, "carry "},
        {"mak", "-ing", 1, "make "},      // the dropped e comes back
        {"pla", "-ed", 1, "play "},
        {"hel", "-ing", 1, "hello "},
        {"happ", "-ness", 0, "happy"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.typed) + c.suffix);
        ResetFakeDesktop();
        g_settings.InsertSpaceAtEnd = c.space;
        FakeType(c.typed);
        FakePress(VK_CODE_SPACE);
        FakePress(VK_CODE_LEFT);   // a Space right away would be the user's own
        ASSERT_TRUE(SelectEntry(c.suffix));
        FakePress(VK_CODE_SPACE);
        FakePress(VK_CODE_ESCAPE);
        EXPECT_EQ(Document(), c.undone);
        // Ready for another suffix, and a second Escape undoes the word itself.
        EXPECT_TRUE(ListShown());
        EXPECT_EQ(List().substr(0, 1), "-");
        EXPECT_EQ(g_typing.justCompleted, 1);
        FakePress(VK_CODE_ESCAPE);
        EXPECT_EQ(Document(), c.typed);
        EXPECT_STREQ(g_typing.currentWord, c.typed);
    }
}

TEST_F(TypingTest, AbbreviationIsReplacedByItsExpansion) {
    FakeType("bt");
    EXPECT_EQ(Selected(), "btw==by the way");
    EXPECT_STREQ(g_typing.remainder, "by the way");
    EXPECT_EQ(g_fake.inlineText, std::string("by the way"));
    FakePress(VK_CODE_SPACE);
    EXPECT_EQ(Document(), "by the way ");
    EXPECT_STREQ(g_typing.lastCompletion, "by the way");
    EXPECT_STREQ(g_typing.lastPrefix, "bt");
}

TEST_F(TypingTest, ControlWithALetterIsIgnored) {
    FakeKeyEvent(VK_CODE_LCONTROL, 1);
    FakePress('H');
    EXPECT_FALSE(ListShown());
    EXPECT_STREQ(g_typing.currentWord, "");
    FakeKeyEvent(VK_CODE_LCONTROL, 0);
    FakeType("hel");
    EXPECT_STREQ(g_typing.currentWord, "hel");
}

TEST_F(TypingTest, LessThanGreaterThanAndTheUnshiftedOneEndTheWord) {
    const char* marks[] = {"<", ">", "1"};
    for (const char* mark : marks) {
        SCOPED_TRACE(mark);
        ResetFakeDesktop();
        FakeType("hel");
        FakeType(mark);
        EXPECT_STREQ(g_typing.currentWord, "");
        EXPECT_FALSE(ListShown());
        FakeType(" ");   // no completion lands behind the mark
        EXPECT_EQ(Document(), std::string("hel") + mark + " ");
    }
}

TEST_F(TypingTest, ADigitAfterACompletionStaysWhenPunctuationFollows) {
    g_settings.UseNumbers = 0;
    FakeType("hel 1.");   // "hello " completed, then "1" and a full stop
    EXPECT_EQ(Document(), "hello 1.");
    EXPECT_EQ(g_typing.justCompleted, 0);
}

TEST_F(TypingTest, AWordAfterAnOpeningMarkGetsItsMatches) {
    const char* marks[] = {"(", "\"", "'", "[", "(\""};
    for (const char* mark : marks) {
        SCOPED_TRACE(mark);
        ResetFakeDesktop();
        FakeType(mark);
        FakeType("hel");
        EXPECT_STREQ(g_typing.currentWord, "hel");
        EXPECT_EQ(List(), "hello,help,held,helmet,");
        // The list stands where the word's first letter went, after the marks.
        DeskRect list;
        DeskWindowRect(DESK_MAIN_WINDOW, &list);
        EXPECT_EQ(list.left, 100 + (int)strlen(mark) * FAKE_CHAR_WIDTH);
        FakeType(" ");
        EXPECT_EQ(Document(), std::string(mark) + "hello ");
    }
    // Marks inside a word stay part of it.
    ResetFakeDesktop();
    FakeType("he'l");
    EXPECT_STREQ(g_typing.currentWord, "he'l");
}

TEST_F(TypingTest, AClickElsewhereForgetsTheWordAndTheCompletion) {
    FakeType("hel");
    FakeClick(MOUSE_LEFT, 900, 900);
    EXPECT_FALSE(ListShown());
    EXPECT_STREQ(g_typing.currentWord, "");
    FakeType("p");
    EXPECT_STREQ(g_typing.currentWord, "p");

    ResetFakeDesktop();
    FakeType("hel ");
    FakeClick(MOUSE_RIGHT, 900, 900);
    FakePress(VK_CODE_ESCAPE);   // nothing left to undo: the document is not touched
    EXPECT_EQ(Document(), "hello ");
    FakePress(8);
    EXPECT_EQ(Document(), "hello");
    EXPECT_FALSE(ListShown());
}

TEST_F(TypingTest, AClickOnTheListOrTheInlineWindowKeepsTheWord) {
    FakeType("hel");
    DeskRect list, inlineRect;
    DeskWindowRect(DESK_MAIN_WINDOW, &list);
    DeskWindowRect(DESK_INLINE_WINDOW, &inlineRect);
    FakeClick(MOUSE_LEFT, list.left, list.top);   // edges count as inside
    FakeClick(MOUSE_LEFT, inlineRect.right, inlineRect.bottom);
    FakeClick(3, 900, 900);                       // neither button
    EXPECT_TRUE(ListShown());
    EXPECT_STREQ(g_typing.currentWord, "hel");
    FakeAddTopWindow("Kavanto", DeskRect{0, 800, 1280, 1000}, 0);
    FakeClick(MOUSE_LEFT, 10, 900);
    EXPECT_STREQ(g_typing.currentWord, "hel");
}

TEST_F(TypingTest, TheCaretGoingAwayHidesTheListAfterATick) {
    FakeType("hel");
    OnCaret(CARET_DESTROYED, 0, 0, 0);
    EXPECT_TRUE(ListShown());
    EXPECT_TRUE(FakeTick(IDT_HIDE));
    EXPECT_FALSE(ListShown());
    FakeCaret(300, 200, 16);
    EXPECT_FALSE(FakeTimerRunning(IDT_HIDE));

    g_typing.menuOpen = 1;   // not while the context menu is open
    OnCaret(CARET_DESTROYED, 0, 0, 0);
    EXPECT_FALSE(FakeTimerRunning(IDT_HIDE));
}

TEST_F(TypingTest, DoubleClickOnTheListCompletesTheSelection) {
    FakeType("hel");
    DeskListSelect(1);
    ListSelectionChanged();
    EXPECT_STREQ(g_typing.remainder, "p");
    ListDoubleClick();
    EXPECT_EQ(Document(), "help ");
    EXPECT_EQ(List(), "-ed,-ing,-ness,");
}

TEST_F(TypingTest, HoverSelectsTheEntryUnderThePointer) {
    FakeType("hel");
    ListMouseMove(30, 5, 2);
    EXPECT_EQ(Selected(), "held");
    EXPECT_STREQ(g_typing.remainder, "d");
    EXPECT_EQ(g_fake.inlineText, std::string("d"));
    ListMouseMove(30, 5, 3);   // the pointer has not moved: nothing changes
    EXPECT_EQ(Selected(), "held");
    ListMouseMove(31, 5, 0x10000 | 3);   // outside the client area
    EXPECT_EQ(Selected(), "held");
}

// The list shown under a pointer at rest gets a move there from the system: it is no hover,
// and Space still completes the word typed.
TEST_F(TypingTest, AListShownUnderARestingPointerKeepsItsSelection) {
    g_fake.cursorX = 250;
    g_fake.cursorY = 240;
    FakeType("hel");
    ListMouseMove(250, 240, 1);
    EXPECT_EQ(Selected(), "hello");
    ListMouseMove(251, 240, 1);   // the user moves it
    EXPECT_EQ(Selected(), "help");
}

TEST_F(TypingTest, InlineDoubleClickCompletesAndAClickDoesNot) {
    FakeType("hel");
    InlineClick();
    EXPECT_EQ(Document(), "hel");
    EXPECT_STREQ(g_speech.pendingWord, "hello");
    InlineDoubleClick();
    EXPECT_EQ(Document(), "hello ");
}

TEST_F(TypingTest, DeleteFromTheContextMenuRemovesTheWord) {
    FakeType("hel");
    FakePress(VK_CODE_RIGHT);
    char entry[300];
    ASSERT_TRUE(ContextMenuEntry(entry, sizeof entry));
    EXPECT_STREQ(entry, "help");
    DeleteMenuEntry();
    EXPECT_EQ(Frequency("H.TXT", "help"), -1);
    EXPECT_EQ(List(), "hello,held,helmet,");
    EXPECT_EQ(Selected(), "hello");
    EXPECT_EQ(g_typing.selectedIndex, 0);
}

TEST_F(TypingTest, InlineWindowFitsTheCaretOrTheFontSize) {
    g_fake.documentX = 300;
    g_fake.documentY = 400;
    g_fake.caretHeight = 18;
    FakeReportCaret();
    FakeType("h");
    ASSERT_TRUE(InlineShown());
    DeskRect r;
    DeskWindowRect(DESK_INLINE_WINDOW, &r);
    EXPECT_EQ(r.left, 313);   // 5 pixels right of the caret, tops lined up
    EXPECT_EQ(r.top, 400);
    DeskRepaintInline();
    DeskWindowRect(DESK_INLINE_WINDOW, &r);
    EXPECT_EQ(r.bottom - r.top, 18);
    EXPECT_EQ(r.right - r.left, 18 + (int)strlen(g_typing.remainder) * FAKE_CHAR_WIDTH);
    EXPECT_EQ(InlineFontPoints(), 12);

    g_settings.FixedSizeInline = 0;
    FakeCaret(350, 400, 18);
    DeskRepaintInline();
    DeskWindowRect(DESK_INLINE_WINDOW, &r);
    EXPECT_EQ(r.bottom - r.top, 24);
    EXPECT_EQ(r.bottom, 400 + 18);   // bottoms lined up
}

TEST_F(TypingTest, TheWordStopsGrowingAtItsCapacity) {
    std::string many(450, 'q');
    FakeType(many.c_str());
    EXPECT_EQ(strlen(g_typing.currentWord), (size_t)WORD_CAPACITY - 1);
    EXPECT_FALSE(ListShown());
}

TEST_F(TypingTest, MagnifierGetsThePointerAtTheFirstCharacter) {
    g_settings.MagActive = 1;
    FakeAddTopWindow("The Magnifier", DeskRect{0, 0, 100, 100}, 0);
    FakeType("he");
    EXPECT_EQ(g_fake.cursorMoves, 1);
    EXPECT_EQ(g_fake.cursorX, 95);
    EXPECT_EQ(g_fake.cursorY, 198);
}
