// Benchmark (not a test), for Windows or Wine: prose typed into the test editor as a person
// types it, completions and edits included, from the key script prose_script wrote. Each key
// event is one SendInput call marked with its place in the script (dwExtraInfo); the editor
// logs the performance counter at each WM_KEYDOWN and WM_CHAR, with the event's mark. Two
// phases in one run: a pass-through low-level hook in a second process (the baseline), then
// the real Lexora.exe. For each it prints the time from the SendInput call to the key's
// WM_KEYDOWN in the editor (p50, p99, max), how long after the last key the editor took its
// last key, and whether the editor's text is the text intended. Keys Lexora withholds by
// design (the Space or digit that completes: the script marks them) have no arrival and are
// counted apart.
// Under Wine SendInput returns only once the low-level hooks have had the key, so a slow hook
// holds the sender up too, where a keyboard's keys would go on coming. The keys are therefore
// sent on a keyboard's schedule (each press gap-ms after the one before, whether or not
// SendInput returned in time; a late sender catches up) and timed from that press as well.
// Usage: prose_bench [--editor EDITOR.EXE] [--gap MS] LEXORA.EXE SCRIPT EXPECTED
//   Without --editor it types into the test editor that runs (class LexoraTestEditor), whose
//   log file must be the one LEXORA_EDITOR_LOG names here too. --gap: pause after each key
//   press (default 40 ms, a person's pace; 5 ms is back to back).
// (prose_bench pass: the pass-through hook process)
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/typing/bench_processes.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"

// The mark in dwExtraInfo: the high 12 bits; the low 20 hold the event's place in the script.
static const ULONG_PTR kMark = 0x4C500000u, kMarkMask = 0xFFF00000u;
static const char kReadyEvent[] = "LexoraProseBenchPassReady";
static const char kEditorClass[] = "LexoraTestEditor";
// The test editor's messages (tools/testeditor).
enum { UM_CLEAR = WM_APP + 1, UM_WRITE_LOG = WM_APP + 3, UM_LOG_COUNT = WM_APP + 4 };
enum {
    EDITOR_TEXT_CAPACITY = 16384,
    ANSWER_MS = 10000,        // for one message to the editor or Lexora
    START_MS = 30000,         // for Lexora's start-up
    QUIET_DONE_MS = 2000,     // no key for this long, and the text is the one intended: done
    QUIET_GIVE_UP_MS = 12000, // no key for this long: nothing more comes (Wine's waits are ~4 s)
    DRAIN_LIMIT_MS = 300000   // after the last key, at most
};

enum EventType { EVENT_DOWN, EVENT_UP, EVENT_WAIT, EVENT_WAIT_SHIFT };

struct Event {
    EventType type;
    int vk;
    int ms;
    int withheld;   // Lexora keeps it from the editor by design
};

struct Record {
    char kind;      // 'K' WM_KEYDOWN, 'C' WM_CHAR
    LONGLONG time;
    unsigned long wParam, extra;
};

struct Phase {
    const char* name;
    int lexora;
    std::vector<double> delays;      // ms, SendInput to WM_KEYDOWN, of the keys that arrived
    std::vector<double> fromPress;   // ms, the scheduled press to WM_KEYDOWN, of the same keys
    std::vector<size_t> delayed;     // the script place of each of them
    std::vector<double> sendCalls;   // ms each SendInput call took
    int downs = 0, arrived = 0, withheldAsPlanned = 0, arrivedThoughWithheld = 0, lost = 0;
    double lagMs = 0;                // last key-down sent to the editor's last key
    double pressLagMs = 0;           // last key-down's scheduled press to the editor's last key
    double replaySeconds = 0;
    double behindMs = 0;             // the sender's worst lateness against the schedule
    int marked = 0;                  // key-downs in the editor's log with our mark
    int retyped = 0;                 // of the arrivals, keys Lexora held and typed again
    int ran = 0;
    std::string text;
};

static LARGE_INTEGER g_frequency;

static LONGLONG Now(void) {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

static double Ms(LONGLONG ticks) { return (double)ticks * 1000.0 / (double)g_frequency.QuadPart; }
static LONGLONG Ticks(double ms) { return (LONGLONG)(ms * (double)g_frequency.QuadPart / 1000.0); }

static void PauseUntil(LONGLONG target) {
    for (LONGLONG now = Now(); now < target; now = Now()) {
        double left = Ms(target - now);
        Sleep(left > 2 ? (DWORD)(left - 1) : 0);
    }
}

static int ReadWhole(const char* path, std::string* out) {
    FILE* in = fopen(path, "rb");
    if (!in) return 0;
    char buffer[4096];
    size_t n;
    out->clear();
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) out->append(buffer, n);
    fclose(in);
    return 1;
}

