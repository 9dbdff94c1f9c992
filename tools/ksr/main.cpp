// ksr: keystroke savings of Lexora on a plain text, replayed through the typing engine over
// the fake desktop by a simulated attentive user, with copies of the shipped word lists.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "store/vocabank.h"
#include "tools/ksr/replay.h"

#ifndef LEXORA_DATA_DIR
#define LEXORA_DATA_DIR "data/"
#endif

static void Usage(void) {
    fprintf(stderr,
            "usage: ksr [options] TEXT...\n"
            "  --data DIR       word lists to copy (default: the source tree's data/)\n"
            "  --scratch DIR    where the copies go (default: /dev/shm, else /tmp)\n"
            "  --fortunes       lines holding only %% separate records and are not typed\n"
            "  --max-words N    replay only the first N words\n"
            "  --run H,N,L      one run: HowManyWords H, UseNumbers N, learning L (0 or 1)\n"
            "  --keep           keep each run's word lists (learning changes them)\n"
            "  --trace          every choice, dismissal and fix on standard error\n"
            "  --min-learn N    MinAutoLearnLength (default 3: words of more letters are learned)\n"
            "  --suffix-user    the user also completes a word as an entry and a suffix (walk -ing)\n"
            "  --jobs J         runs of the table at once (default: the number of cores)\n"
            "Without --run it prints the table: HowManyWords 1, 5, 7, 9, UseNumbers on and off,\n"
            "learning on and off. Line breaks are typed as spaces.\n");
}

static int ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::stringstream text;
    text << in.rdbuf();
    *out += text.str();
    *out += "\n";
    return 1;
}

static int CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return 0;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return (bool)out;
}

static void RemoveFolder(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        unlink((folder + "/" + e->d_name).c_str());
    }
    closedir(dir);
    rmdir(folder.c_str());
}

// A fresh copy of the word lists in a folder of its own; "" when it could not be made.
static std::string MakeScratch(const std::string& root, const std::string& data) {
    std::string pattern = root + "/ksr-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return "";
    std::string folder = name.data();
    const char* files = "-ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char* f = files; *f; f++) {
        std::string file = std::string(1, *f) + ".TXT";
        CopyFile(data + "/" + file, folder + "/" + file);
    }
    return folder;
}

// The text cut after its first maxWords words.
static std::string FirstWords(const std::string& text, long maxWords) {
    long words = 0;
    for (int i = 0; i < (int)text.size(); i++) {
        if (!KsrIsWordStart(text, i)) continue;
        if (++words > maxWords) {
            int cut = i;
            while (cut > 0 && text[cut - 1] == ' ') cut--;
            return text.substr(0, cut);
        }
        i = KsrWordEnd(text, i) - 1;
    }
    return text;
}

static int g_keep;   // keep each run's word lists, to see what learning made of them

struct RunResult {
    KsrSettings settings;
    KsrCounts counts;
    double seconds;
};

static int RunOnce(const std::string& text, const std::string& scratchRoot, const std::string& data,
                   const KsrSettings& settings, RunResult* result) {
    std::string folder = MakeScratch(scratchRoot, data);
    if (folder.empty()) {
        fprintf(stderr, "ksr: cannot make a folder in %s\n", scratchRoot.c_str());
        return 0;
    }
    UpdateModulePath((folder + "/Lexora.ini").c_str());
    auto start = std::chrono::steady_clock::now();
    result->settings = settings;
    result->counts = KsrReplay(text, settings);
    result->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (g_keep) fprintf(stderr, "ksr: word lists after the run kept in %s\n", folder.c_str());
    else RemoveFolder(folder);
    return 1;
}

static void PrintHeader(void) {
    printf("%5s %7s %5s %7s %9s %9s %8s %8s %6s %6s %6s %8s\n", "words", "numbers", "learn", "KSR", "keys",
           "letters", "marks", "choices", "fixes", "ends", "lost", "seconds");
}

static void PrintRun(const RunResult& r) {
    const KsrCounts& c = r.counts;
    if (c.diverged) {
        printf("%5d %7s %5s  DIVERGED at offset %ld: %s\n", r.settings.howManyWords, r.settings.useNumbers ? "on" : "off",
               r.settings.learning ? "on" : "off", c.divergedAt, c.divergedText.c_str());
        return;
    }
    printf("%5d %7s %5s %6.2f%% %9ld %9ld %8ld %8ld %6ld %6ld %6ld %8.2f\n", r.settings.howManyWords,
           r.settings.useNumbers ? "on" : "off", r.settings.learning ? "on" : "off",
           100.0 * KsrSavings(c.keysWith, c.keysWithout), c.keysWith, c.letters, c.marks, c.choices, c.fixes,
           c.dismissals, c.learnedLost, r.seconds);
}

