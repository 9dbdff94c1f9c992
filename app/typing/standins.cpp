// Stand-ins until the typing assistant is built: the shell links and runs, keys pass.
#include "app/typing/typing.h"

// Messages go on to the default or previous window procedure; the other calls do nothing, echo
// their argument or return a fixed answer.
WNDPROC g_previousListProc;

void AttachTypingWindows(HWND, HWND, HWND) {}
// Reports success, though no font is made.
int CreateFonts(void) { return 1; }
int StartSpeechProgram(void) { return 0; }
void StopLearning(void) {}
unsigned KeyFlags(unsigned query) { return query; }
void HandleKey(int, int, int) {}
int InjectedKeysPending(void) { return 0; }
void InjectedKeyCameBack(void) {}
int EscapeUndoActive(void) { return 0; }
void HideList(void) {}
void CaretHandler(WPARAM, LPARAM) {}
void ClickHandler(WPARAM, LPARAM) {}
void TypingTimer(HWND, UINT) {}
// The caller passes no message number, so WM_COMMAND is supplied here.
LRESULT TypingCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
}
void DrawListItem(const DRAWITEMSTRUCT*) {}
// Every message goes through g_previousListProc, so the shell must store the list box's former
// procedure there before messages arrive.
LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(g_previousListProc, window, message, wParam, lParam);
}
LRESULT CALLBACK InlineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
