// Word store benchmark (not a test): lookups and learning on letter files of about 2,000,
// 10,000 and 50,000 entries, each as a ratio to plain file access measured in the same
// run: a lookup against one open + read + close of the file, TypedWord against one read
// plus one write of it. Usage: store_bench [folder]  (default: a fresh temporary folder).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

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

// Median time of one call over several rounds of a few calls each.
template <typename F> static double Measure(F call, int perRound) {
    std::vector<double> rounds;
    for (int r = 0; r < 15; r++) {
        double start = Now();
        for (int k = 0; k < perRound; k++) call(k + r * perRound);
        rounds.push_back((Now() - start) / perRound);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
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
    printf("%-8s %9s %9s | %-22s %9s %7s\n", "entries", "bytes", "read us", "operation", "us", "ratio");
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

        int per = entries >= 50000 ? 4 : 20;
        double read = Measure([&](int) { PlainRead(name.c_str()); }, per);
        double readWrite = Measure([&](int) { PlainReadWrite(name.c_str()); }, per);
        char results[2000];
        double twoLetter = Measure([&](int) { GetWordList("tr", 18, 0, results, 2000, nullptr); }, per);
        double oneLetter = Measure([&](int) { GetWordList("t", 18, 0, results, 2000, nullptr); }, per);
        const std::string& known = list[list.size() / 2];
        double typedKnown = Measure([&](int) { TypedWord(known.c_str()); }, per);
        double typedNew = Measure([&](int k) {
            std::string fresh = "tqzx" + std::to_string(entries) + "n" + std::to_string(k);
            TypedWord(fresh.c_str());
        }, per);
        struct {
            const char* what;
            double time;
            double base;
        } rows[] = {{"GetWordList \"tr\" 18", twoLetter, read},
                    {"GetWordList \"t\" 18", oneLetter, read},
                    {"TypedWord known", typedKnown, readWrite},
                    {"TypedWord new", typedNew, readWrite}};
        printf("%-8d %9d %9.1f | %-22s %9.1f %7s\n", entries, (int)bytes.size(), read * 1e6, "read+write", readWrite * 1e6, "");
        for (const auto& r : rows) printf("%-8s %9s %9s | %-22s %9.1f %6.2fx\n", "", "", "", r.what, r.time * 1e6, r.time / r.base);
    }
    remove(name.c_str());
    return 0;
}
