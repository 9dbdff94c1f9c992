// The program-wide flags and folders (program_state.h).
#include "app/state/program_state.h"

int g_disabled = 0;
int g_speechAvailable = 0;
char g_programFolder[PATH_CAPACITY];
char g_configFilePath[PATH_CAPACITY];
