// Lexora.exe's start: the single-copy and version checks, configuration, settings, hooks,
// windows, speech, fonts and the tray icon in that order, the message loop, and shutdown.
#include <windows.h>
#include <commctrl.h>

#include "app/resources/resource.h"
#include "app/shell/config.h"
#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/state/settings_store.h"
#include "app/shell/shell.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"
#include "shared/lexora_protocol.h"
#include "store/vocabank.h"


static void ErrorBox(const char* text) { MessageBoxA(NULL, text, g_shell.programTitle, MB_OK | MB_ICONERROR); }

// Reached only once the message loop has ended; the early returns in WinMain do not pass through
// here.
static int Shutdown(int exitCode) {
    // Hooks go first: this also clears the wake window and ends the keyboard thread, so no new key
    // is queued while the rest is taken down.
    UnbindHookLibrary();
    RemoveTrayIcon();
    CloseSpeechProgram();
    // Learning workers may be rewriting a word file; the process must not end under them.
    StopLearning();
    return exitCode;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_shell.instance = instance;
    LoadStringA(instance, IDS_PROGRAM_TITLE, g_shell.programTitle, TITLE_CAPACITY);
    LoadStringA(instance, IDS_MAIN_CLASS, g_shell.mainClass, TITLE_CAPACITY);
    LoadStringA(instance, IDS_INLINE_TITLE, g_shell.inlineTitle, TITLE_CAPACITY);
    LoadStringA(instance, IDS_INLINE_CLASS, g_shell.inlineClass, TITLE_CAPACITY);

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    // Must run before CreateProgramWindows, or the program would find its own window. A hidden
    // window is found too.
    if (FindWindowA(g_shell.mainClass, NULL)) return 0;

    OSVERSIONINFOA version = {};
    // Without the size the call fails and the major version stays 0, which the test below would
    // reject.
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (version.dwMajorVersion < 5) {
        ErrorBox("Cannot Start Program. Windows 2000 or Higher is Required");
        return 0;
    }

    // The result is the path's length, so 0 means an empty path; start-up still goes on.
    if (ConfigurationStartup())
        LoadAllSettings();
    else
        ErrorBox("Error Creating dictionary files or ini Settings. ");
    UpdateModulePath(g_configFilePath);
    WarnAboutUnreadableWordFiles(g_configFilePath);

    if (!BindHookLibrary()) return 0;
    // After the settings, which decide whether the windows get the layered style.
    if (!CreateProgramWindows()) return 0;
    // Keys hooked since BindHookLibrary had no window to wake; this posts the message that drains
    // them.
    SetKeyWakeWindow(g_windows.main);

    ShowSplash();
    if (StartSpeechProgram()) {
        g_speechAvailable = 1;
    } else {
        g_speechAvailable = 0;
        g_settings.SpeakEnabled = 0;
    }
    DestroySplash();

    if (!CreateFonts()) return 0;
    if (!AddTrayIcon()) return 0;
    // Each tick polls the key state, so Alt+X works whichever program has the focus.
    SetTimer(g_windows.main, IDT_TOGGLE_HOTKEY, 200, NULL);
    SetTimer(g_windows.main, IDT_SETTINGS_HOTKEY, 200, NULL);

    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    MSG message;
    // Ends on WM_QUIT (0) and on an error (-1).
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorA(message.hwnd, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return Shutdown((int)message.wParam);
}
