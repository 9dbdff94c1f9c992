// How a window is told to be a password field, for HOOKS.DLL and Lexora.exe alike. Free of
// windows.h: the callers read the style and the class name, this decides.
#pragma once

// ES_PASSWORD. Style bits below 0x10000 mean something else in every control class, so the
// bit counts only in an edit control.
enum { EDIT_PASSWORD_STYLE = 0x20 };

// The accessible state bit of a protected element (STATE_SYSTEM_PROTECTED): a password.
enum { ACCESSIBLE_STATE_PROTECTED = 0x20000000 };

// Edit controls and the classes built on them: "Edit", "RichEdit20A", "RICHEDIT50W",
// "TEdit", "TMaskEdit", "WindowsForms10.EDIT.app.0.1a2b3c", case aside. A class of its own
// whose name only contains the word ("MyEditor") may use the style bit for something else.
// Whether text begins with the lower-case word, case aside.
inline int MatchesLowerCase(const char* text, const char* word, int length) {
    for (int i = 0; i < length; i++)
        if (!text[i] || (text[i] | 0x20) != word[i]) return 0;
    return 1;
}

inline int IsEditClassName(const char* name) {
    if (!name) return 0;
    int length = 0;
    while (name[length]) length++;
    if (length >= 4 && MatchesLowerCase(name + length - 4, "edit", 4)) return 1;
    if (MatchesLowerCase(name, "richedit", 8)) return 1;
    for (int i = 0; i + 6 <= length; i++)
        if (MatchesLowerCase(name + i, ".edit.", 6)) return 1;
    return 0;
}

inline int IsPasswordEdit(const char* className, unsigned long style) {
    return (style & EDIT_PASSWORD_STYLE) && IsEditClassName(className);
}
