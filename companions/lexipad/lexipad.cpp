// LEXIPAD.EXE: our own small editor for the word list files of a configuration folder.
// It shows one letter file's entries with their frequencies, sorts them by word or by
// frequency, finds words as they are typed, and adds, changes and deletes entries; Save
// hands the changes to Vocabank.dll, so every write keeps the format and order the store
// relies on and waits for the folder's lock while Lexora learns. README.md has the details.
#include <windows.h>
#include <commctrl.h>

#include "companions/lexipad/lexipad_core.h"
#include "companions/lexipad/lexipad_resource.h"
#include "shared/bounded.h"
#include "shared/text.h"

// Runs one modeless dialog over one LexiDocument. WinMain reads the command line into the shared
// g_pad before it creates the window, because OnInit lists the files and opens one from that
// folder. PadProc then passes list view notifications to OnNotify and control commands to
// OnCommand, which change the document through Lexi calls. ShowEntries follows such a change and
// brings the list, the fields, the status line and the buttons back in step. The list view asks
// for its cell text through OnNotify, which reads doc.view and doc.entries. Opening another file,
// reloading and closing pass through SettleChanges first.
enum { EXIT_DONE = 0, EXIT_BAD_COMMAND_LINE = 2 };
enum { FILE_NAME_CAPACITY = 16, MESSAGE_CAPACITY = 600 };

struct LexipadState {
    HWND window;
    HWND files, entries, find, word, frequency, status;
    LexiDocument doc;
    char startLetter;  // the file named on the command line, if any
    int filling;       // the fields are being filled by the program, not typed
};

// Static storage starts as zeros, so doc.letter is 0 until a file is opened, and UpdateStatus can
// run in a folder without letter files.
static LexipadState g_pad;

// The Marvant library's entry point as Lexora calls it.
typedef int(WINAPI* ConfigPathProc)(int mode, int second, const char* iniName, void*, void*, void*,
                                    const char* product, char* configFilePath, char* folderOut);

// Keeps the text up to and including the last slash of either kind: "C:\pad\LEXIPAD.EXE" has its
// last one at index 6, so cut is 7 and the result is "C:\pad\". A bare file name gives an empty
// folder, which means the current one.
static void FolderOfPath(const char* path, char* folder, int capacity) {
    int cut = 0;
    for (int k = 0; path[k]; k++)
        if (path[k] == '\\' || path[k] == '/') cut = k + 1;
    // A folder that does not fit with its closing zero becomes empty, since a shortened path could
    // name a different folder.
    if (cut >= capacity) cut = 0;
    for (int k = 0; k < cut; k++) folder[k] = path[k];
    folder[cut] = 0;
}

// The folder of LEXIPAD.EXE, which ships beside Lexora.exe; empty when the path was cut.
static void ProgramFolder(char* folder, int capacity) {
    char module[LEXI_PATH_CAPACITY];
    DWORD length = GetModuleFileNameA(NULL, module, sizeof module);
    folder[0] = 0;
    // A path too long for the buffer makes the call return the buffer's size, so a length equal to
    // the size means a cut path.
    if (length == 0 || length >= sizeof module) return;
    FolderOfPath(module, folder, capacity);
}

// The configuration folder as Lexora finds it: the Marvant library's answer for the mode in
// the program folder's Lexora.ini, or else the program folder. It creates nothing; a folder
// Lexora has not provisioned yet simply shows no files.
static void ConfigurationFolder(char* folder, int capacity) {
    char program[LEXI_PATH_CAPACITY];
    ProgramFolder(program, sizeof program);
    // The fallback goes in first, so that each early return below leaves a usable folder.
    CopyBounded(folder, capacity, program);
    if (!program[0]) return;
    char path[LEXI_PATH_CAPACITY];
    // The ini file needs its full path here: for a bare name Windows looks in its own folder. A
    // missing file or key gives mode 0.
    CopyText(path, program);
    AppendText(path, "Lexora.ini");
    int mode = (int)GetPrivateProfileIntA("Configuration", "ConfigPath", 0, path);
    // By full path, as Lexora loads it: never a MARVANT.DLL from the current folder.
    CopyText(path, program);
    AppendText(path, "MARVANT.DLL");
    HMODULE marvant = LoadLibraryA(path);
    if (!marvant) return;
    ConfigPathProc configPath = (ConfigPathProc)(void*)GetProcAddress(marvant, "ConfigPath");
    char answer[LEXI_PATH_CAPACITY] = "";
    char configFile[LEXI_PATH_CAPACITY] = "";
    if (configPath && configPath(mode, 0, "Lexora.ini", NULL, NULL, NULL, "Lexora", configFile, answer)) {
        // The call takes no buffer sizes, so the answer must fit in LEXI_PATH_CAPACITY. The zero
        // in the last byte makes sure that reading it as text ends inside the buffer.
        answer[sizeof answer - 1] = 0;
        if (answer[0]) CopyBounded(folder, capacity, answer);
    }
    FreeLibrary(marvant);
}

