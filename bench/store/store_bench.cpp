// Word store benchmark (not a test): lookups and learning on letter files of about 2,000,
// 10,000 and 50,000 entries, each as a ratio to plain file access measured in the same
// run: a lookup against one open + read + close of the file, TypedWord against one read
// plus one write of it. Then the cost of the word folder's lock, which every process takes:
// each call's steps with the lock against the same work under the in-process lock alone,
// as one process did before (goal for lookups: no more than 10 % slower, a ratio of 1.10).
// Usage: store_bench [folder [word-file...]]  (default folder: a fresh temporary one). Word
// files named after the folder (shipped lists, for example) are measured too, copied into
// the folder: lookups for the prefix of their first entry.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "store/operations.h"
#include "store/platform.h"
#include "store/vocabank.h"
#include "store/wordfile.h"

#ifdef _WIN32
#include <windows.h>
static std::string TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + "vocabank-bench\\";
    CreateDirectoryA(folder.c_str(), 0);
    return folder;
}
static const char kSeparator = '\\';
#else
#include <sys/stat.h>
static std::string TempFolder() {
    std::string folder = "/tmp/vocabank-bench/";
    mkdir(folder.c_str(), 0755);
    return folder;
}
static const char kSeparator = '/';
#endif

static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times an operation against its baseline in alternating rounds of a few calls each, so
// both see the same conditions; gives the median time of one call of each and the median
// of the per-round ratios.
struct Figures {
    double base, time, ratio;
};

static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename B, typename F> static Figures Measure(B baseline, F call, int perRound) {
    std::vector<double> bases, times, ratios;
    baseline(0);
    call(0);
    for (int r = 0; r < 21; r++) {
        double start = Now();
        for (int k = 0; k < perRound; k++) baseline(k);
        double base = (Now() - start) / perRound;
        start = Now();
        for (int k = 0; k < perRound; k++) call(1 + k + r * perRound);
        double time = (Now() - start) / perRound;
        bases.push_back(base);
        times.push_back(time);
        ratios.push_back(time / base);
    }
    return {Median(bases), Median(times), Median(ratios)};
}

static void PlainRead(const char* name) {
    StoreFile f = OpenStoreFile(name, 1);
    int64_t size = StoreFileSize(f);
    char* data = (char*)malloc((size_t)size + 300);
    ReadStoreFile(f, data, (int)size);
    CloseStoreFile(f);
    free(data);
}

static void PlainReadWrite(const char* name) {
    StoreFile f = OpenStoreFile(name, 1);
    int64_t size = StoreFileSize(f);
    char* data = (char*)malloc((size_t)size + 300);
    ReadStoreFile(f, data, (int)size);
    WriteStoreFile(f, 0, data, (int)size);
    CloseStoreFile(f);
    free(data);
}

