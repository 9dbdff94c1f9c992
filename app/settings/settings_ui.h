// The settings dialog and the About box, as the shell opens them.
#pragma once

#include <windows.h>

// The settings dialog's window while it is open, else NULL. The shell opens no second dialog
// while this is still a window; the dialog sets it on WM_INITDIALOG and clears it on closing.
extern HWND g_settingsDialog;

// Both run modally (templates 133 and 104) and return when the dialog has closed.
int RunSettingsDialog(HWND owner);
int RunAboutBox(HWND owner);
