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
#include "app/shell/shell_core.h"
#include "app/typing/context.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"
#include "store/vocabank.h"


static void ErrorBox(const char* text) { MessageBoxA(NULL, text, g_shell.programTitle, MB_OK | MB_ICONERROR); }

// One copy per logged-on user. Held for the life of the process and never closed: the system
// releases it when the process ends, however it ends. A window of the main class is no proof
// of a running copy (any program may register the class), and two copies started together
// would both find none; the mutex is created before anything else, so neither can happen.
// Returns 0 when another copy holds it, -1 when it could not be made at all.
static int TakeSingleCopyMutex(void) {
    char name[TITLE_CAPACITY + 40] = "Local\\Lexora.SingleCopy.";
    char user[TITLE_CAPACITY] = "";
    DWORD size = sizeof user;
    // A user name cannot hold a backslash, the only character a mutex name may not.
    if (GetUserNameA(user, &size)) AppendText(name, user);
    HANDLE mutex = CreateMutexA(NULL, FALSE, name);
    DWORD error = GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS) return 0;
    // Made by a copy running with other rights (elevated, say) in this session.
    if (!mutex && error == ERROR_ACCESS_DENIED) return 0;
    return mutex ? 1 : -1;
}

static int Shutdown(int exitCode) {
    UnbindHookLibrary();
    RemoveTrayIcon();
    CloseSpeechProgram();
    // Learning workers may be rewriting a word file; the process must not end under them.
    StopLearning();
    return exitCode;
}

static int EndStartup(void) {
    UnbindHookLibrary();
    return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int singleCopy = TakeSingleCopyMutex();
    if (singleCopy == 0) return 0;
    g_shell.instance = instance;
    LoadStringA(instance, IDS_PROGRAM_TITLE, g_shell.programTitle, TITLE_CAPACITY);
    LoadStringA(instance, IDS_MAIN_CLASS, g_shell.mainClass, TITLE_CAPACITY);
    LoadStringA(instance, IDS_INLINE_TITLE, g_shell.inlineTitle, TITLE_CAPACITY);
    LoadStringA(instance, IDS_INLINE_CLASS, g_shell.inlineClass, TITLE_CAPACITY);

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    // Only without the mutex: with it, this is the only copy, and a window of the class is
    // some other program's.
    if (singleCopy < 0 && FindWindowA(g_shell.mainClass, NULL)) return 0;

    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (version.dwMajorVersion < 5) {
        ErrorBox("Cannot Start Program. Windows 2000 or Higher is Required");
        return 0;
    }

    // Every file of the program is found by its folder's path: one that has no form short
    // enough would have the file names cut, and the user told that files are missing.
    char program[PATH_CAPACITY + 40];
    if (ProgramFolderPathTooLong(program, (int)sizeof program)) {
        char text[sizeof program + 100];
        CopyText(text, "Cannot Start Program. The path of its folder is too long:\n");
        AppendText(text, program);
        ErrorBox(text);
        return 0;
    }

    if (ConfigurationStartup()) {
        LoadAllSettings();
        g_shell.settingsLoaded = 1;
    } else
        ErrorBox("Error Creating dictionary files or ini Settings. ");
    UpdateModulePath(g_configFilePath);
    WarnAboutUnreadableWordFiles(g_configFilePath);
    char configFolder[CONFIG_PATH_CAPACITY];
    CutAfterLastBackslash(g_configFilePath, configFolder, sizeof configFolder);
    // Before any key: the pairs rank the first page already.
    ContextLoad(configFolder, g_programFolder);

    if (!BindHookLibrary()) return 0;
    // From here a failed step removes the hooks before the program ends (see UnbindHookLibrary).
    if (!CreateProgramWindows()) return EndStartup();
    SetKeyWakeWindow(g_windows.main);

    ShowSplash();
    if (StartSpeechProgram()) {
        g_speechAvailable = 1;
    } else {
        g_speechAvailable = 0;
        g_settings.SpeakEnabled = 0;
    }
    DestroySplash();

    if (!CreateFonts()) return EndStartup();
    if (!AddTrayIcon()) return EndStartup();
    SetTimer(g_windows.main, IDT_TOGGLE_HOTKEY, 200, NULL);
    SetTimer(g_windows.main, IDT_SETTINGS_HOTKEY, 200, NULL);

    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_ACCELERATORS));
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorA(message.hwnd, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return Shutdown((int)message.wParam);
}
