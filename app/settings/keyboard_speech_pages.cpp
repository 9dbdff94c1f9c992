// The Keyboard and Speech pages: the completion key, the undo and selection options, and when
// words are spoken and how fast All Matches steps.
#include <windows.h>
#include <commctrl.h>

#include "app/resources/resource.h"
#include "app/settings/settings_dialog.h"
#include "app/settings/settings_pages.h"
#include "app/state/program_state.h"

// Fills two pages of the settings dialog from the shared working copy and writes each change
// straight back to it; the live options change only when ApplySettings runs. Each page procedure
// places and fills its page on WM_INITDIALOG, then passes the id of the control that reported to a
// Read function, which updates the matching option and the controls that depend on it. The frame
// destroys a page when the tab changes, so the working copy is what carries choices from one
// showing to the next.
static void Check(HWND page, int id, int on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

// --- Keyboard page ---------------------------------------------------------------------

static const OptionBox kKeyboardBoxes[] = {
    {IDC_KEY_INSERT_SPACE, &Settings::InsertSpaceAtEnd}, {IDC_KEY_BACKSPACE_UNDO, &Settings::AllowVkBackUndo},
    {IDC_KEY_ESCAPE_UNDO, &Settings::AllowVkEscUndo},    {IDC_KEY_USE_NUMBERS, &Settings::UseNumbers},
    {IDC_KEY_SINGLE_CLICK, &Settings::SingleClick},
};
// The position in this array is the number exchanged with CompletionKeyRadio and
// CompletionKeyOfRadio, so reordering it would store the wrong key.
static const int kKeyRadios[] = {IDC_KEY_ENTER, IDC_KEY_TAB, IDC_KEY_SPACE};   // by KEY_RADIO_*

static void FillKeyboardPage(HWND page, const Settings& working) {
    int radio = CompletionKeyRadio(working.LexoraKey);
    // Sets all three, so the old mark is cleared as the new one is made; an index outside 0 to 2
    // would leave none marked.
    for (int i = 0; i < 3; i++) Check(page, kKeyRadios[i], i == radio);
    for (const OptionBox& box : kKeyboardBoxes) CheckOptionBox(page, box, working);
    Check(page, IDC_KEY_NEXT_WORDS, NextWordsOffered(working));
}

// The control that was clicked, into the working copy.
static void ReadKeyboardPage(HWND page, Settings& working, int id) {
    for (int i = 0; i < 3; i++)
        if (id == kKeyRadios[i]) working.LexoraKey = CompletionKeyOfRadio(i);
    for (const OptionBox& box : kKeyboardBoxes)
        if (id == box.id) working.*box.option = ToggledOption(working.*box.option);
    // A click makes the next words the user's own choice; left alone, they may follow the
    // number keys, and the box shows what that gives.
    if (id == IDC_KEY_NEXT_WORDS) working.PredictNextWord = NextWordsOffered(working) ? 0 : 1;
    // Must follow the loop above, which has already flipped UseNumbers; asked earlier,
    // NextWordsOffered would answer for the old value.
    if (id == IDC_KEY_USE_NUMBERS) Check(page, IDC_KEY_NEXT_WORDS, NextWordsOffered(working));
}

INT_PTR CALLBACK KeyboardPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // Null unless the page's parent is the open settings dialog, so messages that arrive after
    // Close has cleared g_settingsDialog change nothing.
    SettingsDialogData* data = SettingsDataOfPage(page);
    if (!data) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        PlacePage(page);
        FillKeyboardPage(page, data->working.options);
        return TRUE;
    case WM_COMMAND: ReadKeyboardPage(page, data->working.options, LOWORD(wParam)); return FALSE;
    default: return FALSE;
    }
}

// --- Speech page -----------------------------------------------------------------------

