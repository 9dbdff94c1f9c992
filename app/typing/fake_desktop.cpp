// The simulated desktop behind the typing assistant's core (see fake_desktop.h).
#include "app/typing/fake_desktop.h"

#include <cstring>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/typing/typing_core.h"
#include "app/typing/key_router.h"
#include "app/typing/speech.h"
#include "shared/bounded.h"
#include "shared/key_decision.h"
#include "shared/lexora_protocol.h"
#include "shared/speech_protocol.h"
#include "shared/text.h"

// All state of the simulation lives in this one object: the Desk* functions write the engine's
// doings into it, and the Fake* functions play the user, the application and the passing of time
// on it. A key runs through HookEvent to the router and the document; the queue is drained next,
// then a moved caret is reported and a posted speech hand-over runs. ResetFakeDesktop has to come
// first, because several fields need starting values other than zero.
FakeDesktop g_fake;

// The US layout: unshifted and shifted characters of each key.
struct UsKey { int vk; char plain, shifted; };
// Letters and control keys are missing here because UsChar and FakeUsKey work them out by
// arithmetic or by name. Both search this table, one by key and the other by character, so one row
// serves both directions.
static const UsKey kUsKeys[] = {
    {32, ' ', ' '},   {48, '0', ')'},   {49, '1', '!'},   {50, '2', '@'},   {51, '3', '#'},
    {52, '4', '$'},   {53, '5', '%'},   {54, '6', '^'},   {55, '7', '&'},   {56, '8', '*'},
    {57, '9', '('},   {186, ';', ':'},  {187, '=', '+'},  {188, ',', '<'},  {189, '-', '_'},
    {190, '.', '>'},  {191, '/', '?'},  {192, '`', '~'},  {219, '[', '{'},  {220, '\\', '|'},
    {221, ']', '}'},  {222, '\'', '"'},
};

// Letter keys have the codes of the capitals, so key 65 gives 'A' with Shift and 65 + 32 = 97,
// 'a', without. A key that makes no character gives -1.
static int UsChar(int vk, int shift) {
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + 32;
    for (const UsKey& k : kUsKeys)
        if (k.vk == vk) return (unsigned char)(shift ? k.shifted : k.plain);
    // These keys stand for themselves as characters, with or without Shift; DocumentKey then turns
    // Enter into a newline and drops Escape.
    if (vk == VK_CODE_BACK || vk == VK_CODE_TAB || vk == VK_CODE_ENTER || vk == VK_CODE_ESCAPE) return vk;
    return -1;
}

// The inverse of UsChar: the low eight bits hold the key and bit 0x100 says that Shift is needed.
// 'a' gives 65, 'A' gives 65 | 0x100 = 321, and '!' gives 49 | 0x100 = 305.
int FakeUsKey(int ch) {
    if (ch >= 'a' && ch <= 'z') return ch - 32;
    if (ch >= 'A' && ch <= 'Z') return ch | 0x100;
    for (const UsKey& k : kUsKeys) {
        // The plain column is tested first, so a space, which stands in both columns, comes out as
        // key 32 without Shift.
        if ((unsigned char)k.plain == ch) return k.vk;
        if ((unsigned char)k.shifted == ch) return k.vk | 0x100;
    }
    if (ch == '\n' || ch == '\r') return 13;
    if (ch == '\t') return 9;
    return -1;
}

static FakeWindow& Window(int window) { return g_fake.windows[window == DESK_INLINE_WINDOW ? 1 : 0]; }

// Maps timer ids 1000 to 1015 to slots 0 to 15. Any other id gives -1, which callers must test
// before they index the timer arrays.
static int TimerSlot(int id) {
    int slot = id - 1000;
    return slot >= 0 && slot < FAKE_TIMER_CAPACITY ? slot : -1;
}

void FakeReportCaret(void) {
    // The position is stored before the engine hears of it, so ReportCaret stays quiet until the
    // cursor moves again. With the document at x 100 and the cursor after three characters it is
    // 100 + 3 * 8 = 124.
    g_fake.reportedCaretX = g_fake.documentX + g_fake.cursor * FAKE_CHAR_WIDTH;
    RouteUiBegin();
    OnCaret(CARET_MOVED, g_fake.caretHeight, g_fake.reportedCaretX, g_fake.documentY);
    RouteUiEnd();
}

