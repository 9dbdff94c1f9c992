// The shell's portable helpers (shell_core.h): folder names and file-name lists.
#include "app/shell/shell_core.h"

// Splits paths and builds comma-separated lists in buffers the caller owns, refusing whatever does
// not fit whole.
int CutAfterLastBackslash(const char* path, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (!path) return 0;
    int last = -1;
    for (int i = 0; path[i]; i++)
        if (path[i] == '\\') last = i;
    if (last < 0 || last + 1 >= capacity) return 0;   // a cut folder would name another folder
    for (int i = 0; i <= last; i++) out[i] = path[i];
    out[last + 1] = 0;
    return last + 1;
}

int AppendFileName(char* list, int capacity, const char* name) {
    if (!list || capacity <= 0 || !name || !name[0]) return 0;
    int used = 0;
    while (used < capacity && list[used]) used++;
    int length = 0;
    while (name[length]) length++;
    // Room is needed for the comma and the terminator: with capacity 10 and an empty list, 8
    // letters just fit. An unterminated list fails here too.
    if (used + length + 1 > capacity - 1) return 0;
    for (int i = 0; i < length; i++) list[used + i] = name[i];
    list[used + length] = ',';
    list[used + length + 1] = 0;
    return 1;
}
