// Shared checks of the word store fuzzers: the header and the entries of a file before
// and after an operation.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>

// Stops the run with a message; libFuzzer then saves the input.
#define FUZZ_CHECK(condition, what)                                   \
    do {                                                              \
        if (!(condition)) {                                           \
            fprintf(stderr, "check failed: %s (%s)\n", what, #condition); \
            abort();                                                  \
        }                                                             \
    } while (0)

// Offset after the third CR LF, or -1.
inline long HeaderEnd(const std::string& bytes) {
    size_t pos = 0;
    for (int k = 0; k < 3; k++) {
        size_t crlf = bytes.find("\r\n", pos);
        if (crlf == std::string::npos) return -1;
        pos = crlf + 2;
    }
    return (long)pos;
}

// The lines after the header (split at CR LF; a last piece without CR LF counts as a line).

inline std::map<std::string, int> EntryTexts(const std::string& bytes, bool textsOnly) {
    std::map<std::string, int> texts;
    long start = HeaderEnd(bytes);
    if (start < 0) return texts;
    size_t pos = (size_t)start;
    while (pos < bytes.size()) {
        size_t crlf = bytes.find("\r\n", pos);
        size_t end = crlf == std::string::npos ? bytes.size() : crlf;
        std::string line = bytes.substr(pos, end - pos);
        if (textsOnly) {
            size_t space = line.rfind(' ');
            if (space != std::string::npos) line = line.substr(0, space);
        }
        texts[line]++;
        if (crlf == std::string::npos) break;
        pos = crlf + 2;
    }
    return texts;
}

// Entries that are in a but not in b (as many times as they are missing).
inline std::map<std::string, int> Missing(const std::map<std::string, int>& a, const std::map<std::string, int>& b) {
    std::map<std::string, int> missing;
    for (const auto& e : a) {
        auto it = b.find(e.first);
        int have = it == b.end() ? 0 : it->second;
        if (have < e.second) missing[e.first] = e.second - have;
    }
    return missing;
}

inline int CountOf(const std::map<std::string, int>& m) {
    int n = 0;
    for (const auto& e : m) n += e.second;
    return n;
}
