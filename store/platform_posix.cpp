// POSIX files and lock for native builds. POSIX has no sharing modes; files are opened
// without locks, as on Windows with full read and write sharing.
#include "store/platform.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

static StoreFile FromFd(int fd) { return fd < 0 ? 0 : (StoreFile)(intptr_t)(fd + 1); }
static int ToFd(StoreFile file) { return (int)(intptr_t)file - 1; }

StoreFile OpenStoreFile(const char* name, int writable) {
    int fd = open(name, (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        // A folder or device is no word list file.
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { close(fd); fd = -1; }
    }
    return FromFd(fd);
}

StoreFile CreateStoreFile(const char* name) {
    return FromFd(open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
}

int64_t StoreFileSize(StoreFile file) {
    struct stat st;
    if (fstat(ToFd(file), &st) != 0) return -1;
    return (int64_t)st.st_size;
}

int ReadStoreFile(StoreFile file, char* buffer, int length) {
    int done = 0;
    while (done < length) {
        ssize_t n = pread(ToFd(file), buffer + done, (size_t)(length - done), done);
        if (n <= 0) break;
        done += (int)n;
    }
    return done;
}

int WriteStoreFile(StoreFile file, int offset, const char* data, int length) {
    int done = 0;
    while (done < length) {
        ssize_t n = pwrite(ToFd(file), data + done, (size_t)(length - done), (off_t)offset + done);
        if (n <= 0) return 0;
        done += (int)n;
    }
    return 1;
}

int SetStoreFileLength(StoreFile file, int length) {
    return ftruncate(ToFd(file), (off_t)length) == 0;
}

void CloseStoreFile(StoreFile file) {
    if (file) close(ToFd(file));
}

static pthread_mutex_t g_storeLock = PTHREAD_MUTEX_INITIALIZER;
void LockStore() { pthread_mutex_lock(&g_storeLock); }
void UnlockStore() { pthread_mutex_unlock(&g_storeLock); }
