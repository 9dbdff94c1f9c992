// HOOKS.DLL: the keyboard, mouse and accessibility callbacks. Each forwards the event as a
// message and returns: the keyboard hook to a window of its own thread, the others to the main
// window of Lexora's process. The only decision (withhold a key or not) lives in
// shared/key_decision.h.
#include <windows.h>
#include <oleacc.h>

#include "shared/key_decision.h"
#include "shared/lexora_protocol.h"
#include "shared/password_field.h"
#include "shared/text.h"

// Per-process: empty in the other processes the system maps this library into, where the
// mouse callback still hands its (empty) handle to CallNextHookEx, which ignores it.
static HHOOK g_keyboardHook;
static HHOOK g_mouseHook;
// Where the keyboard hook sends: a window of the thread that installed it, found once by
// SetKeyboardProc. A send to a window of another thread would make every key of the desktop
// wait for that thread.
static HWND g_keyTarget;

// Shared by every process that maps the library: Lexora's process id, set where the mouse
// hook is installed. Any program may register a window of the class "LEXORA"; the callbacks
// that run in other processes send only to one of Lexora's process, or every key, click and
// caret would reach an impostor that made its window first.
struct SharedState {
    DWORD lexoraProcess;
};
static SharedState g_shared __attribute__((section(".shared"), shared)) = {0};
// Per process: the main window as last found, checked against the process id before each use.
static HWND g_mainWindow;

// First window of the class owned by the calling thread; parent HWND_MESSAGE finds
// message-only windows, NULL top-level ones.
static HWND FindOwnWindow(HWND parent, const char* className) {
    DWORD thread = GetCurrentThreadId();
    for (HWND w = FindWindowExA(parent, NULL, className, NULL); w; w = FindWindowExA(parent, w, className, NULL))
        if (GetWindowThreadProcessId(w, NULL) == thread) return w;
    return NULL;
}

static int IsLexoraWindow(HWND window, DWORD lexora) {
    DWORD process = 0;
    return window && GetWindowThreadProcessId(window, &process) && process == lexora;
}

// The top-level window of the class "LEXORA" in Lexora's process; NULL when there is none or
// Lexora's hooks are not installed.
static HWND FindMainWindow(void) {
    DWORD lexora = g_shared.lexoraProcess;
    if (!lexora) return NULL;
    if (IsLexoraWindow(g_mainWindow, lexora)) return g_mainWindow;
    g_mainWindow = NULL;
    for (HWND w = FindWindowExA(NULL, NULL, LEXORA_CLASS, NULL); w; w = FindWindowExA(NULL, w, LEXORA_CLASS, NULL))
        if (IsLexoraWindow(w, lexora)) return g_mainWindow = w;
    return NULL;
}

static HWND FindKeyTarget(void) {
    HWND target = FindOwnWindow(HWND_MESSAGE, LEXORA_KEYS_CLASS);
    if (!target) target = FindOwnWindow(NULL, LEXORA_CLASS);
    return target;
}

// Runs on the installing thread, so both messages reach the target's window procedure as
// direct calls, inside this call.
static LRESULT CALLBACK KeyboardHookProc(int code, WPARAM message, LPARAM lParam) {
    if (code < 0) return CallNextHookEx(g_keyboardHook, code, message, lParam);
    // Only a window of this thread: installed before the main window existed, the hook looks
    // for it among this thread's windows until it is there.
    if (!g_keyTarget || !IsWindow(g_keyTarget)) g_keyTarget = FindKeyTarget();
    HWND target = g_keyTarget;
    if (!target) return CallNextHookEx(g_keyboardHook, code, message, lParam);
    const KBDLLHOOKSTRUCT* event = (const KBDLLHOOKSTRUCT*)lParam;
    if ((event->flags & LLKHF_INJECTED) && event->dwExtraInfo == LEXORA_OWN_KEY) {
        // Lexora's own keys (completions, keys it held and types again) pass untouched.
        SendMessageA(target, UM_OWN_KEY, 0, 0);
        return CallNextHookEx(g_keyboardHook, code, message, lParam);
    }
    // Taken before UM_KEY so the decision rests on the state before the engine saw the key;
    // the key goes along, since whether it must wait for the engine depends on it.
    LPARAM key = (LPARAM)PackHalves((long)event->scanCode, (long)event->vkCode);
    int flags = (int)SendMessageA(target, UM_KEYFLAGS, 1, key);
    KeyEventKind kind = KeyEventKindOf((unsigned)message);
    int umKey = UmKeyCode(kind);
    if (umKey) SendMessageA(target, UM_KEY, umKey, key);
    if (DecideKeyEvent(flags, (int)event->vkCode, kind) == KEY_EAT) return 1;
    return CallNextHookEx(g_keyboardHook, code, message, lParam);
}

// Runs in whichever thread of any application is about to take a mouse message. The mouse is
// never withheld.
static LRESULT CALLBACK MouseHookProc(int code, WPARAM message, LPARAM lParam) {
    if (code < 0) return CallNextHookEx(g_mouseHook, code, message, lParam);
    HWND main = FindMainWindow();
    if (main) {
        int button = message == WM_LBUTTONDOWN ? MOUSE_LEFT : message == WM_RBUTTONDOWN ? MOUSE_RIGHT : 0;
        if (button) {
            const MOUSEHOOKSTRUCT* mouse = (const MOUSEHOOKSTRUCT*)lParam;
            SendMessageA(main, UM_MOUSEDOWN, button, (LPARAM)PackHalves(mouse->pt.y, mouse->pt.x));
        }
    }
    return CallNextHookEx(g_mouseHook, code, message, lParam);
}