// The application's caret event after a key: only when the caret moved.
static void ReportCaret(void) {
    if (g_fake.caretSilent) return;
    // Only the horizontal position is compared. A change of documentY or caretHeight alone goes
    // unnoticed here and needs a direct call of FakeReportCaret, which also works while
    // caretSilent is set.
    if (g_fake.documentX + g_fake.cursor * FAKE_CHAR_WIDTH != g_fake.reportedCaretX) FakeReportCaret();
}

void FakeCaretNoObject(void) {
    RouteUiBegin();
    OnCaret(CARET_NO_OBJECT, 0, 0, 0);
    RouteUiEnd();
}

// Leaves reportedCaretX alone, so a caret made up here does not change what ReportCaret later
// compares the document's cursor with.
void FakeCaret(int x, int y, int height) {
    RouteUiBegin();
    OnCaret(CARET_MOVED, height, x, y);
    RouteUiEnd();
}

// What the application does with a key it receives.
static void DocumentKey(int vk, int down) {
    // Shift is handled before key releases are dropped, since its release matters too. Both Shift
    // keys share one flag, so releasing either one clears it.
    if (vk == VK_CODE_LSHIFT || vk == VK_CODE_RSHIFT || vk == VK_CODE_SHIFT) {
        g_fake.documentShift = down;
        return;
    }
    if (!down) return;
    int length = (int)strlen(g_fake.document);
    if (vk == VK_CODE_BACK) {
        if (g_fake.cursor > 0) {
            // The + 1 moves the terminator along with the tail. In "abc" with the cursor at 2, two
            // bytes ('c' and the zero) move to index 1, which leaves "ac" and the cursor at 1.
            memmove(g_fake.document + g_fake.cursor - 1, g_fake.document + g_fake.cursor,
                    length - g_fake.cursor + 1);
            g_fake.cursor--;
        }
        return;
    }
    if (vk == VK_CODE_LEFT) { if (g_fake.cursor > 0) g_fake.cursor--; return; }
    if (vk == VK_CODE_RIGHT) { if (g_fake.cursor < length) g_fake.cursor++; return; }
    if (vk == VK_CODE_HOME) { g_fake.cursor = 0; return; }
    if (vk == VK_CODE_END) { g_fake.cursor = length; return; }
    int ch = UsChar(vk, g_fake.documentShift);
    if (ch == VK_CODE_ESCAPE || ch < 0) return;
    if (ch == VK_CODE_ENTER) ch = '\n';
    // The last byte is kept for the terminator, so the text stops growing at 3999 characters and
    // further keys are dropped.
    if (length >= FAKE_DOCUMENT_CAPACITY - 1) return;
    memmove(g_fake.document + g_fake.cursor + 1, g_fake.document + g_fake.cursor,
            length - g_fake.cursor + 1);
    g_fake.document[g_fake.cursor++] = (char)ch;
}

// A counter and not a flag: DeskSendInput calls HookEvent as well, and if that happens inside an
// outer call, the inner return must not end the outer one's mark.
static int g_inHook;   // HookEvent runs: the hook's call

// The keyboard hook, as HOOKS.DLL and the keyboard thread run it.
static void HookEvent(int vk, int down, int own) {
    g_inHook++;
    // The destructor lowers the counter on every way out, including the early returns for own and
    // gated keys.
    struct Leave { ~Leave() { g_inHook--; } } leave;
    // Injected keys skip the decision below: the router is only told that one passed, and the
    // document receives it in any case.
    if (own) {
        g_fake.ownKeys++;
        RouteOwnKey();
        DocumentKey(vk, down);
        return;
    }
    // With a gate installed nothing is withheld: the document gets each key whatever the handler
    // does, and the router is not called.
    if (g_fake.keyGate) {
        g_fake.keyGate(vk, 0, down ? KEY_DOWN : KEY_UP);
        DocumentKey(vk, down);
        return;
    }
    // The flags are read before RouteKey receives this event, so the decision rests on the
    // router's state from before the key.
    unsigned flags = RouteKeyFlags(vk, g_fake.now);
    RouteKey(vk, 0, down ? KEY_DOWN : KEY_UP);
    if (DecideKeyEvent((int)flags, vk, down ? KEY_EVENT_DOWN : KEY_EVENT_UP) == KEY_EAT)
        g_fake.withheldKeys++;
    else
        DocumentKey(vk, down);
}

