// Win32 files, collation, case mapping and locks: the shipped platform layer.
#include "store/platform.h"

#include <stdio.h>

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
        int written = WriteFile((HANDLE)file, data + done, (DWORD)(length - done), &n, 0);
        done += (int)n;
        if (!written || n == 0) break;
    }
    return done;
}

int SetStoreFileLength(StoreFile file, int length) {
    return SeekTo(file, length) && SetEndOfFile((HANDLE)file);
}

void CloseStoreFile(StoreFile file) {
    if (file) CloseHandle((HANDLE)file);
}

int StoreFileExists(const char* name) {
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int DeleteStoreFile(const char* name) {
    return DeleteFileA(name) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

int FullFolderPath(const char* folder, char* out, int capacity, int* relative) {
    // Only "X:\..." and "\\server\..." name the same folder whatever the current one is.
    *relative = !((folder[0] && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/')) ||
                  ((folder[0] == '\\' || folder[0] == '/') && (folder[1] == '\\' || folder[1] == '/')));
    DWORD n = GetFullPathNameA(folder[0] ? folder : ".", (DWORD)capacity, out, 0);
    if (n == 0 || (int)n + 2 > capacity) return 0;
    if (out[n - 1] != '\\') {
        out[n++] = '\\';
        out[n] = 0;
    }
    return 1;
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
// no code. Calls are short, so yielding the time slice is enough at first; a thread that
// still waits (its holder waits for another process) sleeps rather than spin.
static volatile LONG g_storeLock = 0;
void LockStore() {
    for (int tries = 0; InterlockedCompareExchange(&g_storeLock, 1, 0) != 0; tries++) Sleep(tries < 200 ? 0 : 1);
}
void UnlockStore() { InterlockedExchange(&g_storeLock, 0); }

// The folder lock: a named mutex, opened on first use and kept for the next call. Its name
// is global, so that the copies of Lexora of every signed-in user who shares one folder
// meet at it, and its security lets any of them open it.
struct FolderMutex {
    HANDLE handle;
    uint64_t key;
};
static FolderMutex g_folderMutex = {0, 0};

// A holder that hangs (a process stopped in a debugger) makes calls fail rather than wait.
static const DWORD kFolderLockWait = 5000;

static HANDLE CreateFolderMutex(uint64_t key, int* created) {
    char name[64];
    SECURITY_DESCRIPTOR open;
    InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&open, TRUE, 0, FALSE);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &open, FALSE};
    // Created already owned, so that no other process comes in between the creation and
    // the first look for a cut rewrite.
    const char* spaces[] = {"Global\\", ""};
    for (const char* space : spaces) {
        snprintf(name, sizeof name, "%sLexora.Vocabank.%08lx%08lx", space, (unsigned long)(key >> 32),
                 (unsigned long)(key & 0xFFFFFFFFu));
        SetLastError(0);
        HANDLE handle = CreateMutexA(&attributes, TRUE, name);
        if (handle) {
            *created = GetLastError() != ERROR_ALREADY_EXISTS;
            return handle;
        }
    }
    return 0;
}

int LockWordFolder(uint64_t key, int* unsure) {
    *unsure = 0;
    if (!g_folderMutex.handle || g_folderMutex.key != key) {
        if (g_folderMutex.handle) CloseHandle(g_folderMutex.handle);
        int created = 0;
        g_folderMutex.handle = CreateFolderMutex(key, &created);
        g_folderMutex.key = key;
        if (!g_folderMutex.handle) return 0;
        // No other process held it: anything a process left behind is to be finished now.
        if (created) {
            *unsure = 1;
            return 1;
        }
    }
    DWORD waited = WaitForSingleObject(g_folderMutex.handle, kFolderLockWait);
    // Abandoned: its holder ended without releasing it, perhaps in the middle of a rewrite.
    if (waited == WAIT_ABANDONED) *unsure = 1;
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void UnlockWordFolder() {
    if (g_folderMutex.handle) ReleaseMutex(g_folderMutex.handle);
}
