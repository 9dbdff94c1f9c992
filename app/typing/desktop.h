// The desktop seam: everything the typing assistant's core needs from the desktop, as plain
// functions. desktop_win32.cpp implements them for Lexora.exe, fake_desktop.cpp for tests
// and tools. Coordinates are screen pixels unless said otherwise.
#pragma once

struct DeskRect { int left, top, right, bottom; };

// One keyboard input to inject; scan 0 lets the desktop find the key's scan code.
struct DeskKey { int vk; int up; int scan; };

enum DeskWindow { DESK_MAIN_WINDOW, DESK_INLINE_WINDOW };

struct DeskMetrics {
    int virtualWidth, virtualHeight;   // the virtual screen
    int primaryWidth;                  // the primary screen
    int frameX, frameY;                // sizing frame
    int borderX, borderY;              // thin border
};

// Windows of our own: the main window (the list's frame) and the inline window.
int DeskWindowVisible(int window);
void DeskShowWindow(int window, int show);
// Moves and sizes the window, topmost, and shows it.
void DeskPlaceWindow(int window, int x, int y, int width, int height);
// Moves the window, topmost, keeping its size and visibility.
void DeskMoveWindow(int window, int x, int y);
int DeskWindowRect(int window, DeskRect* rect);
// The remainder changed: repaint the inline window now (it re-fits itself).
void DeskRepaintInline(void);

// The list box inside the main window.
void DeskListRecreate(int horizontal, int width, int height, int columnWidth);
void DeskListClear(void);
void DeskListAdd(const char* text);
int DeskListCount(void);
// Length of entry i copied into out (cut to capacity - 1), or -1 when there is no entry i.
int DeskListText(int index, char* out, int capacity);
void DeskListSelect(int index);
// Current selection, -1 for none.
int DeskListSelection(void);
// Width in pixels of text in the list font.
int DeskMeasureListText(const char* text);

void DeskSetTimer(int id, int milliseconds);
void DeskKillTimer(int id);
// Milliseconds since some start, wrapping around.
unsigned DeskNow(void);
// Blocks the user-interface thread (start-up only).
void DeskSleep(int milliseconds);

// Injects the inputs in one call, marked as Lexora's own (the hook passes them on untouched);
// returns how many were injected. Called only through SendOwnKeys, which counts them.
int DeskSendInput(const DeskKey* keys, int count);
// The character a key gives in the foreground window's layout (Shift as given); 0..255,
// or -1 for none.
int DeskTranslateKey(int vk, int scan, int shiftDown);
// The key for a character in the foreground window's layout: vk in the low byte, 0x100
// when Shift is needed; -1 when the layout cannot type it.
int DeskKeyForChar(int ch);
// The system's ANSI upper-casing, in place.
void DeskUpperCase(char* text);

void DeskGetMetrics(DeskMetrics* metrics);
// The monitor a point is on, or the nearest one: its whole area and its work area (without
// the task bar), and its pixels per inch (0 when unknown: 96).
struct DeskMonitor { DeskRect area, work; int dpi; };
void DeskMonitorAt(int x, int y, DeskMonitor* monitor);
// Makes the fonts and the list's item sizes for a monitor of dpi pixels per inch.
void DeskUseDpi(int dpi);
// A top-level window of this class: 1 and its rectangle and minimised state, else 0.
int DeskFindTopWindow(const char* className, DeskRect* rect, int* minimised);
void DeskSetCursorPos(int x, int y);
// The caret the system keeps for the foreground window's thread, on the screen: 1 and its
// top-left corner and height, or 0 when that thread shows none.
int DeskSystemCaret(int* x, int* y, int* height);
// The foreground window, as a number to tell windows apart (0 for none).
unsigned long DeskForegroundId(void);
// The top-left corner of the focused window's client area on the screen; 0 when unknown.
int DeskFocusOrigin(int* x, int* y);
// Where the mouse pointer is on the screen.
void DeskGetCursorPos(int* x, int* y);

// The speech program's window (class "TALVERO"), found afresh for every call.
enum DeskSpeechReply { DESK_SPEECH_NO_WINDOW, DESK_SPEECH_ANSWERED, DESK_SPEECH_NO_ANSWER };
int DeskSpeechWindowExists(void);
// Sends UM_SPEECH with the code and param and waits at most waitMs for the answer (into
// *answer when DESK_SPEECH_ANSWERED). A window that does not answer in time gives
// DESK_SPEECH_NO_ANSWER.
int DeskSendSpeech(int code, long param, int waitMs, long* answer);
// Posts WM_CLOSE to the speech window, if there is one.
void DeskCloseSpeechWindow(void);
// Asks for SpeechHandOver to run from a message of its own on the user-interface thread,
// after whatever is being handled now; 0 when it cannot be asked for (the next request asks
// again).
int DeskRequestSpeechHandOver(void);
// Opens the program at path (a full path) through the shell, working folder folder, shown
// normally; the shell's result is not examined.
void DeskStartProgram(const char* path, const char* folder);

// Worker threads. proc runs with arg; 0 when the thread could not be started.
typedef unsigned (*DeskThreadProc)(void* arg);
void* DeskStartThread(DeskThreadProc proc, void* arg);
// Lowest index among threads[0..count) that has ended, without waiting; -1 when none has
// or the question fails.
int DeskFirstEndedThread(void* const* threads, int count);
void DeskWaitThread(void* thread);
void DeskCloseThread(void* thread);

// A text setting of the settings store ("186", "188", ...), or fallback when it is not
// stored; returns the length.
int DeskReadTextSetting(const char* name, const char* fallback, char* out, int capacity);
