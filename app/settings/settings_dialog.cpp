// Stand-in until the settings dialog is built: the frame opens and closes, keeps the
// open-dialog handle and disables typing while it is open.
#include "app/resources/resource.h"
#include "app/settings/settings_ui.h"
#include "app/state/program_state.h"

HWND g_settingsDialog;
static int g_disabledWhenOpened;

static INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        g_settingsDialog = dialog;
        g_disabledWhenOpened = g_disabled;
        g_disabled = 1;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            g_settingsDialog = NULL;
            g_disabled = g_disabledWhenOpened;
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

int RunSettingsDialog(HWND owner) {
    return (int)DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_SETTINGS), owner, SettingsProc, 0);
}
