// The suggestion list: fills the list box from the lookup result, places the list at the
// caret, keeps the completion remainder in step with the selection, follows the caret and
// ends the word on a click elsewhere.
#include <cstring>

#include "app/state/settings.h"
#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "app/typing/speech.h"
#include "shared/bounded.h"
#include "shared/text.h"
#include "store/vocabank.h"

int PageSize(void) {
    int page = g_settings.HowManyWords;
    if (page < 1) return 1;
    if (page > MATCH_COUNT) return MATCH_COUNT;
    return page;
}

int ListUnit(void) { return ScaledUnit(g_settings.FontSizeList, g_typing.dpi); }

int MatchField(int n, char* out, int capacity) { return ListField(g_typing.matches, n, out, capacity) > 0; }

// Puts matches first..last into the list box; measured, the widest of them sets the list's
// width (refilling what was just measured gives the same width, so it is not measured again).
static int FillEntries(int first, int last, int measure) {
    int fs = ListUnit();
    if (measure) g_typing.listWidth = 10 * fs;
    char field[ENTRY_CAPACITY];
    if (!MatchField(first, field, sizeof field)) return 0;   // nothing there: keep the entries
    DeskListClear();
    DeskMetrics metrics;
    if (measure) DeskGetMetrics(&metrics);
    int added = 0;
    for (int n = first; n <= last && MatchField(n, field, sizeof field); n++) {
        if (measure) {
            int width = DeskMeasureListText(field) + 3 * fs;
            if (width > g_typing.listWidth) g_typing.listWidth = width;
            if (g_typing.listWidth > metrics.primaryWidth / 2) g_typing.listWidth = metrics.primaryWidth / 2;
        }
        DeskListAdd(field);
        added++;
    }
    DeskListSelect(0);
    return added;
}

int FillPage(int first, int last) { return FillEntries(first, last, 1); }

void AnchorAtCaret(void) {
    g_typing.anchorX = g_typing.caretX;
    g_typing.anchorY = g_typing.caretY;
    g_typing.anchoredHeight = g_typing.caretHeight;
}

// The horizontal list shows its whole page: a column per entry, at least the 34 points of the
// classic list, and no wider than the monitor's work area; where a row cannot hold the page,
// fewer columns in more rows. Every number key then chooses an entry in sight.
static void HorizontalSize(int entries, int frame, const DeskMonitor& monitor, int* width, int* height) {
    int fs = ListUnit();
    int column = 12 * fs;
    int room = monitor.work.right - monitor.work.left - frame;
    int perRow = entries;
    while (perRow > 1 && perRow * column > room) perRow--;
    int rows = (entries + perRow - 1) / perRow;
    *width = perRow * column > g_typing.horizontalWidth ? perRow * column : g_typing.horizontalWidth;
    if (*width > room && room > 0) *width = room;
    *height = rows * 2 * fs;
}

