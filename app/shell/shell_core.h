// Portable helpers of the shell: folder names and file-name lists. No windows.h here, so all
// of it is unit-tested natively.
#pragma once

enum { FILE_LIST_CAPACITY = 2000 };

// Cuts a module path after its last backslash (the backslash kept). Empty when there is none.
// Returns the length written into out.
int CutAfterLastBackslash(const char* path, char* out, int capacity);

// Appends "name," to a file name list of the given capacity. Only whole entries are added,
// so a cut never leaves half a file name to be copied; returns 1 when the entry fit.
int AppendFileName(char* list, int capacity, const char* name);
