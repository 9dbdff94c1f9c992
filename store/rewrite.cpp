// Writing a change into a word list file in place, so that other programs holding the file
// open see it, without ever losing or tearing the file: a full disk, a failing write or a
// process killed in the middle leaves the old file or the new one.
//
// A rewrite that takes more than one write (a change of length, or bytes on more than one
// page) is first kept whole in the file's journal beside it ("T.TXT.jnl" for T.TXT): the
// name of the file, its old and new length, the offset and the new bytes from there,
// guarded by a checksum. A process killed before the journal was whole left the file
// untouched, and the journal is dropped; killed after, the next call (of any process, under
// the folder lock) writes the journal's bytes into the file, which then holds the new
// content. Bytes written reach the system's file cache before the call returns, which
// survives a killed process; nothing is flushed to the disk, so a power cut may still cut
// a rewrite short.
#include <stdlib.h>
#include <string.h>

#include "store/wordfile.h"

static const char kJournalSuffix[] = ".jnl";
// The names of the journals FinishInterruptedRewrite looks for: a letter file's name and the suffix.
static const char kLetterJournalEnd[] = ".TXT.jnl";
static const char kJournalMagic[8] = {'V', 'B', 'J', 'O', 'U', 'R', 'N', '1'};
enum {
    kJournalHeaderSize = 36,  // magic, six 32-bit fields, the checksum
    // One write of bytes on one page reaches the file cache whole or not at all, even when
    // the process is killed meanwhile: such a rewrite needs no journal.
    kPageSize = 4096,
};

static uint32_t Fnv(uint32_t hash, const char* data, int length) {
    for (int k = 0; k < length; k++) hash = (hash ^ (unsigned char)data[k]) * 16777619u;
    return hash;
}
static const uint32_t kFnvStart = 2166136261u;

static void PutWord(char* at, uint32_t value) {
    for (int k = 0; k < 4; k++) at[k] = (char)(value >> (8 * k));
}
static uint32_t GetWord(const char* at) {
    uint32_t value = 0;
    for (int k = 0; k < 4; k++) value |= (uint32_t)(unsigned char)at[k] << (8 * k);
    return value;
}

static int IsSeparator(char c) { return c == '\\' || c == '/'; }

// Length of the folder part of name (up to and including its last separator).
static int FolderLength(const char* name) {
    int cut = 0;
    for (int k = 0; name[k]; k++)
        if (IsSeparator(name[k])) cut = k + 1;
    return cut;
}

int JournalFileName(const char* name, char* journal, int capacity) {
    int length = (int)strlen(name);
    if (length + (int)sizeof kJournalSuffix > capacity) return 0;
    memcpy(journal, name, (size_t)length);
    memcpy(journal + length, kJournalSuffix, sizeof kJournalSuffix);
    return 1;
}

// The journal of a rewrite of the file whose name (without its folder) is fileName.
static char* BuildJournal(const char* fileName, int oldLength, int newLength, int offset, const char* bytes,
                          int dataLength, uint32_t prefixHash, int* size) {
    int nameLength = (int)strlen(fileName);
    *size = kJournalHeaderSize + nameLength + dataLength;
    char* journal = (char*)malloc((size_t)*size);
    if (!journal) return 0;
    memcpy(journal, kJournalMagic, 8);
    PutWord(journal + 8, (uint32_t)nameLength);
    PutWord(journal + 12, (uint32_t)oldLength);
    PutWord(journal + 16, (uint32_t)newLength);
    PutWord(journal + 20, (uint32_t)offset);
    PutWord(journal + 24, (uint32_t)dataLength);
    PutWord(journal + 28, prefixHash);
    memcpy(journal + kJournalHeaderSize, fileName, (size_t)nameLength);
    memcpy(journal + kJournalHeaderSize + nameLength, bytes, (size_t)dataLength);
    uint32_t check = Fnv(Fnv(kFnvStart, journal, 32), journal + kJournalHeaderSize, *size - kJournalHeaderSize);
    PutWord(journal + 32, check);
    return journal;
}

