// Lookups: matches in file order, one word per two-letter group for a single character,
// suffix mode, paging and its wrap, the next-letter list, count and capacity limits.
#include <string.h>

#include "store/vocabank.h"
#include "tests/store/store_fixture.h"

static const std::vector<std::string> kTWords = {"the 215", "that 90", "this 60", "they 50",
                                                 "then 4",  "time 70", "to 180",  "too 30"};

struct LookupCase {
    const char* prefix;
    int count;
    int skip;
    const char* expected;
};

class LookupTest : public StoreTest {};

TEST_F(LookupTest, PrefixesOfTheLetterFile) {
    Write("T.TXT", WordList(kTWords));
    const LookupCase cases[] = {
        {"th", 5, 0, "the,that,this,they,then,"},
        {"the", 5, 0, "the,they,then,,,"},
        {"Th", 5, 0, "the,that,this,they,then,"},
        {"THEY", 3, 0, "they,,,"},
        {"th", 3, 0, "the,that,this,"},
        {"thi", 2, 0, "this,,"},
        {"to", 4, 0, "to,too,,,"},
        {"tz", 3, 0, ",,,"},
        {"th", 0, 0, ""},
        {"t", 5, 0, "the,to,time,,,"},
        {"T", 5, 0, "the,to,time,,,"},
        {"t", 2, 0, "the,to,"},
        {"th", 19, 0, "the,that,this,they,then,,,,,,,,,,,,,,,"},
    };
    for (const LookupCase& c : cases) EXPECT_EQ(c.expected, Lookup(c.prefix, c.count)) << c.prefix << " " << c.count;
}

TEST_F(LookupTest, NextLetters) {
    Write("T.TXT", WordList({"the 215", "that 90", "this 60", "then 4", "time 70", "to 180", "Tea 3"}));
    EXPECT_EQ("E,A,I,", NextLetters("th"));
    EXPECT_EQ("N,", NextLetters("the"));   // the space after "the" is no letter
    EXPECT_EQ("H,I,O,", NextLetters("t"));  // bytes compare exactly: "Tea" is not a "t" line
    EXPECT_EQ("", NextLetters("tx"));
    // A prefix without a file keeps the list of the previous lookup.
    NextLetters("t");
    EXPECT_EQ("H,I,O,", NextLetters("2nd"));
}

TEST_F(LookupTest, FirstEntryAndFinalLineWithoutLineEnd) {
    Write("T.TXT", kHeader + Lines({"the 215", "they 50"}) + "then 4");
    EXPECT_EQ("the,they,then,,,", Lookup("the", 5));
    Write("T.TXT", kHeader + std::string("then 4"));
    EXPECT_EQ("then,", Lookup("th", 1));
}

TEST_F(LookupTest, LinesWithoutASpaceGiveNoWord) {
    // The first step stops at the first line that begins with the prefix; when that gives
    // no word the first slot stays empty.
    Write("T.TXT", WordList({"thorn", "the 5", "th", "this 2"}));
    EXPECT_EQ(",the,this,,", Lookup("th", 4));
    Write("T.TXT", WordList({"tango", "tx 2"}));
    EXPECT_EQ("tx,,,", Lookup("t", 3));
    Write("T.TXT", WordList({"tango", "tz 1"}));
    EXPECT_EQ(",tz,,", Lookup("t", 3));
}

TEST_F(LookupTest, NoFileOrNoEntries) {
    const std::string eighteen(18, ',');
    EXPECT_EQ(eighteen, Lookup("1", 18));
    EXPECT_EQ(eighteen, Lookup("\xe9t\xe9", 18));
    EXPECT_EQ(eighteen, Lookup("qu", 18));  // no Q.TXT
    EXPECT_EQ("", Lookup("", 0));
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"header only", kHeader},
        {"two header lines", "LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\nthe 5"},
        {"no line ends", "the 5 they 4"},
    };
    for (const auto& f : files) {
        Write("T.TXT", f.bytes);
        EXPECT_EQ(",,,", Lookup("th", 3)) << f.name;
        EXPECT_EQ(",,,", Lookup("t", 3)) << f.name;
        EXPECT_EQ(",,,", Lookup("th", 3, 3)) << f.name;
    }
}

TEST_F(LookupTest, CountLimitsLeaveTheBufferAlone) {
    Write("T.TXT", WordList(kTWords));
    for (int count : {20, 21, -1, 1000000}) {
        char results[16] = "untouched";
        char letters[16] = "untouched";
        EXPECT_EQ(0, GetWordList("th", count, 0, results, (int)sizeof results, letters)) << count;
        EXPECT_STREQ("untouched", results);
        EXPECT_STREQ("untouched", letters);
    }
}

