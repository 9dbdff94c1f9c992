// Arbitrary word list contents and arbitrary calls of every export (and the ordering):
// no crash or out-of-bounds access, the header never changes, and no call loses an entry
// it did not delete. The input is the file's bytes followed by a list of calls.
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "fuzz/store/fuzz_support.h"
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

// Reads the calls from the input.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    int Byte() { return pos < size ? data[pos++] : 0; }
    bool More() const { return pos < size; }
    std::string Text(int initialChoice) {
        int length = Byte();
        if (length > 200) length = (length - 200) * 8 + 200;  // up to 640 bytes
        std::string text;
        for (int k = 0; k < length; k++) text += (char)(More() ? Byte() : 't');
        if (initialChoice == 1 && !text.empty()) text[0] = 't';
        if (initialChoice == 2 && !text.empty()) text[0] = 'T';
        if (initialChoice == 3 && !text.empty()) text[0] = '-';
        return text;
    }
};

static std::string Lowered(std::string text) {
    text = std::string(text.c_str());  // the store sees the text up to its first zero
    LowerText(&text[0], (int)text.size());
    return text;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/vocabank-fuzz-XXXXXX";
    if (!mkdtemp(name)) abort();
    g_folder = std::string(name) + "/";
    return 0;
}

static void Clean() {
    for (int c = 'A'; c <= 0x7F; c++) unlink((g_folder + (char)c + ".TXT").c_str());
    unlink((g_folder + "-.TXT").c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Clean();
    Reader in = {data, size, 0};
    int length = in.Byte() | (in.Byte() << 8);
    if ((size_t)length > size - in.pos) length = (int)(size - in.pos);
    std::string content((const char*)data + in.pos, (size_t)length);
    in.pos += (size_t)length;
    const std::string tName = g_folder + "T.TXT";
    int setup = in.Byte();
    if (!(setup & 1)) WriteFile(tName, content);  // else: no file
    if (setup & 2) WriteFile(g_folder + "-.TXT", content);
    UpdateModulePath((g_folder + "Lexora.ini").c_str());

    for (int calls = 0; calls < 12 && in.More(); calls++) {
        int op = in.Byte();
        bool existed;
        std::string before = ReadFile(tName, &existed);
        std::string word = in.Text((op >> 4) & 3);
        int kind = op % 6;
        bool removes = false, adds = false;
        if (kind == 0) {
            int count = (int8_t)in.Byte();
            int skip = (int16_t)(in.Byte() | (in.Byte() << 8));
            if (op & 0x40) skip *= 1000;
            int capacity = in.Byte() * 9;
            char* results = (char*)malloc((size_t)capacity + 1);
            char* letters = (char*)malloc(kNextLettersSize);
            memset(results, 'x', (size_t)capacity + 1);
            memset(letters, 'x', kNextLettersSize);
            int result = GetWordList(word.c_str(), count, skip, capacity ? results : nullptr, capacity,
                                     (op & 0x80) ? letters : nullptr);
            FUZZ_CHECK(result == ((unsigned)count < 20), "GetWordList result");
            if (!result) {
                FUZZ_CHECK(results[0] == 'x' && letters[0] == 'x', "nothing written for a bad count");
            } else if (capacity > 0) {
                size_t n = strnlen(results, (size_t)capacity);
                FUZZ_CHECK(n < (size_t)capacity, "result text terminated within capacity");
                FUZZ_CHECK(results[capacity] == 'x', "nothing written past capacity");
                int commas = 0;
                for (size_t k = 0; k < n; k++) commas += results[k] == ',';
                if ((int)n < capacity - 1) FUZZ_CHECK(commas >= count, "count commas unless cut");
            }
            free(results);
            free(letters);
        } else if (kind == 1) {
            FUZZ_CHECK(TypedWord(word.c_str()) == (word.c_str()[0] ? 1 : 0), "TypedWord result");
            adds = true;
        } else if (kind == 2) {
            int frequency = (int)((uint32_t)in.Byte() << 24 | (uint32_t)in.Byte() << 16 | in.Byte() << 8 | in.Byte());
            UpdateWord(word.c_str(), frequency);
            adds = true;
        } else if (kind == 3) {
            DeleteWord(word.c_str());
            removes = true;
        } else if (kind == 4) {
            SortWordFile(tName.c_str(), word.c_str());
        } else {
            // Folder handling with any path; then back to the fuzz folder before any file work.
            UpdateModulePath(word.c_str());
            char name[kFolderSize];
            if (WordFileName("t", name, (int)sizeof name)) FUZZ_CHECK(strlen(name) < kFolderSize, "name fits");
            UpdateModulePath((g_folder + "Lexora.ini").c_str());
        }

        bool exists;
        std::string after = ReadFile(tName, &exists);
        long header = HeaderEnd(before);
        if (!existed) {
            FUZZ_CHECK(!exists || after.compare(0, kHeaderSize, kWordFileHeader) == 0, "created with the header");
            continue;
        }
        FUZZ_CHECK(exists, "file kept");
        if (header < 0) {
            FUZZ_CHECK(after == before, "a file without a complete header is left alone");
            continue;
        }
        FUZZ_CHECK(after.compare(0, (size_t)header, before, 0, (size_t)header) == 0, "header unchanged");
        if (kind == 0 || kind == 5) {
            FUZZ_CHECK(after == before, "lookups change nothing");
            continue;
        }
        if (kind == 4) {
            FUZZ_CHECK(after.size() == before.size(), "ordering keeps the length");
            FUZZ_CHECK(EntryTexts(after, false) == EntryTexts(before, false), "ordering keeps every line");
            continue;
        }
        std::map<std::string, int> textsBefore = EntryTexts(before, true);
        std::map<std::string, int> textsAfter = EntryTexts(after, true);
        std::map<std::string, int> lost = Missing(textsBefore, textsAfter);
        std::map<std::string, int> gained = Missing(textsAfter, textsBefore);
        std::string lowered = Lowered(word);
        if (removes) {
            FUZZ_CHECK(gained.empty(), "deleting adds nothing");
            FUZZ_CHECK(CountOf(lost) <= 1, "deleting removes at most one entry");
            if (!lost.empty()) FUZZ_CHECK(Lowered(lost.begin()->first) == lowered, "deleting removes only the word");
        }
        if (adds) {
            FUZZ_CHECK(lost.empty(), "learning loses no entry");
            FUZZ_CHECK(CountOf(gained) <= 1, "learning adds at most one entry");
            if (!gained.empty()) FUZZ_CHECK(gained.begin()->first == lowered, "learning adds only the word");
        }
    }
    return 0;
}
