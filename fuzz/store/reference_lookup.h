// A plain model of a lookup's first page (GetWordList with no paging), written from the
// rules of the word list files rather than with the store's code, for the fuzzers to hold
// the store's answers against. Only the platform's comparison, case mapping and frequency
// parsing are shared with the store (each has tests of its own).
#pragma once

#include <string.h>

#include <string>
#include <vector>

#include "fuzz/store/fuzz_support.h"
#include "store/platform.h"
#include "store/wordfile.h"

struct ReferenceFile {
    bool opened;        // the file exists (the page reads it)
    std::string bytes;
};

// The platform's case-blind comparison of two texts, each up to its first NUL, as the
// store compares copies of bytes.
inline bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return CollateTextNoCase(a.c_str(), b.c_str()) == 0;
}

// The starts of the lines a cursor visits from the first entry: it moves on while a line
// has a line end and at least two bytes follow it.
inline std::vector<size_t> VisitedLines(const std::string& d) {
    std::vector<size_t> lines;
    long first = HeaderEnd(d);
    if (first < 0 || (size_t)first >= d.size()) return lines;
    for (size_t pos = (size_t)first;;) {
        lines.push_back(pos);
        size_t end = LineEndAt(d, pos);
        if (end >= d.size()) break;
        size_t next = end + LineEndBytes(d, end);
        if (d.size() - next < 2) break;
        pos = next;
    }
    return lines;
}

struct ReferencePage {
    const std::string& d;
    std::string prefix;
    std::vector<std::string> slots;

    std::string Line(size_t pos) const { return d.substr(pos, LineEndAt(d, pos) - pos); }
    char ByteAt(size_t pos) const { return pos < d.size() ? d[pos] : 0; }

    // The word the entry at pos gives into slot index, or "" for none: its text (up to the
    // last space of the first limit bytes), when it has one, matches the prefix (if it
    // must), holds no control character and is not a word of an earlier slot.
    std::string Word(size_t pos, size_t limit, bool mustMatch, size_t index) const {
        std::string line = Line(pos).substr(0, limit);
        size_t space = line.rfind(' ');
        if (space == std::string::npos || space == 0) return "";
        std::string text = line.substr(0, space);
        size_t n = prefix.size();
        if (mustMatch && (text.size() < n || !SameIgnoringCase(text.substr(0, n), prefix))) return "";
        if (HasControl(text)) return "";
        text = text.substr(0, kSlotSize - 1);
        for (size_t k = 0; k < index; k++)
            if (!slots[k].empty() && SameIgnoringCase(text, slots[k])) return "";
        return text;
    }
};

// The frequency a single-letter page reads: the number after the last space, when it is at
// most 8 characters; an entry whose text holds a control character counts as 0.
inline int GroupTally(const std::string& line) {
    size_t space = line.rfind(' ');
    if (space == std::string::npos) return 0;
    if (HasControl(line.substr(0, space))) return 0;
    std::string digits = line.substr(space + 1);
    if (digits.size() > 8) return 0;
    return ParseDecimal(digits.c_str(), (int)digits.size());
}

// The result text of GetWordList(prefix, count, 0, results, capacity) for the file, and the
// next-letter list (when the file was opened).
inline std::string ReferenceLookup(const ReferenceFile& file, const std::string& prefix, int count, int capacity,
                                   std::string* nextLetters) {
    const std::string& d = file.bytes;
    size_t n = prefix.size();
    bool suffix = n > 0 && prefix[0] == '-';
    ReferencePage page = {d, suffix ? std::string() : prefix, std::vector<std::string>((size_t)count)};

    if (file.opened) {
        // Every line start of the file, the header included, whose bytes equal the prefix.
        nextLetters->clear();
        for (size_t s = 0; s < d.size(); s = LineEndAt(d, s) + LineEndBytes(d, LineEndAt(d, s))) {
            if (d.compare(s, n, prefix) != 0) continue;
            char c = page.ByteAt(s + n);
            UpperText(&c, 1);
            if ((signed char)c >= 'A' && nextLetters->find(c) == std::string::npos) *nextLetters += std::string(1, c) + ",";
        }
        std::vector<size_t> lines = VisitedLines(d);
        bool single = n == 1 && !suffix;
        bool ended = lines.empty();
        size_t cursor = 0;  // index into lines, for pages of matches in file order
        struct Group {
            long entry;
            unsigned tally;
        };
        std::vector<Group> groups;
        auto best = [&] {
            size_t b = 0;
            for (size_t g = 1; g < groups.size(); g++)
                if (groups[g].tally > groups[b].tally) b = g;
            return b;
        };
        bool firstStep = true;
        for (int i = 0; i < count;) {
            if (ended) {
                i++;
                continue;
            }
            std::string word;
            if (single && firstStep) {
                // The groups: runs of lines with one second byte among the lines that share
                // the first line's first byte; the best entry of each, 27 groups at most.
                char initial = d[lines[0]], key = page.ByteAt(lines[0] + 1);
                groups.push_back({(long)lines[0], 0});
                bool tracking = true;
                for (size_t k = 0; k < lines.size() && d[lines[k]] == initial; k++) {
                    size_t pos = lines[k];
                    if (page.ByteAt(pos + 1) != key) {
                        if (groups.back().tally == 0) groups.back().tally = 1;
                        if (groups.size() >= 27) {
                            tracking = false;
                            break;
                        }
                        groups.push_back({(long)pos, 0});
                        key = page.ByteAt(pos + 1);
                    }
                    int tally = GroupTally(page.Line(pos));
                    if (tally > (int)groups.back().tally) groups.back() = {(long)pos, (unsigned)(tally > 65535 ? 65535 : tally)};
                }
                if (tracking && groups.back().tally == 0) groups.back().tally = 1;
                while (groups.size() < 27) groups.push_back({-1, 0});
                size_t b = best();
                if (groups[b].entry < 0) {
                    ended = true;
                } else {
                    Group chosen = groups[b];
                    groups[b].tally = 0;
                    if (b != 0) {
                        groups[b] = groups[0];
                        groups[0] = {chosen.entry, 0};
                    }
                    word = page.Word((size_t)chosen.entry, std::string::npos, false, (size_t)i);
                }
            } else if (single) {
                size_t b = best();
                if (b == 0 || groups[b].entry < 0) {
                    ended = true;
                } else {
                    groups[b].tally = 0;
                    word = page.Word((size_t)groups[b].entry, std::string::npos, false, (size_t)i);
                }
            } else {
                if (firstStep && !suffix) {
                    // On to the first line whose first bytes (at most 297) equal the prefix,
                    // ignoring case; the first entry when none does.
                    for (size_t k = 0; k < lines.size(); k++) {
                        if (SameIgnoringCase(page.Line(lines[k]).substr(0, std::min<size_t>(297, n)), prefix)) {
                            cursor = k;
                            break;
                        }
                    }
                }
                word = page.Word(lines[cursor], 298, !suffix, (size_t)i);
                ended = ++cursor >= lines.size();
            }
            firstStep = false;
            if (!word.empty()) page.slots[(size_t)i] = word;
            if (!word.empty() || i == 0) i++;
        }
    }
    std::string result;
    for (const std::string& slot : page.slots) result += slot + ",";
    return capacity > 0 ? result.substr(0, (size_t)capacity - 1) : std::string();
}
