// The About box: the product and version from the program's own version resource, an update
// level the Marvant library may add, the notice, and where the configuration and the word
// list files are in the storage mode of this run.
#include "app/resources/resource.h"
#include "app/settings/settings_ui.h"
#include "app/state/program_state.h"
#include "app/state/settings_store.h"
#include "shared/bounded.h"

enum { VERSION_TEXT_CAPACITY = 260, UPDATE_LEVEL_CAPACITY = 100 };
enum { VERSION_PRODUCT_NAME = 1, VERSION_PRODUCT_VERSION = 2, VERSION_LEGAL_NOTICE = 4 };

static const char kNoticeLines[] =
    "\r\nLexora suggests the word you are typing from word lists that learn the words you use.";

// The Marvant library's entry point as the About box calls it.
typedef int(WINAPI* VersionUpdateLevelProc)(char* buffer, int size);

// One value of the running program's version resource (U.S. English, Unicode code page)
// into buffer (VERSION_TEXT_CAPACITY). 1 when it is there and not empty; else 0 and "".
static int ReadVersionString(int which, char* buffer) {
    buffer[0] = 0;
    const char* key = which == VERSION_PRODUCT_NAME      ? "\\StringFileInfo\\040904B0\\ProductName"
                      : which == VERSION_PRODUCT_VERSION ? "\\StringFileInfo\\040904B0\\ProductVersion"
                      : which == VERSION_LEGAL_NOTICE    ? "\\StringFileInfo\\040904B0\\LegalCopyright"
                                                         : NULL;
    if (!key) return 0;
    char module[PATH_CAPACITY];
    DWORD length = GetModuleFileNameA(NULL, module, sizeof module);
    if (length == 0 || length >= sizeof module) return 0;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(module, &ignored);
    if (!size) return 0;
    void* info = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
    if (!info) return 0;
    char* value = NULL;
    UINT valueLength = 0;
    if (GetFileVersionInfoA(module, 0, size, info) && VerQueryValueA(info, key, (void**)&value, &valueLength) &&
        value && valueLength > 0)
        CopyBounded(buffer, VERSION_TEXT_CAPACITY, value);
    HeapFree(GetProcessHeap(), 0, info);
    return buffer[0] != 0;
}

// The update level the Marvant library reports, appended to version; nothing when the
// library, its entry point or a level is missing. Loaded by full path from the program
// folder, so that a MARVANT.DLL in the current folder is never the one asked.
static void AppendUpdateLevel(char* version, int capacity) {
    if (!g_programFolder[0]) return;
    char path[PATH_CAPACITY];
    CopyText(path, g_programFolder);
    if (AppendText(path, "MARVANT.DLL") >= PATH_CAPACITY - 1) return;
    HMODULE marvant = LoadLibraryA(path);
    if (!marvant) return;
    VersionUpdateLevelProc updateLevel = (VersionUpdateLevelProc)(void*)GetProcAddress(marvant, "VersionUpdateLevel");
    char level[UPDATE_LEVEL_CAPACITY];
    level[0] = 0;
    if (updateLevel && updateLevel(level, sizeof level)) {
        // A library that fills the buffer to its end leaves no terminator of its own.
        level[sizeof level - 1] = 0;
        AppendBounded(version, capacity, level);
    }
    FreeLibrary(marvant);
}

static void FillAboutBox(HWND dialog) {
    char name[VERSION_TEXT_CAPACITY], version[VERSION_TEXT_CAPACITY], line[VERSION_TEXT_CAPACITY];
    ReadVersionString(VERSION_PRODUCT_NAME, name);
    ReadVersionString(VERSION_PRODUCT_VERSION, version);
    AppendUpdateLevel(version, sizeof version);
    CopyText(line, name);
    AppendText(line, " Version ");
    AppendText(line, version);
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, line);

    char notice[VERSION_TEXT_CAPACITY + sizeof kNoticeLines];
    ReadVersionString(VERSION_LEGAL_NOTICE, notice);
    AppendText(notice, kNoticeLines);
    SetDlgItemTextA(dialog, IDC_ABOUT_NOTICE, notice);

    if (g_storageMode) {
        SetDlgItemTextA(dialog, IDC_ABOUT_LOCATION_HEADING, "Configuration and Word List files are located at:\r\n");
        SetDlgItemTextA(dialog, IDC_ABOUT_LOCATION, g_configFilePath);
    } else {
        char folder[PATH_CAPACITY];
        int cut = 0;
        for (int k = 0; g_configFilePath[k]; k++)
            if (g_configFilePath[k] == '\\') cut = k + 1;
        CopyText(folder, g_configFilePath);
        folder[cut] = 0;
        SetDlgItemTextA(dialog, IDC_ABOUT_LOCATION_HEADING,
                        "Configuration in Registry, Word List files are located at:\r\n");
        SetDlgItemTextA(dialog, IDC_ABOUT_LOCATION, folder);
    }
}

static INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        RECT box;
        GetWindowRect(dialog, &box);
        int x = (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2;
        int y = (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2;
        SetWindowPos(dialog, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SendMessageA(dialog, WM_SETICON, ICON_SMALL,
                     (LPARAM)LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_ENABLED)));
        FillAboutBox(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

int RunAboutBox(HWND owner) {
    return (int)DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutProc, 0);
}