TEST_F(LookupTest, ResultTextIsCutToCapacity) {
    Write("T.TXT", WordList(kTWords));
    const struct {
        int capacity;
        const char* expected;
    } cases[] = {{1, ""}, {4, "the"}, {5, "the,"}, {9, "the,that"}, {10, "the,that,"}, {40, "the,that,this,they,then,"}};
    for (const auto& c : cases) {
        char results[64];
        memset(results, '#', sizeof results);
        EXPECT_EQ(1, GetWordList("th", 5, 0, results, c.capacity, nullptr));
        EXPECT_STREQ(c.expected, results) << c.capacity;
        EXPECT_EQ('#', results[c.capacity]) << "wrote past capacity " << c.capacity;
    }
    char untouched[4] = "abc";
    EXPECT_EQ(1, GetWordList("th", 5, 0, untouched, 0, nullptr));
    EXPECT_STREQ("abc", untouched);
}

TEST_F(LookupTest, SuffixMode) {
    Write("-.TXT", WordList({"-ing 40", "-ed 30", "-s 20", "-ly 10", "-ness 5"}));
    EXPECT_EQ("-ing,-ed,-s,", Lookup("-", 3));
    EXPECT_EQ("-ing,-ed,-s,", Lookup("-ab", 3));
    EXPECT_EQ("-ing,-ed,-s,-ly,-ness,,", Lookup("-", 6));
    EXPECT_EQ("-ly,-ness,,", Lookup("-", 3, 3));
    EXPECT_EQ("I,E,S,L,N,", NextLetters("-"));
    EXPECT_EQ("", NextLetters("-x"));
}

