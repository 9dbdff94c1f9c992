// What config.cpp needs from the rest of the shell, for the store tests.
#include "app/shell/shell.h"

char g_programTitle[TITLE_CAPACITY] = "Lexora";
