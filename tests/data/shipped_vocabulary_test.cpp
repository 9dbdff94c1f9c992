// The shipped vocabulary as the word store and a user meet it: every file in the exact
// format and in the order lookups rely on (the order the store's own code leaves), every
// two-letter group found through the library, the words people type present and the
// fragments and noise absent, no offensive term, and the settings file a fresh install
// starts from.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/vocabank.h"
#include "store/wordfile.h"
#include "tests/data/sha256.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const char kHeader[] = "LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\n"
                       "--------------------------------------\r\n";

const char* const kShippedFiles[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                                     "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
                                     "U", "V", "W", "X", "Y", "Z", "-"};

std::string DataPath(const std::string& name) { return std::string(LEXORA_DATA_DIR) + name; }
std::string ScratchPath(const std::string& name) { return std::string(LEXORA_TEST_SCRATCH) + name; }

// The path as the program hands it over: the store cuts it after its last backslash on
// Windows.
std::string NativePath(std::string path) {
#ifdef _WIN32
    for (char& c : path)
        if (c == '/') c = '\\';
#endif
    return path;
}

bool ReadBytes(const std::string& path, std::string* out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
    fclose(f);
    return true;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    size_t n = fwrite(bytes.data(), 1, bytes.size(), f);
    return fclose(f) == 0 && n == bytes.size();
}

struct Entry {
    std::string line;  // without CR LF
    std::string text;
    long frequency;
};

// The entry lines after the header, split at CR LF (the format checks look at the bytes).
std::vector<Entry> Entries(const std::string& bytes) {
    std::vector<Entry> entries;
    size_t at = bytes.size() < 94 ? bytes.size() : 94;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        Entry e;
        e.line = bytes.substr(at, end - at);
        size_t space = e.line.rfind(' ');
        e.text = space == std::string::npos ? e.line : e.line.substr(0, space);
        e.frequency = space == std::string::npos ? -1 : strtol(e.line.c_str() + space + 1, 0, 10);
        entries.push_back(e);
        at = end + 2;
    }
    return entries;
}

// Every shipped entry by its text.
std::map<std::string, long> AllEntries() {
    std::map<std::string, long> all;
    for (const char* name : kShippedFiles) {
        std::string bytes;
        if (!ReadBytes(DataPath(std::string(name) + ".TXT"), &bytes)) continue;
        for (const Entry& e : Entries(bytes)) all[e.text] = e.frequency;
    }
    return all;
}

std::vector<std::string> SplitResults(const char* results) {
    std::vector<std::string> words;
    std::string current;
    for (const char* p = results; *p; p++) {
        if (*p == ',') {
            words.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    return words;
}

class ShippedFile : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        letter_ = GetParam();
        name_ = letter_ + ".TXT";
        ASSERT_TRUE(ReadBytes(DataPath(name_), &bytes_)) << DataPath(name_);
        entries_ = Entries(bytes_);
        ASSERT_FALSE(entries_.empty());
    }
    std::string letter_, name_, bytes_;
    std::vector<Entry> entries_;
};

TEST_P(ShippedFile, HasTheExactFormat) {
    ASSERT_EQ(94u, strlen(kHeader));
    ASSERT_EQ(std::string(kHeader), std::string(kWordFileHeader));
    ASSERT_EQ(std::string(kHeader), bytes_.substr(0, 94));
    ASSERT_EQ("\r\n", bytes_.substr(bytes_.size() - 2)) << "the last line ends in CR LF";
    bool suffixes = letter_ == "-";
    std::set<std::string> seen;
    for (size_t i = 0; i < entries_.size(); i++) {
        const Entry& e = entries_[i];
        SCOPED_TRACE(name_ + " line " + std::to_string(i + 4) + ": \"" + e.line + "\"");
        ASSERT_FALSE(e.line.empty()) << "no empty lines: they would end the sorted region";
        ASSERT_EQ(std::string::npos, e.line.find_first_of("\r\n")) << "a bare CR or LF";
        size_t space = e.line.rfind(' ');
        ASSERT_NE(std::string::npos, space) << "a line without a space is no entry";
        ASSERT_FALSE(e.text.empty());
        ASSERT_LE(e.text.size(), 259u);
        // The frequency: plain decimal digits in the range learning keeps.
        std::string digits = e.line.substr(space + 1);
        ASSERT_FALSE(digits.empty());
        ASSERT_EQ(std::string::npos, digits.find_first_not_of("0123456789"));
        ASSERT_NE('0', digits[0]);
        ASSERT_GE(e.frequency, 1);
        ASSERT_LE(e.frequency, 32001);
        // The text: lower case ANSI letters, apostrophes inside words; the first byte
        // names the file.
        if (suffixes) {
            ASSERT_EQ('-', e.text[0]);
            ASSERT_GE(e.text.size(), 2u);
            ASSERT_EQ(std::string::npos, e.text.find_first_not_of("abcdefghijklmnopqrstuvwxyz", 1));
        } else {
            ASSERT_EQ(letter_[0], e.text[0] - 'a' + 'A');
            ASSERT_EQ(std::string::npos, e.text.find_first_not_of("abcdefghijklmnopqrstuvwxyz'"));
            ASSERT_NE('\'', e.text.back());
        }
        ASSERT_TRUE(seen.insert(e.text).second) << "listed twice";
    }
}

