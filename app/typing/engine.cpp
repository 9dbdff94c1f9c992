// The keystroke engine: follows the word being typed from key events alone, and decides
// when to look up, complete, undo, fix punctuation and learn.
#include "app/typing/typing_core.h"

#include <cstring>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/typing/context.h"
#include "app/typing/desktop.h"
#include "app/typing/speech.h"
#include "shared/bounded.h"
#include "shared/key_decision.h"
#include "store/vocabank.h"

TypingState g_typing;

void ResetTypingState(void) { g_typing = TypingState{}; }

static void ClearCompletedFlags(void) {
    g_typing.justCompleted = 0;
    g_typing.suffixCompleted = 0;
}

static int ListBoxEntry(int index, char* out, int capacity) {
    if (index < 0) return 0;
    return DeskListText(index, out, capacity) >= 0;
}

// The speech step after a lookup that showed matches.
static void SpeakLookup(void) {
    if (!g_settings.SpeakEnabled) return;
    SetPendingWord2(g_typing.currentWord, g_typing.remainder);
    if (g_settings.SpeakSelection || g_settings.SpeakAll || !g_settings.SpeakOnComplete)
        SpeakWord(g_speech.pendingWord, 0);
}

void LookUpCurrentWord(void) {
    char nextLetters[MATCH_CAPACITY];   // the store gives them; the list has no use for them
    GetWordList(g_typing.currentWord, MATCH_COUNT, 0, g_typing.matches, MATCH_CAPACITY, nextLetters);
    ContextRankMatches(g_typing.previousWord, g_typing.currentWord, g_typing.matches, MATCH_CAPACITY);
}

int PredictionsOn(void) { return NextWordsOffered(g_settings); }

int ShowPredictions(void) {
    g_typing.predictionPending = 0;
    DeskKillTimer(IDT_PREDICT);
    if (!PredictionsOn() || !g_typing.previousWord[0] || !ContextHasNextWords(g_typing.previousWord)) return 0;
    g_typing.predictionPending = 1;
    DeskSetTimer(IDT_PREDICT, PREDICTION_DELAY_MS);
    return 1;
}

// IDT_PREDICT: the keyboard rested after the word.
static void ShowPendingPredictions(void) {
    DeskKillTimer(IDT_PREDICT);
    if (!g_typing.predictionPending) return;
    g_typing.predictionPending = 0;
    if (!PredictionsOn() || !g_typing.previousWord[0]) return;
    // The focus may have gone into a password field meanwhile, without a word of it told.
    if (g_typing.privateField || FocusIsPrivate()) return;
    char words[MATCH_CAPACITY];
    if (ContextPredict(g_typing.previousWord, words, sizeof words, PageSize()) == 0) return;
    if (strcmp(g_typing.previousWord, CONTEXT_SENTENCE_START) == 0) {
        // A sentence's first word, with its capital.
        for (char* p = words; *p; p++)
            if ((p == words || p[-1] == ',') && *p >= 'a' && *p <= 'z') *p = (char)(*p - 32);
    }
    CopyText(g_typing.matches, words);
    FindCaret();
    AnchorAtCaret();   // anchorPending stays: the next word anchors its own list
    if (FillPage(1, PageSize()) == 0) return;
    g_typing.pageStart = 1;
    g_typing.selectedIndex = 0;
    PlaceFilledList();
    DeskListSelect(-1);   // nothing is selected: the completion key chooses none of them
    g_typing.remainder[0] = 0;
    DeskShowWindow(DESK_INLINE_WINDOW, 0);
    g_typing.predicting = 1;
}

static int OnlyMarks(const char* word);

int IsSuffixListShown(void) {
    char entry[ENTRY_CAPACITY];
    return DeskWindowVisible(DESK_MAIN_WINDOW) && ListBoxEntry(g_typing.selectedIndex, entry, sizeof entry) &&
           entry[0] == '-';
}

