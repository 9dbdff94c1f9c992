// Messages, flag bits, timer and command ids shared by Lexora.exe and HOOKS.DLL.
// Plain constants only: this header must build without windows.h.
#pragma once

// Messages to the main window (class "LEXORA").
enum {
    UM_CARET = 1034,       // posted by the accessibility callback
    UM_SCROLLBAR = 1035,   // posted; the program ignores it
    UM_MOVESIZE = 1036,    // posted; the program ignores it
    UM_FOCUS = 1037,       // posted by the accessibility callback: the focus moved (FOCUS_*)
    UM_MOUSEDOWN = 1038,   // sent by the mouse hook: 1 left, 2 right
    UM_TRAYICON = 1125,    // notification-area icon callback
    UM_KEY = 1424,         // sent by the keyboard hook: 1 key up, 2 key down
    UM_KEYFLAGS = 1434,    // sent by the keyboard hook with the key as in UM_KEY; answer is the flags word
    UM_OWN_KEY = 1435      // sent by the keyboard hook for a key Lexora injected (passed on)
};

// The dwExtraInfo of every key Lexora injects: the hook passes them on and the engine never
// sees them again, so no count of keys still to come back is needed.
#define LEXORA_OWN_KEY 0x4C584F4Bu

// UM_KEY wParam.
enum { KEY_UP = 1, KEY_DOWN = 2 };
// UM_MOUSEDOWN wParam.
enum { MOUSE_LEFT = 1, MOUSE_RIGHT = 2 };
// UM_CARET wParam low word.
enum { CARET_MOVED = 1, CARET_DESTROYED = 2, CARET_HIDDEN = 3, CARET_NO_OBJECT = 255 };

// UM_FOCUS wParam: whether the focused element is protected (a password) by its accessible
// state; lParam: the window that has the focus.
enum { FOCUS_PLAIN = 0, FOCUS_PROTECTED = 1 };

// Bits of the key-swallow flags word answered to UM_KEYFLAGS.
enum {
    HF_LIST_VISIBLE = 0x8000,
    HF_SPACE_COMPLETES = 0x4000,
    HF_ENTER_COMPLETES = 0x2000,
    HF_TAB_COMPLETES = 0x1000,
    HF_HORIZONTAL_LIST = 0x800,
    HF_NUMBER_KEYS = 0x400,
    // The engine is behind the keyboard or has keys of its own to type: every key is withheld
    // and handed to the engine, which types it again in order once it has caught up.
    HF_HOLD_KEYS = 0x200,
    // The list shows only the likely next words: the number keys choose, every other key passes.
    HF_PREDICTIONS_ONLY = 0x100
};

// Timers of the main window.
enum {
    IDT_HIDE = 1001,
    IDT_TOGGLE_HOTKEY = 1002,
    IDT_SPEAK_RETRY = 1005,
    IDT_SPEAK_NEXT = 1006,
    IDT_SHIFT_RELEASE = 1008,
    IDT_SETTINGS_HOTKEY = 1011,
    IDT_WINDOW_CHANGES = 1012,  // window changes waiting for a modifier key to be let go
    IDT_PREDICT = 1013,         // the next words show once the keyboard rests
    IDT_TRAY_MENU = 1014        // a click on the tray icon that no second click made a double click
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
// The message-only window of Lexora's keyboard thread: the keyboard hook runs on that thread
// and sends its messages there, so no key waits for the user-interface thread.
#define LEXORA_KEYS_CLASS "LEXORAKEYS"
