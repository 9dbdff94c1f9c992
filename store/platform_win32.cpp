// Win32 files, collation, case mapping and lock: the shipped platform layer.
#include "store/platform.h"

#include <windows.h>

StoreFile OpenStoreFile(const char* name, int writable) {
    HANDLE h = writable
        ? CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, 0,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0)
        : CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, 0);
    return h == INVALID_HANDLE_VALUE ? 0 : (StoreFile)h;
}

StoreFile CreateStoreFile(const char* name) {
    // CREATE_NEW: a file that exists but could not be opened (locked, read-only) is never
    // replaced by an empty one.
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
    return h == INVALID_HANDLE_VALUE ? 0 : (StoreFile)h;
}

int64_t StoreFileSize(StoreFile file) {
    DWORD high = 0;
    DWORD low = GetFileSize((HANDLE)file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
    return ((int64_t)high << 32) | low;
}

static int SeekTo(StoreFile file, int offset) {
    return SetFilePointer((HANDLE)file, offset, 0, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

int ReadStoreFile(StoreFile file, char* buffer, int length) {
    if (!SeekTo(file, 0)) return 0;
    int done = 0;
    while (done < length) {
        DWORD n = 0;
        if (!ReadFile((HANDLE)file, buffer + done, (DWORD)(length - done), &n, 0) || n == 0) break;
        done += (int)n;
    }
    return done;
}

int WriteStoreFile(StoreFile file, int offset, const char* data, int length) {
    if (!SeekTo(file, offset)) return 0;
    int done = 0;
    while (done < length) {
        DWORD n = 0;
        if (!WriteFile((HANDLE)file, data + done, (DWORD)(length - done), &n, 0) || n == 0) return 0;
        done += (int)n;
    }
    return 1;
}

int SetStoreFileLength(StoreFile file, int length) {
    return SeekTo(file, length) && SetEndOfFile((HANDLE)file);
}

void CloseStoreFile(StoreFile file) {
    if (file) CloseHandle((HANDLE)file);
}

int CollateText(const char* a, const char* b) { return lstrcmpA(a, b); }
int CollateTextNoCase(const char* a, const char* b) { return lstrcmpiA(a, b); }

int CollationIsPlainForAscii() {
    // Languages whose default sort has no contractions or expansions among ASCII letters
    // (unlike, for example, Czech "ch", Spanish traditional "ll" or Danish "aa").
    switch (PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()))) {
    case LANG_ENGLISH: case LANG_GERMAN: case LANG_FRENCH: case LANG_ITALIAN:
    case LANG_PORTUGUESE:
        return 1;
    default:
        return 0;
    }
}

void UpperText(char* text, int length) { if (length > 0) CharUpperBuffA(text, (DWORD)length); }
void LowerText(char* text, int length) { if (length > 0) CharLowerBuffA(text, (DWORD)length); }

// A spin lock on a static word: it needs no initialisation, and the DLL's entry point runs
// no code. Calls are short and rare, so yielding the time slice while waiting is enough.
static volatile LONG g_storeLock = 0;
void LockStore() {
    while (InterlockedCompareExchange(&g_storeLock, 1, 0) != 0) Sleep(0);
}
void UnlockStore() { InterlockedExchange(&g_storeLock, 0); }
