// The one way text is copied into fixed buffers: always terminated, silently cut to
// capacity - 1 characters. The array forms take their capacity from the array itself
// and will not compile on a pointer.
#pragma once

#include <cstddef>

// Copies src into dst (capacity bytes including the terminator); returns the length written.
inline int CopyBounded(char* dst, int capacity, const char* src) {
    if (!dst || capacity <= 0) return 0;
    int n = 0;
    if (src)
        while (n < capacity - 1 && src[n]) { dst[n] = src[n]; n++; }
    dst[n] = 0;
    return n;
}

// Appends src to the text in dst; returns the new length.
inline int AppendBounded(char* dst, int capacity, const char* src) {
    if (!dst || capacity <= 0) return 0;
    int n = 0;
    while (n < capacity - 1 && dst[n]) n++;
    return n + CopyBounded(dst + n, capacity - n, src);
}

template <std::size_t N> inline int CopyText(char (&dst)[N], const char* src) {
    return CopyBounded(dst, (int)N, src);
}
template <std::size_t N> inline int AppendText(char (&dst)[N], const char* src) {
    return AppendBounded(dst, (int)N, src);
}