TEST_P(ShippedFile, EachTwoLetterGroupRunsInDescendingFrequency) {
    for (size_t i = 1; i < entries_.size(); i++) {
        const Entry& a = entries_[i - 1];
        const Entry& b = entries_[i];
        if (a.line.compare(0, 2, b.line, 0, 2) != 0) continue;
        EXPECT_GE(a.frequency, b.frequency) << name_ << ": \"" << a.line << "\" before \"" << b.line << "\"";
    }
}

TEST_P(ShippedFile, IsAsTheStoresOrderingLeavesIt) {
    // The suffix list is shown in file order and never re-ordered by the library:
    // it is shipped most used first, which the suffix test checks.
    if (letter_ == "-") return;
    std::string copy = ScratchPath(name_);
    ASSERT_TRUE(WriteBytes(copy, bytes_));
    ASSERT_NE(0, SortWordFile(copy.c_str(), "order"));
    std::string after;
    ASSERT_TRUE(ReadBytes(copy, &after));
    EXPECT_TRUE(after == bytes_) << name_ << " changes when the store orders it";

    // The same check would see a file out of order: move the last entry to the front.
    if (entries_.size() < 2 || entries_.front().line.compare(0, 2, entries_.back().line, 0, 2) == 0) return;
    std::string shuffled = bytes_.substr(0, 94) + entries_.back().line + "\r\n";
    for (size_t i = 0; i + 1 < entries_.size(); i++) shuffled += entries_[i].line + "\r\n";
    ASSERT_TRUE(WriteBytes(copy, shuffled));
    ASSERT_NE(0, SortWordFile(copy.c_str(), "order"));
    ASSERT_TRUE(ReadBytes(copy, &after));
    EXPECT_TRUE(after == bytes_) << "ordering a shuffled copy gives the shipped file back";
    remove(copy.c_str());
}

TEST_P(ShippedFile, EveryGroupIsFoundThroughTheLibrary) {
    ASSERT_EQ(1, UpdateModulePath(NativePath(DataPath("Lexora.ini")).c_str()));
    std::vector<std::string> prefixes;
    if (letter_ == "-") {
        prefixes.push_back("-");
    } else {
        // Each two-letter group, and the first three letters of its first word (a
        // prefix that ends inside the group).
        std::set<std::string> keys;
        for (const Entry& e : entries_) {
            if (e.text.size() < 2 || !keys.insert(e.text.substr(0, 2)).second) continue;
            prefixes.push_back(e.text.substr(0, 2));
            if (e.text.size() >= 3) prefixes.push_back(e.text.substr(0, 3));
        }
    }
    for (const std::string& prefix : prefixes) {
        // What the lookup must give: the matching entries in file order, as many as asked.
        std::vector<std::string> expected;
        for (const Entry& e : entries_)
            if (expected.size() < 19 && (prefix == "-" || e.text.compare(0, prefix.size(), prefix) == 0))
                expected.push_back(e.text);
        char results[2000];
        char next[2000];
        ASSERT_EQ(1, GetWordList(prefix.c_str(), 19, 0, results, sizeof results, next));
        std::vector<std::string> got = SplitResults(results);
        ASSERT_EQ(19u, got.size()) << prefix << ": " << results;
        got.resize(expected.size());
        EXPECT_EQ(expected, got) << "prefix \"" << prefix << "\"";
    }
}