// The entry the page starts on: the word typed so far when the page holds it (case aside), so
// the completion key adds only the space; else the first.
static void SelectOnNewPage(void) {
    char typed[WORD_CAPACITY], entry[ENTRY_CAPACITY], upper[ENTRY_CAPACITY];
    CopyText(typed, g_typing.currentWord);
    DeskUpperCase(typed);
    int chosen = 0;
    for (int i = 0; ListBoxEntry(i, entry, sizeof entry); i++) {
        CopyText(upper, entry);
        DeskUpperCase(upper);
        if (strcmp(upper, typed) == 0) {
            chosen = i;
            break;
        }
    }
    g_typing.selectedIndex = chosen;
    DeskListSelect(chosen);
    if (ListBoxEntry(chosen, entry, sizeof entry)) SetRemainder(entry);
}

// The first lookup of a word with matches anchors the list at the caret as it was before
// that key (the caret's event for the key comes after it).
static void AnchorWord(int x, int y, int height) {
    if (!g_typing.anchorPending) return;
    g_typing.anchorX = x;
    g_typing.anchorY = y;
    g_typing.anchoredHeight = height;
    DeskRect unused;
    int minimised = 0;
    if (g_settings.MagActive && DeskFindTopWindow("The Magnifier", &unused, &minimised)) {
        // A magnifier that follows the pointer then shows the caret and the list.
        int mx = g_typing.anchorX < 5 ? g_typing.anchorX : g_typing.anchorX - 5;
        DeskSetCursorPos(mx, g_typing.anchorY - 2);
    }
}

static void LookupAndShowAt(int x, int y, int height) {
    LookUpCurrentWord();
    if (FillPage(1, PageSize()) == 0) {
        // Nothing matches: the word stays, so Backspace can bring the matches back.
        SetRemainder("");
        DeskShowWindow(DESK_MAIN_WINDOW, 0);
        DeskShowWindow(DESK_INLINE_WINDOW, 0);
        return;
    }
    AnchorWord(x, y, height);
    if (g_settings.AllignOnWords == 2) AnchorAtCaret();
    PlaceFilledList();
    SelectOnNewPage();
    if (g_settings.ShowInline) {
        // An application that raises no caret events moves its caret with every key all the same.
        FindCaret();
        int ix, iy;
        InlinePosition(&ix, &iy);
        DeskMoveWindow(DESK_INLINE_WINDOW, ix, iy);
        DeskShowWindow(DESK_INLINE_WINDOW, 1);
    }
    g_typing.anchorPending = 0;
    SpeakLookup();
}

static void LookupAndShow(void) {
    if (OnlyMarks(g_typing.currentWord) && !g_typing.offeringSuffixes) {
        // A lone "-" or "(" is no word: no list (the suffix list comes only after a completion).
        SetRemainder("");
        DeskShowWindow(DESK_MAIN_WINDOW, 0);
        DeskShowWindow(DESK_INLINE_WINDOW, 0);
        return;
    }
    // A word begins: where is the caret, when the application's events tell nothing?
    if (g_typing.anchorPending && !g_typing.lookupDeferred) FindCaret();
    if (g_typing.moreKeysQueued) {
        // More keys are queued behind this one: only the last of a run of letters needs its
        // lookup. The caret before the run's first letter is where its list would go.
        if (!g_typing.lookupDeferred) {
            g_typing.deferredCaretX = g_typing.caretX;
            g_typing.deferredCaretY = g_typing.caretY;
            g_typing.deferredCaretHeight = g_typing.caretHeight;
        }
        g_typing.lookupDeferred = 1;
        return;
    }
    g_typing.lookupDeferred = 0;
    LookupAndShowAt(g_typing.caretX, g_typing.caretY, g_typing.caretHeight);
}

void EngineFlushLookup(void) {
    if (!g_typing.lookupDeferred) return;
    g_typing.lookupDeferred = 0;
    LookupAndShowAt(g_typing.deferredCaretX, g_typing.deferredCaretY, g_typing.deferredCaretHeight);
}

static void ShiftKey(int down) {
    g_typing.shiftDown = down;
    if (down) return;
    g_typing.shiftReleased = 1;
    g_typing.shiftReleasedAt = g_typing.eventTime;
}

int ShiftHoldOffAt(unsigned time) {
    if (g_typing.shiftDown) return 1;
    return g_typing.shiftReleased && time - g_typing.shiftReleasedAt < (unsigned)SHIFT_HOLD_OFF_MS;
}

