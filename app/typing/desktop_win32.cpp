// The desktop seam on Win32: the real windows, list box, timers, SendInput and the keyboard
// layout of the foreground window.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "app/state/settings.h"
#include "app/state/settings_store.h"
#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"
#include "app/typing/desktop_win32.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"
#include "shared/speech_protocol.h"

ProgramWindows g_windows;

static HWND WindowOf(int window) {
    return window == DESK_INLINE_WINDOW ? g_windows.inlineWindow : g_windows.main;
}

// Window changes wait until the engine has taken every queued key: under Wine each one is a
// round trip to the X server, so keys typed back to back get one round of changes, not one
// each. The engine asks for changes and reads back the state it asked for; one posted message
// applies them all. While none is waiting, the state is read from the windows themselves, so
// changes the shell makes directly are seen.
struct WindowState { int visible; RECT rect; };
static WindowState g_wanted[2];
static int g_applyPosted;
static int g_inlineRepaint;   // the remainder changed: size and paint the inline window

static WindowState* Wanted(int window) {
    WindowState* w = &g_wanted[window == DESK_INLINE_WINDOW ? 1 : 0];
    if (!g_applyPosted) {
        HWND hwnd = WindowOf(window);
        w->visible = hwnd && IsWindowVisible(hwnd);
        if (!hwnd || !GetWindowRect(hwnd, &w->rect)) w->rect = RECT{0, 0, 0, 0};
    }
    return w;
}

static void ApplyLater(void) {
    if (g_applyPosted || !g_windows.main) return;
    if (PostMessageA(g_windows.main, WM_COMMAND, MAKEWPARAM(IDC_SUGGESTION_LIST, APPLY_WINDOW_CHANGES), 0))
        g_applyPosted = 1;
}