void FakeRunPosted(void) {
    if (g_fake.engineBehind || !g_fake.speechHandOverPosted) return;
    // Cleared before the call, so a hand-over requested from within SpeechHandOver stays posted
    // for the next run. Several requests before a run merge into one.
    g_fake.speechHandOverPosted = 0;
    SpeechHandOver();
}

void FakeKeyEvent(int vk, int down) {
    HookEvent(vk, down, 0);
    // A busy engine sees neither the keys nor the application's caret events yet.
    if (g_fake.engineBehind) return;
    // The queue is drained before the caret is compared, so keys the engine injects while handling
    // this one are already in the document, and a single report covers the whole movement.
    RouteDrain();
    ReportCaret();
    FakeRunPosted();
}

void FakePress(int vk) {
    FakeKeyEvent(vk, 1);
    FakeKeyEvent(vk, 0);
}

void FakeType(const char* text) {
    for (int i = 0; text[i]; i++) {
        int key = FakeUsKey((unsigned char)text[i]);
        if (key < 0) continue;
        if (key & 0x100) FakeKeyEvent(VK_CODE_LSHIFT, 1);
        FakePress(key & 0xFF);
        if (key & 0x100) FakeKeyEvent(VK_CODE_LSHIFT, 0);
        FakeAdvance(g_fake.keyGapMs);
    }
}

void FakeCatchUp(void) {
    // Has to be cleared first, because FakeRunPosted returns at once while it is set. Timers that
    // fell due in the meantime wait for the next FakeAdvance.
    g_fake.engineBehind = 0;
    RouteDrain();
    ReportCaret();
    FakeRunPosted();
}

static void TimerTick(int id) {
    if (id == IDT_SPEAK_RETRY || id == IDT_SPEAK_NEXT) {
        SpeechTimerTick(id);   // as the program runs it: outside RouteUiBegin
    } else {
        RouteUiBegin();
        TypingTimerTick(id);
        RouteUiEnd();
    }
    ReportCaret();
    FakeRunPosted();
}

// Fires due timers in time order, setting the clock to each due time, and finishes at the end
// time. From 0, a 100 ms timer advanced by 250 fires at 100 and 200, leaving the clock at 250 and
// the next tick due at 300. On equal due times the lower slot goes first.
void FakeAdvance(int milliseconds) {
    if (milliseconds < 0) return;
    unsigned end = g_fake.now + (unsigned)milliseconds;
    while (!g_fake.engineBehind) {   // a busy thread takes its timers later
        int next = -1;
        for (int slot = 0; slot < FAKE_TIMER_CAPACITY; slot++)
            if (g_fake.timerRunning[slot] && g_fake.timerDue[slot] <= end &&
                (next < 0 || g_fake.timerDue[slot] < g_fake.timerDue[next]))
                next = slot;
        if (next < 0) break;
        FakeRunPosted();   // posted messages come before timer ticks
        // The posted work may have stopped the chosen timer, so it is checked again and the search
        // starts over.
        if (!g_fake.timerRunning[next]) continue;
        // The clock only moves forward: a timer that became overdue while a tick slept or waited
        // fires at the present time.
        if ((int)(g_fake.timerDue[next] - g_fake.now) > 0) g_fake.now = g_fake.timerDue[next];
        // The next due time is set before the tick runs, so a DeskSetTimer or DeskKillTimer inside
        // the tick has the last word. An interval of zero or less counts as 1, which keeps the
        // loop from firing at the same moment for ever.
        g_fake.timerDue[next] += (unsigned)(g_fake.timerInterval[next] > 0 ? g_fake.timerInterval[next] : 1);
        TimerTick(1000 + next);
    }
    // Time spent waiting inside a tick (an answer that never came) is not given back.
    if ((int)(end - g_fake.now) > 0) g_fake.now = end;
}

int FakeTimerRunning(int id) {
    int slot = TimerSlot(id);
    return slot >= 0 && g_fake.timerRunning[slot];
}

// Neither the clock nor the timer's due time changes, so the regular tick still comes when it
// would have.
int FakeTick(int id) {
    if (!FakeTimerRunning(id)) return 0;
    TimerTick(id);
    return 1;
}

void FakeClick(int button, int x, int y) {
    RouteUiBegin();
    OnClick(button, x, y);
    RouteUiEnd();
    FakeRunPosted();
}

