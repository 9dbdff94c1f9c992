// Loading and unloading run none of the library's own code: the lock needs no set-up and
// the module state starts zeroed.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
