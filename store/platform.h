// The word store's only contact with the operating system: files, the locale's collation
// and case mapping, and the locks. Two implementations: platform_win32.cpp
// (the shipped one) and platform_posix.cpp with collate_portable.cpp (native builds).
#pragma once

#include <stdint.h>

// An open word list file; 0 means none.
typedef void* StoreFile;

// Opens an existing file. writable: read and write access, others may read and write it
// too; otherwise read-only access with read sharing. 0 when it cannot be opened.
StoreFile OpenStoreFile(const char* name, int writable);
// Creates a file that does not exist yet (read and write access); never replaces one.
StoreFile CreateStoreFile(const char* name);
// -1 when the size cannot be read.
int64_t StoreFileSize(StoreFile file);
// Reads up to length bytes from the start of the file; returns the number read.
int ReadStoreFile(StoreFile file, char* buffer, int length);
// Writes length bytes at offset; returns how many were written (length when all were), so
// that a write cut short tells which bytes it changed.
int WriteStoreFile(StoreFile file, int offset, const char* data, int length);
// Cuts or extends the file to length bytes; an extension takes its disk space at once, so
// that a full disk fails here rather than in the middle of a later write.
int SetStoreFileLength(StoreFile file, int length);
void CloseStoreFile(StoreFile file);
// Non-zero when a file (not a folder) of that name exists.
int StoreFileExists(const char* name);
// Non-zero when the file is gone afterwards.
int DeleteStoreFile(const char* name);
enum { kStoreFileNameSize = 16 };
// The names (without the folder) of the files in folder whose names end in suffix and are
// shorter than kStoreFileNameSize, at most capacity of them; -1 when the folder cannot be read.
int ListStoreFiles(const char* folder, const char* suffix, char (*names)[kStoreFileNameSize], int capacity);
// The full path of a folder (empty: the current folder), ending in a separator. *relative
// is set when the answer depends on the current folder. 0 when it does not fit capacity.
int FullFolderPath(const char* folder, char* out, int capacity, int* relative);

// The locale-aware, case-sensitive comparison the word list files are ordered by (lstrcmpA).
int CollateText(const char* a, const char* b);
// The same comparison ignoring case (lstrcmpiA).
int CollateTextNoCase(const char* a, const char* b);
// Non-zero when letters, digits and spaces collate in plain ASCII order with case as a
// later level, so that comparisons of such text may be decided without the full collation.
int CollationIsPlainForAscii();
// Case mapping of the ANSI code page, in place (CharUpperBuffA, CharLowerBuffA).
void UpperText(char* text, int length);
void LowerText(char* text, int length);

// The one lock around every export within the process; usable without any initialisation call.
void LockStore();
void UnlockStore();
// The lock every process takes around its work in one word folder, named by key (taken
// inside LockStore, so one thread of a process at a time asks for it). Usable without any
// initialisation call. 0 when it could not be had within a few seconds (a holder that
// hangs); the call then reads and writes nothing. *unsure is set when a holder may have
// died while it held the lock, or no other process held it before, so that a rewrite may
// have been cut short and must be finished first. changing: the holder may change files.
// counterFile names the folder's change count (see BeginFolderRead); a change makes it when
// it is missing, a lookup only looks for it (now and then), so that lookups write nothing.
int LockWordFolder(uint64_t key, const char* counterFile, int changing, int* unsure);
void UnlockWordFolder();
// Lookups may run without the folder lock while no process changes a file there. Every
// process that uses the folder maps its change count, a small file beside the word files,
// which is odd while a holder of the lock that may change files (or finish a cut rewrite)
// holds it. Non-zero, with the count in *token, when a lookup may go ahead without the lock:
// the count is even, and this process has held the lock for this folder once (so that a
// rewrite a process cut short before has been finished).
int BeginFolderRead(uint64_t key, uint32_t* token);
// Non-zero when the count is still token: no change began meanwhile, what was read was whole.
int EndFolderRead(uint32_t token);
// Lets go of the folder's lock and change count until the next call (the folder changes).
void ForgetWordFolder();

#ifndef _WIN32
// Native test seam: a disk that fails. writeFailsAfter >= 0: the write that would pass that
// many more bytes stores only what is left of them and fails, once (the disk then has room
// again for bytes it holds already). lengthFailures: that many following length changes
// fail. Both count down to -1 and 0, their resting values.
struct StoreFaults {
    int64_t writeFailsAfter;
    int lengthFailures;
};
extern StoreFaults g_storeFaults;
#endif
