// The small text helpers every part uses.
#include "shared/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Table checks of four text helpers: taking one entry out of a comma-separated list, writing a
// number as decimal text, reading such text back, and appending a piece to a buffer. A helper that
// writes gets the caller's buffer and its capacity, and both the text left there and the returned
// number are checked. They differ when room runs out: a list entry is cut, while a number or an
// appended piece goes in whole or not at all.
TEST(ListField, Table) {
    struct Case { const char* list; int n; const char* entry; } cases[] = {
        {"A.TXT,B.TXT,-.TXT,", 1, "A.TXT"},
        {"A.TXT,B.TXT,-.TXT,", 2, "B.TXT"},
        {"A.TXT,B.TXT,-.TXT,", 3, "-.TXT"},
        {"A.TXT,B.TXT,-.TXT,", 4, ""},
        {"A.TXT,B.TXT,-.TXT,", 0, ""},
        {"A.TXT,B.TXT,-.TXT,", -1, ""},
        {"", 1, ""},
        {"only", 1, "only"},          // no trailing comma: up to the end
        {"a,,b,", 2, ""},             // an empty entry
        {"a,,b,", 3, "b"},
    };
    for (const Case& c : cases) {
        // Filled with junk first, so a lookup that finds nothing has to write the empty string
        // itself: entries 4, 0 and -1 of a three-entry list all leave "" and return 0.
        char out[260] = "junk";
        int length = ListField(c.list, c.n, out, sizeof out);
        EXPECT_STREQ(c.entry, out) << c.list << " #" << c.n;
        EXPECT_EQ((int)strlen(c.entry), length) << c.list << " #" << c.n;
    }
}

TEST(ListField, LongEntryIsCutToTheBuffer) {
    char out[4];
    // The result is the length after the cut, 3 and not 6: four bytes hold three characters and
    // the terminator.
    EXPECT_EQ(3, ListField("abcdef,g,", 1, out, sizeof out));
    EXPECT_STREQ("abc", out);
    // A cut entry does not disturb the count of commas; entry 2 is still "g".
    EXPECT_EQ(1, ListField("abcdef,g,", 2, out, sizeof out));
    EXPECT_STREQ("g", out);
}

TEST(FormatDecimal, SignedTable) {
    struct Case { int value; const char* text; } cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {16777215, "16777215"}, {14578478, "14578478"},
        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        // Twelve bytes is an exact fit for "-2147483648", 11 characters and the terminator. Its
        // value, INT_MIN, cannot be negated within an int.
        char out[12];
        EXPECT_EQ((int)strlen(c.text), FormatDecimal(c.value, out, sizeof out));
        EXPECT_STREQ(c.text, out);
        EXPECT_EQ(c.value, ParseDecimal(out, -1));
    }
}

struct DecimalCase {
    long long value;
    int capacity;
    const char* text;
};

const DecimalCase kDecimalCases[] = {
    {0, 24, "0"},
    {5, 24, "5"},
    {1428, 24, "1428"},            // ERROR_HOOK_NEEDS_HMOD
    {4294967295UL, 24, "4294967295"},
    {1428, 5, "1428"},             // exactly fits with its terminator
    {1428, 4, ""},                 // a cut number would be a different number
    {7, 1, ""},
};

TEST(FormatDecimal, WholeOrNothing) {
    for (const DecimalCase& c : kDecimalCases) {
        char buffer[24];
        // No terminator is left in the buffer, so a refused number must still write one.
        std::memset(buffer, 'x', sizeof buffer);
        int length = FormatDecimal(c.value, buffer, c.capacity);
        EXPECT_STREQ(c.text, buffer) << c.value;
        EXPECT_EQ((int)std::strlen(c.text), length) << c.value;
    }
}

TEST(ParseDecimal, AsStoredValuesAreRead) {
    struct Case { const char* text; int length; int value; } cases[] = {
        {"42", -1, 42},
        {"  \t+17", -1, 17},
        {"-5x", -1, -5},
        {"abc", -1, 0},              // no digits
        {"", -1, 0},
        {"-", -1, 0},
        {"2147483647", -1, INT_MAX},
        {"2147483648", -1, INT_MAX},   // saturates
        {"99999999999999999999", -1, INT_MAX},
        {"-2147483648", -1, INT_MIN},
        {"-99999999999", -1, INT_MIN},
        {"12345", 3, 123},           // only the given length is read
        {"7 8", -1, 7},
        {"\r\n9", -1, 9},
    };
    // A length of -1 reads up to the terminator.
    for (const Case& c : cases) EXPECT_EQ(c.value, ParseDecimal(c.text, c.length)) << c.text;
    EXPECT_EQ(0, ParseDecimal(nullptr, -1));
}

TEST(AppendWhole, AllOrNothing) {
    char out[8] = "";
    int length = 0;
    EXPECT_EQ(1, AppendWhole(out, sizeof out, &length, "%%008"));
    EXPECT_EQ(0, AppendWhole(out, sizeof out, &length, "%%032"));   // 10 would not fit in 7
    EXPECT_STREQ("%%008", out);
    // A refused piece leaves text and length as they were, so the next append goes on from 5; "ab"
    // then fills the 7 usable characters and "c" is refused.
    EXPECT_EQ(5, length);
    EXPECT_EQ(1, AppendWhole(out, sizeof out, &length, "ab"));
    EXPECT_STREQ("%%008ab", out);
    EXPECT_EQ(0, AppendWhole(out, sizeof out, &length, "c"));
}

}  // namespace
