// Arbitrary word list contents in several letter files, with CR LF, LF, CR or mixed line
// ends, and arbitrary calls of every export (and the ordering): no crash or out-of-bounds
// access; lookups give what a plain reference of the file rules gives; a change touches only
// its word's file, keeps the header, writes CR LF, loses no entry it did not delete, never adds
// a word the file holds already, and says whether it reached the file.
//
// Input: a set-up byte, T.TXT's bytes (16-bit length first), A.TXT's bytes (the same), then
// calls. Set-up: bit 0 no T.TXT; bit 1 the suffix list gets T.TXT's bytes; bit 2 no A.TXT;
// bits 3-4 and 5-6 the line ends of T.TXT and A.TXT (0 as given, 1 LF, 2 CR, 3 mixed).
// A call: an operation byte (bits 0-2 the export; bits 3-5 the word's first character:
// as given, t, T, -, a, A; bits 6-7 options), the word (a length byte, then its bytes), and
// the operation's numbers.
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "fuzz/store/fuzz_support.h"
#include "fuzz/store/reference_lookup.h"
#include "store/platform.h"
#include "store/vocabank.h"
#include "store/wordfile.h"

static std::string g_folder;

static std::string ReadFile(const std::string& name, bool* exists) {
    FILE* f = fopen(name.c_str(), "rb");
    *exists = f != nullptr;
    std::string bytes;
    if (!f) return bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    fclose(f);
    return bytes;
}

static void WriteFile(const std::string& name, const std::string& bytes) {
    FILE* f = fopen(name.c_str(), "wb");
    if (!f) abort();
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    int Byte() { return pos < size ? data[pos++] : 0; }
    bool More() const { return pos < size; }
    std::string Block() {
        size_t length = (size_t)(Byte() | (Byte() << 8));
        if (length > size - pos) length = size - pos;
        std::string bytes((const char*)data + pos, length);
        pos += length;
        return bytes;
    }
    std::string Text(int initialChoice) {
        int length = Byte();
        if (length > 200) length = (length - 200) * 8 + 200;  // up to 640 bytes
        std::string text;
        for (int k = 0; k < length; k++) text += (char)(More() ? Byte() : 't');
        static const char initials[] = {0, 't', 'T', '-', 'a', 'A', 't', 0};
        if (initials[initialChoice] && !text.empty()) text[0] = initials[initialChoice];
        return text;
    }
};

// CR LF pairs turned into another line end.
static std::string WithLineEnds(const std::string& bytes, int style) {
    if (style == 0) return bytes;
    std::string out;
    int pairs = 0;
    for (size_t k = 0; k < bytes.size(); k++) {
        if (bytes.compare(k, 2, "\r\n") == 0) {
            int kind = style == 3 ? pairs++ % 3 : style;
            out += kind == 1 ? "\n" : kind == 2 ? "\r" : "\r\n";
            k++;
        } else {
            out += bytes[k];
        }
    }
    return out;
}

static std::string Lowered(const std::string& text) {
    std::string lowered = text;
    if (!lowered.empty()) LowerText(&lowered[0], (int)lowered.size());
    return lowered;
}

// The file a word belongs to ("T.TXT"), or "" for none.
static std::string FileOf(const std::string& word) {
    if (word.empty()) return "";
    char initial = word[0];
    UpperText(&initial, 1);
    if ((signed char)initial < 'A' || initial == '\\') return "";
    return std::string(1, initial) + ".TXT";
}

// The entries holding the word, as the store defines it: the text is the word's length and
// equals it ignoring case. Their frequencies, in file order.
static std::vector<int> HoldersOf(const std::string& bytes, const std::string& word) {
    std::vector<int> frequencies;
    for (const std::string& line : LinesAfterHeader(bytes, false)) {
        size_t space = line.rfind(' ');
        size_t textLength = space == std::string::npos ? 0 : space;
        if (textLength == word.size() && SameIgnoringCase(line.substr(0, textLength), word))
            frequencies.push_back(EntryFrequency(line.c_str(), (int)line.size()));
    }
    return frequencies;
}