// "VK down [withheld]", "VK up", "wait MS" or "wait MS shift"; "#" starts a comment.
static int ReadScript(const char* path, std::vector<Event>* events) {
    std::string text;
    if (!ReadWhole(path, &text)) return 0;
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(at, end - at);
        at = end + 1;
        line++;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        char word[16] = "", extra[16] = "";
        int number = 0;
        Event e = {EVENT_DOWN, 0, 0, 0};
        if (sscanf(l.c_str(), "wait %d %15s", &number, extra) >= 1) {
            e.type = strcmp(extra, "shift") == 0 ? EVENT_WAIT_SHIFT : EVENT_WAIT;
            e.ms = number;
        } else if (sscanf(l.c_str(), "%d %15s %15s", &number, word, extra) >= 2 && number > 0 && number < 256 &&
                   (strcmp(word, "down") == 0 || strcmp(word, "up") == 0)) {
            e.type = strcmp(word, "down") == 0 ? EVENT_DOWN : EVENT_UP;
            e.vk = number;
            e.withheld = strcmp(extra, "withheld") == 0;
        } else {
            fprintf(stderr, "prose_bench: %s line %d: %s\n", path, line, l.c_str());
            return 0;
        }
        events->push_back(e);
    }
    return !events->empty() && events->size() <= (size_t)~kMarkMask;
}

static int Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, ANSWER_MS, &result)) return 0;
    if (answer) *answer = (LRESULT)result;
    return 1;
}

static std::string EditorText(HWND editor) {
    static char text[EDITOR_TEXT_CAPACITY];
    LRESULT length = 0;
    if (!Ask(editor, WM_GETTEXT, sizeof text, (LPARAM)text, &length) || length < 0) return "";
    return std::string(text, (size_t)std::min<LRESULT>(length, sizeof text - 1));
}

static int ReadLog(const char* path, std::vector<Record>* records) {
    std::string text;
    if (!ReadWhole(path, &text)) return 0;
    records->clear();
    size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
        size_t end = text.find('\n', at + 1);
        std::string l = text.substr(at + 1, (end == std::string::npos ? text.size() : end) - at - 1);
        at = end;
        Record r;
        long long time = 0;
        if (sscanf(l.c_str(), "%c %lld %lu %lu", &r.kind, &time, &r.wParam, &r.extra) == 4) {
            r.time = (LONGLONG)time;
            records->push_back(r);
        }
    }
    return 1;
}

// The editor has the keyboard once it is the foreground window (it takes the focus itself).
static int FocusEditor(HWND editor) {
    for (DWORD begun = GetTickCount(); GetTickCount() - begun < 5000; Sleep(50)) {
        if (GetForegroundWindow() == editor) return 1;
        SetForegroundWindow(editor);
    }
    return GetForegroundWindow() == editor;
}

static void Stop(PROCESS_INFORMATION* process, HWND main) {
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    else PostThreadMessageA(process->dwThreadId, WM_QUIT, 0, 0);
    if (WaitForSingleObject(process->hProcess, 15000) != WAIT_OBJECT_0) {
        fprintf(stderr, "prose_bench: a hook process did not end; ended by force\n");
        TerminateProcess(process->hProcess, 1);
        WaitForSingleObject(process->hProcess, 5000);
    }
    CloseHandle(process->hThread);
    CloseHandle(process->hProcess);
}

