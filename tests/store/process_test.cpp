// Several processes on one word folder (the worker program is store_worker): learners in
// three processes, each with threads, while a fourth looks words up; and processes killed
// in the middle of large rewrites.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/vocabank.h"
#include "store/wordfile.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_workload.h"

#ifdef _WIN32
#include <windows.h>
typedef HANDLE Process;
static const Process kNoProcess = 0;
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
typedef pid_t Process;
static const Process kNoProcess = -1;
extern char** environ;
#endif

// The worker program beside this test program.
static std::string WorkerPath() {
    char path[4096];
#ifdef _WIN32
    DWORD n = GetModuleFileNameA(0, path, (DWORD)sizeof path);
    std::string self(path, n);
    return self.substr(0, self.find_last_of("\\/") + 1) + "store_worker.exe";
#else
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string self(path, n > 0 ? (size_t)n : 0);
    return self.substr(0, self.find_last_of('/') + 1) + "store_worker";
#endif
}

static Process Start(const std::vector<std::string>& args) {
    std::string worker = WorkerPath();
#ifdef _WIN32
    std::string line = "\"" + worker + "\"";
    for (std::string arg : args) {
        // A backslash before the closing quote would escape it.
        if (!arg.empty() && arg.back() == '\\') arg += '\\';
        line += " \"" + arg + "\"";
    }
    std::vector<char> command(line.begin(), line.end());
    command.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    if (!CreateProcessA(0, command.data(), 0, 0, FALSE, 0, 0, 0, &startup, &started)) return kNoProcess;
    CloseHandle(started.hThread);
    return started.hProcess;
#else
    std::vector<char*> argv = {(char*)worker.c_str()};
    for (const std::string& arg : args) argv.push_back((char*)arg.c_str());
    argv.push_back(nullptr);
    pid_t pid;
    return posix_spawn(&pid, worker.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : kNoProcess;
#endif
}

// The exit code; -1 for a process killed.
static int Wait(Process process) {
#ifdef _WIN32
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return code == 137 ? -1 : (int)code;
#else
    int status = 0;
    if (waitpid(process, &status, 0) != process) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

static void Kill(Process process) {
#ifdef _WIN32
    TerminateProcess(process, 137);
#else
    kill(process, SIGKILL);
#endif
}

static void SleepMs(int ms) {
#ifdef _WIN32
    Sleep((DWORD)ms);
#else
    usleep((useconds_t)ms * 1000);
#endif
}

class ProcessTest : public StoreTest {
protected:
    // T.TXT holding entries in the store's order.
    std::string WriteOrdered(const std::vector<std::string>& entries) {
        Write("T.TXT", WordList(entries));
        SortWordFile(PathOf("T.TXT").c_str(), "order");
        return Read("T.TXT");
    }
    bool WaitForFile(const std::string& fileName, int ms) {
        for (int waited = 0; waited < ms; waited += 5) {
            if (Exists(fileName)) return true;
            SleepMs(5);
        }
        return false;
    }
};

// Each entry's text and frequency; a text that comes twice is recorded under "<twice>".
static std::map<std::string, int> Entries(const std::string& file, std::string* problem) {
    std::map<std::string, int> entries;
    size_t pos = kHeaderSize;
    while (pos < file.size()) {
        size_t end = file.find("\r\n", pos);
        if (end == std::string::npos) {
            *problem = "a last line without CR LF";
            break;
        }
        std::string line = file.substr(pos, end - pos);
        size_t space = line.rfind(' ');
        if (space == std::string::npos || line.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
            *problem = "a broken line: " + line;
        } else if (!entries.emplace(line.substr(0, space), atoi(line.c_str() + space + 1)).second) {
            *problem = "twice: " + line;
        }
        pos = end + 2;
    }
    return entries;
}

TEST_F(ProcessTest, LearnersInThreeProcessesLoseNothing) {
    const int processes = 3, threads = 4, rounds = 30;
    std::vector<std::string> base = WorkloadEntries();
    WriteOrdered(base);
    // A change first, as a running Lexora has made one: it makes the folder's change count,
    // so that the looking process reads without the lock and checks the count.
    ASSERT_EQ(1, UpdateWord("tqq", 1));
    ASSERT_EQ(1, DeleteWord("tqq"));
    std::string stop = PathOf("stop"), lookupResult = PathOf("lookups");
    Process looker = Start({"lookup", folder, stop, lookupResult});
    ASSERT_NE(kNoProcess, looker);
    std::vector<Process> learners;
    for (int id = 0; id < processes; id++) {
        learners.push_back(Start({"learn", folder, std::to_string(id), std::to_string(threads), std::to_string(rounds)}));
        ASSERT_NE(kNoProcess, learners.back());
    }
    for (Process learner : learners) EXPECT_EQ(0, Wait(learner)) << "a learner was told a change failed";
    Write("stop", "");
    EXPECT_EQ(0, Wait(looker));

    long lookups = 0, bad = 0;
    std::string report = Read("lookups");
    sscanf(report.c_str(), "%ld %ld", &lookups, &bad);
    EXPECT_GE(lookups, 30);
    EXPECT_EQ(0, bad) << "lookups that saw no whole file, the first: " << report;

    // Every increment counted, every new word there once, no entry lost or added.
    std::map<std::string, int> expected;
    for (const std::string& entry : base) expected[entry.substr(0, entry.rfind(' '))] = atoi(entry.c_str() + entry.rfind(' ') + 1);
    for (int id = 0; id < processes; id++)
        for (int t = 0; t < threads; t++)
            for (int r = 0; r < rounds; r++) {
                expected[KnownWordFor(id, t, r)]++;
                expected[NewWordFor(id, t, r)] = 2;
            }
    std::string file = Read("T.TXT");
    EXPECT_EQ(kHeader, file.substr(0, kHeaderSize));
    std::string problem;
    std::map<std::string, int> actual = Entries(file, &problem);
    EXPECT_EQ("", problem);
    EXPECT_EQ(expected.size(), actual.size());
    int wrong = 0;
    for (const auto& e : expected) {
        auto found = actual.find(e.first);
        if (found == actual.end() || found->second != e.second) {
            if (wrong++ < 5)
                ADD_FAILURE() << e.first << ": " << (found == actual.end() ? std::string("missing") : std::to_string(found->second))
                              << ", expected " << e.second;
        }
    }
    EXPECT_EQ(0, wrong);
    // And in order.
    std::vector<char> ordered(file.begin(), file.end());
    ordered.resize(file.size() + kSpareBytes, 0);
    ASSERT_EQ(1, SortRegion(ordered.data(), (int)file.size()));
    EXPECT_TRUE(file == std::string(ordered.data(), file.size()));
}

TEST_F(ProcessTest, AProcessKilledInTheMiddleOfARewriteLeavesTheOldOrTheNewFile) {
#ifdef _WIN32
    const int kills = 30;
#else
    const int kills = 40;
#endif
    // A large file: adding and deleting "tq" (before the "tr" words) rewrites much of it,
    // and the journal holds as much again.
    std::string old = WriteOrdered(WorkloadEntries(50000));
    std::string oldList = Lookup("tq", 2);
    ASSERT_EQ(1, UpdateWord("tq", 7));
    std::string changed = Read("T.TXT");
    std::string changedList = Lookup("tq", 2);
    ASSERT_NE(old, changed);
    ASSERT_NE(oldList, changedList);
    std::mt19937 random(99);
    int torn = 0, journals = 0, finishedNew = 0;
    for (int k = 0; k < kills; k++) {
        Write("T.TXT", old);
        remove(PathOf("ready").c_str());
        Process worker = Start({"rewrite", folder, PathOf("ready")});
        ASSERT_NE(kNoProcess, worker);
        ASSERT_TRUE(WaitForFile("ready", 60000)) << "the worker never got going";
        if (k % 2) {
            // At any moment of its loop.
            SleepMs((int)(random() % 40));
        } else {
            // Once its journal appears: while it writes the journal or the file itself.
            for (int polls = 0; polls < 1000000 && !StoreFileExists(PathOf("T.TXT.jnl").c_str()); polls++) {
            }
            for (volatile int spin = (int)(random() % 200000); spin > 0; spin--) {
            }
        }
        Kill(worker);
        EXPECT_EQ(-1, Wait(worker));
        std::string raw = Read("T.TXT");
        torn += raw != old && raw != changed;
        journals += Exists("T.TXT.jnl");
        // The next call, of any process, finishes what the killed one left, and sees it whole.
        std::string list = Lookup("tq", 2);
        std::string after = Read("T.TXT");
        ASSERT_TRUE(after == old || after == changed) << "kill " << k << ": a file of " << after.size()
                                                      << " bytes, neither the old (" << old.size() << ") nor the new ("
                                                      << changed.size() << ")";
        EXPECT_FALSE(Exists("T.TXT.jnl")) << "kill " << k;
        EXPECT_EQ(after == old ? oldList : changedList, list) << "kill " << k;
        finishedNew += after == changed;
    }
    printf("kills: %d; a journal was left by %d, the file was torn until the next call after %d; "
           "%d ended with the new file\n",
           kills, journals, torn, finishedNew);
    RecordProperty("kills", kills);
    RecordProperty("journals_left", journals);
    RecordProperty("torn_until_next_call", torn);
}

// The change count's protocol, through the platform layer: a lookup may go without the lock
// once the count is mapped and even, and learns afterwards whether a change began meanwhile.
TEST_F(ProcessTest, TheChangeCountTellsALookupWhetherItSawAWholeFile) {
    ASSERT_EQ(1, SetWordFolder(PathOf("Lexora.ini").c_str()));
    uint64_t key = WordFolderLockKey();
    std::string counter = PathOf("Vocabank.lck");
    uint32_t token = 0;
    EXPECT_EQ(0, BeginFolderRead(key, &token)) << "before the lock was ever held";
    int unsure = 0;
    // A lookup under the lock leaves no file behind.
    ASSERT_EQ(1, LockWordFolder(key, counter.c_str(), 0, &unsure));
    UnlockWordFolder();
    EXPECT_FALSE(Exists("Vocabank.lck"));
    ASSERT_EQ(1, LockWordFolder(key, counter.c_str(), 1, &unsure));
    EXPECT_EQ(0, BeginFolderRead(key, &token)) << "while a change is under way";
    UnlockWordFolder();
    ASSERT_EQ(1, BeginFolderRead(key, &token));
    EXPECT_EQ(0u, token % 2);
    EXPECT_EQ(1, EndFolderRead(token));

    // Another process's change moves the count on: odd while it lasts, even after.
    auto setCount = [&](unsigned value) {
        std::string bytes = Read("Vocabank.lck");
        ASSERT_GE(bytes.size(), 4u);
        for (int k = 0; k < 4; k++) bytes[k] = (char)(value >> (8 * k));
        FILE* f = fopen(PathOf("Vocabank.lck").c_str(), "r+b");
        ASSERT_TRUE(f != nullptr);
        fwrite(bytes.data(), 1, 4, f);
        fclose(f);
    };
    uint32_t seen = token;
    setCount(seen + 1);
    EXPECT_EQ(0, EndFolderRead(seen));
    EXPECT_EQ(0, BeginFolderRead(key, &token));
    setCount(seen + 2);
    ASSERT_EQ(1, BeginFolderRead(key, &token));
    EXPECT_EQ(seen + 2, token);
    // A holder that finishes what a dead one left makes it even again.
    setCount(seen + 3);
    ASSERT_EQ(1, LockWordFolder(key, counter.c_str(), 1, &unsure));
    UnlockWordFolder();
    EXPECT_EQ(1, BeginFolderRead(key, &token));
    ForgetWordFolder();
    EXPECT_EQ(0, BeginFolderRead(key, &token)) << "after the folder was let go";
}
