// The typing assistant's portable core: keystroke engine, suggestion list logic,
// completion output, inline window rules and background learning. No windows.h here:
// everything that touches the desktop goes through app/typing/desktop.h.
#pragma once

#include "shared/key_codes.h"
#include "shared/lexora_protocol.h"

enum {
    WORD_CAPACITY = 400,        // current word, last completion, last prefix
    REMAINDER_CAPACITY = 260,   // completion remainder
    MATCH_CAPACITY = 2000,      // lookup result text
    ENTRY_CAPACITY = 300,       // one list entry (the store gives at most 298 characters)
    SEQUENCE_CAPACITY = 2000,   // one key sequence
    LEARN_SLOT_COUNT = 5,
    LEARN_WORD_CAPACITY = 260,
    MATCH_COUNT = 18            // matches asked of the store per lookup
};

enum CompletionSource { FROM_KEYBOARD = 1, FROM_MOUSE = 2 };

// How long after Shift is let go the number keys still type digits.
enum { SHIFT_HOLD_OFF_MS = 300 };

struct LearnSlot {
    void* thread;          // set from the first start on; stays set after the worker ends
    int minLength;         // MinAutoLearnLength when the word was handed over
    char word[LEARN_WORD_CAPACITY];   // written only while no worker of this slot runs
};

// All state of the typing assistant. The program holds one (g_typing); tests start from a
// fresh one with ResetTypingState.
struct TypingState {
    // Keystroke engine.
    char currentWord[WORD_CAPACITY];
    char remainder[REMAINDER_CAPACITY];
    char lastCompletion[WORD_CAPACITY];
    char lastPrefix[WORD_CAPACITY];
    // The completed word and its prefix as they were before a suffix joined it, so that
    // Escape can put the word back as it was completed.
    char suffixBase[WORD_CAPACITY];
    char suffixBasePrefix[WORD_CAPACITY];
    int justCompleted;
    int suffixCompleted;
    int typing;
    int anchorPending = 1;
    int selectedIndex;
    int pageStart = 1;
    // Shift as the key events say, for translating each key, and when it was let go: number
    // keys type digits until SHIFT_HOLD_OFF_MS after that, by the key events' own times.
    int shiftDown;
    int shiftReleased;
    unsigned shiftReleasedAt;
    unsigned eventTime;      // the time of the key being handled, in milliseconds
    int lastDownVk, lastDownShifted;   // a key's up counts as typed with Shift as its down was
    int controlDown;
    // A selection key whose key-down was withheld: its key-up completes, or the next key-down
    // of another key does first. Then that key-up is withheld and ignored (swallowUpOf).
    int choiceKeyDown;
    int swallowUpOf;
    // Lexora's own typing ended with a space: a Space the user types next is absorbed once.
    int spaceAdded;
    int abbreviationCompleted;   // the last completion expanded an abbreviation
    int offeringSuffixes;        // the suffix list is being looked up for a completed word
    int doNotInterrupt;
    // Set by the key router while more keys are queued behind the one being handled: a
    // letter then leaves its lookup to the last of the run (lookupDeferred, from the caret
    // before the run's first letter).
    int moreKeysQueued;
    int lookupDeferred;
    int deferredCaretX, deferredCaretY, deferredCaretHeight;
    char matches[MATCH_CAPACITY];
    // Suggestion list.
    int caretX, caretY, caretHeight;
    // The caret events of the foreground window (caretWindow) report a caret; else the system's
    // caret of its thread is asked for when a word begins.
    int caretFromEvents;
    unsigned long caretWindow;
    int caretKnown;   // caretX, caretY hold a good caret
    int anchorX, anchorY, anchoredHeight;
    int listWidth;
    int horizontalWidth;
    // Pixels per inch of the monitor the fonts were last made for; 0 until then (96).
    int dpi;
    int lastPointerX, lastPointerY;
    int menuOpen;
    int menuIndex;
    // Background learning; touched only by the user-interface thread.
    LearnSlot slots[LEARN_SLOT_COUNT];
};

extern TypingState g_typing;
// Only for a program start or a test: learning slots must hold no running worker.
void ResetTypingState(void);

