// The settings dialog's frame as its pages see it. A page is a modeless child dialog made
// from its template whenever its tab is chosen and destroyed when another is chosen; it
// holds nothing of its own: it fills its controls from the working copy when it is created
// and writes every change into the working copy at once. Nothing reaches the live options
// (g_settings, g_windows' fonts) before Apply or OK.
//
// Writing a page (the Wordlists page follows the same pattern):
//   INT_PTR CALLBACK XPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
//       SettingsDialogData* data = SettingsDataOfPage(page);
//       switch (message) {
//       case WM_INITDIALOG: PlacePage(page); FillXPage(page, data->working); return TRUE;
//       case WM_COMMAND: ReadXPage(page, data->working, LOWORD(wParam)); return FALSE;
//       ...
//   }
// FillXPage sets every control from the working copy; ReadXPage writes the control that
// changed back into it. The page's lParam at WM_INITDIALOG is the same SettingsDialogData.
#pragma once

#include <windows.h>

#include "app/state/settings.h"

enum { SETTINGS_PAGE_COUNT = 4, SETTINGS_TAB_CONTROL_ID = 1234, CREATED_FONT_CAPACITY = 32 };
enum { PAGE_KEYBOARD, PAGE_SPEECH, PAGE_APPEARANCE, PAGE_WORDLISTS };

// The working copy: the options the dialog edits (the Settings fields CopyDialogOptions
// copies; the others are ignored) and the two font objects the windows draw with.
struct WorkingCopy {
    Settings options;
    HFONT listFont;
    HFONT inlineFont;
};

// One per open dialog, made by RunSettingsDialog and kept in the frame's user data.
struct SettingsDialogData {
    HWND tab;                 // the tab control, id 1234
    HWND currentPage;         // the page shown, NULL before the first
    RECT display;             // where a page sits: the tab control's display area, in the
                              // frame's client coordinates
    const DLGTEMPLATE* templates[SETTINGS_PAGE_COUNT];   // 137, 140, 141, 135, in tab order
    int disabledWhenOpened;   // the enabled state to restore on closing
    WorkingCopy working;
    // Fonts the pages made in this run of the dialog: those the windows do not use when it
    // closes are deleted then.
    HFONT createdFonts[CREATED_FONT_CAPACITY];
    int createdFontCount;
};

// The data of the dialog a page belongs to (from its parent's user data); NULL when the
// window is no page of the settings dialog.
SettingsDialogData* SettingsDataOfPage(HWND page);
// Moves the page to the display rectangle's top-left corner, keeping its size.
void PlacePage(HWND page);
// Takes a font a page created into the dialog's keeping (deleted on closing unless applied).
void KeepCreatedFont(SettingsDialogData* data, HFONT font);

// A check box and the option it shows: checked when the option is nonzero, and a click
// toggles the option (ToggledOption).
struct OptionBox {
    int id;
    int Settings::*option;
};
void CheckOptionBox(HWND page, const OptionBox& box, const Settings& working);

// The four page procedures, in tab order (keyboard_speech_pages.cpp, appearance_page.cpp,
// wordlists_page.cpp).
INT_PTR CALLBACK KeyboardPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SpeechPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AppearancePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WordlistsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the working copy from the live options and fonts.
void LoadWorkingCopy(WorkingCopy& working);
// Copies the working copy back to the live options and fonts and brings the list box, the
// main window and the inline window into line with them (list box re-created, item width,
// transparency, inline border). Writes nothing to the settings store.
void ApplySettings(SettingsDialogData* data);
