// The cross-process lock of a file that is no word list, on Win32: the lock file opened for
// one holder alone. Another process gets a sharing violation until it is closed, and the
// system closes it when a holder dies. Shared by the real desktop and the fake one's Windows
// build.
#pragma once

#include <windows.h>

// Waits up to two seconds; 0 when the lock could not be had.
inline void* LockFileAlone(const char* path) {
    for (int tries = 0; tries < 200; tries++) {
        HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE) return (void*)file;
        if (GetLastError() != ERROR_SHARING_VIOLATION) return 0;
        Sleep(10);
    }
    return 0;
}

inline void UnlockFileAlone(void* lock) {
    if (lock) CloseHandle((HANDLE)lock);
}