TEST_F(LookupTest, PagingAndItsWrap) {
    Write("T.TXT", WordList(kTWords));
    const LookupCase cases[] = {
        {"th", 2, 1, "the,that,"},   // skip below count: no further page
        {"th", 2, 2, "this,they,"},
        {"th", 2, 3, "this,they,"},
        {"th", 2, 4, "then,,"},
        {"th", 2, 6, "the,that,"},   // the fourth page starts over
        {"th", 5, 5, "the,that,this,they,then,"},  // an empty page falls back to the first
        {"the", 3, 3, "the,they,then,"},
        {"th", 3, -3, "the,that,this,"},
        {"th", 0, 5, ""},
        {"t", 2, 2, "too,,"},        // single character: on from the line after the cursor
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(c.expected, Lookup(c.prefix, c.count, c.skip)) << c.prefix << " " << c.count << " " << c.skip;
}

TEST_F(LookupTest, PagesRepeatOnceTheyStartOver) {
    // Pages of one word each: the, that, this, they, then, then the first again.
    Write("T.TXT", WordList(kTWords));
    const char* cycle[] = {"the,", "that,", "this,", "they,", "then,"};
    for (int skip = 0; skip < 12; skip++) EXPECT_EQ(cycle[skip % 5], Lookup("th", 1, skip)) << skip;
    EXPECT_EQ(cycle[1000000001 % 5], Lookup("th", 1, 1000000001));
    EXPECT_EQ(cycle[2147483647 % 5], Lookup("th", 1, 2147483647));
}

TEST_F(LookupTest, SingleCharacterGroups) {
    const struct {
        std::vector<std::string> lines;
        const char* expected;
    } cases[] = {
        // The first group's slot is taken by the best group, so it competes from there.
        {{"ta 5", "th 100", "to 50"}, "th,to,ta,,"},
        {{"ab 10", "ac 10", "ad 20"}, "ad,ac,ab,,"},
        // Groups whose entries all have frequency 0 count 1 and keep their first entry.
        {{"ab 0", "abc 0", "ac 0"}, "ab,ac,,,"},
        // More than eight digits count as 0; larger values count as the 16-bit maximum.
        {{"ab 5", "ac 123456789"}, "ab,ac,,,"},
        {{"ab 5", "ac 99999999"}, "ac,ab,,,"},
        {{"ab 65535", "ac 70000"}, "ab,ac,,,"},
        // The walk ends at the first entry of another initial.
        {{"tango 5", "Tx 9", "tz 20"}, "tango,,,,"},
        // A one-letter word is a group of its own with the space.
        {{"a 80", "an 70", "and 90", "as 20"}, "and,a,as,,"},
    };
    for (const auto& c : cases) {
        Write("A.TXT", WordList(c.lines));
        Write("T.TXT", WordList(c.lines));
        std::string prefix = c.lines[0].substr(0, 1);
        EXPECT_EQ(c.expected, Lookup(prefix.c_str(), 4)) << c.lines[0] << " ... " << c.lines.back();
    }
}

TEST_F(LookupTest, OnlyTwentySevenGroupsCount) {
    std::vector<std::string> lines;
    for (int g = 0; g < 28; g++) lines.push_back(std::string("a") + (char)('!' + g) + " " + std::to_string(g + 1));
    Write("A.TXT", WordList(lines));
    // The 28th group (frequency 28) is ignored; the 27th (27) leads.
    std::string expected;
    for (int g = 26; g >= 8; g--) expected += lines[g].substr(0, 2) + ",";
    EXPECT_EQ(expected, Lookup("a", 19));
}

TEST_F(LookupTest, LongPrefixesAndLines) {
    std::string word(297, 't');
    std::string tees(296, 't');
    // Lookups read 298 bytes of a line: the second entry's text ends at the space there.
    Write("T.TXT", WordList({word + " 5", tees + " " + std::string(4000, 'y') + " 7", "the 3"}));
    EXPECT_EQ(word + "," + tees + ",,", Lookup(tees.c_str(), 3));
    for (int length : {298, 299, 320, 399, 1500}) EXPECT_EQ(",,", Lookup(std::string(length, 't').c_str(), 2)) << length;
    // A single-character lookup takes the whole text, cut to the 299 bytes of a slot.
    EXPECT_EQ(tees + " yy,", Lookup("t", 1));
}

// A file saved by another editor: the same words whatever its line ends.
static std::string WithLineEnds(const std::string& crlf, const std::string& end) {
    std::string text;
    for (size_t k = 0; k < crlf.size(); k++) {
        if (crlf.compare(k, 2, "\r\n") == 0) {
            text += end;
            k++;
        } else {
            text += crlf[k];
        }
    }
    return text;
}

TEST_F(LookupTest, LineEndsOfOtherEditors) {
    const LookupCase cases[] = {
        {"th", 7, 0, "the,that,this,they,then,,,"}, {"the", 4, 0, "the,they,then,,"}, {"t", 5, 0, "the,to,time,tz,,"},
        {"to", 3, 0, "to,too,,"},                   {"th", 2, 2, "this,they,"},
    };
    const std::string crlf = WordList(kTWords) + "tz 1";
    for (const char* end : {"\r\n", "\n", "\r"}) {
        Write("T.TXT", WithLineEnds(crlf, end));
        for (const LookupCase& c : cases)
            EXPECT_EQ(c.expected, Lookup(c.prefix, c.count, c.skip)) << c.prefix << " with line end " << (int)end[0];
        EXPECT_EQ("E,A,I,", NextLetters("th")) << (int)end[0];
        EXPECT_EQ("tz,,", Lookup("tz", 2)) << "a last line without a line end, " << (int)end[0];
    }
    // Mixed line ends, an LF CR pair (two line ends, so an empty line between) and a CR
    // at the very end.
    Write("T.TXT", kHeader + std::string("the 5\nthat 4\rthis 3\n\rthy 2\r"));
    EXPECT_EQ("the,that,this,thy,,", Lookup("th", 5));
    EXPECT_EQ("the,,", Lookup("t", 2));
}

// One letter file (or the suffix list, for a prefix of "-") and a lookup in it.
struct FileLookupCase {
    std::vector<std::string> lines;
    const char* prefix;
    int count;
    const char* expected;
};

class FileLookupTest : public StoreTest {
protected:
    void Check(const std::vector<FileLookupCase>& cases) {
        for (const FileLookupCase& c : cases) {
            std::string file = c.prefix[0] == '-' ? "-.TXT" : "T.TXT";
            Write(file, WordList(c.lines));
            EXPECT_EQ(c.expected, Lookup(c.prefix, c.count)) << c.lines.back();
            Write(file, "");
        }
    }
};

TEST_F(FileLookupTest, EntriesWithControlCharactersAreNeverOffered) {
    Check({
        {{"the 9", std::string("th\0x 8", 6), "thy 7"}, "th", 3, "the,thy,,"},
        {{"the 9", "this\tis 8", "thy 7"}, "th", 3, "the,thy,,"},
        {{"the 9", "th\x01 8", "th\x7f 8", "thy 7"}, "th", 3, "the,thy,,"},
        // The frequency part may hold anything: it is no part of the word.
        {{"the 9\x01", "thy 7"}, "th", 3, "the,thy,,"},
        // A single letter: the group's best entry without a control character.
        {{"th\tx 90", "the 9", "to 5"}, "t", 3, "the,to,,"},
        {{"ta\x02 90", "to 5"}, "t", 3, "to,,,"},
        // As for a line without a space, the first step finds no word and the first slot stays empty.
        {{"-i\tng 9", "-ed 3"}, "-", 3, ",-ed,,"},
    });
    // Line breaks inside what used to be one entry are line ends now.
    Write("T.TXT", kHeader + Lines({"the 2", "th\r 4"}) + "thud\n 5\r");
    EXPECT_EQ("the,,,", Lookup("th", 3));
}

TEST_F(FileLookupTest, AWordIsOfferedOnce) {
    Check({
        // Added by hand at the end of an ordered file.
        {{"tea 9", "ten 4", "the 215", "tea 50"}, "te", 4, "tea,ten,,,"},
        {{"tea 9", "Tea 8", "TEA 50", "team 3"}, "te", 4, "tea,team,,,"},
        {{"the 215", "tea 9", "tEa 7"}, "t", 4, "the,tea,,,"},
        {{"-ing 9", "-ed 3", "-ING 2"}, "-", 4, "-ing,-ed,,,"},
    });
}

// Lookups of two or more characters against their definition, written plainly, over
// random files of letters in both cases, digits, spaces, hyphens and apostrophes.
static std::string Fold(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
    return folded;
}

static std::string LookupByDefinition(const std::vector<std::string>& lines, const std::string& prefix, int count,
                                      std::string* nextLetters) {
    size_t n = prefix.size();
    std::vector<std::string> all = {"LEAVE THIS SECTION ALONE!", "0 0 0 0 0 0 0 0 0 0 1 1 1",
                                    "--------------------------------------"};
    all.insert(all.end(), lines.begin(), lines.end());
    nextLetters->clear();
    for (const std::string& line : all) {
        if (line.compare(0, n, prefix) != 0 || line.size() < n) continue;
        char c = line.size() > n ? line[n] : '\r';
        if (c >= 'a' && c <= 'z') c = (char)(c - 32);
        if (c >= 'A' && nextLetters->find(c) == std::string::npos) *nextLetters += std::string(1, c) + ",";
    }
    size_t found = 0;
    for (size_t k = 0; k < lines.size(); k++) {
        std::string head = lines[k].substr(0, std::min<size_t>(297, n));
        if (Fold(head) == Fold(prefix)) { found = k; break; }
    }
    std::vector<std::string> slots(count);
    int i = 0;
    for (size_t k = found; k < lines.size() && i < count; k++) {
        std::string considered = lines[k].substr(0, 298);
        size_t space = considered.rfind(' ');
        std::string text = space == std::string::npos ? "" : considered.substr(0, space);
        bool word = !text.empty() && text.size() >= n && Fold(text.substr(0, n)) == Fold(prefix);
        // A word shown already is not shown again.
        for (int j = 0; j < i && word; j++) word = Fold(slots[j]) != Fold(text);
        if (word) slots[i] = text;
        if (word || i == 0) i++;
    }
    std::string result;
    for (const std::string& slot : slots) result += slot + ",";
    return result;
}

TEST_F(LookupTest, MatchesItsDefinition) {
    srand(4242);
    const char* alphabet = "tTtthHhrReEa 1-'";
    for (int round = 0; round < 300; round++) {
        std::vector<std::string> lines;
        int count = rand() % 30;
        for (int k = 0; k < count; k++) {
            std::string line = rand() % 6 ? "t" : "";
            int length = rand() % 7;
            for (int c = 0; c < length; c++) line += alphabet[rand() % strlen(alphabet)];
            if (rand() % 4) line += " " + std::to_string(rand() % 50);
            lines.push_back(line);
        }
        std::string prefix = rand() % 2 ? "t" : "T";
        int length = 1 + rand() % 3;
        for (int c = 0; c < length; c++) prefix += alphabet[rand() % 10];
        Write("T.TXT", WordList(lines));
        std::string expectedLetters;
        std::string expected = LookupByDefinition(lines, prefix, 6, &expectedLetters);
        char results[2000];
        char letters[300];
        ASSERT_EQ(1, GetWordList(prefix.c_str(), 6, 0, results, (int)sizeof results, letters));
        ASSERT_EQ(expected, results) << "round " << round << " prefix [" << prefix << "]";
        ASSERT_EQ(expectedLetters, letters) << "round " << round << " prefix [" << prefix << "]";
    }
}
