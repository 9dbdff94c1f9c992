// The main window (class "LEXORA", the suggestion list's frame): its creation with the list
// box and the inline window, the splash, and the window procedure that routes every hook
// message, timer, command and owner-drawing request of the program.
#include <windows.h>

#include "app/resources/resource.h"
#include "app/settings/settings_ui.h"
#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/state/settings_store.h"
#include "app/shell/shell.h"
#include "app/typing/key_router.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"
#include "shared/lexora_protocol.h"

static HBRUSH ListBackgroundBrush(void) {
    COLORREF colour = (COLORREF)g_settings.BackColorList;
    if (!g_shell.listBrush || colour != g_shell.listBrushColour) {
        HBRUSH fresh = CreateSolidBrush(colour);
        if (!fresh) return g_shell.listBrush ? g_shell.listBrush : (HBRUSH)GetStockObject(WHITE_BRUSH);
        if (g_shell.listBrush) DeleteObject(g_shell.listBrush);
        g_shell.listBrush = fresh;
        g_shell.listBrushColour = colour;
    }
    return g_shell.listBrush;
}

int CreateProgramWindows(void) {
    WNDCLASSEXA main = {};
    main.cbSize = sizeof main;
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = MainWndProc;
    main.hInstance = g_shell.instance;
    main.hIcon = LoadIconA(g_shell.instance, MAKEINTRESOURCEA(IDI_LEXORA));
    main.hIconSm = main.hIcon;
    main.hCursor = LoadCursorA(NULL, IDC_ARROW);
    main.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    main.lpszClassName = g_shell.mainClass;
    if (!RegisterClassExA(&main)) return 0;

    // Neither window may be one that Wine hands to a window manager: Wine hides such a window
    // only after waiting up to 2 s for the manager to confirm that it was shown, and with none
    // running every hide of the list would hold up the keyboard hook, and so every key, that
    // long. A sizing frame is such a style, so the list's raised frame is a dialog frame.
    DWORD mainExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_DLGMODALFRAME;
    if (g_settings.EnableTransperancy == 1) mainExStyle |= WS_EX_LAYERED;
    g_windows.main = CreateWindowExA(mainExStyle, g_shell.mainClass, g_shell.programTitle, WS_POPUP | WS_BORDER, 200,
                                     200, 100, 200, NULL, NULL, g_shell.instance, NULL);
    if (g_windows.main) g_windows.list = CreateListBox(0, 90, 190);

    WNDCLASSEXA inlineClass = main;
    inlineClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    inlineClass.lpfnWndProc = InlineWndProc;
    inlineClass.lpszClassName = g_shell.inlineClass;
    RegisterClassExA(&inlineClass);
    DWORD inlineExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    if (g_settings.EnableTransperancyInline == 1) inlineExStyle |= WS_EX_LAYERED;
    // Made hidden: shown at creation it would be activated, and Wine hands an activated window
    // to the window manager.
    g_windows.inlineWindow = CreateWindowExA(inlineExStyle, g_shell.inlineClass, g_shell.inlineTitle, WS_POPUP, 200,
                                             200, 70, 20, NULL, NULL, g_shell.instance, NULL);
    if (!g_windows.main || !g_windows.list || !g_windows.inlineWindow) return 0;

    if (g_settings.EnableTransperancy == 1)
        SetLayeredWindowAttributes(g_windows.main, 0, (BYTE)(g_settings.LayeredPct & 0xFF), LWA_ALPHA);
    if (g_settings.EnableTransperancyInline == 1)
        SetLayeredWindowAttributes(g_windows.inlineWindow, 0, (BYTE)(g_settings.LayeredPctInline & 0xFF), LWA_ALPHA);
    const UINT topmostHidden = SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOACTIVATE;
    SetWindowPos(g_windows.main, HWND_TOPMOST, 0, 0, 0, 0, topmostHidden);
    SetWindowPos(g_windows.list, HWND_TOPMOST, 0, 0, 0, 0, topmostHidden);
    SetWindowPos(g_windows.inlineWindow, HWND_TOPMOST, 0, 0, 0, 0, topmostHidden);
    return 1;
}

