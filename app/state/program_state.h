// Program-wide state of the shell that other parts of the program read. Portable.
#pragma once

#include "shared/bounded.h"

enum { PATH_CAPACITY = 260 };

// Enabled state: 0 while enabled, 1 while disabled (the answer to WM_COMMAND 32790).
extern int g_disabled;
// 1 when the speech program answered at start-up.
extern int g_speechAvailable;
// Folder of Lexora.exe, with its trailing backslash.
extern char g_programFolder[PATH_CAPACITY];
// Configuration folder + "Lexora.ini"; empty when the configuration start-up failed.
extern char g_configFilePath[PATH_CAPACITY];