extern "C" {

LRESULT WINAPI SetKeyboardProc(void) {
    g_keyTarget = FindKeyTarget();
    g_keyboardHook = SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHookProc, GetModuleHandleA("HOOKS"), 0);
    if (g_keyboardHook) return (LRESULT)g_keyboardHook;
    char text[24];
    FormatDecimal(GetLastError(), text, (int)sizeof text);
    return MessageBoxA(NULL, text, "DEBUG ERROR", MB_OK);
}

LRESULT WINAPI KillKeyboardProc(void) {
    BOOL result = UnhookWindowsHookEx(g_keyboardHook);
    if (result) {
        g_keyboardHook = NULL;
        g_keyTarget = NULL;
    }
    return result;
}

LRESULT WINAPI SetMouseProc(void) {
    // Set first: the accessibility callback, registered before this, already runs.
    g_shared.lexoraProcess = GetCurrentProcessId();
    g_mouseHook = SetWindowsHookExA(WH_MOUSE, MouseHookProc, GetModuleHandleA("HOOKS"), 0);
    return (LRESULT)g_mouseHook;
}

LRESULT WINAPI KillMouseProc(void) {
    BOOL result = UnhookWindowsHookEx(g_mouseHook);
    if (result) g_mouseHook = NULL;
    // Lexora is ending: the callbacks still mapped elsewhere send nothing more.
    if (g_shared.lexoraProcess == GetCurrentProcessId()) g_shared.lexoraProcess = 0;
    return result;
}

}  // extern "C"

// Screen rectangle of an accessible object; 0 when it cannot tell, and then nothing is
// posted: a made-up position would move the list to a wrong place.
static int Locate(IAccessible* object, VARIANT child, long* left, long* top, long* height) {
    long width = 0;
    *left = *top = *height = 0;
    return object->accLocation(left, top, &width, height, child) == S_OK;
}

static void PostHalves(HWND main, UINT message, WPARAM code, long high, long low) {
    PostMessageA(main, message, code, (LPARAM)PackHalves(high, low));
}

// Whether the element that took the focus says it is protected (a password). Asked here, in
// the application's own thread, so Lexora never waits on the application for it.
static int FocusProtected(HWND window, LONG objectId, LONG childId) {
    IAccessible* object = NULL;
    VARIANT child, state;
    VariantInit(&child);
    VariantInit(&state);
    int result = 0;
    if (AccessibleObjectFromEvent(window, (DWORD)objectId, (DWORD)childId, &object, &child) == S_OK && object) {
        if (object->get_accState(child, &state) == S_OK && state.vt == VT_I4)
            result = (state.lVal & ACCESSIBLE_STATE_PROTECTED) != 0;
        VariantClear(&state);
    }
    if (object) object->Release();
    VariantClear(&child);
    return result;
}

// Runs in-context, in the thread that raised the event, for every event of the registered
// range: anything not handled returns right after the window lookup.
extern "C" void CALLBACK WinEventProc(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId,
                                      DWORD, DWORD) {
    HWND main = FindMainWindow();
    if (!main) return;
    if (event == EVENT_OBJECT_DESTROY || event == EVENT_OBJECT_HIDE) {
        if (objectId == OBJID_CARET)
            PostMessageA(main, UM_CARET, event == EVENT_OBJECT_DESTROY ? CARET_DESTROYED : CARET_HIDDEN, 0);
        return;
    }
    if (event == EVENT_OBJECT_FOCUS) {
        PostMessageA(main, UM_FOCUS, FocusProtected(window, objectId, childId) ? FOCUS_PROTECTED : FOCUS_PLAIN,
                     (LPARAM)window);
        return;
    }
    bool located = event == EVENT_OBJECT_SHOW || event == EVENT_SYSTEM_SCROLLINGSTART ||
                   event == EVENT_OBJECT_LOCATIONCHANGE;
    bool scrollEnd = event == EVENT_SYSTEM_SCROLLINGEND;
    bool moveSize = event == EVENT_SYSTEM_MOVESIZESTART || event == EVENT_SYSTEM_MOVESIZEEND;
    if (!located && !scrollEnd && !moveSize) return;

    IAccessible* object = NULL;
    VARIANT child;
    VariantInit(&child);
    HRESULT result = AccessibleObjectFromEvent(window, (DWORD)objectId, (DWORD)childId, &object, &child);
    if (result != S_OK || !object) {
        if (object) object->Release();
        VariantClear(&child);
        if (located) {
            // The result code tells the two failures apart: S_OK without an object reports 0.
            PostMessageA(main, UM_CARET, CARET_NO_OBJECT, (LPARAM)result);
            PostMessageA(main, UM_SCROLLBAR, CARET_NO_OBJECT, (LPARAM)result);
        }
        return;
    }
    bool scrollBar = objectId == OBJID_VSCROLL || objectId == OBJID_HSCROLL;
    long left, top, height;
    if (located && objectId == OBJID_CARET) {
        if (Locate(object, child, &left, &top, &height))
            PostMessageA(main, UM_CARET, (WPARAM)PackHalves(height, CARET_MOVED), (LPARAM)PackHalves(top, left));
    } else if ((located || scrollEnd) && scrollBar) {
        if (Locate(object, child, &left, &top, &height)) PostHalves(main, UM_SCROLLBAR, located ? 1 : 2, top, left);
    } else if (moveSize) {
        PostMessageA(main, UM_MOVESIZE, event == EVENT_SYSTEM_MOVESIZESTART ? 1 : 2, 0);
    }
    object->Release();
    VariantClear(&child);
}

// Does nothing: the library keeps no state that needs setting up or tearing down.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
