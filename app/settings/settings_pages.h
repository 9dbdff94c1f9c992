// The settings dialog's arithmetic and rules, kept apart from Win32 so they are tested
// natively: the working copy of the options, the trackbar and font-size mappings, the
// delay text, the completion-key radio choice and the Appearance page's enabling rules.
#pragma once

#include "app/state/settings.h"

// Copies the options the dialog edits (the working copy's 37 options) from `from` into `to`
// and nothing else: start-up-only settings such as DisableWordlistTab, MagActive and the
// keyboard classes stay as `to` has them.
void CopyDialogOptions(Settings& to, const Settings& from);

// A clicked auto check box toggles its option: 0 becomes 1, any other value 0.
inline int ToggledOption(int value) { return value == 0 ? 1 : 0; }

// Keyboard page: the radio button that shows a LexoraKey value. Tab and Space have their own;
// Return and every other value show Enter (the value itself stays until a radio is clicked).
enum { KEY_RADIO_ENTER, KEY_RADIO_TAB, KEY_RADIO_SPACE };
int CompletionKeyRadio(int lexoraKey);
// The LexoraKey a radio button stands for (13, 9 or 32).
int CompletionKeyOfRadio(int radio);

// Speech page: the delay slider runs 1 ... 100 in tenths of a second.
enum { DELAY_SLIDER_MIN = 1, DELAY_SLIDER_MAX = 100 };
inline int DelaySliderPosition(int delayMs) { return delayMs / 100; }
inline int DelayFromSliderPosition(int position) { return position * 100; }
// "p / 10" "." "p mod 10": position 3 reads 0.3, 100 reads 10.0. A negative position (from a
// hand-edited negative delay) reads with its sign, e.g. -0.5. Needs capacity 16.
void DelaySliderText(int position, char* out, int capacity);

// Appearance page: transparency trackbars keep the default range 0 ... 100; alpha runs
// 15 (almost invisible) ... 255 (opaque). Integer arithmetic, truncating.
enum { ALPHA_MIN = 15, ALPHA_MAX = 255, ALPHA_TRACKBAR_MAX = 100 };
inline int TrackbarFromAlpha(int alpha) { return (alpha - ALPHA_MIN) * 100 / 240; }
inline int AlphaFromTrackbar(int position) { return position * 240 / 100 + ALPHA_MIN; }

// Font sizes: points to a LOGFONT height for the font dialog (-MulDiv(points, dpi, 72),
// rounded as MulDiv rounds) and a returned height back to points, truncating toward zero
// (so 10 points at 96 dpi, height -13, comes back as 9). A dpi of 0 or less (no device
// context) counts as 96, so nothing divides by zero.
int FontHeightFromPoints(int points, int dpi);
int PointsFromFontHeight(int height, int dpi);

// Which controls of the Appearance page are enabled, from the working copy.
struct AppearanceEnabling {
    int inlineGroup;          // 1057, 1071, 1073, 1013, 1021, 1091, 1092: ShowInline
    int inlineTrackbar;       // 1061: ShowInline and EnableTransperancyInline
    int inlineFontButton;     // 1045: ShowInline and not UseSameFont
    int listTrackbar;         // 1041: EnableTransperancy
};
AppearanceEnabling AppearanceEnablingOf(const Settings& working);

// The position a transparency trackbar shows: from the stored alpha while transparency is on,
// the right end while it is off (the stored alpha is kept).
inline int TransparencyTrackbarPosition(int enabled, int alpha) {
    return enabled ? TrackbarFromAlpha(alpha) : ALPHA_TRACKBAR_MAX;
}

// UseSameFont turned on, or a list font chosen while it is on: the inline window takes the
// list's face, size, weight and colour.
void InlineFollowsListFont(Settings& working);

// The help file of each tab, opened from the program folder's "help" folder; NULL for an
// index outside 0 ... 3.
const char* HelpFileOfTab(int tab);
