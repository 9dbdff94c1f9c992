// The word store's only contact with the operating system: files, the locale's collation
// and case mapping, and the library-wide lock. Two implementations: platform_win32.cpp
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
// Writes length bytes at offset; non-zero when all were written.
int WriteStoreFile(StoreFile file, int offset, const char* data, int length);
// Cuts or extends the file to length bytes.
int SetStoreFileLength(StoreFile file, int length);
void CloseStoreFile(StoreFile file);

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

// The one lock around every export; usable without any initialisation call.
void LockStore();
void UnlockStore();
