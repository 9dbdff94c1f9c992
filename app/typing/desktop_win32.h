// What the typing assistant's two Win32 files share (desktop_win32.cpp, typing_win32.cpp).
#pragma once

#include <windows.h>

// The list box's subclass procedure, and the list box class's own one behind it.
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern WNDPROC g_previousListProc;

// Sizes the inline window to the current remainder and caret height.
void RefitInlineWindow(void);

// The notification code, on the list box's id, of the posted message that applies the window
// changes asked for while the engine took the queued keys.
enum { APPLY_WINDOW_CHANGES = 0x7F03 };
// The notification code, on the list box's id, by which the list asks for its context menu.
enum { LIST_CONTEXT_MENU = 517 };
void ApplyWindowChanges(void);
// The notification code, on the list box's id, of the posted message that hands the queued
// texts to the speech program (SpeechHandOver).
enum { SPEECH_HAND_OVER = 0x7F04 };
// Gives a window a new size, keeping its place; applied with the other changes.
void DeskResizeWindow(int window, int width, int height);