TEST_P(ShippedFile, SingleLetterLookupOffersTheBestOfEachGroup) {
    if (letter_ == "-") return;
    ASSERT_EQ(1, UpdateModulePath(NativePath(DataPath("Lexora.ini")).c_str()));
    // The groups a single-letter lookup sees are runs of lines with equal first two bytes
    // (a word with an apostrophe second can split a run); it tracks the first 27. A run's
    // best entry is its first, the run being in descending frequency.
    std::map<std::string, long> bestOfRun;  // first entry of each tracked run -> frequency
    long best = 0;
    size_t runs = 0;
    for (size_t i = 0; i < entries_.size() && runs <= 27; i++) {
        if (i > 0 && entries_[i].line.compare(0, 2, entries_[i - 1].line, 0, 2) == 0) continue;
        if (++runs > 27) break;
        bestOfRun[entries_[i].text] = entries_[i].frequency;
        if (entries_[i].frequency > best) best = entries_[i].frequency;
    }
    std::string prefix(1, (char)(letter_[0] - 'A' + 'a'));
    char results[2000];
    ASSERT_EQ(1, GetWordList(prefix.c_str(), 19, 0, results, sizeof results, 0));
    std::vector<std::string> got = SplitResults(results);
    ASSERT_EQ(19u, got.size());
    size_t expectedWords = bestOfRun.size() < 19 ? bestOfRun.size() : 19;
    std::set<std::string> seen;
    for (size_t i = 0; i < got.size(); i++) {
        SCOPED_TRACE(prefix + ": " + results);
        if (i >= expectedWords) {
            EXPECT_EQ("", got[i]);
            continue;
        }
        ASSERT_EQ(1u, bestOfRun.count(got[i])) << got[i] << " is the best of no group";
        EXPECT_TRUE(seen.insert(got[i]).second) << "one word per group";
        if (i == 0) {
            EXPECT_EQ(best, bestOfRun[got[i]]);
        } else {
            EXPECT_LE(bestOfRun[got[i]], bestOfRun[got[i - 1]]);
        }
    }
}

std::string ParamName(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == "-" ? "Suffixes" : std::string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFile, ::testing::ValuesIn(kShippedFiles), ParamName);

TEST(ShippedVocabulary, HoldsTheWordsPeopleType) {
    std::map<std::string, long> all = AllEntries();
    const char* const present[] = {
        "a", "i", "an", "to", "of", "ok", "the", "and", "you", "because", "people", "school",
        "friend", "please", "thanks", "hello", "tomorrow", "birthday", "computer", "monday",
        "don't", "i'm", "can't", "won't", "it's", "that's", "isn't", "you're", "we'll", "i've",
        "o'clock", "gonna", "okay"};
    for (const char* word : present) EXPECT_EQ(1u, all.count(word)) << word;
    // Halves of split contractions, stray letters, numerals and hesitation noise.
    const char* const absent[] = {"s", "t", "ll", "re", "ve", "d", "m", "don", "isn", "didn",
                                  "doesn", "wouldn", "b", "c", "x", "th", "nd", "uh", "um",
                                  "hmm", "mm", "ii", "iii", "dont", "im"};
    for (const char* word : absent) EXPECT_EQ(0u, all.count(word)) << word;
    size_t total = 0;
    for (const auto& entry : all) total += entry.first[0] != '-';
    EXPECT_GE(total, 25000u) << "too few words for first-day use";
}

TEST(ShippedVocabulary, RanksTheCommonWordFirst) {
    ASSERT_EQ(1, UpdateModulePath(NativePath(DataPath("Lexora.ini")).c_str()));
    struct Case { const char* prefix; const char* first; } cases[] = {
        {"th", "the"}, {"yo", "you"}, {"an", "and"}, {"wh", "what"}, {"be", "be"},
        {"don", "don't"}, {"becau", "because"}};
    for (const Case& c : cases) {
        char results[2000];
        ASSERT_EQ(1, GetWordList(c.prefix, 7, 0, results, sizeof results, 0));
        std::vector<std::string> got = SplitResults(results);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(c.first, got[0]) << c.prefix << ": " << results;
    }
}

TEST(ShippedVocabulary, KeepsEachFileSmallEnoughForFastLookups) {
    for (const char* name : kShippedFiles) {
        std::string bytes;
        ASSERT_TRUE(ReadBytes(DataPath(std::string(name) + ".TXT"), &bytes));
        EXPECT_LE(Entries(bytes).size(), 6000u) << name;
        EXPECT_LE(bytes.size(), 96u * 1024) << name;
    }
}

TEST(BlockedTermHash, IsSha256AsStandardised) {
    struct Case { std::string in; const char* hex; } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"}};
    for (const Case& c : cases) EXPECT_EQ(c.hex, Sha256Hex(c.in)) << c.in.size() << " bytes";
}