static void Place(int firstPageMeasured) {
    int fs = ListUnit();
    int n = DeskListCount();
    if (n < 1) n = 1;
    int ax = g_typing.anchorX, ay = g_typing.anchorY;
    int h = g_typing.caretHeight, cy = g_typing.caretY;
    DeskMetrics m;
    DeskGetMetrics(&m);
    int fx = m.frameX, bx = m.borderX, fy = m.frameY, by = m.borderY;
    int W = m.virtualWidth, H = m.virtualHeight;
    int horizontal = g_settings.HorizontalList != 0;
    // The list stays on the caret's monitor: its edges are the screen's edges here.
    DeskMonitor monitor;
    DeskMonitorAt(ax, ay, &monitor);
    // On a monitor of other pixels per inch the list's text and sizes follow it.
    int dpi = monitor.dpi > 0 ? monitor.dpi : 96;
    int was = g_typing.dpi > 0 ? g_typing.dpi : 96;
    if (dpi != was) {
        DeskUseDpi(dpi);
        fs = ListUnit();
        g_typing.listWidth = (int)((long long)g_typing.listWidth * dpi / was);   // measured in the old font
    }
    int left = monitor.area.left, top = monitor.area.top;
    int right = monitor.area.right, bottom = monitor.area.bottom;

    // With words from the list, the entries' text (right of the numbers) lines up with the word.
    int s = g_settings.AllignOnWords == 1 ? 2 * fs : 0;
    int x = ax - s;
    int y = ay + h + 10;
    if (g_settings.AllignOnWords != 0 && x <= left) x = left;
    int width = g_typing.listWidth;
    int height = 2 * fs * n;
    if (horizontal) HorizontalSize(n, 2 * (fx - bx), monitor, &width, &height);

    if (ax - s + width + 2 * (fx - bx) > right) x = right - 2 * (fx + bx) - width;
    if (x < left) x = left;
    if (ay + h + 10 + 2 * fy + height > bottom && height + 2 * fy + 10 < ay - top) y = cy - 2 * fy - 10 - height;
    if (y < top) y = top;

    DeskRect kb;
    int minimised = 0;
    int found = DeskFindTopWindow(g_settings.KeyboardClass1, &kb, &minimised);
    if (!found) found = DeskFindTopWindow(g_settings.KeyboardClass2, &kb, &minimised);
    if (found && !minimised) {
        int kh = kb.bottom - kb.top;
        if (horizontal && kh > 70) {
            width = (kb.right - kb.left) - 2 * (fx - bx);
            x = kb.left;
            if (kb.top + kh / 2 > H / 2)
                y = kb.top - 2 * fs - 2 * (fy - by);   // lower edge touches the keyboard's top
            else
                y = kb.bottom;
        } else if (!horizontal && kh < 70) {
            height = kh - 2 * (fy - by);
            y = kb.top;
            if (kb.left + (kb.right - kb.left) / 2 > W / 2)
                x = kb.left - width - 2 * (fx - bx);
            else
                x = kb.right;
        }
    }

    DeskPlaceWindow(DESK_MAIN_WINDOW, x, y, width + 2 * (fx - bx), height + 2 * (fy - by));
    // A list that comes under a pointer at rest gets a move from the system there: only a
    // move from somewhere else is the user's hover.
    DeskGetCursorPos(&g_typing.lastPointerX, &g_typing.lastPointerY);
    DeskListRecreate(horizontal, width, height, 12 * fs);
    FillEntries(1, PageSize(), !firstPageMeasured);
}

void PlaceList(void) { Place(0); }

void PlaceFilledList(void) { Place(1); }

void HideList(void) {
    g_typing.lookupDeferred = 0;
    g_typing.anchorPending = 1;
    g_typing.pageStart = 1;
    g_typing.typing = 0;
    g_typing.currentWord[0] = 0;
    g_typing.selectedIndex = 0;
    DeskListClear();
    DeskShowWindow(DESK_MAIN_WINDOW, 0);
    DeskShowWindow(DESK_INLINE_WINDOW, 0);
    StopSpeechTimers(STOP_RETRY_TIMER | STOP_SPEAK_ALL_TIMER);
}

int SetRemainder(const char* entry) {
    int k = (int)strlen(g_typing.currentWord);
    int length = (int)strlen(entry);
    int result = 0;
    if (k >= length || length == 0) {
        g_typing.remainder[0] = 0;
    } else {
        int from;   // 0-based start of the remainder
        if (entry[0] == '-')
            from = 1;
        else if (length >= 3 && entry[1] == '=' && entry[2] == '=')
            from = 3;
        else if (length >= 4 && entry[1] != '=' && entry[2] == '=' && entry[3] == '=')
            from = 4;
        else if (length >= 5 && entry[4] == '=')
            from = 5;
        else
            from = k;   // the store matched the typed characters already, case aside
        CopyText(g_typing.remainder, entry + from);
        result = 1;
    }
    if (g_settings.ShowInline) DeskRepaintInline();
    return result;
}