// Makes the file (of oldLength bytes) newLength bytes long with count bytes at offset; the
// other bytes are those it holds already. *written receives how many of the count bytes
// reached the file.
static int WriteRange(StoreFile file, int oldLength, int offset, const char* bytes, int count, int newLength,
                      int* written) {
    *written = 0;
    if (newLength > oldLength && !SetStoreFileLength(file, newLength)) return 0;
    if (count > 0 && (*written = WriteStoreFile(file, offset, bytes, count)) != count) return 0;
    return newLength >= oldLength || SetStoreFileLength(file, newLength);
}

static int FinishJournal(const char* journalName);

int CommitContent(const char* name, StoreFile file, const char* oldData, int oldLength, const char* newData,
                  int newLength) {
    int common = oldLength < newLength ? oldLength : newLength;
    int lo = 0;
    while (lo + 256 <= common && memcmp(oldData + lo, newData + lo, 256) == 0) lo += 256;
    while (lo < common && oldData[lo] == newData[lo]) lo++;
    if (lo == oldLength && lo == newLength) return 1;
    int hi = newLength;
    if (newLength == oldLength) {
        while (hi - 256 >= lo && memcmp(oldData + hi - 256, newData + hi - 256, 256) == 0) hi -= 256;
        while (hi > lo && oldData[hi - 1] == newData[hi - 1]) hi--;
    }

    char journalName[kFolderSize + sizeof kJournalSuffix];
    if (!JournalFileName(name, journalName, (int)sizeof journalName)) return 0;
    int journaled = !(newLength == oldLength && lo / kPageSize == (hi - 1) / kPageSize);
    if (journaled) {
        int size = 0;
        char* journal = BuildJournal(name + FolderLength(name), oldLength, newLength, lo, newData + lo, hi - lo,
                                     Fnv(kFnvStart, oldData, lo), &size);
        int kept = journal && CreateFileHolding(journalName, journal, size);
        // A journal an earlier rewrite left is finished first (it belongs before this one).
        if (journal && !kept && StoreFileExists(journalName) && FinishJournal(journalName))
            kept = CreateFileHolding(journalName, journal, size);
        free(journal);
        if (!kept) return 0;
    }

    int written = 0;
    int ok = WriteRange(file, oldLength, lo, newData + lo, hi - lo, newLength, &written);
    if (!ok) {
        // The original bytes go back over those that changed; the space they take is the
        // file's already, so a full disk still has room for them.
        int changedEnd = lo + written < oldLength ? lo + written : oldLength;
        int restored = (changedEnd <= lo || WriteStoreFile(file, lo, oldData + lo, changedEnd - lo) == changedEnd - lo) &&
                       (newLength == oldLength || SetStoreFileLength(file, oldLength));
        // Else the journal stays for the next call to finish: the new file then, not a torn one.
        if (!restored) {
            g_store.rewritePending = journaled;
            return 0;
        }
    }
    if (journaled && !DeleteStoreFile(journalName)) {
        // A journal left behind is finished by the next call: emptied, it is only dropped,
        // so that a change undone here is never made after all.
        if (!ok) {
            StoreFile left = OpenStoreFile(journalName, 1);
            if (left) SetStoreFileLength(left, 0);
            CloseStoreFile(left);
        }
        g_store.rewritePending = 1;
    }
    return ok;
}

// Whether the journal's rewrite can be finished in the file: its length is the old one, the
// new one or between (an extension cut short), and the bytes before the offset are those the
// journal was made for. Anything else means the file was changed by other means since, and
// is left as it is.
static int JournalFits(StoreFile target, uint32_t oldLength, uint32_t newLength, uint32_t offset, uint32_t prefixHash) {
    int64_t size = StoreFileSize(target);
    int64_t least = oldLength < newLength ? oldLength : newLength, most = oldLength < newLength ? newLength : oldLength;
    if (size < least || size > most) return 0;
    if (offset > oldLength || offset > newLength) return 0;
    char* prefix = (char*)malloc((size_t)offset + 1);
    if (!prefix) return 0;
    int fits = ReadStoreFile(target, prefix, (int)offset) == (int)offset && Fnv(kFnvStart, prefix, (int)offset) == prefixHash;
    free(prefix);
    return fits;
}

