// What the shell calls in the typing assistant on Win32: window attachment, fonts, the
// message handlers, owner drawing, the list procedure and the inline window procedure.
// The decisions are the portable core's; this file turns messages into its calls.
#include <windows.h>

#include <cstring>

#include "app/resources/resource.h"
#include "app/state/settings.h"
#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "app/typing/key_router.h"
#include "app/typing/speech.h"
#include "app/typing/typing_win32.h"
#include "app/typing/desktop_win32.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"
#include "shared/text.h"

WNDPROC g_previousListProc;

// Notification codes of our own, posted to the main window: a completion chosen with the
// mouse runs once the list box or the inline window has finished with the click. Hiding
// windows and injecting keys from inside the list box's own click handling stalls Wine.
enum { COMPLETE_FROM_LIST = 0x7F01, COMPLETE_FROM_INLINE = 0x7F02 };

static void CompleteLater(int code) {
    PostMessageA(g_windows.main, WM_COMMAND, MAKEWPARAM(IDC_SUGGESTION_LIST, code), 0);
}

// Fonts are made for the pixels per inch of the list's monitor (the screen's until the list
// has been placed), so its text is as large and as sharp as the programs' around it.
static HFONT MakeFont(HDC dc, int points, int weight, const char* face) {
    int dpi = g_typing.dpi > 0 ? g_typing.dpi : GetDeviceCaps(dc, LOGPIXELSY);
    LOGFONTA font = {};
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = weight;
    CopyBounded(font.lfFaceName, LF_FACESIZE, face);
    return CreateFontIndirectA(&font);
}

int CreateFonts(void) {
    HWND owner = g_windows.list ? g_windows.list : g_windows.main;
    HDC dc = GetDC(owner);
    if (!dc) return 0;
    if (g_typing.dpi <= 0) g_typing.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    HFONT list = MakeFont(dc, g_settings.FontSizeList, g_settings.FontWeightList, g_settings.FontFaceList);
    HFONT inlineFont = MakeFont(dc, g_settings.FontSizeInline, g_settings.FontWeightInline, g_settings.FontFaceInline);
    ReleaseDC(owner, dc);
    if (list) {
        if (g_windows.listFont) DeleteObject(g_windows.listFont);
        g_windows.listFont = list;
    }
    if (inlineFont) {
        if (g_windows.inlineFont) DeleteObject(g_windows.inlineFont);
        g_windows.inlineFont = inlineFont;
    }
    g_typing.horizontalWidth = (g_settings.HorizontalList ? 34 : 12) * ListUnit();
    return list && inlineFont ? 1 : 0;
}

void CaretHandler(WPARAM wParam, LPARAM lParam) {
    RouteUiBegin();
    // Screen coordinates left of or above the primary screen are negative.
    OnCaret(LOWORD(wParam), HIWORD(wParam), (short)LOWORD(lParam), (short)HIWORD(lParam));
    RouteUiEnd();
}

void ClickHandler(WPARAM wParam, LPARAM lParam) {
    RouteUiBegin();
    OnClick((int)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
    RouteUiEnd();
}

void TypingTimer(HWND, UINT id) {
    // The speech timers hold up no key while they wait for the speech program's answers.
    if (id == IDT_SPEAK_RETRY || id == IDT_SPEAK_NEXT) return SpeechTimerTick((int)id);
    RouteUiBegin();
    TypingTimerTick((int)id);
    RouteUiEnd();
}

static HMENU LoadEntryMenu(int suffix, HMENU* owner) {
    *owner = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(suffix ? IDM_MENU_SUFFIX : IDM_MENU_WORD));
    if (*owner) return GetSubMenu(*owner, 0);
    // Without the menu resources the same menu is made here.
    *owner = CreatePopupMenu();
    if (!*owner) return NULL;
    if (!suffix) AppendMenuA(*owner, MF_STRING, IDM_DELETE_WORD, "Delete");
    AppendMenuA(*owner, MF_STRING, IDM_SPEAK_WORD, "Speak Word");
    return *owner;
}