static bool OnlyCrLfAfterHeader(const std::string& bytes) {
    long start = HeaderEnd(bytes);
    for (size_t k = start < 0 ? bytes.size() : (size_t)start; k < bytes.size(); k++) {
        if (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r')) return false;
        if (bytes[k] == '\r' && (k + 1 >= bytes.size() || bytes[k + 1] != '\n')) return false;
    }
    return true;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/vocabank-fuzz-XXXXXX";
    if (!mkdtemp(name)) abort();
    g_folder = std::string(name) + "/";
    return 0;
}

static void Clean() {
    for (int c = 'A'; c <= 0x7F; c++) {
        unlink((g_folder + (char)c + ".TXT").c_str());
        unlink((g_folder + (char)c + ".TXT.jnl").c_str());
    }
    unlink((g_folder + "-.TXT").c_str());
}

static const char* const kTracked[] = {"T.TXT", "A.TXT", "-.TXT"};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Clean();
    Reader in = {data, size, 0};
    int setup = in.Byte();
    std::string t = WithLineEnds(in.Block(), (setup >> 3) & 3);
    std::string a = WithLineEnds(in.Block(), (setup >> 5) & 3);
    if (!(setup & 1)) WriteFile(g_folder + "T.TXT", t);
    if (setup & 2) WriteFile(g_folder + "-.TXT", t);
    if (!(setup & 4)) WriteFile(g_folder + "A.TXT", a);
    UpdateModulePath((g_folder + "Lexora.ini").c_str());

    for (int calls = 0; calls < 12 && in.More(); calls++) {
        int op = in.Byte();
        int kind = op & 7;
        std::string word = in.Text((op >> 3) & 7);
        std::string seen = word.c_str();  // the store sees the text up to its first zero
        std::string target = seen[0] == '-' && (kind == 0 || kind == 6) ? "-.TXT" : FileOf(seen);
        bool existed[3], targetExisted = false;
        std::string before[3], targetBefore;
        for (int f = 0; f < 3; f++) before[f] = ReadFile(g_folder + kTracked[f], &existed[f]);
        if (!target.empty()) targetBefore = ReadFile(g_folder + target, &targetExisted);
        bool changes = kind == 1 || kind == 2 || kind == 3 || kind == 7;
        int result = -1;
        int frequency = 0;

        if (kind == 0 || kind == 6) {
            int count = (int8_t)in.Byte();
            int skip = (int16_t)(in.Byte() | (in.Byte() << 8));
            if (op & 0x40) skip *= 1000;
            int capacity = in.Byte() * 9;
            bool wantLetters = (op & 0x80) != 0;
            char* results = (char*)malloc((size_t)capacity + 1);
            char* letters = (char*)malloc(kNextLettersSize);
            memset(results, 'x', (size_t)capacity + 1);
            memset(letters, 'x', kNextLettersSize);
            result = GetWordList(word.c_str(), count, skip, capacity ? results : nullptr, capacity,
                                 wantLetters ? letters : nullptr);
            FUZZ_CHECK(result == ((unsigned)count < 20), "GetWordList result");
            if (!result) {
                FUZZ_CHECK(results[0] == 'x' && letters[0] == 'x', "nothing written for a bad count");
            } else {
                if (capacity > 0) {
                    size_t n = strnlen(results, (size_t)capacity);
                    FUZZ_CHECK(n < (size_t)capacity, "result text terminated within capacity");
                    FUZZ_CHECK(results[capacity] == 'x', "nothing written past capacity");
                }
                // The first page against the reference; further pages (skip of a page or more) are
                // only checked for their form.
                ReferenceFile file = {targetExisted, targetBefore};
                std::string expectedLetters;
                std::string expected = ReferenceLookup(file, seen, count, capacity, &expectedLetters);
                bool firstPage = skip <= 0 || count == 0 || skip < count;
                if (capacity > 0 && firstPage) FUZZ_CHECK(expected == results, "lookup as the reference gives it");
                if (capacity > 0) {
                    for (const char* p = results; *p; p++) FUZZ_CHECK((unsigned char)*p >= 0x20 && *p != 0x7F, "no control character offered");
                    int commas = 0;
                    for (const char* p = results; *p; p++) commas += *p == ',';
                    if ((int)strlen(results) < capacity - 1) FUZZ_CHECK(commas >= count, "count commas unless cut");
                }
                if (wantLetters && file.opened) FUZZ_CHECK(expectedLetters == letters, "next letters as the reference gives them");
            }
            free(results);
            free(letters);
        } else if (kind == 1 || kind == 7) {
            result = TypedWord(word.c_str());
        } else if (kind == 2) {
            frequency = (int)((uint32_t)in.Byte() << 24 | (uint32_t)in.Byte() << 16 | in.Byte() << 8 | in.Byte());
            result = UpdateWord(word.c_str(), frequency);
        } else if (kind == 3) {
            result = DeleteWord(word.c_str());
        } else if (kind == 4) {
            SortWordFile((g_folder + "T.TXT").c_str(), word.c_str());
        } else {
            // Folder handling with any path; then back to the fuzz folder before any file work.
            UpdateModulePath(word.c_str());
            char name[kFolderSize];
            if (WordFileName("t", name, (int)sizeof name)) FUZZ_CHECK(strlen(name) < kFolderSize, "name fits");
            UpdateModulePath((g_folder + "Lexora.ini").c_str());
        }

        bool targetExists = false;
        std::string targetAfter = target.empty() ? "" : ReadFile(g_folder + target, &targetExists);
        for (int f = 0; f < 3; f++) {
            bool exists;
            std::string after = ReadFile(g_folder + kTracked[f], &exists);
            bool touched = (changes && target == kTracked[f]) || (kind == 4 && f == 0);
            if (!touched) FUZZ_CHECK(exists == existed[f] && after == before[f], "only the word's own file changes");
        }
        for (const char* tracked : kTracked) {
            bool journal;
            ReadFile(g_folder + tracked + ".jnl", &journal);
            FUZZ_CHECK(!journal, "no journal left");
        }

        if (kind == 4) {
            const std::string& b = before[0];
            std::string after = ReadFile(g_folder + "T.TXT", &targetExists);
            if (HeaderEnd(b) < 0) {
                FUZZ_CHECK(after == b, "ordering leaves a file without a whole header alone");
            } else {
                FUZZ_CHECK(after.size() == b.size(), "ordering keeps the length");
                FUZZ_CHECK(EntryTexts(after, false) == EntryTexts(b, false), "ordering keeps every line");
                FUZZ_CHECK(LineEndsAfterHeader(after) == LineEndsAfterHeader(b), "every place keeps its line end");
            }
            continue;
        }
        if (!changes) continue;

        // What the change should have reported.
        bool refused = seen.size() >= kWordSize || HasControl(seen) || target.empty();
        if (seen.empty()) {
            FUZZ_CHECK(result == 0, "an empty word is refused");
        } else if (refused) {
            FUZZ_CHECK(result == 1 && (!targetExisted || targetAfter == targetBefore), "a word the store keeps no entry for");
            continue;
        } else if (!targetExisted) {
            if (kind == 3) {
                FUZZ_CHECK(result == 1 && !targetExists, "deleting never creates a file");
            } else {
                FUZZ_CHECK(result == 1 && targetExists && targetAfter.compare(0, kHeaderSize, kWordFileHeader) == 0,
                           "a missing file is created with the header");
                FUZZ_CHECK(HoldersOf(targetAfter, Lowered(seen)).size() == 1, "the new file holds the word");
            }
            continue;
        } else if (HeaderEnd(targetBefore) < 0) {
            FUZZ_CHECK(result == 0 && targetAfter == targetBefore, "a file that cannot be read is left alone, and the caller told");
            continue;
        }
        if (seen.empty()) continue;
        FUZZ_CHECK(result == 1, "a change to a readable file succeeds");
        long header = HeaderEnd(targetBefore);
        FUZZ_CHECK(targetAfter.compare(0, (size_t)header, targetBefore, 0, (size_t)header) == 0, "header unchanged");
        if (targetAfter != targetBefore) FUZZ_CHECK(OnlyCrLfAfterHeader(targetAfter), "a change writes CR LF");

        std::map<std::string, int> textsBefore = EntryTexts(targetBefore, true);
        std::map<std::string, int> textsAfter = EntryTexts(targetAfter, true);
        std::map<std::string, int> lost = Missing(textsBefore, textsAfter);
        std::map<std::string, int> gained = Missing(textsAfter, textsBefore);
        std::string lowered = Lowered(seen);
        std::vector<int> holdersBefore = HoldersOf(targetBefore, lowered), holdersAfter = HoldersOf(targetAfter, lowered);
        if (kind == 3) {
            FUZZ_CHECK(gained.empty(), "deleting adds nothing");
            for (const auto& e : lost) FUZZ_CHECK(e.first.size() == lowered.size() && SameIgnoringCase(e.first, lowered), "deleting removes only the word");
            FUZZ_CHECK(holdersAfter.empty(), "deleting removes every copy");
            FUZZ_CHECK(CountOf(lost) == (int)holdersBefore.size(), "deleting removes the copies and nothing else");
        } else {
            FUZZ_CHECK(lost.empty(), "learning loses no entry");
            FUZZ_CHECK(CountOf(gained) <= 1, "learning adds at most one entry");
            if (!gained.empty()) FUZZ_CHECK(gained.begin()->first == lowered, "learning adds only the word");
            if (!holdersBefore.empty()) {
                FUZZ_CHECK(gained.empty() && holdersAfter.size() == holdersBefore.size(), "a word the file holds is never added again");
            } else {
                FUZZ_CHECK(holdersAfter.size() == 1, "a new word is added once");
            }
            if (kind != 2) {
                // The first entry that holds the word is raised by one (to 32001 at most).
                std::vector<int> expected = holdersBefore;
                if (expected.empty()) expected.push_back(0);
                int raised = expected[0] > kFrequencyCap - 1 ? kFrequencyCap - 1 : expected[0];
                expected[0] = raised + 1;
                std::sort(expected.begin(), expected.end());
                std::sort(holdersAfter.begin(), holdersAfter.end());
                FUZZ_CHECK(expected == holdersAfter, "TypedWord raises the word it finds first");
            } else if (holdersBefore.empty()) {
                FUZZ_CHECK(holdersAfter.size() == 1 && holdersAfter[0] == frequency, "UpdateWord adds the word with its frequency");
            } else {
                FUZZ_CHECK(targetAfter == targetBefore, "UpdateWord leaves a word the file holds alone");
            }
        }
    }
    return 0;
}
