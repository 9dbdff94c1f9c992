#include <windows.h>

#include "app/shell/program_state.h"
#include "app/shell/shell.h"
#include "shared/bounded.h"

static HMODULE g_hookLibrary;
static HWINEVENTHOOK g_eventHook;

typedef LRESULT(WINAPI* HookInstallProc)(void);

static int HookError(const char* text, const char* caption) {
    MessageBoxA(NULL, text, caption, MB_OK | MB_ICONERROR);
    return 0;
}

int BindHookLibrary(void) {
    // By full path from the program folder, never by bare name: the search order would try
    // the current folder too, where anyone could have left a HOOKS.DLL.
    char path[PATH_CAPACITY];
    CopyText(path, g_programFolder);
    AppendText(path, "HOOKS.DLL");
    g_hookLibrary = g_programFolder[0] ? LoadLibraryA(path) : NULL;
    if (!g_hookLibrary) return HookError("Cannot Access Support Library HOOKS.DLL!", "Lexora");
    WINEVENTPROC eventProc = (WINEVENTPROC)(void*)GetProcAddress(g_hookLibrary, "WinEventProc");
    if (!eventProc) return HookError("Cannot Access Support Library Function in HOOKS.DLL!", "Lexora");
    g_eventHook = SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_OBJECT_LOCATIONCHANGE, g_hookLibrary,
                                  eventProc, 0, 0, WINEVENT_INCONTEXT | WINEVENT_SKIPOWNTHREAD);
    HookInstallProc setMouse = (HookInstallProc)(void*)GetProcAddress(g_hookLibrary, "SetMouseProc");
    HookInstallProc setKeyboard = (HookInstallProc)(void*)GetProcAddress(g_hookLibrary, "SetKeyboardProc");
    if (!setMouse)
        return HookError("Cannot Access Support Library Function in SetMouseProc in HOOKS.DLL!", "1");
    setMouse();
    if (!setKeyboard)
        return HookError("Cannot Access Support Library Function SetKeyboardProc in HOOKS.DLL!", "1");
    setKeyboard();
    return 1;
}

void UnbindHookLibrary(void) {
    if (g_eventHook) {
        UnhookWinEvent(g_eventHook);
        g_eventHook = NULL;
    }
    if (!g_hookLibrary) return;
    HookInstallProc killMouse = (HookInstallProc)(void*)GetProcAddress(g_hookLibrary, "KillMouseProc");
    HookInstallProc killKeyboard = (HookInstallProc)(void*)GetProcAddress(g_hookLibrary, "KillKeyboardProc");
    if (killMouse) killMouse();
    if (killKeyboard) killKeyboard();
    FreeLibrary(g_hookLibrary);
    g_hookLibrary = NULL;
}