// The result lies in a static buffer that the next call overwrites, so copy it before comparing
// two states.
const char* FakeListText(void) {
    static char text[FAKE_LIST_CAPACITY * 300];
    text[0] = 0;
    for (int i = 0; i < g_fake.listCount; i++) {
        AppendText(text, g_fake.list[i]);
        AppendText(text, ",");
    }
    return text;
}

// A known name gets the new value in place, which keeps names unique; a new name is dropped
// without notice once all 8 entries are taken.
void FakeSetSetting(const char* name, const char* value) {
    for (int i = 0; i < g_fake.settingCount; i++) {
        if (strcmp(g_fake.settings[i].name, name) == 0) {
            CopyText(g_fake.settings[i].value, value);
            return;
        }
    }
    if (g_fake.settingCount >= FAKE_SETTING_CAPACITY) return;
    CopyText(g_fake.settings[g_fake.settingCount].name, name);
    CopyText(g_fake.settings[g_fake.settingCount].value, value);
    g_fake.settingCount++;
}

void FakeAddTopWindow(const char* className, DeskRect rect, int minimised) {
    if (g_fake.topWindowCount >= FAKE_TOP_WINDOW_CAPACITY) return;
    FakeTopWindow& w = g_fake.topWindows[g_fake.topWindowCount++];
    CopyText(w.className, className);
    w.rect = rect;
    w.minimised = minimised;
}

// Runs the workers one after another on the caller's own thread. Closed ones are skipped even if
// they never ran, and the count is read afresh each turn, so a worker appended by another one runs
// too.
void FakeRunHeldThreads(void) {
    for (int i = 0; i < g_fake.threadCount; i++) {
        FakeThread& t = g_fake.threads[i];
        if (t.ended || t.closed) continue;
        t.proc(t.arg);
        t.ended = 1;
    }
}

void ResetFakeDesktop(void) {
    // Zero is the wanted start for most fields: no timers, no gate, no speech window, and threads
    // that run at once. This comes before the engine resets so that any desktop calls they make
    // meet the fresh state.
    g_fake = FakeDesktop{};
    g_fake.metrics = DeskMetrics{1280, 1024, 1280, 4, 4, 1, 1};
    // Zero would mean that the first entry is selected.
    g_fake.listSelection = -1;
    g_fake.documentX = 100;
    g_fake.documentY = 200;
    g_fake.caretHeight = FAKE_CARET_HEIGHT;
    g_fake.keyGapMs = FAKE_KEY_GAP_MS;
    g_fake.foregroundId = 1;
    g_fake.speech.ready = 1;
    g_fake.focusX = 100;
    g_fake.focusY = 180;
    g_settings = Settings{};
    g_disabled = 0;
    ResetTypingState();
    ResetKeyRouter();
    g_speech = SpeechState{};
    g_typing.horizontalWidth = 34 * ListUnit();   // as CreateFonts sets it
    RoutePublish();
    // Comes last because it needs the document position and caret height set above and an engine
    // that is already reset.
    FakeReportCaret();
}

// --- The seam ---------------------------------------------------------------------------

int DeskWindowVisible(int window) { return Window(window).visible; }
void DeskShowWindow(int window, int show) { Window(window).visible = show != 0; }

// Also makes the window visible, whereas DeskMoveWindow keeps both size and visibility as they
// are.
void DeskPlaceWindow(int window, int x, int y, int width, int height) {
    FakeWindow& w = Window(window);
    w.rect = DeskRect{x, y, x + width, y + height};
    w.visible = 1;
}

void DeskMoveWindow(int window, int x, int y) {
    FakeWindow& w = Window(window);
    int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    w.rect = DeskRect{x, y, x + width, y + height};
}

int DeskWindowRect(int window, DeskRect* rect) {
    *rect = Window(window).rect;
    return 1;
}

void DeskRepaintInline(void) {
    // The text and the count are recorded even for a hidden window; only the resizing below
    // depends on visibility.
    CopyText(g_fake.inlineText, g_typing.remainder);
    g_fake.inlinePaints++;
    FakeWindow& w = Window(DESK_INLINE_WINDOW);
    if (!w.visible) return;   // a hidden window gets no paint
    int width, height;
    InlineSize((int)strlen(g_typing.remainder) * FAKE_CHAR_WIDTH, &width, &height);
    w.rect.right = w.rect.left + width;
    w.rect.bottom = w.rect.top + height;
}

