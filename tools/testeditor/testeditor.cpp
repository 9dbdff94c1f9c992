// testeditor.exe: a one-line editor window for end-to-end tests. It keeps a system caret and
// reports it the way accessible applications do: caret location events, and an accessible
// caret object (WM_GETOBJECT for OBJID_CARET) whose location is the caret rectangle on the
// screen. Wine's own edit controls do neither. WM_GETTEXT answers the typed text.
// Command line: optional "x y" of the window's top-left corner. WM_APP + 1 empties it;
// WM_APP + 2 answers the caret's top-left corner on the screen, MAKELONG(x, y).
// For benchmarks it logs every WM_KEYDOWN and WM_CHAR it takes: the performance counter at
// that moment, the message, its wParam and the input's extra information (what SendInput was
// given as dwExtraInfo; 0 for WM_CHAR). WM_APP + 3 writes the records taken since the last
// WM_APP + 3 to the file named by the environment variable LEXORA_EDITOR_LOG and starts
// afresh; it answers the number of records written, -1 when no file is named or it cannot be
// written. WM_APP + 4 answers the number of keys logged since the last WM_APP + 3.
// For the privacy tests WM_APP + 5 chooses where the keys go (wParam, FIELD_*): the editor's
// own text; a standard edit control with ES_PASSWORD; the editor's own text with its
// accessible object marked protected, as a password box drawn by its application says; or a
// standard edit control without the style. Each change of field raises the focus event.
// WM_GETTEXT then answers the text of the field in use, and WM_APP + 1 empties it.
#include <windows.h>
#include <oleacc.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shared/bounded.h"

enum { TEXT_CAPACITY = 4000, MARGIN = 8 };
// Posted by a test to start over with an empty text.
// Asked by a test for where the caret is, to check what is placed relative to it.
// Sent by a benchmark to have the key log written out, and to see whether keys still come.
enum { UM_CLEAR = WM_APP + 1, UM_CARET = WM_APP + 2, UM_WRITE_LOG = WM_APP + 3, UM_LOG_COUNT = WM_APP + 4,
       UM_FIELD = WM_APP + 5 };
enum { FIELD_OWN, FIELD_PASSWORD_EDIT, FIELD_PROTECTED, FIELD_EDIT, FIELD_COUNT };

// Room for a long benchmark phase; records past it are counted, not kept.
enum { KEY_LOG_CAPACITY = 200000 };

struct KeyRecord {
    LONGLONG time;        // QueryPerformanceCounter when the message was taken
    UINT message;         // WM_KEYDOWN or WM_CHAR
    WPARAM wParam;        // virtual key or character
    ULONG_PTR extra;      // GetMessageExtraInfo: the dwExtraInfo of the input event
};

struct KeyLog {
    KeyRecord* records;   // KEY_LOG_CAPACITY of them, allocated at start-up
    int count;
    int dropped;
    char path[MAX_PATH];  // from LEXORA_EDITOR_LOG; empty: the log is never written
};

static const char kClass[] = "LexoraTestEditor";
static char g_text[TEXT_CAPACITY];
static int g_length;
static HWND g_window;
static HFONT g_font;
static int g_caretHeight = 16;
static KeyLog g_keyLog;
static int g_field = FIELD_OWN;
static HWND g_edit;   // the edit control of FIELD_PASSWORD_EDIT and FIELD_EDIT

// Called as the window procedure takes the message, before any work on it: the time is the
// message's arrival here.
static void LogKey(UINT message, WPARAM wParam) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (!g_keyLog.records || g_keyLog.count >= KEY_LOG_CAPACITY) {
        g_keyLog.dropped++;
        return;
    }
    KeyRecord& r = g_keyLog.records[g_keyLog.count++];
    r.time = now.QuadPart;
    r.message = message;
    r.wParam = wParam;
    // A WM_CHAR is posted by TranslateMessage and carries no input event of its own.
    r.extra = message == WM_KEYDOWN ? (ULONG_PTR)GetMessageExtraInfo() : 0;
}

