// The options in memory: one field per setting with its built-in default, and the tables
// that give each setting its stored name, type and place in the loading and saving orders.
#include "app/state/settings.h"

#include <climits>
#include <cstddef>

// Holds the options the program runs on and describes them as data, so that loading and saving are
// loops over two tables. Each entry pairs a stored name with the kind, byte offset and text
// capacity of one Settings field; the loops in settings_io.cpp choose SettingInt or SettingText by
// the kind and get a pointer straight into the structure. The last three functions are apart from
// that path: they derive a usable value and leave the stored one as it was.
Settings g_settings;

// Capacity is 0 because an integer reaches its field as a parsed number, not as copied text.
#define INT_SETTING(name, field) {name, SETTING_INT, (int)offsetof(Settings, field), 0}
// sizeof on the member gives the array's own size, 60 for FontFaceList and 260 for KeyboardClass1.
// The field must be a char array, as a pointer would yield the pointer's size.
#define TEXT_SETTING(name, field) \
    {name, SETTING_TEXT, (int)offsetof(Settings, field), (int)sizeof(Settings::field)}

// An entry here needs a partner in kLoadedSettings, or its value is written and then not read
// back.
const SettingInfo kSavedSettings[] = {
    INT_SETTING("LexoraKey", LexoraKey),
    INT_SETTING("MinAutoLearnLength", MinAutoLearnLength),
    INT_SETTING("UseNumbers", UseNumbers),
    INT_SETTING("SingleClick", SingleClick),
    INT_SETTING("MagActive", MagActive),
    INT_SETTING("InsertSpaceAtEnd", InsertSpaceAtEnd),
    INT_SETTING("AllowVkBackUndo", AllowVkBackUndo),
    INT_SETTING("AllowVkEscUndo", AllowVkEscUndo),
    INT_SETTING("ShowSuffixes", ShowSuffixes),
    INT_SETTING("ShowInline", ShowInline),
    INT_SETTING("HorizontalList", HorizontalList),
    INT_SETTING("AllignOnWords", AllignOnWords),
    INT_SETTING("SpeakWordDelay", SpeakWordDelay),
    INT_SETTING("SpeakOnComplete", SpeakOnComplete),
    INT_SETTING("SpeakSelection", SpeakSelection),
    INT_SETTING("SpeakAll", SpeakAll),
    INT_SETTING("SpeakEnabled", SpeakEnabled),
    INT_SETTING("EnableTransperancy", EnableTransperancy),
    INT_SETTING("LayeredPct", LayeredPct),
    INT_SETTING("EnableTransperancyInline", EnableTransperancyInline),
    INT_SETTING("LayeredPctInline", LayeredPctInline),
    INT_SETTING("HowManyWords", HowManyWords),
    INT_SETTING("FixedSizeInline", FixedSizeInline),
    INT_SETTING("UseSameFont", UseSameFont),
    INT_SETTING("ShowBorderInline", ShowBorderInline),
    TEXT_SETTING("FontFaceInline", FontFaceInline),
    INT_SETTING("FontSizeInline", FontSizeInline),
    INT_SETTING("FontWeightInline", FontWeightInline),
    INT_SETTING("FontColorInline", FontColorInline),
    INT_SETTING("BackColorInline", BackColorInline),
    TEXT_SETTING("FontFaceList", FontFaceList),
    INT_SETTING("FontSizeList", FontSizeList),
    INT_SETTING("FontWeightList", FontWeightList),
    INT_SETTING("FontColorList", FontColorList),
    INT_SETTING("FontColorListSelect", FontColorListSelect),
    INT_SETTING("BackColorList", BackColorList),
    INT_SETTING("BackColorListSelect", BackColorListSelect),
    TEXT_SETTING("KeyboardClass1", KeyboardClass1),
    TEXT_SETTING("KeyboardClass2", KeyboardClass2),
    INT_SETTING("EnableAutoLearn", EnableAutoLearn),
    INT_SETTING("PredictNextWord", PredictNextWord),
};
const int kSavedSettingCount = sizeof(kSavedSettings) / sizeof(kSavedSettings[0]);

