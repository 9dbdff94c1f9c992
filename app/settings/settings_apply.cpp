// The working copy: filled from the live options when the dialog opens, handed back by Apply
// and OK, which bring the list box, the main window and the inline window into line.
#include <windows.h>

#include "app/settings/settings_dialog.h"
#include "app/settings/settings_pages.h"
#include "app/typing/key_router.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"

void LoadWorkingCopy(WorkingCopy& working) {
    working.options = g_settings;
    working.listFont = g_windows.listFont;
    working.inlineFont = g_windows.inlineFont;
}

static int MadeInThisDialog(const SettingsDialogData* data, HFONT font) {
    for (int i = 0; i < data->createdFontCount; i++)
        if (data->createdFonts[i] == font) return 1;
    return 0;
}

// A font the windows no longer draw with is deleted, unless this run of the dialog made it:
// the dialog deletes those when it closes, and a page's sample may still show it.
static void ReleaseFont(const SettingsDialogData* data, HFONT old) {
    if (!old || old == g_windows.listFont || old == g_windows.inlineFont) return;
    if (!MadeInThisDialog(data, old)) DeleteObject(old);
}

static void SetTransparency(HWND window, int enabled, int alpha) {
    if (!window) return;
    LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if (enabled) {
        SetWindowLongPtrA(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        SetLayeredWindowAttributes(window, 0, (BYTE)(alpha & 0xFF), LWA_ALPHA);
    } else {
        SetWindowLongPtrA(window, GWL_EXSTYLE, exStyle & ~(LONG_PTR)WS_EX_LAYERED);
        RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void ApplySettings(SettingsDialogData* data) {
    if (!data) return;
    CopyDialogOptions(g_settings, data->working.options);
    HFONT oldList = g_windows.listFont, oldInline = g_windows.inlineFont;
    g_windows.listFont = data->working.listFont;
    g_windows.inlineFont = data->working.inlineFont;
    ReleaseFont(data, oldList);
    if (oldInline != oldList) ReleaseFont(data, oldInline);

    // The list box made anew in the vertical style; the list's own layout re-creates it in
    // the style it needs when it next shows.
    int size = g_settings.FontSizeList;
    HWND fresh = CreateListBox(0, 12 * size - 2 * GetSystemMetrics(SM_CXFRAME), 2 * size * g_settings.HowManyWords);
    if (fresh) {
        if (g_windows.list) DestroyWindow(g_windows.list);
        g_windows.list = fresh;
        g_windows.listHorizontal = 0;
    }
    g_typing.horizontalWidth = (g_settings.HorizontalList ? 34 : 12) * size;
    InvalidateRect(g_windows.main, NULL, TRUE);

    SetTransparency(g_windows.main, g_settings.EnableTransperancy, g_settings.LayeredPct);
    SetTransparency(g_windows.inlineWindow, g_settings.EnableTransperancyInline, g_settings.LayeredPctInline);

    if (g_windows.inlineWindow) {
        LONG_PTR style = GetWindowLongPtrA(g_windows.inlineWindow, GWL_STYLE);
        style = g_settings.ShowBorderInline ? style | WS_BORDER : style & ~(LONG_PTR)WS_BORDER;
        SetWindowLongPtrA(g_windows.inlineWindow, GWL_STYLE, style);
        SetWindowPos(g_windows.inlineWindow, NULL, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(g_windows.inlineWindow, NULL, TRUE);
    }
    // The completion key and the other options the keyboard side answers from.
    RoutePublish();
}