// Each run in a child process of its own: the engine and the store are one global state.
static int RunTable(const std::string& text, const std::string& scratchRoot, const std::string& data,
                    const std::vector<KsrSettings>& runs, int jobs) {
    std::vector<RunResult> results(runs.size());
    std::vector<int> pipes(runs.size(), -1);
    std::vector<pid_t> children(runs.size(), 0);
    size_t started = 0, finished = 0;
    int failed = 0;
    auto collect = [&](size_t i) {
        std::string line;
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipes[i], buffer, sizeof buffer)) > 0) line.append(buffer, (size_t)n);
        close(pipes[i]);
        int status = 0;
        waitpid(children[i], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.empty()) {
            failed = 1;
            printf("run %zu failed\n", i);
        } else {
            fputs(line.c_str(), stdout);
            if (line.find("DIVERGED") != std::string::npos) failed = 1;
        }
        fflush(stdout);
    };
    PrintHeader();
    fflush(stdout);
    while (finished < runs.size()) {
        while (started < runs.size() && started - finished < (size_t)jobs) {
            int fd[2];
            if (pipe(fd) != 0) return 1;
            pid_t pid = fork();
            if (pid == 0) {
                close(fd[0]);
                RunResult r;
                if (!RunOnce(text, scratchRoot, data, runs[started], &r)) _exit(1);
                // The child prints its line into the pipe; the parent prints in table order.
                fflush(stdout);
                if (dup2(fd[1], 1) < 0) _exit(1);
                PrintRun(r);
                fflush(stdout);
                _exit(0);
            }
            close(fd[1]);
            pipes[started] = fd[0];
            children[started] = pid;
            started++;
        }
        collect(finished);
        finished++;
    }
    return failed;
}

int main(int argc, char** argv) {
    std::string data = LEXORA_DATA_DIR;
    std::string scratch;
    int fortunes = 0, single = 0, jobs = (int)sysconf(_SC_NPROCESSORS_ONLN);
    long maxWords = 0;
    int minLearn = 3, suffixUser = 0;
    KsrSettings one;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        int more = i + 1 < argc;
        if (a == "--data" && more) data = argv[++i];
        else if (a == "--scratch" && more) scratch = argv[++i];
        else if (a == "--fortunes") fortunes = 1;
        else if (a == "--trace") KsrSetTrace(1);
        else if (a == "--keep") g_keep = 1;
        else if (a == "--max-words" && more) maxWords = atol(argv[++i]);
        else if (a == "--jobs" && more) jobs = atoi(argv[++i]);
        else if (a == "--min-learn" && more) minLearn = atoi(argv[++i]);
        else if (a == "--suffix-user") suffixUser = 1;
        else if (a == "--run" && more) {
            single = 1;
            if (sscanf(argv[++i], "%d,%d,%d", &one.howManyWords, &one.useNumbers, &one.learning) != 3) {
                Usage();
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            Usage();
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        Usage();
        return 2;
    }
    if (jobs < 1) jobs = 1;
    if (scratch.empty()) {
        struct stat st;
        scratch = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    }
    std::string raw;
    for (const std::string& f : files) {
        if (!ReadFile(f, &raw)) {
            fprintf(stderr, "ksr: cannot read %s\n", f.c_str());
            return 2;
        }
    }
    KsrText normal = KsrNormalise(raw, fortunes);
    std::string text = maxWords > 0 ? FirstWords(normal.text, maxWords) : normal.text;
    std::unordered_set<std::string> vocabulary = KsrLoadVocabulary(data);
    if (vocabulary.empty()) {
        fprintf(stderr, "ksr: no word lists in %s\n", data.c_str());
        return 2;
    }
    KsrShare share = KsrVocabularyShare(text, vocabulary);
    long ceiling = KsrCeilingKeys(text, vocabulary);
    printf("text: %zu characters, %ld words; %ld characters no US key types left out\n", text.size(), share.words,
           normal.dropped);
    printf("vocabulary: %zu words; it holds %.2f%% of the text's words\n", vocabulary.size(),
           share.words ? 100.0 * share.known / share.words : 0.0);
    printf("ceiling (first letter, then the word at once): %.2f%%\n", 100.0 * KsrSavings(ceiling, (long)text.size()));
    printf("line breaks are typed as spaces\n");
    std::vector<KsrSettings> runs;
    one.minLearnLength = minLearn;
    one.suffixUser = suffixUser;
    if (single) {
        runs.push_back(one);
    } else {
        const int sizes[] = {1, 5, 7, 9};
        for (int learning = 1; learning >= 0; learning--)
            for (int numbers = 1; numbers >= 0; numbers--)
                for (int size : sizes) {
                    KsrSettings s;
                    s.howManyWords = size;
                    s.useNumbers = numbers;
                    s.learning = learning;
                    s.minLearnLength = minLearn;
                    s.suffixUser = suffixUser;
                    runs.push_back(s);
                }
    }
    fflush(stdout);
    return RunTable(text, scratch, data, runs, jobs);
}
