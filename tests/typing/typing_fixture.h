// Every typing test starts from a fresh fake desktop and a fresh engine over a temporary
// word folder holding small word files written by the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/typing/typing_core.h"
#include "app/state/settings.h"
#include "app/typing/fake_desktop.h"
#include "app/typing/speech.h"

// One key event of a script: the key and 1 for down, 0 for up.
struct KeyStep { int vk; int down; };
// The events of typing text on the US layout (capitals with Shift around their key), one
// key after the other.
std::vector<KeyStep> KeyEvents(const char* text);

class TypingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a word file: entries "text frequency", in the order given.
    void WriteWordFile(const char* name, const char* const* entries, int count);
    // The frequency of text in its word file, -1 when it has no entry.
    int Frequency(const char* file, const char* text);
    std::string FileText(const char* name);

    std::string Document() { return g_fake.document; }
    std::string List() { return FakeListText(); }
    bool ListShown() { return DeskWindowVisible(DESK_MAIN_WINDOW) != 0; }
    bool InlineShown() { return DeskWindowVisible(DESK_INLINE_WINDOW) != 0; }
    std::string Selected();
    // Presses the arrow along the list until the entry is selected; false when it is not shown.
    bool SelectEntry(const char* entry);
    // From a fresh desktop: types the letters, completes with Space and selects the suffix
    // from the list that follows; false when the suffix is not offered. A Space right after the
    // completion would be the user's own space: an arrow comes first, as a user's does.
    bool TypeAndOfferSuffix(const char* typed, const char* suffix) {
        ResetFakeDesktop();
        FakeType(typed);
        FakePress(VK_CODE_SPACE);
        FakePress(g_settings.HorizontalList ? VK_CODE_LEFT : VK_CODE_UP);
        return SelectEntry(suffix);
    }

    std::string folder_;
};
