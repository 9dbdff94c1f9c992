// Puts word list files in the order the word store keeps them, with the store's own
// ordering code, so that the shipped files are byte for byte what Vocabank.dll writes.
// Cross-built and run under Wine it uses the real lstrcmpA collation.
#include <stdio.h>

#include "store/wordfile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: order_word_files FILE...\n");
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; i++) {
        // The store orders only after a change to a word of more than two characters;
        // any such word will do.
        if (!SortWordFile(argv[i], "order")) {
            fprintf(stderr, "order_word_files: %s is missing or has no complete header\n", argv[i]);
            failed = 1;
        }
    }
    return failed;
}
