// The shell's Win32 state and the operations its files share. The windows themselves are
// in g_windows (app/typing/typing_win32.h).
#pragma once

#include <windows.h>

#include <atomic>

enum { TITLE_CAPACITY = 100 };

struct ShellState {
    HINSTANCE instance;
    char programTitle[TITLE_CAPACITY];   // string 103
    char mainClass[TITLE_CAPACITY];      // string 1096
    char inlineTitle[TITLE_CAPACITY];    // string 109
    char inlineClass[TITLE_CAPACITY];    // string 106
    HWND splashWindow;                   // only during start-up
    HBITMAP splashBitmap;
    // One brush for the list background, made anew only when BackColorList changes: list
    // boxes ask for it on every repaint, and a brush per message would exhaust the GDI objects.
    HBRUSH listBrush;
    COLORREF listBrushColour;
    NOTIFYICONDATAA trayIcon;
    // HOOKS.DLL, its event hook, and the keyboard thread its keyboard hook runs on.
    HMODULE hookLibrary;
    HWINEVENTHOOK eventHook;
    HANDLE keyboardThread;
    DWORD keyboardThreadId;
    std::atomic<HWND> wakeWindow;        // read by the keyboard thread
    // 0 when start-up could not read the settings: Exit then saves nothing, or the defaults
    // in memory would overwrite what the user stored.
    int settingsLoaded;
};
extern ShellState g_shell;

// HOOKS.DLL: binds, registers the accessibility callback, installs the keyboard and mouse
// hooks. 0 after it has shown its message.
int BindHookLibrary(void);
// Removes the event hook and both hooks and unloads the library.
void UnbindHookLibrary(void);
// The window the keyboard thread wakes when it has queued keys: the main window.
void SetKeyWakeWindow(HWND window);

// The main, list and inline windows, topmost and hidden. 0 on failure.
int CreateProgramWindows(void);
void ShowSplash(void);
void DestroySplash(void);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int AddTrayIcon(void);
void UpdateTrayIcon(void);
void RemoveTrayIcon(void);
void TrayIconHandler(HWND window, LPARAM mouseMessage);
// IDT_TRAY_MENU: the double-click time passed after a left click on the icon.
void TrayMenuTimer(void);
// Opens the settings dialog unless it is open already.
void OpenSettingsDialog(HWND owner);
// One message box naming the word list files of the configuration folder that cannot be read.
void WarnAboutUnreadableWordFiles(const char* configFilePath);
