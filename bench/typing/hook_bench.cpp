// Benchmark (not a test), for Windows or Wine: how long a typed key waits in Lexora's
// keyboard hook. This program installs a low-level keyboard hook of its own first, then
// types a paragraph with SendInput, one key event at a time, and times each event from the
// SendInput call to its arrival in that hook. Hooks installed later run earlier, so the
// time includes every hook started after this one: in turn a pass-through hook in a second
// process (the baseline: a hook that only passes keys on) and Lexora.exe's hook, in
// alternating phases of the same run; and Lexora's hook while Lexora is disabled (the hook
// path without the engine). A second Lexora.exe, from a folder whose settings speak the
// selection, adds a phase of its own to every round: what speech costs the keys.
// Usage: hook_bench LEXORA.EXE [rounds [gap-ms [SPEAKING-LEXORA.EXE]]]
//        (hook_bench pass: the pass-through hook process)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "bench/typing/bench_processes.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"

static const ULONG_PTR kOurKeys = 0x4C58424Eu;   // marks the keys this program types
static const char kReadyEvent[] = "LexoraHookBenchPassReady";
static const char kParagraph[] =
    "the quick brown fox jumps over the lazy dog while the children are playing in the garden "
    "and their mother is making dinner in the kitchen because everyone will be hungry after a "
    "long day at school where they learned about history and science and the teacher told them "
    "that reading every evening would help them write better stories about their own lives ";

static LARGE_INTEGER g_frequency;
static volatile LONGLONG g_arrived;

