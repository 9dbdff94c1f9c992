// listprobe.exe: prints what Lexora's suggestion list shows, for end-to-end tests: one line
// "selected N" (-1 for none), then one line per entry. Exit code 1 when there is no list.
#include <windows.h>

#include <stdio.h>

enum { TIMEOUT_MS = 5000 };

// Wide messages: Wine carries list box strings across processes in that form, and cuts an
// ANSI string taken from another process to its first character.
static int Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, TIMEOUT_MS, &result)) return 0;
    *answer = (LRESULT)result;
    return 1;
}

int main(void) {
    // The main window is the one of class LEXORA that holds the list box (the start-up splash
    // has the same class).
    HWND list = NULL;
    for (HWND main = FindWindowExA(NULL, NULL, "LEXORA", NULL); main && !list;
         main = FindWindowExA(NULL, main, "LEXORA", NULL))
        list = FindWindowExA(main, NULL, "LISTBOX", NULL);
    if (!list) return 1;
    LRESULT count = 0, selected = 0;
    if (!Ask(list, LB_GETCOUNT, 0, 0, &count) || !Ask(list, LB_GETCURSEL, 0, 0, &selected)) return 1;
    printf("selected %ld\n", (long)selected);
    for (LRESULT i = 0; i < count; i++) {
        WCHAR wide[1024];
        LRESULT length = 0;
        if (!Ask(list, LB_GETTEXTLEN, (WPARAM)i, 0, &length) || length < 0 || length >= 1024) return 1;
        if (!Ask(list, LB_GETTEXT, (WPARAM)i, (LPARAM)wide, &length) || length < 0) return 1;
        wide[length] = 0;
        char text[2048];
        if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL)) return 1;
        printf("%s\n", text);
    }
    return 0;
}