// DisableWordlistTab and Editor stand only here, so a save leaves their stored text alone.
// "Lexorakey" fills the field saved as "LexoraKey": the registry and the INI functions ignore case
// in names, but a store that compares exactly would miss it.
const SettingInfo kLoadedSettings[] = {
    INT_SETTING("DisableWordlistTab", DisableWordlistTab),
    INT_SETTING("AllignOnWords", AllignOnWords),
    INT_SETTING("MagActive", MagActive),
    INT_SETTING("Lexorakey", LexoraKey),
    INT_SETTING("MinAutoLearnLength", MinAutoLearnLength),
    INT_SETTING("InsertSpaceAtEnd", InsertSpaceAtEnd),
    INT_SETTING("AllowVkEscUndo", AllowVkEscUndo),
    INT_SETTING("AllowVkBackUndo", AllowVkBackUndo),
    INT_SETTING("SpeakWordDelay", SpeakWordDelay),
    INT_SETTING("SpeakAll", SpeakAll),
    INT_SETTING("SpeakSelection", SpeakSelection),
    INT_SETTING("SpeakEnabled", SpeakEnabled),
    INT_SETTING("SpeakOnComplete", SpeakOnComplete),
    INT_SETTING("EnableTransperancy", EnableTransperancy),
    INT_SETTING("LayeredPct", LayeredPct),
    INT_SETTING("EnableTransperancyInline", EnableTransperancyInline),
    INT_SETTING("LayeredPctInline", LayeredPctInline),
    INT_SETTING("HowManyWords", HowManyWords),
    INT_SETTING("FixedSizeInline", FixedSizeInline),
    INT_SETTING("UseSameFont", UseSameFont),
    INT_SETTING("ShowBorderInline", ShowBorderInline),
    INT_SETTING("ShowSuffixes", ShowSuffixes),
    INT_SETTING("ShowInline", ShowInline),
    INT_SETTING("HorizontalList", HorizontalList),
    INT_SETTING("EnableAutoLearn", EnableAutoLearn),
    INT_SETTING("UseNumbers", UseNumbers),
    INT_SETTING("SingleClick", SingleClick),
    TEXT_SETTING("FontFaceInline", FontFaceInline),
    INT_SETTING("FontSizeInline", FontSizeInline),
    INT_SETTING("FontWeightInline", FontWeightInline),
    INT_SETTING("FontColorInline", FontColorInline),
    INT_SETTING("BackColorInline", BackColorInline),
    TEXT_SETTING("FontFaceList", FontFaceList),
    INT_SETTING("FontSizeList", FontSizeList),
    INT_SETTING("FontWeightList", FontWeightList),
    INT_SETTING("FontColorList", FontColorList),
    INT_SETTING("BackColorList", BackColorList),
    INT_SETTING("FontColorListSelect", FontColorListSelect),
    INT_SETTING("BackColorListSelect", BackColorListSelect),
    TEXT_SETTING("KeyboardClass1", KeyboardClass1),
    TEXT_SETTING("KeyboardClass2", KeyboardClass2),
    TEXT_SETTING("Editor", Editor),
    INT_SETTING("PredictNextWord", PredictNextWord),
};
const int kLoadedSettingCount = sizeof(kLoadedSettings) / sizeof(kLoadedSettings[0]);

// The offset counts bytes, hence the step through char*. Use this only for SETTING_INT entries: on
// a text entry it would take the first characters for a number.
int* SettingInt(Settings& s, const SettingInfo& info) {
    return reinterpret_cast<int*>(reinterpret_cast<char*>(&s) + info.offset);
}

char* SettingText(Settings& s, const SettingInfo& info) {
    return reinterpret_cast<char*>(&s) + info.offset;
}

// Both limits are themselves allowed: 0 and -5 give 1, 12 stays 12, 500 gives 127.
int UsableFontPoints(int stored) {
    if (stored < FONT_POINTS_MIN) return FONT_POINTS_MIN;
    return stored > FONT_POINTS_MAX ? FONT_POINTS_MAX : stored;
}

// UseNumbers counts only when the mode is neither 0 nor 1. With mode 2, UseNumbers 0 gives 0 and
// UseNumbers 1 gives 1; a stored 7 or -1 goes the same way.
int NextWordsOffered(const Settings& settings) {
    int mode = settings.PredictNextWord;
    if (mode == 0 || mode == 1) return mode;
    return settings.UseNumbers != 0;
}

// Unlike a size, a weight of 0 is let through, since Windows takes it as the default weight; 1500
// becomes 1000.
int UsableFontWeight(int stored) {
    if (stored < 0) return 0;
    return stored > FONT_WEIGHT_MAX ? FONT_WEIGHT_MAX : stored;
}
