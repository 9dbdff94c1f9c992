// Reading a word list file in pieces: the lines are the same whatever the piece size, line
// ends of every kind and a CR LF split between two pieces included.
#include "shared/word_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Feeds word list text to a line reader in pieces, compares the entries it hands out, and then
// checks how one entry line is split into word and frequency. The reader starts zeroed and carries
// its state from one ReadEntryPiece call to the next, so the pieces have to go through the same
// reader in file order. EndEntryPieces must follow the last piece, or a final line without a line
// end would be lost. Three header lines come before the entries; kHead supplies them.
static const std::string kHead = "LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\n---\r\n";

// Cuts the file into equal pieces, the last one shortened to what is left: 10 characters in pieces
// of 3 go in as 3, 3, 3 and 1. An empty file gives no piece at all, only the closing call.
static std::vector<std::string> ReadInPieces(const std::string& file, int piece) {
    std::vector<std::string> lines;
    EntryLineReader reader = {};
    // Copies each line by its length, so the result does not depend on a terminator or on how long
    // the reader keeps the text.
    auto take = [&](const char* line, int length) { lines.push_back(std::string(line, length)); };
    for (size_t at = 0; at < file.size(); at += piece)
        ReadEntryPiece(&reader, file.data() + at, (int)std::min<size_t>(piece, file.size() - at), take);
    EndEntryPieces(&reader, take);
    return lines;
}

struct PieceCase {
    const char* what;
    std::string file;
    std::vector<std::string> entries;
};

TEST(WordEntries, EveryPieceSizeGivesTheSameEntries) {
    std::string longLine(350, 'w');
    const PieceCase cases[] = {
        {"CR LF", kHead + "the 215\r\nthat 90\r\n", {"the 215", "that 90"}},
        {"LF only", "h\n0\n-\nthe 215\nthat 90\n", {"the 215", "that 90"}},
        {"CR only", "h\r0\r-\rthe 215\rthat 90\r", {"the 215", "that 90"}},
        {"mixed", "h\r\n0\n-\rthe 215\n\rthat 90\r\n", {"the 215", "that 90"}},
        {"final line without a line end", kHead + "the 215\r\nthat 90", {"the 215", "that 90"}},
        {"empty lines are no entries", kHead + "the 215\r\n\r\n\r\nthat 90\r\n", {"the 215", "that 90"}},
        {"a phrase", kHead + "thank you 12\r\n", {"thank you 12"}},
        {"header only", kHead, {}},
        {"header cut short", "h\r\n0\r\n", {}},
        {"NUL in the header (UTF-16)", std::string("h\0e\r\n0\r\n-\r\nthe 1\r\n", 17), {}},
        {"a long line is cut after 299 characters", kHead + longLine + " 5\r\nthe 1\r\n",
         {std::string(299, 'w'), "the 1"}},
    };
    for (const PieceCase& c : cases) {
        // Size 1 parts every CR from its LF, and 1000 takes each of these files in one piece.
        for (int piece : {1, 2, 3, 5, 7, 64, 93, 94, 95, 1000}) {
            EXPECT_EQ(c.entries, ReadInPieces(c.file, piece)) << c.what << ", pieces of " << piece;
        }
    }
}

TEST(WordEntries, CrLfAcrossTwoPiecesIsOneLineEnd) {
    // Every cut into two pieces, each CR LF split between them once.
    std::string file = kHead + "the 215\r\nthat 90\r\n";
    // Running from 1 to one less than the size keeps both pieces non-empty. The header is cut too:
    // a cut at 26 falls between the first CR and its LF.
    for (size_t cut = 1; cut < file.size(); cut++) {
        std::vector<std::string> lines;
        EntryLineReader reader = {};
        auto take = [&](const char* line, int length) { lines.push_back(std::string(line, length)); };
        ReadEntryPiece(&reader, file.data(), (int)cut, take);
        ReadEntryPiece(&reader, file.data() + cut, (int)(file.size() - cut), take);
        EndEntryPieces(&reader, take);
        EXPECT_EQ((std::vector<std::string>{"the 215", "that 90"}), lines) << "cut at " << cut;
    }
}

// The last space divides, so a phrase keeps its inner spaces: "thank you 12" gives "thank you" and
// 12. With no space there is no word and the frequency is 0.
TEST(WordEntries, SplitsAtTheLastSpace) {
    struct Case {
        const char* line;
        const char* word;
        int frequency;
    } cases[] = {
        {"the 215", "the", 215},
        {"thank you 12", "thank you", 12},
        {"btw==by the way 3", "btw==by the way", 3},
        {"nospace", "", 0},
        {"trailing ", "trailing", 0},
        {"big 99999999999", "big", 2147483647},
        {"odd 12abc", "odd", 12},
        {" 5", "", 5},
    };
    for (const Case& c : cases) {
        char word[ENTRY_WORD_CAPACITY];
        // Starts at -1, so an expected 0 has to be written by SplitEntry.
        int frequency = -1;
        SplitEntry(c.line, word, sizeof word, &frequency);
        EXPECT_STREQ(c.word, word) << c.line;
        EXPECT_EQ(c.frequency, frequency) << c.line;
    }
    char small[4];
    int frequency = 0;
    // The return value is the length of the word as cut to the buffer, 3 for "ano"; the frequency
    // plays no part in it.
    EXPECT_EQ(3, SplitEntry("another 7", small, sizeof small, &frequency));
    EXPECT_STREQ("ano", small);
}

TEST(WordEntries, FrequencyTextIsDigitsOnly) {
    // Only the characters count, not the size: "99999999999" passes here although SplitEntry caps
    // it at 2147483647. SplitEntry is also more lenient, reading "12abc" as 12.
    for (const char* good : {"0", "7", "300", "99999999999"}) EXPECT_TRUE(IsFrequencyText(good)) << good;
    for (const char* bad : {"", "12a", "-5", "+5", " 5", "5 ", "1.5"}) EXPECT_FALSE(IsFrequencyText(bad)) << bad;
}
