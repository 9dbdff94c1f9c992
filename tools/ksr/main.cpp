// ksr: keystroke savings of Lexora on a plain text, replayed through the typing engine over
// the fake desktop by a simulated attentive user, with copies of the shipped word lists.
#include <dirent.h>
#include <strings.h>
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

#include "app/state/settings_io.h"
#include "store/vocabank.h"
#include "tools/ksr/replay.h"

#ifndef LEXORA_DATA_DIR
// Measures how many keystrokes the typing engine saves on the given texts. main reads the options,
// normalises the text, prints how far the word lists cover it, and then passes its settings to
// RunTable, or to RunStretches for --stretch. Learning changes the word lists, so the replay works
// on a scratch copy, and UpdateModulePath has to name that copy before KsrReplay starts.
// RunTable's children inherit g_keep and g_outputs, which are therefore set before the first fork,
// and they report back only as printed text.
#define LEXORA_DATA_DIR "data/"
#endif

// Goes to standard error even for --help, which keeps standard output for results. The text is a
// format string, so a percent sign in it has to be doubled.
static void Usage(void) {
    fprintf(stderr,
            "usage: ksr [options] TEXT...\n"
            "  --data DIR       word lists to copy (default: the source tree's data/)\n"
            "  --scratch DIR    where the copies go (default: /dev/shm, else /tmp)\n"
            "  --fortunes       lines holding only %% separate records and are not typed\n"
            "  --max-words N    replay only the first N words\n"
            "  --run H,N,L      one run: HowManyWords H, UseNumbers N, learning L (0 or 1)\n"
            "  --first-run      one run with the settings a new user starts with: the built-in\n"
            "                   defaults, and HowManyWords, UseNumbers, EnableAutoLearn and\n"
            "                   MinAutoLearnLength as Lexora.ini of the word lists' folder has them\n"
            "  --stretch N      (one run) KSR of every N words as well, the word lists learning\n"
            "                   on from stretch to stretch as in one long run\n"
            "  --keep           keep each run's word lists (learning changes them)\n"
            "  --trace          every choice, dismissal and fix on standard error\n"
            "  --min-learn N    MinAutoLearnLength: words of more letters are learned (default:\n"
            "                   as Lexora.ini of the word lists' folder has it, else 3)\n"
            "  --suffix-user    the user also completes a word as an entry and a suffix (walk -ing)\n"
            "  --jobs J         runs of the table at once (default: the number of cores)\n"
            "  --visible N      the user sees (and chooses) at most N entries (default: the\n"
            "                   entries the list shows: with a horizontal list, its columns)\n"
            "  --shift-early    the user lets Shift go before the key it shifts\n"
            "  --blind          the blind typist: types every character, never looks at the list;\n"
            "                   prints where the document differs from the text and from what the\n"
            "                   engine's rules should give\n"
            "With --run, what the run did, for replaying it elsewhere:\n"
            "  --keys-out FILE  the key events the user pressed: \"VK down\", \"VK up\", and\n"
            "                   \"pause\" where the user waits for the Shift hold-off\n"
            "  --text-out FILE  the document at the end\n"
            "  --rules-out FILE (--blind) the text as the engine's rules should leave it\n"
            "Without --run it prints the table: HowManyWords 1, 5, 7, 9, UseNumbers on and off,\n"
            "learning on and off. Line breaks are typed as spaces.\n");
}

// Appends to out instead of replacing it, so main can join several texts by calling it in turn.
// The added newline keeps the last word of one file apart from the first word of the next. Returns
// 0, with out untouched, when the file cannot be opened.
static int ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::stringstream text;
    text << in.rdbuf();
    *out += text.str();
    *out += "\n";
    return 1;
}

// The source is opened first, so a missing one returns 0 without leaving an empty file at the
// destination.
static int CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return 0;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return (bool)out;
}

// Deletes whatever files the folder holds by now, not just those MakeScratch copied. It does not
// descend: a subfolder would survive unlink, and rmdir would then leave the folder in place.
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
    // mkdtemp writes the unique name over the X's and creates the folder, so it needs a writable
    // buffer with a terminating zero. Unique names let several children work under the same root
    // at once.
    if (!mkdtemp(name.data())) return "";
    std::string folder = name.data();
    const char* files = "-ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char* f = files; *f; f++) {
        std::string file = std::string(1, *f) + ".TXT";
        // The result is ignored on purpose of the loop: a letter without a list simply has no file
        // in the copy.
        CopyFile(data + "/" + file, folder + "/" + file);
    }
    return folder;
}