// A caret at (0, 0) or on no monitor is no caret.
static int GoodCaret(int x, int y) {
    if (x == 0 && y == 0) return 0;
    DeskMonitor monitor;
    DeskMonitorAt(x, y, &monitor);
    const DeskRect& r = monitor.area;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

static void TakeCaret(int x, int y, int height) {
    g_typing.caretX = x;
    g_typing.caretY = y;
    if (height > 0) g_typing.caretHeight = height;
    g_typing.caretKnown = 1;
}

void FindCaret(void) {
    if (g_typing.caretFromEvents && g_typing.caretWindow == DeskForegroundId()) return;
    int x, y, height;
    if (DeskSystemCaret(&x, &y, &height) && GoodCaret(x, y)) {
        TakeCaret(x, y, height);
        return;
    }
    // No caret anywhere: below the top-left corner of the focused window's client area, not
    // over the title bar at the screen's corner.
    if (!g_typing.caretKnown && DeskFocusOrigin(&x, &y) && GoodCaret(x, y)) TakeCaret(x, y, 0);
}

void OnCaret(int code, int height, int x, int y) {
    if (code == CARET_NO_OBJECT) {
        g_typing.caretFromEvents = 0;
        return;
    }
    if (code == CARET_MOVED) {
        DeskKillTimer(IDT_HIDE);
        if (!GoodCaret(x, y)) return;
        TakeCaret(x, y, height);
        g_typing.caretFromEvents = 1;
        g_typing.caretWindow = DeskForegroundId();
        if (DeskWindowVisible(DESK_INLINE_WINDOW)) {
            int ix, iy;
            InlinePosition(&ix, &iy);
            DeskMoveWindow(DESK_INLINE_WINDOW, ix, iy);
        }
    } else if (code == CARET_DESTROYED) {
        if (!g_typing.menuOpen) DeskSetTimer(IDT_HIDE, 200);
    }
}

static int Inside(const DeskRect& r, int x, int y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void OnClick(int button, int x, int y) {
    if (button != MOUSE_LEFT && button != MOUSE_RIGHT) return;
    DeskRect r;
    if (DeskWindowRect(DESK_MAIN_WINDOW, &r) && Inside(r, x, y)) return;
    if (DeskWindowRect(DESK_INLINE_WINDOW, &r) && Inside(r, x, y)) return;
    int minimised = 0;
    if ((DeskFindTopWindow(g_settings.KeyboardClass1, &r, &minimised) ||
         DeskFindTopWindow(g_settings.KeyboardClass2, &r, &minimised)) &&
        Inside(r, x, y))
        return;
    HideList();
    g_typing.lastPrefix[0] = 0;
    g_typing.lastCompletion[0] = 0;
    g_typing.currentWord[0] = 0;
    // The caret has likely moved: an undo now would delete text that is not the completion.
    g_typing.justCompleted = 0;
    g_typing.suffixCompleted = 0;
}

static void SelectAndSpeak(int index, int single) {
    char entry[ENTRY_CAPACITY];
    if (DeskListText(index, entry, sizeof entry) < 0) return;
    SetRemainder(entry);
    if (g_settings.SpeakEnabled) {
        SetPendingWord(entry);
        if (g_settings.SpeakSelection) SpeakWord(g_speech.pendingWord, single);
    }
}

void ListMouseMove(int x, int y, unsigned item) {
    if (x == g_typing.lastPointerX && y == g_typing.lastPointerY) return;
    g_typing.lastPointerX = x;
    g_typing.lastPointerY = y;
    StopSpeechTimers(STOP_SPEAK_ALL_TIMER);
    if (item == (unsigned)g_typing.selectedIndex || item >= (unsigned)DeskListCount()) return;
    DeskListSelect((int)item);
    g_typing.selectedIndex = (int)item;
    SelectAndSpeak((int)item, 1);
}

void ListRightButtonUp(unsigned item) {
    item &= 0xFFFF;   // the entry under or nearest to the pointer
    if (item >= (unsigned)DeskListCount() || item == (unsigned)g_typing.selectedIndex) return;
    DeskListSelect((int)item);
    g_typing.selectedIndex = (int)item;
}

void ListSelectionChanged(void) {
    int selection = DeskListSelection();
    if (selection < 0) return;
    g_typing.selectedIndex = selection;
    SelectAndSpeak(selection, 128);
}

void ListDoubleClick(void) {
    char entry[ENTRY_CAPACITY];
    if (DeskListText(DeskListSelection(), entry, sizeof entry) < 0) return;
    CompleteWith(entry, FROM_MOUSE);
}

int ContextMenuEntry(char* out, int capacity) {
    g_typing.menuIndex = g_typing.selectedIndex;
    return DeskListText(g_typing.menuIndex, out, capacity) >= 0;
}

void DeleteMenuEntry(void) {
    char entry[ENTRY_CAPACITY];
    int length = DeskListText(g_typing.menuIndex, entry, sizeof entry);
    if (length >= 0 && length < 260) DeleteWord(entry);
    LookUpCurrentWord();
    if (FillPage(1, PageSize()) > 0) {
        g_typing.selectedIndex = 0;
        g_typing.pageStart = 1;
        PlaceFilledList();
        if (DeskListText(0, entry, sizeof entry) >= 0) SetRemainder(entry);
    } else {
        DeskShowWindow(DESK_MAIN_WINDOW, 0);
        DeskShowWindow(DESK_INLINE_WINDOW, 0);
    }
}

void SpeakMenuEntry(void) {
    char entry[ENTRY_CAPACITY];
    if (DeskListText(g_typing.menuIndex, entry, sizeof entry) < 0) return;
    SetPendingWord(entry);
    SpeakWord(g_speech.pendingWord, 1);
    DeskListSelect(g_typing.menuIndex);
}
