// The shell's one state (shell.h), apart from the code that uses it so that tests link it too.
#include "app/shell/shell.h"

// The title until the string table has been read, for messages shown before that.
ShellState g_shell = {NULL, "Lexora", "", "", "", NULL, NULL, NULL, 0, {}, NULL, NULL, NULL, 0, {NULL}, 0};
