// Shared checks of the word store fuzzers: the header and the entries of a file before and
// after an operation, written plainly from the file format rather than with the store's code.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

// Stops the run with a message; libFuzzer then saves the input.
#define FUZZ_CHECK(condition, what)                                   \
    do {                                                              \
        if (!(condition)) {                                           \
            fprintf(stderr, "check failed: %s (%s)\n", what, #condition); \
            abort();                                                  \
        }                                                             \
    } while (0)

// A line ends at CR LF, a lone CR or a lone LF.
inline size_t LineEndAt(const std::string& bytes, size_t pos) {
    while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') pos++;
    return pos;
}
inline size_t LineEndBytes(const std::string& bytes, size_t end) {
    if (end >= bytes.size()) return 0;
    return bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
}

// Offset after the third line end, or -1 when there are fewer or a NUL comes before it.
inline long HeaderEnd(const std::string& bytes) {
    size_t pos = 0;
    for (int k = 0; k < 3; k++) {
        size_t end = LineEndAt(bytes, pos);
        if (end >= bytes.size() || bytes.find('\0', pos) < end) return -1;
        pos = end + LineEndBytes(bytes, end);
    }
    return (long)pos;
}

// The lines after the header (a last piece without a line end counts as a line), each with
// its line end when withEnds.
inline std::vector<std::string> LinesAfterHeader(const std::string& bytes, bool withEnds) {
    std::vector<std::string> lines;
    long start = HeaderEnd(bytes);
    if (start < 0) return lines;
    for (size_t pos = (size_t)start; pos < bytes.size();) {
        size_t end = LineEndAt(bytes, pos);
        size_t next = end + LineEndBytes(bytes, end);
        lines.push_back(bytes.substr(pos, (withEnds ? next : end) - pos));
        pos = next;
    }
    return lines;
}

// The line ends after the header, place by place: "r", "n", "rn", or "" for a last line
// without one.
inline std::vector<std::string> LineEndsAfterHeader(const std::string& bytes) {
    std::vector<std::string> ends;
    long start = HeaderEnd(bytes);
    if (start < 0) return ends;
    for (size_t pos = (size_t)start; pos < bytes.size();) {
        size_t end = LineEndAt(bytes, pos);
        size_t size = LineEndBytes(bytes, end);
        ends.push_back(size == 2 ? "rn" : size == 0 ? "" : bytes[end] == '\r' ? "r" : "n");
        pos = end + size;
    }
    return ends;
}

// The lines after the header as a multiset; with textsOnly, each cut at its last space.
inline std::map<std::string, int> EntryTexts(const std::string& bytes, bool textsOnly) {
    std::map<std::string, int> texts;
    for (std::string line : LinesAfterHeader(bytes, false)) {
        if (textsOnly) {
            size_t space = line.rfind(' ');
            if (space != std::string::npos) line = line.substr(0, space);
        }
        texts[line]++;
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

inline bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}
