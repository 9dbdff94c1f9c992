// The Wordlists page: five learning and list options in the working copy, and an editor of
// the word list files whose changes reach the files at once through the word store (Cancel
// does not undo them): the files, the entries of one, New, Edit and Delete through the word
// edit dialog, the file in a text editor, and the word list editor LEXIPAD.
#include <windows.h>
#include <shellapi.h>

#include "app/resources/resource.h"
#include "app/settings/settings_dialog.h"
#include "app/settings/settings_pages.h"
#include "app/settings/settings_ui.h"
#include "app/settings/word_edit_core.h"
#include "app/settings/wordlists.h"
#include "app/state/program_state.h"
#include "app/typing/context.h"
#include "app/typing/key_router.h"
#include "shared/bounded.h"
#include "shared/word_entries.h"
#include "store/vocabank.h"

enum { ENTRY_ITEM_CAPACITY = ENTRY_LINE_CAPACITY, QUOTED_PATH_CAPACITY = PATH_CAPACITY + 2 };

void WordlistsFolder(char* folder, int capacity) {
    int cut = 0;
    for (int k = 0; g_configFilePath[k]; k++)
        if (g_configFilePath[k] == '\\') cut = k + 1;
    CopyBounded(folder, capacity, g_configFilePath);
    if (cut < capacity) folder[cut] = 0;
}

static void ShowNotice(HWND page, const char* text) {
    MessageBoxA(g_settingsDialog ? g_settingsDialog : page, text, "Lexora", MB_OK);
}

// --- The options ------------------------------------------------------------------------

static const int kAlignRadios[] = {IDC_WL_ALIGN_NUMBERS, IDC_WL_ALIGN_WORDS, IDC_WL_ALIGN_CARET};

static void FillCombo(HWND page, int id, int value) {
    HWND combo = GetDlgItem(page, id);
    for (char digit = '1'; digit <= '9'; digit++) {
        char item[2] = {digit, 0};
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
    }
    // A stored value outside 1 ... 9 selects nothing.
    SendMessageA(combo, CB_SETCURSEL, value >= 1 && value <= 9 ? value - 1 : -1, 0);
}

static void FillOptions(HWND page, const Settings& working) {
    FillCombo(page, IDC_WL_HOW_MANY, working.HowManyWords);
    FillCombo(page, IDC_WL_MIN_LENGTH, working.MinAutoLearnLength);
    CheckDlgButton(page, IDC_WL_SUFFIXES, working.ShowSuffixes ? BST_CHECKED : BST_UNCHECKED);
    for (int k = 0; k < 3; k++)
        CheckDlgButton(page, kAlignRadios[k], working.AllignOnWords == k ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, IDC_WL_AUTO_LEARN, working.EnableAutoLearn ? BST_CHECKED : BST_UNCHECKED);
}

// The control that changed, into the working copy. Text typed into a combo box's edit field
// is not taken: only a choice from its list.
static void ReadOption(HWND page, Settings& working, int id, int code) {
    if (id == IDC_WL_AUTO_LEARN && code == BN_CLICKED) working.EnableAutoLearn = ToggledOption(working.EnableAutoLearn);
    if (id == IDC_WL_SUFFIXES && code == BN_CLICKED) working.ShowSuffixes = ToggledOption(working.ShowSuffixes);
    for (int k = 0; k < 3; k++)
        if (id == kAlignRadios[k] && code == BN_CLICKED) working.AllignOnWords = k;
    if ((id == IDC_WL_HOW_MANY || id == IDC_WL_MIN_LENGTH) && code == CBN_SELCHANGE) {
        int index = (int)SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0);
        if (index < 0) return;
        (id == IDC_WL_HOW_MANY ? working.HowManyWords : working.MinAutoLearnLength) = index + 1;
    }
}

// --- The files and their entries -------------------------------------------------------

// "?.txt" also matches short (8.3) names and names with nothing before the dot; a word list
// file is one character and ".txt".
static int IsWordListName(const char* name) {
    return name[0] && name[1] == '.' && lstrcmpiA(name + 1, ".txt") == 0;
}