// One line per record: "K|C time wParam extra", after a line with the counter's frequency and
// the number of records that did not fit. Returns the number written, -1 on failure.
static int WriteKeyLog(void) {
    if (!g_keyLog.path[0]) return -1;
    FILE* out = fopen(g_keyLog.path, "w");
    if (!out) return -1;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    fprintf(out, "frequency %lld dropped %d\n", (long long)frequency.QuadPart, g_keyLog.dropped);
    for (int i = 0; i < g_keyLog.count; i++) {
        const KeyRecord& r = g_keyLog.records[i];
        fprintf(out, "%c %lld %lu %lu\n", r.message == WM_KEYDOWN ? 'K' : 'C', (long long)r.time,
                (unsigned long)r.wParam, (unsigned long)r.extra);
    }
    int written = g_keyLog.count;
    if (fclose(out) != 0) return -1;
    g_keyLog.count = 0;
    g_keyLog.dropped = 0;
    return written;
}

// The caret's rectangle in client pixels.
static RECT CaretRect(void) {
    HDC dc = GetDC(g_window);
    HGDIOBJ previous = SelectObject(dc, g_font);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, g_text, g_length, &size);
    SelectObject(dc, previous);
    ReleaseDC(g_window, dc);
    RECT r = {MARGIN + size.cx, MARGIN, MARGIN + size.cx + 2, MARGIN + g_caretHeight};
    return r;
}

static void MoveCaret(void) {
    RECT r = CaretRect();
    SetCaretPos(r.left, r.top);
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, g_window, OBJID_CARET, CHILDID_SELF);
}