// The text cut after its first maxWords words.
static std::string FirstWords(const std::string& text, long maxWords) {
    long words = 0;
    for (int i = 0; i < (int)text.size(); i++) {
        if (!KsrIsWordStart(text, i)) continue;
        // The cut is found at the start of the word after the last one wanted. With maxWords 2,
        // "one two three" is cut at offset 8, and the loop below steps back over the space to 7,
        // leaving "one two".
        if (++words > maxWords) {
            int cut = i;
            while (cut > 0 && text[cut - 1] == ' ') cut--;
            return text.substr(0, cut);
        }
        // The loop's i++ then lands on the offset KsrWordEnd returned, so no position inside the
        // word is tested as a start.
        i = KsrWordEnd(text, i) - 1;
    }
    return text;
}

static int g_keep;   // keep each run's word lists, to see what learning made of them

// What a single run writes out (empty: nothing).
struct Outputs {
    // File paths from --keys-out, --text-out and --rules-out, not the contents.
    std::string keys, text, rules;
};
// main accepts these only with a single run; the children of a table would all write to the same
// files.
static Outputs g_outputs;

// An empty path counts as success, so RunOnce can call this for all three outputs without asking
// which were requested.
static int WriteText(const std::string& path, const std::string& text) {
    if (path.empty()) return 1;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fprintf(stderr, "ksr: cannot write %s\n", path.c_str());
    return (bool)out;
}

// Filled and printed within the same process: in a table only the printed row passes through the
// pipe. The seconds cover the replay alone, not the copying of the word lists.
struct RunResult {
    KsrSettings settings;
    KsrCounts counts;
    double seconds;
};

// Returns 1 on success and 0 when the folder or an output file could not be written. Unless --keep
// is given, the store is left pointing at a folder that no longer exists, so a further replay
// needs a new copy and another UpdateModulePath first.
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
    std::string keys;
    // The log goes into a local string, so the pointer is cleared right after the replay, before
    // the string goes out of scope.
    if (!g_outputs.keys.empty()) KsrSetKeyLog(&keys);
    result->counts = KsrReplay(text, settings);
    KsrSetKeyLog(nullptr);
    result->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WriteText(g_outputs.keys, keys) || !WriteText(g_outputs.text, result->counts.document) ||
        !WriteText(g_outputs.rules, result->counts.rulesText))
        return 0;
    if (g_keep) fprintf(stderr, "ksr: word lists after the run kept in %s\n", folder.c_str());
    else RemoveFolder(folder);
    return 1;
}

// [Settings] of an INI file, as the private-profile functions read it: keys without regard
// to case, the first of equal keys, the value up to the line's end.
static void ReadIniSetting(void* context, const char* name, char* buffer) {
    // The context is the whole INI text, handed through LoadSettings by ShippedSettings. When the
    // key is not found, buffer stays as it was.
    const std::string& ini = *(const std::string*)context;
    std::istringstream lines(ini);
    std::string line;
    int inSettings = 0;
    while (std::getline(lines, line)) {
        // getline removes only the LF; the CR of a CR LF line would otherwise end up in the value
        // or spoil the section comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Any other section header switches the flag off again, so equal keys in other
            // sections are passed over.
            inSettings = strcasecmp(line.c_str(), "[Settings]") == 0;
            continue;
        }
        size_t eq = line.find('=');
        if (!inSettings || eq == std::string::npos || strcasecmp(line.substr(0, eq).c_str(), name) != 0) continue;
        // Splits at the first equals sign: in "HowManyWords=5" it is at 12 and the value starts at
        // 13, and a later equals sign belongs to the value. Longer values are cut to
        // SETTING_TEXT_CAPACITY - 1 characters, and buffer must have room for
        // SETTING_TEXT_CAPACITY.
        snprintf(buffer, SETTING_TEXT_CAPACITY, "%s", line.substr(eq + 1).c_str());
        return;
    }
}

// The settings a first start has: the word lists' Lexora.ini over the built-in defaults (only
// the defaults when it cannot be read).
static Settings ShippedSettings(const std::string& data) {
    Settings s;
    std::string ini;
    if (ReadFile(data + "/Lexora.ini", &ini)) LoadSettings(s, ReadIniSetting, &ini);
    return s;
}

