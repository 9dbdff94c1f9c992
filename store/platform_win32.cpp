// Win32 files, collation, case mapping and locks: the shipped platform layer.
#include "store/platform.h"

#include <stdio.h>
#include <string.h>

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

int ListStoreFiles(const char* folder, const char* suffix, char (*names)[kStoreFileNameSize], int capacity) {
    char pattern[MAX_PATH + 32];
    snprintf(pattern, sizeof pattern, "%s*%s", folder, suffix);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_NO_MORE_FILES ? 0 : -1;
    int count = 0;
    int suffixLength = lstrlenA(suffix);
    do {
        int length = lstrlenA(found.cFileName);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // The pattern also matches short names; only the long name counts.
        if (length < suffixLength || length >= kStoreFileNameSize || count >= capacity) continue;
        if (lstrcmpiA(found.cFileName + length - suffixLength, suffix) != 0) continue;
        memcpy(names[count++], found.cFileName, (size_t)length + 1);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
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
// meet at it, and its security lets any of them open it. The change count is a file in the
// folder mapped into memory, so every user of the folder sees the same count (a named
// section in the global namespace would need a privilege that users lack).
struct FolderLock {
    HANDLE mutex;
    HANDLE mapping;
    volatile LONG* count;  // 0 when the count file could not be mapped: lookups take the lock
    uint64_t key;
    int heldOnce;          // this process has held the lock for this folder
    int marked;            // the holder made the count odd
    DWORD lookedAt;        // when a lookup last looked for a missing count file
};
static FolderLock g_folderLock = {0, 0, 0, 0, 0, 0, 0};
// How often a lookup looks again for a count file that is not there (a look costs more than
// the lock it would save, under Wine).
static const DWORD kCountFileLookEvery = 2000;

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

static void MapChangeCount(const char* counterFile, int create) {
    HANDLE file = CreateFileA(counterFile, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0,
                              create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_HIDDEN, 0);
    if (file == INVALID_HANDLE_VALUE) return;
    // A mapping of 64 bytes makes a new file that long, zero-filled.
    HANDLE mapping = CreateFileMappingA(file, 0, PAGE_READWRITE, 0, 64, 0);
    CloseHandle(file);
    if (!mapping) return;
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 64);
    if (!view) {
        CloseHandle(mapping);
        return;
    }
    g_folderLock.mapping = mapping;
    g_folderLock.count = (volatile LONG*)view;
}

void ForgetWordFolder() {
    if (g_folderLock.count) UnmapViewOfFile((void*)g_folderLock.count);
    if (g_folderLock.mapping) CloseHandle(g_folderLock.mapping);
    if (g_folderLock.mutex) CloseHandle(g_folderLock.mutex);
    FolderLock none = {0, 0, 0, 0, 0, 0, 0};
    g_folderLock = none;
}

int LockWordFolder(uint64_t key, const char* counterFile, int changing, int* unsure) {
    *unsure = 0;
    int acquired = 0;
    if (!g_folderLock.mutex || g_folderLock.key != key) {
        ForgetWordFolder();
        int created = 0;
        g_folderLock.mutex = CreateFolderMutex(key, &created);
        g_folderLock.key = key;
        if (!g_folderLock.mutex) return 0;
        // No other process held it: anything a process left behind is to be finished now.
        if (created) acquired = *unsure = 1;
    }
    // Tried again on every change while it fails (a folder that will not take the file).
    if (!g_folderLock.count && counterFile &&
        (changing || !g_folderLock.lookedAt || GetTickCount() - g_folderLock.lookedAt >= kCountFileLookEvery)) {
        MapChangeCount(counterFile, changing);
        g_folderLock.lookedAt = GetTickCount() | 1;
    }
    if (!acquired) {
        DWORD waited = WaitForSingleObject(g_folderLock.mutex, kFolderLockWait);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return 0;
        // Abandoned: its holder ended without releasing it, perhaps in the middle of a rewrite.
        if (waited == WAIT_ABANDONED) *unsure = 1;
    }
    g_folderLock.heldOnce = 1;
    // Odd while this holder may change a file; a holder that died may have left it odd.
    if ((changing || *unsure) && g_folderLock.count) {
        if (!(*g_folderLock.count & 1)) InterlockedIncrement(g_folderLock.count);
        g_folderLock.marked = 1;
    }
    return 1;
}

void UnlockWordFolder() {
    if (g_folderLock.marked) InterlockedIncrement(g_folderLock.count);
    g_folderLock.marked = 0;
    if (g_folderLock.mutex) ReleaseMutex(g_folderLock.mutex);
}

int BeginFolderRead(uint64_t key, uint32_t* token) {
    if (!g_folderLock.count || !g_folderLock.heldOnce || g_folderLock.key != key) return 0;
    LONG count = InterlockedCompareExchange(g_folderLock.count, 0, 0);
    *token = (uint32_t)count;
    return !(count & 1);
}

int EndFolderRead(uint32_t token) {
    return g_folderLock.count && (uint32_t)InterlockedCompareExchange(g_folderLock.count, 0, 0) == token;
}
