// keytarget.exe LOGFILE: a window to type into and click on (with a child that has a caption), logging what it receives, with
// a caret it reports the way a Windows edit control would: NotifyWinEvent for the caret and
// an IAccessible for OBJID_CARET whose accLocation gives the caret rectangle (Wine's own
// controls offer neither).
//
// Log lines:  frame L T R B (the child's screen rectangle) | ready | keydown vk=V scan=S | keyup ... | syskeydown ... | syskeyup ... | char C
//   syschar C | lbutton x=X y=Y | rbutton x=X y=Y (screen) | caretat x=X y=Y h=H (screen)
//   nclbutton hit=HT | ncrbutton hit=HT | mark N
// Messages: WM_APP+1 (wParam N) logs "mark N"; WM_APP+2 (wParam 0/1) stops/starts answering
// WM_GETOBJECT for the caret; WM_APP+3 (wParam 2 destroy, 3 hide) ends the caret; WM_APP+4
// raises one event (wParam 1 scrolling start, 2 scrolling end on the vertical scroll bar,
// whose object it also answers; 3 move/size start, 4 end on the window; 5 the scroll bar
// shown) and for 1 logs "scrollat x=X y=Y".
#include <windows.h>
#include <oleacc.h>

#include <stdio.h>

enum { MSG_MARK = WM_APP + 1, MSG_ANSWER_CARET = WM_APP + 2, MSG_END_CARET = WM_APP + 3, MSG_RAISE = WM_APP + 4 };
// The caret's size and step per character, and where the (drawn-nowhere) vertical scroll bar
// sits in the client area.
enum {
    CARET_WIDTH = 2,
    CARET_HEIGHT = 16,
    CHAR_STEP = 8,
    SCROLL_X = 360,
    SCROLL_Y = 20,
    SCROLL_WIDTH = 16,
    SCROLL_HEIGHT = 200
};

static FILE* g_log;
static HWND g_window;
static int g_answerCaret = 1;
static POINT g_caret = {10, 10};

static void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(g_log, format, args);
    va_end(args);
    fputc('\n', g_log);
    fflush(g_log);
}

static POINT CaretOnScreen(void) {
    POINT point = g_caret;
    ClientToScreen(g_window, &point);
    return point;
}

static POINT ScrollBarOnScreen(void) {
    POINT point = {SCROLL_X, SCROLL_Y};
    ClientToScreen(g_window, &point);
    return point;
}

