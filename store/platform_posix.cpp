// POSIX files and locks for native builds. POSIX has no sharing modes; files are opened
// without locks, as on Windows with full read and write sharing.
#include "store/platform.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

StoreFaults g_storeFaults = {-1, 0};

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
    int allowed = length;
    if (g_storeFaults.writeFailsAfter >= 0) {
        if (length > g_storeFaults.writeFailsAfter) {
            allowed = (int)g_storeFaults.writeFailsAfter;
            g_storeFaults.writeFailsAfter = -1;
        } else {
            g_storeFaults.writeFailsAfter -= length;
        }
    }
    int done = 0;
    while (done < allowed) {
        ssize_t n = pwrite(ToFd(file), data + done, (size_t)(allowed - done), (off_t)offset + done);
        if (n <= 0) break;
        done += (int)n;
    }
    return done;
}

int SetStoreFileLength(StoreFile file, int length) {
    if (g_storeFaults.lengthFailures > 0) {
        g_storeFaults.lengthFailures--;
        return 0;
    }
    int fd = ToFd(file);
    struct stat st;
    if (fstat(fd, &st) != 0) return 0;
    if (length > st.st_size) {
        // A plain extension would leave a sparse hole that a full disk fails to fill later.
        int error = posix_fallocate(fd, st.st_size, (off_t)length - st.st_size);
        if (error == 0) return 1;
        if (error != EOPNOTSUPP && error != ENOSYS && error != EINVAL) return 0;
    }
    return ftruncate(fd, (off_t)length) == 0;
}

void CloseStoreFile(StoreFile file) {
    if (file) close(ToFd(file));
}

int StoreFileExists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

int DeleteStoreFile(const char* name) { return unlink(name) == 0 || errno == ENOENT; }

int ListStoreFiles(const char* folder, const char* suffix, char (*names)[kStoreFileNameSize], int capacity) {
    DIR* dir = opendir(folder[0] ? folder : ".");
    if (!dir) return -1;
    int count = 0;
    size_t suffixLength = strlen(suffix);
    while (struct dirent* entry = readdir(dir)) {
        size_t length = strlen(entry->d_name);
        if (length < suffixLength || length >= kStoreFileNameSize || count >= capacity) continue;
        if (strcmp(entry->d_name + length - suffixLength, suffix) != 0) continue;
        memcpy(names[count++], entry->d_name, length + 1);
    }
    closedir(dir);
    return count;
}

int FullFolderPath(const char* folder, char* out, int capacity, int* relative) {
    *relative = folder[0] != '/';
    int n = 0;
    if (*relative) {
        if (!getcwd(out, (size_t)capacity)) return 0;
        n = (int)strlen(out);
        if (n + 1 < capacity && (n == 0 || out[n - 1] != '/')) out[n++] = '/';
    }
    int length = (int)strlen(folder);
    if (n + length + 2 > capacity) return 0;
    memcpy(out + n, folder, (size_t)length);
    n += length;
    if (n == 0 || (out[n - 1] != '/' && out[n - 1] != '\\')) out[n++] = '/';
    out[n] = 0;
    return 1;
}

static pthread_mutex_t g_storeLock = PTHREAD_MUTEX_INITIALIZER;
void LockStore() { pthread_mutex_lock(&g_storeLock); }
void UnlockStore() { pthread_mutex_unlock(&g_storeLock); }

// The folder lock is an flock on the word folder itself (a folder can be locked like a
// file, and nothing needs making), kept open for the next call. A child made by fork shares
// the parent's open folder, and with it the lock, so it opens its own. The change count is
// a file in the folder, mapped shared.
struct FolderLock {
    int fd;
    uint64_t key;
    pid_t owner;
    volatile uint32_t* count;  // 0 when the count file could not be mapped: lookups take the lock
    int heldOnce;
    int marked;
    double lookedAt;           // when a lookup last looked for a missing count file
};
static FolderLock g_folderLock = {-1, 0, 0, 0, 0, 0, 0};

