// The Wordlists page and the word edit dialog it opens, as each sees the other.
#pragma once

#include <windows.h>

// The page's word folder: the configuration folder (the configuration file path cut after
// its last backslash, which stays).
void WordlistsFolder(char* folder, int capacity);
// Empties the page's word list and loads it again from the file selected in its file list.
// Does nothing when page is no Wordlists page any more.
void ReloadWordlistsPage(HWND page);
// Opens the word edit dialog (template 155) modeless with the page as parent: for a new word
// when entry is NULL, else for that entry line ("the 215"). A dialog of that mode that is
// open already stays as it is, with the entry it was opened for.
void OpenWordEditDialog(HWND page, const char* entry);
