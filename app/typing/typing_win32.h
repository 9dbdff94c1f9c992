// The typing assistant's Win32 face: what the shell (main window procedure, timers, start-up
// and shutdown) calls, and the windows the two share. The portable core (typing_core.h) sits
// behind it.
#pragma once

#include <windows.h>

#include "app/typing/speech.h"   // StartSpeechProgram, CloseSpeechProgram

// The program's windows and fonts, each held here alone. The shell creates the main window
// (class "LEXORA", the list's frame) and the inline window; the list box is made only by
// CreateListBox.
struct ProgramWindows {
    HWND main;
    HWND list;           // the list box, control id 500
    HWND inlineWindow;
    HFONT listFont;
    HFONT inlineFont;
    int listHorizontal;  // style of the list box now in place
};
extern ProgramWindows g_windows;

// Makes the list box in the main window, in the horizontal (multi-column) or vertical style,
// with the list procedure in place; NULL when it cannot.
HWND CreateListBox(int horizontal, int width, int height);
// Creates the list and inline fonts; non-zero when both exist.
int CreateFonts(void);
// Posted to the main window when the keyboard thread has queued keys for the engine
// (key_router.h): the handler takes the queue.
enum { UM_KEYS_QUEUED = WM_APP + 0x4B };

void CaretHandler(WPARAM wParam, LPARAM lParam);   // UM_CARET
void ClickHandler(WPARAM wParam, LPARAM lParam);   // UM_MOUSEDOWN
// WM_TIMER for IDT_HIDE, IDT_SPEAK_RETRY, IDT_SPEAK_NEXT, IDT_SHIFT_RELEASE; other ids are ignored.
void TypingTimer(HWND window, UINT id);
// WM_COMMAND ids 500 (list box notifications), 32793 (Delete) and 32795 (Speak Word).
LRESULT TypingCommand(HWND window, WPARAM wParam, LPARAM lParam);
// WM_DRAWITEM for the list box (item id -1 is filtered out by the caller).
void DrawListItem(const DRAWITEMSTRUCT* item);

// The inline window's class procedure.
LRESULT CALLBACK InlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
