// A speech window that never answers: a top-level window of class "TALVERO" whose procedure,
// on the first speech message, notes it in FILE and then stops handling messages for good.
// Usage: hungspeech FILE
#include <windows.h>

#include "shared/speech_protocol.h"

static const char* g_note;

static LRESULT CALLBACK HungProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_SPEECH) {
        HANDLE file = CreateFileA(g_note, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written;
            WriteFile(file, "asked\n", 6, &written, NULL);
            CloseHandle(file);
        }
        for (;;) Sleep(60000);   // hung: the sender gets no answer, ever
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc < 2) return 2;
    g_note = __argv[1];
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HungProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = SPEECH_WINDOW_CLASS;
    if (!RegisterClassA(&windowClass)) return 1;
    HWND window = CreateWindowExA(0, SPEECH_WINDOW_CLASS, "Hung speech", WS_OVERLAPPED, 0, 0, 120, 40, NULL, NULL,
                                  instance, NULL);
    if (!window) return 1;
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
