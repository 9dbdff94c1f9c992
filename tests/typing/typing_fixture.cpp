/*
 * Gives each typing test its own temporary word folder and the helpers that read results back from
 * it. SetUp writes the small word files, resets the fake desktop and then passes the path of an
 * ini file in that folder to UpdateModulePath. Tests type through the fake desktop, then look at
 * the list selection or reread a word file from disk. TearDown stops learning before it deletes
 * the folder.
 */
#include "tests/typing/typing_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/state/settings.h"
#include "store/vocabank.h"

// The vocabulary of these tests.
static const char* const kH[] = {"happy 30", "hello 90", "help 80", "held 60", "helmet 50", "hen 40"};
static const char* const kB[] = {"btw==by the way 50", "but 40"};
static const char* const kM[] = {"make 50"};
static const char* const kT[] = {"the 100", "then 50"};
static const char* const kSuffixes[] = {"-ed 30", "-ing 40", "-ness 50"};

void TypingTest::SetUp() {
    // A writable array, since mkdtemp replaces the six X's in place.
    char pattern[] = "/tmp/typing-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    folder_ += "/";
    WriteWordFile("H.TXT", kH, 6);
    WriteWordFile("B.TXT", kB, 2);
    WriteWordFile("M.TXT", kM, 1);
    WriteWordFile("T.TXT", kT, 2);
    WriteWordFile("-.TXT", kSuffixes, 3);
    // P.TXT: "play" and twenty words of the "pa" group, paraa 100 down to parat 81.
    static char para[20][16];
    const char* p[21];
    for (int i = 0; i < 20; i++) {
        snprintf(para[i], sizeof para[i], "para%c %d", 'a' + i, 100 - i);
        p[i] = para[i];
    }
    p[20] = "play 50";
    WriteWordFile("P.TXT", p, 21);
    ResetFakeDesktop();
    std::string path = folder_ + "Lexora.ini";
    UpdateModulePath(path.c_str());
}

void TypingTest::TearDown() {
    // Must come before the removal: a learning worker still running could write to a word file
    // while the folder is being deleted.
    StopLearning();
    std::string command = "rm -rf '" + folder_ + "'";
    if (system(command.c_str()) != 0) ADD_FAILURE() << "could not remove " << folder_;
}

void TypingTest::WriteWordFile(const char* name, const char* const* entries, int count) {
    // Binary mode keeps the \r\n endings exactly as written on every platform.
    std::ofstream out(folder_ + name, std::ios::binary);
    out << "LEAVE THIS SECTION ALONE!\r\n0 0 0 0 0 0 0 0 0 0 1 1 1\r\n"
           "--------------------------------------\r\n";
    for (int i = 0; i < count; i++) out << entries[i] << "\r\n";
}

std::string TypingTest::FileText(const char* name) {
    std::ifstream in(folder_ + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int TypingTest::Frequency(const char* file, const char* text) {
    std::istringstream lines(FileText(file));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The last space splits text from number, because the text may hold spaces itself:
        // "btw==by the way 50" gives "btw==by the way" and 50.
        size_t space = line.rfind(' ');
        if (space == std::string::npos) continue;
        if (line.compare(0, space, text) == 0 && space == strlen(text)) return atoi(line.c_str() + space + 1);
    }
    return -1;
}

std::string TypingTest::Selected() {
    char entry[300];
    if (DeskListText(DeskListSelection(), entry, sizeof entry) < 0) return "";
    return entry;
}

bool TypingTest::SelectEntry(const char* entry) {
    int forward = g_settings.HorizontalList ? VK_CODE_RIGHT : VK_CODE_DOWN;
    // The selection is checked before each press, so an entry already selected costs no key; the
    // bound ends the search when the entry is not in the list.
    for (int i = 0; i < 40; i++) {
        if (Selected() == entry) return true;
        FakePress(forward);
    }
    return false;
}

std::vector<KeyStep> KeyEvents(const char* text) {
    std::vector<KeyStep> steps;
    for (const char* p = text; *p; p++) {
        int key = FakeUsKey((unsigned char)*p);
        // A character without a key on the layout adds no events.
        if (key < 0) continue;
        // Bit 0x100 marks a character that needs Shift, which makes four events instead of two.
        if (key & 0x100) steps.push_back({VK_CODE_LSHIFT, 1});
        steps.push_back({key & 0xFF, 1});
        steps.push_back({key & 0xFF, 0});
        if (key & 0x100) steps.push_back({VK_CODE_LSHIFT, 0});
    }
    return steps;
}