unsigned NumberKeysFrom(void) {
    if (g_typing.shiftDown || !g_typing.shiftReleased) return 0;
    unsigned from = g_typing.shiftReleasedAt + SHIFT_HOLD_OFF_MS;
    return from ? from : 1;
}

static void ChooseEntry(int vk, int down) {
    if (down) {
        g_typing.choiceKeyDown = vk;
        return;
    }
    g_typing.choiceKeyDown = 0;
    char entry[ENTRY_CAPACITY];
    int have = 0;
    if (vk >= '0' && vk <= '9' && vk != g_settings.LexoraKey) {
        int n = vk - '0';
        if (DeskWindowVisible(DESK_MAIN_WINDOW) && n >= 1 && n <= DeskListCount() &&
            ListBoxEntry(n - 1, entry, sizeof entry)) {
            SetRemainder(entry);
            have = 1;
        }
    } else {
        have = ListBoxEntry(g_typing.selectedIndex, entry, sizeof entry);
    }
    if (have) {
        CompleteWith(entry, FROM_KEYBOARD);
    } else if (g_typing.predicting) {
        // No next word has this number: the digit is text, as it is with no list.
        HideList();
        ClearCompletedFlags();   // the completion is no longer the last thing typed
        g_typing.spaceAdded = 0;
        g_typing.previousWord[0] = 0;
        char digit[2] = {(char)vk, 0};
        InjectKeys(digit);
    } else if (g_typing.justCompleted)
        OfferSuffixes(FROM_KEYBOARD);
}

static void WordEndingKey(int vk, int down) {
    if (!down) return;
    if (vk == VK_CODE_SPACE) {
        char word[WORD_CAPACITY];
        CopyText(word, g_typing.currentWord);
        Learn(word);
    } else {
        g_typing.previousWord[0] = 0;   // a new line or field: the word before is no context
    }
    HideList();
    ClearCompletedFlags();
    if (vk == VK_CODE_SPACE) ShowPredictions();
}

static void Punctuation(int vk, int down, int shifted) {
    int sentenceEnd = shifted ? (vk == VK_CODE_SLASH || vk == VK_CODE_1) : vk == VK_CODE_PERIOD;
    if (!DeskWindowVisible(DESK_MAIN_WINDOW) && !g_typing.justCompleted) {
        if (down && g_typing.currentWord[0]) g_typing.markAfterWord = sentenceEnd ? MARK_SENTENCE : MARK_CLAUSE;
        return;
    }
    if (down) return;
    g_typing.suffixCompleted = 0;
    HideList();
    if (g_typing.justCompleted) {
        FixPunctuation(vk, shifted);
    } else {
        InjectKeys(KEYS_SPACE);   // the word ends here; the punctuation wants a space after it
        g_typing.spaceAdded = 1;
    }
    g_typing.justCompleted = 0;
    // A sentence ends: after the space typed for it, the words that begin sentences.
    if (sentenceEnd && g_typing.spaceAdded) {
        CopyText(g_typing.previousWord, CONTEXT_SENTENCE_START);
        ShowPredictions();
    }
}

static void Backspace(int down) {
    if (!down) return;
    g_typing.lookupDeferred = 0;   // the shortened word gets a lookup of its own
    if (g_settings.AllowVkBackUndo && g_typing.justCompleted) RestoreLastCompletion();
    g_typing.selectedIndex = 0;
    g_typing.pageStart = 1;
    ClearCompletedFlags();
    if (g_settings.AllignOnWords == 2) AnchorAtCaret();
    int length = (int)strlen(g_typing.currentWord);
    if (length < 2) {
        HideList();   // deleting the first character ends the word
        return;
    }
    g_typing.currentWord[length - 1] = 0;
    if (g_typing.moreKeysQueued) {
        // More keys follow (Backspaces in a row, an undo's): the last of them looks up.
        g_typing.deferredCaretX = g_typing.caretX;
        g_typing.deferredCaretY = g_typing.caretY;
        g_typing.deferredCaretHeight = g_typing.caretHeight;
        g_typing.lookupDeferred = 1;
        return;
    }
    LookUpCurrentWord();
    if (FillPage(1, PageSize()) == 0) {
        // No matches: nothing shows (an empty list would still take keys), the word stays.
        DeskListClear();
        SetRemainder("");
        DeskShowWindow(DESK_MAIN_WINDOW, 0);
        DeskShowWindow(DESK_INLINE_WINDOW, 0);
        return;
    }
    PlaceFilledList();
    DeskShowWindow(DESK_INLINE_WINDOW, g_settings.ShowInline == 1);
    SelectOnNewPage();
    SpeakLookup();
}