// The text in pieces of stretchWords words, each cut before a word's start.
static std::vector<std::string> Stretches(const std::string& text, long stretchWords) {
    std::vector<std::string> out;
    long words = 0;
    int from = 0;
    for (int i = 0; i < (int)text.size(); i++) {
        if (!KsrIsWordStart(text, i)) continue;
        // The test for words > 0 avoids an empty piece before the first word. With stretchWords 2,
        // "a b c d e" is cut at offsets 4 and 8 into "a b ", "c d " and "e". stretchWords must not
        // be 0; main calls for stretches only when it is positive.
        if (words > 0 && words % stretchWords == 0) {
            out.push_back(text.substr(from, i - from));
            from = i;
        }
        words++;
        i = KsrWordEnd(text, i) - 1;
    }
    // The rest, often shorter than a full stretch. The pieces joined give the text back unchanged,
    // and an empty text gives one empty piece.
    out.push_back(text.substr(from));
    return out;
}

// One run in stretches over the same word lists: each stretch starts on a fresh desktop, so
// only what was learned carries over, as it would for a user over days.
static int RunStretches(const std::string& text, const std::string& scratchRoot, const std::string& data,
                        const KsrSettings& settings, long stretchWords) {
    // One copy serves all the stretches and is made before the loop, which is what lets learning
    // add up. The return value is an exit code, 0 for success, the reverse of RunOnce.
    std::string folder = MakeScratch(scratchRoot, data);
    if (folder.empty()) {
        fprintf(stderr, "ksr: cannot make a folder in %s\n", scratchRoot.c_str());
        return 1;
    }
    UpdateModulePath((folder + "/Lexora.ini").c_str());
    printf("%8s %7s %9s %9s %7s %10s\n", "from", "words", "chars", "keys", "KSR", "all so far");
    long words = 0, with = 0, without = 0;
    int failed = 0;
    for (const std::string& piece : Stretches(text, stretchWords)) {
        // Called with an empty vocabulary because only the number of words is wanted here.
        KsrShare share = KsrVocabularyShare(piece, {});
        KsrCounts c = KsrReplay(piece, settings);
        // A replay that went astray adds nothing to the totals, and later stretches are not tried.
        // The folder is still removed or kept below.
        if (c.diverged) {
            printf("%8ld DIVERGED at offset %ld: %s\n", words, c.divergedAt, c.divergedText.c_str());
            failed = 1;
            break;
        }
        with += c.keysWith;
        without += c.keysWithout;
        // The first column is the number of words before this stretch. The last one is worked out
        // from the summed keys, so it is not the mean of the percentages above it.
        printf("%8ld %7ld %9ld %9ld %6.2f%% %9.2f%%\n", words, share.words, c.keysWithout, c.keysWith,
               100.0 * KsrSavings(c.keysWith, c.keysWithout), 100.0 * KsrSavings(with, without));
        // Shows each row as soon as its stretch is done, even when the output goes to a file or a
        // pipe.
        fflush(stdout);
        words += share.words;
    }
    if (g_keep) fprintf(stderr, "ksr: word lists after the run kept in %s\n", folder.c_str());
    else RemoveFolder(folder);
    return failed;
}

// The widths have to match those in PrintRun. The KSR column is 7 wide there as well: 6 for the
// number and 1 for the percent sign. "ends" heads the dismissals and "lost" the learnedLost count.
static void PrintHeader(void) {
    printf("%5s %7s %5s %7s %9s %9s %8s %8s %6s %6s %6s %8s\n", "words", "numbers", "learn", "KSR", "keys",
           "letters", "marks", "choices", "fixes", "ends", "lost", "seconds");
}

// The first offset where two texts differ, with both there; "" when they are equal.
static std::string Difference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    // Both ends must be reached: when one text is only the beginning of the other, they differ at
    // the shorter one's end, and its part after the bar is empty.
    if (i == a.size() && i == b.size()) return "";
    // Up to 30 shared characters are shown before the bar and up to 20 after it. The test keeps
    // the unsigned subtraction from wrapping near the start. "walk on" and "walk in" give offset
    // 5, with "walk |on" against "walk |in".
    size_t from = i > 30 ? i - 30 : 0;
    return "at offset " + std::to_string(i) + ": \"" + a.substr(from, i - from) + "|" + a.substr(i, 20) + "\" against \"" +
           b.substr(from, i - from) + "|" + b.substr(i, 20) + "\"";
}