// Accepts any one character followed by .txt in either case: "b.TXT" and "-.txt" pass, while
// "ab.txt" fails because its second character is no dot. The test of name[0] keeps an empty name
// from being read past its end.
static int IsLetterFileName(const char* name) {
    return name[0] && name[1] == '.' && lstrcmpiA(name + 1, ".txt") == 0;
}

// The command line: nothing (the configuration folder), a folder, or one letter file in it.
static int ReadCommandLine(char* folder, int capacity) {
    g_pad.startLetter = 0;
    if (__argc <= 1) {
        ConfigurationFolder(folder, capacity);
        return 1;
    }
    if (__argc > 2) return 0;
    const char* given = __argv[1];
    DWORD attributes = GetFileAttributesA(given);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        int length = CopyBounded(folder, capacity, given);
        // File names are joined straight onto the folder, so it has to end in a separator:
        // "C:\words" becomes "C:\words\".
        if (length > 0 && folder[length - 1] != '\\' && folder[length - 1] != '/')
            length = AppendBounded(folder, capacity, "\\");
        // A result that fills the buffer may have been cut and counts as a failure, so WinMain
        // shows the usage text.
        return length < capacity - 1;
    }
    const char* name = given;
    for (const char* c = given; *c; c++)
        if (*c == '\\' || *c == '/') name = c + 1;
    if (!IsLetterFileName(name)) return 0;
    FolderOfPath(given, folder, capacity);
    g_pad.startLetter = name[0];
    // Upper case, as ListLetterFiles writes its items, because OnCommand compares the selected
    // letter with doc.letter exactly. The call with a length of 1 suits a single char that has no
    // closing zero.
    CharUpperBuffA(&g_pad.startLetter, 1);
    return 1;
}

static void ShowMessage(const char* text, UINT icon) {
    MessageBoxA(g_pad.window, text, "LEXIPAD", MB_OK | icon);
}

static void FileLetterText(char* text, int capacity) {
    char name[LEXI_PATH_CAPACITY];
    LexiFileName(&g_pad.doc, name, sizeof name);
    const char* tail = name;
    for (const char* c = name; *c; c++)
        if (*c == '\\') tail = c + 1;
    CopyBounded(text, capacity, tail);
}

// Derives the status line, title, buttons and sort choice from g_pad.doc alone, so it must run
// after whatever changes the document. With a find text the line reads like "B.txt: 120 entries, 3
// shown, 1 change not saved".
static void UpdateStatus() {
    char text[MESSAGE_CAPACITY], file[FILE_NAME_CAPACITY], number[16];
    FileLetterText(file, sizeof file);
    CopyText(text, file);
    if (!g_pad.doc.letter) {
        CopyText(text, "No word list files in this folder");
    } else if (!g_pad.doc.opened) {
        AppendText(text, " cannot be read");
    } else {
        AppendText(text, ": ");
        FormatDecimal(g_pad.doc.count, number, sizeof number);
        AppendText(text, number);
        AppendText(text, g_pad.doc.count == 1 ? " entry" : " entries");
        if (g_pad.doc.find[0]) {
            AppendText(text, ", ");
            FormatDecimal(g_pad.doc.viewCount, number, sizeof number);
            AppendText(text, number);
            AppendText(text, " shown");
        }
        AppendText(text, ", ");
        FormatDecimal(g_pad.doc.changeCount, number, sizeof number);
        AppendText(text, number);
        AppendText(text, g_pad.doc.changeCount == 1 ? " change not saved" : " changes not saved");
    }
    SetWindowTextA(g_pad.status, text);
    char title[MESSAGE_CAPACITY] = "LEXIPAD";
    if (g_pad.doc.letter) {
        char name[LEXI_PATH_CAPACITY];
        LexiFileName(&g_pad.doc, name, sizeof name);
        AppendText(title, " - ");
        AppendText(title, name);
        if (g_pad.doc.changeCount) AppendText(title, " *");
    }
    SetWindowTextA(g_pad.window, title);
    // The suffix list is changed by hand only: the store never writes it.
    int editable = g_pad.doc.opened && (signed char)g_pad.doc.letter >= 'A';
    static const int kEditButtons[] = {IDC_PAD_ADD, IDC_PAD_CHANGE, IDC_PAD_DELETE};
    for (int id : kEditButtons) EnableWindow(GetDlgItem(g_pad.window, id), editable);
    EnableWindow(GetDlgItem(g_pad.window, IDC_PAD_SAVE), g_pad.doc.changeCount > 0);
    // Follows doc.sort instead of the click, so sorting by a column header moves the radio buttons
    // too.
    CheckRadioButton(g_pad.window, IDC_PAD_BY_WORD, IDC_PAD_BY_FREQUENCY,
                     g_pad.doc.sort == LEXI_BY_FREQUENCY ? IDC_PAD_BY_FREQUENCY : IDC_PAD_BY_WORD);
}

