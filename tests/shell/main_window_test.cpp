// The main window procedure in-process: the list background brush, item measuring, the
// Speak Word item, and which window's end ends the program.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/shell/shell.h"
#include "app/typing/typing_win32.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"

// Creates the program's windows once for the suite, then sends messages to the main window
// procedure and checks its replies, the window styles and the globals behind them. The tests share
// g_windows, g_settings and the flags for speech and disabling, so values changed on the way are
// set again for whatever runs next. The last test destroys the main window the others need; gtest
// runs tests in the order of definition by default, so it has to stay at the end.
struct MainWindow : ::testing::Test {
    static void SetUpTestSuite() {
        g_shell.instance = GetModuleHandleA(NULL);
        CopyText(g_shell.programTitle, "Lexora");
        CopyText(g_shell.mainClass, "LEXORA");   // the splash window is made by this class name
        CopyText(g_shell.inlineClass, "LEXORAINLINE");
        CopyText(g_shell.inlineTitle, "LexoraInline");
        g_settings = Settings{};
        ASSERT_EQ(1, CreateProgramWindows());
    }
    // Asks as a list box does before it paints; the reply to the message is the brush handle
    // itself. The brush stays the program's, so callers must not delete it. The DC is only
    // borrowed for the call.
    HBRUSH ListBrush() {
        HDC dc = GetDC(g_windows.list);
        HBRUSH brush = (HBRUSH)SendMessageA(g_windows.main, WM_CTLCOLORLISTBOX, (WPARAM)dc, (LPARAM)g_windows.list);
        ReleaseDC(g_windows.list, dc);
        return brush;
    }
    static COLORREF BrushColour(HBRUSH brush) {
        LOGBRUSH info = {};
        GetObjectA(brush, sizeof info, &info);
        return info.lbColor;
    }
};

TEST_F(MainWindow, WindowsAreCreatedHiddenWithTheirSizes) {
    ASSERT_TRUE(IsWindow(g_windows.main));
    EXPECT_FALSE(IsWindowVisible(g_windows.main));
    EXPECT_FALSE(IsWindowVisible(g_windows.inlineWindow));
    EXPECT_EQ(IDC_SUGGESTION_LIST, GetDlgCtrlID(g_windows.list));
    LONG_PTR ex = GetWindowLongPtrA(g_windows.main, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    // Keeps a click on the window from activating it, so the window being typed in stays active.
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_LAYERED);   // EnableTransperancy is 1 by default
    EXPECT_TRUE(GetWindowLongPtrA(g_windows.inlineWindow, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT r;
    GetWindowRect(g_windows.main, &r);
    EXPECT_EQ(200, r.left);
    EXPECT_EQ(200, r.top);
    EXPECT_EQ(200, r.bottom - r.top);
    GetWindowRect(g_windows.inlineWindow, &r);
    EXPECT_EQ(70, r.right - r.left);
    EXPECT_EQ(20, r.bottom - r.top);
    BYTE alpha = 0;
    DWORD flags = 0;
    // Succeeds only when the opacity was set through SetLayeredWindowAttributes, so alpha is
    // compared only then. 211 of 255 is about 83 per cent opaque.
    if (GetLayeredWindowAttributes(g_windows.main, NULL, &alpha, &flags)) {
        EXPECT_EQ(211, alpha);
    }
}

TEST_F(MainWindow, OneListBrushUntilTheColourChanges) {
    g_settings.BackColorList = 16777215;
    HBRUSH first = ListBrush();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(RGB(255, 255, 255), BrushColour(first));
    // A brush made for each message would show up here as 2000 more GDI objects; the count must
    // not move at all.
    DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 2000; i++) ASSERT_EQ(first, ListBrush());
    EXPECT_EQ(before, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));

    // A COLORREF keeps red in its lowest byte, so 255 is pure red.
    g_settings.BackColorList = 255;
    // Changing the setting does nothing by itself: the new brush is made when the next colour
    // message comes in.
    HBRUSH red = ListBrush();
    EXPECT_NE(first, red);
    EXPECT_EQ(RGB(255, 0, 0), BrushColour(red));
    EXPECT_EQ(0u, (unsigned)GetObjectType(first));   // the old brush was released
    EXPECT_EQ(red, ListBrush());
    g_settings.BackColorList = 16777215;
}

