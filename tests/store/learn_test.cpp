// Learning and editing: TypedWord, UpdateWord and DeleteWord against small fixture files,
// checked byte for byte.
#include "store/vocabank.h"
#include "tests/store/store_fixture.h"

class LearnTest : public StoreTest {};

TEST_F(LearnTest, MissingFilesAreCreated) {
    EXPECT_EQ(1, TypedWord("zebra"));
    EXPECT_EQ(WordList({"zebra 1"}), Read("Z.TXT"));
    EXPECT_EQ(1, UpdateWord("quasar", 7));
    EXPECT_EQ(WordList({"quasar 7"}), Read("Q.TXT"));
    EXPECT_EQ(1, TypedWord("_under"));
    EXPECT_EQ(WordList({"_under 1"}), Read("_.TXT"));
    // Removing never creates a file.
    EXPECT_EQ(1, DeleteWord("yak"));
    EXPECT_FALSE(Exists("Y.TXT"));
}

TEST_F(LearnTest, ArgumentsWithoutAFile) {
    Write("-.TXT", WordList({"-ing 40"}));
    EXPECT_EQ(0, TypedWord(""));
    EXPECT_EQ(0, TypedWord(nullptr));
    EXPECT_EQ(0, UpdateWord("", 5));
    EXPECT_EQ(0, DeleteWord(""));
    for (const char* word : {"2nd", "-ing", "\xe9t\xe9", "'tis", "\\evil", " space"}) {
        EXPECT_EQ(1, TypedWord(word)) << word;
        EXPECT_EQ(1, UpdateWord(word, 3)) << word;
        EXPECT_EQ(1, DeleteWord(word)) << word;
    }
    EXPECT_EQ(WordList({"-ing 40"}), Read("-.TXT"));
    EXPECT_FALSE(Exists("\\.TXT"));
    EXPECT_FALSE(Exists(".TXT"));
}

TEST_F(LearnTest, TypedWordRaisesAndReorders) {
    Write("T.TXT", WordList({"the 215", "that 90", "this 60", "they 50", "then 4", "time 70", "to 180"}));
    TypedWord("The");
    EXPECT_EQ(WordList({"the 216", "that 90", "this 60", "they 50", "then 4", "time 70", "to 180"}), Read("T.TXT"));
    for (int k = 0; k < 47; k++) TypedWord("then");
    EXPECT_EQ(WordList({"the 216", "that 90", "this 60", "then 51", "they 50", "time 70", "to 180"}), Read("T.TXT"));
}

TEST_F(LearnTest, TheCap) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"cat 0", "cat 1"},         {"cat 41", "cat 42"},       {"cat 32000", "cat 32001"},
                 {"cat 32001", "cat 32001"}, {"cat 40000", "cat 32001"}, {"cat 2147483647", "cat 32001"},
                 {"cat -5", "cat -4"},       {"cat 9x", "cat 10"},       {"cat", "cat 1"}};
    for (const auto& c : cases) {
        Write("C.TXT", WordList({"cab 3", c.before, "cod 2"}));
        TypedWord("cat");
        std::string file = Read("C.TXT");
        EXPECT_NE(std::string::npos, file.find(std::string("\r\n") + c.after + "\r\n")) << c.before << ": " << file;
    }
}

TEST_F(LearnTest, CaseIsKeptOnRaise) {
    Write("M.TXT", WordList({"Monday 5", "may 9"}));
    TypedWord("monday");
    EXPECT_EQ(WordList({"may 9", "Monday 6"}), Read("M.TXT"));
    TypedWord("MAY");
    EXPECT_EQ(WordList({"may 10", "Monday 6"}), Read("M.TXT"));
}

TEST_F(LearnTest, PhrasesAreNotTheWord) {
    Write("G.TXT", WordList({"good morning 5", "good 3"}));
    TypedWord("good");
    EXPECT_EQ(WordList({"good morning 5", "good 4"}), Read("G.TXT"));
    TypedWord("good morning");
    EXPECT_EQ(WordList({"good morning 6", "good 4"}), Read("G.TXT"));
    DeleteWord("good");
    EXPECT_EQ(WordList({"good morning 6"}), Read("G.TXT"));
}

TEST_F(LearnTest, UpdateWord) {
    Write("T.TXT", WordList({"the 215", "then 4"}));
    UpdateWord("the", 5);
    EXPECT_EQ(WordList({"the 215", "then 4"}), Read("T.TXT"));
    Write("X.TXT", WordList({"xerox 9", "xenon 3", "xmas 4"}));
    UpdateWord("Xylophone", 12);
    EXPECT_EQ(WordList({"xerox 9", "xenon 3", "xmas 4", "xylophone 12"}), Read("X.TXT"));
    UpdateWord("xeric", 20);
    EXPECT_EQ(WordList({"xeric 20", "xerox 9", "xenon 3", "xmas 4", "xylophone 12"}), Read("X.TXT"));
}

