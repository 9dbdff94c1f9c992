// The word store's two editing calls from the command line, so that an end-to-end test can
// make on a copy of a word file exactly the change a dialog should have made.
//   wordstore FOLDER delete WORD
//   wordstore FOLDER update WORD FREQUENCY
// FOLDER ends in a backslash. Exit code: the call's result (1 for an accepted word), 2 for a
// bad command line.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "store/vocabank.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    UpdateModulePath((std::string(argv[1]) + "Lexora.ini").c_str());
    if (!strcmp(argv[2], "delete") && argc == 4) return DeleteWord(argv[3]);
    if (!strcmp(argv[2], "update") && argc == 5) return UpdateWord(argv[3], atoi(argv[4]));
    return 2;
}
