// The Appearance page: fonts, colours, layout and transparency of the suggestion list and the
// inline window, with owner-drawn samples of both and swatches of the three background colours.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "app/resources/resource.h"
#include "app/settings/settings_dialog.h"
#include "app/settings/settings_pages.h"
#include "app/typing/typing_win32.h"
#include "shared/bounded.h"

// What the font and colour dialogs remember from one use to the next, for the whole run: the
// last font description of each font button (so italic and the like come back) and each
// colour button's 16 custom colours.
struct AppearanceMemory {
    // ChooseFontA fills this in place, and ChooseListFont then builds the inline window's copy of
    // a shared font from it.
    LOGFONTA listFont;
    LOGFONTA inlineFont;
    COLORREF customColours[3][16];   // by kSwatches' order
};
AppearanceMemory g_appearanceMemory;

struct Swatch {
    int id;
    int Settings::*colour;
    int sample;   // the sample showing that colour, 0 for none
};
// ReadAppearancePage loops to 3 and customColours has 3 rows, so a fourth entry needs both raised.
static const Swatch kSwatches[] = {
    {IDC_LOOK_LIST_BACK, &Settings::BackColorList, IDC_LOOK_LIST_SAMPLE},
    {IDC_LOOK_LIST_SELECT, &Settings::BackColorListSelect, 0},
    {IDC_LOOK_INLINE_BACK, &Settings::BackColorInline, IDC_LOOK_INLINE_SAMPLE},
};

// Serves both directions: FillAppearancePage ticks the boxes from it and ReadAppearancePage flips
// the options by it.
static const OptionBox kChecks[] = {
    {IDC_LOOK_SAME_FONT, &Settings::UseSameFont},          {IDC_LOOK_FIXED_SIZE, &Settings::FixedSizeInline},
    {IDC_LOOK_SHOW_INLINE, &Settings::ShowInline},         {IDC_LOOK_HORIZONTAL, &Settings::HorizontalList},
    {IDC_LOOK_BORDER, &Settings::ShowBorderInline},        {IDC_LOOK_LIST_TRANSPARENT, &Settings::EnableTransperancy},
    {IDC_LOOK_INLINE_TRANSPARENT, &Settings::EnableTransperancyInline},
};

// These share one condition, inlineGroup. The inline trackbar and font button are left out because
// ApplyEnablingRules gives each a condition of its own.
static const int kInlineGroup[] = {IDC_LOOK_INLINE_BACK, IDC_LOOK_BORDER,    IDC_LOOK_INLINE_TRANSPARENT,
                                   IDC_LOOK_FIXED_SIZE,  IDC_LOOK_SAME_FONT, IDC_LOOK_INLINE_LEFT,
                                   IDC_LOOK_INLINE_RIGHT};

