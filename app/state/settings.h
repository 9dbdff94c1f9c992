// The program's options in memory. Portable: the registry and INI storage live in
// settings_store.cpp; this header and settings.cpp also build natively for the engine's tests.
#pragma once

enum { SETTING_TEXT_CAPACITY = 260, FONT_FACE_CAPACITY = 60 };

// Field names are the stored names, so the table below reads like the stored format.
// Default member values are the built-in defaults; `Settings{}` is a fresh default set.
struct Settings {
    int LexoraKey = 32;
    int MinAutoLearnLength = 3;
    int UseNumbers = 0;
    int SingleClick = 0;
    int MagActive = 0;
    int InsertSpaceAtEnd = 1;
    int AllowVkBackUndo = 1;
    int AllowVkEscUndo = 1;
    int ShowSuffixes = 1;
    int ShowInline = 1;
    int HorizontalList = 1;
    int AllignOnWords = 0;
    int SpeakWordDelay = 300;
    int SpeakOnComplete = 0;
    int SpeakSelection = 0;
    int SpeakAll = 0;
    int SpeakEnabled = 0;
    int EnableTransperancy = 1;
    int LayeredPct = 211;
    int EnableTransperancyInline = 1;
    int LayeredPctInline = 211;
    int HowManyWords = 7;
    int FixedSizeInline = 1;
    int UseSameFont = 0;
    int ShowBorderInline = 0;
    char FontFaceInline[FONT_FACE_CAPACITY] = "Arial";
    int FontSizeInline = 12;
    int FontWeightInline = 400;
    int FontColorInline = 14578478;
    int BackColorInline = 16777215;
    char FontFaceList[FONT_FACE_CAPACITY] = "Arial";
    int FontSizeList = 12;
    int FontWeightList = 400;
    int FontColorList = 0;
    int FontColorListSelect = 0;
    int BackColorList = 16777215;
    int BackColorListSelect = 65535;
    char KeyboardClass1[SETTING_TEXT_CAPACITY] = "Kavanto";
    char KeyboardClass2[SETTING_TEXT_CAPACITY] = "Mirelle";
    int EnableAutoLearn = 1;
    // The likely next words after a finished word: 0 off, 1 on, 2 while UseNumbers is on
    // (they are chosen by their number keys or a click; any other value counts as 2).
    int PredictNextWord = 2;
    // Read but never saved.
    int DisableWordlistTab = 0;
    char Editor[SETTING_TEXT_CAPACITY] = "Notepad";
};

// The one instance the program runs on.
extern Settings g_settings;

enum SettingKind { SETTING_INT, SETTING_TEXT };

struct SettingInfo {
    const char* name;     // stored name, exact letters
    SettingKind kind;
    int offset;           // of the field in Settings
    int capacity;         // text fields: buffer size including the terminator
};

// Every saved setting in saving order (the order of keys in a new INI section).
extern const SettingInfo kSavedSettings[];
extern const int kSavedSettingCount;
// Every setting in loading order, as the names are read ("Lexorakey").
extern const SettingInfo kLoadedSettings[];
extern const int kLoadedSettingCount;

int* SettingInt(Settings& s, const SettingInfo& info);
char* SettingText(Settings& s, const SettingInfo& info);


// Font sizes and weights as windows, fonts and the list box take them. Stored values are
// loaded without a range check and saved back as they were, so a hand-edited 0, a negative
// or a huge number must be held here: an item height of 0 makes the list box divide by zero,
// one above 255 is refused, and 12 x a huge size overflows.
enum { FONT_POINTS_MIN = 1, FONT_POINTS_MAX = 127, FONT_WEIGHT_MAX = 1000 };
int UsableFontPoints(int stored);
int UsableFontWeight(int stored);
// Whether the likely next words are offered: PredictNextWord 0 no, 1 yes, anything else (2,
// the default) while the number keys choose, since without them only a click could.
int NextWordsOffered(const Settings& settings);
