// Nothing typed into a password field is looked up, shown, spoken, learned or kept; the
// engine behaves as before once the focus is back in a normal field.
#include "tests/typing/typing_fixture.h"

#include <cstring>
#include <map>

#include "app/typing/key_router.h"

namespace {

const unsigned long NORMAL_FIELD = 10;   // the fake desktop's focus at the start
const unsigned long PASSWORD_FIELD = 20;

// How an application marks its password field.
struct Marking {
    const char* name;
    int passwordStyle;   // ES_PASSWORD on the focused control
    int protectedState;  // its accessible object says protected
    int silent;          // it raises no focus event
};
const Marking kMarkings[] = {
    {"edit control with ES_PASSWORD", 1, 0, 0},
    {"ES_PASSWORD, no focus event", 1, 0, 1},
    {"accessible element marked protected", 0, 1, 0},
    {"both", 1, 1, 0},
};

class PrivacyTest : public TypingTest {
protected:
    void Focus(const Marking& m, unsigned long control) {
        g_fake.focusSilent = m.silent;
        int password = control == PASSWORD_FIELD;
        FakeFocus(control, password && m.passwordStyle, password && m.protectedState);
    }
    std::map<std::string, std::string> WordFiles() {
        std::map<std::string, std::string> files;
        for (const char* name : {"H.TXT", "T.TXT", "B.TXT", "M.TXT", "P.TXT", "-.TXT"}) files[name] = FileText(name);
        return files;
    }
    // Types text one character at a time; false at the first character after which a list,
    // the inline window or a lookup's match shows.
    bool TypeShowingNothing(const char* text) {
        for (const char* p = text; *p; p++) {
            char one[2] = {*p, 0};
            FakeType(one);
            if (ListShown() || InlineShown() || g_typing.currentWord[0] || g_typing.remainder[0]) {
                ADD_FAILURE() << "shown after '" << *p << "' of \"" << text << "\": " << List();
                return false;
            }
        }
        return true;
    }
};

// Words that would complete, be learned, get a space after their full stop, or expand.
const char kSentence[] = "Then hel help, thenx bt hel. zorblax ";

TEST_F(PrivacyTest, APasswordFieldShowsLearnsAndSpeaksNothing) {
    for (const Marking& m : kMarkings) {
        SCOPED_TRACE(m.name);
        ResetFakeDesktop();
        g_fake.speech.exists = 1;   // a speech program that answers at once
        g_settings.SpeakEnabled = 1;
        g_settings.SpeakSelection = 1;
        g_settings.UseNumbers = 1;
        auto before = WordFiles();
        Focus(m, PASSWORD_FIELD);
        EXPECT_TRUE(TypeShowingNothing(kSentence));
        FakePress('2');
        FakePress(VK_CODE_BACK);
        FakePress(VK_CODE_ESCAPE);
        FakeRunPosted();
        EXPECT_STREQ(FakeSpokenTexts(), "");
        // Every key reached the field as typed: nothing completed, expanded or added.
        EXPECT_EQ(Document(), kSentence);
        EXPECT_EQ(g_fake.sendInputCalls, 0);
        EXPECT_EQ(g_fake.threadStarts, 0);
        EXPECT_EQ(WordFiles(), before);
        EXPECT_STREQ(g_speech.pendingWord, "");
        EXPECT_STREQ(g_typing.lastCompletion, "");
        EXPECT_EQ(RouteQueuedKeys(), 0);
        // The same keys in a normal field speak: the speech program was there to hear.
        Focus(m, NORMAL_FIELD);
        FakeType("hel");
        FakeRunPosted();
        EXPECT_STRNE(FakeSpokenTexts(), "");
    }
}

TEST_F(PrivacyTest, KeysQueuedBehindABusyEngineGoByTheEngineToo) {
    for (const Marking& m : kMarkings) {
        SCOPED_TRACE(m.name);
        ResetFakeDesktop();
        auto before = WordFiles();
        Focus(m, PASSWORD_FIELD);
        g_fake.engineBehind = 1;
        FakeType(kSentence);
        FakeCatchUp();
        EXPECT_EQ(Document(), kSentence);
        EXPECT_FALSE(ListShown());
        EXPECT_EQ(g_fake.threadStarts, 0);
        EXPECT_EQ(WordFiles(), before);
    }
}

TEST_F(PrivacyTest, BackInANormalFieldEverythingWorksAgain) {
    for (const Marking& m : kMarkings) {
        SCOPED_TRACE(m.name);
        ResetFakeDesktop();
        int hello = Frequency("H.TXT", "hello"), thenx = Frequency("T.TXT", "thenx");
        Focus(m, PASSWORD_FIELD);
        FakeType("Secret thenx ");
        Focus(m, NORMAL_FIELD);
        FakeType("Hel");
        EXPECT_TRUE(ListShown());
        EXPECT_EQ(List(), "hello,help,held,helmet,");
        FakePress(VK_CODE_SPACE);
        FakeType("thenx ");
        // The capital: the Shift typed in the password field was followed.
        EXPECT_EQ(Document(), "Secret thenx Hello thenx ");
        EXPECT_EQ(Frequency("H.TXT", "hello"), hello + 1);
        EXPECT_EQ(Frequency("T.TXT", "thenx"), thenx < 0 ? 1 : thenx + 1);   // once: from the normal field
        EXPECT_EQ(Frequency("S.TXT", "secret"), -1);
    }
}

// The focus moves into a password field while a word is on show, then the word is finished
// with each key that would complete or learn it.
TEST_F(PrivacyTest, AWordFinishedInAPasswordFieldIsNeitherCompletedNorLearned) {
    struct Finish { const char* name; int lexoraKey; int useNumbers; int key; const char* document; };
    const Finish finishes[] = {
        {"Space completes", 32, 0, VK_CODE_SPACE, "hello "},
        {"Space ends a typed word", 13, 0, VK_CODE_SPACE, "hello "},
        {"Enter completes", 13, 0, VK_CODE_ENTER, "hello\n"},
        {"a number key", 32, 1, '2', "hello2"},
    };
    for (const Marking& m : kMarkings) {
        for (const Finish& f : finishes) {
            SCOPED_TRACE(std::string(m.name) + ", " + f.name);
            ResetFakeDesktop();
            g_settings.LexoraKey = f.lexoraKey;
            g_settings.UseNumbers = f.useNumbers;
            auto before = WordFiles();
            FakeType("hel");
            ASSERT_TRUE(ListShown());
            Focus(m, PASSWORD_FIELD);
            // An application that says so ends the word at once; else its end finds out.
            if (!m.silent) {
                EXPECT_FALSE(ListShown());
            }
            FakeType("lo");
            FakePress(f.key);
            EXPECT_EQ(Document(), f.document);
            EXPECT_FALSE(ListShown());
            EXPECT_FALSE(InlineShown());
            EXPECT_EQ(g_fake.threadStarts, 0);
            EXPECT_EQ(WordFiles(), before);
        }
    }
}

TEST_F(PrivacyTest, TheFocusLeavesBetweenTheCompletionKeysDownAndUp) {
    auto before = WordFiles();
    FakeType("hel");
    FakeKeyEvent(VK_CODE_SPACE, 1);   // withheld: it completes on its key-up
    FakeFocus(PASSWORD_FIELD, 1, 0);
    FakeKeyEvent(VK_CODE_SPACE, 0);
    EXPECT_EQ(Document(), "hel ");   // the Space is typed, not the completion
    EXPECT_EQ(WordFiles(), before);
    EXPECT_EQ(RouteOwnKeysInFlight(), 0);
}

TEST_F(PrivacyTest, ACompletionCannotBeUndoneIntoAPasswordField) {
    FakeType("hel");
    FakePress(VK_CODE_SPACE);
    ASSERT_EQ(Document(), "hello ");
    FakeFocus(PASSWORD_FIELD, 1, 0);
    FakePress(VK_CODE_ESCAPE);
    FakePress(VK_CODE_BACK);
    EXPECT_EQ(Document(), "hello");   // the Backspace alone: no undo typed its keys
    EXPECT_FALSE(ListShown());
}

TEST_F(PrivacyTest, AProtectedReportCountsOnlyForTheControlThatHasTheFocus) {
    // A report about a window that no longer has the focus does not make a field private.
    g_fake.focusSilent = 1;
    FakeFocus(NORMAL_FIELD, 0, 0);
    RouteUiBegin();
    OnFocusReport(FOCUS_PROTECTED, PASSWORD_FIELD);
    RouteUiEnd();
    FakeType("hel");
    EXPECT_TRUE(ListShown());
    // A plain report for the same window ends its protection.
    FakeFocus(PASSWORD_FIELD, 0, 0);
    g_fake.focusSilent = 0;
    FakeFocus(PASSWORD_FIELD, 0, 1);
    EXPECT_FALSE(ListShown());
    FakeFocus(PASSWORD_FIELD, 0, 0);
    FakeType(" hel");
    EXPECT_TRUE(ListShown());
}

}  // namespace
