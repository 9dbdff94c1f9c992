// Writes that fail partway, through the native platform layer's fault seam and through a
// file-size limit as a full disk sets one: the file is always the old one or the new one,
// an entry that was not being changed is never lost, and the call says whether its change
// reached the file. Also the journal a cut rewrite leaves, finished or dropped by the next call.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "store/platform.h"
#include "store/vocabank.h"
#include "store/wordfile.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_workload.h"

namespace {

struct Change {
    const char* what;
    int (*run)();
};

// The last of a long run of entries of equal frequency: raising it moves it to the front of
// the run, a rewrite of the same length over many pages.
const char kLastOfTheRun[] = "texfjj";

const Change kChanges[] = {
    {"a new word near the start: the file grows", [] { return TypedWord("taq"); }},
    {"a known word raised in place: one page", [] { return TypedWord("tree"); }},
    {"a word raised past many entries: same length, many pages", [] { return TypedWord(kLastOfTheRun); }},
    {"a word deleted: the file shrinks", [] { return DeleteWord("tree"); }},
    {"a word added at the end", [] { return UpdateWord("tzzz", 3); }},
};

class FailureTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        std::vector<std::string> entries = WorkloadEntries();
        for (int k = 0; k < 600; k++) entries.push_back("tex" + Letters(k) + " 5");
        Write("T.TXT", WordList(entries));
        SortWordFile(PathOf("T.TXT").c_str(), "order");
        old = Read("T.TXT");
    }
    void TearDown() override {
        g_storeFaults.writeFailsAfter = -1;
        g_storeFaults.lengthFailures = 0;
        StoreTest::TearDown();
    }
    // The file the change makes when nothing fails, and the bytes its writes pass.
    std::string Changed(const Change& change, int64_t* written) {
        Write("T.TXT", old);
        const int64_t plenty = (int64_t)1 << 40;
        g_storeFaults.writeFailsAfter = plenty;
        EXPECT_EQ(1, change.run()) << change.what;
        *written = plenty - g_storeFaults.writeFailsAfter;
        g_storeFaults.writeFailsAfter = -1;
        std::string changed = Read("T.TXT");
        Write("T.TXT", old);
        return changed;
    }
    // As a process that died in the middle of a change leaves the folder's change count.
    void LeaveTheChangeCountOdd() {
        FILE* f = fopen(PathOf("Vocabank.lck").c_str(), "r+b");
        ASSERT_TRUE(f != nullptr);
        unsigned char count[4];
        ASSERT_EQ(4u, fread(count, 1, 4, f));
        count[0] |= 1;
        fseek(f, 0, SEEK_SET);
        fwrite(count, 1, 4, f);
        fclose(f);
    }
    std::string old;
};

TEST_F(FailureTest, AWriteThatFailsPartwayIsUndone) {
    for (const Change& change : kChanges) {
        int64_t written = 0;
        std::string changed = Changed(change, &written);
        ASSERT_NE(old, changed) << change.what;
        // Every point of failure up to the last byte, in about 60 steps, and each of the first few.
        std::vector<int64_t> budgets = {written - 1};
        for (int64_t b = 0; b < written; b += b < 4 ? 1 : written / 60 + 1) budgets.push_back(b);
        for (int64_t budget : budgets) {
            Write("T.TXT", old);
            g_storeFaults.writeFailsAfter = budget;
            EXPECT_EQ(0, change.run()) << change.what << ", failing after " << budget << " of " << written;
            g_storeFaults.writeFailsAfter = -1;
            ASSERT_TRUE(Read("T.TXT") == old) << change.what << ", failing after " << budget << " of " << written;
            EXPECT_FALSE(Exists("T.TXT.jnl")) << change.what;
        }
        // With room for every byte it is made.
        Write("T.TXT", old);
        g_storeFaults.writeFailsAfter = written;
        EXPECT_EQ(1, change.run()) << change.what;
        EXPECT_TRUE(Read("T.TXT") == changed) << change.what;
        g_storeFaults.writeFailsAfter = -1;
    }
}

