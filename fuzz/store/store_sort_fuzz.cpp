// Ordering and entry parsing of arbitrary file contents in memory (any line ends): no
// out-of-bounds access, the header found where the file rules put it, every line kept with
// its own line end, the length kept, and ordering an ordered file changes nothing.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "fuzz/store/fuzz_support.h"
#include "store/wordfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int length = (int)size;
    char* buffer = (char*)calloc(size + kSpareBytes, 1);
    memcpy(buffer, data, size);
    std::string before((const char*)data, size);

    int first = FirstEntryOffset(buffer, length);
    FUZZ_CHECK(first == HeaderEnd(before), "the first entry where the file rules put it");
    for (int pos = first; pos >= 0;) {
        int end = LineEndOffset(buffer, length, pos);
        FUZZ_CHECK(end >= pos && end <= length, "line end within the data");
        int text = EntryTextLength(buffer + pos, end - pos);
        FUZZ_CHECK(text >= 0 && text < (end - pos > 0 ? end - pos : 1), "text inside the line");
        EntryFrequency(buffer + pos, end - pos);
        int next = NextLineOffset(buffer, length, pos);
        FUZZ_CHECK(next < 0 || (next > pos && next <= length - 2), "next line moves on");
        pos = next;
    }

    int sorted = SortRegion(buffer, length);
    std::string after(buffer, size);
    if (first < 0) {
        FUZZ_CHECK(!sorted && after == before, "no header: no change");
    } else {
        FUZZ_CHECK(after.compare(0, (size_t)first, before, 0, (size_t)first) == 0, "header unchanged");
        FUZZ_CHECK(EntryTexts(after, false) == EntryTexts(before, false), "every line kept");
        FUZZ_CHECK(LineEndsAfterHeader(after) == LineEndsAfterHeader(before), "every place keeps its line end");
        for (size_t k = size; k < size + kSpareBytes; k++) FUZZ_CHECK(buffer[k] == 0, "spare bytes untouched");
        // With no zero bytes every two lines compare unequal, so the order is unique.
        if (memchr(data, 0, size) == nullptr) {
            SortRegion(buffer, length);
            FUZZ_CHECK(std::string(buffer, size) == after, "ordering an ordered file changes nothing");
        }
    }
    free(buffer);
    return 0;
}