// Prints the start of the line first and completes it according to the outcome. The document is
// compared both with the text and with what the rules should give, since the rules may change what
// was typed.
static void PrintBlind(const RunResult& r, const std::string& text) {
    const KsrCounts& c = r.counts;
    printf("%5d %7s %5s  blind typist, %ld keys", r.settings.howManyWords, r.settings.useNumbers ? "on" : "off",
           r.settings.learning ? "on" : "off", c.keysWith);
    if (c.diverged) {
        // RunTable looks for the words "stopped at offset" to count the run as failed, so the two
        // must change together.
        printf(": stopped at offset %ld: %s\n", c.divergedAt, c.divergedText.c_str());
        return;
    }
    std::string asTyped = Difference(c.document, text), asRules = Difference(c.document, c.rulesText);
    printf("; the document %s the text; %s the rules' text%s%s\n", asTyped.empty() ? "equals" : "differs from",
           asRules.empty() ? "equals" : "differs from", asRules.empty() ? "" : " ", asRules.c_str());
    if (!asTyped.empty()) printf("  from the text %s\n", asTyped.c_str());
    for (const std::string& u : c.unsettled) printf("  not settled by the rules: %s\n", u.c_str());
}

// Prints the row that belongs under PrintHeader, or one line with the place where the replay
// diverged. RunTable recognises that line by the word DIVERGED. Blind runs have no savings to show
// and go to PrintBlind.
static void PrintRun(const RunResult& r, const std::string& text) {
    const KsrCounts& c = r.counts;
    if (r.settings.blind) return PrintBlind(r, text);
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
    // Indexed by run, like children, so that collect can find the pipe and the process of a given
    // run.
    std::vector<int> pipes(runs.size(), -1);
    std::vector<pid_t> children(runs.size(), 0);
    size_t started = 0, finished = 0;
    int failed = 0;
    // Reads to the end of the pipe before waiting for the child. The other way round, a child
    // whose output filled the pipe would block in its write while the parent waited for it to
    // exit.
    auto collect = [&](size_t i) {
        std::string line;
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipes[i], buffer, sizeof buffer)) > 0) line.append(buffer, (size_t)n);
        close(pipes[i]);
        int status = 0;
        waitpid(children[i], &status, 0);
        // A crash, a non-zero exit code and an empty output all count as a failed run; the
        // remaining runs still go on.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.empty()) {
            failed = 1;
            printf("run %zu failed\n", i);
        } else {
            fputs(line.c_str(), stdout);
            if (line.find("DIVERGED") != std::string::npos || line.find("stopped at offset") != std::string::npos) failed = 1;
        }
        fflush(stdout);
    };
    PrintHeader();
    // Empties the buffer before the first fork. A child would otherwise inherit the header and
    // print it again at its own flush; collect flushes before later forks for the same reason.
    fflush(stdout);
    while (finished < runs.size()) {
        // Children are collected in table order, so the window moves only when the oldest one is
        // done. With 4 jobs, runs 0 to 3 start together, and run 4 waits for run 0 even if run 1
        // ended earlier.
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
                // Standard output is redirected only after the replay, so the pipe gets the result
                // row and nothing printed earlier.
                if (dup2(fd[1], 1) < 0) _exit(1);
                PrintRun(r, text);
                fflush(stdout);
                // _exit does not flush stdio, hence the explicit flush above, and it skips the
                // exit handlers the child inherited from the parent.
                _exit(0);
            }
            // The parent has to give up its write end: read reports the end only when no process
            // holds one open. Closing it before the next fork also keeps later children from
            // inheriting it.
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

