// Stand-in until the Wordlists page is built: it takes its place in the frame and shows
// nothing, so the frame has all four pages.
#include "app/settings/settings_dialog.h"

INT_PTR CALLBACK WordlistsPageProc(HWND page, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    PlacePage(page);
    return TRUE;
}