static void MoveSelection(int forward) {
    StopSpeechTimers(STOP_SPEAK_ALL_TIMER);
    int count = DeskListCount();
    if (count <= 0) return;
    int page = PageSize();
    if (forward) {
        if (g_typing.selectedIndex < count - 1) {
            g_typing.selectedIndex++;
        } else if (FillPage(g_typing.pageStart + page, g_typing.pageStart + 2 * page - 1) > 0) {
            g_typing.pageStart += page;
            g_typing.selectedIndex = 0;
        } else {
            g_typing.selectedIndex = count - 1;
        }
    } else {
        if (g_typing.selectedIndex > 0) {
            g_typing.selectedIndex--;
        } else {
            int added = FillPage(g_typing.pageStart - page, g_typing.pageStart - 1);
            if (added > 0) {
                g_typing.pageStart -= page;
                g_typing.selectedIndex = added - 1;
            }
        }
    }
    DeskListSelect(g_typing.selectedIndex);
    char entry[ENTRY_CAPACITY];
    if (ListBoxEntry(g_typing.selectedIndex, entry, sizeof entry)) SetRemainder(entry);
    if (g_settings.SpeakEnabled) {
        SetPendingWord2(g_typing.currentWord, g_typing.remainder);
        if (g_settings.SpeakSelection) SpeakWord(g_speech.pendingWord, 1);
    }
}

static void ArrowKey(int vk, int down) {
    if (!down) return;
    int horizontal = g_settings.HorizontalList != 0;
    int along = horizontal ? (vk == VK_CODE_LEFT || vk == VK_CODE_RIGHT)
                           : (vk == VK_CODE_UP || vk == VK_CODE_DOWN);
    if (!along) {
        HideList();
        ClearCompletedFlags();
        return;
    }
    MoveSelection(vk == (horizontal ? VK_CODE_RIGHT : VK_CODE_DOWN));
}

static void EscapeKey(int down) {
    if (!down) return;
    if (g_typing.typing && !IsSuffixListShown()) {
        HideList();
        ClearCompletedFlags();
        return;
    }
    if (g_settings.AllowVkEscUndo && g_typing.justCompleted) {
        UndoCompletion();
        return;
    }
    // Whatever else shows, Escape puts it away.
    if (DeskWindowVisible(DESK_MAIN_WINDOW)) {
        HideList();
        ClearCompletedFlags();
    }
}

// Marks that open a word, such as ( or ", are no part of it: the word starts at its first letter.
static int OnlyMarks(const char* word) {
    if (!word[0]) return 0;
    for (; *word; word++)
        if (IsWordByte((unsigned char)*word)) return 0;
    return 1;
}

static void OrdinaryKey(int vk, int scan, int down) {
    if (g_typing.controlDown) return;   // Control shortcuts never touch the word
    if (down) {
        // Here these are the less-than and greater-than signs and the unshifted 1. They never
        // join the word, so they end it: a completion chosen after them would land behind
        // them, and a full stop fixed after them would delete them instead of the space.
        if (vk == VK_CODE_COMMA || vk == VK_CODE_PERIOD || vk == VK_CODE_1) {
            HideList();
            ClearCompletedFlags();
            return;
        }
        g_typing.selectedIndex = 0;
        g_typing.pageStart = 1;
        g_typing.typing = 1;
        ClearCompletedFlags();
        int ch = TranslateKey(vk, scan);
        if (ch > 0) {
            if (IsWordByte((unsigned char)ch) && OnlyMarks(g_typing.currentWord)) g_typing.currentWord[0] = 0;
            char one[2] = {(char)ch, 0};
            AppendText(g_typing.currentWord, one);   // a full word drops the character
            if (IsWordByte((unsigned char)ch)) g_typing.markAfterWord = 0;   // the word goes on
        }
        LookupAndShow();
        return;
    }
    // The application's caret grew since the list was anchored: place the list anew.
    // Only a list on show is placed, so a word without matches shows no stale list.
    if (g_typing.anchoredHeight < g_typing.caretHeight && DeskWindowVisible(DESK_MAIN_WINDOW)) {
        PlaceList();
        char entry[ENTRY_CAPACITY];
        if (ListBoxEntry(0, entry, sizeof entry)) {
            SetRemainder(entry);
        } else {
            g_typing.remainder[0] = 0;
            DeskRepaintInline();
        }
        g_typing.anchoredHeight = g_typing.caretHeight;
    }
}