void DeskListRecreate(int horizontal, int width, int height, int columnWidth) {
    g_fake.listCount = 0;
    g_fake.listSelection = -1;
    g_fake.listHorizontal = horizontal;
    g_fake.listWidth = width;
    g_fake.listHeight = height;
    g_fake.listColumnWidth = columnWidth;
    g_fake.listItemHeight = 2 * ListUnit();
    g_fake.listRecreations++;
}

void DeskListClear(void) {
    g_fake.listCount = 0;
    g_fake.listSelection = -1;
}

void DeskListAdd(const char* text) {
    if (g_fake.listCount >= FAKE_LIST_CAPACITY) return;
    CopyText(g_fake.list[g_fake.listCount++], text);
}

int DeskListCount(void) { return g_fake.listCount; }

int DeskListText(int index, char* out, int capacity) {
    if (index < 0 || index >= g_fake.listCount) return -1;
    return CopyBounded(out, capacity, g_fake.list[index]);
}

void DeskListSelect(int index) {
    g_fake.listSelection = index >= 0 && index < g_fake.listCount ? index : -1;
}

int DeskListSelection(void) { return g_fake.listSelection; }

int DeskMeasureListText(const char* text) { return (int)strlen(text) * FAKE_CHAR_WIDTH; }

// Setting a running timer again restarts its wait from now. Zero or less waits 1 ms, the same
// minimum that FakeAdvance applies to later ticks.
void DeskSetTimer(int id, int milliseconds) {
    int slot = TimerSlot(id);
    if (slot < 0) return;
    g_fake.timerRunning[slot] = 1;
    g_fake.timerInterval[slot] = milliseconds;
    g_fake.timerDue[slot] = g_fake.now + (unsigned)(milliseconds > 0 ? milliseconds : 1);
}

void DeskKillTimer(int id) {
    int slot = TimerSlot(id);
    if (slot >= 0) g_fake.timerRunning[slot] = 0;
}

int DeskSendInput(const DeskKey* keys, int count) {
    g_fake.sendInputCalls++;
    // The log covers the latest call alone and holds its first 256 events; later ones still go
    // through the hook.
    g_fake.injectedCount = 0;
    for (int i = 0; i < count; i++) {
        if (g_fake.injectedCount < FAKE_KEY_LOG_CAPACITY) g_fake.injected[g_fake.injectedCount++] = keys[i];
        // Each event reaches the document before the next one is sent, so Shift works in the order
        // of the array. The caret is not reported here; that falls to the next ReportCaret.
        HookEvent(keys[i].vk, !keys[i].up, 1);
    }
    return count;
}

// Uses the Shift state the caller passes and not documentShift, which can differ while the engine
// is behind the keyboard. The second parameter has no effect.
int DeskTranslateKey(int vk, int, int shiftDown) { return UsChar(vk, shiftDown); }

int DeskKeyForChar(int ch) { return FakeUsKey(ch); }

void DeskUpperCase(char* text) {
    for (; *text; text++)
        if (*text >= 'a' && *text <= 'z') *text = (char)(*text - 32);
}

void DeskGetMetrics(DeskMetrics* metrics) { *metrics = g_fake.metrics; }

void DeskMonitorAt(int x, int y, DeskMonitor* monitor) {
    if (g_fake.monitorCount == 0) {
        monitor->area = monitor->work = DeskRect{0, 0, g_fake.metrics.virtualWidth, g_fake.metrics.virtualHeight};
        monitor->dpi = 0;
        return;
    }
    // The one holding the point, else the nearest by distance to its area.
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < g_fake.monitorCount; i++) {
        const DeskRect& r = g_fake.monitors[i].area;
        // The right and bottom edges lie outside the area, hence the + 1. With areas from 0 to
        // 1280 and from 1280 to 2560, x = 1280 is 1 away from the first and 0 from the second, so
        // the second wins. Equal distances keep the earlier monitor.
        long dx = x < r.left ? r.left - x : x >= r.right ? x - r.right + 1 : 0;
        long dy = y < r.top ? r.top - y : y >= r.bottom ? y - r.bottom + 1 : 0;
        long distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    *monitor = g_fake.monitors[best];
}

void DeskUseDpi(int dpi) {
    g_typing.dpi = dpi;
    g_fake.fontDpi = dpi;
    g_fake.fontMakes++;
    g_typing.horizontalWidth = (g_settings.HorizontalList ? 34 : 12) * ListUnit();   // as CreateFonts makes it
    g_fake.listItemHeight = 2 * ListUnit();
}

