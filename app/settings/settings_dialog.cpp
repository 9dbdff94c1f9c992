// The settings dialog's frame: opening, the layout of the tab control and the buttons from
// the page templates, switching pages, OK, Cancel, Apply and Help.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <new>

#include "app/resources/resource.h"
#include "app/settings/settings_dialog.h"
#include "app/settings/settings_pages.h"
#include "app/settings/settings_ui.h"
#include "app/state/program_state.h"
#include "app/typing/key_router.h"
#include "app/typing/typing_core.h"
#include "app/typing/typing_win32.h"
#include "shared/bounded.h"

HWND g_settingsDialog;

static SettingsDialogData* DataOf(HWND dialog) {
    return (SettingsDialogData*)GetWindowLongPtrA(dialog, GWLP_USERDATA);
}

SettingsDialogData* SettingsDataOfPage(HWND page) {
    HWND frame = GetParent(page);
    return frame && frame == g_settingsDialog ? DataOf(frame) : NULL;
}

void PlacePage(HWND page) {
    SettingsDialogData* data = SettingsDataOfPage(page);
    if (!data) return;
    SetWindowPos(page, NULL, data->display.left, data->display.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepCreatedFont(SettingsDialogData* data, HFONT font) {
    // A full table only means a font is not deleted at the end: never one deleted in use.
    if (data && font && data->createdFontCount < CREATED_FONT_CAPACITY)
        data->createdFonts[data->createdFontCount++] = font;
}

void CheckOptionBox(HWND page, const OptionBox& box, const Settings& working) {
    CheckDlgButton(page, box.id, working.*box.option ? BST_CHECKED : BST_UNCHECKED);
}

static const DLGTEMPLATE* LoadPageTemplate(int id) {
    HINSTANCE instance = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : NULL;
    return loaded ? (const DLGTEMPLATE*)LockResource(loaded) : NULL;
}

// Size in dialog units of a template, plain or extended.
static void TemplateSize(const DLGTEMPLATE* page, int* cx, int* cy) {
    *cx = *cy = 0;
    if (!page) return;
    const WORD* words = (const WORD*)page;
    if (words[0] == 1 && words[1] == 0xFFFF) {   // DLGTEMPLATEEX: cx, cy at byte 22
        *cx = (short)words[11];
        *cy = (short)words[12];
    } else {
        *cx = page->cx;
        *cy = page->cy;
    }
}

static void ShowSelectedPage(HWND dialog) {
    SettingsDialogData* data = DataOf(dialog);
    if (!data) return;
    static const DLGPROC kProcs[SETTINGS_PAGE_COUNT] = {KeyboardPageProc, SpeechPageProc, AppearancePageProc,
                                                        WordlistsPageProc};
    int index = (int)SendMessageA(data->tab, TCM_GETCURSEL, 0, 0);
    if (data->currentPage) DestroyWindow(data->currentPage);
    data->currentPage = NULL;
    if (index < 0 || index >= SETTINGS_PAGE_COUNT || !data->templates[index]) return;
    data->currentPage = CreateDialogIndirectParamA(GetModuleHandleA(NULL), data->templates[index], dialog,
                                                   kProcs[index], (LPARAM)data);
    if (data->currentPage) ShowWindow(data->currentPage, SW_SHOW);
}

static void MoveControl(HWND dialog, int id, int x, int y) {
    SetWindowPos(GetDlgItem(dialog, id), NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void LayOut(HWND dialog, SettingsDialogData* data) {
    LONG base = GetDialogBaseUnits();
    int mx = LOWORD(base) / 2, my = HIWORD(base) / 4;

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    data->tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, dialog,
                                (HMENU)(INT_PTR)SETTINGS_TAB_CONTROL_ID, GetModuleHandleA(NULL), NULL);
    SendMessageA(data->tab, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
    static const char* const kTabs[SETTINGS_PAGE_COUNT] = {"Keyboard", "Speech", "Appearance", "Wordlists"};
    int tabs = g_settings.DisableWordlistTab ? SETTINGS_PAGE_COUNT - 1 : SETTINGS_PAGE_COUNT;
    for (int i = 0; i < tabs; i++) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = (char*)kTabs[i];
        SendMessageA(data->tab, TCM_INSERTITEMA, (WPARAM)i, (LPARAM)&item);
    }

    // Every template counts, also the Wordlists page's when its tab is left out: the dialog
    // has one size.
    static const int kTemplates[SETTINGS_PAGE_COUNT] = {IDD_PAGE_KEYBOARD, IDD_PAGE_SPEECH, IDD_PAGE_APPEARANCE,
                                                        IDD_PAGE_WORDLISTS};
    RECT area = {0, 0, 0, 0};
    for (int i = 0; i < SETTINGS_PAGE_COUNT; i++) {
        data->templates[i] = LoadPageTemplate(kTemplates[i]);
        int cx, cy;
        TemplateSize(data->templates[i], &cx, &cy);
        if (cx > area.right) area.right = cx;
        if (cy > area.bottom) area.bottom = cy;
    }
    MapDialogRect(dialog, &area);

    RECT tab = area;
    SendMessageA(data->tab, TCM_ADJUSTRECT, TRUE, (LPARAM)&tab);
    OffsetRect(&tab, 2 * mx - tab.left, 2 * my - tab.top);
    data->display = tab;
    SendMessageA(data->tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&data->display);
    SetWindowPos(data->tab, NULL, tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    RECT ok;
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    int w = ok.right - ok.left, h = ok.bottom - ok.top;
    int y = tab.bottom + my;
    MoveControl(dialog, IDC_SETTINGS_HELP, tab.left, y);
    MoveControl(dialog, IDC_SETTINGS_APPLY, tab.right - w, y);
    MoveControl(dialog, IDCANCEL, tab.right - 2 * w - mx, y);
    MoveControl(dialog, IDOK, tab.right - 3 * w - 2 * mx, y);

    int width = tab.right + 2 * (GetSystemMetrics(SM_CXDLGFRAME) + my);
    int height = tab.bottom + h + 4 * my + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    SetWindowPos(dialog, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowSelectedPage(dialog);
}

static void Initialise(HWND dialog, SettingsDialogData* data) {
    RECT client;
    GetClientRect(dialog, &client);
    int x = GetSystemMetrics(SM_CXVIRTUALSCREEN) / 2 - client.right / 2;
    int y = GetSystemMetrics(SM_CYVIRTUALSCREEN) / 2 - client.bottom / 2;
    SetWindowPos(dialog, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);

    g_settingsDialog = dialog;
    data->disabledWhenOpened = g_disabled;
    // A list left standing would stay up, stale, while typing goes to the dialog.
    RouteUiBegin();
    HideList();
    g_disabled = 1;
    RouteUiEnd();

    // Shared: the same icon for every opening, owned by the system, so none is left behind.
    HICON icon = (HICON)LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_ENABLED), IMAGE_ICON,
                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    if (icon) SendMessageA(dialog, WM_SETICON, ICON_SMALL, (LPARAM)icon);

    LoadWorkingCopy(data->working);
    SetWindowLongPtrA(dialog, GWLP_USERDATA, (LONG_PTR)data);
    LayOut(dialog, data);
}

static void Close(HWND dialog, int result) {
    SettingsDialogData* data = DataOf(dialog);
    EndDialog(dialog, result);
    g_settingsDialog = NULL;
    if (data) g_disabled = data->disabledWhenOpened;
}

static void OpenHelp(HWND dialog) {
    SettingsDialogData* data = DataOf(dialog);
    int index = data ? (int)SendMessageA(data->tab, TCM_GETCURSEL, 0, 0) : -1;
    // An owned window is kept above its owner: while the owner (the main window, hidden while
    // the dialog is open) is topmost, or is the first window below the topmost band, the
    // dialog stays in that band. So the owner goes to the bottom first; the list puts itself
    // back in front whenever it shows.
    const UINT zOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner) SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, zOnly);
    SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, zOnly);
    const char* file = HelpFileOfTab(index);
    if (!file) return;
    char folder[PATH_CAPACITY];
    CopyText(folder, g_programFolder);
    AppendText(folder, "help");
    ShellExecuteA(dialog, "open", file, NULL, folder, SW_SHOW);
}

static INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: Initialise(dialog, (SettingsDialogData*)lParam); return TRUE;
    case WM_NOTIFY: {
        const NMHDR* note = (const NMHDR*)lParam;
        if (note->idFrom == SETTINGS_TAB_CONTROL_ID && note->code == TCN_SELCHANGE) ShowSelectedPage(dialog);
        return FALSE;   // the tab control's defaults answer (a change of tab is always allowed)
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            ApplySettings(DataOf(dialog));
            Close(dialog, IDOK);
            return TRUE;
        case IDCANCEL: Close(dialog, IDCANCEL); return TRUE;
        case IDC_SETTINGS_APPLY: ApplySettings(DataOf(dialog)); return TRUE;
        case IDC_SETTINGS_HELP: OpenHelp(dialog); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: Close(dialog, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

// Fonts the pages made that the windows do not draw with are of no further use.
static void DeleteUnusedFonts(SettingsDialogData* data) {
    for (int i = 0; i < data->createdFontCount; i++) {
        HFONT font = data->createdFonts[i];
        if (font == g_windows.listFont || font == g_windows.inlineFont) continue;
        int seen = 0;   // one object may be kept twice (the same font for list and inline)
        for (int j = 0; j < i; j++) seen |= data->createdFonts[j] == font;
        if (!seen) DeleteObject(font);
    }
    data->createdFontCount = 0;
}

int RunSettingsDialog(HWND owner) {
    SettingsDialogData* data = new (std::nothrow) SettingsDialogData();
    if (!data) return 0;
    int result = (int)DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_SETTINGS), owner, SettingsProc,
                                      (LPARAM)data);
    if (g_settingsDialog && !IsWindow(g_settingsDialog)) g_settingsDialog = NULL;
    DeleteUnusedFonts(data);
    delete data;
    return result;
}