// Keys after which the word before still stands before the word being typed: letters,
// digits and apostrophes that type it, Backspace inside it, and the keys that finish it
// (they set the word before anew).
static int KeepsContext(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_CODE_QUOTE) return 1;
    if (vk == VK_CODE_SPACE || vk == g_settings.LexoraKey) return 1;
    return vk == VK_CODE_BACK && g_typing.currentWord[0] && g_typing.currentWord[1];
}

void HandleKey(int vk, int scan, int down) {
    vk &= 0xFFFF;
    scan &= 0xFFFF;
    if (down != KEY_DOWN && down != KEY_UP) return;
    int isDown = down == KEY_DOWN;
    if (!isDown && vk == g_typing.swallowUpOf) {
        g_typing.swallowUpOf = 0;   // its completion ran at the next key-down
        return;
    }

    if (vk == VK_CODE_LSHIFT || vk == VK_CODE_RSHIFT) return ShiftKey(isDown);
    if (vk == VK_CODE_LCONTROL || vk == VK_CODE_RCONTROL) {
        g_typing.controlDown = isDown;
        return;
    }
    if (isDown && g_typing.spaceAdded) {
        g_typing.spaceAdded = 0;
        if (vk == VK_CODE_SPACE) {
            // The user's own space after ours: it would make two. The completion can still be
            // undone; the suffixes offered are put away.
            g_typing.swallowUpOf = VK_CODE_SPACE;
            if (IsSuffixListShown()) {
                int justCompleted = g_typing.justCompleted;
                HideList();
                g_typing.justCompleted = justCompleted;
            }
            return;
        }
    }
    // Only a number key chooses one of the next words; other keys let go while they show were
    // pressed before them, and mean nothing to them.
    if (!isDown && g_typing.predicting && vk != g_typing.choiceKeyDown) return;
    // Modifiers of every kind (an application may inject plain Shift, 16) change nothing here.
    if (isDown && !IsModifierKey(vk) && !(vk >= VK_CODE_SHIFT && vk <= VK_CODE_MENU)) {
        int choice = vk >= '0' && vk <= '9' && vk != g_settings.LexoraKey && g_settings.UseNumbers &&
                     !ShiftHoldOffAt(g_typing.eventTime);
        if (!choice || !g_typing.predicting) {
            // Any other key finds no list: it does what it does without one.
            if (g_typing.predictionPending) {
                g_typing.predictionPending = 0;
                DeskKillTimer(IDT_PREDICT);
            }
            if (g_typing.predicting) HideList();
        }
        if (!KeepsContext(vk) && !g_typing.offeringSuffixes) g_typing.previousWord[0] = 0;
    }
    if (vk == VK_CODE_BACK && g_typing.controlDown) {
        // Editors delete the whole word: the word ends.
        if (isDown) {
            HideList();
            ClearCompletedFlags();
        }
        return;
    }
    if (vk >= VK_CODE_PAGE_UP && vk <= VK_CODE_HOME) {
        if (isDown) {
            HideList();
            ClearCompletedFlags();
        }
        return;
    }
    int selectionKey = vk == g_settings.LexoraKey ||
                       (vk >= '0' && vk <= '9' && !ShiftHoldOffAt(g_typing.eventTime) && g_settings.UseNumbers);
    if (selectionKey && DeskWindowVisible(DESK_MAIN_WINDOW)) return ChooseEntry(vk, isDown);
    if (vk == VK_CODE_SPACE || vk == VK_CODE_ENTER || vk == VK_CODE_TAB)
        return WordEndingKey(vk, isDown);
    if (isDown) {
        g_typing.lastDownVk = vk;
        g_typing.lastDownShifted = g_typing.shiftDown;
    }
    int shifted = vk == g_typing.lastDownVk ? g_typing.lastDownShifted : g_typing.shiftDown;
    if ((!shifted && (vk == VK_CODE_SEMICOLON || vk == VK_CODE_COMMA || vk == VK_CODE_PERIOD)) ||
        (shifted && (vk == VK_CODE_SLASH || vk == VK_CODE_1)))
        return Punctuation(vk, isDown, shifted);
    if (vk == VK_CODE_BACK) return Backspace(isDown);
    if (vk >= VK_CODE_LEFT && vk <= VK_CODE_DOWN) return ArrowKey(vk, isDown);
    if (vk == VK_CODE_ESCAPE) return EscapeKey(isDown);
    OrdinaryKey(vk, scan, isDown);
}