int DeskFindTopWindow(const char* className, DeskRect* rect, int* minimised) {
    for (int i = 0; i < g_fake.topWindowCount; i++) {
        if (strcmp(g_fake.topWindows[i].className, className) == 0) {
            *rect = g_fake.topWindows[i].rect;
            *minimised = g_fake.topWindows[i].minimised;
            return 1;
        }
    }
    return 0;
}

int DeskSystemCaret(int* x, int* y, int* height) {
    // A height of zero or less stands for no caret, and the outputs are then left unwritten.
    if (g_fake.systemCaretHeight <= 0) return 0;
    *x = g_fake.systemCaretX;
    *y = g_fake.systemCaretY;
    *height = g_fake.systemCaretHeight;
    return 1;
}

unsigned long DeskForegroundId(void) { return g_fake.foregroundId; }

int DeskFocusOrigin(int* x, int* y) {
    *x = g_fake.focusX;
    *y = g_fake.focusY;
    return 1;
}

void DeskGetCursorPos(int* x, int* y) {
    *x = g_fake.cursorX;
    *y = g_fake.cursorY;
}

void DeskSetCursorPos(int x, int y) {
    g_fake.cursorX = x;
    g_fake.cursorY = y;
    g_fake.cursorMoves++;
}

// The handle is a pointer into g_fake.threads. It must not be used after DeskCloseThread, since
// the slot may by then belong to another worker. Returns 0 when all 32 slots hold unclosed
// threads.
void* DeskStartThread(DeskThreadProc proc, void* arg) {
    // A closed thread's record is taken again, so long runs never run out.
    int index = 0;
    while (index < g_fake.threadCount && !g_fake.threads[index].closed) index++;
    if (index == g_fake.threadCount) {
        if (g_fake.threadCount >= FAKE_THREAD_CAPACITY) return 0;
        g_fake.threadCount++;
    }
    FakeThread& t = g_fake.threads[index];
    t = FakeThread{proc, arg, 0, 0};
    g_fake.threadStarts++;
    if (g_fake.threadMode == FAKE_THREADS_AT_ONCE) {
        proc(arg);
        t.ended = 1;
    }
    return &t;
}

int DeskFirstEndedThread(void* const* threads, int count) {
    for (int i = 0; i < count; i++)
        if (threads[i] && ((FakeThread*)threads[i])->ended) return i;
    return -1;
}

// A held worker would never end by itself, so waiting for it runs it here; the ended mark keeps it
// from running twice.
void DeskWaitThread(void* thread) {
    FakeThread* t = (FakeThread*)thread;
    if (t->ended) return;
    t->proc(t->arg);
    t->ended = 1;
}

// Only marks the record as free for reuse; a held worker closed before it ran will not be run by
// FakeRunHeldThreads.
void DeskCloseThread(void* thread) { ((FakeThread*)thread)->closed = 1; }

int DeskReadTextSetting(const char* name, const char* fallback, char* out, int capacity) {
    for (int i = 0; i < g_fake.settingCount; i++)
        if (strcmp(g_fake.settings[i].name, name) == 0) return CopyBounded(out, capacity, g_fake.settings[i].value);
    return CopyBounded(out, capacity, fallback);
}

unsigned DeskNow(void) { return g_fake.now; }

void DeskSleep(int milliseconds) {
    if (milliseconds <= 0) return;
    g_fake.now += (unsigned)milliseconds;   // blocked: no timer fires meanwhile
    g_fake.sleptMs += milliseconds;
}

int DeskSpeechWindowExists(void) { return g_fake.speech.exists; }

