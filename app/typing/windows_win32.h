// The Win32 handles of the typing assistant, shared by its two Win32 files.
#pragma once

#include <windows.h>

struct TypingWindows {
    HWND main;           // the list's frame, class "LEXORA"
    HWND list;           // the list box, control id 500
    HWND inlineWindow;
    HFONT listFont;
    HFONT inlineFont;
    int listHorizontal;  // style of the list box now in place
};

extern TypingWindows g_typingWindows;

// Sizes the inline window to the current remainder and caret height.
void RefitInlineWindow(void);

// The notification code, on the list box's id, of the posted message that applies the window
// changes asked for while the engine took the queued keys.
enum { APPLY_WINDOW_CHANGES = 0x7F03 };
// The notification code, on the list box's id, by which the list asks for its context menu.
enum { LIST_CONTEXT_MENU = 517 };
void ApplyWindowChanges(void);
// Gives a window a new size, keeping its place; applied with the other changes.
void DeskResizeWindow(int window, int width, int height);