unsigned KeyFlags(unsigned query) {
    unsigned flags = query & ~(unsigned)(HF_LIST_VISIBLE | HF_SPACE_COMPLETES | HF_ENTER_COMPLETES |
                                         HF_TAB_COMPLETES | HF_HORIZONTAL_LIST | HF_NUMBER_KEYS |
                                         HF_PREDICTIONS_ONLY);
    // A list with no entries has nothing to choose: it withholds no key.
    if (DeskWindowVisible(DESK_MAIN_WINDOW) && DeskListCount() > 0) flags |= HF_LIST_VISIBLE;
    if (g_settings.LexoraKey == VK_CODE_SPACE) flags |= HF_SPACE_COMPLETES;
    if (g_settings.LexoraKey == VK_CODE_ENTER) flags |= HF_ENTER_COMPLETES;
    if (g_settings.LexoraKey == VK_CODE_TAB) flags |= HF_TAB_COMPLETES;
    if (g_settings.HorizontalList) flags |= HF_HORIZONTAL_LIST;
    if (g_settings.UseNumbers && !ShiftHoldOffAt(g_typing.eventTime)) flags |= HF_NUMBER_KEYS;
    // Until the completion is typed, a next key must wait behind it.
    if (g_typing.choiceKeyDown || g_typing.swallowUpOf) flags |= HF_HOLD_KEYS;
    if (g_typing.predicting) flags |= HF_PREDICTIONS_ONLY;
    return flags;
}

int EngineTakesKey(int vk, int down) {
    vk &= 0xFFFF;
    if (down == KEY_DOWN && g_typing.choiceKeyDown && vk != g_typing.choiceKeyDown) {
        int key = g_typing.choiceKeyDown;
        ChooseEntry(key, 0);
        g_typing.swallowUpOf = key;
    }
    if (down == KEY_UP && vk == g_typing.swallowUpOf) return 1;
    if (down == KEY_DOWN && vk == VK_CODE_SPACE && g_typing.spaceAdded) return 1;   // absorbed
    return DecideKey((int)(KeyFlags(1) & ~(unsigned)HF_HOLD_KEYS), vk) == KEY_EAT;
}

int TranslateKey(int vk, int scan) {
    // Our own thread never has the focus, so its key state does not follow Shift: the key
    // events say where Shift is. (The hold-off outlasts the key and would turn the letters
    // typed right after a capital or a "(" into capitals.)
    return DeskTranslateKey(vk & 0xFFFF, scan & 0xFFFF, g_typing.shiftDown);
}

void RestoreLastCompletion(void) {
    CopyText(g_typing.previousWord, g_typing.wordBeforeLast);
    g_typing.anchorPending = 0;   // the list stays where the completed word began
    g_typing.typing = 1;
    // An expansion is many words: the one before the caret is the last of them.
    const char* last = g_typing.lastCompletion;
    if (g_typing.abbreviationCompleted)
        for (const char* p = g_typing.lastCompletion; *p; p++)
            if (*p == ' ') last = p + 1;
    CopyText(g_typing.currentWord, last);
    if (g_settings.InsertSpaceAtEnd) AppendText(g_typing.currentWord, " ");
    g_typing.selectedIndex = 0;
    DeskListClear();
}

void TypingTimerTick(int id) {
    switch (id) {
    case IDT_HIDE:
        HideList();
        g_typing.previousWord[0] = 0;   // the caret went away: another field, likely
        break;
    case IDT_PREDICT: ShowPendingPredictions(); break;
    default: break;
    }
}