static void ShowContextMenu(HWND window) {
    char entry[ENTRY_CAPACITY];
    POINT pointer;
    GetCursorPos(&pointer);
    if (!ContextMenuEntry(entry, sizeof entry)) return;
    g_typing.menuOpen = 1;
    HMENU owner = NULL;
    HMENU menu = LoadEntryMenu(entry[0] == '-', &owner);
    if (menu) {
        SetMenuDefaultItem(menu, (UINT)-1, FALSE);
        SetForegroundWindow(window);
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, window, NULL);
        PostMessageA(window, WM_NULL, 0, 0);
    }
    if (owner) DestroyMenu(owner);
    g_typing.menuOpen = 0;
    // The menu took the focus: give it back to the window under the caret.
    POINT caret = {g_typing.caretX, g_typing.caretY};
    HWND back = WindowFromPoint(caret);
    if (back) SwitchToThisWindow(back, FALSE);
}

static LRESULT EngineCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_SUGGESTION_LIST:
        switch (HIWORD(wParam)) {
        case LBN_SELCHANGE: ListSelectionChanged(); break;
        case LBN_DBLCLK: CompleteLater(COMPLETE_FROM_LIST); break;
        case COMPLETE_FROM_LIST: ListDoubleClick(); break;
        case COMPLETE_FROM_INLINE: InlineDoubleClick(); break;
        case LIST_CONTEXT_MENU: ShowContextMenu(window); break;
        default: break;
        }
        return 0;
    case IDM_DELETE_WORD: DeleteMenuEntry(); return 0;
    case IDM_SPEAK_WORD: SpeakMenuEntry(); return 0;
    default: return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    }
}

LRESULT TypingCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    // Applying window changes only reads the engine's state: keys typed meanwhile need not wait.
    if (LOWORD(wParam) == IDC_SUGGESTION_LIST && HIWORD(wParam) == APPLY_WINDOW_CHANGES) {
        ApplyWindowChanges();
        return 0;
    }
    // Nor does handing texts to the speech program: keys go on while it answers.
    if (LOWORD(wParam) == IDC_SUGGESTION_LIST && HIWORD(wParam) == SPEECH_HAND_OVER) {
        SpeechHandOver();
        return 0;
    }
    RouteUiBegin();
    LRESULT result = EngineCommand(window, wParam, lParam);
    RouteUiEnd();
    return result;
}

void DrawListItem(const DRAWITEMSTRUCT* item) {
    if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))) return;
    int selected = (item->itemState & ODS_SELECTED) != 0;
    COLORREF back = (COLORREF)(selected ? g_settings.BackColorListSelect : g_settings.BackColorList);
    COLORREF fore = (COLORREF)(selected ? g_settings.FontColorListSelect : g_settings.FontColorList);
    HDC dc = item->hDC;
    HBRUSH brush = CreateSolidBrush(back);
    if (brush) {
        FillRect(dc, &item->rcItem, brush);
        DeleteObject(brush);
    }
    SetTextColor(dc, fore);
    SetBkColor(dc, back);
    HGDIOBJ previous = g_windows.listFont ? SelectObject(dc, g_windows.listFont) : NULL;
    TEXTMETRICA metrics;
    int height = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
    int y = (item->rcItem.top + item->rcItem.bottom - height) / 2;
    // The number is the one the number keys choose: 1 for the first entry of every page.
    char number[16];
    FormatDecimal((int)item->itemID + 1, number, sizeof number);
    AppendText(number, ".");
    TextOutA(dc, item->rcItem.left + 2, y, number, (int)strlen(number));
    char text[1024];
    LRESULT length = SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
    if (length != LB_ERR && length >= 0 && length < (LRESULT)sizeof text &&
        SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, (LPARAM)text) != LB_ERR)
        TextOutA(dc, item->rcItem.left + 2 * ListUnit(), y, text, (int)length);
    if (previous) SelectObject(dc, previous);
}