// Turns the selected row into an index into doc.entries: row 2 with view[2] equal to 17 gives 17.
// Rows change meaning with each sort or find, so callers hold on to the entry, not the row. The
// result is -1 when no row is selected or the row lies beyond the view.
static int SelectedEntry() {
    int item = ListView_GetNextItem(g_pad.entries, -1, LVNI_SELECTED);
    return item >= 0 && item < g_pad.doc.viewCount ? g_pad.doc.view[item] : -1;
}

// An entry of -1 empties both fields.
static void FillFields(int entry) {
    char number[16] = "";
    g_pad.filling = 1;
    if (entry >= 0) FormatDecimal(g_pad.doc.entries[entry].frequency, number, sizeof number);
    SetWindowTextA(g_pad.word, entry >= 0 ? g_pad.doc.entries[entry].word : "");
    SetWindowTextA(g_pad.frequency, number);
    g_pad.filling = 0;
}

// Shows the view again and selects the entry (an index into entries), or the first shown.
static void ShowEntries(int entry) {
    ListView_SetItemCountEx(g_pad.entries, g_pad.doc.viewCount, 0);
    // An entry outside the view, including -1, falls back to the first row. With a view of 4, 9,
    // 2, entry 9 selects row 1 and entry 7 selects row 0; an empty view selects nothing.
    int item = g_pad.doc.viewCount ? 0 : -1;
    for (int k = 0; k < g_pad.doc.viewCount; k++)
        if (g_pad.doc.view[k] == entry) item = k;
    // Item -1 addresses every row, so the old selection and focus are gone before the new row gets
    // them.
    ListView_SetItemState(g_pad.entries, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (item >= 0) {
        ListView_SetItemState(g_pad.entries, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(g_pad.entries, item, FALSE);
    }
    // The same row numbers may now stand for other entries, which the control cannot know, so the
    // rows are drawn again.
    InvalidateRect(g_pad.entries, NULL, TRUE);
    // Filled here as well as on the selection notice, because an empty view selects nothing and
    // would leave the old word in the fields.
    FillFields(item >= 0 ? g_pad.doc.view[item] : -1);
    UpdateStatus();
}

// Unsaved changes are saved, dropped, or keep the user where they are (0).
static int SettleChanges() {
    if (!g_pad.doc.changeCount) return 1;
    char text[MESSAGE_CAPACITY], file[FILE_NAME_CAPACITY];
    FileLetterText(file, sizeof file);
    CopyText(text, "Save the changes to ");
    AppendText(text, file);
    AppendText(text, "?");
    int answer = MessageBoxA(g_pad.window, text, "LEXIPAD", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return 0;
    // A nonzero result means that some changes were not written. The answer is then 0, so the
    // caller stays with this file and the user can try again.
    if (answer == IDYES && LexiSave(&g_pad.doc)) {
        ShowEntries(-1);
        ShowMessage("Some changes could not be saved: the file could not be written.", MB_ICONERROR);
        return 0;
    }
    // After No the changes are still in the document; they go with what the caller does next,
    // which is opening, reloading or closing.
    return 1;
}

static void OpenLetter(char letter) {
    char folder[LEXI_PATH_CAPACITY];
    // The folder is part of the document that LexiOpen is about to fill, so a copy outside it is
    // passed.
    CopyText(folder, g_pad.doc.folder);
    LexiOpen(&g_pad.doc, folder, letter);
    char find[ENTRY_WORD_CAPACITY];
    // The find text stays in its box when the file changes, so it is applied to the new file at
    // once.
    GetWindowTextA(g_pad.find, find, sizeof find);
    LexiSetFind(&g_pad.doc, find);
    ShowEntries(-1);
}

static void SelectFileItem(char letter) {
    char item[2] = {letter, 0};
    int index = (int)SendMessageA(g_pad.files, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)item);
    // Without a match the index is -1, which clears the selection. Setting the selection from code
    // sends no LBN_SELCHANGE, so OnCommand is not entered again.
    SendMessageA(g_pad.files, LB_SETCURSEL, index, 0);
}

static char SelectedFileLetter() {
    int index = (int)SendMessageA(g_pad.files, LB_GETCURSEL, 0, 0);
    char item[8] = "";
    // Requiring a length of 1 keeps LB_GETTEXT within the small buffer; no selection gives 0.
    if (index < 0 || SendMessageA(g_pad.files, LB_GETTEXTLEN, index, 0) != 1) return 0;
    SendMessageA(g_pad.files, LB_GETTEXT, index, (LPARAM)item);
    return item[0];
}

static void ListLetterFiles() {
    char pattern[LEXI_PATH_CAPACITY];
    CopyText(pattern, g_pad.doc.folder);
    AppendText(pattern, "?.txt");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // Windows wildcards match more loosely than they look, since a '?' before the dot may
        // stand for nothing and short names are searched too, so each name is checked again.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsLetterFileName(found.cFileName)) continue;
        char item[2] = {found.cFileName[0], 0};
        CharUpperBuffA(item, 1);
        // This search ignores case, so names that differ in case alone give one item.
        if (SendMessageA(g_pad.files, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)item) == LB_ERR)
            SendMessageA(g_pad.files, LB_ADDSTRING, 0, (LPARAM)item);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

static const char* ResultText(LexiResult result) {
    switch (result) {
    case LEXI_EMPTY_FIELD: return "Frequency or word field empty.";
    case LEXI_NOT_A_NUMBER: return "Frequency must be a number.";
    case LEXI_WRONG_FILE: return "The word must begin with the letter of this file.";
    // The number is written out and has to stay one less than ENTRY_WORD_CAPACITY.
    case LEXI_BAD_WORD: return "A word holds at most 259 characters and no control characters.";
    case LEXI_ALREADY_THERE: return "That word is in the list already.";
    case LEXI_NO_ENTRY: return "Select a word first.";
    case LEXI_READ_ONLY: return "The suffix list is changed in a text editor only.";
    default: return "";
    }
}

static void EditCommand(int id) {
    char word[ENTRY_WORD_CAPACITY + 1], frequency[32];
    // One more than a word may hold, so that an over-long word is refused rather than cut.
    GetWindowTextA(g_pad.word, word, sizeof word);
    GetWindowTextA(g_pad.frequency, frequency, sizeof frequency);
    int entry = SelectedEntry();
    LexiResult result = LEXI_DONE;
    if (id == IDC_PAD_ADD) result = LexiAdd(&g_pad.doc, word, frequency);
    if (id == IDC_PAD_CHANGE) result = LexiChangeEntry(&g_pad.doc, entry, word, frequency);
    if (id == IDC_PAD_DELETE) result = LexiDelete(&g_pad.doc, entry);
    if (result != LEXI_DONE) {
        // A refused edit returns with the fields as typed, so that the user can correct them.
        ShowMessage(ResultText(result), MB_ICONERROR);
        return;
    }
    // An add or change can move entries, so the row is looked up by its word. After a delete, or
    // when the find text hides the word, the first row shown is selected.
    ShowEntries(id == IDC_PAD_DELETE ? -1 : LexiFindWord(&g_pad.doc, word));
}

static void OnInit(HWND window) {
    g_pad.window = window;
    g_pad.files = GetDlgItem(window, IDC_PAD_FILES);
    g_pad.entries = GetDlgItem(window, IDC_PAD_ENTRIES);
    g_pad.find = GetDlgItem(window, IDC_PAD_FIND);
    g_pad.word = GetDlgItem(window, IDC_PAD_WORD);
    g_pad.frequency = GetDlgItem(window, IDC_PAD_FREQUENCY);
    g_pad.status = GetDlgItem(window, IDC_PAD_STATUS);
    // Lets in the one extra character that EditCommand reads to notice an over-long word.
    SendMessageA(g_pad.word, EM_LIMITTEXT, ENTRY_WORD_CAPACITY, 0);
    SendMessageA(g_pad.frequency, EM_LIMITTEXT, 10, 0);
    SendMessageA(window, WM_SETICON, ICON_SMALL, (LPARAM)LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_PAD)));
    SendMessageA(window, WM_SETICON, ICON_BIG, (LPARAM)LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_PAD)));

    ListView_SetExtendedListViewStyle(g_pad.entries, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT area;
    GetClientRect(g_pad.entries, &area);
    // Room for the vertical scroll bar is set aside, so that its appearance does not push the
    // columns out of view.
    int width = area.right - area.left - GetSystemMetrics(SM_CXVSCROLL);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width * 3 / 4;
    column.pszText = (char*)"Word";
    ListView_InsertColumn(g_pad.entries, 0, &column);
    column.fmt = LVCFMT_RIGHT;
    // Takes what is left instead of a quarter, so that rounding loses no pixel: a width of 383
    // gives 287 and 96, where a quarter would be 95.
    column.cx = width - width * 3 / 4;
    column.pszText = (char*)"Frequency";
    column.iSubItem = 1;
    ListView_InsertColumn(g_pad.entries, 1, &column);

    ListLetterFiles();
    char letter = g_pad.startLetter;
    char wanted[2] = {letter, 0};
    // A letter from the command line counts when the list has an item for it; otherwise the choice
    // is made as if none had been given.
    if (!letter || SendMessageA(g_pad.files, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)wanted) == LB_ERR) {
        // The first letter file; the suffix list sorts first.
        letter = 0;
        int items = (int)SendMessageA(g_pad.files, LB_GETCOUNT, 0, 0);
        for (int k = 0; k < items && !letter; k++) {
            char item[8] = "";
            SendMessageA(g_pad.files, LB_GETTEXT, k, (LPARAM)item);
            // With the items "-", "A" and "B" this passes over '-' and stops at 'A'. The suffix
            // list is chosen below when no item reaches 'A'.
            if ((signed char)item[0] >= 'A') letter = item[0];
        }
        if (!letter && items > 0) letter = '-';
    }
    if (letter) {
        SelectFileItem(letter);
        OpenLetter(letter);
    } else {
        // OpenLetter ends in UpdateStatus, so this call is needed just for the folder without
        // files, where it also disables the buttons.
        UpdateStatus();
    }
}

