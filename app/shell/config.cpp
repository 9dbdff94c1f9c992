// Configuration start-up: the configuration folder from the Marvant library, registry or INI
// mode from the program folder's Lexora.ini, and the word lists copied in where missing.
#include "app/shell/config.h"

#include <windows.h>

#include "app/state/program_state.h"
#include "app/state/settings_store.h"
#include "app/shell/shell.h"
#include "app/shell/shell_core.h"
#include "app/typing/context.h"
#include "shared/bounded.h"
#include "shared/text.h"

// The Marvant library's entry point as this program calls it.
typedef int(WINAPI* ConfigPathProc)(int mode, int second, const char* iniName, void*, void*, void*,
                                    const char* product, char* configFilePath, char* folderOut);

// Every file name the program appends to its folders is at most this long ("Vocabank.lck",
// "MARVANT.DLL"): a longer folder would have them cut, and name other files.
enum { LONGEST_FILE_NAME = 12 };

// The wide folder as an ANSI path that leaves room for the file names; 0 when it has none.
static int FittingAnsiFolder(const WCHAR* folder, char* buffer) {
    BOOL lost = FALSE;
    BOOL* lostOut = GetACP() == CP_UTF8 ? NULL : &lost;
    int length = WideCharToMultiByte(CP_ACP, 0, folder, -1, buffer, CONFIG_PATH_CAPACITY, NULL, lostOut);
    if (length > 0 && !lost && length - 1 + LONGEST_FILE_NAME <= CONFIG_PATH_CAPACITY - 1) return 1;
    buffer[0] = 0;
    return 0;
}

void GetProgramFolder(char* buffer) {
    buffer[0] = 0;
    static WCHAR module[PROGRAM_PATH_CAPACITY];
    DWORD length = GetModuleFileNameW(NULL, module, PROGRAM_PATH_CAPACITY);
    if (length == 0 || length >= PROGRAM_PATH_CAPACITY) return;
    while (length > 0 && module[length - 1] != L'\\') length--;
    if (length == 0) return;
    module[length] = 0;
    if (FittingAnsiFolder(module, buffer)) return;
    // Deep, or named outside the ANSI code page: the short form of the same folder.
    static WCHAR shortForm[PROGRAM_PATH_CAPACITY];
    DWORD shortLength = GetShortPathNameW(module, shortForm, PROGRAM_PATH_CAPACITY);
    if (shortLength > 0 && shortLength < PROGRAM_PATH_CAPACITY) FittingAnsiFolder(shortForm, buffer);
}

int ProgramFolderPathTooLong(char* shown, int capacity) {
    char folder[CONFIG_PATH_CAPACITY];
    GetProgramFolder(folder);
    if (folder[0]) return 0;
    static WCHAR module[PROGRAM_PATH_CAPACITY];
    DWORD length = GetModuleFileNameW(NULL, module, PROGRAM_PATH_CAPACITY);
    if (length >= PROGRAM_PATH_CAPACITY) length = PROGRAM_PATH_CAPACITY - 1;
    module[length] = 0;
    shown[0] = 0;
    // Cut to the buffer when it is longer: the message shows where it begins.
    if (WideCharToMultiByte(CP_ACP, 0, module, -1, shown, capacity, NULL, NULL) <= 0) shown[capacity - 1] = 0;
    return 1;
}

int CountFiles(const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) count++;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