static std::string RandomWord(unsigned* seed) {
    static const char letters[] = "eeeaaiioouurrssttnnllhhddcmpbgfywvkxjqz";
    std::string w = "t";
    int length = 2 + (int)(*seed % 9);
    for (int k = 0; k < length; k++) {
        *seed = *seed * 1103515245u + 12345u;
        w += letters[(*seed >> 16) % (sizeof letters - 1)];
    }
    return w;
}

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? std::string(argv[1]) : TempFolder();
    if (!folder.empty() && folder.back() != kSeparator) folder += kSeparator;
    std::string name = folder + "T.TXT";
    UpdateModulePath((folder + "Lexora.ini").c_str());
    // The library's own state for the calls made without the exports (a copy of its own in
    // the Windows build, where the exports live in the DLL).
    SetWordFolder((folder + "Lexora.ini").c_str());
    struct LockRow {
        int entries;
        std::string what;
        Figures figures;
    };
    std::vector<LockRow> lockRows;
    printf("baseline: open + read + close (lookups), open + read + write + close (TypedWord)\n");
    printf("%-8s %9s | %-22s %9s %9s %8s\n", "entries", "bytes", "operation", "base us", "op us", "ratio");
    for (int entries : {2000, 10000, 50000}) {
        // A letter file of distinct words with frequencies of a typical spread, ordered.
        unsigned seed = 7u + (unsigned)entries;
        std::set<std::string> words;
        while ((int)words.size() < entries) words.insert(RandomWord(&seed));
        std::string bytes = kWordFileHeader;
        std::vector<std::string> list(words.begin(), words.end());
        for (const std::string& w : list) {
            seed = seed * 1103515245u + 12345u;
            bytes += w + " " + std::to_string(1 + (seed >> 8) % 5000) + "\r\n";
        }
        FILE* f = fopen(name.c_str(), "wb");
        if (!f) { printf("cannot write %s\n", name.c_str()); return 1; }
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        SortWordFile(name.c_str(), "order");
        // A change first, as Lexora makes one with the first word learnt: it makes the folder's
        // change count, which lets lookups go without the folder lock from then on.
        UpdateWord("tqzx", 1);
        DeleteWord("tqzx");

        int per = entries >= 50000 ? 4 : 16;
        auto read = [&](int) { PlainRead(name.c_str()); };
        auto readWrite = [&](int) { PlainReadWrite(name.c_str()); };
        char results[2000];
        const std::string& known = list[list.size() / 2];
        struct {
            const char* what;
            Figures figures;
        } rows[] = {
            {"GetWordList \"tr\" 18", Measure(read, [&](int) { GetWordList("tr", 18, 0, results, 2000, nullptr); }, per)},
            {"GetWordList \"t\" 18", Measure(read, [&](int) { GetWordList("t", 18, 0, results, 2000, nullptr); }, per)},
            {"TypedWord known", Measure(readWrite, [&](int) { TypedWord(known.c_str()); }, per)},
            {"TypedWord new", Measure(readWrite, [&](int k) {
                 std::string fresh = "tqzx" + std::to_string(entries) + "n" + std::to_string(k);
                 TypedWord(fresh.c_str());
             }, per)},
        };
        printf("%-8d %9d\n", entries, (int)bytes.size());
        for (const auto& r : rows)
            printf("%-8s %9s | %-22s %9.1f %9.1f %7.2fx\n", "", "", r.what, r.figures.base * 1e6, r.figures.time * 1e6,
                   r.figures.ratio);

        // The same work with and without the folder lock, alternating in the same rounds, in
        // one copy of the library's code (the exports' own steps, as exports.cpp takes them),
        // so that nothing but the lock differs.
        std::string counter = folder + "Vocabank.lck";
        auto alone = [&](const char* prefix) {
            return [&, prefix](int) {
                LockStore();
                LookupWords(prefix, 18, 0, results, 2000, nullptr);
                UnlockStore();
            };
        };
        auto withoutLock = [&](const char* prefix) {
            return [&, prefix](int) {
                LockStore();
                uint32_t token = 0;
                int read = BeginFolderRead(WordFolderLockKey(), &token);
                LookupWords(prefix, 18, 0, results, 2000, nullptr);
                if (!read || !EndFolderRead(token)) printf("a lookup had to be made again\n");
                UnlockStore();
            };
        };
        auto underLock = [&](const char* prefix) {
            return [&, prefix](int) {
                LockStore();
                int unsure = 0;
                LockWordFolder(WordFolderLockKey(), counter.c_str(), 0, &unsure);
                LookupWords(prefix, 18, 0, results, 2000, nullptr);
                UnlockWordFolder();
                UnlockStore();
            };
        };
        // This copy's first hold of the lock, with a change, makes and maps the change count.
        {
            int unsure = 0;
            LockStore();
            LockWordFolder(WordFolderLockKey(), counter.c_str(), 1, &unsure);
            UnlockWordFolder();
            UnlockStore();
        }
        for (const char* prefix : {"tr", "t"}) {
            std::string what = std::string("GetWordList \"") + prefix + "\" 18";
            lockRows.push_back({entries, what + " (as a rule)", Measure(alone(prefix), withoutLock(prefix), per)});
            lockRows.push_back({entries, what + " (a change overlaps)", Measure(alone(prefix), underLock(prefix), per)});
        }
        lockRows.push_back({entries, "TypedWord known", Measure([&](int) {
                                LockStore();
                                LearnTypedWord(known.c_str());
                                UnlockStore();
                            }, [&](int) {
                                LockStore();
                                int unsure = 0;
                                LockWordFolder(WordFolderLockKey(), counter.c_str(), 1, &unsure);
                                LearnTypedWord(known.c_str());
                                UnlockWordFolder();
                                UnlockStore();
                            }, per)});
    }
    printf("\nthe folder lock: each call against the same work under the in-process lock alone; a lookup\n"
           "reads without the lock as a rule, and takes it when a change in another process overlaps\n");
    printf("%-8s | %-40s %9s %9s %8s\n", "entries", "operation", "alone us", "locked us", "ratio");
    for (const LockRow& r : lockRows)
        printf("%-8d | %-40s %9.1f %9.1f %7.3fx\n", r.entries, r.what.c_str(), r.figures.base * 1e6,
               r.figures.time * 1e6, r.figures.ratio);
    printf("\n");
    remove(name.c_str());

    for (int i = 2; i < argc; i++) {
        FILE* in = fopen(argv[i], "rb");
        if (!in) { printf("cannot read %s\n", argv[i]); return 1; }
        std::string bytes;
        char chunk[65536];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
        fclose(in);
        if (bytes.size() < 97) { printf("%s holds no entry\n", argv[i]); continue; }
        std::string first = bytes.substr(94, 2);
        std::string copy = folder + first.substr(0, 1) + ".TXT";
        if (first[0] >= 'a' && first[0] <= 'z') copy = folder + (char)(first[0] - 'a' + 'A') + ".TXT";
        FILE* out = fopen(copy.c_str(), "wb");
        if (!out) { printf("cannot write %s\n", copy.c_str()); return 1; }
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
        int entries = (int)std::count(bytes.begin() + 94, bytes.end(), '\n');
        auto read = [&](int) { PlainRead(copy.c_str()); };
        char results[2000];
        std::string two = first, one = first.substr(0, 1);
        Figures pair = Measure(read, [&](int) { GetWordList(two.c_str(), 18, 0, results, 2000, nullptr); }, 16);
        Figures single = Measure(read, [&](int) { GetWordList(one.c_str(), 18, 0, results, 2000, nullptr); }, 16);
        printf("%-8d %9d | %s\n", entries, (int)bytes.size(), argv[i]);
        const struct { std::string what; Figures figures; } rows[] = {
            {"GetWordList \"" + two + "\" 18", pair}, {"GetWordList \"" + one + "\" 18", single}};
        for (const auto& r : rows)
            printf("%-8s %9s | %-22s %9.1f %9.1f %7.2fx\n", "", "", r.what.c_str(), r.figures.base * 1e6,
                   r.figures.time * 1e6, r.figures.ratio);
        remove(copy.c_str());
    }
    return 0;
}