TEST_F(FailureTest, ALengthThatCannotBeSetIsUndone) {
    for (const Change& change : kChanges) {
        int64_t written = 0;
        std::string changed = Changed(change, &written);
        for (int failures : {1, 2, 3}) {
            Write("T.TXT", old);
            g_storeFaults.lengthFailures = failures;
            int result = change.run();
            g_storeFaults.lengthFailures = 0;
            std::string file = Read("T.TXT");
            if (result) {
                EXPECT_TRUE(file == changed) << change.what;
            }
            // When even the undoing failed, the journal is finished by the next call.
            GetWordList("te", 3, 0, nullptr, 0, nullptr);
            file = Read("T.TXT");
            EXPECT_TRUE(file == old || file == changed) << change.what << ", " << failures << " failures";
            EXPECT_FALSE(Exists("T.TXT.jnl")) << change.what;
        }
    }
}

// Runs a store call in a child process whose files may not grow past limit bytes, as a full
// disk stops them (the signal that would end the process ignored); gives its result.
int WithFileSizeLimit(long limit, int (*run)()) {
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit most = {(rlim_t)limit, (rlim_t)limit};
        setrlimit(RLIMIT_FSIZE, &most);
        _exit(run());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FailureTest, AFileSizeLimitStopsTheChangeNotTheFile) {
    for (const Change& change : kChanges) {
        int64_t written = 0;
        std::string changed = Changed(change, &written);
        long longest = (long)std::max(old.size(), changed.size());
        for (long limit : {(long)old.size() - 1, (long)old.size(), (long)old.size() + 20, longest - 1, longest,
                           longest + 100000}) {
            Write("T.TXT", old);
            int result = WithFileSizeLimit(limit, change.run);
            std::string file = Read("T.TXT");
            EXPECT_TRUE(result == 0 || result == 1) << change.what;
            EXPECT_TRUE(file == (result == 1 ? changed : old)) << change.what << ", limit " << limit;
            // No room for the grown file: it stays as it was. (A change of the same length
            // overwrites bytes the file holds already, which a limit below its size allows
            // where they lie below the limit.)
            if (limit >= longest + 100000) {
                EXPECT_EQ(1, result) << change.what;
            } else if (changed.size() > old.size() && limit < (long)changed.size()) {
                EXPECT_EQ(0, result) << change.what << ", limit " << limit;
            }
            EXPECT_FALSE(Exists("T.TXT.jnl"));
        }
    }
}

TEST_F(FailureTest, LearningIntoAFullDiskLosesNoEntry) {
    // Eighty new words with room for a few of them: each call that reports success learnt its
    // word, the others changed nothing, and every original entry is still there.
    std::string problem;
    std::map<std::string, int> before;
    for (size_t pos = kHeaderSize; pos < old.size();) {
        size_t end = old.find("\r\n", pos);
        std::string line = old.substr(pos, end - pos);
        before[line.substr(0, line.rfind(' '))] = atoi(line.c_str() + line.rfind(' ') + 1);
        pos = end + 2;
    }
    int learnt = WithFileSizeLimit((long)old.size() + 300, [] {
        int learnt = 0;
        for (int k = 0; k < 80; k++) learnt += TypedWord(NewWordFor(0, 0, k).c_str());
        return learnt;
    });
    EXPECT_GT(learnt, 0);
    EXPECT_LT(learnt, 80);
    std::string file = Read("T.TXT");
    std::map<std::string, int> after;
    for (size_t pos = kHeaderSize; pos < file.size();) {
        size_t end = file.find("\r\n", pos);
        ASSERT_NE(std::string::npos, end) << "a torn last line";
        std::string line = file.substr(pos, end - pos);
        after[line.substr(0, line.rfind(' '))] = atoi(line.c_str() + line.rfind(' ') + 1);
        pos = end + 2;
    }
    for (const auto& e : before) EXPECT_EQ(e.second, after[e.first]) << e.first;
    int present = 0;
    for (int k = 0; k < 80; k++) present += after.count(NewWordFor(0, 0, k)) ? 1 : 0;
    EXPECT_EQ(learnt, present);
    EXPECT_EQ(before.size() + (size_t)learnt, after.size());
}