// Sends the script on a keyboard's schedule: each key press is due gap-ms after the one
// before. Records when each key event was due and when its SendInput began.
static void Replay(const std::vector<Event>& events, double gapMs, std::vector<LONGLONG>* due,
                   std::vector<LONGLONG>* sent, Phase* phase) {
    sent->assign(events.size(), 0);
    due->assign(events.size(), 0);
    // Made beforehand: the first MapVirtualKey loads the layout, which takes tens of ms.
    std::vector<INPUT> inputs(events.size());
    for (size_t i = 0; i < events.size(); i++) {
        INPUT& input = inputs[i];
        memset(&input, 0, sizeof input);
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = (WORD)events[i].vk;
        input.ki.wScan = (WORD)MapVirtualKeyA((UINT)events[i].vk, 0);
        input.ki.dwFlags = events[i].type == EVENT_UP ? KEYEVENTF_KEYUP : 0;
        input.ki.dwExtraInfo = kMark | (ULONG_PTR)i;
    }
    LONGLONG lastShiftUp = 0, first = 0, last = 0;
    LONGLONG next = Now();
    for (size_t i = 0; i < events.size(); i++) {
        const Event& e = events[i];
        if (e.type == EVENT_WAIT) {
            next += Ticks(e.ms);
            continue;
        }
        if (e.type == EVENT_WAIT_SHIFT) {
            // From the Shift release as sent: the engine cannot see it any earlier.
            if (lastShiftUp) next = std::max(next, lastShiftUp + Ticks(e.ms));
            continue;
        }
        PauseUntil(next);
        LONGLONG before = Now();
        if (SendInput(1, &inputs[i], sizeof inputs[i]) != 1)
            fprintf(stderr, "prose_bench: SendInput failed at event %zu\n", i);
        LONGLONG after = Now();
        phase->sendCalls.push_back(Ms(after - before));
        phase->behindMs = std::max(phase->behindMs, Ms(before - next));
        if (!first) first = before;
        last = before;
        (*due)[i] = next;
        (*sent)[i] = before;
        if (e.type == EVENT_UP) {
            if (e.vk == VK_LSHIFT) lastShiftUp = before;
            next += Ticks(gapMs);   // the next press, as a person leaves a pause after each key
        }
    }
    phase->replaySeconds = Ms(last - first) / 1000.0;
}

// Waits until the editor takes no more keys: quiet for a while with the intended text (or
// any text without Lexora, which then completes nothing), or quiet for longer whatever the
// text, or the limit.
static void Drain(HWND editor, const std::string* expected) {
    LONGLONG begun = Now(), changed = Now();
    LRESULT last = -1;
    for (;;) {
        Sleep(100);
        LRESULT count = 0;
        if (!Ask(editor, UM_LOG_COUNT, 0, 0, &count)) count = last;
        LONGLONG now = Now();
        if (count != last) {
            last = count;
            changed = now;
        }
        double quiet = Ms(now - changed);
        if (quiet >= QUIET_DONE_MS && (!expected || EditorText(editor) == *expected)) return;
        if (quiet >= QUIET_GIVE_UP_MS || Ms(now - begun) >= DRAIN_LIMIT_MS) return;
    }
}