static void ListWordFiles(HWND page) {
    HWND files = GetDlgItem(page, IDC_WL_FILES);
    char pattern[PATH_CAPACITY];
    WordlistsFolder(pattern, sizeof pattern);
    if (AppendText(pattern, "?.txt") >= PATH_CAPACITY - 1) return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsWordListName(found.cFileName)) continue;
        char item[2] = {found.cFileName[0], 0};
        CharUpperBuffA(item, 1);
        if (SendMessageA(files, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)item) == LB_ERR)
            SendMessageA(files, LB_ADDSTRING, 0, (LPARAM)item);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The character of the selected file-list item, 0 for none.
static char SelectedFileItem(HWND page) {
    HWND files = GetDlgItem(page, IDC_WL_FILES);
    int index = (int)SendMessageA(files, LB_GETCURSEL, 0, 0);
    char item[8] = "";
    if (index < 0 || SendMessageA(files, LB_GETTEXTLEN, index, 0) != 1) return 0;
    SendMessageA(files, LB_GETTEXT, index, (LPARAM)item);
    return item[0];
}

static void AddEntryItem(const char* line, void* context) {
    SendMessageA((HWND)context, LB_ADDSTRING, 0, (LPARAM)line);
}

static void LoadWordList(HWND page) {
    HWND words = GetDlgItem(page, IDC_WL_WORDS);
    SendMessageA(words, WM_SETREDRAW, FALSE, 0);
    SendMessageA(words, LB_RESETCONTENT, 0, 0);
    char item = SelectedFileItem(page);
    char folder[PATH_CAPACITY], path[PATH_CAPACITY];
    WordlistsFolder(folder, sizeof folder);
    if (item && WordFileOfItem(folder, item, path, sizeof path)) ReadWordFileEntries(path, AddEntryItem, words);
    SendMessageA(words, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(words, NULL, TRUE);
}

// Words were added or deleted here: the next words ask the store about them again, so a
// word deleted is not offered.
static void WordsChanged(void) {
    RouteUiBegin();
    ContextStoreChanged(NULL);
    RouteUiEnd();
}

void ReloadWordlistsPage(HWND page) {
    WordsChanged();
    if (!page || !IsWindow(page) || !GetDlgItem(page, IDC_WL_WORDS) || !SettingsDataOfPage(page)) return;
    LoadWordList(page);
}

static void SelectFile(HWND page) {
    int serve = WordButtonsServe(SelectedFileItem(page));
    static const int kWordButtons[] = {IDC_WL_NEW, IDC_WL_EDIT, IDC_WL_DELETE};
    for (int id : kWordButtons) EnableWindow(GetDlgItem(page, id), serve);
    LoadWordList(page);
}

// The first word list file rather than a fixed second item: the suffix list, which sorts
// first, may be missing.
static void SelectFirstWordFile(HWND page) {
    HWND files = GetDlgItem(page, IDC_WL_FILES);
    int count = (int)SendMessageA(files, LB_GETCOUNT, 0, 0);
    int chosen = count > 0 ? 0 : -1;
    for (int k = 0; k < count; k++) {
        char item[8] = "";
        SendMessageA(files, LB_GETTEXT, k, (LPARAM)item);
        if (WordButtonsServe(item[0])) {
            chosen = k;
            break;
        }
    }
    SendMessageA(files, LB_SETCURSEL, chosen, 0);
    SelectFile(page);
}

// The selected entry line into entry; 0 when none is selected.
static int SelectedEntry(HWND page, char* entry, int capacity) {
    HWND words = GetDlgItem(page, IDC_WL_WORDS);
    int index = (int)SendMessageA(words, LB_GETCURSEL, 0, 0);
    if (index < 0) return 0;
    int length = (int)SendMessageA(words, LB_GETTEXTLEN, index, 0);
    if (length < 0 || length >= capacity) return 0;
    SendMessageA(words, LB_GETTEXT, index, (LPARAM)entry);
    return 1;
}

// --- The buttons -----------------------------------------------------------------------

static void EditEntry(HWND page, int byDoubleClick) {
    if (byDoubleClick && !WordButtonsServe(SelectedFileItem(page))) {
        ShowNotice(page, "Cannot edit suffixes here, use Edit Word List File");
        return;
    }
    char entry[ENTRY_ITEM_CAPACITY];
    if (!SelectedEntry(page, entry, sizeof entry)) {
        ShowNotice(page, "Select a word to edit first");
        return;
    }
    OpenWordEditDialog(page, entry);
}

static void DeleteEntry(HWND page) {
    char entry[ENTRY_ITEM_CAPACITY], word[ENTRY_WORD_CAPACITY];
    if (!SelectedEntry(page, entry, sizeof entry)) {
        ShowNotice(page, "Select a word to delete first");
        return;
    }
    int frequency = 0;
    SplitEntry(entry, word, sizeof word, &frequency);
    DeleteWord(word);
    WordsChanged();
    LoadWordList(page);
}

// The other programs open over the settings dialog, which leaves the topmost band for them.
static void LeaveTopmost() {
    if (g_settingsDialog)
        SetWindowPos(g_settingsDialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

// The file's full path goes to the editor in quotes: unquoted, a folder with a blank in its
// path ("C:\Program Files\...") would reach the editor as two or more names.
static void EditWordListFile(HWND page) {
    char folder[PATH_CAPACITY], path[PATH_CAPACITY], quoted[QUOTED_PATH_CAPACITY];
    WordlistsFolder(folder, sizeof folder);
    char item = SelectedFileItem(page);
    if (!item || !WordFileOfItem(folder, item, path, sizeof path)) return;
    CopyText(quoted, "\"");
    AppendText(quoted, path);
    AppendText(quoted, "\"");
    LeaveTopmost();
    ShellExecuteA(g_settingsDialog, "open", g_settings.Editor, quoted, NULL, SW_SHOW);
}

// By its full path in the program folder, as the libraries are loaded: never a LEXIPAD.EXE
// that the current folder or the search path happens to hold.
static void StartWordListEditor() {
    if (!g_programFolder[0]) return;
    char program[PATH_CAPACITY];
    CopyText(program, g_programFolder);
    if (AppendText(program, "LEXIPAD.EXE") >= PATH_CAPACITY - 1) return;
    LeaveTopmost();
    ShellExecuteA(g_settingsDialog, "open", program, NULL, g_programFolder, SW_SHOW);
}

static void OnCommand(HWND page, SettingsDialogData* data, int id, int code) {
    ReadOption(page, data->working.options, id, code);
    switch (id) {
    case IDC_WL_FILES:
        if (code == LBN_SELCHANGE) SelectFile(page);
        break;
    case IDC_WL_WORDS:
        if (code == LBN_DBLCLK) EditEntry(page, 1);
        break;
    case IDC_WL_EDIT:
        if (code == BN_CLICKED) EditEntry(page, 0);
        break;
    case IDC_WL_NEW:
        if (code == BN_CLICKED) OpenWordEditDialog(page, NULL);
        break;
    case IDC_WL_DELETE:
        if (code == BN_CLICKED) DeleteEntry(page);
        break;
    case IDC_WL_EDIT_FILE:
        if (code == BN_CLICKED) EditWordListFile(page);
        break;
    case IDC_WL_ADVANCED:
        if (code == BN_CLICKED) StartWordListEditor();
        break;
    default: break;
    }
}

INT_PTR CALLBACK WordlistsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    SettingsDialogData* data = SettingsDataOfPage(page);
    if (!data) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        PlacePage(page);
        FillOptions(page, data->working.options);
        ListWordFiles(page);
        SelectFirstWordFile(page);
        return TRUE;
    case WM_COMMAND: OnCommand(page, data, LOWORD(wParam), HIWORD(wParam)); return FALSE;
    default: return FALSE;
    }
}