TEST_F(FailureTest, TheNextCallFinishesOrDropsAJournal) {
    // A journal as a rewrite leaves it when it cannot even be undone.
    int64_t written = 0;
    std::string changed = Changed(kChanges[0], &written);
    g_storeFaults.lengthFailures = 2;
    EXPECT_EQ(0, kChanges[0].run());
    g_storeFaults.lengthFailures = 0;
    std::string journal = Read("T.TXT.jnl");
    ASSERT_NE("<missing>", journal);
    std::string torn = old.substr(0, old.size() / 2) + changed.substr(old.size() / 2);
    std::string edited = "my own notes\r\n" + old.substr(14);

    std::string badSum = journal;
    badSum[journal.size() - 1] ^= 1;
    const struct {
        const char* what;
        std::string journal;
        std::string before;
        std::string after;
    } cases[] = {
        {"a whole journal over the old file", journal, old, changed},
        {"a whole journal over a torn file", journal, torn, changed},
        {"a whole journal over the new file", journal, changed, changed},
        {"a whole journal over a file extended part way", journal, old + std::string(3, '\0'), changed},
        {"a journal cut short", journal.substr(0, journal.size() / 2), old, old},
        {"a journal without its last byte", journal.substr(0, journal.size() - 1), old, old},
        {"a journal with a wrong checksum", badSum, old, old},
        {"a journal of a file edited since", journal, edited, edited},
        {"a journal of a file cut since", journal, old.substr(0, 500), old.substr(0, 500)},
        {"an empty journal", "", old, old},
    };
    for (const auto& c : cases) {
        Write("T.TXT", c.before);
        Write("T.TXT.jnl", c.journal);
        LeaveTheChangeCountOdd();
        GetWordList("ta", 2, 0, nullptr, 0, nullptr);
        EXPECT_TRUE(Read("T.TXT") == c.after) << c.what;
        EXPECT_FALSE(Exists("T.TXT.jnl")) << c.what;
    }
    // A journal under another letter file's name is no journal of that file: it is dropped,
    // and neither file changes; so is the journal of a file that is gone.
    Write("T.TXT", old);
    Write("U.TXT", old);
    Write("U.TXT.jnl", journal);
    LeaveTheChangeCountOdd();
    GetWordList("ta", 2, 0, nullptr, 0, nullptr);
    EXPECT_TRUE(Read("T.TXT") == old && Read("U.TXT") == old);
    EXPECT_FALSE(Exists("U.TXT.jnl"));
    remove(PathOf("T.TXT").c_str());
    Write("T.TXT.jnl", journal);
    LeaveTheChangeCountOdd();
    GetWordList("ta", 2, 0, nullptr, 0, nullptr);
    EXPECT_FALSE(Exists("T.TXT"));
    EXPECT_FALSE(Exists("T.TXT.jnl"));
    // Other files of the folder are never touched, whatever their names.
    Write("notes.jnl", "mine");
    LeaveTheChangeCountOdd();
    GetWordList("ta", 2, 0, nullptr, 0, nullptr);
    EXPECT_EQ("mine", Read("notes.jnl"));

    // A change finishes a journal before its own.
    Write("T.TXT", old);
    Write("T.TXT.jnl", journal);
    LeaveTheChangeCountOdd();
    EXPECT_EQ(1, UpdateWord("tzzz", 3));
    std::string both = Read("T.TXT");
    EXPECT_NE(std::string::npos, both.find("\r\ntaq 1\r\n"));
    EXPECT_NE(std::string::npos, both.find("\r\ntzzz 3\r\n"));
}

}  // namespace
