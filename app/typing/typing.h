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

// Posted to the main window when the keyboard thread has queued keys for the engine
// (key_router.h): the handler takes the queue.
enum { UM_KEYS_QUEUED = WM_APP + 0x4B };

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