// A row is twice the font size high and twelve times as wide: 12 gives 24 and 144, 20 gives 40 and
// 240. Sizes below 1 count as 1, so 0 and -5 both give 2 and 12.
TEST_F(MainWindow, MeasureItemFollowsTheListFontSize) {
    // A hand-edited size of 0 still gives the list box rows it can draw: one unit at the least.
    struct Case { int size, height, width; } cases[] = {{12, 24, 144}, {20, 40, 240}, {0, 2, 12}, {-5, 2, 12}};
    for (const Case& c : cases) {
        g_settings.FontSizeList = c.size;
        MEASUREITEMSTRUCT item = {};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = IDC_SUGGESTION_LIST;
        EXPECT_EQ(1, SendMessageA(g_windows.main, WM_MEASUREITEM, IDC_SUGGESTION_LIST, (LPARAM)&item));
        EXPECT_EQ((UINT)c.height, item.itemHeight);
        EXPECT_EQ((UINT)c.width, item.itemWidth);
    }
    g_settings.FontSizeList = 12;
}

TEST_F(MainWindow, SpeakWordItemFollowsSpeechAvailability) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, IDM_DELETE_WORD, "Delete");
    AppendMenuA(menu, MF_STRING, IDM_SPEAK_WORD, "Speak Word");
    // Only the value 1 enables the item; 2 greys it just as 0 does. The second 0 checks that the
    // item is greyed again after it was enabled, as the state is set each time the menu opens.
    struct Case { int available; bool grey; } cases[] = {{0, true}, {1, false}, {0, true}, {2, true}};
    for (const Case& c : cases) {
        g_speechAvailable = c.available;
        SendMessageA(g_windows.main, WM_INITMENUPOPUP, (WPARAM)menu, 0);
        UINT state = GetMenuState(menu, IDM_SPEAK_WORD, MF_BYCOMMAND);
        EXPECT_EQ(c.grey, (state & MF_GRAYED) != 0) << c.available;
        // A missing item would fail here too, since GetMenuState then returns -1, which has every
        // bit set.
        EXPECT_EQ(0u, GetMenuState(menu, IDM_DELETE_WORD, MF_BYCOMMAND) & MF_GRAYED);
    }
    g_speechAvailable = 0;
    DestroyMenu(menu);
}

TEST_F(MainWindow, QueryAndToggleCommands) {
    g_disabled = 0;
    // The query answers through the return value of SendMessage. The toggle returned 0 although it
    // had just disabled the program, so its reply does not tell the new state.
    EXPECT_EQ(0, SendMessageA(g_windows.main, WM_COMMAND, IDM_QUERY_DISABLED, 0));
    EXPECT_EQ(0, SendMessageA(g_windows.main, WM_COMMAND, IDM_TOGGLE, 0));
    EXPECT_EQ(1, g_disabled);
    EXPECT_EQ(1, SendMessageA(g_windows.main, WM_COMMAND, IDM_QUERY_DISABLED, 0));
    SendMessageA(g_windows.main, WM_COMMAND, IDM_TOGGLE, 0);
    EXPECT_EQ(0, SendMessageA(g_windows.main, WM_COMMAND, IDM_QUERY_DISABLED, 0));
}

// Takes the quit request out of the queue as it looks, so each one is seen by a single call.
static bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// Runs last (name order within the suite does not matter: it recreates nothing afterwards).
TEST_F(MainWindow, ZOnlyTheMainWindowsEndEndsTheProgram) {
    // Clears requests left from before; otherwise the check after the splash could see one that is
    // not its own.
    while (QuitPosted()) {}
    ShowSplash();
    ASSERT_TRUE(IsWindow(g_shell.splashWindow));
    RECT r;
    GetWindowRect(g_shell.splashWindow, &r);
    EXPECT_EQ(360, r.right - r.left);
    EXPECT_EQ(240, r.bottom - r.top);
    // Centred by half the 360 by 240 size: a screen 1366 wide puts the left edge at 683 - 180 =
    // 503.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) / 2 - 180, r.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN) / 2 - 120, r.top);
    DestroySplash();
    // The splash shares its class name with the main window, so its end must be told apart from
    // the main window's.
    EXPECT_FALSE(QuitPosted());
    // WM_DESTROY is handled before DestroyWindow returns, so the request is already there on the
    // next line.
    DestroyWindow(g_windows.main);
    EXPECT_TRUE(QuitPosted());
}