static LONGLONG Now(void) {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// A key Lexora held while its engine was busy reaches this hook later, typed again by Lexora
// with its own mark: that is when it arrives.
static LRESULT CALLBACK Measure(int code, WPARAM wParam, LPARAM lParam) {
    ULONG_PTR mark = code == HC_ACTION ? ((KBDLLHOOKSTRUCT*)lParam)->dwExtraInfo : 0;
    if (mark == kOurKeys || mark == LEXORA_OWN_KEY) g_arrived = Now();
    return CallNextHookEx(NULL, code, wParam, lParam);
}

static void Pump(void) {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// One key event; its time from SendInput to this program's hook, in microseconds (-1 when
// it never arrived).
static DWORD g_gapMs;   // pause after each key, 0 = back to back

static double SendOne(WORD vk, int up) {
    INPUT input;
    memset(&input, 0, sizeof input);
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.ki.dwExtraInfo = kOurKeys;
    g_arrived = 0;
    LONGLONG start = Now();
    if (SendInput(1, &input, sizeof input) != 1) return -1;
    for (DWORD begun = GetTickCount(); !g_arrived && GetTickCount() - begun < 2000;) {
        Pump();
        if (!g_arrived) MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
    }
    if (!g_arrived) return -1;
    return (double)(g_arrived - start) * 1e6 / (double)g_frequency.QuadPart;
}

struct Samples {
    std::vector<double> keys, downs;   // a key (down and up), and its key-down alone
};

// Types the paragraph; the first keys warm up.
static void TypeParagraph(Samples* samples, int skip) {
    int n = 0;
    for (const char* p = kParagraph; *p; p++) {
        SHORT key = VkKeyScanA(*p);
        if (key == -1) continue;
        double down = SendOne((WORD)(key & 0xFF), 0);
        double up = SendOne((WORD)(key & 0xFF), 1);
        Pump();
        // A pause between keys, as a person leaves one: work a program does after its hook
        // returned then delays no key.
        for (DWORD begun = GetTickCount(); GetTickCount() - begun < g_gapMs;) {
            MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
            Pump();
        }
        if (down >= 0 && up >= 0 && n++ >= skip) {
            samples->keys.push_back(down + up);
            samples->downs.push_back(down);
        }
    }
}

// A phase with the pass-through hook, or with Lexora (typed into while enabled, then while
// disabled).
static int RunPhase(int lexora, const char* lexoraPath, Samples* samples, Samples* disabled, HWND target) {
    PROCESS_INFORMATION process;
    HANDLE ready = CreateEventA(NULL, TRUE, FALSE, kReadyEvent);
    char line[MAX_PATH + 64] = "\"";
    if (lexora) {
        AppendText(line, lexoraPath);
        AppendText(line, "\"");
    } else {
        char self[MAX_PATH];
        GetModuleFileNameA(NULL, self, sizeof self);
        AppendText(line, self);
        AppendText(line, "\" pass");
    }
    if (!BenchStart(line, &process)) {
        fprintf(stderr, "cannot start %s\n", line);
        return 0;
    }
    HWND main = NULL;
    if (lexora) {
        for (DWORD begun = GetTickCount(); !main && GetTickCount() - begun < 30000; Pump()) {
            main = BenchLexoraWindow();
            if (!main) Sleep(50);
        }
    } else {
        while (WaitForSingleObject(ready, 10) == WAIT_TIMEOUT) Pump();
    }
    SetForegroundWindow(target);
    SetFocus(target);
    size_t from = samples->keys.size();
    TypeParagraph(samples, 20);
    std::vector<double> phase(samples->keys.begin() + (long)from, samples->keys.end());
    std::sort(phase.begin(), phase.end());
    if (!phase.empty())
        printf("  phase: %-20s p50 %8.1f us\n", lexora ? "Lexora" : "pass-through hook", phase[phase.size() / 2]);
    if (lexora && main) {
        DWORD_PTR answer;
        SendMessageTimeoutA(main, WM_COMMAND, 32789, 0, SMTO_ABORTIFHUNG, 5000, &answer);   // disable
        TypeParagraph(disabled, 20);
    }
    if (lexora && main) PostMessageA(main, WM_CLOSE, 0, 0);
    else PostThreadMessageA(process.dwThreadId, WM_QUIT, 0, 0);
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 15000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) Pump();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(ready);
    return 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "pass") == 0) return BenchPassThroughMain(kReadyEvent);
    if (argc < 2) {
        fprintf(stderr, "usage: hook_bench LEXORA.EXE [rounds [gap-ms [SPEAKING-LEXORA.EXE]]]\n");
        return 2;
    }
    int rounds = argc > 2 ? atoi(argv[2]) : 2;
    g_gapMs = argc > 3 ? (DWORD)atoi(argv[3]) : 0;
    if (rounds < 1) rounds = 1;
    QueryPerformanceFrequency(&g_frequency);

    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "HookBenchTarget";
    RegisterClassA(&wc);
    HWND target = CreateWindowA("HookBenchTarget", "Hook bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400,
                                150, NULL, NULL, wc.hInstance, NULL);
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, Measure, GetModuleHandleA(NULL), 0);
    if (!target || !hook) {
        fprintf(stderr, "no window or hook\n");
        return 1;
    }
    const char* speaking = argc > 4 ? argv[4] : NULL;
    Samples base, lexora, disabled, spoken, spokenDisabled;
    for (int r = 0; r < rounds; r++) {
        if (!RunPhase(0, NULL, &base, NULL, target) || !RunPhase(1, argv[1], &lexora, &disabled, target)) return 1;
        if (speaking && !RunPhase(1, speaking, &spoken, &spokenDisabled, target)) return 1;
    }
    UnhookWindowsHookEx(hook);
    printf("hook_bench: %d rounds of the paragraph; per key (down and up), SendInput to the last hook\n",
           rounds);
    printf("  pass-through hook   p50 %8.1f us   p99 %8.1f us   (%zu keys)\n",
           BenchPercentile(base.keys, 0.5), BenchPercentile(base.keys, 0.99), base.keys.size());
    printf("  Lexora              p50 %8.1f us   p99 %8.1f us   (%zu keys; key-down alone p50 %.1f us)\n",
           BenchPercentile(lexora.keys, 0.5), BenchPercentile(lexora.keys, 0.99), lexora.keys.size(),
           BenchPercentile(lexora.downs, 0.5));
    printf("  Lexora disabled     p50 %8.1f us   p99 %8.1f us   (%zu keys)\n",
           BenchPercentile(disabled.keys, 0.5), BenchPercentile(disabled.keys, 0.99), disabled.keys.size());
    printf("  Lexora / pass-through   p50 %.1fx   p99 %.1fx\n",
           BenchPercentile(lexora.keys, 0.5) / BenchPercentile(base.keys, 0.5),
           BenchPercentile(lexora.keys, 0.99) / BenchPercentile(base.keys, 0.99));
    if (speaking) {
        printf("  Lexora, speech on   p50 %8.1f us   p99 %8.1f us   (%zu keys)\n", BenchPercentile(spoken.keys, 0.5),
               BenchPercentile(spoken.keys, 0.99), spoken.keys.size());
        printf("  speech on - off         p50 %+.1f us   p99 %+.1f us\n",
               BenchPercentile(spoken.keys, 0.5) - BenchPercentile(lexora.keys, 0.5),
               BenchPercentile(spoken.keys, 0.99) - BenchPercentile(lexora.keys, 0.99));
    }
    return 0;
}
