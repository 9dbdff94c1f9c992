// A HOOKS.DLL that lacks one of the install functions, for the binding messages Lexora shows
// then. Built twice: without the mouse pair (LEXORA_NO_MOUSE) and without the keyboard pair.
// What it has installs nothing: the binding checks only that the names are there.
#include <windows.h>

extern "C" {

void CALLBACK WinEventProc(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}

#ifndef LEXORA_NO_MOUSE
LRESULT WINAPI SetMouseProc(void) { return 1; }
LRESULT WINAPI KillMouseProc(void) { return 1; }
#endif
#ifndef LEXORA_NO_KEYBOARD
LRESULT WINAPI SetKeyboardProc(void) { return 1; }
LRESULT WINAPI KillKeyboardProc(void) { return 1; }
#endif

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
