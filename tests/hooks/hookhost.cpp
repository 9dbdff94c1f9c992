// hookhost.exe LOGFILE FLAGS [show] [dll=PATH] [nohooks]: stands in for Lexora's main window.
// Registers the "LEXORA" class, binds HOOKS.DLL from the product folder as Lexora does, and
// writes one line per hook message to LOGFILE. Answers UM_KEYFLAGS with FLAGS (decimal or 0x
// hex); message WM_APP + 1 sets a new flags word (wParam); WM_APP + 2 injects a key press and
// release of virtual key wParam. "show" shows the window; dll=PATH loads that file instead of
// the product's HOOKS.DLL; "nohooks" binds nothing, so the window is an impostor that only
// logs what reaches it.
//
// Log lines:  ready keyboard=K mouse=M event=E | flags N | keyflags W | key CODE vk=V scan=S
//   mouse BUTTON x=X y=Y | caret 1 h=H x=X y=Y | caret 2 | caret 3 | caret 255 result=0xR
//   scrollbar CODE x=X y=Y | scrollbar 255 result=0xR | movesize CODE | injecting VK
//   injected COUNT | stopped
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shared/bounded.h"
#include "shared/lexora_protocol.h"

enum { MSG_SET_FLAGS = WM_APP + 1, MSG_INJECT = WM_APP + 2 };

typedef LRESULT(WINAPI* HookInstallProc)(void);

static FILE* g_log;
static int g_flags;
static HMODULE g_hooks;
static HWINEVENTHOOK g_eventHook;

static void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(g_log, format, args);
    va_end(args);
    fputc('\n', g_log);
    fflush(g_log);
}

// Presses and releases one key with SendInput, as Lexora types a completion. The hook runs
// again for each injected key before SendInput returns, so its lines sit between the two
// log lines written here.
static void InjectKey(WORD vk) {
    INPUT keys[2] = {};
    for (int i = 0; i < 2; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = vk;
        keys[i].ki.wScan = (WORD)MapVirtualKeyA(vk, 0);
        keys[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    Log("injecting %u", vk);
    UINT sent = SendInput(2, keys, sizeof keys[0]);
    Log("injected %u", sent);
}

static LRESULT Call(const char* name) {
    HookInstallProc proc = (HookInstallProc)(void*)GetProcAddress(g_hooks, name);
    return proc ? proc() : 0;
}

static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UM_KEYFLAGS:
        Log("keyflags %lu", (unsigned long)wParam);
        return g_flags;
    case UM_KEY:
        Log("key %lu vk=%u scan=%u", (unsigned long)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case UM_MOUSEDOWN:
        Log("mouse %lu x=%d y=%d", (unsigned long)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case UM_CARET:
    case UM_SCROLLBAR: {
        const char* name = message == UM_CARET ? "caret" : "scrollbar";
        unsigned code = LOWORD(wParam);
        if (code == CARET_NO_OBJECT)
            Log("%s 255 result=0x%08lx", name, (unsigned long)lParam);
        else if (message == UM_CARET && code == CARET_MOVED)
            Log("caret 1 h=%u x=%d y=%d", HIWORD(wParam), (short)LOWORD(lParam), (short)HIWORD(lParam));
        else if (message == UM_CARET)
            Log("caret %u", code);
        else
            Log("scrollbar %u x=%d y=%d", code, (short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    }
    case UM_MOVESIZE:
        Log("movesize %lu", (unsigned long)wParam);
        return 0;
    case MSG_SET_FLAGS:
        g_flags = (int)wParam;
        Log("flags %d", g_flags);
        return 1;
    case MSG_INJECT:
        InjectKey((WORD)wParam);
        return 1;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (g_eventHook) UnhookWinEvent(g_eventHook);
        Call("KillMouseProc");
        Call("KillKeyboardProc");
        FreeLibrary(g_hooks);
        Log("stopped");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static int BindHooks(const char* path) {
    g_hooks = LoadLibraryA(path);
    if (!g_hooks) {
        Log("no library %s", path);
        return 0;
    }
    WINEVENTPROC eventProc = (WINEVENTPROC)(void*)GetProcAddress(g_hooks, "WinEventProc");
    if (eventProc)
        g_eventHook = SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_OBJECT_LOCATIONCHANGE, g_hooks, eventProc, 0,
                                      0, WINEVENT_INCONTEXT | WINEVENT_SKIPOWNTHREAD);
    LRESULT mouse = Call("SetMouseProc");
    LRESULT keyboard = Call("SetKeyboardProc");
    Log("ready keyboard=%d mouse=%d event=%d", keyboard != 0, mouse != 0, g_eventHook != NULL);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fputs("usage: hookhost LOGFILE FLAGS [show]\n", stderr);
        return 2;
    }
    g_log = fopen(argv[1], "wb");  // "\n" line ends for the scripts that read it
    if (!g_log) return 2;
    g_flags = (int)strtol(argv[2], NULL, 0);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = LEXORA_CLASS;
    if (!RegisterClassA(&windowClass)) return 3;
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, LEXORA_CLASS, "Lexora hook host",
                                  WS_POPUP | WS_BORDER, 1000, 800, 200, 120, NULL, NULL, windowClass.hInstance, NULL);
    if (!window) return 3;
    // By full path, as Lexora loads it from its program folder.
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    while (length > 0 && path[length - 1] != '\\') length--;
    path[length] = 0;
    AppendText(path, "..\\Lexora\\HOOKS.DLL");
    int bind = 1;
    for (int i = 3; i < argc; i++) {
        if (!lstrcmpiA(argv[i], "show")) ShowWindow(window, SW_SHOWNOACTIVATE);
        if (!strncmp(argv[i], "dll=", 4)) CopyText(path, argv[i] + 4);
        if (!lstrcmpiA(argv[i], "nohooks")) bind = 0;
    }
    if (!bind) {
        Log("ready nohooks");
    } else if (!BindHooks(path)) {
        return 4;
    }

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    fclose(g_log);
    return 0;
}
