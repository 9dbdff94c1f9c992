// Benchmark (not a test): loading the shipped word pairs, as Lexora does at start, and what
// they take in memory; against a plain read of the same file in the same run.
// Usage: pairs_bench [rounds]   (the pairs of the source tree's data/)
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/typing/context.h"
#include "app/typing/desktop.h"
#include "app/typing/fake_desktop.h"

static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Resident memory in kilobytes, from /proc.
static long ResidentKb() {
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    fclose(f);
    return resident < 0 ? -1 : resident * 4;
}

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 10;
    if (rounds < 1) rounds = 1;
    std::string folder = std::string(LEXORA_DATA_DIR) + "/";
    ResetFakeDesktop();
    long before = ResidentKb();
    int pairs = ContextLoad(nullptr, folder.c_str());
    long after = ResidentKb();
    std::vector<double> loads, reads;
    for (int r = 0; r < rounds; r++) {
        double start = Now();
        char* data = nullptr;
        long length = DeskReadFile((folder + CONTEXT_FILE_NAME).c_str(), &data);
        free(data);
        reads.push_back(Now() - start);
        if (length < 0) {
            fprintf(stderr, "pairs_bench: cannot read %s%s\n", folder.c_str(), CONTEXT_FILE_NAME);
            return 1;
        }
        start = Now();
        ContextLoad(nullptr, folder.c_str());
        loads.push_back(Now() - start);
    }
    std::sort(loads.begin(), loads.end());
    std::sort(reads.begin(), reads.end());
    printf("pairs_bench: %d pairs, %d rounds\n", pairs, rounds);
    printf("  load       median %8.2f ms   max %8.2f ms\n", loads[loads.size() / 2] * 1e3, loads.back() * 1e3);
    printf("  read only  median %8.2f ms   (the file alone)\n", reads[reads.size() / 2] * 1e3);
    printf("  memory     %ld KB resident for the table\n", after - before);
    return 0;
}
