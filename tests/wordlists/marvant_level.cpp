// A Marvant library that reports an update level, for the About box's test: the configuration
// stays in the program folder, and the level "b" follows the version.
#include <windows.h>

extern "C" {

int WINAPI ConfigPath(int, int, const char*, void*, void*, void*, const char*, char*, char* folderOut) {
    if (folderOut) folderOut[0] = 0;
    return 0;
}

int WINAPI VersionUpdateLevel(char* buffer, int size) {
    if (!buffer || size < 2) return 0;
    buffer[0] = 'b';
    buffer[1] = 0;
    return 1;
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