// Shown and above every window that is not topmost.
static int ShownOnTop(HWND hwnd) {
    return IsWindowVisible(hwnd) && (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Under Wine a window that appears under the mouse pointer is sent the X server's snapshot of
// the keys held at that moment, and Wine copies it into the key state of the whole desktop
// when our thread reads it, milliseconds later. A Shift let go meanwhile, already passed to
// the document, is then down again there: "The" comes out as "THE". So no window of ours comes
// under the pointer while a modifier key is held: the changes wait until it is let go, for at
// most MODIFIER_WAIT_MS. A modifier held longer is not a capital's Shift, and is hardly let go
// in the milliseconds that follow.
enum { MODIFIER_WAIT_MS = 250, MODIFIER_POLL_MS = 10 };
static DWORD g_waitingSince;
static int g_waiting;

static int ModifierHeld(void) {
    static const int modifiers[] = {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN};
    for (int vk : modifiers)
        if (GetAsyncKeyState(vk) < 0) return 1;
    return 0;
}

// Some window is to be shown or moved so that the pointer is newly inside it.
static int ComesUnderPointer(void) {
    POINT pointer;
    int known = GetCursorPos(&pointer);   // not known: any window may
    for (int window = DESK_MAIN_WINDOW; window <= DESK_INLINE_WINDOW; window++) {
        HWND hwnd = WindowOf(window);
        const WindowState& w = g_wanted[window == DESK_INLINE_WINDOW ? 1 : 0];
        RECT now;
        if (!hwnd || !w.visible || !GetWindowRect(hwnd, &now)) continue;
        int shown = ShownOnTop(hwnd);
        if (shown && EqualRect(&now, &w.rect)) continue;   // left as it is
        if (!known) return 1;
        if (PtInRect(&w.rect, pointer) && !(shown && PtInRect(&now, pointer))) return 1;
    }
    return 0;
}

static void CALLBACK RetryWindowChanges(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    ApplyWindowChanges();
}

static int WaitForModifiers(void) {
    DWORD now = GetTickCount();
    if (g_waiting && now - g_waitingSince >= MODIFIER_WAIT_MS) {
        g_waiting = 0;
        return 0;
    }
    if (!ComesUnderPointer() || !ModifierHeld()) {
        g_waiting = 0;
        return 0;
    }
    if (!g_waiting) g_waitingSince = now;
    g_waiting = SetTimer(g_windows.main, IDT_WINDOW_CHANGES, MODIFIER_POLL_MS, RetryWindowChanges) != 0;
    return g_waiting;
}

void ApplyWindowChanges(void) {
    if (!g_applyPosted) return;
    int repaint = g_inlineRepaint;
    g_inlineRepaint = 0;
    if (repaint) RefitInlineWindow();   // into the wanted state, applied below
    if (WaitForModifiers()) {
        g_inlineRepaint |= repaint;
        return;
    }
    g_applyPosted = 0;
    for (int window = DESK_MAIN_WINDOW; window <= DESK_INLINE_WINDOW; window++) {
        HWND hwnd = WindowOf(window);
        if (!hwnd) continue;
        const WindowState& w = g_wanted[window == DESK_INLINE_WINDOW ? 1 : 0];
        RECT now;
        if (!GetWindowRect(hwnd, &now)) continue;
        if (!w.visible) {
            if (IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_HIDE);
            if (EqualRect(&now, &w.rect)) continue;
            SetWindowPos(hwnd, HWND_TOPMOST, w.rect.left, w.rect.top, w.rect.right - w.rect.left,
                         w.rect.bottom - w.rect.top, SWP_NOACTIVATE | SWP_HIDEWINDOW);
        } else if (!ShownOnTop(hwnd) || !EqualRect(&now, &w.rect)) {
            SetWindowPos(hwnd, HWND_TOPMOST, w.rect.left, w.rect.top, w.rect.right - w.rect.left,
                         w.rect.bottom - w.rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    }
    if (repaint && g_windows.inlineWindow) InvalidateRect(g_windows.inlineWindow, NULL, TRUE);
}

int DeskWindowVisible(int window) { return Wanted(window)->visible; }

void DeskShowWindow(int window, int show) {
    WindowState* w = Wanted(window);
    if (w->visible == (show != 0)) return;
    w->visible = show != 0;
    ApplyLater();
}

void DeskPlaceWindow(int window, int x, int y, int width, int height) {
    WindowState* w = Wanted(window);
    RECT rect = {x, y, x + width, y + height};
    if (w->visible && EqualRect(&w->rect, &rect)) return;
    w->rect = rect;
    w->visible = 1;
    ApplyLater();
}

void DeskMoveWindow(int window, int x, int y) {
    WindowState* w = Wanted(window);
    if (w->rect.left == x && w->rect.top == y) return;
    OffsetRect(&w->rect, x - w->rect.left, y - w->rect.top);
    ApplyLater();
}

void DeskResizeWindow(int window, int width, int height) {
    WindowState* w = Wanted(window);
    if (w->rect.right - w->rect.left == width && w->rect.bottom - w->rect.top == height) return;
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
    ApplyLater();
}

int DeskWindowRect(int window, DeskRect* rect) {
    if (!WindowOf(window)) return 0;
    const WindowState* w = Wanted(window);
    *rect = DeskRect{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
    return 1;
}

// Painted with the other window changes, once the keyboard hook has returned.
void DeskRepaintInline(void) {
    if (!g_windows.inlineWindow) return;
    g_inlineRepaint = 1;
    ApplyLater();
}

HWND CreateListBox(int horizontal, int width, int height) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    style |= horizontal ? LBS_MULTICOLUMN : WS_VSCROLL;
    char title[100] = "";   // the program title, as the main window has it
    if (g_windows.main) GetWindowTextA(g_windows.main, title, (int)sizeof title);
    HWND list = CreateWindowExA(0, "LISTBOX", title, style, 0, 0, width, height, g_windows.main,
                                (HMENU)(INT_PTR)IDC_SUGGESTION_LIST, GetModuleHandleA(NULL), NULL);
    if (list) g_previousListProc = (WNDPROC)SetWindowLongPtrA(list, GWLP_WNDPROC, (LONG_PTR)ListProc);
    return list;
}

void DeskListRecreate(int horizontal, int width, int height, int columnWidth) {
    horizontal = horizontal != 0;
    HWND list = g_windows.list;
    // The list box is made anew only when its style changes. Otherwise it is resized in
    // place, so that a placement caused by one of its own messages (a click that completes)
    // never destroys it while it is still handling that message.
    if (!list || horizontal != g_windows.listHorizontal) {
        HWND fresh = CreateListBox(horizontal, width, height);
        if (!fresh) return;
        if (list) DestroyWindow(list);
        list = fresh;
        g_windows.list = fresh;
        g_windows.listHorizontal = horizontal;
    } else {
        SetWindowPos(list, NULL, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        SendMessageA(list, LB_SETITEMHEIGHT, 0, 2 * ListUnit());
    }
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_SETCOLUMNWIDTH, (WPARAM)columnWidth, 0);
}

void DeskListClear(void) {
    if (g_windows.list) SendMessageA(g_windows.list, LB_RESETCONTENT, 0, 0);
}

void DeskListAdd(const char* text) {
    if (g_windows.list) SendMessageA(g_windows.list, LB_ADDSTRING, 0, (LPARAM)text);
}

int DeskListCount(void) {
    if (!g_windows.list) return 0;
    LRESULT count = SendMessageA(g_windows.list, LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : (int)count;
}

int DeskListText(int index, char* out, int capacity) {
    HWND list = g_windows.list;
    if (!list || index < 0) return -1;
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, (WPARAM)index, 0);
    char text[1024];
    if (length == LB_ERR || length < 0 || length >= (LRESULT)sizeof text) return -1;
    if (SendMessageA(list, LB_GETTEXT, (WPARAM)index, (LPARAM)text) == LB_ERR) return -1;
    text[length] = 0;
    return CopyBounded(out, capacity, text);
}

void DeskListSelect(int index) {
    if (g_windows.list) SendMessageA(g_windows.list, LB_SETCURSEL, (WPARAM)index, 0);
}

int DeskListSelection(void) {
    if (!g_windows.list) return -1;
    LRESULT selection = SendMessageA(g_windows.list, LB_GETCURSEL, 0, 0);
    return selection == LB_ERR ? -1 : (int)selection;
}

int DeskMeasureListText(const char* text) {
    // One memory device context for the whole run: every key measures each entry, and making
    // a context per entry costs Wine a trip to the display. The font is selected only while
    // measuring, so the fonts can be replaced at any time.
    static HDC memory;
    if (!memory) {
        HWND list = g_windows.list ? g_windows.list : g_windows.main;
        HDC dc = GetDC(list);
        if (!dc) return 0;
        memory = CreateCompatibleDC(dc);
        ReleaseDC(list, dc);
        if (!memory) return 0;
    }
    SIZE size = {0, 0};
    HGDIOBJ previous = g_windows.listFont ? SelectObject(memory, g_windows.listFont) : NULL;
    GetTextExtentPoint32A(memory, text, (int)strlen(text), &size);
    if (previous) SelectObject(memory, previous);
    return size.cx;
}

void DeskSetTimer(int id, int milliseconds) {
    if (g_windows.main) SetTimer(g_windows.main, (UINT_PTR)id, (UINT)milliseconds, NULL);
}

void DeskKillTimer(int id) {
    if (g_windows.main) KillTimer(g_windows.main, (UINT_PTR)id);
}

unsigned DeskNow(void) { return GetTickCount(); }

void DeskSleep(int milliseconds) { Sleep(milliseconds > 0 ? (DWORD)milliseconds : 0); }

int DeskSpeechWindowExists(void) { return FindWindowA(SPEECH_WINDOW_CLASS, NULL) != NULL; }

int DeskSendSpeech(int code, long param, int waitMs, long* answer) {
    HWND window = FindWindowA(SPEECH_WINDOW_CLASS, NULL);
    if (!window) return DESK_SPEECH_NO_WINDOW;
    // Never a plain SendMessage: a speech program that hangs would hang typing with it.
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, UM_SPEECH, (WPARAM)code, (LPARAM)param, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             (UINT)waitMs, &result))
        return IsWindow(window) ? DESK_SPEECH_NO_ANSWER : DESK_SPEECH_NO_WINDOW;
    *answer = (long)result;
    return DESK_SPEECH_ANSWERED;
}

void DeskCloseSpeechWindow(void) {
    HWND window = FindWindowA(SPEECH_WINDOW_CLASS, NULL);
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
}

int DeskRequestSpeechHandOver(void) {
    // Posted: it runs after the keys being handled and the window changes they asked for.
    return g_windows.main &&
           PostMessageA(g_windows.main, WM_COMMAND, MAKEWPARAM(IDC_SUGGESTION_LIST, SPEECH_HAND_OVER), 0);
}

void DeskStartProgram(const char* path, const char* folder) {
    ShellExecuteA(g_windows.main, "open", path, NULL, folder, SW_SHOWNORMAL);
}

// Keys of the extended set: applications tell them from their keypad twins by this flag.
static int IsExtendedKey(int vk) {
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_RCONTROL ||
           vk == VK_RMENU || vk == VK_DIVIDE || vk == VK_NUMLOCK || vk == VK_LWIN || vk == VK_RWIN ||
           vk == VK_APPS || vk == VK_SNAPSHOT;
}

int DeskSendInput(const DeskKey* keys, int count) {
    if (count <= 0) return 0;
    INPUT* inputs = (INPUT*)calloc((size_t)count, sizeof(INPUT));
    if (!inputs) return 0;
    for (int i = 0; i < count; i++) {
        int vk = keys[i].vk & 0xFF;
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = (WORD)vk;
        inputs[i].ki.wScan = (WORD)(keys[i].scan ? keys[i].scan : (int)MapVirtualKeyA((UINT)vk, 0));
        inputs[i].ki.dwFlags = (keys[i].up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
        inputs[i].ki.dwExtraInfo = LEXORA_OWN_KEY;
    }
    // One call, so nothing typed meanwhile lands between our keys.
    UINT injected = SendInput((UINT)count, inputs, sizeof(INPUT));
    free(inputs);
    return (int)injected;
}

static HKL ForegroundLayout(void) {
    HWND foreground = GetForegroundWindow();
    return GetKeyboardLayout(foreground ? GetWindowThreadProcessId(foreground, NULL) : 0);
}

int DeskTranslateKey(int vk, int scan, int shiftDown) {
    // This thread sees no keyboard input of its own, so its key state can be stale (a Shift
    // that was down when it was last brought in step made letters capitals): only Caps Lock's
    // toggle is taken from it; Shift is the engine's, and Control keys never reach here.
    BYTE thread[256];
    if (!GetKeyboardState(thread)) return -1;
    BYTE state[256] = {};
    state[VK_CAPITAL] = thread[VK_CAPITAL] & 0x01;
    if (shiftDown) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    WORD chars[2] = {0, 0};
    int n = ToAsciiEx((UINT)vk, (UINT)scan, state, chars, 0, ForegroundLayout());
    if (n == 0) return -1;
    return chars[0] & 0xFF;   // one or two characters, or a dead key: the first
}

int DeskKeyForChar(int ch) {
    SHORT key = VkKeyScanExA((CHAR)ch, ForegroundLayout());
    if (key == -1) return -1;
    return (key & 0xFF) | ((key & 0x100) ? 0x100 : 0);
}

void DeskUpperCase(char* text) {
    DWORD length = (DWORD)strlen(text);
    if (length) CharUpperBuffA(text, length);
}

void DeskGetMetrics(DeskMetrics* m) {
    // Read again at most every half second: each read costs Wine a look at the displays,
    // and a typed key asks several times.
    static DeskMetrics cached;
    static DWORD readAt;
    static int valid;
    DWORD now = GetTickCount();
    if (valid && now - readAt < 500) {
        *m = cached;
        return;
    }
    m->virtualWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    m->virtualHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    m->primaryWidth = GetSystemMetrics(SM_CXSCREEN);
    m->frameX = GetSystemMetrics(SM_CXFRAME);
    m->frameY = GetSystemMetrics(SM_CYFRAME);
    m->borderX = GetSystemMetrics(SM_CXBORDER);
    m->borderY = GetSystemMetrics(SM_CYBORDER);
    cached = *m;
    readAt = now;
    valid = 1;
}

static int ForegroundThreadInfo(GUITHREADINFO* info) {
    HWND foreground = GetForegroundWindow();
    if (!foreground) return 0;
    memset(info, 0, sizeof *info);
    info->cbSize = sizeof *info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(foreground, NULL), info) != 0;
}

int DeskSystemCaret(int* x, int* y, int* height) {
    GUITHREADINFO info;
    if (!ForegroundThreadInfo(&info) || !info.hwndCaret) return 0;
    POINT corner = {info.rcCaret.left, info.rcCaret.top};
    if (!ClientToScreen(info.hwndCaret, &corner)) return 0;
    *x = corner.x;
    *y = corner.y;
    *height = info.rcCaret.bottom - info.rcCaret.top;
    return 1;
}

unsigned long DeskForegroundId(void) { return (unsigned long)(ULONG_PTR)GetForegroundWindow(); }

int DeskFocusOrigin(int* x, int* y) {
    GUITHREADINFO info;
    if (!ForegroundThreadInfo(&info)) return 0;
    HWND window = info.hwndFocus ? info.hwndFocus : info.hwndActive;
    POINT corner = {0, 0};
    if (!window || !ClientToScreen(window, &corner)) return 0;
    *x = corner.x;
    *y = corner.y;
    return 1;
}

// GetDpiForMonitor is in shcore.dll from Windows 8.1 on; before that every monitor has the
// screen's pixels per inch.
typedef HRESULT(WINAPI* DpiForMonitorProc)(HMONITOR, int, UINT*, UINT*);

static DpiForMonitorProc DpiForMonitor(void) {
    static int looked;
    static DpiForMonitorProc proc;
    if (!looked) {
        looked = 1;
        char path[MAX_PATH];
        UINT length = GetSystemDirectoryA(path, MAX_PATH);
        if (length > 0 && length < MAX_PATH - 12) {
            lstrcatA(path, "\\shcore.dll");
            HMODULE module = LoadLibraryA(path);
            if (module) proc = (DpiForMonitorProc)(void*)GetProcAddress(module, "GetDpiForMonitor");
        }
    }
    return proc;
}

static int MonitorDpi(HMONITOR handle) {
    DpiForMonitorProc proc = DpiForMonitor();
    UINT dx = 0, dy = 0;
    if (proc && proc(handle, 0 /* MDT_EFFECTIVE_DPI */, &dx, &dy) == S_OK && dy > 0) return (int)dy;
    HDC screen = GetDC(NULL);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(NULL, screen);
    return dpi;
}

void DeskUseDpi(int dpi) {
    g_typing.dpi = dpi;
    CreateFonts();
    if (g_windows.list) SendMessageA(g_windows.list, LB_SETITEMHEIGHT, 0, 2 * ListUnit());
}

void DeskMonitorAt(int x, int y, DeskMonitor* monitor) {
    POINT point = {x, y};
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR handle = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (!handle || !GetMonitorInfoA(handle, &info)) {
        DeskMetrics m;
        DeskGetMetrics(&m);
        monitor->area = monitor->work = DeskRect{0, 0, m.virtualWidth, m.virtualHeight};
        monitor->dpi = 0;
        return;
    }
    monitor->dpi = MonitorDpi(handle);
    monitor->area = DeskRect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    monitor->work = DeskRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

int DeskFindTopWindow(const char* className, DeskRect* rect, int* minimised) {
    if (!className || !className[0]) return 0;
    HWND window = FindWindowA(className, NULL);
    RECT r;
    if (!window || !GetWindowRect(window, &r)) return 0;
    *rect = DeskRect{r.left, r.top, r.right, r.bottom};
    *minimised = IsIconic(window) ? 1 : 0;
    return 1;
}

void DeskSetCursorPos(int x, int y) { SetCursorPos(x, y); }

void DeskGetCursorPos(int* x, int* y) {
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    *x = pointer.x;
    *y = pointer.y;
}

struct ThreadStart { DeskThreadProc proc; void* arg; };

static DWORD WINAPI ThreadTrampoline(LPVOID parameter) {
    ThreadStart start = *(ThreadStart*)parameter;
    free(parameter);
    return start.proc(start.arg);
}

void* DeskStartThread(DeskThreadProc proc, void* arg) {
    ThreadStart* start = (ThreadStart*)malloc(sizeof(ThreadStart));
    if (!start) return 0;
    start->proc = proc;
    start->arg = arg;
    DWORD id = 0;
    HANDLE thread = CreateThread(NULL, 0, ThreadTrampoline, start, 0, &id);
    if (!thread) {
        free(start);
        return 0;
    }
    return thread;
}

int DeskFirstEndedThread(void* const* threads, int count) {
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    if (count <= 0 || count > MAXIMUM_WAIT_OBJECTS) return -1;
    for (int i = 0; i < count; i++) {
        if (!threads[i]) return -1;
        handles[i] = (HANDLE)threads[i];
    }
    DWORD result = WaitForMultipleObjects((DWORD)count, handles, FALSE, 0);
    if (result >= WAIT_OBJECT_0 && result < WAIT_OBJECT_0 + (DWORD)count) return (int)(result - WAIT_OBJECT_0);
    return -1;
}

void DeskWaitThread(void* thread) { WaitForSingleObject((HANDLE)thread, INFINITE); }

void DeskCloseThread(void* thread) { CloseHandle((HANDLE)thread); }

int DeskReadTextSetting(const char* name, const char* fallback, char* out, int capacity) {
    char text[SETTING_TEXT_CAPACITY];
    CopyText(text, fallback);
    ReadSettingText(name, text);
    return CopyBounded(out, capacity, text);
}