int ListFiles(const char* pattern, char* buffer) {
    buffer[0] = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        count++;
        AppendFileName(buffer, FILE_LIST_CAPACITY, found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// "?.txt" also matches short (8.3) names and, by the system's rules, names with no character
// before the dot; only one character and ".txt" is a word list file.
static int IsWordListName(const char* name) {
    return name[0] && name[1] == '.' && lstrcmpiA(name + 1, ".txt") == 0;
}

int ProvisionConfigFolder(void) {
    int result = 1;
    char programFolder[CONFIG_PATH_CAPACITY];
    GetProgramFolder(programFolder);
    char configFolder[CONFIG_PATH_CAPACITY];
    CutAfterLastBackslash(g_configFilePath, configFolder, sizeof configFolder);

    char pattern[CONFIG_PATH_CAPACITY];
    CopyText(pattern, configFolder);
    AppendText(pattern, "A.TXT");
    if (!CountFiles(pattern)) {
        CopyText(pattern, programFolder);
        AppendText(pattern, "?.txt");
        static char names[FILE_LIST_CAPACITY];
        int count = ListFiles(pattern, names);
        char name[CONFIG_PATH_CAPACITY];
        for (int n = 1; n <= count; n++) {
            if (!ListField(names, n, name, sizeof name)) break;
            if (!IsWordListName(name)) continue;
            char from[CONFIG_PATH_CAPACITY], to[CONFIG_PATH_CAPACITY];
            CopyText(from, programFolder);
            AppendText(from, name);
            CopyText(to, configFolder);
            AppendText(to, name);
            if (!CopyFileA(from, to, TRUE)) result = 0;
        }
    }
    // The word pairs, like the word lists: the shipped counts, which learning then raises.
    char pairsFrom[CONFIG_PATH_CAPACITY], pairsTo[CONFIG_PATH_CAPACITY];
    CopyText(pairsFrom, programFolder);
    AppendText(pairsFrom, CONTEXT_FILE_NAME);
    CopyText(pairsTo, configFolder);
    AppendText(pairsTo, CONTEXT_FILE_NAME);
    if (CountFiles(pairsFrom) && !CountFiles(pairsTo) && !CopyFileA(pairsFrom, pairsTo, TRUE)) result = 0;
    char from[CONFIG_PATH_CAPACITY];
    CopyText(from, programFolder);
    AppendText(from, "Lexora.ini");
    if (!CopyFileA(from, g_configFilePath, TRUE)) result = 0;
    return result;
}

// A folder the program can keep its files in: one can be made and removed in it.
static int FolderIsWritable(const char* folder) {
    char probe[MAX_PATH];
    if (!folder[0] || !GetTempFileNameA(folder, "lex", 0, probe)) return 0;
    DeleteFileA(probe);
    return 1;
}

// A configuration folder that cannot be made or written would leave the program running
// with nothing learned and nothing saved, and no word said: it is named once, and the
// program folder serves instead.
static void FallBackToProgramFolder(const char* folder) {
    char text[CONFIG_PATH_CAPACITY + 200];
    CopyText(text, "Cannot use the configuration folder\n");
    AppendText(text, folder);
    AppendText(text, "\nIt cannot be created or written. Lexora keeps its settings and word lists in its program folder.");
    MessageBoxA(NULL, text, g_shell.programTitle, MB_OK | MB_ICONWARNING);
    CopyText(g_configFilePath, g_programFolder);
    AppendText(g_configFilePath, "Lexora.ini");
}

int ConfigurationStartup(void) {
    GetProgramFolder(g_programFolder);
    char programIni[CONFIG_PATH_CAPACITY];
    CopyText(programIni, g_programFolder);
    AppendText(programIni, "Lexora.ini");
    CopyText(g_configFilePath, programIni);
    int mode = (int)GetPrivateProfileIntA("Configuration", "ConfigPath", 0, programIni);
    DecideStorageMode(programIni);
    g_configFilePath[0] = 0;

    // By full path: a MARVANT.DLL planted in the current folder must not be loaded instead.
    char libraryPath[CONFIG_PATH_CAPACITY];
    CopyText(libraryPath, g_programFolder);
    AppendText(libraryPath, "MARVANT.DLL");
    HMODULE marvant = g_programFolder[0] ? LoadLibraryA(libraryPath) : NULL;
    if (!marvant) {
        char text[200];
        CopyText(text, "Error opening MARVANT.DLL!  Cannot continue...\nCheck Installation and retry!");
        MessageBoxA(NULL, text, g_shell.programTitle, MB_OK | MB_ICONWARNING);
        return 0;
    }
    ConfigPathProc configPath = (ConfigPathProc)(void*)GetProcAddress(marvant, "ConfigPath");
    char folder[CONFIG_PATH_CAPACITY];
    folder[0] = 0;
    int answered = configPath ? configPath(mode, 0, "Lexora.ini", NULL, NULL, NULL, "Lexora",
                                           g_configFilePath, folder)
                              : 0;
    folder[CONFIG_PATH_CAPACITY - 1] = 0;
    // An empty answer would make the path relative, that is, depend on the current folder.
    CopyText(g_configFilePath, answered && folder[0] ? folder : g_programFolder);
    AppendText(g_configFilePath, "Lexora.ini");

    int provision = !CountFiles(g_configFilePath);
    if (provision) {
        if (configPath)
            configPath(mode, 1, "Lexora.ini", NULL, NULL, NULL, "Lexora", g_configFilePath, folder);
        g_configFilePath[CONFIG_PATH_CAPACITY - 1] = 0;
        FreeLibrary(marvant);
    }
    // Otherwise the library stays loaded for the rest of the run.
    char configFolder[CONFIG_PATH_CAPACITY];
    CutAfterLastBackslash(g_configFilePath, configFolder, sizeof configFolder);
    if (lstrcmpiA(configFolder, g_programFolder) != 0 && !FolderIsWritable(configFolder)) {
        FallBackToProgramFolder(configFolder);
        provision = 0;   // the program folder holds the originals
    }
    if (provision) ProvisionConfigFolder();
    if (g_storageMode == 0) SeedFirstRegistryStart();
    int length = 0;
    while (g_configFilePath[length]) length++;
    return length;
}
