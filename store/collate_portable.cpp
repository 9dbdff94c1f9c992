// Collation and case mapping for native builds, modelled on the Windows default ("word")
// sort of code page 1252 as measured under Wine, so that ordinary word list files come
// out in the same order on both builds:
//  1. primary: characters compare case-blind; space and the other symbols come first,
//     then digits, then letters; hyphen, apostrophe and control characters are skipped;
//  2. case: at the first difference in case, lower case comes first ("a 10" < "A 5");
//  3. hyphens and apostrophes, one by one: none first, then by position (a later one
//     first) and kind (apostrophe before hyphen), so "coop 3" < "co-op 3" < "coop 5";
//  4. the bytes themselves, so that only equal texts compare equal.
// Bytes from 0x80 up sort after the ASCII letters by their lower-case value (Windows puts
// accented letters beside their base letter; such words are rare in the files and never
// change the order of two-letter groups of plain letters).
#include "store/platform.h"

struct CollationTables {
    unsigned char lower[256];
    unsigned char upper[256];
    unsigned short primary[256];  // 0: skipped at the primary level
    unsigned char special[256];   // non-zero for hyphen and apostrophe
};

static CollationTables BuildTables() {
    CollationTables t = {};
    unsigned char* lower = t.lower;
    unsigned char* upper = t.upper;
    unsigned short* primary = t.primary;
    unsigned char* special = t.special;
    for (int c = 0; c < 256; c++) { lower[c] = (unsigned char)c; upper[c] = (unsigned char)c; }
    for (int c = 'A'; c <= 'Z'; c++) { lower[c] = (unsigned char)(c + 32); upper[c + 32] = (unsigned char)c; }
    // Code page 1252 pairs, as CharUpperBuffA and CharLowerBuffA map them.
    const unsigned char pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const auto& p : pairs) { lower[p[0]] = p[1]; upper[p[1]] = p[0]; }
    for (int c = 0xC0; c <= 0xDE; c++) {
        if (c == 0xD7) continue;
        lower[c] = (unsigned char)(c + 32);
        upper[c + 32] = (unsigned char)c;
    }
    // Primary weights in the order measured for lstrcmpA.
    const char* symbols = " \t\n\v\f\r!\"#$%&()*,./:;?@[\\]^_`{|}~";
    unsigned short w = 1;
    for (const char* s = symbols; *s; s++) primary[(unsigned char)*s] = w++;
    primary[0x7F] = 0;
    const char* math = "+<=>";
    w = 100;
    for (const char* s = math; *s; s++) primary[(unsigned char)*s] = w++;
    for (int c = '0'; c <= '9'; c++) primary[c] = (unsigned short)(200 + c - '0');
    for (int c = 'a'; c <= 'z'; c++) {
        primary[c] = (unsigned short)(300 + c - 'a');
        primary[c - 32] = primary[c];
    }
    for (int c = 0x80; c < 256; c++) primary[c] = (unsigned short)(400 + lower[c]);
    special[(unsigned char)'\''] = 1;
    special[(unsigned char)'-'] = 2;
    primary[(unsigned char)'\''] = 0;
    primary[(unsigned char)'-'] = 0;
    return t;
}

// Built once, on first use, by whichever thread comes first (a thread-safe static).
static const CollationTables& Tables() {
    static const CollationTables tables = BuildTables();
    return tables;
}

static int Collate(const char* a, const char* b, int ignoreCase) {
    const CollationTables& t = Tables();
    const unsigned char* lower = t.lower;
    const unsigned short* primary = t.primary;
    const unsigned char* special = t.special;
    const unsigned char* p = (const unsigned char*)a;
    const unsigned char* q = (const unsigned char*)b;
    // Level 1.
    int i = 0, j = 0;
    for (;;) {
        while (p[i] && !primary[p[i]]) i++;
        while (q[j] && !primary[q[j]]) j++;
        if (!p[i] || !q[j]) {
            if (p[i]) return 1;
            if (q[j]) return -1;
            break;
        }
        if (primary[p[i]] != primary[q[j]]) return primary[p[i]] < primary[q[j]] ? -1 : 1;
        i++; j++;
    }
    // Level 2: case, over the characters that took part in level 1.
    i = 0; j = 0;
    for (;;) {
        while (p[i] && !primary[p[i]]) i++;
        while (q[j] && !primary[q[j]]) j++;
        if (!p[i] || !q[j]) break;
        if (!ignoreCase) {
            int up = lower[p[i]] != p[i], uq = lower[q[j]] != q[j];
            if (up != uq) return up ? 1 : -1;
        }
        i++; j++;
    }
    // Level 3: hyphens and apostrophes.
    i = 0; j = 0;
    for (;;) {
        while (p[i] && !special[p[i]]) i++;
        while (q[j] && !special[q[j]]) j++;
        if (!p[i] || !q[j]) {
            if (p[i]) return 1;
            if (q[j]) return -1;
            break;
        }
        if (i != j) return i > j ? -1 : 1;
        if (special[p[i]] != special[q[j]]) return special[p[i]] < special[q[j]] ? -1 : 1;
        i++; j++;
    }
    // Level 4: the bytes (case-blind when ignoring case).
    for (i = 0;; i++) {
        unsigned char x = ignoreCase ? lower[p[i]] : p[i];
        unsigned char y = ignoreCase ? lower[q[i]] : q[i];
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

int CollateText(const char* a, const char* b) { return Collate(a, b, 0); }
int CollateTextNoCase(const char* a, const char* b) { return Collate(a, b, 1); }
int CollationIsPlainForAscii() { return 1; }

void UpperText(char* text, int length) {
    const unsigned char* upper = Tables().upper;
    for (int k = 0; k < length; k++) text[k] = (char)upper[(unsigned char)text[k]];
}

void LowerText(char* text, int length) {
    const unsigned char* lower = Tables().lower;
    for (int k = 0; k < length; k++) text[k] = (char)lower[(unsigned char)text[k]];
}