// The accessible object of the caret or of the scroll bar: one static instance each; only
// the location is real.
struct CaretAccessible : public IAccessible {
    int isScrollBar;
    explicit CaretAccessible(int scrollBar) : isScrollBar(scrollBar) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            return S_OK;
        }
        *out = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP get_accParent(IDispatch** parent) override {
        *parent = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        *count = 0;
        return S_OK;
    }
    // No children: the object itself is what an event with CHILDID_SELF names.
    STDMETHODIMP get_accChild(VARIANT, IDispatch** child) override {
        *child = NULL;
        return S_FALSE;
    }
    STDMETHODIMP get_accName(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accValue(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accDescription(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accRole(VARIANT, VARIANT* role) override {
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_CARET;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accHelp(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accHelpTopic(BSTR*, VARIANT, long*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accFocus(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accSelection(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP accSelect(long, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT) override {
        POINT point = isScrollBar ? ScrollBarOnScreen() : CaretOnScreen();
        *left = point.x;
        *top = point.y;
        *width = isScrollBar ? SCROLL_WIDTH : CARET_WIDTH;
        *height = isScrollBar ? SCROLL_HEIGHT : CARET_HEIGHT;
        return S_OK;
    }
    STDMETHODIMP accNavigate(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP accHitTest(long, long, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};

static CaretAccessible g_caretObject(0);
static CaretAccessible g_scrollObject(1);

static void MoveCaret(int x) {
    g_caret.x = x;
    SetCaretPos(g_caret.x, g_caret.y);
    POINT point = CaretOnScreen();
    Log("caretat x=%ld y=%ld h=%d", point.x, point.y, CARET_HEIGHT);
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, g_window, OBJID_CARET, CHILDID_SELF);
}

static void LogKey(const char* kind, WPARAM vk, LPARAM lParam) {
    Log("%s vk=%lu scan=%lu", kind, (unsigned long)vk, (unsigned long)((lParam >> 16) & 0x1FF));
}

static void LogClick(const char* kind, HWND window, LPARAM lParam) {
    POINT point = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    ClientToScreen(window, &point);
    Log("%s x=%ld y=%ld", kind, point.x, point.y);
}

static LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN: LogKey("keydown", wParam, lParam); return 0;
    case WM_KEYUP: LogKey("keyup", wParam, lParam); return 0;
    case WM_SYSKEYDOWN: LogKey("syskeydown", wParam, lParam); break;
    case WM_SYSKEYUP: LogKey("syskeyup", wParam, lParam); break;
    case WM_CHAR:
        Log("char %lu", (unsigned long)wParam);
        if (wParam >= ' ') MoveCaret(g_caret.x + CHAR_STEP);
        return 0;
    case WM_SYSCHAR: Log("syschar %lu", (unsigned long)wParam); break;
    case WM_LBUTTONDOWN: LogClick("lbutton", window, lParam); return 0;
    case WM_RBUTTONDOWN: LogClick("rbutton", window, lParam); return 0;
    // Logged and not passed on: a press on a caption or frame would start a move or size loop.
    case WM_NCLBUTTONDOWN: Log("nclbutton hit=%lu", (unsigned long)wParam); return 0;
    case WM_NCRBUTTONDOWN: Log("ncrbutton hit=%lu", (unsigned long)wParam); return 0;
    case WM_SETFOCUS:
        if (window != g_window) break;
        CreateCaret(window, NULL, CARET_WIDTH, CARET_HEIGHT);
        SetCaretPos(g_caret.x, g_caret.y);
        ShowCaret(window);
        return 0;
    case WM_KILLFOCUS:
        if (window != g_window) break;
        DestroyCaret();
        return 0;
    case WM_GETOBJECT:
        if ((LONG)lParam == OBJID_CARET && g_answerCaret)
            return LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(&g_caretObject));
        if ((LONG)lParam == OBJID_VSCROLL)
            return LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(&g_scrollObject));
        break;
    case MSG_MARK: Log("mark %lu", (unsigned long)wParam); return 1;
    case MSG_ANSWER_CARET: g_answerCaret = (int)wParam; return 1;
    case MSG_END_CARET:
        if (wParam == 2) {
            DestroyCaret();
            NotifyWinEvent(EVENT_OBJECT_DESTROY, window, OBJID_CARET, CHILDID_SELF);
        } else {
            HideCaret(window);
            NotifyWinEvent(EVENT_OBJECT_HIDE, window, OBJID_CARET, CHILDID_SELF);
        }
        return 1;
    case MSG_RAISE: {
        // The events a scrolled or moved window raises, one at a time.
        static const struct {
            DWORD event;
            LONG object;
        } kEvents[] = {{EVENT_SYSTEM_SCROLLINGSTART, OBJID_VSCROLL}, {EVENT_SYSTEM_SCROLLINGEND, OBJID_VSCROLL},
                       {EVENT_SYSTEM_MOVESIZESTART, OBJID_WINDOW}, {EVENT_SYSTEM_MOVESIZEEND, OBJID_WINDOW},
                       {EVENT_OBJECT_SHOW, OBJID_VSCROLL}};
        if (wParam < 1 || wParam > sizeof kEvents / sizeof kEvents[0]) return 0;
        if (wParam == 1) {
            POINT point = ScrollBarOnScreen();
            Log("scrollat x=%ld y=%ld", point.x, point.y);
        }
        NotifyWinEvent(kEvents[wParam - 1].event, window, kEvents[wParam - 1].object, CHILDID_SELF);
        return 1;
    }
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY:
        if (window == g_window) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: keytarget LOGFILE\n", stderr);
        return 2;
    }
    g_log = fopen(argv[1], "wb");  // "\n" line ends for the scripts that read it
    if (!g_log) return 2;
    // The caret object is handed over through COM marshalling.
    CoInitialize(NULL);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TargetProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.hCursor = LoadCursor(NULL, IDC_IBEAM);
    windowClass.lpszClassName = "HOOKTARGET";
    if (!RegisterClassA(&windowClass)) return 3;
    g_window = CreateWindowExA(0, "HOOKTARGET", "Hook target", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, NULL, NULL,
                               windowClass.hInstance, NULL);
    if (!g_window) return 3;
    // A child with a caption and a frame: Wine draws a child's non-client parts itself, so a
    // press can land on them even without a window manager (top-level frames are the
    // manager's, and there is none).
    windowClass.lpszClassName = "HOOKFRAME";
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    if (!RegisterClassA(&windowClass)) return 3;
    HWND framed = CreateWindowExA(0, "HOOKFRAME", "Frame", WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 220,
                                  150, 150, 100, g_window, NULL, windowClass.hInstance, NULL);
    if (!framed) return 3;
    ShowWindow(g_window, SW_SHOW);
    UpdateWindow(g_window);
    RECT frame;
    GetWindowRect(framed, &frame);
    Log("frame %ld %ld %ld %ld", frame.left, frame.top, frame.right, frame.bottom);
    Log("ready");
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    CoUninitialize();
    fclose(g_log);
    return 0;
}