// The accessible caret: only its location matters to the caret path. With client set, the
// editor's own text area instead, whose state says whether it is protected.
struct CaretAccessible final : IAccessible {
    LONG references = 1;
    int client = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&references); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&references);
        if (left == 0) delete this;
        return (ULONG)left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { *parent = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override { *child = NULL; return E_INVALIDARG; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR* name) override { *name = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override { *value = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override { *text = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT* role) override {
        role->vt = VT_I4;
        role->lVal = client ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_CARET;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* state) override {
        state->vt = VT_I4;
        state->lVal = 0;
        if (client) {
            state->lVal = STATE_SYSTEM_FOCUSABLE | (GetFocus() == g_window ? STATE_SYSTEM_FOCUSED : 0);
            if (g_field == FIELD_PROTECTED) state->lVal |= STATE_SYSTEM_PROTECTED;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { *help = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        *file = NULL;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override { *keys = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { focus->vt = VT_EMPTY; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { selection->vt = VT_EMPTY; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* action) override { *action = NULL; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT) override {
        RECT r = CaretRect();
        POINT corner = {r.left, r.top};
        ClientToScreen(g_window, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override { end->vt = VT_EMPTY; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT* child) override { child->vt = VT_EMPTY; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};

static void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(WHITE_BRUSH));
    HGDIOBJ previous = SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, MARGIN, MARGIN, g_text, g_length);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
}

static void ChooseField(int field) {
    if (field < 0 || field >= FIELD_COUNT) return;
    g_field = field;
    if (g_edit) DestroyWindow(g_edit);
    g_edit = NULL;
    if (field == FIELD_PASSWORD_EDIT || field == FIELD_EDIT) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | (field == FIELD_PASSWORD_EDIT ? ES_PASSWORD : 0);
        g_edit = CreateWindowExA(0, "EDIT", "", style, MARGIN, MARGIN + 30, 400, 24, g_window, (HMENU)1,
                                 GetModuleHandleA(NULL), NULL);
        if (g_edit) SendMessageA(g_edit, WM_SETFONT, (WPARAM)g_font, 0);
    }
    if (g_edit) {
        SetFocus(g_edit);
    } else if (GetFocus() == g_window) {
        // The focus stays, but moves to another element: as in a page of a browser.
        NotifyWinEvent(EVENT_OBJECT_FOCUS, g_window, OBJID_CLIENT, CHILDID_SELF);
    } else {
        SetFocus(g_window);
    }
}

static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        if (g_edit) {
            SetFocus(g_edit);
            return 0;
        }
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
        CreateCaret(window, NULL, 2, g_caretHeight);
        MoveCaret();
        ShowCaret(window);
        NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_CARET, CHILDID_SELF);
        return 0;
    case WM_KILLFOCUS:
        HideCaret(window);
        NotifyWinEvent(EVENT_OBJECT_HIDE, window, OBJID_CARET, CHILDID_SELF);
        DestroyCaret();
        NotifyWinEvent(EVENT_OBJECT_DESTROY, window, OBJID_CARET, CHILDID_SELF);
        return 0;
    case WM_KEYDOWN:
        LogKey(message, wParam);
        break;
    case WM_CHAR: {
        LogKey(message, wParam);
        unsigned char ch = (unsigned char)wParam;
        if (ch == 8) {
            if (g_length > 0) g_text[--g_length] = 0;
        } else if (ch >= 32 && g_length < TEXT_CAPACITY - 1) {
            g_text[g_length++] = (char)ch;
            g_text[g_length] = 0;
        } else {
            return 0;
        }
        InvalidateRect(window, NULL, TRUE);
        MoveCaret();
        return 0;
    }
    case UM_FIELD:
        ChooseField((int)wParam);
        return g_field;
    case UM_CLEAR:
        if (g_edit) SetWindowTextA(g_edit, "");
        g_length = 0;
        g_text[0] = 0;
        InvalidateRect(window, NULL, TRUE);
        MoveCaret();
        return 0;
    case UM_CARET: {
        RECT r = CaretRect();
        POINT corner = {r.left, r.top};
        ClientToScreen(window, &corner);
        return MAKELONG(corner.x, corner.y);
    }
    case UM_WRITE_LOG:
        return WriteKeyLog();
    case UM_LOG_COUNT:
        return g_keyLog.count + g_keyLog.dropped;   // still growing while keys come, even when full
    case WM_GETTEXT:
        if (g_edit) return GetWindowTextA(g_edit, (char*)lParam, (int)wParam);
        return CopyBounded((char*)lParam, (int)wParam, g_text);
    case WM_GETTEXTLENGTH:
        if (g_edit) return GetWindowTextLengthA(g_edit);
        return g_length;
    case WM_GETOBJECT:
        if ((LONG)lParam == OBJID_CARET) {
            CaretAccessible* caret = new CaretAccessible;
            LRESULT result = LresultFromObject(IID_IAccessible, wParam, caret);
            caret->Release();
            return result;
        }
        if ((LONG)lParam == OBJID_CLIENT && !g_edit) {
            CaretAccessible* text = new CaretAccessible;
            text->client = 1;
            LRESULT result = LresultFromObject(IID_IAccessible, wParam, text);
            text->Release();
            return result;
        }
        break;
    case WM_LBUTTONDOWN:
        // A click reports the caret again, so a test can make sure the hook has it.
        SetFocus(window);
        MoveCaret();
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    int x = 100, y = 100;
    char* rest = commandLine;
    if (rest && *rest) {
        x = (int)strtol(rest, &rest, 10);
        y = (int)strtol(rest, &rest, 10);
    }
    CoInitialize(NULL);
    DWORD pathLength = GetEnvironmentVariableA("LEXORA_EDITOR_LOG", g_keyLog.path, sizeof g_keyLog.path);
    if (pathLength == 0 || pathLength >= sizeof g_keyLog.path) g_keyLog.path[0] = 0;
    g_keyLog.records = (KeyRecord*)calloc(KEY_LOG_CAPACITY, sizeof(KeyRecord));
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = EditorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(NULL, IDC_IBEAM);
    windowClass.lpszClassName = kClass;
    if (!RegisterClassA(&windowClass)) return 1;
    g_font = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // No title bar: the client area starts at the window's corner, so positions are plain.
    g_window = CreateWindowExA(0, kClass, "Lexora test editor", WS_POPUP | WS_VISIBLE | WS_BORDER, x, y, 600, 120,
                               NULL, NULL, instance, NULL);
    if (!g_window) return 1;
    SetForegroundWindow(g_window);
    SetFocus(g_window);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    CoUninitialize();
    return 0;
}