static long FakeSpeechAnswer(int code, long param) {
    FakeSpeech& s = g_fake.speech;
    // The signed difference stays right when the millisecond clock wraps round. Speech that ends
    // exactly now is no longer busy.
    int busy = (int)(s.busyUntil - g_fake.now) > 0;
    switch (code) {
    case SPEECH_READY: return s.ready;
    case SPEECH_STOP:
        // Ends all speaking at once, including texts queued behind the current one. A text still
        // being built is kept, and the answer is 1 even when the stop is ignored.
        if (!s.stopIgnored) s.busyUntil = g_fake.now;
        return 1;
    // The message that begins a text also carries its first character, so it goes on into the
    // append.
    case SPEECH_BEGIN: s.textLength = 0; s.text[0] = 0; [[fallthrough]];
    case SPEECH_APPEND: {
        int ch = SpeechCharacterOf(param);
        // Refuses a value that yields no character, and anything past 1023 characters, as the last
        // byte holds the terminator.
        if (!ch || s.textLength >= FAKE_SPEECH_TEXT_CAPACITY - 1) return 0;
        s.text[s.textLength++] = (char)ch;
        s.text[s.textLength] = 0;
        return 1;
    }
    case SPEECH_SPEAK: {
        if (s.textLength == 0) return 0;
        if (s.spokenCount < FAKE_SPEECH_TEXT_COUNT) CopyText(s.spoken[s.spokenCount++], s.text);
        // A text sent while another is spoken queues behind it. With now at 1000, busyUntil at
        // 1500 and 10 characters at 50 ms each, speaking lasts until 2000; when idle it would last
        // until 1500.
        unsigned start = busy ? s.busyUntil : g_fake.now;
        s.busyUntil = start + (unsigned)(s.textLength * s.paceMs);
        // The text is used up, so a second speak without new characters answers 0.
        s.textLength = 0;
        s.text[0] = 0;
        return 1;
    }
    case SPEECH_BUSY: return busy;
    default: return 0;
    }
}

// The answer is written only when the result is DESK_SPEECH_ANSWERED, so callers must check the
// result before they read it.
int DeskSendSpeech(int code, long param, int waitMs, long* answer) {
    FakeSpeech& s = g_fake.speech;
    if (!s.exists) return DESK_SPEECH_NO_WINDOW;
    if (g_inHook || RouteHandlingKeys()) s.sentDuringKeys++;
    if (s.logCount < FAKE_SPEECH_LOG_CAPACITY) s.log[s.logCount++] = FakeSpeechMessage{code, param};
    // The wait moves the clock by its full length without firing timers; FakeAdvance lets them
    // catch up afterwards. The message has already been logged by then.
    if (s.hung) {
        g_fake.now += (unsigned)waitMs;
        s.waitedMs += waitMs;
        return DESK_SPEECH_NO_ANSWER;
    }
    *answer = FakeSpeechAnswer(code, param);
    return DESK_SPEECH_ANSWERED;
}

void DeskCloseSpeechWindow(void) {
    if (!g_fake.speech.exists) return;
    g_fake.speech.closes++;
    g_fake.speech.exists = 0;
}

// Only leaves a mark, so SpeechHandOver runs later from FakeRunPosted and not inside the caller,
// which may be in the middle of handling a key.
int DeskRequestSpeechHandOver(void) {
    g_fake.speechHandOverPosted = 1;
    return 1;
}

// Each attempt is counted and its paths are kept, but the window appears only if startable is set,
// which lets a test play a program that fails to start.
void DeskStartProgram(const char* path, const char* folder) {
    FakeSpeech& s = g_fake.speech;
    s.starts++;
    CopyText(s.startedPath, path);
    CopyText(s.startedFolder, folder);
    if (s.startable) s.exists = 1;
}

// A negative first counts as 0, and one past the end gives an empty text. The static buffer is
// overwritten by the next call.
const char* FakeSpeechLog(int first) {
    static char text[FAKE_SPEECH_LOG_CAPACITY * 12];
    text[0] = 0;
    const FakeSpeech& s = g_fake.speech;
    for (int i = first < 0 ? 0 : first; i < s.logCount; i++) {
        char item[32];
        FormatDecimal(s.log[i].code, item, sizeof item);
        // Only these two codes carry a character in their parameter, so the others are written as
        // the bare code.
        if (s.log[i].code == SPEECH_BEGIN || s.log[i].code == SPEECH_APPEND) {
            AppendText(item, ":");
            char number[16];
            FormatDecimal((int)s.log[i].param, number, sizeof number);
            AppendText(item, number);
        }
        if (text[0]) AppendText(text, " ");
        AppendText(text, item);
    }
    return text;
}

const char* FakeSpokenTexts(void) {
    static char text[FAKE_SPEECH_TEXT_COUNT * (FAKE_SPEECH_TEXT_CAPACITY + 1)];
    text[0] = 0;
    for (int i = 0; i < g_fake.speech.spokenCount; i++) {
        AppendText(text, g_fake.speech.spoken[i]);
        AppendText(text, "|");
    }
    return text;
}