TEST_F(LearnTest, DeleteWord) {
    Write("T.TXT", WordList({"the 215", "that 90", "they 50", "then 4"}));
    DeleteWord("THE");
    EXPECT_EQ(WordList({"that 90", "they 50", "then 4"}), Read("T.TXT"));
    DeleteWord("the");
    EXPECT_EQ(WordList({"that 90", "they 50", "then 4"}), Read("T.TXT"));
    Write("A.TXT", WordList({"a 80", "an 70"}));
    DeleteWord("a");
    EXPECT_EQ(WordList({"an 70"}), Read("A.TXT"));
    // A final entry without CR LF; deleting leaves the order of the rest alone.
    Write("Z.TXT", kHeader + Lines({"zulu 1", "zoo 9"}) + "zero 3");
    DeleteWord("zero");
    EXPECT_EQ(WordList({"zulu 1", "zoo 9"}), Read("Z.TXT"));
}

TEST_F(LearnTest, TwoLetterWordsAreInsertedBeforeTheNextGroup) {
    Write("G.TXT", WordList({"get 20", "good 30", "got 7", "great 9"}));
    TypedWord("go");
    EXPECT_EQ(WordList({"get 20", "good 30", "got 7", "go 1", "great 9"}), Read("G.TXT"));
    UpdateWord("gz", 4);  // no later group: appended
    EXPECT_EQ(WordList({"get 20", "good 30", "got 7", "go 1", "great 9", "gz 4"}), Read("G.TXT"));
    UpdateWord("ga", 2);
    EXPECT_EQ(WordList({"ga 2", "get 20", "good 30", "got 7", "go 1", "great 9", "gz 4"}), Read("G.TXT"));
}

TEST_F(LearnTest, OneLetterWordsAreAppendedUntilALongerWordReorders) {
    Write("A.TXT", WordList({"an 70", "as 20"}));
    TypedWord("a");
    EXPECT_EQ(WordList({"an 70", "as 20", "a 1"}), Read("A.TXT"));
    TypedWord("a");
    EXPECT_EQ(WordList({"an 70", "as 20", "a 2"}), Read("A.TXT"));
    TypedWord("and");
    EXPECT_EQ(WordList({"a 2", "an 70", "and 1", "as 20"}), Read("A.TXT"));
}

TEST_F(LearnTest, FinalLineWithoutLineEnd) {
    Write("T.TXT", kHeader + Lines({"then 4", "the 215"}) + "tall 3");
    TypedWord("tz");
    EXPECT_EQ(kHeader + Lines({"then 4", "the 215", "tall 3", "tz 1"}), Read("T.TXT"));
    // Once the line is ended it takes part in the order.
    TypedWord("top");
    EXPECT_EQ(WordList({"tall 3", "the 215", "then 4", "top 1", "tz 1"}), Read("T.TXT"));
    // Raising the final entry ends its line.
    Write("T.TXT", kHeader + Lines({"the 215", "then 4"}) + "toe 3");
    TypedWord("toe");
    EXPECT_EQ(WordList({"the 215", "then 4", "toe 4"}), Read("T.TXT"));
}

TEST_F(LearnTest, EmptyLineEndsTheSortedRegion) {
    // The region is ordered; lines after the empty line stay, and a new word goes to the end.
    Write("T.TXT", WordList({"then 4", "the 215", "tea 9"}) + Lines({"", "alpha 1"}) + "apex 2");
    UpdateWord("tin", 6);
    EXPECT_EQ(WordList({"tea 9", "the 215", "then 4", "", "alpha 1", "apex 2", "tin 6"}), Read("T.TXT"));
    // The insertion walk goes on past the empty line: a later group there takes the word.
    Write("T.TXT", WordList({"then 4", "the 215", "", "zulu 3"}));
    UpdateWord("tin", 6);
    EXPECT_EQ(WordList({"the 215", "then 4", "", "tin 6", "zulu 3"}), Read("T.TXT"));
    // A word behind the empty line is found there and raised in place.
    Write("T.TXT", WordList({"the 5", "", "tzar 8", "tar 1"}));
    TypedWord("tzar");
    EXPECT_EQ(WordList({"the 5", "", "tzar 9", "tar 1"}), Read("T.TXT"));
}

