#include <windows.h>

#include "app/resources/resource.h"
#include "app/settings/settings_ui.h"
#include "app/shell/program_state.h"
#include "app/shell/settings.h"
#include "app/shell/settings_store.h"
#include "app/shell/shell.h"
#include "app/shell/shell_core.h"
#include "app/typing/typing.h"
#include "shared/lexora_protocol.h"

HWND g_mainWindow;
HWND g_listBox;
HWND g_inlineWindow;
HWND g_splashWindow;
HWND g_settingsDialog;   // set and cleared by the settings dialog
static HBITMAP g_splashBitmap;

// One brush for the list background, made anew only when BackColorList changes: list boxes
// ask for it on every repaint, and a brush per message would exhaust the GDI objects.
static HBRUSH g_listBrush;
static COLORREF g_listBrushColour;

static HBRUSH ListBackgroundBrush(void) {
    COLORREF colour = (COLORREF)g_settings.BackColorList;
    if (!g_listBrush || colour != g_listBrushColour) {
        HBRUSH fresh = CreateSolidBrush(colour);
        if (!fresh) return g_listBrush ? g_listBrush : (HBRUSH)GetStockObject(WHITE_BRUSH);
        if (g_listBrush) DeleteObject(g_listBrush);
        g_listBrush = fresh;
        g_listBrushColour = colour;
    }
    return g_listBrush;
}

int CreateProgramWindows(void) {
    WNDCLASSEXA main = {};
    main.cbSize = sizeof main;
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = MainWndProc;
    main.hInstance = g_instance;
    main.hIcon = LoadIconA(g_instance, MAKEINTRESOURCEA(IDI_LEXORA));
    main.hIconSm = main.hIcon;
    main.hCursor = LoadCursorA(NULL, IDC_ARROW);
    main.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    main.lpszClassName = g_mainClass;
    if (!RegisterClassExA(&main)) return 0;

    // Neither window may be one that Wine hands to a window manager: Wine hides such a window
    // only after waiting up to 2 s for the manager to confirm that it was shown, and with none
    // running every hide of the list would hold up the keyboard hook, and so every key, that
    // long. A sizing frame is such a style, so the list's raised frame is a dialog frame.
    DWORD mainExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_DLGMODALFRAME;
    if (g_settings.EnableTransperancy == 1) mainExStyle |= WS_EX_LAYERED;
    g_mainWindow = CreateWindowExA(mainExStyle, g_mainClass, g_programTitle, WS_POPUP | WS_BORDER,
                                   200, 200, 100, 200, NULL, NULL, g_instance, NULL);
    if (g_mainWindow) {
        g_listBox = CreateWindowExA(0, "LISTBOX", g_programTitle,
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                                    0, 0, 90, 190, g_mainWindow, (HMENU)(INT_PTR)IDC_SUGGESTION_LIST,
                                    g_instance, NULL);
        if (g_listBox)
            g_previousListProc = (WNDPROC)SetWindowLongPtrA(g_listBox, GWLP_WNDPROC, (LONG_PTR)ListProc);
    }

    WNDCLASSEXA inlineClass = main;
    inlineClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    inlineClass.lpfnWndProc = InlineWndProc;
    inlineClass.lpszClassName = g_inlineClass;
    RegisterClassExA(&inlineClass);
    DWORD inlineExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (g_settings.EnableTransperancyInline == 1) inlineExStyle |= WS_EX_LAYERED;
    // Made hidden: shown at creation it would be activated, and Wine hands an activated window
    // to the window manager.
    g_inlineWindow = CreateWindowExA(inlineExStyle, g_inlineClass, g_inlineTitle, WS_POPUP, 200,
                                     200, 70, 20, NULL, NULL, g_instance, NULL);
    if (!g_mainWindow || !g_listBox || !g_inlineWindow) return 0;

    if (g_settings.EnableTransperancy == 1)
        SetLayeredWindowAttributes(g_mainWindow, 0, (BYTE)(g_settings.LayeredPct & 0xFF), LWA_ALPHA);
    if (g_settings.EnableTransperancyInline == 1)
        SetLayeredWindowAttributes(g_inlineWindow, 0, (BYTE)(g_settings.LayeredPctInline & 0xFF), LWA_ALPHA);
    const UINT topmostHidden = SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOACTIVATE;
    SetWindowPos(g_mainWindow, HWND_TOPMOST, 0, 0, 0, 0, topmostHidden);
    SetWindowPos(g_listBox, HWND_TOPMOST, 0, 0, 0, 0, topmostHidden);
    SetWindowPos(g_inlineWindow, HWND_TOPMOST, 0, 0, 0, 0, topmostHidden);
    return 1;
}