static const OptionBox kSpeechBoxes[] = {
    {IDC_SPEECH_SELECTION, &Settings::SpeakSelection},
    {IDC_SPEECH_ALL, &Settings::SpeakAll},
    {IDC_SPEECH_ON_COMPLETE, &Settings::SpeakOnComplete},
};
// The labels are listed with the slider so that they grey out together. IDC_SPEECH_ENABLE is
// absent: greyed by its own click, it could not be ticked again.
static const int kSpeechDependents[] = {IDC_SPEECH_SELECTION, IDC_SPEECH_ALL,   IDC_SPEECH_ON_COMPLETE,
                                        IDC_SPEECH_DELAY,     IDC_SPEECH_DELAY_LABEL, IDC_SPEECH_DELAY_TEXT,
                                        IDC_SPEECH_MAX,       IDC_SPEECH_MIN};

static void EnableSpeechDependents(HWND page, int enabled) {
    for (int id : kSpeechDependents) EnableWindow(GetDlgItem(page, id), enabled);
}

static void ShowDelay(HWND page, int position) {
    char text[16];
    DelaySliderText(position, text, (int)sizeof text);
    SetDlgItemTextA(page, IDC_SPEECH_DELAY_TEXT, text);
}

static void FillSpeechPage(HWND page, const Settings& working) {
    // Without speech the enable box cannot be clicked, but SpeakEnabled is not altered, so the
    // stored choice survives an Apply.
    if (g_speechAvailable == 0) {
        EnableWindow(GetDlgItem(page, IDC_SPEECH_ENABLE), FALSE);
        ShowWindow(GetDlgItem(page, IDC_SPEECH_UNAVAILABLE), SW_SHOW);
    } else {
        ShowWindow(GetDlgItem(page, IDC_SPEECH_UNAVAILABLE), SW_HIDE);
    }
    Check(page, IDC_SPEECH_ENABLE, working.SpeakEnabled);
    EnableSpeechDependents(page, working.SpeakEnabled != 0);
    for (const OptionBox& box : kSpeechBoxes) CheckOptionBox(page, box, working);
    HWND slider = GetDlgItem(page, IDC_SPEECH_DELAY);
    // The range goes first because TBM_SETPOS limits the position to the range in force, which is
    // 0 to 100 in a new trackbar.
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(DELAY_SLIDER_MIN, DELAY_SLIDER_MAX));
    int position = DelaySliderPosition(working.SpeakWordDelay);
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    ShowDelay(page, position);
}

// The control that changed (a click, or the slider), into the working copy.
static void ReadSpeechPage(HWND page, Settings& working, int id) {
    if (id == IDC_SPEECH_ENABLE) {
        working.SpeakEnabled = ToggledOption(working.SpeakEnabled);
        // Uses the value just flipped, so the dependents follow the click at once; their own
        // options keep their values while greyed.
        EnableSpeechDependents(page, working.SpeakEnabled);
    }
    for (const OptionBox& box : kSpeechBoxes)
        if (id == box.id) working.*box.option = ToggledOption(working.*box.option);
    if (id == IDC_SPEECH_DELAY) {
        // Read from the control, since the scroll message's own position is filled in only for
        // thumb movements, not for arrow keys or clicks on the channel.
        int position = (int)SendDlgItemMessageA(page, IDC_SPEECH_DELAY, TBM_GETPOS, 0, 0);
        working.SpeakWordDelay = DelayFromSliderPosition(position);
        ShowDelay(page, position);
    }
}

INT_PTR CALLBACK SpeechPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    SettingsDialogData* data = SettingsDataOfPage(page);
    if (!data) return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        PlacePage(page);
        FillSpeechPage(page, data->working.options);
        return TRUE;
    case WM_COMMAND: ReadSpeechPage(page, data->working.options, LOWORD(wParam)); return FALSE;
    case WM_HSCROLL:
        // A trackbar reports through WM_HSCROLL, not WM_COMMAND, and is known by its handle, so
        // the id is supplied here.
        if ((HWND)lParam == GetDlgItem(page, IDC_SPEECH_DELAY))
            ReadSpeechPage(page, data->working.options, IDC_SPEECH_DELAY);
        return FALSE;
    default: return FALSE;
    }
}
