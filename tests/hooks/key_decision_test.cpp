// The withhold table, the UM_KEY codes and the packing of message halves.
#include "shared/key_decision.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const int kVisible = HF_LIST_VISIBLE | 1;  // bit 0 is set in every answer; it means nothing
const int kNumpad0 = 0x60, kNumpad9 = 0x69, kVkA = 0x41, kVkEscape = 0x1B, kVkBack = 0x08;

struct DecisionCase {
    const char* what;
    int flags;
    int vk;
    KeyDecision expected;
};

const DecisionCase kDecisionCases[] = {
    // List hidden: nothing is withheld, whatever else the word says.
    {"hidden, all bits, Space", 0x7C01, VK_CODE_SPACE, KEY_PASS},
    {"hidden, all bits, Enter", 0x7C01, VK_CODE_ENTER, KEY_PASS},
    {"hidden, all bits, Tab", 0x7C01, VK_CODE_TAB, KEY_PASS},
    {"hidden, all bits, Up", 0x7C01, VK_CODE_UP, KEY_PASS},
    {"hidden, all bits, Left", 0x7C01, VK_CODE_LEFT, KEY_PASS},
    {"hidden, all bits, 5", 0x7C01, '5', KEY_PASS},
    // Vertical list: Up and Down move in it; Left and Right reach the application.
    {"vertical Up", kVisible, VK_CODE_UP, KEY_EAT},
    {"vertical Down", kVisible, VK_CODE_DOWN, KEY_EAT},
    {"vertical Left", kVisible, VK_CODE_LEFT, KEY_PASS},
    {"vertical Right", kVisible, VK_CODE_RIGHT, KEY_PASS},
    // Horizontal list: the reverse.
    {"horizontal Up", kVisible | HF_HORIZONTAL_LIST, VK_CODE_UP, KEY_PASS},
    {"horizontal Down", kVisible | HF_HORIZONTAL_LIST, VK_CODE_DOWN, KEY_PASS},
    {"horizontal Left", kVisible | HF_HORIZONTAL_LIST, VK_CODE_LEFT, KEY_EAT},
    {"horizontal Right", kVisible | HF_HORIZONTAL_LIST, VK_CODE_RIGHT, KEY_EAT},
    // Main-keyboard digits with number keys on, '0' included; never the keypad.
    {"numbers 0", kVisible | HF_NUMBER_KEYS, '0', KEY_EAT},
    {"numbers 1", kVisible | HF_NUMBER_KEYS, '1', KEY_EAT},
    {"numbers 9", kVisible | HF_NUMBER_KEYS, '9', KEY_EAT},
    {"numbers ':' after 9", kVisible | HF_NUMBER_KEYS, '9' + 1, KEY_PASS},
    {"numbers '/' before 0", kVisible | HF_NUMBER_KEYS, '0' - 1, KEY_PASS},
    {"numbers keypad 0", kVisible | HF_NUMBER_KEYS, kNumpad0, KEY_PASS},
    {"numbers keypad 9", kVisible | HF_NUMBER_KEYS, kNumpad9, KEY_PASS},
    {"numbers off 1", kVisible, '1', KEY_PASS},
    {"numbers off, others on, 0", kVisible | 0x7800, '0', KEY_PASS},
    // Completion keys by their own bits, each independent of the others.
    {"Space completes, Space", kVisible | HF_SPACE_COMPLETES, VK_CODE_SPACE, KEY_EAT},
    {"Space completes, Enter", kVisible | HF_SPACE_COMPLETES, VK_CODE_ENTER, KEY_PASS},
    {"Space completes, Tab", kVisible | HF_SPACE_COMPLETES, VK_CODE_TAB, KEY_PASS},
    {"Enter completes, Enter", kVisible | HF_ENTER_COMPLETES, VK_CODE_ENTER, KEY_EAT},
    {"Enter completes, Space", kVisible | HF_ENTER_COMPLETES, VK_CODE_SPACE, KEY_PASS},
    {"Tab completes, Tab", kVisible | HF_TAB_COMPLETES, VK_CODE_TAB, KEY_EAT},
    {"Tab completes, Space", kVisible | HF_TAB_COMPLETES, VK_CODE_SPACE, KEY_PASS},
    {"no completion key, Space", kVisible, VK_CODE_SPACE, KEY_PASS},
    // Letters, Escape and Backspace always reach the engine's application.
    {"all bits, letter", 0xFC01, kVkA, KEY_PASS},
    {"all bits, Escape", 0xFC01, kVkEscape, KEY_PASS},
    {"all bits, Backspace", 0xFC01, kVkBack, KEY_PASS},
    // Bit 0 means nothing: the same answers without it.
    {"no bit 0, vertical Up", HF_LIST_VISIBLE, VK_CODE_UP, KEY_EAT},
    {"no bit 0, Space", HF_LIST_VISIBLE | HF_SPACE_COMPLETES, VK_CODE_SPACE, KEY_EAT},
    // Bits above the word do not switch anything on.
    {"high bits only, Space", 0x7FFF0000 | HF_SPACE_COMPLETES, VK_CODE_SPACE, KEY_PASS},
};

TEST(KeyDecision, WithholdTable) {
    for (const DecisionCase& c : kDecisionCases)
        EXPECT_EQ(c.expected, DecideKey(c.flags, c.vk)) << c.what;
}

// System keys (with Alt or F10) are not reported but judged by the same rule: the decision
// has no event kind to look at, and the kind decides only the UM_KEY code.
struct KindCase {
    unsigned message;
    KeyEventKind kind;
    int umKey;
};

const KindCase kKindCases[] = {
    {HOOK_WM_KEYDOWN, KEY_EVENT_DOWN, KEY_DOWN},
    {HOOK_WM_KEYUP, KEY_EVENT_UP, KEY_UP},
    {HOOK_WM_SYSKEYDOWN, KEY_EVENT_SYSDOWN, 0},
    {HOOK_WM_SYSKEYUP, KEY_EVENT_SYSUP, 0},
    {0x102, KEY_EVENT_OTHER, 0},  // WM_CHAR never reaches a low-level hook; nothing to send
};

TEST(KeyDecision, EventKindsAndUmKeyCodes) {
    for (const KindCase& c : kKindCases) {
        EXPECT_EQ(c.kind, KeyEventKindOf(c.message)) << c.message;
        EXPECT_EQ(c.umKey, UmKeyCode(c.kind)) << c.message;
    }
    EXPECT_EQ(2, KEY_DOWN);
    EXPECT_EQ(1, KEY_UP);
}

struct PackCase {
    long high, low;
    unsigned long packed;
};

const PackCase kPackCases[] = {
    {0x1E, 0x41, 0x001E0041},      // scan code of 'A' over its virtual key
    {0x11C, 0x0D, 0x011C000D},     // keypad Enter's scan code stays whole within 16 bits
    {480, 640, (480UL << 16) | 640},
    {-1, -1, 0xFFFFFFFF},          // above and left of the primary screen: two's complement
    {-20, 5, 0xFFEC0005},
    {5, -20, 0x0005FFEC},
    {0x12345, 0x6789A, 0x2345789A},  // only the low 16 bits of each
    {0, 0, 0},
};

TEST(KeyDecision, PackHalves) {
    for (const PackCase& c : kPackCases)
        EXPECT_EQ(c.packed, PackHalves(c.high, c.low)) << c.high << " " << c.low;
}

}  // namespace