// --- Keystroke engine ---------------------------------------------------------------
// down: KEY_DOWN (2) or KEY_UP (1); any other value is ignored. vk and scan are cut to 16 bits.
void HandleKey(int vk, int scan, int down);
unsigned KeyFlags(unsigned query);
// Whether the number keys type digits at that time (Shift held, or let go too recently).
int ShiftHoldOffAt(unsigned time);
// The time from which the number keys choose again, for the hook's side; 0 while Shift is down
// or has not been used.
unsigned NumberKeysFrom(void);
// The character the key gives in the foreground layout, 0..255, or -1 for none.
int TranslateKey(int vk, int scan);
// Letters (accented ones included) and digits: what words are made of, as against marks.
inline int IsWordByte(unsigned char c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}
void RestoreLastCompletion(void);
// The suffix list is on show (its selected entry begins with "-").
int IsSuffixListShown(void);
// Whether the key is withheld from the application, as the hook would decide with the engine
// in step. First, a key-down of another key while a selection key is still down completes
// with that selection key (a key pressed before the last one is released).
int EngineTakesKey(int vk, int down);
// The matches of the current word into g_typing.matches.
void LookUpCurrentWord(void);
// The lookup a run of queued letters left to its last one, now.
void EngineFlushLookup(void);
// IDT_HIDE's tick, inside RouteUiBegin/End. (The speech timers' ticks are SpeechTimerTick's.)
void TypingTimerTick(int id);

// --- Suggestion list ------------------------------------------------------------------
// Field n (1-based) of the match buffer into out; 0 when the field is empty or missing.
int MatchField(int n, char* out, int capacity);
int FillPage(int first, int last);
void AnchorAtCaret(void);
void PlaceList(void);
// PlaceList right after FillPage(1, PageSize()) of the same matches.
void PlaceFilledList(void);
void HideList(void);
int SetRemainder(const char* entry);
// UM_CARET, already unpacked: code, caret height, screen position.
void OnCaret(int code, int height, int x, int y);
// When the accessibility events of the foreground window give no caret: the system's caret of
// its thread, else the last good one, else the focused window's corner. Asked where a word
// begins and whenever its list is shown.
void FindCaret(void);
// UM_MOUSEDOWN: button 1 left, 2 right; screen position.
void OnClick(int button, int x, int y);
// The list procedure's and the list notifications' logic. item is the whole
// LB_ITEMFROMPOINT answer (high word 1 outside the client area); x, y of a move are the
// pointer's place on the screen, so a list shown under a pointer at rest selects nothing.
void ListMouseMove(int x, int y, unsigned item);
void ListRightButtonUp(unsigned item);
void ListSelectionChanged(void);
void ListDoubleClick(void);
// Context menu: the entry it opens on (menu index = selected index); 0 when there is none.
int ContextMenuEntry(char* out, int capacity);
void DeleteMenuEntry(void);
void SpeakMenuEntry(void);
// Entries per page, HowManyWords held to what a page can show.
int PageSize(void);

// --- Completion output ----------------------------------------------------------------
int InjectKeys(const char* sequence);
// Writes the key sequence for text into out; returns its length.
int TextToKeys(const char* text, char* out, int capacity);
int SuffixKeys(const char* suffix, char* out, int capacity);
void CompleteWith(const char* entry, int source);
void OfferSuffixes(int source);
void UndoCompletion(void);
// shifted: the mark was typed with Shift, and is typed again with it.
void FixPunctuation(int vk, int shifted);
int IsSuffixEntry(const char* entry);
int IsAbbreviationEntry(const char* entry);

// --- Inline window ----------------------------------------------------------------------
// Where the inline window goes for the current caret (its size does not change).
void InlinePosition(int* x, int* y);
// Point size of the text when the size follows the caret (FixedSizeInline not 0).
int InlineFontPoints(void);
// The list's and the inline window's pixel unit: the font size as the classic geometry uses
// it at 96 pixels per inch, scaled to the monitor's pixels per inch, and at least 1.
int ScaledUnit(int points, int dpi);
int ListUnit(void);
int InlineUnit(void);
// Window size for a remainder of the given width in pixels.
void InlineSize(int textWidth, int* width, int* height);
// Left button down or right button up on it: speak the selected entry.
void InlineClick(void);
void InlineDoubleClick(void);

// --- Background learning --------------------------------------------------------------
// Upper-cases word in the caller's buffer and hands it to a worker when it may be learned.
void Learn(char* word);
// The worker: learns its slot's word when long enough. Exit code 0.
unsigned LearningWorker(void* slot);
// Waits for every running worker; called at program end.
void StopLearning(void);