TEST_F(LearnTest, HeaderIsNeverChangedOrCompleted) {
    std::string header = "my own notes\r\n9 9 9\r\n===\r\n";
    Write("T.TXT", header + Lines({"the 5", "tea 9"}));
    TypedWord("the");
    UpdateWord("toe", 2);
    DeleteWord("tea");
    EXPECT_EQ(header + Lines({"the 6", "toe 2"}), Read("T.TXT"));
    const std::string incomplete[] = {"", "LEAVE THIS SECTION ALONE!\r\n0 0 0\r\nthe 5",
                                      "LEAVE THIS SECTION ALONE!\r\nthe 5\r\n"};
    for (const std::string& bytes : incomplete) {
        Write("T.TXT", bytes);
        // The change cannot be made, and the caller is told.
        EXPECT_EQ(0, TypedWord("the"));
        EXPECT_EQ(0, UpdateWord("toe", 2));
        EXPECT_EQ(0, DeleteWord("the"));
        EXPECT_EQ(0, TypedWord("to"));
        EXPECT_EQ(bytes, Read("T.TXT"));
    }
}

TEST_F(LearnTest, UnreadableFilesAreLeftAlone) {
    // UTF-16 (with and without a byte-order mark, either byte order): NUL bytes in the header.
    std::string little = "\xff\xfe", big = "\xfe\xff", bare;
    for (char c : WordList({"the 5", "then 4"})) {
        little += std::string(1, c) + '\0';
        big += std::string(1, '\0') + c;
        bare += std::string(1, c) + '\0';
    }
    for (const std::string& bytes : {little, big, bare}) {
        Write("T.TXT", bytes);
        EXPECT_EQ(0, TypedWord("the"));
        EXPECT_EQ(0, UpdateWord("tea", 3));
        EXPECT_EQ(0, DeleteWord("then"));
        EXPECT_EQ(",,", Lookup("th", 2));
        EXPECT_EQ(bytes, Read("T.TXT"));
    }
}

TEST_F(LearnTest, LineEndsOfOtherEditorsBecomeCrLf) {
    const struct {
        std::string before;
        const char* word;
        std::string after;
    } cases[] = {
        // The header keeps its bytes; every line after it ends in CR LF once a change is written.
        {"H1\nH2\nH3\nthe 215\nthat 90\nthen 4\n", "then", "H1\nH2\nH3\n" + Lines({"the 215", "that 90", "then 5"})},
        {"H1\rH2\rH3\rthe 215\rthat 90\rtoe 3", "toe", "H1\rH2\rH3\r" + Lines({"the 215", "that 90", "toe 4"})},
        {kHeader + std::string("the 215\nthat 90\r\rtea 1\r\n"), "tin",
         kHeader + Lines({"the 215", "that 90", "", "tea 1", "tin 1"})},
        // An LF file learning a new word: one line each, in order.
        {kHeader + std::string("the 215\nthen 4\n"), "thaw", WordList({"the 215", "then 4", "thaw 1"})},
    };
    for (const auto& c : cases) {
        Write("T.TXT", c.before);
        EXPECT_EQ(1, TypedWord(c.word));
        EXPECT_EQ(c.after, Read("T.TXT")) << c.before;
    }
    // No change, nothing written: the file keeps its own line ends.
    std::string unix = kHeader + std::string("the 215\nthen 4\n");
    Write("T.TXT", unix);
    EXPECT_EQ(1, UpdateWord("the", 3));
    EXPECT_EQ(1, DeleteWord("tzar"));
    EXPECT_EQ(unix, Read("T.TXT"));
    // A lone CR or LF never ends up inside an entry that learning writes.
    Write("T.TXT", kHeader + std::string("the\r215\r\n"));
    EXPECT_EQ(1, TypedWord("the"));
    EXPECT_EQ(WordList({"215", "the 1", "the"}), Read("T.TXT"));
}

