// The notification-area icon: added at start-up, its picture following the enabled state,
// its menus on a click, and removed at shutdown.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>

#include "app/resources/resource.h"
#include "app/state/program_state.h"
#include "app/shell/shell.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"

enum { TRAY_ICON_ID = 123 };


// The Windows XP form of the record (504 bytes): shells of every supported system accept it.
// These headers give its size only for newer targets, so it is the end of guidItem.
static const DWORD kTrayRecordSize = (DWORD)(offsetof(NOTIFYICONDATAA, guidItem) + sizeof(GUID));
static_assert(kTrayRecordSize == 504, "the XP form of the notification icon record");

static void FillTrayRecord(NOTIFYICONDATAA& record, int iconId) {
    ZeroMemory(&record, sizeof record);
    record.cbSize = kTrayRecordSize;
    record.hWnd = g_windows.main;
    record.uID = TRAY_ICON_ID;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = UM_TRAYICON;
    record.hIcon = LoadIconA(g_shell.instance, MAKEINTRESOURCEA(iconId));
    CopyText(record.szTip, "Lexora");
}

int AddTrayIcon(void) {
    FillTrayRecord(g_shell.trayIcon, IDI_ENABLED);
    return Shell_NotifyIconA(NIM_ADD, &g_shell.trayIcon) ? 1 : 0;
}

void UpdateTrayIcon(void) {
    NOTIFYICONDATAA record;
    FillTrayRecord(record, g_disabled ? IDI_DISABLED : IDI_ENABLED);
    Shell_NotifyIconA(NIM_MODIFY, &record);
}

void RemoveTrayIcon(void) { Shell_NotifyIconA(NIM_DELETE, &g_shell.trayIcon); }

// A left click opens the menu only once the double-click time has passed without a second
// click: opened at once, the menu would take the second click of a double click, and the
// double click would never open the settings.
static struct {
    HWND owner;              // the window that received the click
    POINT pointer;           // where the click was
    DWORD doubleClickAt;     // tick of the last double click, whose button-up follows
    int doubleClicked;
} g_trayClick;

static void ShowTrayMenu(HWND window, POINT pointer) {
    HMENU menu = LoadMenuA(g_shell.instance, MAKEINTRESOURCEA(g_disabled ? IDM_MENU_DISABLED : IDM_MENU_ENABLED));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        SetMenuDefaultItem(popup, (UINT)-1, FALSE);
        HideList();
        ShowWindow(g_windows.main, SW_HIDE);
        ShowWindow(g_windows.inlineWindow, SW_HIDE);
        SetForegroundWindow(g_windows.main);
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x, pointer.y, 0, window, NULL);
        // Without a message after the menu, a second click on the icon would not open it.
        PostMessageA(g_windows.main, WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
}

void TrayIconHandler(HWND window, LPARAM mouseMessage) {
    POINT pointer;
    switch ((UINT)mouseMessage) {
    case WM_LBUTTONUP:
        if (g_trayClick.doubleClicked) {
            g_trayClick.doubleClicked = 0;
            if (GetTickCount() - g_trayClick.doubleClickAt < GetDoubleClickTime()) break;
        }
        g_trayClick.owner = window;
        GetCursorPos(&g_trayClick.pointer);
        SetTimer(g_windows.main, IDT_TRAY_MENU, GetDoubleClickTime(), NULL);
        break;
    case WM_RBUTTONUP:
        KillTimer(g_windows.main, IDT_TRAY_MENU);
        GetCursorPos(&pointer);
        ShowTrayMenu(window, pointer);
        break;
    case WM_LBUTTONDBLCLK:
        KillTimer(g_windows.main, IDT_TRAY_MENU);
        // Its button-up comes while the dialog runs, and must not open the menu over it.
        g_trayClick.doubleClicked = 1;
        g_trayClick.doubleClickAt = GetTickCount();
        OpenSettingsDialog(window);
        break;
    default: break;
    }
}

void TrayMenuTimer(void) {
    KillTimer(g_windows.main, IDT_TRAY_MENU);
    if (g_trayClick.owner) ShowTrayMenu(g_trayClick.owner, g_trayClick.pointer);
}