static INT_PTR OnNotify(NMHDR* header) {
    if (header->idFrom != IDC_PAD_ENTRIES) return FALSE;
    if (header->code == LVN_GETDISPINFOA) {
        NMLVDISPINFOA* info = (NMLVDISPINFOA*)header;
        int item = info->item.iItem;
        // The control can ask for a row while the view is already shorter than the count it was
        // last given, so the row is checked before view is read.
        if (!(info->item.mask & LVIF_TEXT) || item < 0 || item >= g_pad.doc.viewCount) return TRUE;
        const LexiEntry* entry = &g_pad.doc.entries[g_pad.doc.view[item]];
        if (info->item.iSubItem == 0)
            CopyBounded(info->item.pszText, info->item.cchTextMax, entry->word);
        else
            FormatDecimal(entry->frequency, info->item.pszText, info->item.cchTextMax);
        return TRUE;
    }
    if (header->code == LVN_ITEMCHANGED) {
        NMLISTVIEW* change = (NMLISTVIEW*)header;
        // This notice also comes for a row that loses its selection; acting on the gain alone
        // keeps the fields from being filled for the row being left.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED)) FillFields(SelectedEntry());
        return TRUE;
    }
    if (header->code == LVN_COLUMNCLICK) {
        LexiSetSort(&g_pad.doc, ((NMLISTVIEW*)header)->iSubItem == 1 ? LEXI_BY_FREQUENCY : LEXI_BY_WORD);
        ShowEntries(SelectedEntry());
        return TRUE;
    }
    return FALSE;
}

