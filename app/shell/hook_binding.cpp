// Binding HOOKS.DLL, and the keyboard thread that the keyboard hook runs on.
#include <windows.h>

#include <atomic>

#include "app/state/program_state.h"
#include "app/shell/shell.h"
#include "app/typing/key_router.h"
#include "app/typing/typing_win32.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"


typedef LRESULT(WINAPI* HookInstallProc)(void);

// The keyboard thread does nothing but answer the hook: a low-level hook is called on the
// thread that installed it, and every key of the desktop waits until that thread has answered.
// So that thread never waits for the engine, the windows or the disk: it queues the key for the
// user-interface thread (key_router.h) and returns.

static void WakeEngine(void) {
    HWND window = g_shell.wakeWindow.load();
    if (!window || !PostMessageA(window, UM_KEYS_QUEUED, 0, 0)) RouteWakeLost();
}

static LRESULT CALLBACK KeysWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UM_KEYFLAGS: return (LRESULT)RouteKeyFlags(LOWORD(lParam), GetTickCount());
    case UM_KEY:
        if (RouteKey(LOWORD(lParam), HIWORD(lParam), (int)wParam)) WakeEngine();
        return 0;
    case UM_OWN_KEY: RouteOwnKey(); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

struct KeyboardStart {
    HookInstallProc setKeyboard;
    HANDLE ready;
};

static DWORD WINAPI KeyboardThread(LPVOID parameter) {
    KeyboardStart* start = (KeyboardStart*)parameter;
    WNDCLASSA keys = {};
    keys.lpfnWndProc = KeysWndProc;
    keys.hInstance = g_shell.instance;
    keys.lpszClassName = LEXORA_KEYS_CLASS;
    RegisterClassA(&keys);
    // The hook library finds this window as the one its keyboard hook sends to.
    HWND window = CreateWindowExA(0, LEXORA_KEYS_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, g_shell.instance, NULL);
    start->setKeyboard();
    SetEvent(start->ready);   // start is gone from here on
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
    if (window) DestroyWindow(window);
    return 0;
}

// Installs the keyboard hook on a thread of its own; on this thread when none can be started
// (the hook then sends to the main window, which queues the same way).
static void InstallKeyboardHook(HookInstallProc setKeyboard) {
    KeyboardStart start = {setKeyboard, CreateEventA(NULL, TRUE, FALSE, NULL)};
    g_shell.keyboardThread = start.ready ? CreateThread(NULL, 0, KeyboardThread, &start, 0, &g_shell.keyboardThreadId) : NULL;
    if (g_shell.keyboardThread) {
        SetThreadPriority(g_shell.keyboardThread, THREAD_PRIORITY_HIGHEST);
        WaitForSingleObject(start.ready, INFINITE);
    } else {
        setKeyboard();
    }
    if (start.ready) CloseHandle(start.ready);
}

static void StopKeyboardThread(void) {
    if (!g_shell.keyboardThread) return;
    PostThreadMessageA(g_shell.keyboardThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(g_shell.keyboardThread, 5000);
    CloseHandle(g_shell.keyboardThread);
    g_shell.keyboardThread = NULL;
}

void SetKeyWakeWindow(HWND window) {
    g_shell.wakeWindow.store(window);
    // Keys that came while there was no window yet are waiting.
    if (window) PostMessageA(window, UM_KEYS_QUEUED, 0, 0);
}

// After the message, what was registered goes again: under Wine an in-context hook of a
// process that ended without removing it stays registered, and maps the library into every
// program started later.
static int HookError(const char* text, const char* caption) {
    MessageBoxA(NULL, text, caption, MB_OK | MB_ICONERROR);
    UnbindHookLibrary();
    return 0;
}

int BindHookLibrary(void) {
    // By full path from the program folder, never by bare name: the search order would try
    // the current folder too, where anyone could have left a HOOKS.DLL.
    char path[PATH_CAPACITY];
    CopyText(path, g_programFolder);
    AppendText(path, "HOOKS.DLL");
    g_shell.hookLibrary = g_programFolder[0] ? LoadLibraryA(path) : NULL;
    if (!g_shell.hookLibrary) return HookError("Cannot Access Support Library HOOKS.DLL!", "Lexora");
    WINEVENTPROC eventProc = (WINEVENTPROC)(void*)GetProcAddress(g_shell.hookLibrary, "WinEventProc");
    if (!eventProc) return HookError("Cannot Access Support Library Function in HOOKS.DLL!", "Lexora");
    g_shell.eventHook = SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_OBJECT_LOCATIONCHANGE, g_shell.hookLibrary,
                                  eventProc, 0, 0, WINEVENT_INCONTEXT | WINEVENT_SKIPOWNTHREAD);
    HookInstallProc setMouse = (HookInstallProc)(void*)GetProcAddress(g_shell.hookLibrary, "SetMouseProc");
    HookInstallProc setKeyboard = (HookInstallProc)(void*)GetProcAddress(g_shell.hookLibrary, "SetKeyboardProc");
    if (!setMouse)
        return HookError("Cannot Access Support Library Function in SetMouseProc in HOOKS.DLL!", "1");
    setMouse();
    if (!setKeyboard)
        return HookError("Cannot Access Support Library Function SetKeyboardProc in HOOKS.DLL!", "1");
    InstallKeyboardHook(setKeyboard);
    return 1;
}

void UnbindHookLibrary(void) {
    if (g_shell.eventHook) {
        UnhookWinEvent(g_shell.eventHook);
        g_shell.eventHook = NULL;
    }
    if (!g_shell.hookLibrary) return;
    HookInstallProc killMouse = (HookInstallProc)(void*)GetProcAddress(g_shell.hookLibrary, "KillMouseProc");
    HookInstallProc killKeyboard = (HookInstallProc)(void*)GetProcAddress(g_shell.hookLibrary, "KillKeyboardProc");
    if (killMouse) killMouse();
    if (killKeyboard) killKeyboard();
    g_shell.wakeWindow.store(NULL);
    StopKeyboardThread();
    FreeLibrary(g_shell.hookLibrary);
    g_shell.hookLibrary = NULL;
}
