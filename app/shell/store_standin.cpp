// Until the word store library builds: the one call the shell makes into it.
#include "store/vocabank.h"

int UpdateModulePath(const char* path) { return path && path[0] ? 1 : 0; }