static LRESULT ListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == g_windows.list) {
        switch (message) {
        case WM_MOUSEACTIVATE:
            // A click on the list must leave the focus in the document it completes.
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE: {
            LRESULT item = SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
            // On the screen: a list shown under a pointer at rest gets a move in new client
            // coordinates, and must not change the selection the completion key would take.
            POINT pointer = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            ClientToScreen(window, &pointer);
            ListMouseMove(pointer.x, pointer.y, (unsigned)item);
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // The clicks are handled here and not passed on: the list box would take the
            // focus, which activates the list's window and takes the focus from the document.
            LRESULT item = SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
            if (HIWORD(item) == 0 && (int)LOWORD(item) < DeskListCount()) {
                DeskListSelect(LOWORD(item));
                ListSelectionChanged();
            }
            if (message == WM_LBUTTONDBLCLK || g_settings.SingleClick) CompleteLater(COMPLETE_FROM_LIST);
            return 0;
        }
        case WM_RBUTTONUP: {
            LRESULT item = SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
            ListRightButtonUp((unsigned)item);
            SendMessageA(g_windows.main, WM_COMMAND, MAKEWPARAM(IDC_SUGGESTION_LIST, LIST_CONTEXT_MENU), (LPARAM)window);
            break;
        }
        default: break;
        }
        if (!IsWindow(window)) return 0;
    }
    return CallWindowProcA(g_previousListProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int engine = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                 message == WM_RBUTTONUP;
    if (!engine) return ListMessage(window, message, wParam, lParam);
    RouteUiBegin();
    LRESULT result = ListMessage(window, message, wParam, lParam);
    RouteUiEnd();
    return result;
}

// The font of the inline text: made for the caret's height (the caller deletes *made), or
// the inline font.
static HFONT InlineFont(HDC dc, HFONT* made) {
    *made = NULL;
    if (!g_settings.FixedSizeInline) return g_windows.inlineFont;
    *made = MakeFont(dc, InlineFontPoints(), g_settings.FontWeightInline, g_settings.FontFaceInline);
    return *made;
}

// Sizes the window to the remainder, keeping its place, before every repaint: a window sized
// while no caret height was known has no area, and would never be painted again.
static void FitInline(HDC dc) {
    HFONT made;
    HFONT font = InlineFont(dc, &made);
    HGDIOBJ previous = font ? SelectObject(dc, font) : NULL;
    int length = (int)strlen(g_typing.remainder);
    SIZE size = {0, 0};
    if (length) GetTextExtentPoint32A(dc, g_typing.remainder, length, &size);
    if (previous) SelectObject(dc, previous);
    if (made) DeleteObject(made);
    int width, height;
    InlineSize(size.cx, &width, &height);
    DeskResizeWindow(DESK_INLINE_WINDOW, width, height);
}

void RefitInlineWindow(void) {
    HWND window = g_windows.inlineWindow;
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    FitInline(dc);
    ReleaseDC(window, dc);
}

static void PaintInline(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    HFONT made;
    HFONT font = InlineFont(dc, &made);
    HGDIOBJ previous = font ? SelectObject(dc, font) : NULL;
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush((COLORREF)g_settings.BackColorInline);
    if (brush) {
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    SetTextColor(dc, (COLORREF)g_settings.FontColorInline);
    SetBkColor(dc, (COLORREF)g_settings.BackColorInline);
    int length = (int)strlen(g_typing.remainder);
    if (length) TextOutA(dc, 1, 0, g_typing.remainder, length);
    if (previous) SelectObject(dc, previous);
    if (made) DeleteObject(made);
    EndPaint(window, &paint);
}

LRESULT CALLBACK InlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: PaintInline(window); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;   // it never takes the focus
    case WM_LBUTTONDOWN:
    case WM_RBUTTONUP:
        RouteUiBegin();
        InlineClick();
        RouteUiEnd();
        return 0;
    case WM_LBUTTONDBLCLK: CompleteLater(COMPLETE_FROM_INLINE); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
