// The word edit dialog: a small modeless popup that adds a word (New mode) or replaces the
// entry it was opened for (Edit mode) through the word store, and then refreshes the
// Wordlists page that opened it. At most one dialog of each mode is open.
#include "app/resources/resource.h"
#include "app/settings/settings_ui.h"
#include "app/settings/word_edit_core.h"
#include "app/settings/wordlists.h"
#include "app/state/program_state.h"
#include "shared/bounded.h"
#include "shared/text.h"
#include "shared/word_entries.h"

enum WordEditMode { MODE_EDIT, MODE_NEW, MODE_COUNT };

// Module-wide, as the dialogs outlive the page when another tab is chosen.
struct WordEditState {
    char editedWord[ENTRY_WORD_CAPACITY];   // the entry the Edit mode dialog was opened for
    int editedFrequency;
    HWND dialogs[MODE_COUNT];               // by mode; a handle counts only while IsWindow
    HWND pages[MODE_COUNT];                 // the page that opened each
};

static WordEditState g_wordEdit;

static void CloseWordEdit(HWND dialog, WordEditMode mode) {
    DestroyWindow(dialog);
    g_wordEdit.dialogs[mode] = NULL;
}

static void SaveWord(HWND dialog, WordEditMode mode) {
    char word[WORD_FIELD_CAPACITY], frequency[WORD_FIELD_CAPACITY];
    GetDlgItemTextA(dialog, IDC_WORD_EDIT_WORD, word, sizeof word);
    GetDlgItemTextA(dialog, IDC_WORD_EDIT_FREQUENCY, frequency, sizeof frequency);
    char folder[PATH_CAPACITY];
    WordlistsFolder(folder, sizeof folder);
    WordEditResult result = SaveWordEdit(folder, mode == MODE_EDIT ? g_wordEdit.editedWord : NULL, word, frequency);
    if (result == WORD_EDIT_EMPTY_FIELD) {
        MessageBoxA(dialog, "Frequency or word field empty.  ", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    if (result == WORD_EDIT_NOT_A_NUMBER) {
        MessageBoxA(dialog, "Frequency must be a number.  ", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    ReloadWordlistsPage(g_wordEdit.pages[mode]);
    CloseWordEdit(dialog, mode);
}

static INT_PTR WordEditProc(HWND dialog, UINT message, WPARAM wParam, WordEditMode mode) {
    switch (message) {
    case WM_INITDIALOG: {
        SendMessageA(dialog, WM_SETICON, ICON_SMALL,
                     (LPARAM)LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_ENABLED)));
        SendDlgItemMessageA(dialog, IDC_WORD_EDIT_WORD, EM_LIMITTEXT, 260, 0);
        char frequency[16] = "0";
        if (mode == MODE_EDIT) {
            SetDlgItemTextA(dialog, IDC_WORD_EDIT_WORD, g_wordEdit.editedWord);
            FormatDecimal(g_wordEdit.editedFrequency, frequency, sizeof frequency);
        }
        SetDlgItemTextA(dialog, IDC_WORD_EDIT_FREQUENCY, frequency);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) SaveWord(dialog, mode);
        if (LOWORD(wParam) == IDCANCEL) CloseWordEdit(dialog, mode);
        return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL;
    case WM_CLOSE: CloseWordEdit(dialog, mode); return TRUE;
    default: return FALSE;
    }
}

static INT_PTR CALLBACK EditModeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return WordEditProc(dialog, message, wParam, MODE_EDIT);
}

static INT_PTR CALLBACK NewModeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return WordEditProc(dialog, message, wParam, MODE_NEW);
}

void OpenWordEditDialog(HWND page, const char* entry) {
    WordEditMode mode = entry ? MODE_EDIT : MODE_NEW;
    if (g_wordEdit.dialogs[mode] && IsWindow(g_wordEdit.dialogs[mode])) return;
    if (entry) SplitEntry(entry, g_wordEdit.editedWord, sizeof g_wordEdit.editedWord, &g_wordEdit.editedFrequency);
    // The page is a child window: the dialog's owner becomes the settings dialog, with which
    // it closes.
    HWND dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_WORD_EDIT), page,
                                     entry ? EditModeProc : NewModeProc, 0);
    g_wordEdit.dialogs[mode] = dialog;
    g_wordEdit.pages[mode] = page;
    if (dialog) ShowWindow(dialog, SW_SHOW);
}
