// Virtual-key codes and key sequences that Lexora.exe and HOOKS.DLL name: the values are the
// system's, named here once so that the portable code needs no windows.h.
#pragma once

enum {
    VK_CODE_BACK = 8,
    VK_CODE_TAB = 9,
    VK_CODE_ENTER = 13,
    VK_CODE_SHIFT = 16,      // either Shift, as some programs inject it
    VK_CODE_CONTROL = 17,
    VK_CODE_MENU = 18,       // Alt
    VK_CODE_ESCAPE = 27,
    VK_CODE_SPACE = 32,
    VK_CODE_PAGE_UP = 33,
    VK_CODE_PAGE_DOWN = 34,
    VK_CODE_END = 35,
    VK_CODE_HOME = 36,
    VK_CODE_LEFT = 37,
    VK_CODE_UP = 38,
    VK_CODE_RIGHT = 39,
    VK_CODE_DOWN = 40,
    VK_CODE_0 = 48,          // the digits of the main keyboard are their characters, '0' to '9'
    VK_CODE_1 = 49,          // with Shift, "!" on the US layout
    VK_CODE_9 = 57,
    VK_CODE_LSHIFT = 160,    // 160 to 165: left and right Shift, Control and Alt
    VK_CODE_RSHIFT = 161,
    VK_CODE_LCONTROL = 162,
    VK_CODE_RCONTROL = 163,
    VK_CODE_LMENU = 164,
    VK_CODE_RMENU = 165,
    VK_CODE_SEMICOLON = 186, // the marks of the US layout: ";" ":"
    VK_CODE_COMMA = 188,     // "," "<"
    VK_CODE_MINUS = 189,     // "-" "_"
    VK_CODE_PERIOD = 190,    // "." ">"
    VK_CODE_SLASH = 191,     // "/" "?"
    VK_CODE_QUOTE = 222      // "'" '"'
};

inline int IsModifierKey(int vk) { return vk >= VK_CODE_LSHIFT && vk <= VK_CODE_RMENU; }

// Key sequences: "%%" and three decimal digits stand for one virtual-key code.
#define KEYS_BACKSPACE "%%008"
#define KEYS_SPACE "%%032"
#define KEYS_SHIFT "%%160"