static double Seconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + now.tv_nsec * 1e-9;
}

static void MapChangeCount(const char* counterFile, int create) {
    int fd = open(counterFile, O_RDWR | (create ? O_CREAT : 0) | O_CLOEXEC, 0666);
    if (fd < 0) return;
    struct stat st;
    void* view = MAP_FAILED;
    if (fstat(fd, &st) == 0 && (st.st_size >= 64 || ftruncate(fd, 64) == 0))
        view = mmap(0, 64, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (view != MAP_FAILED) g_folderLock.count = (volatile uint32_t*)view;
}

void ForgetWordFolder() {
    if (g_folderLock.fd >= 0) close(g_folderLock.fd);
    if (g_folderLock.count) munmap((void*)g_folderLock.count, 64);
    FolderLock none = {-1, 0, 0, 0, 0, 0, 0};
    g_folderLock = none;
}

static int TakeFlock(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;
    double deadline = Seconds() + 5.0;
    for (useconds_t pause = 20;; pause = pause < 500 ? pause * 2 : 500) {
        if (errno != EWOULDBLOCK && errno != EINTR) return 0;
        if (Seconds() > deadline) return 0;
        usleep(pause);
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;
    }
}

int LockWordFolder(uint64_t key, const char* counterFile, int changing, int* unsure) {
    // An flock tells nothing of a holder that died: every call looks for a cut rewrite.
    *unsure = 1;
    if (g_folderLock.fd < 0 || g_folderLock.key != key || g_folderLock.owner != getpid()) {
        // A child's mapping of the count is the parent's, and still right; its open folder is not.
        if (g_folderLock.key != key) ForgetWordFolder();
        if (g_folderLock.fd >= 0) close(g_folderLock.fd);
        // The folder is the count file's.
        char folder[4096] = ".";
        const char* slash = counterFile ? strrchr(counterFile, '/') : 0;
        const char* backslash = counterFile ? strrchr(counterFile, '\\') : 0;
        const char* cut = backslash && (!slash || backslash > slash) ? backslash : slash;
        if (cut && cut - counterFile + 2 < (long)sizeof folder) {
            memcpy(folder, counterFile, (size_t)(cut - counterFile + 1));
            folder[cut - counterFile + 1] = 0;
        }
        int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        g_folderLock.fd = fd;
        g_folderLock.key = key;
        g_folderLock.owner = getpid();
        if (fd < 0) return 0;
    }
    if (!g_folderLock.count && counterFile && (changing || Seconds() - g_folderLock.lookedAt >= 2.0)) {
        MapChangeCount(counterFile, changing);
        g_folderLock.lookedAt = Seconds();
    }
    if (!TakeFlock(g_folderLock.fd)) return 0;
    g_folderLock.heldOnce = 1;
    if ((changing || *unsure) && g_folderLock.count) {
        if (!(__atomic_load_n(g_folderLock.count, __ATOMIC_SEQ_CST) & 1))
            __atomic_add_fetch(g_folderLock.count, 1, __ATOMIC_SEQ_CST);
        g_folderLock.marked = 1;
    }
    return 1;
}

void UnlockWordFolder() {
    if (g_folderLock.marked) __atomic_add_fetch(g_folderLock.count, 1, __ATOMIC_SEQ_CST);
    g_folderLock.marked = 0;
    if (g_folderLock.fd >= 0) flock(g_folderLock.fd, LOCK_UN);
}

int BeginFolderRead(uint64_t key, uint32_t* token) {
    if (!g_folderLock.count || !g_folderLock.heldOnce || g_folderLock.key != key) return 0;
    *token = __atomic_load_n(g_folderLock.count, __ATOMIC_SEQ_CST);
    return !(*token & 1);
}

int EndFolderRead(uint32_t token) {
    return g_folderLock.count && __atomic_load_n(g_folderLock.count, __ATOMIC_SEQ_CST) == token;
}