static int RunPhase(Phase* phase, const char* lexoraPath, HWND editor, const std::vector<Event>& events,
                    const std::string& expected, double gapMs, const char* logPath) {
    PROCESS_INFORMATION process;
    HANDLE ready = CreateEventA(NULL, TRUE, FALSE, kReadyEvent);
    std::string line = "\"";
    if (phase->lexora) {
        line += lexoraPath;
        line += "\"";
    } else {
        char self[MAX_PATH];
        GetModuleFileNameA(NULL, self, sizeof self);
        line += self;
        line += "\" pass";
    }
    if (!BenchStart(line.c_str(), &process)) {
        fprintf(stderr, "prose_bench: cannot start %s\n", line.c_str());
        CloseHandle(ready);
        return 0;
    }
    HWND main = NULL;
    int started = 0;
    if (phase->lexora) {
        for (DWORD begun = GetTickCount(); !main && GetTickCount() - begun < START_MS;) {
            main = BenchLexoraWindow();
            if (!main) Sleep(50);
        }
        started = main != NULL;
    } else {
        started = WaitForSingleObject(ready, START_MS) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
    if (!started) {
        fprintf(stderr, "prose_bench: %s did not start\n", phase->name);
        Stop(&process, main);
        return 0;
    }
    Sleep(500);   // what start-up still does (the splash going away) is over
    if (!FocusEditor(editor))
        fprintf(stderr, "prose_bench: %s: the editor is not the foreground window\n", phase->name);
    LRESULT unused;
    if (!Ask(editor, UM_CLEAR, 0, 0, &unused) || !Ask(editor, UM_WRITE_LOG, 0, 0, &unused) || unused < 0) {
        fprintf(stderr, "prose_bench: the editor does not answer or cannot write its log %s\n", logPath);
        Stop(&process, main);
        return 0;
    }
    Sleep(300);
    std::vector<LONGLONG> due, sent;
    Replay(events, gapMs, &due, &sent, phase);
    Drain(editor, phase->lexora ? &expected : NULL);
    LRESULT written = -1;
    std::vector<Record> records;
    if (!Ask(editor, UM_WRITE_LOG, 0, 0, &written) || written < 0 || !ReadLog(logPath, &records)) {
        fprintf(stderr, "prose_bench: no key log from the editor (%s)\n", logPath);
        Stop(&process, main);
        return 0;
    }
    phase->text = EditorText(editor);
    Stop(&process, main);

    // Each marked WM_KEYDOWN belongs to the key-down at its place in the script.
    std::vector<LONGLONG> arrival(events.size(), 0);
    LONGLONG lastArrival = 0, lastSent = 0, lastDue = 0;
    for (const Record& r : records) {
        if (r.time > lastArrival) lastArrival = r.time;
        if (r.kind != 'K' || (r.extra & kMarkMask) != kMark) continue;
        size_t i = r.extra & ~kMarkMask;
        if (i < events.size() && events[i].type == EVENT_DOWN && !arrival[i]) {
            arrival[i] = r.time;
            phase->marked++;
        }
    }
    // A key Lexora held while its engine was behind arrives typed again with Lexora's own mark:
    // the next such key-down of the same key after it was sent, in order, and before any key
    // sent after it arrived directly (Lexora types held keys before it lets later ones pass).
    std::vector<LONGLONG> nextDirect(events.size() + 1, 0);
    for (size_t i = events.size(); i-- > 0;) nextDirect[i] = arrival[i] ? arrival[i] : nextDirect[i + 1];
    size_t own = 0;
    for (size_t i = 0; phase->lexora && i < events.size(); i++) {
        if (events[i].type != EVENT_DOWN || !sent[i] || arrival[i] || events[i].withheld) continue;
        LONGLONG bound = nextDirect[i + 1];
        for (size_t k = own; k < records.size(); k++) {
            const Record& r = records[k];
            if (bound && r.time > bound) break;
            if (r.kind != 'K' || r.extra != LEXORA_OWN_KEY || r.time < sent[i] ||
                (int)(r.wParam & 0xFF) != events[i].vk)
                continue;
            arrival[i] = r.time;
            phase->retyped++;
            own = k + 1;
            break;
        }
    }
    for (size_t i = 0; i < events.size(); i++) {
        if (events[i].type != EVENT_DOWN || !sent[i]) continue;
        phase->downs++;
        if (sent[i] > lastSent) lastSent = sent[i];
        if (due[i] > lastDue) lastDue = due[i];
        int withheld = phase->lexora && events[i].withheld;
        if (arrival[i]) {
            phase->arrived++;
            phase->delays.push_back(Ms(arrival[i] - sent[i]));
            phase->fromPress.push_back(Ms(arrival[i] - due[i]));
            phase->delayed.push_back(i);
            if (withheld) phase->arrivedThoughWithheld++;
        } else if (withheld) {
            phase->withheldAsPlanned++;
        } else {
            phase->lost++;
        }
    }
    phase->lagMs = lastArrival && lastSent ? Ms(lastArrival - lastSent) : 0;
    phase->pressLagMs = lastArrival && lastDue ? Ms(lastArrival - lastDue) : 0;
    phase->ran = 1;
    return 1;
}

static std::string Visible(const std::string& s) {
    std::string out;
    for (char c : s) out += (unsigned char)c < 32 ? '?' : c;
    return out;
}

// A key as one character, for showing what was typed: Space _, Backspace <, Escape ^,
// Shift +; marks and digits as themselves.
static char KeyChar(int vk) {
    if (vk >= 'A' && vk <= 'Z') return (char)(vk + 32);
    if (vk >= '0' && vk <= '9') return (char)vk;
    switch (vk) {
    case VK_SPACE: return '_';
    case VK_BACK: return '<';
    case VK_ESCAPE: return '^';
    case VK_LSHIFT: return '+';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_1: return ';';
    case VK_OEM_2: return '/';
    case VK_OEM_7: return '\'';
    default: return '?';
    }
}

// The slowest keys and the keys pressed before them, where to look for a cause.
static void PrintSlowest(const Phase& p, const std::vector<Event>& events, int count) {
    std::vector<size_t> order(p.delays.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return p.delays[a] > p.delays[b]; });
    printf("  %s, slowest keys (key-downs before them, _ Space, < Backspace, ^ Escape, + Shift):\n", p.name);
    for (int k = 0; k < count && k < (int)order.size(); k++) {
        size_t at = p.delayed[order[k]];
        std::string before;
        for (size_t i = at; i > 0 && before.size() < 16;) {
            i--;
            if (events[i].type == EVENT_DOWN) before.insert(before.begin(), KeyChar(events[i].vk));
        }
        printf("    %8.1f ms  %c  at event %zu, after %s\n", p.delays[order[k]], KeyChar(events[at].vk), at,
               before.c_str());
    }
}