// Exit code 2 stands for a bad command line or unusable input, 1 for a run that failed or
// diverged, and 0 for success.
int main(int argc, char** argv) {
    std::string data = LEXORA_DATA_DIR;
    std::string scratch;
    int fortunes = 0, single = 0, jobs = (int)sysconf(_SC_NPROCESSORS_ONLN);
    long maxWords = 0, stretch = 0;
    int firstRun = 0;
    // For minLearn, -1 means not given; the value is then taken from the shipped settings below.
    int minLearn = -1, suffixUser = 0, visible = 0, blind = 0, shiftEarly = 0;
    KsrSettings one;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // An option that needs a value but comes last matches none of its branches, falls through
        // to the one for a leading dash, and ends in the usage text.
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
        else if (a == "--first-run") firstRun = single = 1;
        else if (a == "--stretch" && more) stretch = atol(argv[++i]);
        else if (a == "--visible" && more) visible = atoi(argv[++i]);
        else if (a == "--blind") blind = 1;
        else if (a == "--shift-early") shiftEarly = 1;
        else if (a == "--keys-out" && more) g_outputs.keys = argv[++i];
        else if (a == "--text-out" && more) g_outputs.text = argv[++i];
        else if (a == "--rules-out" && more) g_outputs.rules = argv[++i];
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
    int outputs = !g_outputs.keys.empty() || !g_outputs.text.empty() || !g_outputs.rules.empty();
    // Output files need a single run, and the rules' text exists only for the blind typist.
    // Stretches need a single run too, and exclude --blind and the output files because
    // RunStretches prints savings only and writes no files.
    if (files.empty() || (outputs && !single) || (!g_outputs.rules.empty() && !blind) || visible < 0 ||
        stretch < 0 || (stretch && (!single || blind || outputs))) {
        Usage();
        return 2;
    }
    // Covers sysconf returning -1 and a --jobs value that is not a number. With 0 jobs RunTable
    // would start no child and yet try to collect one.
    if (jobs < 1) jobs = 1;
    if (scratch.empty()) {
        struct stat st;
        // On Linux /dev/shm is held in memory, so the repeated changes to the word lists need no
        // disk writes.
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
    // The cut comes after normalising, so --max-words counts words of the text as it will be
    // typed.
    std::string text = maxWords > 0 ? FirstWords(normal.text, maxWords) : normal.text;
    std::unordered_set<std::string> vocabulary = KsrLoadVocabulary(data);
    // Caught here because MakeScratch does not report missing lists, and the runs would go ahead
    // without words.
    if (vocabulary.empty()) {
        fprintf(stderr, "ksr: no word lists in %s\n", data.c_str());
        return 2;
    }
    KsrShare share = KsrVocabularyShare(text, vocabulary);
    long ceiling = KsrCeilingKeys(text, vocabulary);
    // The characters and words are those of the cut text, while the number left out is for the
    // whole input, even with --max-words.
    printf("text: %zu characters, %ld words; %ld characters no US key types left out\n", text.size(), share.words,
           normal.dropped);
    printf("vocabulary: %zu words; it holds %.2f%% of the text's words\n", vocabulary.size(),
           share.words ? 100.0 * share.known / share.words : 0.0);
    // The cost without help is taken as one key for each character of the text.
    printf("ceiling (first letter, then the word at once): %.2f%%\n", 100.0 * KsrSavings(ceiling, (long)text.size()));
    printf("line breaks are typed as spaces\n");
    std::vector<KsrSettings> runs;
    Settings shipped = ShippedSettings(data);
    if (minLearn < 0) minLearn = shipped.MinAutoLearnLength;
    one.minLearnLength = minLearn;
    // Applied after all options are read, so --first-run overrides the three values of --run
    // wherever the two stand on the command line. Only --min-learn still takes precedence over the
    // shipped value.
    if (firstRun) {
        one.howManyWords = shipped.HowManyWords;
        one.useNumbers = shipped.UseNumbers;
        one.learning = shipped.EnableAutoLearn;
        printf("first-run settings: HowManyWords %d, UseNumbers %d, EnableAutoLearn %d, MinAutoLearnLength %d\n",
               shipped.HowManyWords, shipped.UseNumbers, shipped.EnableAutoLearn, shipped.MinAutoLearnLength);
        if (minLearn != shipped.MinAutoLearnLength) printf("  but MinAutoLearnLength %d (--min-learn)\n", minLearn);
    }
    one.suffixUser = suffixUser;
    one.visibleEntries = visible;
    one.blind = blind;
    one.shiftEarly = shiftEarly;
    if (single) {
        runs.push_back(one);
    } else {
        const int sizes[] = {1, 5, 7, 9};
        // Gives 2 * 2 * 4 = 16 rows, those with learning on first and, within them, those with
        // numbers on first.
        for (int learning = 1; learning >= 0; learning--)
            for (int numbers = 1; numbers >= 0; numbers--)
                for (int size : sizes) {
                    // The table starts from fresh settings and not from one, so an option that
                    // should hold for both kinds of run has to be set here and above.
                    KsrSettings s;
                    s.howManyWords = size;
                    s.useNumbers = numbers;
                    s.learning = learning;
                    s.minLearnLength = minLearn;
                    s.suffixUser = suffixUser;
                    s.visibleEntries = visible;
                    s.blind = blind;
                    s.shiftEarly = shiftEarly;
                    runs.push_back(s);
                }
    }
    fflush(stdout);
    // Stretches run in this process, one after the other, so --jobs has no effect on them.
    if (stretch) return RunStretches(text, scratch, data, one, stretch);
    return RunTable(text, scratch, data, runs, jobs);
}
