// Benchmark (not a test): the time HandleKey takes per key (down and up) while a paragraph is typed
// over the fake desktop with the shipped word lists, against a key handler that does nothing
// over the same hook path (flags, key gate call, withholding, document, caret report), in
// alternating rounds of the same run. Words are typed as a user of the list would: letters
// until the list's first entry is the word, then Space to complete it; a word the list does
// not offer is typed out, Escape closes the list and Space follows.
// The same with number keys on, once without the word before and once with the shipped word
// pairs ranking the pages and the next words shown after each space, in the same rounds.
// Usage: typing_bench [rounds]   (word lists and pairs are copied from the source tree's data/)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/state/settings.h"
#include "app/typing/context.h"
#include "app/typing/typing_core.h"
#include "app/typing/fake_desktop.h"
#include "store/vocabank.h"

static const char kParagraph[] =
    "the quick brown fox jumps over the lazy dog while the children are playing in the garden "
    "and their mother is making dinner in the kitchen because everyone will be hungry after a "
    "long day at school where they learned about history and science and the teacher told them "
    "that reading every evening would help them write better stories about their own lives";

static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static std::vector<double>* g_samples;

// One key, down and up, as one sample.
static void TimedPress(int vk) {
    double start = Now();
    FakeKeyEvent(vk, 1);
    FakeKeyEvent(vk, 0);
    g_samples->push_back(Now() - start);
}

static void NoKeyHandler(int, int, int) {}

static int FirstEntryIs(const char* word) {
    return g_fake.windows[DESK_MAIN_WINDOW].visible && g_fake.listCount > 0 && strcmp(g_fake.list[0], word) == 0;
}

static std::string g_folder;

// How a pass types: through a handler that does nothing, the engine with its defaults, and
// the engine with number keys without and with the word before.
enum { NO_ENGINE, ENGINE, NUMBERS, NUMBERS_AND_PAIRS };

// One pass over the paragraph; keys pressed and, with the engine, words completed.
static int TypeParagraph(std::vector<double>* samples, int mode, int* completed) {
    int engine = mode != NO_ENGINE;
    g_samples = samples;
    ResetFakeDesktop();
    if (mode == NUMBERS || mode == NUMBERS_AND_PAIRS) g_settings.UseNumbers = 1;
    if (mode == NUMBERS_AND_PAIRS) ContextLoad((g_folder + "/").c_str(), nullptr);
    else ContextSetEnabled(0);
    // Learning rewrites word files; on Windows it runs on worker threads, not in HandleKey.
    g_settings.EnableAutoLearn = 0;
    g_fake.keyGate = engine ? NULL : NoKeyHandler;
    int keys = 0;
    const char* p = kParagraph;
    while (*p) {
        const char* end = strchr(p, ' ');
        if (!end) end = p + strlen(p);
        std::string word(p, end);
        size_t typed = 0;
        while (typed < word.size() && !(engine && typed > 0 && FirstEntryIs(word.c_str()))) {
            TimedPress(FakeUsKey((unsigned char)word[typed++]) & 0xFF);
            keys++;
        }
        if (typed < word.size() || (engine && FirstEntryIs(word.c_str()))) {
            (*completed)++;
        } else if (g_fake.windows[DESK_MAIN_WINDOW].visible) {
            TimedPress(VK_CODE_ESCAPE);
            keys++;
        }
        TimedPress(VK_CODE_SPACE);
        keys++;
        if (g_fake.cursor > FAKE_DOCUMENT_CAPACITY - 200) {   // keep the document from filling
            g_fake.document[0] = 0;
            g_fake.cursor = 0;
        }
        p = *end ? end + 1 : end;
    }
    return keys;
}

static double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[(size_t)(q * (double)(v.size() - 1))];
}

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 30;
    if (rounds < 1) rounds = 1;
    char folder[] = "/tmp/typing-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    g_folder = folder;
    std::string copy = std::string("cp '") + LEXORA_DATA_DIR + "'/*.TXT '" + folder + "'/";
    if (system(copy.c_str()) != 0) { fprintf(stderr, "cannot copy the word lists\n"); return 1; }
    std::string ini = std::string(folder) + "/Lexora.ini";
    UpdateModulePath(ini.c_str());

    std::vector<double> engineTimes, baseTimes, numberTimes, pairTimes;
    int keys = 0, completed = 0, ignored = 0, pairKeys = 0, pairCompleted = 0;
    TypeParagraph(&engineTimes, ENGINE, &ignored);   // warm the file cache
    engineTimes.clear();
    for (int r = 0; r < rounds; r++) {
        TypeParagraph(&baseTimes, NO_ENGINE, &ignored);
        completed = 0;
        keys = TypeParagraph(&engineTimes, ENGINE, &completed);
        TypeParagraph(&numberTimes, NUMBERS, &ignored);
        pairCompleted = 0;
        pairKeys = TypeParagraph(&pairTimes, NUMBERS_AND_PAIRS, &pairCompleted);
    }
    std::string remove = std::string("rm -rf '") + folder + "'";
    if (system(remove.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", folder);

    double e50 = Percentile(engineTimes, 0.5), e99 = Percentile(engineTimes, 0.99);
    double b50 = Percentile(baseTimes, 0.5), b99 = Percentile(baseTimes, 0.99);
    printf("typing_bench: %d rounds of a %d-key paragraph (%d words completed from the list)\n", rounds, keys,
           completed);
    printf("  per key           p50 %8.2f us   p99 %8.2f us   max %8.2f us\n", e50 * 1e6, e99 * 1e6,
           Percentile(engineTimes, 1.0) * 1e6);
    printf("  no-op handler     p50 %8.2f us   p99 %8.2f us\n", b50 * 1e6, b99 * 1e6);
    printf("  ratio             p50 %8.1fx      p99 %8.1fx\n", e50 / b50, e99 / b99);
    double n50 = Percentile(numberTimes, 0.5), n99 = Percentile(numberTimes, 0.99);
    double p50 = Percentile(pairTimes, 0.5), p99 = Percentile(pairTimes, 0.99);
    printf("with number keys, %d keys (%d words completed with the word before)\n", pairKeys, pairCompleted);
    printf("  no word before    p50 %8.2f us   p99 %8.2f us   max %8.2f us\n", n50 * 1e6, n99 * 1e6,
           Percentile(numberTimes, 1.0) * 1e6);
    printf("  the word before   p50 %8.2f us   p99 %8.2f us   max %8.2f us\n", p50 * 1e6, p99 * 1e6,
           Percentile(pairTimes, 1.0) * 1e6);
    printf("  growth            p50 %+8.2f us   p99 %+8.2f us\n", (p50 - n50) * 1e6, (p99 - n99) * 1e6);
    return 0;
}