static void Enable(HWND page, int id, int on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

static void ApplyEnablingRules(HWND page, const Settings& working) {
    AppearanceEnabling e = AppearanceEnablingOf(working);
    for (int id : kInlineGroup) Enable(page, id, e.inlineGroup);
    Enable(page, IDC_LOOK_INLINE_ALPHA, e.inlineTrackbar);
    Enable(page, IDC_LOOK_INLINE_FONT, e.inlineFontButton);
    Enable(page, IDC_LOOK_LIST_ALPHA, e.listTrackbar);
}

// The position depends on the enabled flag as well as the stored alpha, so flipping either
// transparency box runs this again. TBM_SETPOS sends no WM_HSCROLL, so moving a thumb here leaves
// LayeredPct and LayeredPctInline as they were.
static void SetTrackbars(HWND page, const Settings& working) {
    SendDlgItemMessageA(page, IDC_LOOK_LIST_ALPHA, TBM_SETPOS, TRUE,
                        TransparencyTrackbarPosition(working.EnableTransperancy, working.LayeredPct));
    SendDlgItemMessageA(page, IDC_LOOK_INLINE_ALPHA, TBM_SETPOS, TRUE,
                        TransparencyTrackbarPosition(working.EnableTransperancyInline, working.LayeredPctInline));
}

// Runs each time the Appearance tab is selected, since the frame destroys the old page and creates
// a new one. What the page shows must therefore come from the working copy; the owner-drawn
// controls fetch theirs when painted.
static void FillAppearancePage(HWND page, const Settings& working) {
    for (const OptionBox& box : kChecks) CheckOptionBox(page, box, working);
    ApplyEnablingRules(page, working);
    SetTrackbars(page, working);
}

static void Redraw(HWND page, int id) { InvalidateRect(GetDlgItem(page, id), NULL, TRUE); }

static int DpiOf(HWND window) {
    // For a null window GetDC returns the screen's DC, so the dots per inch can be had without the
    // window.
    HDC dc = GetDC(window);
    if (!dc) return 0;   // counted as 96 by the mappings
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi;
}

// Lets ChooseFontFor serve the list and the inline window alike. It owns nothing: the pointers
// lead into the working copy and g_appearanceMemory.
struct FontFields {
    char* face;
    int* size;
    int* weight;
    int* colour;
    HFONT* object;
    LOGFONTA* memory;
    HWND measuredBy;   // whose dots per inch turn the chosen height into points
};

// Runs the font dialog for one set of fields; 1 when a font was chosen (and made).
static int ChooseFontFor(HWND page, SettingsDialogData* data, const FontFields& f) {
    // Face, height and weight are overwritten from the working copy, which may have changed since
    // the last use; other members, such as lfItalic, stay as the font dialog last left them.
    LOGFONTA& font = *f.memory;
    CopyBounded(font.lfFaceName, LF_FACESIZE, f.face);
    font.lfHeight = FontHeightFromPoints(*f.size, DpiOf(g_windows.inlineWindow));
    font.lfWeight = *f.weight;
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = page;
    choose.lpLogFont = &font;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from font; without CF_EFFECTS it would offer
    // no colour and ignore rgbColors.
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.rgbColors = (COLORREF)*f.colour;
    if (!ChooseFontA(&choose)) return 0;
    // Made before any field of the working copy is written: on failure the old handle stays
    // together with its own face, size, weight and colour.
    HFONT made = CreateFontIndirectA(&font);
    if (!made) return 0;
    // The handle being replaced is not deleted here, as a live window may still draw with it.
    // Fonts kept by this call are spared by ReleaseFont on Apply and sorted out when the dialog
    // closes.
    KeepCreatedFont(data, made);
    *f.object = made;
    *f.colour = (int)choose.rgbColors;
    CopyBounded(f.face, FONT_FACE_CAPACITY, font.lfFaceName);
    *f.size = PointsFromFontHeight(font.lfHeight, DpiOf(f.measuredBy));
    *f.weight = font.lfWeight;
    return 1;
}

static void ChooseListFont(HWND page, SettingsDialogData* data) {
    Settings& w = data->working.options;
    FontFields list = {w.FontFaceList, &w.FontSizeList, &w.FontWeightList, &w.FontColorList,
                       &data->working.listFont, &g_appearanceMemory.listFont, g_windows.list};
    if (!ChooseFontFor(page, data, list)) return;
    if (w.UseSameFont) {
        InlineFollowsListFont(w);
        // A separate object from the description ChooseFontFor has just filled, so that italic and
        // the like, which FontFields does not carry, reach the inline window too.
        HFONT second = CreateFontIndirectA(&g_appearanceMemory.listFont);
        if (second) {
            KeepCreatedFont(data, second);
            data->working.inlineFont = second;
        }
    }
    Redraw(page, IDC_LOOK_LIST_SAMPLE);
    Redraw(page, IDC_LOOK_INLINE_SAMPLE);
}

static void ChooseInlineFont(HWND page, SettingsDialogData* data) {
    Settings& w = data->working.options;
    FontFields inlineFields = {w.FontFaceInline, &w.FontSizeInline, &w.FontWeightInline, &w.FontColorInline,
                               &data->working.inlineFont, &g_appearanceMemory.inlineFont, g_windows.inlineWindow};
    if (ChooseFontFor(page, data, inlineFields)) Redraw(page, IDC_LOOK_INLINE_SAMPLE);
}

// index picks both the swatch and its row of custom colours. ChooseColorA writes edited custom
// colours into that row, which outlives the page.
static void ChooseSwatchColour(HWND page, Settings& working, int index) {
    const Swatch& swatch = kSwatches[index];
    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = page;
    choose.rgbResult = (COLORREF)(working.*swatch.colour);
    choose.lpCustColors = g_appearanceMemory.customColours[index];
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorA(&choose)) working.*swatch.colour = (int)choose.rgbResult;
    Redraw(page, swatch.id);
    if (swatch.sample) Redraw(page, swatch.sample);
}

// The control that was clicked: the working copy follows it, and the page follows the rules.
static void ReadAppearancePage(HWND page, SettingsDialogData* data, int id) {
    Settings& w = data->working.options;
    switch (id) {
    case IDC_LOOK_LIST_FONT: ChooseListFont(page, data); return;
    case IDC_LOOK_INLINE_FONT: ChooseInlineFont(page, data); return;
    // Despite the name no percentage is stored: ApplySettings passes this value to
    // SetLayeredWindowAttributes as the alpha byte, where 255 is opaque and 0 invisible.
    case IDC_LOOK_LIST_ALPHA: w.LayeredPct = AlphaFromTrackbar((int)SendDlgItemMessageA(page, id, TBM_GETPOS, 0, 0)); return;
    case IDC_LOOK_INLINE_ALPHA:
        w.LayeredPctInline = AlphaFromTrackbar((int)SendDlgItemMessageA(page, id, TBM_GETPOS, 0, 0));
        return;
    default: break;
    }
    for (int i = 0; i < 3; i++)
        if (id == kSwatches[i].id) {
            ChooseSwatchColour(page, w, i);
            return;
        }
    for (const OptionBox& c : kChecks) {
        if (id != c.id) continue;
        // The option is flipped, not read from the box, so each click must arrive here just once.
        // The flip comes first because the trackbars, the shared font and the enabling rules below
        // read the new value.
        w.*c.option = ToggledOption(w.*c.option);
        if (id == IDC_LOOK_LIST_TRANSPARENT || id == IDC_LOOK_INLINE_TRANSPARENT) SetTrackbars(page, w);
        if (id == IDC_LOOK_SAME_FONT && w.UseSameFont) {
            // List and inline now share one handle. ApplySettings and DeleteUnusedFonts compare
            // handles before deleting, so sharing does not lead to a second delete. Unticking the
            // box leaves the shared font in place until another is chosen.
            data->working.inlineFont = data->working.listFont;
            InlineFollowsListFont(w);
            Redraw(page, IDC_LOOK_INLINE_SAMPLE);
        }
        ApplyEnablingRules(page, w);
        return;
    }
}

