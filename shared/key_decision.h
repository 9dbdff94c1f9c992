// What the hook library decides about one keyboard event, free of windows.h so the same
// rules run in the shipped DLL, in Lexora's key router and in native unit tests.
#pragma once

#include "shared/key_codes.h"
#include "shared/lexora_protocol.h"

// Whether a key reaches the application (pass) or is withheld from it and every later hook.
enum KeyDecision { KEY_PASS, KEY_EAT };

// The four event kinds the low-level keyboard hook sees, taken from its message number.
enum KeyEventKind { KEY_EVENT_DOWN, KEY_EVENT_UP, KEY_EVENT_SYSDOWN, KEY_EVENT_SYSUP, KEY_EVENT_OTHER };

// Message numbers of the keyboard hook's event kinds.
enum { HOOK_WM_KEYDOWN = 0x100, HOOK_WM_KEYUP = 0x101, HOOK_WM_SYSKEYDOWN = 0x104, HOOK_WM_SYSKEYUP = 0x105 };

inline KeyEventKind KeyEventKindOf(unsigned message) {
    switch (message) {
    case HOOK_WM_KEYDOWN: return KEY_EVENT_DOWN;
    case HOOK_WM_KEYUP: return KEY_EVENT_UP;
    case HOOK_WM_SYSKEYDOWN: return KEY_EVENT_SYSDOWN;
    case HOOK_WM_SYSKEYUP: return KEY_EVENT_SYSUP;
    default: return KEY_EVENT_OTHER;
    }
}

// The wParam of UM_KEY for an event kind; 0 means no UM_KEY is sent. Keys pressed with Alt
// or F10 come as system keys and are not reported, though they are judged all the same.
inline int UmKeyCode(KeyEventKind kind) {
    if (kind == KEY_EVENT_DOWN) return KEY_DOWN;
    if (kind == KEY_EVENT_UP) return KEY_UP;
    return 0;
}

// Two numbers in one message parameter: each cut to its low 16 bits, zero-extended, so a
// position left of or above the primary screen arrives as its 16-bit two's complement.
inline unsigned long PackHalves(long high, long low) {
    return ((unsigned long)(high & 0xFFFF) << 16) | (unsigned long)(low & 0xFFFF);
}

// The decision rests only on the flags word the main window answered before it saw the key
// and on the key's virtual-key code: down or up, system key or not, typed or injected alike.
inline KeyDecision DecideKey(int flags, int vk) {
    if (!(flags & HF_LIST_VISIBLE)) return KEY_PASS;
    // Digits of the main keyboard only: the keypad has codes of its own (0x60 to 0x69).
    bool digit = vk >= VK_CODE_0 && vk <= VK_CODE_9 && (flags & HF_NUMBER_KEYS);
    if (flags & HF_PREDICTIONS_ONLY) return digit ? KEY_EAT : KEY_PASS;
    bool eat = false;
    switch (vk) {
    case VK_CODE_UP:
    case VK_CODE_DOWN: eat = !(flags & HF_HORIZONTAL_LIST); break;
    case VK_CODE_LEFT:
    case VK_CODE_RIGHT: eat = (flags & HF_HORIZONTAL_LIST) != 0; break;
    case VK_CODE_SPACE: eat = (flags & HF_SPACE_COMPLETES) != 0; break;
    case VK_CODE_ENTER: eat = (flags & HF_ENTER_COMPLETES) != 0; break;
    case VK_CODE_TAB: eat = (flags & HF_TAB_COMPLETES) != 0; break;
    default: eat = digit; break;
    }
    return eat ? KEY_EAT : KEY_PASS;
}

// The decision for one event as the hook makes it: a held key is withheld here and handed to
// the engine, which types it again when it should have passed. System keys are never held,
// since they are not reported and could not be typed again.
inline KeyDecision DecideKeyEvent(int flags, int vk, KeyEventKind kind) {
    if ((flags & HF_HOLD_KEYS) && UmKeyCode(kind) != 0) return KEY_EAT;
    return DecideKey(flags, vk);
}
