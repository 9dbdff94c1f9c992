// The shell's Win32 state and the operations its files share.
#pragma once

#include <windows.h>

enum { TITLE_CAPACITY = 100 };

extern HINSTANCE g_instance;
extern HWND g_mainWindow;
extern HWND g_listBox;
extern HWND g_inlineWindow;
extern HWND g_splashWindow;   // only during start-up
extern char g_programTitle[TITLE_CAPACITY];   // string 103
extern char g_mainClass[TITLE_CAPACITY];      // string 1096
extern char g_inlineTitle[TITLE_CAPACITY];    // string 109
extern char g_inlineClass[TITLE_CAPACITY];    // string 106

// HOOKS.DLL: binds, registers the accessibility callback, installs the keyboard and mouse
// hooks. 0 after it has shown its message.
int BindHookLibrary(void);
// Removes the event hook and both hooks and unloads the library.
void UnbindHookLibrary(void);

// The main, list and inline windows, topmost and hidden. 0 on failure.
int CreateProgramWindows(void);
void ShowSplash(void);
void DestroySplash(void);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int AddTrayIcon(void);
void UpdateTrayIcon(void);
void RemoveTrayIcon(void);
void TrayIconHandler(HWND window, LPARAM mouseMessage);
// Opens the settings dialog unless it is open already.
void OpenSettingsDialog(HWND owner);
// One message box naming the word list files of the configuration folder that cannot be read.
void WarnAboutUnreadableWordFiles(const char* configFilePath);
