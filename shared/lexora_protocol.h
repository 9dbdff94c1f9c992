// Messages, flag bits, timer and command ids shared by Lexora.exe and HOOKS.DLL.
// Plain constants only: this header must build without windows.h.
#pragma once

// Messages to the main window (class "LEXORA").
enum {
    UM_CARET = 1034,       // posted by the accessibility callback
    UM_SCROLLBAR = 1035,   // posted; the program ignores it
    UM_MOVESIZE = 1036,    // posted; the program ignores it
    UM_MOUSEDOWN = 1038,   // sent by the mouse hook: 1 left, 2 right
    UM_TRAYICON = 1125,    // notification-area icon callback
    UM_KEY = 1424,         // sent by the keyboard hook: 1 key up, 2 key down
    UM_KEYFLAGS = 1434     // sent by the keyboard hook; answer is the flags word
};

// UM_KEY wParam.
enum { KEY_UP = 1, KEY_DOWN = 2 };
// UM_MOUSEDOWN wParam.
enum { MOUSE_LEFT = 1, MOUSE_RIGHT = 2 };
// UM_CARET wParam low word.
enum { CARET_MOVED = 1, CARET_DESTROYED = 2, CARET_HIDDEN = 3, CARET_NO_OBJECT = 255 };

// Bits of the key-swallow flags word answered to UM_KEYFLAGS.
enum {
    HF_LIST_VISIBLE = 0x8000,
    HF_SPACE_COMPLETES = 0x4000,
    HF_ENTER_COMPLETES = 0x2000,
    HF_TAB_COMPLETES = 0x1000,
    HF_HORIZONTAL_LIST = 0x800,
    HF_NUMBER_KEYS = 0x400
};

// Timers of the main window.
enum {
    IDT_HIDE = 1001,
    IDT_TOGGLE_HOTKEY = 1002,
    IDT_SPEAK_RETRY = 1005,
    IDT_SPEAK_NEXT = 1006,
    IDT_SHIFT_RELEASE = 1008,
    IDT_SETTINGS_HOTKEY = 1011
};

// Command ids of the main window.
enum {
    IDM_ABOUT = 105,
    IDM_EXIT = 107,
    IDM_SETTINGS = 32778,
    IDM_TOGGLE = 32789,
    IDM_QUERY_DISABLED = 32790,
    IDC_SUGGESTION_LIST = 500,
    IDM_DELETE_WORD = 32793,
    IDM_SPEAK_WORD = 32795
};

#define LEXORA_CLASS "LEXORA"
#define LEXORA_INLINE_CLASS "LEXORAINLINE"
