// The internal operations: ordering a file, entry parsing, file names and the collation
// that both builds share on ordinary word lists.
#include <algorithm>
#include <stdlib.h>
#include <string.h>

#include "store/platform.h"
#include "store/wordfile.h"
#include "tests/store/store_fixture.h"

class WordFileTest : public StoreTest {
protected:
    // Runs one ordering on a scratch file and returns its bytes. The result of SortWordFile is not
    // checked, so a file it declines to order simply comes back unchanged. The default word is
    // long enough to let the ordering run.
    std::string Sorted(const std::string& bytes, const char* word = "word") {
        Write("S.TXT", bytes);
        SortWordFile(PathOf("S.TXT").c_str(), word);
        return Read("S.TXT");
    }
};

// Lines are first put in collation order, then each run sharing its first two bytes is ordered by
// falling frequency. In the first case all four lines start with "th", so 215, 90, 60, 4 decides;
// in the second each line has its own pair, so te, th, ti, to decides and the frequencies play no
// part.
TEST_F(WordFileTest, OrderingTwoSteps) {
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {{"then 4", "the 215", "that 90", "this 60"}, {"the 215", "that 90", "this 60", "then 4"}},
        {{"to 180", "time 70", "the 215", "tea 2"}, {"tea 2", "the 215", "time 70", "to 180"}},
        // Hand-edited frequencies above the cap are read as they stand.
        {{"the 30000", "thy 40000"}, {"thy 40000", "the 30000"}},
        // Phrases sort as whole lines and join their group.
        {{"thanks 2", "thank you 12", "thank 3"}, {"thank you 12", "thank 3", "thanks 2"}},
        // A one-letter word is the group of the letter and the space.
        {{"and 90", "an 70", "a 80", "as 20"}, {"a 80", "and 90", "an 70", "as 20"}},
        // A hyphen or apostrophe as second character splits a group into two runs.
        {{"aha 2", "a-ha 1", "ah 3"}, {"ah 3", "a-ha 1", "aha 2"}},
        {{"were 4", "we're 2", "we 3", "wet 9"}, {"wet 9", "were 4", "we 3", "we're 2"}},
        {{"co-op 5", "coop 3", "cow 1"}, {"co-op 5", "coop 3", "cow 1"}},
        // Lines without a space count as frequency 0.
        {{"bee", "be 5", "bed 2"}, {"be 5", "bed 2", "bee"}},
        // Equal frequencies keep the collation order.
        {{"dog 3", "do 3", "dot 3"}, {"do 3", "dog 3", "dot 3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WordList(c.after), Sorted(WordList(c.before))) << c.before[0];
        // Ordering a file that is already in order must change nothing.
        EXPECT_EQ(WordList(c.after), Sorted(WordList(c.after))) << "stable: " << c.after[0];
    }
}

TEST_F(WordFileTest, RegionEndsAtAnEmptyLineOrAFinalLineWithoutLineEnd) {
    // The empty first string is the line that ends the region. The entries after it are out of
    // order on purpose, so sorting past it would show.
    std::string tail = Lines({"", "zulu 3", "alpha 1"}) + "beta 2";
    std::string sorted = Sorted(WordList({"then 4", "the 215", "tea 9"}) + tail);
    EXPECT_EQ(WordList({"tea 9", "the 215", "then 4"}) + tail, sorted);
    // "tall 3" would sort before "the 215", but without a line end it is not part of the region
    // and stays last.
    EXPECT_EQ(kHeader + Lines({"the 215", "then 4"}) + "tall 3", Sorted(kHeader + Lines({"then 4", "the 215"}) + "tall 3"));
    // An empty fourth line leaves the region empty.
    std::string empty = kHeader + Lines({"", "then 4", "the 215"});
    EXPECT_EQ(empty, Sorted(empty));
}

TEST_F(WordFileTest, NothingHappensForShortWordsOrBadFiles) {
    std::string unsorted = WordList({"then 4", "the 215"});
    // Words of fewer than three characters leave the file as it is; "abc" below is the shortest
    // that has it ordered.
    for (const char* word : {"", "a", "ab"}) EXPECT_EQ(unsorted, Sorted(unsorted, word)) << word;
    EXPECT_EQ(WordList({"the 215", "then 4"}), Sorted(unsorted, "abc"));
    // The first two have fewer than three complete lines, so no header. In the third, "then 4" is
    // the last header line, which leaves a single unterminated entry and nothing to order.
    for (const std::string& bytes : {std::string(""), std::string("then 4\r\nthe 215\r\n"),
                                     std::string("a\r\nb\r\nthen 4\r\nthe 215")}) {
        EXPECT_EQ(bytes, Sorted(bytes)) << bytes;
    }
    // A missing file is reported as 0 and must not be created by the attempt.
    EXPECT_EQ(0, SortWordFile(PathOf("NONE.TXT").c_str(), "word"));
    EXPECT_FALSE(Exists("NONE.TXT"));
    EXPECT_EQ(0, SortWordFile(nullptr, "word"));
    EXPECT_EQ(0, SortWordFile(PathOf("S.TXT").c_str(), nullptr));
}

// The lines after the header, each with its own line end (a last one without).
static std::vector<std::string> LinesWithEnds(const std::string& bytes) {
    std::vector<std::string> lines;
    // If there is no header the offset is -1, which becomes a huge size_t; the loop then does not
    // run and the result is empty.
    size_t pos = (size_t)FirstEntryOffset(bytes.c_str(), (int)bytes.size());
    while (pos < bytes.size()) {
        // Splits at CR LF, a lone CR or a lone LF. "ta\r 2\r\n" therefore gives two lines, "ta\r"
        // and " 2\r\n".
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        else end += bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

TEST_F(WordFileTest, HandEditedLinesKeepEveryByte) {
    // The explicit length keeps the bytes after the NUL; without it the string would stop at "tx".
    std::string nul("tx\0y 4", 6);
    std::string bytes = kHeader + Lines({"tz 1", nul, "ta\r 2", std::string(3000, 't') + " 9", "tb\n 3"});
    std::string sorted = Sorted(bytes);
    ASSERT_EQ(bytes.size(), sorted.size());
    EXPECT_EQ(kHeader, sorted.substr(0, kHeaderSize));
    // A lone CR or LF ends a line too. The texts move; every place keeps its line end.
    std::vector<std::string> before = LinesWithEnds(bytes), after = LinesWithEnds(sorted);
    // Five strings go in, but the lone CR in "ta\r 2" and the lone LF in "tb\n 3" each split one,
    // which makes seven lines.
    ASSERT_EQ(7u, before.size());
    ASSERT_EQ(7u, after.size());
    std::vector<std::string> textsBefore, textsAfter;
    for (size_t k = 0; k < 7; k++) {
        size_t end = before[k].find_first_of("\r\n"), end2 = after[k].find_first_of("\r\n");
        EXPECT_EQ(before[k].substr(end), after[k].substr(end2)) << "the line end of place " << k;
        textsBefore.push_back(before[k].substr(0, end));
        textsAfter.push_back(after[k].substr(0, end2));
    }
    // Sorting both sides compares the texts as a collection: none lost, doubled or altered,
    // whatever order the store chose.
    std::sort(textsBefore.begin(), textsBefore.end());
    std::sort(textsAfter.begin(), textsAfter.end());
    EXPECT_EQ(textsBefore, textsAfter);
    EXPECT_NE(std::string::npos, sorted.find(nul));
}

TEST_F(WordFileTest, OtherLineEnds) {
    // Each place keeps its line end; an empty line ends the region whatever its end.
    const struct {
        // Whole file contents rather than lists of lines, because WordList can only produce CR LF.
        std::string before;
        std::string after;
    } cases[] = {
        {kHeader + std::string("then 4\nthe 215\ntea 9\n"), kHeader + std::string("tea 9\nthe 215\nthen 4\n")},
        {kHeader + std::string("then 4\rthe 215\rtea 9\r"), kHeader + std::string("tea 9\rthe 215\rthen 4\r")},
        {kHeader + std::string("then 4\nthe 215\r\ntea 9\r"), kHeader + std::string("tea 9\nthe 215\r\nthen 4\r")},
        {kHeader + std::string("then 4\nthe 215\n\nzoo 1\nape 2\n"), kHeader + std::string("the 215\nthen 4\n\nzoo 1\nape 2\n")},
        {kHeader + std::string("then 4\r\nthe 215\r\rzoo 1\rape 2"), kHeader + std::string("the 215\r\nthen 4\r\rzoo 1\rape 2")},
        // A lone CR last in the region stays apart from the LF of the empty line after it.
        {kHeader + std::string("b 2\ra 1\n\nzoo 1"), kHeader + std::string("a 1\rb 2\n\nzoo 1")},
        {kHeader + std::string("then 4\nthe 215\ntall 3"), kHeader + std::string("the 215\nthen 4\ntall 3")},
        // A header with LF line ends.
        {"LEAVE THIS SECTION ALONE!\n0 0 0\n---\nthen 4\nthe 215\n", "LEAVE THIS SECTION ALONE!\n0 0 0\n---\nthe 215\nthen 4\n"},
    };
    // In the mixed case, "then 4" and "tea 9" swap places, yet the first place still ends in LF
    // and the last in CR.
    for (const auto& c : cases) EXPECT_EQ(c.after, Sorted(c.before)) << c.before;
}

// Leading blanks and one sign are accepted, digits are read up to the first other character, and
// no digits give 0. Values beyond the range of int stop at its limits: 99999999999 reads as
// 2147483647.
TEST(EntryParsing, Frequency) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"215", 215},  {" 12", 12},   {"+7", 7},     {"-3", -3},   {"12abc", 12},
                 {"abc", 0},    {"", 0},       {"007", 7},    {"\t9", 9},   {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}, {"2147483648", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(c.expected, ParseDecimal(c.text, (int)strlen(c.text))) << c.text;
}

// The last space divides text from frequency, so "thank you 12" has 9 bytes of text and frequency
// 12. Without a space both are 0, and a trailing space leaves an empty number, which also counts
// as 0.
TEST(EntryParsing, TextAndLines) {
    const struct {
        const char* line;
        int textLength;
        int frequency;
    } cases[] = {{"the 215", 3, 215}, {"thank you 12", 9, 12}, {"btw==by the way 1", 15, 1},
                 {"nospace", 0, 0},   {" 5", 0, 5},            {"trailing ", 8, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.textLength, EntryTextLength(c.line, (int)strlen(c.line))) << c.line;
        EXPECT_EQ(c.frequency, EntryFrequency(c.line, (int)strlen(c.line))) << c.line;
    }
    // The third line has no line end, so the header is incomplete and there is no first entry.
    EXPECT_EQ(-1, FirstEntryOffset("a\r\nb\r\nc", 7));
}

// The lines a walk visits (NextLineOffset), each as start-end-size of its line end.
static std::string Walk(const std::string& entries) {
    std::string data = kHeader + entries;
    std::vector<char> buffer(data.begin(), data.end());
    // The scanning functions work on a buffer with kSpareBytes zero bytes behind the data. The
    // length passed to them leaves those bytes out.
    buffer.resize(data.size() + kSpareBytes, 0);
    int length = (int)data.size();
    std::string walked;
    for (int pos = FirstEntryOffset(buffer.data(), length); pos >= 0; pos = NextLineOffset(buffer.data(), length, pos)) {
        int end = LineEndOffset(buffer.data(), length, pos);
        // Offsets are counted from the end of the header. For "a 1\r\nb 2\r\n" the first line
        // covers 0 to 3 with an end of 2 bytes, so the next starts at 5.
        walked += std::to_string(pos - kHeaderSize) + "-" + std::to_string(end - kHeaderSize) + "+" +
                  std::to_string(LineEndSize(buffer.data(), length, end)) + " ";
    }
    return walked;
}

// The walk passes over empty lines, as "2-2+1" shows, though an empty line ends the region for
// ordering. A remainder of two bytes after the last line end counts as a line, a single byte does
// not.
TEST(EntryParsing, LineEnds) {
    const struct {
        std::string entries;
        const char* lines;
    } cases[] = {
        {"a 1\r\nb 2\r\n", "0-3+2 5-8+2 "},
        {"a 1\nb 2\n", "0-3+1 4-7+1 "},
        {"a 1\rb 2\r", "0-3+1 4-7+1 "},
        {"a 1\r\nb\rc 2\r\nx", "0-3+2 5-6+1 7-10+2 "},  // one byte after the last line end: no line
        {"a 1\r\nb\rc 2\r\nxy", "0-3+2 5-6+1 7-10+2 12-14+0 "},
        {"a\n\rb 2", "0-1+1 2-2+1 3-6+0 "},            // LF CR: two line ends, an empty line between
        {"a\r\r\nb 2", "0-1+1 2-2+2 4-7+0 "},
        {"a 1", "0-3+0 "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.lines, Walk(c.entries)) << c.entries;
}

TEST(EntryParsing, Decimal) {
    // The longest value, -2147483648, takes 11 characters. The string below is built from the
    // returned count, so it does not rely on a terminator.
    char digits[12];
    for (int value : {0, 7, 32001, -45, 2147483647, -2147483647 - 1}) {
        int n = FormatDecimal(value, digits, sizeof digits);
        EXPECT_EQ(std::to_string(value), std::string(digits, (size_t)n));
    }
}

TEST(FileNames, ByFirstCharacter) {
    // The last part of the path is dropped and the folder kept; a backslash must count as a
    // separator here whatever the platform.
    ASSERT_EQ(1, SetWordFolder("C:\\words\\Lexora.ini"));
    const struct {
        const char* word;
        const char* name;
    } cases[] = {{"dog", "C:\\words\\D.TXT"}, {"Dog", "C:\\words\\D.TXT"}, {"_x", "C:\\words\\_.TXT"},
                 {"[x", "C:\\words\\[.TXT"},  {"~", "C:\\words\\~.TXT"},   {"2nd", nullptr},
                 {"-ing", nullptr},           {"'tis", nullptr},          {"\xe9t\xe9", nullptr},
                 {"\\x", nullptr},            {"", nullptr},              {"@home", nullptr}};
    // Letters give their capital, and '_', '[' and '~' name a file as they are. Digits, '-', the
    // apostrophe, '@', a backslash, bytes above ASCII and the empty word have no file, marked by
    // nullptr.
    for (const auto& c : cases) {
        char name[kFolderSize] = "";
        int named = WordFileName(c.word, name, (int)sizeof name);
        EXPECT_EQ(c.name != nullptr, named != 0) << c.word;
        if (c.name && named) {
            EXPECT_STREQ(c.name, name);
        }
    }
    char name[kFolderSize];
    // A word starting with a hyphen has no file through WordFileName; "-.TXT" is reached only by
    // this separate call.
    ASSERT_EQ(1, SuffixListFileName(name, (int)sizeof name));
    EXPECT_STREQ("C:\\words\\-.TXT", name);
    // The longest folder that still leaves room for "X.TXT" in 259 characters.
    std::string folder(253, 'f');
    SetWordFolder((folder + "\\x.ini").c_str());
    EXPECT_EQ(1, WordFileName("dog", name, (int)sizeof name));
    EXPECT_EQ(259u, strlen(name));
    SetWordFolder((folder + "f\\x.ini").c_str());
    EXPECT_EQ(0, WordFileName("dog", name, (int)sizeof name));
    EXPECT_EQ(0, SetWordFolder(""));
    // A path without a separator is accepted and yields bare file names, relative to the current
    // folder.
    EXPECT_EQ(1, SetWordFolder("bare.ini"));
    EXPECT_EQ(1, WordFileName("dog", name, (int)sizeof name));
    EXPECT_STREQ("D.TXT", name);
}

// Orders both builds agree on (measured with lstrcmpA under Wine).
TEST(Collation, OrdinaryWordLists) {
    // Each list is in strictly rising order. Hyphen and apostrophe weigh less than the characters
    // that follow: "ab 1", "ab' 1", "ab- 1", "a'b 1" and "a-b 1" all come before "ab 3".
    const std::vector<std::vector<const char*>> orders = {
        {"a", "a 10", "A 5", "a 8", "a 80", "ab", "ab 1", "ab' 1", "ab- 1", "a'b 1", "a-b 1", "ab 3", "Ab 5",
         "ab 7", "abc", "abc 1", "abC 1", "aBc 1", "ABC 1", "ah 3", "a-ha 1", "aha 2", "an 70"},
        {"btw 4", "btw==by the way 1", "coop 3", "co-op 3", "coop 5", "co-op 5", "don 2", "dont 4", "don't 4",
         "-ed 3", "-ing 40", "thank 3", "thank you 12", "thanks 2", "that 90", "the 100", "the 215", "the 22",
         "the 99", "then 4", "they 50", "this 60", "tis 1", "'tis 2", "we 3", "were 2", "we're 2", "were 4"},
        {"x 1", "x y 1", "x! 1", "x# 1", "x( 1", "x, 1", "x. 1", "x: 1", "x? 1", "x@ 1", "x[ 1", "x_ 1", "x~ 1",
         "x+ 1", "x< 1", "x=y 1", "x> 1", "x0 1", "x9 1", "xa 1", "xe 1", "xf 1", "xz 1", "xZ 1"},
    };
    for (const auto& order : orders)
        for (size_t k = 0; k + 1 < order.size(); k++) {
            // Neighbours are tested in both directions, so a comparison that gives a fixed sign or
            // 0 for different lines fails.
            EXPECT_LT(CollateText(order[k], order[k + 1]), 0) << order[k] << " < " << order[k + 1];
            EXPECT_GT(CollateText(order[k + 1], order[k]), 0) << order[k + 1] << " > " << order[k];
            EXPECT_LT(CompareEntryLines(order[k], order[k + 1]), 0) << order[k] << " < " << order[k + 1];
        }
    EXPECT_EQ(0, CollateText("same 1", "same 1"));
    EXPECT_EQ(0, CollateTextNoCase("The 5", "tHE 5"));
    // Ignoring case does not mean ignoring punctuation: the hyphen still tells the two apart.
    EXPECT_NE(0, CollateTextNoCase("co-op", "coop"));
    // Bytes e9 and c9 are the small and capital form of one accented letter in the Western 8-bit
    // code page, so case mapping has to reach beyond ASCII.
    char text[] = "Hello World \xe9\xc9 123";
    UpperText(text, (int)strlen(text));
    EXPECT_STREQ("HELLO WORLD \xc9\xc9 123", text);
    LowerText(text, (int)strlen(text));
    EXPECT_STREQ("hello world \xe9\xe9 123", text);
}

// The byte scan that settles most comparisons agrees with the platform's collation.
TEST(Collation, ShortcutsAgreeWithTheCollation) {
    const char alphabet[] = "aAbBzZ 09-'!=\xe9\x01";
    // A fixed seed repeats the same pairs on each run with the same C library, so a failure can be
    // reproduced.
    srand(12345);
    char a[8], b[8];
    for (int round = 0; round < 200000; round++) {
        // Lengths run from 0 to 6, which leaves room for the terminator in 8 bytes and includes
        // empty strings.
        int na = rand() % 7, nb = rand() % 7;
        for (int k = 0; k < na; k++) a[k] = alphabet[rand() % (sizeof alphabet - 1)];
        // About one position in three copies the byte of the other string, so that many pairs
        // share a beginning and differ late, where a shortcut is easiest to get wrong.
        for (int k = 0; k < nb; k++) b[k] = rand() % 3 == 0 && k < na ? a[k] : alphabet[rand() % (sizeof alphabet - 1)];
        a[na] = 0;
        b[nb] = 0;
        int full = CollateText(a, b);
        int fast = CompareEntryLines(a, b);
        // Only the signs have to agree; the two functions may return different magnitudes.
        ASSERT_EQ(full < 0, fast < 0) << "[" << a << "] [" << b << "]";
        ASSERT_EQ(full > 0, fast > 0) << "[" << a << "] [" << b << "]";
        int same = CollateTextNoCase(a, b) == 0;
        ASSERT_EQ(same, EqualsIgnoringCase(a, na, b, nb)) << "[" << a << "] [" << b << "]";
    }
}

// The ordering against its definition, written plainly: sort the lines by collation, then
// each run of lines sharing their first two bytes by frequency (equal ones keep their
// order). Random files of ordinary and of odd lines.
static std::vector<std::string> ByDefinition(std::vector<std::string> lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return CollateText(a.c_str(), b.c_str()) < 0; });
    // Runs are made of neighbours in collation order, not of every line with the same two bytes:
    // "ah 3", "a-ha 1", "aha 2" are three runs, because the hyphen line stands between the others.
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = start + 1;
        while (end < lines.size() && lines[end][0] == lines[start][0] && lines[end][1] == lines[start][1]) end++;
        // Falling frequency; the stable sort leaves ties in the collation order of the first step.
        std::stable_sort(lines.begin() + (long)start, lines.begin() + (long)end, [](const std::string& a, const std::string& b) {
            return EntryFrequency(a.c_str(), (int)a.size()) > EntryFrequency(b.c_str(), (int)b.size());
        });
        start = end;
    }
    return lines;
}

