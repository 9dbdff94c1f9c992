/*
 * Calculations and rules behind the settings pages: values come in, and results go out as return
 * values or into the caller's struct or buffer. No function keeps state between calls or needs
 * another to run first. Two pairs convert in opposite directions, key code with radio button and
 * points with font height, and neither always gives back the value it started from.
 */
#include "app/settings/settings_pages.h"

#include "shared/bounded.h"
#include "shared/text.h"

// Fields are copied one by one so that the rest of `to` survives; an option newly edited by the
// dialog needs its own line here, or its value is not carried over.
void CopyDialogOptions(Settings& to, const Settings& from) {
    to.LexoraKey = from.LexoraKey;
    to.InsertSpaceAtEnd = from.InsertSpaceAtEnd;
    to.AllowVkBackUndo = from.AllowVkBackUndo;
    to.AllowVkEscUndo = from.AllowVkEscUndo;
    to.UseNumbers = from.UseNumbers;
    to.SingleClick = from.SingleClick;
    to.SpeakEnabled = from.SpeakEnabled;
    to.SpeakSelection = from.SpeakSelection;
    to.SpeakAll = from.SpeakAll;
    to.SpeakOnComplete = from.SpeakOnComplete;
    to.SpeakWordDelay = from.SpeakWordDelay;
    to.HorizontalList = from.HorizontalList;
    to.EnableTransperancy = from.EnableTransperancy;
    to.LayeredPct = from.LayeredPct;
    CopyText(to.FontFaceList, from.FontFaceList);
    to.FontSizeList = from.FontSizeList;
    to.FontWeightList = from.FontWeightList;
    to.FontColorList = from.FontColorList;
    to.FontColorListSelect = from.FontColorListSelect;
    to.BackColorList = from.BackColorList;
    to.BackColorListSelect = from.BackColorListSelect;
    to.ShowInline = from.ShowInline;
    to.FixedSizeInline = from.FixedSizeInline;
    to.ShowBorderInline = from.ShowBorderInline;
    to.UseSameFont = from.UseSameFont;
    to.EnableTransperancyInline = from.EnableTransperancyInline;
    to.LayeredPctInline = from.LayeredPctInline;
    CopyText(to.FontFaceInline, from.FontFaceInline);
    to.FontSizeInline = from.FontSizeInline;
    to.FontWeightInline = from.FontWeightInline;
    to.FontColorInline = from.FontColorInline;
    to.BackColorInline = from.BackColorInline;
    to.EnableAutoLearn = from.EnableAutoLearn;
    to.ShowSuffixes = from.ShowSuffixes;
    to.HowManyWords = from.HowManyWords;
    to.MinAutoLearnLength = from.MinAutoLearnLength;
    to.AllignOnWords = from.AllignOnWords;
    to.PredictNextWord = from.PredictNextWord;
}

int CompletionKeyRadio(int lexoraKey) {
    if (lexoraKey == 9) return KEY_RADIO_TAB;
    if (lexoraKey == 32) return KEY_RADIO_SPACE;
    // The mapping loses information: a key of 65 shows as Enter, and CompletionKeyOfRadio turns
    // Enter into 13, not 65.
    return KEY_RADIO_ENTER;
}

int CompletionKeyOfRadio(int radio) {
    if (radio == KEY_RADIO_TAB) return 9;
    if (radio == KEY_RADIO_SPACE) return 32;
    return 13;
}

void DelaySliderText(int position, char* out, int capacity) {
    if (!out || capacity <= 0) return;
    // Widened before negating, since the lowest int has no positive counterpart in 32 bits.
    long long magnitude = position < 0 ? -(long long)position : position;
    char text[32] = "";
    // The sign is written separately because -5 / 10 is 0 and would lose it; -5 becomes "-", "0",
    // ".", "5".
    if (position < 0) AppendText(text, "-");
    char digits[24];
    FormatDecimal(magnitude / 10, digits, (int)sizeof digits);
    AppendText(text, digits);
    AppendText(text, ".");
    FormatDecimal(magnitude % 10, digits, (int)sizeof digits);
    AppendText(text, digits);
    CopyBounded(out, capacity, text);
}

static int Dpi(int dpi) { return dpi > 0 ? dpi : 96; }

int FontHeightFromPoints(int points, int dpi) {
    // MulDiv(points, dpi, 72): the product in 64 bits, halves rounded away from zero.
    long long product = (long long)points * Dpi(dpi);
    // Division truncates toward zero, so half the divisor is added to the magnitude on either side
    // of zero: 10 points at 96 dpi give (960 + 36) / 72 = 13, returned as -13.
    long long rounded = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
    return (int)-rounded;
}

int PointsFromFontHeight(int height, int dpi) {
    // Height -13 at 96 dpi gives 936 / 96 = 9.75, cut to 9.
    return (int)((-(long long)height * 72) / Dpi(dpi));
}

AppearanceEnabling AppearanceEnablingOf(const Settings& working) {
    AppearanceEnabling e;
    // A hidden inline window disables its trackbar and font button whatever their own options say;
    // the list trackbar does not depend on it.
    int shown = working.ShowInline != 0;
    e.inlineGroup = shown;
    e.inlineTrackbar = shown && working.EnableTransperancyInline != 0;
    e.inlineFontButton = shown && working.UseSameFont == 0;
    e.listTrackbar = working.EnableTransperancy != 0;
    return e;
}

// Changes option fields only, without checking UseSameFont; background colours and font handles
// are left to the caller.
void InlineFollowsListFont(Settings& working) {
    working.FontColorInline = working.FontColorList;
    CopyText(working.FontFaceInline, working.FontFaceList);
    working.FontSizeInline = working.FontSizeList;
    working.FontWeightInline = working.FontWeightList;
}

const char* HelpFileOfTab(int tab) {
    // The order must match the tab order of the PAGE_ constants, and the bound below must match
    // the table's length.
    static const char* const kFiles[] = {"LXKeyboardSettings.html", "LXSpeechSettings.html",
                                         "LXappearanceSettings.html", "LXWordlistsSettings.html"};
    return tab >= 0 && tab < 4 ? kFiles[tab] : nullptr;
}