void ShowSplash(void) {
    g_shell.splashBitmap = LoadBitmapA(g_shell.instance, MAKEINTRESOURCEA(IDB_SPLASH));
    // Class names match regardless of case: "Lexora" is the main window class.
    g_shell.splashWindow = CreateWindowExA(WS_EX_TOOLWINDOW, "Lexora", "Lexora", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                     360, 240, NULL, NULL, g_shell.instance, NULL);
    if (!g_shell.splashWindow) return;
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 180;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 120;
    SetWindowPos(g_shell.splashWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MoveWindow(g_shell.splashWindow, x, y, 360, 240, FALSE);
    ShowWindow(g_shell.splashWindow, SW_SHOW);
    UpdateWindow(g_shell.splashWindow);
}

void DestroySplash(void) {
    if (g_shell.splashWindow) DestroyWindow(g_shell.splashWindow);
    g_shell.splashWindow = NULL;
    if (g_shell.splashBitmap) DeleteObject(g_shell.splashBitmap);
    g_shell.splashBitmap = NULL;
}

static void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (window == g_shell.splashWindow && g_shell.splashBitmap) {
        BITMAP info;
        GetObjectA(g_shell.splashBitmap, sizeof info, &info);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, g_shell.splashBitmap);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    } else if (window != g_shell.splashWindow) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, ListBackgroundBrush());
    }
    EndPaint(window, &paint);
}

static int KeyIsDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

static void Timer(HWND window, UINT id) {
    switch (id) {
    case IDT_TOGGLE_HOTKEY:
        if (KeyIsDown(VK_MENU) && KeyIsDown('X')) PostMessageA(g_windows.main, WM_COMMAND, IDM_TOGGLE, 0);
        break;
    case IDT_SETTINGS_HOTKEY:
        if (KeyIsDown(VK_MENU) && KeyIsDown('W')) PostMessageA(g_windows.main, WM_COMMAND, IDM_SETTINGS, 0);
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
    // The dialog restores the enabled state it found, whatever Enable/Disable did meanwhile:
    // the icon and the keyboard side follow it.
    UpdateTrayIcon();
    RoutePublish();   // the completion key and the list's settings may have changed
}

static LRESULT Command(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDM_TOGGLE:
        RouteUiBegin();
        HideList();
        g_disabled = !g_disabled;
        RouteUiEnd();
        UpdateTrayIcon();
        return 0;
    case IDM_QUERY_DISABLED: return g_disabled;
    case IDM_SETTINGS:
        OpenSettingsDialog(g_windows.main);
        return 0;
    case IDM_ABOUT: RunAboutBox(g_windows.main); return 0;
    case IDM_EXIT:
        SaveAllSettings();
        DestroyWindow(g_windows.main);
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
        if (window == g_windows.main) PostQuitMessage(0);
        return 1;
    case WM_PAINT: Paint(window); return 0;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        if (item->itemID != (UINT)-1) DrawListItem(item);
        return 1;
    }
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* item = (MEASUREITEMSTRUCT*)lParam;
        item->itemHeight = (UINT)(2 * ListUnit());
        item->itemWidth = (UINT)(12 * ListUnit());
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
    // From a keyboard hook on this thread (when the keyboard thread could not be started).
    case UM_KEYFLAGS: return (LRESULT)RouteKeyFlags(LOWORD(lParam), GetTickCount());
    case UM_KEY:
        if (RouteKey(LOWORD(lParam), HIWORD(lParam), (int)wParam) &&
            !PostMessageA(window, UM_KEYS_QUEUED, 0, 0))
            RouteWakeLost();
        return 0;
    case UM_OWN_KEY: RouteOwnKey(); return 0;
    case UM_KEYS_QUEUED: RouteDrain(); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