void ShowSplash(void) {
    g_splashBitmap = LoadBitmapA(g_instance, MAKEINTRESOURCEA(IDB_SPLASH));
    // Class names match regardless of case: "Lexora" is the main window class.
    g_splashWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "Lexora", "Lexora", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                     360, 240, NULL, NULL, g_instance, NULL);
    if (!g_splashWindow) return;
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 180;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 120;
    SetWindowPos(g_splashWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MoveWindow(g_splashWindow, x, y, 360, 240, FALSE);
    ShowWindow(g_splashWindow, SW_SHOW);
    UpdateWindow(g_splashWindow);
}

void DestroySplash(void) {
    if (g_splashWindow) DestroyWindow(g_splashWindow);
    g_splashWindow = NULL;
    if (g_splashBitmap) DeleteObject(g_splashBitmap);
    g_splashBitmap = NULL;
}

static void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (window == g_splashWindow && g_splashBitmap) {
        BITMAP info;
        GetObjectA(g_splashBitmap, sizeof info, &info);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, g_splashBitmap);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    } else if (window != g_splashWindow) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, ListBackgroundBrush());
    }
    EndPaint(window, &paint);
}

// Keys come back from the hook while our own injected keystrokes are still pending: those are
// counted off and not seen by the engine, unless an Escape undo is running.
static void KeyGate(WPARAM wParam, LPARAM lParam) {
    int down = (int)wParam;
    int vk = (int)(lParam & 0xFFFF);
    int scan = (int)((lParam >> 16) & 0xFFFF);
    switch (DecideKeyGate(InjectedKeysPending(), EscapeUndoActive(), g_disabled, down)) {
    case GATE_COUNT_INJECTED: InjectedKeyCameBack(); break;
    case GATE_HANDLE: HandleKey(vk, scan, down); break;
    case GATE_SKIP:
    case GATE_DROP: break;
    }
}

static int KeyIsDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

static void Timer(HWND window, UINT id) {
    switch (id) {
    case IDT_TOGGLE_HOTKEY:
        if (KeyIsDown(VK_MENU) && KeyIsDown('X')) PostMessageA(g_mainWindow, WM_COMMAND, IDM_TOGGLE, 0);
        break;
    case IDT_SETTINGS_HOTKEY:
        if (KeyIsDown(VK_MENU) && KeyIsDown('W')) PostMessageA(g_mainWindow, WM_COMMAND, IDM_SETTINGS, 0);
        break;
    case IDT_HIDE:
    case IDT_SPEAK_RETRY:
    case IDT_SPEAK_NEXT:
    case IDT_SHIFT_RELEASE: TypingTimer(window, id); break;
    default: break;
    }
}

void OpenSettingsDialog(HWND owner) {
    if (g_settingsDialog && IsWindow(g_settingsDialog)) return;
    RunSettingsDialog(owner);
}

static LRESULT Command(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDM_TOGGLE:
        HideList();
        g_disabled = !g_disabled;
        UpdateTrayIcon();
        return 0;
    case IDM_QUERY_DISABLED: return g_disabled;
    case IDM_SETTINGS: OpenSettingsDialog(g_mainWindow); return 0;
    case IDM_ABOUT: RunAboutBox(g_mainWindow); return 0;
    case IDM_EXIT:
        SaveAllSettings();
        DestroyWindow(g_mainWindow);
        return 0;
    case IDC_SUGGESTION_LIST:
    case IDM_DELETE_WORD:
    case IDM_SPEAK_WORD: return TypingCommand(window, wParam, lParam);
    default: return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    }
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        // The splash window shares this class; only the main window's end ends the program.
        if (window == g_mainWindow) PostQuitMessage(0);
        return 1;
    case WM_PAINT: Paint(window); return 0;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        if (item->itemID != (UINT)-1) DrawListItem(item);
        return 1;
    }
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* item = (MEASUREITEMSTRUCT*)lParam;
        item->itemHeight = (UINT)(2 * g_settings.FontSizeList);
        item->itemWidth = (UINT)(12 * g_settings.FontSizeList);
        return 1;
    }
    case WM_COMMAND: return Command(window, wParam, lParam);
    case WM_TIMER: Timer(window, (UINT)wParam); return 0;
    case WM_INITMENUPOPUP:
        EnableMenuItem((HMENU)wParam, IDM_SPEAK_WORD,
                       MF_BYCOMMAND | (g_speechAvailable == 1 ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
        return 0;
    case WM_CTLCOLORLISTBOX: return (LRESULT)ListBackgroundBrush();
    case UM_CARET: CaretHandler(wParam, lParam); return 0;
    case UM_MOUSEDOWN: ClickHandler(wParam, lParam); return 0;
    case UM_TRAYICON: TrayIconHandler(window, lParam); return 0;
    case UM_KEY: KeyGate(wParam, lParam); return 0;
    case UM_KEYFLAGS: return (LRESULT)KeyFlags((unsigned)wParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