static void PrintDifference(const Phase& p, const std::string& expected) {
    size_t at = 0;
    while (at < p.text.size() && at < expected.size() && p.text[at] == expected[at]) at++;
    if (at == p.text.size() && at == expected.size()) return;
    size_t from = at > 40 ? at - 40 : 0;
    printf("  %s: the text differs from offset %zu (%zu characters, %zu intended)\n", p.name, at, p.text.size(),
           expected.size());
    printf("    intended: ...%s|%s...\n", Visible(expected.substr(from, at - from)).c_str(),
           Visible(expected.substr(at, 40)).c_str());
    printf("    arrived:  ...%s|%s...\n", Visible(p.text.substr(from, at - from)).c_str(),
           Visible(p.text.substr(at, 40)).c_str());
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "pass") == 0) return BenchPassThroughMain(kReadyEvent);
    const char* editorExe = NULL;
    double gapMs = 40;
    std::vector<const char*> files;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--editor") == 0 && i + 1 < argc) editorExe = argv[++i];
        else if (strcmp(argv[i], "--gap") == 0 && i + 1 < argc) gapMs = atof(argv[++i]);
        else files.push_back(argv[i]);
    }
    if (files.size() != 3 || gapMs < 0) {
        fprintf(stderr, "usage: prose_bench [--editor EDITOR.EXE] [--gap MS] LEXORA.EXE SCRIPT EXPECTED\n");
        return 2;
    }
    QueryPerformanceFrequency(&g_frequency);
    std::vector<Event> events;
    std::string expected;
    if (!ReadScript(files[1], &events) || !ReadWhole(files[2], &expected)) {
        fprintf(stderr, "prose_bench: cannot read the script %s or the text %s\n", files[1], files[2]);
        return 2;
    }
    char logPath[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("LEXORA_EDITOR_LOG", logPath, sizeof logPath);
    if (length == 0 || length >= sizeof logPath) {
        if (!editorExe) {
            fprintf(stderr, "prose_bench: LEXORA_EDITOR_LOG must name the running editor's log file\n");
            return 2;
        }
        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        CopyText(logPath, folder);
        AppendText(logPath, "prose_bench_editor.log");
        SetEnvironmentVariableA("LEXORA_EDITOR_LOG", logPath);   // the editor started here takes it
    }

    PROCESS_INFORMATION editorProcess;
    int startedEditor = 0;
    if (editorExe) {
        std::string line = std::string("\"") + editorExe + "\" 100 300";
        if (!BenchStart(line.c_str(), &editorProcess)) {
            fprintf(stderr, "prose_bench: cannot start %s\n", editorExe);
            return 1;
        }
        startedEditor = 1;
    }
    HWND editor = NULL;
    for (DWORD begun = GetTickCount(); !editor && GetTickCount() - begun < 20000; Sleep(50))
        editor = FindWindowA(kEditorClass, NULL);
    if (!editor) {
        fprintf(stderr, "prose_bench: no test editor\n");
        return 1;
    }

    int downs = 0, withheld = 0, waits = 0;
    for (const Event& e : events) {
        downs += e.type == EVENT_DOWN;
        withheld += e.type == EVENT_DOWN && e.withheld;
        waits += e.type == EVENT_WAIT || e.type == EVENT_WAIT_SHIFT;
    }
    Phase phases[2];
    phases[0].name = "pass-through hook";
    phases[0].lexora = 0;
    phases[1].name = "Lexora";
    phases[1].lexora = 1;
    for (Phase& p : phases) {
        printf("  phase: %s\n", p.name);
        fflush(stdout);
        if (!RunPhase(&p, files[0], editor, events, expected, gapMs, logPath)) break;
    }
    if (startedEditor) {
        PostMessageA(editor, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(editorProcess.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(editorProcess.hProcess, 1);
        CloseHandle(editorProcess.hThread);
        CloseHandle(editorProcess.hProcess);
    }
    if (!phases[0].ran || !phases[1].ran) return 1;

    printf("prose_bench: %d key presses, %.0f ms after each; %d withheld by Lexora by design (completions), "
           "%d waits\n",
           downs, gapMs, withheld, waits);
    printf("  per key-down, SendInput to the editor's WM_KEYDOWN (ms); last key: from the last key-down sent to\n"
           "  the editor's last key; sent in: from the first SendInput to the last\n");
    printf("  %-18s %6s %7s %8s %5s %8s %8s %9s %10s %9s %s\n", "", "keys", "arrived", "withheld", "lost", "p50", "p99",
           "max", "last key", "sent in s", "text");
    for (const Phase& p : phases) {
        printf("  %-18s %6d %7d %8d %5d %8.2f %8.2f %9.1f %10.1f %9.1f %s\n", p.name, p.downs, p.arrived,
               p.withheldAsPlanned, p.lost, BenchPercentile(p.delays, 0.5), BenchPercentile(p.delays, 0.99),
               BenchPercentile(p.delays, 1.0), p.lagMs, p.replaySeconds,
               !p.lexora ? "(nothing completes)" : p.text == expected ? "as intended" : "DIFFERS");
    }
    if (phases[1].ran)
        printf("  of Lexora's arrivals, %d were held while its engine was behind and typed again by it\n",
               phases[1].retyped);
    printf("  per key-down, its press on the schedule to the editor's WM_KEYDOWN (ms), the sender's hold-ups\n"
           "  included; last key: from the last press; behind: the sender's worst lateness\n");
    printf("  %-18s %8s %8s %9s %10s %9s\n", "", "p50", "p99", "max", "last key", "behind");
    for (const Phase& p : phases)
        printf("  %-18s %8.2f %8.2f %9.1f %10.1f %9.1f\n", p.name, BenchPercentile(p.fromPress, 0.5),
               BenchPercentile(p.fromPress, 0.99), BenchPercentile(p.fromPress, 1.0), p.pressLagMs, p.behindMs);
    const Phase& a = phases[0];
    const Phase& b = phases[1];
    struct Measure { const char* name; const std::vector<double>* base; const std::vector<double>* lexora; };
    const Measure measures[] = {{"from SendInput", &a.delays, &b.delays},
                                {"from the press", &a.fromPress, &b.fromPress}};
    for (const Measure& m : measures) {
        double a50 = BenchPercentile(*m.base, 0.5), a99 = BenchPercentile(*m.base, 0.99);
        double b50 = BenchPercentile(*m.lexora, 0.5), b99 = BenchPercentile(*m.lexora, 0.99);
        long over = (long)std::count_if(m.lexora->begin(), m.lexora->end(), [](double d) { return d > 50; });
        long baseOver = (long)std::count_if(m.base->begin(), m.base->end(), [](double d) { return d > 50; });
        printf("  Lexora / pass-through, %s: p50 %.1fx, p99 %.1fx (%+.2f ms); keys over 50 ms: %ld "
               "(pass-through %ld)\n",
               m.name, a50 > 0 ? b50 / a50 : 0.0, a99 > 0 ? b99 / a99 : 0.0, b99 - a99, over, baseOver);
    }
    printf("  SendInput call: p50 %.2f / %.2f ms, p99 %.2f / %.2f ms, max %.1f / %.1f ms (pass-through / Lexora)\n",
           BenchPercentile(a.sendCalls, 0.5), BenchPercentile(b.sendCalls, 0.5), BenchPercentile(a.sendCalls, 0.99),
           BenchPercentile(b.sendCalls, 0.99), BenchPercentile(a.sendCalls, 1.0), BenchPercentile(b.sendCalls, 1.0));
    if (b.arrivedThoughWithheld)
        printf("  Lexora: %d keys it should have withheld reached the editor\n", b.arrivedThoughWithheld);
    for (const Phase& p : phases)
        if (p.marked == 0) printf("  %s: the editor saw no marked key (no GetMessageExtraInfo?)\n", p.name);
    PrintSlowest(b, events, 5);
    PrintDifference(b, expected);
    return 0;
}
