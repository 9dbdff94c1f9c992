// What the Windows typing benchmarks type against: a pass-through low-level keyboard hook in
// a process of its own (the baseline: a hook that only passes keys on), and Lexora.exe once
// its start-up is over. Header only; each benchmark is one program.
#pragma once

#include <windows.h>

#include <string.h>

#include <algorithm>
#include <vector>

static LRESULT CALLBACK BenchPassThrough(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(NULL, code, wParam, lParam);
}

// The pass-through hook process: installs the hook, sets the named event, runs until WM_QUIT.
static inline int BenchPassThroughMain(const char* readyEvent) {
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, BenchPassThrough, GetModuleHandleA(NULL), 0);
    if (!hook) return 1;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEvent);
    if (ready) SetEvent(ready);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
    UnhookWindowsHookEx(hook);
    return 0;
}

// Starts a command line (CreateProcess may write into it, hence the copy).
static inline int BenchStart(const char* commandLine, PROCESS_INFORMATION* process) {
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine, commandLine + strlen(commandLine) + 1);
    return CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, process) != 0;
}

// Lexora's main window, once start-up is over: the splash (a second window of the same
// class) is gone and the main window answers commands (32790: is it disabled).
static inline HWND BenchLexoraWindow(void) {
    HWND found = NULL;
    int count = 0;
    for (HWND w = FindWindowExA(NULL, NULL, "LEXORA", NULL); w; w = FindWindowExA(NULL, w, "LEXORA", NULL)) {
        found = w;
        count++;
    }
    DWORD_PTR answer;
    if (count != 1 || !SendMessageTimeoutA(found, WM_COMMAND, 32790, 0, SMTO_ABORTIFHUNG, 2000, &answer)) return NULL;
    return found;
}

static inline double BenchPercentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(size_t)(q * (double)(v.size() - 1))];
}
