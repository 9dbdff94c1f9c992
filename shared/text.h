// Small text helpers that every part uses: decimal numbers both ways, the fields of a
// comma-terminated list, and appending whole pieces. Header-only and portable, beside the
// bounded copy (shared/bounded.h).
#pragma once

#include <stdint.h>

// Decimal text of value into out, terminated; returns the length. When out cannot hold every
// digit and the terminator, it is left empty and 0 is returned: a cut number would be another
// number.
inline int FormatDecimal(long long value, char* out, int capacity) {
    char digits[24];
    int n = 0;
    // In unsigned, so the most negative value has a magnitude.
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
    do {
        digits[n++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    int length = n + (value < 0 ? 1 : 0);
    if (!out || capacity <= length) {
        if (out && capacity > 0) out[0] = 0;
        return 0;
    }
    int k = 0;
    if (value < 0) out[k++] = '-';
    while (n) out[k++] = digits[--n];
    out[k] = 0;
    return k;
}

// The number at the start of text (length bytes, or up to its terminator when length < 0):
// white space, a sign, then digits up to the first other byte. Saturates at the int limits;
// 0 when there are no digits. Stored settings and hand-edited word files are read with it.
inline int ParseDecimal(const char* text, int length) {
    if (!text) return 0;
    int k = 0;
    auto more = [&]() { return length < 0 ? text[k] != 0 : k < length; };
    while (more() && (text[k] == ' ' || (text[k] >= '\t' && text[k] <= '\r'))) k++;
    int negative = 0;
    if (more() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    int64_t value = 0;
    for (; more() && text[k] >= '0' && text[k] <= '9'; k++) {
        value = value * 10 + (text[k] - '0');
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return (int)value;
}

// Field n (from 1) of a list of fields each ended by a comma ("a,b,c," or a last field
// without one) into out, cut to capacity - 1; returns its length, 0 when the list has no
// field n or it is empty.
inline int ListField(const char* list, int n, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (!list || n < 1) return 0;
    // Read as if a comma stood in front of the list: field n follows the n-th comma.
    const char* p = list;
    for (int commas = 1; commas < n; p++) {
        if (!*p) return 0;
        if (*p == ',') commas++;
    }
    int length = 0;
    while (p[length] && p[length] != ',' && length < capacity - 1) {
        out[length] = p[length];
        length++;
    }
    out[length] = 0;
    return length;
}

// Appends text at out + *length when all of it fits with the terminator, and moves *length
// on; returns 0 and changes nothing when it does not: a key sequence must never end in half
// an escape.
inline int AppendWhole(char* out, int capacity, int* length, const char* text) {
    int n = 0;
    while (text[n]) n++;
    if (*length + n > capacity - 1) return 0;
    for (int i = 0; i < n; i++) out[*length + i] = text[i];
    *length += n;
    out[*length] = 0;
    return 1;
}
