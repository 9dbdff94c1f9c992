// testeditor.exe: a one-line editor window for end-to-end tests. It keeps a system caret and
// reports it the way accessible applications do: caret location events, and an accessible
// caret object (WM_GETOBJECT for OBJID_CARET) whose location is the caret rectangle on the
// screen. Wine's own edit controls do neither. WM_GETTEXT answers the typed text.
// Command line: optional "x y" of the window's top-left corner. WM_APP + 1 empties it;
// WM_APP + 2 answers the caret's top-left corner on the screen, MAKELONG(x, y).
#include <windows.h>
#include <oleacc.h>

#include <stdlib.h>
#include <string.h>

#include "shared/bounded.h"

enum { TEXT_CAPACITY = 4000, MARGIN = 8 };
// Posted by a test to start over with an empty text.
// Asked by a test for where the caret is, to check what is placed relative to it.
enum { UM_CLEAR = WM_APP + 1, UM_CARET = WM_APP + 2 };

static const char kClass[] = "LexoraTestEditor";
static char g_text[TEXT_CAPACITY];
static int g_length;
static HWND g_window;
static HFONT g_font;
static int g_caretHeight = 16;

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

// The accessible caret: only its location matters to the caret path.
struct CaretAccessible final : IAccessible {
    LONG references = 1;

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
        role->lVal = ROLE_SYSTEM_CARET;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* state) override {
        state->vt = VT_I4;
        state->lVal = 0;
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

static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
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
    case WM_CHAR: {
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
    case UM_CLEAR:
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
    case WM_GETTEXT:
        return CopyBounded((char*)lParam, (int)wParam, g_text);
    case WM_GETTEXTLENGTH:
        return g_length;
    case WM_GETOBJECT:
        if ((LONG)lParam == OBJID_CARET) {
            CaretAccessible* caret = new CaretAccessible;
            LRESULT result = LresultFromObject(IID_IAccessible, wParam, caret);
            caret->Release();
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