static INT_PTR OnCommand(int id, int code) {
    switch (id) {
    case IDC_PAD_FILES:
        if (code == LBN_SELCHANGE) {
            char letter = SelectedFileLetter();
            // Choosing the open file again must not reopen it, which would read it anew without
            // asking about unsaved changes.
            if (letter == g_pad.doc.letter) return TRUE;
            if (!SettleChanges()) {
                // The list box has already moved its selection when this notice arrives, so Cancel
                // has to put it back on the open file.
                SelectFileItem(g_pad.doc.letter);
                return TRUE;
            }
            if (letter) OpenLetter(letter);
        }
        return TRUE;
    case IDC_PAD_FIND:
        if (code == EN_CHANGE) {
            char find[ENTRY_WORD_CAPACITY];
            GetWindowTextA(g_pad.find, find, sizeof find);
            LexiSetFind(&g_pad.doc, find);
            ShowEntries(-1);
        }
        return TRUE;
    case IDC_PAD_BY_WORD:
    case IDC_PAD_BY_FREQUENCY:
        if (code == BN_CLICKED) {
            // Taken before sorting, because afterwards the selected row stands for another entry.
            int entry = SelectedEntry();
            LexiSetSort(&g_pad.doc, id == IDC_PAD_BY_FREQUENCY ? LEXI_BY_FREQUENCY : LEXI_BY_WORD);
            ShowEntries(entry);
        }
        return TRUE;
    case IDC_PAD_ADD:
    case IDC_PAD_CHANGE:
    case IDC_PAD_DELETE:
        if (code == BN_CLICKED) EditCommand(id);
        return TRUE;
    case IDC_PAD_SAVE:
        if (code == BN_CLICKED && g_pad.doc.changeCount) {
            int entry = SelectedEntry();
            char word[ENTRY_WORD_CAPACITY] = "";
            // The word is kept as text because an index may not outlast the save; the entry is
            // looked up by it afterwards.
            if (entry >= 0) CopyText(word, g_pad.doc.entries[entry].word);
            int missing = LexiSave(&g_pad.doc);
            ShowEntries(LexiFindWord(&g_pad.doc, word));
            // Comes after the list is refreshed, so that the window behind the message shows what
            // is still unsaved.
            if (missing) ShowMessage("Some changes could not be saved: the file could not be written.", MB_ICONERROR);
        }
        return TRUE;
    case IDC_PAD_RELOAD:
        if (code == BN_CLICKED && SettleChanges()) {
            LexiReload(&g_pad.doc);
            ShowEntries(-1);
        }
        return TRUE;
    // Escape arrives here through IsDialogMessageA, and PadProc sends WM_CLOSE the same way, so
    // both ask about unsaved changes.
    case IDCANCEL:
        // A dialog made with CreateDialogParamA is ended with DestroyWindow, not EndDialog;
        // WM_DESTROY then posts the message that ends the loop in WinMain.
        if (SettleChanges()) DestroyWindow(g_pad.window);
        return TRUE;
    default: return FALSE;
    }
}

static INT_PTR CALLBACK PadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(window); return TRUE;
    case WM_NOTIFY: return OnNotify((NMHDR*)lParam);
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_CLOSE: return OnCommand(IDCANCEL, BN_CLICKED);
    case WM_DESTROY: PostQuitMessage(EXIT_DONE); return TRUE;
    default: return FALSE;
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    if (!ReadCommandLine(g_pad.doc.folder, sizeof g_pad.doc.folder)) {
        MessageBoxA(NULL, "Usage: LEXIPAD [folder | letter file]\nThe folder or file given does not exist.",
                    "LEXIPAD", MB_OK | MB_ICONERROR);
        return EXIT_BAD_COMMAND_LINE;
    }
    // The list view class has to be registered before the dialog is created, or the creation fails
    // on that control.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PAD), NULL, PadProc, 0);
    if (!window) return 1;
    ShowWindow(window, show);
    MSG message;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error, so testing for more than 0 ends the
    // loop on both.
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        // Handles Tab, Enter, Escape and the arrow keys for the dialog. A message it takes has
        // already been dispatched and must not be dispatched again.
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // The window is gone once the loop has ended on WM_QUIT, so no row request can still read the
    // document.
    LexiClose(&g_pad.doc);
    return EXIT_DONE;
}
