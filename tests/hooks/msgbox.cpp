// msgbox.exe ICON CAPTION TEXT: shows one message box (ICON: error, warning, information,
// question, none; "\n" in TEXT is a line break) and exits with the id of the pressed button.
#include <windows.h>

#include <string.h>

#include "shared/bounded.h"

int main(int argc, char** argv) {
    if (argc != 4) return 100;
    UINT icon = !strcmp(argv[1], "error")         ? MB_ICONERROR
                : !strcmp(argv[1], "warning")     ? MB_ICONWARNING
                : !strcmp(argv[1], "information") ? MB_ICONINFORMATION
                : !strcmp(argv[1], "question")    ? MB_ICONQUESTION
                                                  : 0;
    char text[1000];
    int n = 0;
    for (const char* c = argv[3]; *c && n < (int)sizeof text - 1; c++) {
        if (c[0] == '\\' && c[1] == 'n') {
            text[n++] = '\n';
            c++;
        } else {
            text[n++] = *c;
        }
    }
    text[n] = 0;
    UINT buttons = icon == MB_ICONQUESTION ? MB_YESNO : MB_OKCANCEL;
    return MessageBoxA(NULL, text, argv[2], buttons | icon);
}