TEST(Ordering, MatchesItsDefinition) {
    srand(777);
    const char* plain = "aaeeiioostthrnd";
    const char* odd = "aeitAT-' =0";
    for (int round = 0; round < 400; round++) {
        // Even rounds use plain letters only, odd rounds mix in capitals, punctuation, spaces and
        // digits.
        bool ordinary = round % 2 == 0;
        std::vector<std::string> lines;
        int count = 2 + rand() % 40;
        for (int k = 0; k < count; k++) {
            std::string text;
            int length = 1 + rand() % 6;
            for (int c = 0; c < length; c++) {
                // The condition groups as (ordinary or the bracket) before the question mark. In
                // odd rounds the first two characters, which decide the run, come from the odd
                // set, and later ones from either.
                const char* from = ordinary || (c > 1 && rand() % 2) ? plain : odd;
                text += from[rand() % strlen(from)];
            }
            if (ordinary && rand() % 8 == 0) text += " you";
            // Only six frequencies for up to 41 lines make ties common, which tests that equal
            // ones keep their order. The added space and digit also mean that no line is empty, so
            // the region does not end early.
            lines.push_back(text + " " + std::to_string(rand() % 6));
        }
        std::string bytes = kHeader + Lines(lines);
        std::vector<char> buffer(bytes.begin(), bytes.end());
        buffer.resize(bytes.size() + kSpareBytes, 0);
        ASSERT_EQ(1, SortRegion(buffer.data(), (int)bytes.size()));
        // The header is part of the comparison, so a sort that touched it would fail too.
        ASSERT_EQ(kHeader + Lines(ByDefinition(lines)), std::string(buffer.data(), bytes.size())) << "round " << round;
    }
}

