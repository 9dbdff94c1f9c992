// How a window is told to be a password field, for HOOKS.DLL and Lexora.exe alike. Free of
// windows.h: the callers read the style and the class name, this decides.
#pragma once

// ES_PASSWORD. Style bits below 0x10000 mean something else in every control class, so the
// bit counts only in an edit control.
enum { EDIT_PASSWORD_STYLE = 0x20 };

// The accessible state bit of a protected element (STATE_SYSTEM_PROTECTED): a password.
enum { ACCESSIBLE_STATE_PROTECTED = 0x20000000 };

// Edit controls and the classes built on them: "Edit", "RichEdit20A", "RICHEDIT50W",
// "TEdit", "WindowsForms10.EDIT.app.0.1a2b3c". A class name is matched with "EDIT" anywhere
// in it, case aside.
inline int IsEditClassName(const char* name) {
    if (!name) return 0;
    for (; *name; name++) {
        const char* p = name;
        const char* want = "EDIT";
        while (*want && (*p | 0x20) == (*want | 0x20)) {
            p++;
            want++;
        }
        if (!*want) return 1;
    }
    return 0;
}

inline int IsPasswordEdit(const char* className, unsigned long style) {
    return (style & EDIT_PASSWORD_STYLE) && IsEditClassName(className);
}