static void DrawSample(const DRAWITEMSTRUCT* item, HFONT font, COLORREF text, COLORREF back) {
    RECT r = item->rcItem;
    HDC dc = item->hDC;
    // BF_ADJUST shrinks r to the inside of the edge, so the fill and the text below stay clear of
    // the frame.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &r, brush);
    // In the default opaque mode DrawTextA fills behind the letters with this colour; another one
    // would show as a box around the word.
    SetBkColor(dc, back);
    HGDIOBJ previous = font ? SelectObject(dc, font) : NULL;
    SetTextColor(dc, text);
    DrawTextA(dc, "Test", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (previous) SelectObject(dc, previous);
    DeleteObject(brush);
}

// What caused the drawing picks the edge: a full repaint raises it, a press or release sinks it,
// and a focus change sinks it only when focus is gained.
static void DrawSwatch(const DRAWITEMSTRUCT* item, COLORREF colour) {
    RECT r = item->rcItem;
    HDC dc = item->hDC;
    UINT edge = 0;
    if (item->itemAction & ODA_DRAWENTIRE) edge = EDGE_RAISED;
    else if (item->itemAction & ODA_SELECT) edge = EDGE_SUNKEN;
    else if (item->itemState & ODS_FOCUS) edge = EDGE_SUNKEN;
    if (edge) {
        DrawEdge(dc, &r, edge, BF_RECT | BF_MIDDLE | BF_ADJUST);
    } else {
        // Focus gone: the edge's place is cleared and the colour keeps its size.
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    }
    // With an edge of 2 pixels, a 40 by 20 button keeps 40 - 4 - 4 = 32 by 20 - 4 - 4 = 12 pixels
    // of colour, whichever branch ran above.
    InflateRect(&r, -2, -2);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Draws from the working copy, so a choice shows before Apply and Redraw is enough to bring it up.
// For an id it does not know it returns 0, and the message counts as unhandled.
static int DrawAppearanceItem(const DRAWITEMSTRUCT* item, const WorkingCopy& working) {
    const Settings& w = working.options;
    if (item->CtlID == IDC_LOOK_LIST_SAMPLE) {
        DrawSample(item, working.listFont, (COLORREF)w.FontColorList, (COLORREF)w.BackColorList);
        return 1;
    }
    if (item->CtlID == IDC_LOOK_INLINE_SAMPLE) {
        DrawSample(item, working.inlineFont, (COLORREF)w.FontColorInline, (COLORREF)w.BackColorInline);
        return 1;
    }
    for (const Swatch& s : kSwatches)
        if (item->CtlID == (UINT)s.id) {
            DrawSwatch(item, (COLORREF)(w.*s.colour));
            return 1;
        }
    return 0;
}

INT_PTR CALLBACK AppearancePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // The frame sets g_settingsDialog and its user data before it creates a page, so WM_INITDIALOG
    // already finds data. Once Close clears g_settingsDialog, late messages stop at the test
    // below.
    SettingsDialogData* data = SettingsDataOfPage(page);
    if (!data) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        PlacePage(page);
        FillAppearancePage(page, data->working.options);
        return TRUE;
    case WM_DRAWITEM: return DrawAppearanceItem((const DRAWITEMSTRUCT*)lParam, data->working) ? TRUE : FALSE;
    case WM_COMMAND: ReadAppearancePage(page, data, LOWORD(wParam)); return FALSE;
    case WM_HSCROLL: {
        // WM_HSCROLL carries the trackbar's handle in lParam and a scroll code in the low word of
        // wParam, so the id has to be found by comparing handles.
        HWND from = (HWND)lParam;
        if (from == GetDlgItem(page, IDC_LOOK_LIST_ALPHA)) ReadAppearancePage(page, data, IDC_LOOK_LIST_ALPHA);
        if (from == GetDlgItem(page, IDC_LOOK_INLINE_ALPHA)) ReadAppearancePage(page, data, IDC_LOOK_INLINE_ALPHA);
        return FALSE;
    }
    default: return FALSE;
    }
}