TEST_F(LearnTest, AWordAddedByHandIsRaisedWhereItStands) {
    std::vector<std::string> sorted = {"tea 9", "ten 4", "the 215", "then 4"};
    std::vector<std::string> edited = sorted;
    edited.push_back("tea 50");
    Write("T.TXT", WordList(edited));
    EXPECT_EQ(1, TypedWord("tea"));
    // The first entry that holds it is raised and ordered; no third copy comes.
    EXPECT_EQ(WordList({"tea 50", "tea 10", "ten 4", "the 215", "then 4"}), Read("T.TXT"));
    EXPECT_EQ("tea,ten,,,", Lookup("te", 4));

    // Out of order and alone: found at the end, not inserted at its place.
    Write("T.TXT", WordList({"ten 4", "the 215", "then 4", "tea 50"}));
    EXPECT_EQ(1, TypedWord("Tea"));
    EXPECT_EQ(WordList({"tea 51", "ten 4", "the 215", "then 4"}), Read("T.TXT"));
    EXPECT_EQ(1, UpdateWord("tea", 3));
    EXPECT_EQ(WordList({"tea 51", "ten 4", "the 215", "then 4"}), Read("T.TXT"));
    // Behind an empty line, and a two-letter word past its insertion point.
    Write("T.TXT", WordList({"the 215", "", "to 3"}));
    EXPECT_EQ(1, TypedWord("to"));
    EXPECT_EQ(WordList({"the 215", "", "to 4"}), Read("T.TXT"));
    Write("G.TXT", WordList({"get 20", "good 30", "great 9", "go 2"}));
    EXPECT_EQ(1, TypedWord("go"));
    EXPECT_EQ(WordList({"get 20", "good 30", "great 9", "go 3"}), Read("G.TXT"));
}

TEST_F(LearnTest, DeleteWordRemovesEveryCopy) {
    Write("T.TXT", WordList({"tea 9", "ten 4", "Tea 3", "the 215", "tea 50", "team 2"}));
    EXPECT_EQ(1, DeleteWord("TEA"));
    EXPECT_EQ(WordList({"ten 4", "the 215", "team 2"}), Read("T.TXT"));
    EXPECT_EQ("ten,team,,,", Lookup("te", 4));
}

TEST_F(LearnTest, ControlCharactersAreRefused) {
    Write("T.TXT", WordList({"the 5"}));
    for (const char* word : {"t\tab", "te\x01", "ta\x7f", "tea\x1b"}) {
        EXPECT_EQ(1, TypedWord(word)) << word;
        EXPECT_EQ(1, UpdateWord(word, 3)) << word;
        EXPECT_EQ(1, DeleteWord(word)) << word;
    }
    EXPECT_EQ(WordList({"the 5"}), Read("T.TXT"));
}

TEST_F(LearnTest, LongWords) {
    std::string longest = "w" + std::string(258, 'o');  // 259 characters: the most a word holds
    TypedWord(longest.c_str());
    TypedWord(longest.c_str());
    EXPECT_EQ(WordList({longest + " 2"}), Read("W.TXT"));
    std::string tooLong = longest + "s";
    EXPECT_EQ(1, TypedWord(tooLong.c_str()));
    EXPECT_EQ(1, UpdateWord((tooLong + std::string(140, 'x')).c_str(), 5));
    EXPECT_EQ(1, DeleteWord(tooLong.c_str()));
    EXPECT_EQ(WordList({longest + " 2"}), Read("W.TXT"));
    DeleteWord(longest.c_str());
    EXPECT_EQ(kHeader, Read("W.TXT"));
}

TEST_F(LearnTest, LineBreaksInAWordAreRefused) {
    Write("T.TXT", WordList({"the 5"}));
    for (const char* word : {"the\r\ntea 99", "tea\n", "t\r"}) {
        EXPECT_EQ(1, TypedWord(word));
        EXPECT_EQ(1, UpdateWord(word, 3));
    }
    EXPECT_EQ(WordList({"the 5"}), Read("T.TXT"));
}

TEST_F(LearnTest, ModulePath) {
    EXPECT_EQ(0, UpdateModulePath(""));
    EXPECT_EQ(0, UpdateModulePath(nullptr));
    TypedWord("kiwi");  // still the fixture's folder
    EXPECT_EQ(WordList({"kiwi 1"}), Read("K.TXT"));

    // A bare file name: names resolve against the current folder.
    std::string other = MakeTempFolder();
    std::string previous = CurrentFolder();
    ASSERT_TRUE(ChangeFolder(other));
    EXPECT_EQ(1, UpdateModulePath("Lexora.ini"));
    TypedWord("kiwi");
    ASSERT_TRUE(ChangeFolder(previous));
    FILE* f = fopen((other + "K.TXT").c_str(), "rb");
    EXPECT_TRUE(f != nullptr);
    if (f) fclose(f);
    RemoveFolder(other);

    // A folder too long for any word file name: nothing is read or written anywhere.
    std::string deep = folder + std::string(300, 'd') + "\\Lexora.ini";
    EXPECT_EQ(1, UpdateModulePath(deep.c_str()));
    EXPECT_EQ(",,", Lookup("ki", 2));
    ASSERT_EQ(1, UpdateModulePath(PathOf("Lexora.ini").c_str()));
    EXPECT_EQ("kiwi,,", Lookup("ki", 2));
}
