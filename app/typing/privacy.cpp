// Privacy: nothing typed into a password field is looked up, shown, spoken, learned or kept.
// While the focus is in one, keys go by the engine as they do while Lexora is disabled.
// The focus is asked where a word begins and where one ends (the only places a word is shown
// anew or learned), at every key while in a password field (so the first key after leaving
// it counts again), and when an application reports that its focus moved.
#include "app/typing/typing_core.h"

#include "app/state/settings.h"
#include "app/typing/desktop.h"
#include "app/typing/key_router.h"

int FocusIsPrivate(void) {
    int passwordStyle = 0;
    unsigned long focus = DeskFocusedControl(&passwordStyle);
    return passwordStyle || (focus != 0 && focus == g_typing.protectedFocus);
}

// Keys at which a word begins or may be finished (learned, or completed from the list).
static int WordBoundaryKey(int vk) {
    if (!g_typing.currentWord[0]) return 1;
    return vk == VK_CODE_SPACE || vk == VK_CODE_ENTER || vk == VK_CODE_TAB || vk == g_settings.LexoraKey ||
           (g_settings.UseNumbers && vk >= VK_CODE_0 && vk <= VK_CODE_9);
}

static void EnterPrivateField(void) {
    if (g_typing.choiceKeyDown) {
        // Its key-down was withheld to complete on its key-up, which will now pass: the
        // application gets the whole key instead.
        DeskKey key = {g_typing.choiceKeyDown, 0, 0};
        SendOwnKeys(&key, 1);
        g_typing.choiceKeyDown = 0;
    }
    HideList();
    g_typing.justCompleted = 0;
    g_typing.suffixCompleted = 0;
    g_typing.spaceAdded = 0;   // the user's own Space is no longer absorbed
    // No undo or punctuation fix may type into the password field.
    g_typing.lastCompletion[0] = 0;
    g_typing.lastPrefix[0] = 0;
    g_typing.privateField = 1;
}

int PrivacyTakesKey(int vk, int down) {
    vk &= 0xFFFF;
    // Shift and Control are no text: the engine keeps following them.
    if (IsModifierKey(vk)) return 0;
    // A key-up whose completion ran at an earlier key-down is the engine's to swallow.
    if (down != KEY_DOWN) return g_typing.privateField && vk != g_typing.swallowUpOf;
    if (!g_typing.privateField && !WordBoundaryKey(vk)) return 0;
    if (FocusIsPrivate()) {
        if (!g_typing.privateField) EnterPrivateField();
        return 1;
    }
    g_typing.privateField = 0;
    return 0;
}

void OnFocusReport(int protectedState, unsigned long window) {
    g_typing.protectedFocus = protectedState == FOCUS_PROTECTED ? window : 0;
    // Into a password field in the middle of a word: the word ends here.
    if (FocusIsPrivate()) {
        if (!g_typing.privateField) EnterPrivateField();
    } else {
        g_typing.privateField = 0;
    }
}
