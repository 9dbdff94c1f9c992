// What the shell (main window procedure, key gate, timers, start-up and shutdown) calls
// in the typing assistant. Win32 side: the portable engine sits behind it.
#pragma once

#include <windows.h>

// Start-up, after the windows exist: the main window (the list's frame), its list box
// and the inline window.
void AttachTypingWindows(HWND mainWindow, HWND listBox, HWND inlineWindow);
// Creates the list and inline fonts; non-zero when both exist.
int CreateFonts(void);
// Finds or starts the speech program; non-zero when it answered.
int StartSpeechProgram(void);
// Shutdown: waits for running learning workers so no word file rewrite is cut short.
void StopLearning(void);

// UM_KEYFLAGS: the key-swallow flags word.
unsigned KeyFlags(unsigned query);
// Key gate entry for a UM_KEY that is not skipped: down is 2 (key down) or 1 (key up).
void HandleKey(int vk, int scan, int down);
// Key gate state owned by the completion output.
int InjectedKeysPending(void);   // the injected-key count
void InjectedKeyCameBack(void);  // one injected key-up came back: lower the count
int EscapeUndoActive(void);      // the Escape-undo flag

void HideList(void);
void CaretHandler(WPARAM wParam, LPARAM lParam);   // UM_CARET
void ClickHandler(WPARAM wParam, LPARAM lParam);   // UM_MOUSEDOWN
// WM_TIMER for IDT_HIDE, IDT_SPEAK_RETRY, IDT_SPEAK_NEXT, IDT_SHIFT_RELEASE; other ids are ignored.
void TypingTimer(HWND window, UINT id);
// WM_COMMAND ids 500 (list box notifications), 32793 (Delete) and 32795 (Speak Word).
LRESULT TypingCommand(HWND window, WPARAM wParam, LPARAM lParam);
// WM_DRAWITEM for the list box (item id -1 is filtered out by the caller).
void DrawListItem(const DRAWITEMSTRUCT* item);

// The list box's subclass procedure; the shell stores the previous one here.
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern WNDPROC g_previousListProc;
// The inline window's class procedure.
LRESULT CALLBACK InlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