TEST(ShippedVocabulary, ShipsNoOffensiveTerm) {
    std::string list;
    ASSERT_TRUE(ReadBytes(LEXORA_BLOCKED_HASHES, &list)) << LEXORA_BLOCKED_HASHES;
    std::set<std::string> blocked;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '#') continue;
        ASSERT_EQ(64u, line.size()) << line;
        ASSERT_EQ(std::string::npos, line.find_first_not_of("0123456789abcdef")) << line;
        blocked.insert(line);
    }
    ASSERT_GE(blocked.size(), 400u) << "the hashed list is incomplete";
    for (const auto& entry : AllEntries()) {
        std::string text = entry.first;
        EXPECT_EQ(0u, blocked.count(Sha256Hex(text))) << "offensive entry: " << text;
        // Each word of a phrase, and each part of a word joined by apostrophe or hyphen.
        std::string part;
        for (size_t i = 0; i <= text.size(); i++) {
            if (i == text.size() || text[i] == ' ' || text[i] == '\'' || text[i] == '-') {
                if (!part.empty() && part != text) {
                    EXPECT_EQ(0u, blocked.count(Sha256Hex(part))) << "offensive word in: " << text;
                }
                part.clear();
            } else {
                part += text[i];
            }
        }
    }
}

TEST(ShippedSuffixList, OffersTheCommonSuffixesRankedByUse) {
    std::map<std::string, long> all = AllEntries();
    const char* const required[] = {"-s", "-es", "-ed", "-ing", "-er", "-est", "-ly", "-ness",
                                    "-ment", "-ful", "-less", "-able", "-ion", "-ation",
                                    "-ity", "-ive", "-ous", "-al"};
    for (const char* suffix : required) EXPECT_EQ(1u, all.count(suffix)) << suffix;
    // Inflections are used far more than derivations.
    struct Pair { const char* more; const char* less; } pairs[] = {
        {"-s", "-ness"}, {"-ing", "-ity"}, {"-ed", "-est"}, {"-ly", "-less"}, {"-er", "-est"},
        {"-ion", "-ive"}};
    for (const Pair& p : pairs) EXPECT_GT(all[p.more], all[p.less]) << p.more << " vs " << p.less;

    // Suffix mode pages through the file in order, so the file itself is in order of use.
    std::string bytes;
    ASSERT_TRUE(ReadBytes(DataPath("-.TXT"), &bytes));
    std::vector<Entry> entries = Entries(bytes);
    for (size_t i = 1; i < entries.size(); i++)
        EXPECT_GE(entries[i - 1].frequency, entries[i].frequency)
            << entries[i - 1].line << " before " << entries[i].line;
}

// The program folder's Lexora.ini: INI storage, configuration path mode 0, the punctuation
// key sequences that registry mode seeds, since INI mode starts from a copy, and learning of
// every word of two letters or more, with which learning pays from the first day.
struct IniValue { const char* section; const char* key; const char* value; };
const IniValue kIniValues[] = {
    {"Settings", "DoNotUseRegistry", "1"},
    {"Settings", "MinAutoLearnLength", "1"},
    {"Settings", "186", "%%008%%186%%032"},
    {"Settings", "188", "%%008%%188%%032"},
    {"Settings", "190", "%%008%%190%%032"},
    {"Settings", "191", "%%008%%191%%032"},
    {"Settings", "49", "%%008%%049%%032"},
    {"Configuration", "ConfigPath", "0"},
};

TEST(ShippedLexoraIni, HoldsTheSettingsOfAFreshInstall) {
    std::string bytes;
    ASSERT_TRUE(ReadBytes(DataPath("Lexora.ini"), &bytes));
    ASSERT_EQ("\r\n", bytes.substr(bytes.size() - 2));
    std::map<std::string, std::string> values;  // "section/key" -> value
    std::string section;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        ASSERT_NE(std::string::npos, end) << "every line ends in CR LF";
        std::string line = bytes.substr(at, end - at);
        at = end + 2;
        ASSERT_EQ(std::string::npos, line.find_first_of("\r\n")) << "a bare CR or LF";
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            ASSERT_EQ(']', line.back()) << line;
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t eq = line.find('=');
        ASSERT_NE(std::string::npos, eq) << line;
        ASSERT_FALSE(section.empty()) << line;
        values[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
    }
    for (const IniValue& v : kIniValues)
        EXPECT_EQ(v.value, values[std::string(v.section) + "/" + v.key]) << v.section << "/" << v.key;
#ifdef _WIN32
    // And as the program reads it.
    std::string path = NativePath(DataPath("Lexora.ini"));
    for (const IniValue& v : kIniValues) {
        char buffer[260];
        GetPrivateProfileStringA(v.section, v.key, "(missing)", buffer, sizeof buffer, path.c_str());
        EXPECT_STREQ(v.value, buffer) << v.section << "/" << v.key;
    }
#endif
}

}  // namespace
