// Which windows count as password fields by their class and style.
#include "shared/password_field.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordField, ClassAndStyleTable) {
    struct Case { const char* className; unsigned long style; int password; } cases[] = {
        {"Edit", 0x50010020, 1},
        {"EDIT", 0x20, 1},
        {"edit", 0x20, 1},
        {"RichEdit20A", 0x20, 1},
        {"RICHEDIT50W", 0x20, 1},
        {"TEdit", 0x20, 1},
        {"TMaskEdit", 0x20, 1},
        {"WindowsForms10.EDIT.app.0.1a2b3c", 0x20, 1},
        {"Edit", 0x50010000, 0},   // an edit control without the style
        {"Edit", 0x10, 0},         // ES_LOWERCASE: another bit
        {"Button", 0x20, 0},       // BS_LEFTTEXT, the same bit in another class
        {"ListBox", 0x20, 0},      // LBS_OWNERDRAWVARIABLE
        {"Static", 0x20, 0},
        {"Edi", 0x20, 0},          // cut short
        {"LexoraTestEditor", 0x20, 0},   // a class of its own: the bit is its own
        {"EditView", 0x20, 0},
        {"WindowsForms10.EDITOR", 0x20, 0},
        {"", 0x20, 0},
        {nullptr, 0x20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className ? c.className : "(null)");
        EXPECT_EQ(c.password, IsPasswordEdit(c.className, c.style));
    }
}

}  // namespace
