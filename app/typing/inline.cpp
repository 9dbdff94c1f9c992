// The inline window's rules: it shows the completion remainder right of the caret, as tall
// as the caret (or twice FontSizeInline) and as wide as its text plus one caret height.
#include "app/state/settings.h"
#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "app/typing/speech.h"

void InlinePosition(int* x, int* y) {
    *x = g_typing.caretX + 5;
    if (g_settings.FixedSizeInline)
        *y = g_typing.caretY;   // top lines up with the caret's top
    else
        *y = g_typing.caretY + g_typing.caretHeight - 2 * InlineUnit();
}

int ScaledUnit(int points, int dpi) {
    if (dpi <= 0) dpi = 96;
    long long unit = (long long)points * dpi / 96;
    if (unit < 1) return 1;
    return unit > 0x7FFF ? 0x7FFF : (int)unit;
}

int InlineUnit(void) { return ScaledUnit(g_settings.FontSizeInline, g_typing.dpi); }

// Two thirds of the caret's height in pixels, as points at the monitor's pixels per inch.
int InlineFontPoints(void) {
    int dpi = g_typing.dpi > 0 ? g_typing.dpi : 96;
    return (int)((2LL * g_typing.caretHeight * 96) / (3LL * dpi));
}

void InlineSize(int textWidth, int* width, int* height) {
    int h = g_typing.caretHeight;
    *width = h + textWidth;
    *height = g_settings.FixedSizeInline ? h : 2 * InlineUnit();
}

void InlineClick(void) {
    char entry[ENTRY_CAPACITY];
    if (DeskListText(g_typing.selectedIndex, entry, sizeof entry) < 0) return;
    SetPendingWord(entry);
    SpeakWord(g_speech.pendingWord, 1);
}

void InlineDoubleClick(void) {
    char entry[ENTRY_CAPACITY];
    if (DeskListText(DeskListSelection(), entry, sizeof entry) < 0) return;
    CompleteWith(entry, FROM_MOUSE);
}