// The readability rule Lexora's start-up shares with the store.
TEST(WordFileCheck, WhichFilesCanBeRead) {
    std::string utf16;
    // A zero after each byte gives the UTF-16 little-endian form of the same list.
    for (char c : WordList({"the 5"})) utf16 += std::string(1, c) + '\0';
    const struct {
        std::string bytes;
        // Offset just past the third line end, or -1 for a file that cannot be read. "A\r\nB\nC\r"
        // takes 3, 2 and 2 bytes, hence 7. A NUL within the first three lines rejects the file, as
        // does a third line that is not ended.
        int firstEntry;
    } cases[] = {
        {WordList({"the 5"}), kHeaderSize},
        {kHeader, kHeaderSize},
        {"A\nB\nC\nthe 5\n", 6},
        {"A\rB\rC\rthe 5", 6},
        {"A\r\nB\nC\rthe 5", 7},
        {"\xef\xbb\xbf" + WordList({"the 5"}), kHeaderSize + 3},  // UTF-8 with its mark: 8-bit text
        {std::string("A\nB\nC\nth\0e 5\n", 13), 6},  // a NUL in an entry is the entry's affair
        {"", -1},
        {"LEAVE THIS SECTION ALONE!", -1},
        {"LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\n----", -1},
        {"A\nB\n", -1},
        {std::string("A\nB\0x\nC\n", 8), -1},
        {"\xff\xfe" + utf16, -1},
        {utf16, -1},
        {std::string(1, '\0') + "A\nB\nC\n", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.firstEntry, WordListHeaderEnd(c.bytes.data(), (int)c.bytes.size())) << c.bytes;
    EXPECT_EQ(-1, WordListHeaderEnd(nullptr, 0));
}
