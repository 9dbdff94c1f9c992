// Tells the user once, at start-up, which word list files of the configuration folder the
// word store cannot read (saved as Unicode, or with the header lines cut): their words are
// neither suggested nor learned, and nothing else would say so.
#include <windows.h>

#include "app/shell/shell.h"
#include "app/shell/shell_core.h"
#include "shared/bounded.h"
#include "store/wordfile_check.h"

// The store reads no file larger than this.
static const DWORD kLargestWordFile = 128 * 1024 * 1024;

// Whether the file of this name (one character and ".txt") is one the store reads: the
// suffix list, or the file of a first character from 'A' up.
static int IsStoreFileName(const char* name) {
    if (!name[0] || name[1] != '.' || lstrcmpiA(name + 1, ".txt") != 0) return 0;
    char initial = name[0];
    CharUpperBuffA(&initial, 1);
    return initial == '-' || ((signed char)initial >= 'A' && initial != '\\');
}

// 1 when the file is there to read and cannot be read as a word list; 0 when it can, or is
// held open without sharing for now (the store then skips it for the moment too).
static int IsUnreadable(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    int unreadable = 1;
    char* data = NULL;
    if (size != INVALID_FILE_SIZE && high == 0 && size <= kLargestWordFile)
        data = (char*)HeapAlloc(GetProcessHeap(), 0, size + 1);
    if (data) {
        DWORD read = 0;
        if (ReadFile(file, data, size, &read, NULL)) unreadable = WordListHeaderEnd(data, (int)read) < 0;
        HeapFree(GetProcessHeap(), 0, data);
    }
    CloseHandle(file);
    return unreadable;
}

void WarnAboutUnreadableWordFiles(const char* configFilePath) {
    if (!configFilePath || !configFilePath[0]) return;
    char folder[MAX_PATH];
    if (!CutAfterLastBackslash(configFilePath, folder, sizeof folder)) return;
    char pattern[MAX_PATH];
    CopyText(pattern, folder);
    AppendText(pattern, "?.txt");
    static char text[1200];
    CopyText(text, "Lexora cannot read these word files in ");
    AppendText(text, folder);
    AppendText(text, ":\n");
    int unreadable = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsStoreFileName(found.cFileName)) continue;
        char path[MAX_PATH];
        CopyText(path, folder);
        AppendText(path, found.cFileName);
        if (!IsUnreadable(path)) continue;
        unreadable++;
        AppendText(text, "\n");
        AppendText(text, found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (!unreadable) return;
    AppendText(text,
               "\n\nTheir words are neither suggested nor learned. A word file is plain text (ANSI, not "
               "Unicode) that begins with three header lines.");
    MessageBoxA(NULL, text, g_shell.programTitle[0] ? g_shell.programTitle : "Lexora", MB_OK | MB_ICONWARNING);
}
