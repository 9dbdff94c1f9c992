// The shell's portable helpers: folder cut, file-name lists, the key gate, the settings
// load/save algorithm and its order, stored-value conversion.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/shell/shell_core.h"
#include "app/state/settings_io.h"
#include "shared/text.h"

// Checks the helpers directly with literal inputs, and the settings code through callbacks onto a
// store in memory. Loading asks the read callback for each name and saving hands each value to the
// write callback, with the FakeStore passed as the untyped context pointer. The store logs both
// kinds of call, so the tests can compare order as well as values, and text written by a save can
// be fed back into a load. Each test builds its own store and Settings, so the tests can run in
// any sequence.
TEST(CutAfterLastBackslash, Table) {
    // A folder keeps its trailing backslash, so a file name can be appended directly. Forward
    // slashes do not count as separators, which makes the last path yield an empty folder.
    struct Case { const char* path; const char* folder; } cases[] = {
        {"C:\\Program Files\\Lexora\\Lexora.exe", "C:\\Program Files\\Lexora\\"},
        {"C:\\Lexora.exe", "C:\\"},
        {"\\\\server\\share\\x.exe", "\\\\server\\share\\"},
        {"Lexora.exe", ""},
        {"", ""},
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:/forward/slashes.exe", ""},
    };
    for (const Case& c : cases) {
        // Starting from "junk" shows that an empty result is really written, not just reported as
        // length 0.
        char out[260] = "junk";
        int length = CutAfterLastBackslash(c.path, out, sizeof out);
        EXPECT_STREQ(c.folder, out) << c.path;
        EXPECT_EQ((int)strlen(c.folder), length) << c.path;
    }
}

