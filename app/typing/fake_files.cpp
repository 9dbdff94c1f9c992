// The fake desktop's files: real files in the tests' folders, with a write that can be made
// to fail. The lock is the real desktop's kind: the lock file held open for one holder alone.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/typing/fake_desktop.h"

#ifdef _WIN32
#include "app/typing/file_lock_win32.h"

// Final step of DeskReplaceFile. Without MOVEFILE_REPLACE_EXISTING the move would fail whenever
// the target already exists; the POSIX rename replaces it anyway.
static int PutInPlace(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

void* DeskLockFile(const char* path) { return LockFileAlone(path); }

void DeskUnlockFile(void* lock) { UnlockFileAlone(lock); }
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int PutInPlace(const char* from, const char* to) { return rename(from, to) == 0; }

void* DeskLockFile(const char* path) {
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return 0;
    // Tries again every 10 ms, so a lock held elsewhere costs about two seconds before 0 is
    // returned.
    for (int tries = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; tries++) {
        if (tries >= 200) {
            close(fd);
            return 0;
        }
        usleep(10000);
    }
    // Descriptor 0 is valid but would read as failure, hence the shift by one: 3 travels as 4 and
    // DeskUnlockFile subtracts it again.
    return (void*)(long)(fd + 1);
}

void DeskUnlockFile(void* lock) {
    if (!lock) return;
    int fd = (int)(long)lock - 1;
    flock(fd, LOCK_UN);
    close(fd);
}
#endif

// Returns the byte count, or -1 with *data null. The caller frees the buffer; an empty file gives
// 0 and a buffer holding just the terminator.
long DeskReadFile(const char* path, char** data) {
    *data = nullptr;
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // fread returns 0 at the end and on an error alike; only the still open stream can tell which.
    int failed = ferror(f);
    fclose(f);
    if (failed) return -1;
    *data = (char*)malloc(text.size() + 1);
    if (!*data) return -1;
    memcpy(*data, text.data(), text.size());
    (*data)[text.size()] = 0;
    return (long)text.size();
}

int DeskReplaceFile(const char* path, const char* data, long length) {
    std::string temporary = std::string(path) + ".new";
    FILE* f = fopen(temporary.c_str(), "wb");
    if (!f) return 0;
    int fail = g_fake.replaceFailures > 0;
    if (fail) g_fake.replaceFailures--;
    // A planned failure of 9 bytes writes 4, skips the rename and removes the partial file,
    // leaving path untouched.
    long want = fail ? length / 2 : length;
    int ok = fwrite(data, 1, (size_t)want, f) == (size_t)want && fflush(f) == 0;
    if (fclose(f) != 0) ok = 0;
    if (ok && !fail && PutInPlace(temporary.c_str(), path)) {
        g_fake.replacements++;
        return 1;
    }
    remove(temporary.c_str());
    return 0;
}
