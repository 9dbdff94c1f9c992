// MARVANT.DLL: our own stand-in for the configuration-path library Lexora asks where its
// configuration folder is. Modes and answers are described in README.md.
#include <windows.h>
#include <shlobj.h>

#include "shared/bounded.h"

enum { MARVANT_PATH_CAPACITY = 260 };
enum { MODE_PROGRAM_FOLDER = 0, MODE_APPLICATION_DATA = 1 };

// A product name becomes one folder name: anything that could climb out of the
// application-data folder or name a device is refused rather than cleaned up.
static int IsPlainFolderName(const char* name) {
    if (!name || !name[0]) return 0;
    int length = 0;
    for (const char* c = name; *c; c++, length++) {
        unsigned char ch = (unsigned char)*c;
        if (ch < 32 || ch == '\\' || ch == '/' || ch == ':' || ch == '*' || ch == '?' || ch == '"' || ch == '<' ||
            ch == '>' || ch == '|')
            return 0;
    }
    // "." and ".." and names ending in a dot or blank do not name the folder they seem to.
    return name[length - 1] != '.' && name[length - 1] != ' ';
}

// The wide path in the ANSI code page, or 0 when some character has no ANSI form (the
// system's own ANSI answer would put a '?' there, naming no folder at all).
static int ToAnsi(const WCHAR* wide, char* out, int capacity) {
    BOOL lost = FALSE;
    // A UTF-8 code page holds every character, and refuses to say whether one was lost.
    BOOL* lostOut = GetACP() == CP_UTF8 ? NULL : &lost;
    int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, out, capacity, NULL, lostOut);
    return length > 1 && !lost;
}

// The user's application-data folder as an ANSI path that names it: the short (8.3) form
// when the long one holds a character outside the ANSI code page (a user name in another
// script). 0 when there is no such form.
static int ApplicationDataBase(char* base, int capacity) {
    WCHAR wide[MAX_PATH];
    if (SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, wide) != S_OK || !wide[0]) return 0;
    if (ToAnsi(wide, base, capacity)) return 1;
    WCHAR shortForm[MAX_PATH];
    DWORD length = GetShortPathNameW(wide, shortForm, MAX_PATH);
    return length > 0 && length < MAX_PATH && ToAnsi(shortForm, base, capacity);
}

// "<application data>\<product>\" in folder; 0 when it cannot be had whole.
static int ApplicationDataFolder(const char* product, char* folder, int capacity) {
    char base[MAX_PATH];
    folder[0] = 0;
    if (!IsPlainFolderName(product)) return 0;
    if (!ApplicationDataBase(base, (int)sizeof base)) return 0;
    char path[2 * MARVANT_PATH_CAPACITY];
    int length = CopyText(path, base);
    if (path[length - 1] != '\\') AppendText(path, "\\");
    AppendText(path, product);
    length = AppendText(path, "\\");
    // A cut path would name some other folder: refuse it.
    if (length >= capacity || length >= (int)sizeof path - 1) return 0;
    CopyBounded(folder, capacity, path);
    return length;
}

extern "C" {

// First call (second == 0): writes the configuration folder, ending in a backslash, into
// folderOut (260 bytes) and answers non-zero; 0 tells Lexora to use its program folder.
// Second call (second == 1): also creates that folder, since Lexora is about to copy files
// into it. configFilePath is never changed.
int WINAPI ConfigPath(int mode, int second, const char* iniName, void*, void*, void*, const char* product,
                      char* configFilePath, char* folderOut) {
    (void)iniName;
    (void)configFilePath;
    if (!folderOut) return 0;
    if (mode != MODE_APPLICATION_DATA) return 0;  // mode 0 and unknown modes: the program folder
    char folder[MARVANT_PATH_CAPACITY];
    if (!ApplicationDataFolder(product, folder, (int)sizeof folder)) {
        folderOut[0] = 0;
        return 0;
    }
    CopyBounded(folderOut, MARVANT_PATH_CAPACITY, folder);
    if (second) {
        if (!CreateDirectoryA(folder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
        DWORD attributes = GetFileAttributesA(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    }
    return 1;
}

// No update level to report: the buffer is left empty and the answer is 0, so the About box
// shows the bare version.
int WINAPI VersionUpdateLevel(char* buffer, int size) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
