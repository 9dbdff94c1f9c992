// A simulated desktop for the typing assistant's core, for tests and tools: a list box,
// windows with rectangles and visibility, a clock with timers, a US keyboard layout, a
// document that receives the keys the application would get, and a keyboard hook that does
// what HOOKS.DLL does with the shipped decision and the shipped key router. As on the real
// desktop, the engine takes the router's queue after the hook has returned (at once, or when a
// test lets it catch up), our own keys pass the hook untouched, and the document translates
// each key with the Shift state of the keys it got before it, in the order it got them.
#pragma once

#include "app/typing/desktop.h"

enum {
    FAKE_LIST_CAPACITY = 64,
    FAKE_DOCUMENT_CAPACITY = 4000,
    FAKE_TOP_WINDOW_CAPACITY = 4,
    FAKE_MONITOR_CAPACITY = 4,
    FAKE_SETTING_CAPACITY = 8,
    FAKE_THREAD_CAPACITY = 32,
    FAKE_KEY_LOG_CAPACITY = 256,
    FAKE_TIMER_CAPACITY = 16,   // ids 1000 to 1015
    FAKE_CHAR_WIDTH = 8,        // every character measures this many pixels
    FAKE_CARET_HEIGHT = 16,
    FAKE_KEY_GAP_MS = 150,      // FakeType's time between key presses: a slow typist
    FAKE_SPEECH_LOG_CAPACITY = 4096,
    FAKE_SPEECH_TEXT_COUNT = 32,
    FAKE_SPEECH_TEXT_CAPACITY = 1024
};

enum FakeThreadMode {
    FAKE_THREADS_AT_ONCE,   // a started worker runs to its end before DeskStartThread returns
    FAKE_THREADS_HELD       // workers wait until FakeRunHeldThreads
};

struct FakeWindow { int visible; DeskRect rect; };
struct FakeTopWindow { char className[100]; DeskRect rect; int minimised; };
struct FakeThread { DeskThreadProc proc; void* arg; int ended; int closed; };
struct FakeSetting { char name[16]; char value[260]; };

// The speech program's window, answering as TALVERO.exe in test mode does: busy for paceMs
// per character after it took a text, until then or until a stop.
struct FakeSpeechMessage { int code; long param; };
struct FakeSpeech {
    int exists;
    int ready;          // the answer to 100 (1 after ResetFakeDesktop)
    int hung;           // never answers: every message waits its whole time in vain
    int paceMs;
    int stopIgnored;    // 101 does not end the speaking
    unsigned busyUntil;
    int startable;      // starting its program makes the window exist
    int starts;
    char startedPath[260], startedFolder[260];
    int closes;         // WM_CLOSE posted to it
    char text[FAKE_SPEECH_TEXT_CAPACITY];   // the text being built
    int textLength;
    FakeSpeechMessage log[FAKE_SPEECH_LOG_CAPACITY];
    int logCount;
    char spoken[FAKE_SPEECH_TEXT_COUNT][FAKE_SPEECH_TEXT_CAPACITY];   // texts taken by 104
    int spokenCount;
    int sentDuringKeys;   // messages sent from the hook's call or the engine's turn at the keys
    int waitedMs;         // how long senders waited for answers that never came
};