static int FinishJournal(const char* journalName) {
    WordFile journal;
    if (!LoadWordFile(journalName, 1, &journal)) return !StoreFileExists(journalName);
    const char* j = journal.data;
    int whole = journal.length >= kJournalHeaderSize && memcmp(j, kJournalMagic, 8) == 0;
    uint32_t nameLength = whole ? GetWord(j + 8) : 0;
    uint32_t dataLength = whole ? GetWord(j + 24) : 0;
    whole = whole && nameLength >= 1 && nameLength < kFolderSize && dataLength <= (uint32_t)journal.length &&
            (int64_t)kJournalHeaderSize + nameLength + dataLength == journal.length &&
            Fnv(Fnv(kFnvStart, j, 32), j + kJournalHeaderSize, journal.length - kJournalHeaderSize) == GetWord(j + 32);
    // The file it is for: the one it is named after, which it names too.
    int folderLength = FolderLength(journalName);
    int targetLength = (int)strlen(journalName) - (int)sizeof kJournalSuffix + 1;
    whole = whole && targetLength - folderLength == (int)nameLength &&
            memcmp(journalName + folderLength, j + kJournalHeaderSize, nameLength) == 0;
    int finished = 1;
    if (whole) {
        char target[kFolderSize + sizeof kJournalSuffix];
        memcpy(target, journalName, (size_t)targetLength);
        target[targetLength] = 0;
        uint32_t oldLength = GetWord(j + 12), newLength = GetWord(j + 16), offset = GetWord(j + 20);
        StoreFile file = OpenStoreFile(target, 1);
        if (!file) {
            // Held by another program without sharing: finished by a later call.
            finished = !StoreFileExists(target);
        } else {
            if ((uint64_t)offset + dataLength <= newLength &&
                JournalFits(file, oldLength, newLength, offset, GetWord(j + 28))) {
                int64_t size = StoreFileSize(file);
                int written = 0;
                finished = WriteRange(file, (int)size, (int)offset, j + kJournalHeaderSize + nameLength, (int)dataLength,
                                      (int)newLength, &written);
            }
            CloseStoreFile(file);
        }
    }
    CloseWordFile(&journal);
    // A journal not written whole belongs to a rewrite that never began.
    return finished && DeleteStoreFile(journalName);
}

int FinishInterruptedRewrite() {
    if (g_store.folderUnusable) return 1;
    enum { kMostJournals = 64 };
    char found[kMostJournals][kStoreFileNameSize];
    int count = ListStoreFiles(g_store.wordFolder, kLetterJournalEnd, found, kMostJournals);
    int finished = 1;
    int folderLength = (int)strlen(g_store.wordFolder);
    for (int k = 0; k < count; k++) {
        // Only the journals of letter files ("T.TXT.jnl"): no other file of the folder is touched.
        if (strlen(found[k]) != sizeof kLetterJournalEnd) continue;
        char journalName[kFolderSize + kStoreFileNameSize];
        memcpy(journalName, g_store.wordFolder, (size_t)folderLength);
        memcpy(journalName + folderLength, found[k], strlen(found[k]) + 1);
        if (!FinishJournal(journalName)) finished = 0;
    }
    g_store.rewritePending = !finished || count < 0;
    return finished && count >= 0;
}

uint64_t WordFolderLockKey() {
    if (g_store.folderKeyKnown) return g_store.folderKey;
    char full[1024];
    int relative = 1;
    if (!FullFolderPath(g_store.wordFolder, full, (int)sizeof full, &relative)) {
        memcpy(full, g_store.wordFolder, strlen(g_store.wordFolder) + 1);
        relative = 1;
    }
    int n = (int)strlen(full);
    UpperText(full, n);
    // FNV-1a, 64 bits; both separators name the same folder.
    uint64_t hash = 14695981039346656037ull;
    for (int k = 0; k < n; k++) hash = (hash ^ (unsigned char)(full[k] == '/' ? '\\' : full[k])) * 1099511628211ull;
    g_store.folderKey = hash;
    g_store.folderKeyKnown = !relative;
    return hash;
}
