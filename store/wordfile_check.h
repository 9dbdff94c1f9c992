// Whether a word list file can be read at all: the one rule the word store and Lexora's
// start-up check share. Portable and self-contained, so that Lexora.exe can use it without
// reaching into Vocabank.dll.
//
// A word list file begins with three header lines; the first entry is the byte after the
// third line end. A line ends at CR LF, a lone CR or a lone LF (files saved by other
// editors). A file with fewer than three line ends, or with a NUL byte among its header
// lines (a UTF-16 file, whatever its byte-order mark), is not read: it gives no words and
// no change is written into it.
#pragma once

// Offset of the first entry, or -1 when the file cannot be read as a word list.
inline int WordListHeaderEnd(const char* data, int length) {
    if (!data) return -1;
    int pos = 0;
    for (int lines = 0; lines < 3; lines++) {
        while (pos < length && data[pos] != '\r' && data[pos] != '\n') {
            if (data[pos] == 0) return -1;
            pos++;
        }
        if (pos >= length) return -1;
        pos += data[pos] == '\r' && pos + 1 < length && data[pos + 1] == '\n' ? 2 : 1;
    }
    return pos;
}