struct FakeDesktop {
    FakeWindow windows[2];            // DESK_MAIN_WINDOW, DESK_INLINE_WINDOW
    char list[FAKE_LIST_CAPACITY][300];
    int listCount;
    int listSelection;
    int listHorizontal, listWidth, listHeight, listColumnWidth;
    int listRecreations;
    int listItemHeight;               // as the list box was last told
    int fontDpi, fontMakes;           // the pixels per inch the fonts were last made for; how often
    char inlineText[260];             // the remainder at the last repaint
    int inlinePaints;
    int timerRunning[FAKE_TIMER_CAPACITY];
    int timerInterval[FAKE_TIMER_CAPACITY];
    unsigned timerDue[FAKE_TIMER_CAPACITY];
    unsigned now;                     // the clock, in milliseconds
    int keyGapMs;                     // FakeType's pause after each key press
    // While set, the engine does not take the queued keys until FakeCatchUp: it is behind
    // the keyboard, as a busy user-interface thread is.
    int engineBehind;
    DeskMetrics metrics;
    // Monitors by their areas; none: one monitor as large as the virtual screen.
    DeskMonitor monitors[FAKE_MONITOR_CAPACITY];
    int monitorCount;
    FakeTopWindow topWindows[FAKE_TOP_WINDOW_CAPACITY];
    int topWindowCount;
    int cursorX, cursorY, cursorMoves;
    // The caret the system keeps for the foreground thread (systemCaretHeight 0: none), the
    // foreground window's number, and its focused window's client origin.
    int systemCaretX, systemCaretY, systemCaretHeight;
    unsigned long foregroundId;
    int focusX, focusY;
    FakeSetting settings[FAKE_SETTING_CAPACITY];
    int settingCount;
    // The document of the application with the focus, one line.
    char document[FAKE_DOCUMENT_CAPACITY];
    int cursor;
    int documentShift;                // Shift as the application sees it
    int documentX, documentY;         // screen position of the document's first character
    int caretHeight;                  // of the document's caret
    int reportedCaretX;               // last caret position posted to the engine
    int caretSilent;                  // the application raises no caret events (as Wine's edit)
    // Injection.
    int sendInputCalls;
    DeskKey injected[FAKE_KEY_LOG_CAPACITY];   // the events of the latest DeskSendInput
    int injectedCount;
    int withheldKeys;                 // events the hook kept from the application
    int ownKeys;                      // events of our own that went by the hook
    // Threads.
    int threadMode;
    FakeThread threads[FAKE_THREAD_CAPACITY];
    int threadCount;
    int threadStarts;                 // workers ever started
    // What the hook hands each key to instead of the key router. A benchmark puts a handler
    // of its own here to measure the hook path without the engine.
    void (*keyGate)(int vk, int scan, int down);
    FakeSpeech speech;
    int speechHandOverPosted;   // DeskRequestSpeechHandOver's message waits in the queue
    int sleptMs;                // DeskSleep
};

extern FakeDesktop g_fake;

// A fresh desktop, fresh settings (the built-in defaults), a fresh engine state, no stored
// text settings, and the caret reported at the document's start.
void ResetFakeDesktop(void);

// One key event as the user makes it: through the hook (flags, router, withholding) to the
// document; unless the engine is behind, it then takes the queue; then the application's new
// caret position is reported, as its caret event would. No time passes.
void FakeKeyEvent(int vk, int down);
void FakePress(int vk);                   // down and up
// Types text on the US layout, capitals with Shift, keyGapMs after each key press.
void FakeType(const char* text);
// Lets time pass: running timers fire when they are due.
void FakeAdvance(int milliseconds);
// The engine takes every queued key (after engineBehind, which it clears).
void FakeCatchUp(void);
// One tick of a running timer now; 0 when the timer is not running.
int FakeTick(int id);
int FakeTimerRunning(int id);
// A mouse button press on the screen (UM_MOUSEDOWN).
void FakeClick(int button, int x, int y);
// The caret the application reports (UM_CARET code 1).
void FakeCaret(int x, int y, int height);
// The accessibility event of an application that has no caret object (UM_CARET code 255).
void FakeCaretNoObject(void);
// Reports the document's caret now (after moving documentX, documentY or caretHeight).
void FakeReportCaret(void);

// The user-interface thread gets to its posted messages (the speech hand-over); the
// Fake* calls that stand for the desktop's own messages do this by themselves.
void FakeRunPosted(void);
// The speech window's messages from index first on, as "106 101 102:99 103:-23 104".
const char* FakeSpeechLog(int first);
// The texts the speech window took, one after another, each followed by "|".
const char* FakeSpokenTexts(void);

// The list box entries joined by commas ("hello,help,"), for assertions.
const char* FakeListText(void);
void FakeSetSetting(const char* name, const char* value);
void FakeAddTopWindow(const char* className, DeskRect rect, int minimised);
void FakeRunHeldThreads(void);
// The virtual-key code and Shift (0x100) for a character on the US layout; -1 for none.
int FakeUsKey(int ch);