TEST(CutAfterLastBackslash, FolderThatDoesNotFitIsEmptyNotCut) {
    char out[8] = "junk";
    // The folder "C:\abcdefgh\" is 12 characters and the buffer holds 7 plus the terminator. A cut
    // folder would name a different place, so the result is empty. "C:\a\" is 5 characters and
    // fits.
    EXPECT_EQ(0, CutAfterLastBackslash("C:\\abcdefgh\\x.exe", out, sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(5, CutAfterLastBackslash("C:\\a\\x.exe", out, sizeof out));
    EXPECT_STREQ("C:\\a\\", out);
}

TEST(AppendFileName, BuildsCommaTerminatedListOfWholeNames) {
    char list[16] = "";
    EXPECT_EQ(1, AppendFileName(list, sizeof list, "A.TXT"));
    EXPECT_EQ(1, AppendFileName(list, sizeof list, "B.TXT"));
    EXPECT_STREQ("A.TXT,B.TXT,", list);
    // "C.TXT," would need 18 bytes: the list stays whole rather than ending in half a name.
    EXPECT_EQ(0, AppendFileName(list, sizeof list, "C.TXT"));
    EXPECT_STREQ("A.TXT,B.TXT,", list);
    // A refused name does not close the list: 12 characters are in use, and "X," brings it to 14
    // plus the terminator, within 16 bytes.
    EXPECT_EQ(1, AppendFileName(list, sizeof list, "X"));
    EXPECT_STREQ("A.TXT,B.TXT,X,", list);
    EXPECT_EQ(0, AppendFileName(list, sizeof list, ""));
}

TEST(AppendFileName, FullListNeverPassesCapacity) {
    char list[FILE_LIST_CAPACITY + 8];
    // The bytes past FILE_LIST_CAPACITY stay 'Z' as a guard that shows a write beyond the stated
    // capacity. Only the first byte is cleared, which is enough to make the list an empty string.
    memset(list, 'Z', sizeof list);
    list[0] = 0;
    int added = 0;
    while (AppendFileName(list, FILE_LIST_CAPACITY, "Q.TXT")) added++;
    EXPECT_EQ(333, added);   // 6 characters each within 1999
    EXPECT_LE((int)strlen(list), FILE_LIST_CAPACITY - 1);
    EXPECT_EQ('Z', list[FILE_LIST_CAPACITY]);
    char entry[260];
    // Fields count from 1, so 333 is the last name added and 334 lies past the end and gives
    // length 0.
    EXPECT_EQ(5, ListField(list, 333, entry, sizeof entry));
    EXPECT_EQ(0, ListField(list, 334, entry, sizeof entry));
}

// A store in memory: names case-insensitive as in the registry and INI files; records the order.
struct FakeStore {
    std::map<std::string, std::string> values;   // lower-case name -> text
    std::vector<std::string> reads;
    std::vector<std::string> writes;             // "section/name=text"
};

static std::string Lower(const char* s) {
    std::string out(s);
    for (char& ch : out) ch = (char)tolower((unsigned char)ch);
    return out;
}

static void FakeRead(void* context, const char* name, char* buffer) {
    FakeStore* store = (FakeStore*)context;
    // Logged before the lookup and in the caller's spelling, so names the store lacks also appear
    // in the order.
    store->reads.push_back(name);
    auto found = store->values.find(Lower(name));
    // A missing name leaves the buffer untouched. An empty stored value differs: it writes a
    // terminator, and so replaces the default.
    if (found == store->values.end()) return;
    size_t n = found->second.size();
    if (n > SETTING_TEXT_CAPACITY - 1) n = SETTING_TEXT_CAPACITY - 1;   // as the real stores cut
    memcpy(buffer, found->second.data(), n);
    buffer[n] = 0;
}

static void FakeWrite(void* context, const char* name, const char* text, const char* section) {
    FakeStore* store = (FakeStore*)context;
    store->writes.push_back(std::string(section) + "/" + name + "=" + text);
    // The section goes into the log but not into the key, so one name written under two sections
    // would keep only the later text.
    store->values[Lower(name)] = text;
}

TEST(LoadSettings, EmptyStoreKeepsEveryDefaultAndReadsInLoadingOrder) {
    FakeStore store;
    Settings s;
    LoadSettings(s, FakeRead, &store);
    Settings defaults;
    // Compares the whole objects, so a change in a text field beyond its terminator would show
    // too.
    EXPECT_EQ(0, memcmp(&defaults, &s, sizeof s));
    // The comparison is case-sensitive although the store is not: "Lexorakey" must be requested in
    // exactly this spelling.
    std::vector<std::string> expected = {
        "DisableWordlistTab", "AllignOnWords", "MagActive", "Lexorakey", "MinAutoLearnLength",
        "InsertSpaceAtEnd", "AllowVkEscUndo", "AllowVkBackUndo", "SpeakWordDelay", "SpeakAll",
        "SpeakSelection", "SpeakEnabled", "SpeakOnComplete", "EnableTransperancy", "LayeredPct",
        "EnableTransperancyInline", "LayeredPctInline", "HowManyWords", "FixedSizeInline",
        "UseSameFont", "ShowBorderInline", "ShowSuffixes", "ShowInline", "HorizontalList",
        "EnableAutoLearn", "UseNumbers", "SingleClick", "FontFaceInline", "FontSizeInline",
        "FontWeightInline", "FontColorInline", "BackColorInline", "FontFaceList", "FontSizeList",
        "FontWeightList", "FontColorList", "BackColorList", "FontColorListSelect",
        "BackColorListSelect", "KeyboardClass1", "KeyboardClass2", "Editor", "PredictNextWord"};
    EXPECT_EQ(expected, store.reads);
}

TEST(LoadSettings, StoredValuesTable) {
    std::string longText(400, 'k');
    std::string longFace(100, 'f');
    // name is the key put in the store and field picks the setting to inspect. number counts only
    // for integer settings and text only for the others. Overlong text is cut to fit, not refused:
    // a face of 100 characters loads as 59.
    struct Case { const char* name; std::string stored; const char* field; int number; std::string text; } cases[] = {
        {"LexoraKey", "13", "LexoraKey", 13, ""},              // written as LexoraKey, read as Lexorakey
        {"HowManyWords", "seven", "HowManyWords", 0, ""},       // letters read as 0
        {"HowManyWords", "  12abc", "HowManyWords", 12, ""},
        {"LayeredPct", "-5", "LayeredPct", -5, ""},             // no range check
        {"SpeakWordDelay", "99999999999", "SpeakWordDelay", INT_MAX, ""},
        {"SpeakWordDelay", "", "SpeakWordDelay", 0, ""},
        {"FontFaceList", "Courier New", "FontFaceList", 0, "Courier New"},
        {"FontFaceList", longFace, "FontFaceList", 0, std::string(59, 'f')},
        {"KeyboardClass1", longText, "KeyboardClass1", 0, std::string(259, 'k')},
        {"Editor", "wordpad", "Editor", 0, "wordpad"},
        {"Editor", "", "Editor", 0, ""},
    };
    for (const Case& c : cases) {
        FakeStore store;
        store.values[Lower(c.name)] = c.stored;
        Settings s;
        LoadSettings(s, FakeRead, &store);
        const SettingInfo* info = nullptr;
        for (int i = 0; i < kLoadedSettingCount; i++)
            if (Lower(kLoadedSettings[i].name) == Lower(c.field)) info = &kLoadedSettings[i];
        // Stops the test before info is dereferenced if the field is not in the loading table.
        ASSERT_NE(nullptr, info) << c.field;
        if (info->kind == SETTING_INT)
            EXPECT_EQ(c.number, *SettingInt(s, *info)) << c.name << "=" << c.stored;
        else
            EXPECT_EQ(c.text, std::string(SettingText(s, *info))) << c.name;
    }
}

TEST(SaveSettings, WritesEverySavedSettingInOrderAndLoadsBack) {
    Settings s;
    s.LexoraKey = 9;
    s.HowManyWords = 5;
    s.BackColorList = 255;
    s.DisableWordlistTab = 1;   // read but never saved
    memcpy(s.FontFaceList, "Tahoma", 7);
    // The count of 3 includes the terminator. Without it, "vi" over the default "Notepad" would
    // read "vitepad".
    memcpy(s.Editor, "vi", 3);
    FakeStore store;
    SaveSettings(s, FakeWrite, &store);
    // The 43 names loaded less DisableWordlistTab and Editor make 41. It is an ASSERT because the
    // fixed indexes below, up to 40, rely on that size.
    ASSERT_EQ(41u, store.writes.size());
    EXPECT_EQ("Settings/LexoraKey=9", store.writes[0]);
    EXPECT_EQ("Settings/MinAutoLearnLength=3", store.writes[1]);
    EXPECT_EQ("Settings/FontFaceInline=Arial", store.writes[25]);
    EXPECT_EQ("Settings/FontFaceList=Tahoma", store.writes[30]);
    EXPECT_EQ("Settings/BackColorList=255", store.writes[35]);
    EXPECT_EQ("Settings/KeyboardClass2=Mirelle", store.writes[38]);
    EXPECT_EQ("Settings/EnableAutoLearn=1", store.writes[39]);
    EXPECT_EQ("Settings/PredictNextWord=2", store.writes[40]);
    for (const std::string& w : store.writes) {
        EXPECT_EQ(std::string::npos, w.find("DisableWordlistTab"));
        EXPECT_EQ(std::string::npos, w.find("Editor"));
    }
    // A fresh object starts from the defaults, so the two unsaved settings return to 0 and
    // "Notepad" instead of the 1 and "vi" set above.
    Settings back;
    LoadSettings(back, FakeRead, &store);
    EXPECT_EQ(9, back.LexoraKey);
    EXPECT_EQ(5, back.HowManyWords);
    EXPECT_EQ(255, back.BackColorList);
    EXPECT_STREQ("Tahoma", back.FontFaceList);
    EXPECT_EQ(0, back.DisableWordlistTab);
    EXPECT_STREQ("Notepad", back.Editor);
}

TEST(RegistrySeed, EightValuesInOrder) {
    // Must hold before the loop below indexes eight entries.
    ASSERT_EQ(8, kRegistrySeedCount);
    EXPECT_STREQ("Configuration", kRegistrySeed[0].section);
    EXPECT_STREQ("ConfigPath", kRegistrySeed[0].name);
    EXPECT_STREQ("0", kRegistrySeed[0].text);
    const char* names[] = {"ConfigPath", "UseRegistry", "186", "188", "190", "191", "49", "DisableWordlistTab"};
    // Both percent signs of each pair belong to the stored text, as no formatting is applied here.
    // The middle number repeats the entry's name padded to three digits: "49" gives 049.
    const char* texts[] = {"0", "0", "%%008%%186%%032", "%%008%%188%%032", "%%008%%190%%032",
                           "%%008%%191%%032", "%%008%%049%%032", "0"};
    for (int i = 0; i < 8; i++) {
        EXPECT_STREQ(names[i], kRegistrySeed[i].name);
        EXPECT_STREQ(texts[i], kRegistrySeed[i].text);
        if (i > 0) {
            EXPECT_STREQ("Settings", kRegistrySeed[i].section);
        }
    }
}

TEST(StoredValueToText, Table) {
    // Data with an embedded NUL is built with an explicit length, since a plain literal would stop
    // at the NUL. The capacity includes the terminator, so 300 characters into 8 bytes leave
    // seven.
    struct Case { int isString; std::string data; int capacity; const char* text; } cases[] = {
        {1, std::string("Arial\0", 6), 260, "Arial"},
        {1, "NoTerminator", 260, "NoTerminator"},        // unterminated data stays inside its size
        {1, std::string("a\0b", 3), 260, "a"},
        {1, std::string(300, 'x'), 8, "xxxxxxx"},
        {0, std::string("\x05\0\0\0", 4), 260, ""},      // a DWORD reads as empty
        {0, "1", 260, ""},
        {1, "", 260, ""},
    };
    for (const Case& c : cases) {
        char out[260];
        // With no zero byte in the buffer beforehand, a missing terminator or an unwritten empty
        // result would show.
        memset(out, 'Z', sizeof out);
        int length = StoredValueToText(c.isString, c.data.data(), (int)c.data.size(), out, c.capacity);
        EXPECT_STREQ(c.text, out);
        // The length returned is that of the text up to the first NUL, not of the data: "a\0b" has
        // size 3 but gives 1.
        EXPECT_EQ((int)strlen(c.text), length);
    }
}
