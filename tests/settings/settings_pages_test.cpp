// The settings dialog's arithmetic and rules: the working copy, the slider and trackbar
// mappings, font sizes, the completion-key radios and the Appearance page's enabling rules.
#include <gtest/gtest.h>

#include <cstring>

#include "app/settings/settings_pages.h"

TEST(DelaySlider, PositionsAndTexts) {
    struct Case {
        int delayMs, position;
        const char* text;
    } cases[] = {
        {300, 3, "0.3"},       // the default
        {100, 1, "0.1"},       // the slider's minimum
        {10000, 100, "10.0"},  // its maximum
        {2550, 25, "2.5"},     // not a multiple of 100: shown truncated
        {50, 0, "0.0"},        // below the minimum: the text reads 0.0
        {0, 0, "0.0"},
        {-50, 0, "0.0"},       // truncation toward zero
        {-250, -2, "-0.2"},    // a hand-edited negative delay keeps its sign
        {999999, 9999, "999.9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.position, DelaySliderPosition(c.delayMs)) << c.delayMs;
        char text[16];
        DelaySliderText(DelaySliderPosition(c.delayMs), text, (int)sizeof text);
        EXPECT_STREQ(c.text, text) << c.delayMs;
    }
    EXPECT_EQ(100, DelayFromSliderPosition(1));
    EXPECT_EQ(2500, DelayFromSliderPosition(25));
    EXPECT_EQ(10000, DelayFromSliderPosition(100));
}

TEST(DelaySlider, TextIsCutToItsBuffer) {
    char text[3] = "xx";
    DelaySliderText(25, text, (int)sizeof text);
    EXPECT_STREQ("2.", text);
    DelaySliderText(25, text, 0);   // nothing written, nothing overrun
    EXPECT_STREQ("2.", text);
}

TEST(TransparencyTrackbar, AlphaBothWays) {
    struct Case {
        int alpha, position;
    } fromAlpha[] = {{211, 81}, {15, 0}, {255, 100}, {16, 0}, {254, 99}, {135, 50}};
    for (const Case& c : fromAlpha) EXPECT_EQ(c.position, TrackbarFromAlpha(c.alpha)) << c.alpha;
    struct Back {
        int position, alpha;
    } toAlpha[] = {{81, 209}, {0, 15}, {100, 255}, {50, 135}, {1, 17}};
    for (const Back& c : toAlpha) EXPECT_EQ(c.alpha, AlphaFromTrackbar(c.position)) << c.position;
    // The default alpha does not survive a trip through the trackbar: 211 -> 81 -> 209.
    EXPECT_EQ(209, AlphaFromTrackbar(TrackbarFromAlpha(211)));
}

TEST(TransparencyTrackbar, OffShowsTheRightEndAndKeepsTheAlpha) {
    EXPECT_EQ(100, TransparencyTrackbarPosition(0, 50));
    EXPECT_EQ(14, TransparencyTrackbarPosition(1, 50));
    EXPECT_EQ(81, TransparencyTrackbarPosition(7, 211));   // any nonzero value is on
}

TEST(FontSize, PointsToHeightAndBack) {
    struct Case {
        int points, dpi, height, back;
    } cases[] = {
        {12, 96, -16, 12},   // 12 points round-trips at 96 dpi
        {10, 96, -13, 9},    // 13.33 rounds to 13, which comes back as 9.75, truncated
        {8, 96, -11, 8},     // 10.67 rounds to 11 -> 8.25 -> 8
        {9, 96, -12, 9},
        {12, 120, -20, 12},
        {11, 120, -18, 10},  // 18.33 -> 18 -> 10.8 -> 10
        {0, 96, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.height, FontHeightFromPoints(c.points, c.dpi)) << c.points << "pt at " << c.dpi;
        EXPECT_EQ(c.back, PointsFromFontHeight(c.height, c.dpi)) << c.height << " at " << c.dpi;
    }
    // MulDiv rounds halves away from zero: 3 points at 12 dpi is exactly 0.5 pixel.
    EXPECT_EQ(-1, FontHeightFromPoints(3, 12));
    EXPECT_EQ(1, FontHeightFromPoints(-3, 12));
    // A positive height (cell height) comes back negative, truncated toward zero.
    EXPECT_EQ(-9, PointsFromFontHeight(13, 96));
}

TEST(FontSize, NoDeviceContextCountsAs96Dpi) {
    EXPECT_EQ(-16, FontHeightFromPoints(12, 0));
    EXPECT_EQ(12, PointsFromFontHeight(-16, 0));
    EXPECT_EQ(12, PointsFromFontHeight(-16, -5));
}

TEST(CompletionKey, RadioOfEveryValue) {
    struct Case {
        int key, radio;
    } cases[] = {{13, KEY_RADIO_ENTER}, {9, KEY_RADIO_TAB}, {32, KEY_RADIO_SPACE},
                 {65, KEY_RADIO_ENTER}, {0, KEY_RADIO_ENTER}, {-1, KEY_RADIO_ENTER}};
    for (const Case& c : cases) EXPECT_EQ(c.radio, CompletionKeyRadio(c.key)) << c.key;
    EXPECT_EQ(13, CompletionKeyOfRadio(KEY_RADIO_ENTER));
    EXPECT_EQ(9, CompletionKeyOfRadio(KEY_RADIO_TAB));
    EXPECT_EQ(32, CompletionKeyOfRadio(KEY_RADIO_SPACE));
}

TEST(CheckBoxes, ToggleMakesZeroOrOne) {
    EXPECT_EQ(1, ToggledOption(0));
    EXPECT_EQ(0, ToggledOption(1));
    EXPECT_EQ(0, ToggledOption(5));    // a hand-edited value shown checked: one click clears it
    EXPECT_EQ(0, ToggledOption(-1));
}

TEST(AppearanceEnabling, RulesOverEveryCombination) {
    for (int show = 0; show < 2; show++)
        for (int inlineAlpha = 0; inlineAlpha < 2; inlineAlpha++)
            for (int sameFont = 0; sameFont < 2; sameFont++)
                for (int listAlpha = 0; listAlpha < 2; listAlpha++) {
                    Settings s;
                    s.ShowInline = show ? 3 : 0;   // any nonzero value is on
                    s.EnableTransperancyInline = inlineAlpha;
                    s.UseSameFont = sameFont;
                    s.EnableTransperancy = listAlpha;
                    AppearanceEnabling e = AppearanceEnablingOf(s);
                    EXPECT_EQ(show, e.inlineGroup);
                    EXPECT_EQ(show && inlineAlpha, e.inlineTrackbar);
                    EXPECT_EQ(show && !sameFont, e.inlineFontButton);
                    EXPECT_EQ(listAlpha, e.listTrackbar);   // whatever the inline window does
                }
}

TEST(WorkingCopy, CopiesTheDialogsOptionsOnly) {
    Settings live;
    Settings working;
    working.LexoraKey = 9;
    working.SpeakWordDelay = 2500;
    working.LayeredPct = 15;
    working.LayeredPctInline = 255;
    working.HowManyWords = 4;
    working.AllignOnWords = 1;
    working.FontColorListSelect = 0x123456;
    std::strcpy(working.FontFaceList, "Courier New");
    std::strcpy(working.FontFaceInline, "Tahoma");
    // Start-up-only settings are not the dialog's to change.
    working.DisableWordlistTab = 1;
    working.MagActive = 1;
    std::strcpy(working.KeyboardClass1, "Other");
    std::strcpy(working.Editor, "wordpad");
    CopyDialogOptions(live, working);
    EXPECT_EQ(9, live.LexoraKey);
    EXPECT_EQ(2500, live.SpeakWordDelay);
    EXPECT_EQ(15, live.LayeredPct);
    EXPECT_EQ(255, live.LayeredPctInline);
    EXPECT_EQ(4, live.HowManyWords);
    EXPECT_EQ(1, live.AllignOnWords);
    EXPECT_EQ(0x123456, live.FontColorListSelect);
    EXPECT_STREQ("Courier New", live.FontFaceList);
    EXPECT_STREQ("Tahoma", live.FontFaceInline);
    Settings defaults;
    EXPECT_EQ(defaults.DisableWordlistTab, live.DisableWordlistTab);
    EXPECT_EQ(defaults.MagActive, live.MagActive);
    EXPECT_STREQ(defaults.KeyboardClass1, live.KeyboardClass1);
    EXPECT_STREQ(defaults.Editor, live.Editor);
}

TEST(WorkingCopy, EveryDialogOptionTravels) {
    // Every int field the dialog edits, set to a value unlike its default, arrives.
    Settings working;
    int Settings::*const options[] = {
        &Settings::LexoraKey, &Settings::InsertSpaceAtEnd, &Settings::AllowVkBackUndo, &Settings::AllowVkEscUndo,
        &Settings::UseNumbers, &Settings::SingleClick, &Settings::SpeakEnabled, &Settings::SpeakSelection,
        &Settings::SpeakAll, &Settings::SpeakOnComplete, &Settings::SpeakWordDelay, &Settings::HorizontalList,
        &Settings::EnableTransperancy, &Settings::LayeredPct, &Settings::FontSizeList, &Settings::FontWeightList,
        &Settings::FontColorList, &Settings::FontColorListSelect, &Settings::BackColorList,
        &Settings::BackColorListSelect, &Settings::ShowInline, &Settings::FixedSizeInline,
        &Settings::ShowBorderInline, &Settings::UseSameFont, &Settings::EnableTransperancyInline,
        &Settings::LayeredPctInline, &Settings::FontSizeInline, &Settings::FontWeightInline,
        &Settings::FontColorInline, &Settings::BackColorInline, &Settings::EnableAutoLearn, &Settings::ShowSuffixes,
        &Settings::HowManyWords, &Settings::MinAutoLearnLength, &Settings::AllignOnWords, &Settings::PredictNextWord};
    EXPECT_EQ(36u, sizeof options / sizeof options[0]);   // and the two face names: 37, and the next words
    int value = 7001;
    for (auto option : options) working.*option = value++;
    Settings live;
    CopyDialogOptions(live, working);
    value = 7001;
    for (auto option : options) EXPECT_EQ(value++, live.*option);
}

TEST(SameFont, InlineTakesTheListsFont) {
    Settings s;
    std::strcpy(s.FontFaceList, "Verdana");
    s.FontSizeList = 20;
    s.FontWeightList = 700;
    s.FontColorList = 0xFF;
    s.BackColorInline = 0x00FF00;
    InlineFollowsListFont(s);
    EXPECT_STREQ("Verdana", s.FontFaceInline);
    EXPECT_EQ(20, s.FontSizeInline);
    EXPECT_EQ(700, s.FontWeightInline);
    EXPECT_EQ(0xFF, s.FontColorInline);
    EXPECT_EQ(0x00FF00, s.BackColorInline);   // the background is the inline window's own
}

TEST(Help, FileOfEachTab) {
    EXPECT_STREQ("LXKeyboardSettings.html", HelpFileOfTab(0));
    EXPECT_STREQ("LXSpeechSettings.html", HelpFileOfTab(1));
    EXPECT_STREQ("LXappearanceSettings.html", HelpFileOfTab(2));
    EXPECT_STREQ("LXWordlistsSettings.html", HelpFileOfTab(3));
    EXPECT_EQ(nullptr, HelpFileOfTab(-1));
    EXPECT_EQ(nullptr, HelpFileOfTab(4));
}

TEST(NextWords, OfferedByTheirSettingOrByTheNumberKeys) {
    // PredictNextWord, UseNumbers, offered
    struct Case { int predict, numbers, offered; } cases[] = {
        {0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 1},
        {-1, 1, 1}, {7, 0, 0},   // hand-edited values act as the default
    };
    for (const Case& c : cases) {
        Settings s;
        s.PredictNextWord = c.predict;
        s.UseNumbers = c.numbers;
        EXPECT_EQ(c.offered, NextWordsOffered(s)) << c.predict << " with numbers " << c.numbers;
    }
}
