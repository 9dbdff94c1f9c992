// Lexora.exe's resources as the program and the system read them: strings, menus, the
// accelerator, icons, the splash bitmap, dialogs and the version block.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/resources/resource.h"
#include "shared/lexora_protocol.h"

// The test program sits in testbin/, the installed program in Lexora/ next to it.
static HMODULE Program() {
    // Kept across calls, so the tests share one loaded module. After a failed load it stays null
    // and the next call tries again.
    static HMODULE module;
    if (!module) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
        std::string p(path, n);
        // The first cut drops the file name, the second the folder: X\testbin\t.exe becomes
        // X\testbin, then X, and the result is X\Lexora\Lexora.exe.
        p = p.substr(0, p.find_last_of('\\'));
        p = p.substr(0, p.find_last_of('\\')) + "\\Lexora\\Lexora.exe";
        // Loaded as data, the file has none of its code run and no imports resolved, yet the
        // resource functions accept the handle.
        module = LoadLibraryExA(p.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    }
    return module;
}

// The version functions take a file path, not a module handle, so the path is worked out here by
// the same two cuts as in Program.
static std::string ProgramPath() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string p(path, n);
    p = p.substr(0, p.find_last_of('\\'));
    return p.substr(0, p.find_last_of('\\')) + "\\Lexora\\Lexora.exe";
}

TEST(Resources, StringTable) {
    // Has to be checked before any lookup: with a null module the resource functions search the
    // test program's own file instead.
    ASSERT_NE(nullptr, Program());
    struct Case { UINT id; const char* text; } cases[] = {
        {103, "Lexora"}, {1096, "LEXORA"}, {109, "LexoraInline"}, {106, "LEXORAINLINE"},
    };
    for (const Case& c : cases) {
        // Starts empty, so a missing string is compared as "" and not as leftover stack contents.
        char buffer[100] = "";
        LoadStringA(Program(), c.id, buffer, sizeof buffer);
        EXPECT_STREQ(c.text, buffer) << c.id;
    }
    char cls[100] = "";
    LoadStringA(Program(), 1096, cls, sizeof cls);
    EXPECT_STREQ(LEXORA_CLASS, cls);   // the hook library finds the window by this name
}

TEST(Resources, TrayMenus) {
    // The two menus differ only in their first item: command 32789 reads "&Enable" in menu 110 and
    // "&Disable" in 132. The ampersands mark the access keys and are part of the compared text.
    struct Case { int menu; std::vector<std::pair<UINT, std::string>> items; } cases[] = {
        {110, {{32789, "&Enable"}, {32778, "&Settings"}, {105, "&About"}, {107, "E&xit"}}},
        {132, {{32789, "&Disable"}, {32778, "&Settings"}, {105, "&About"}, {107, "E&xit"}}},
    };
    for (const Case& c : cases) {
        HMENU menu = LoadMenuA(Program(), MAKEINTRESOURCEA(c.menu));
        ASSERT_NE(nullptr, menu) << c.menu;
        // A menu resource loads as a menu bar, which cannot be shown as a popup. Its single top
        // item only holds the real menu, reached through GetSubMenu.
        ASSERT_EQ(1, GetMenuItemCount(menu));
        char name[64] = "";
        GetMenuStringA(menu, 0, name, sizeof name, MF_BYPOSITION);
        EXPECT_STREQ("SystrayMenu", name);
        HMENU popup = GetSubMenu(menu, 0);
        ASSERT_EQ((int)c.items.size(), GetMenuItemCount(popup));
        for (int i = 0; i < (int)c.items.size(); i++) {
            char text[64] = "";
            GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
            EXPECT_EQ(c.items[i].first, GetMenuItemID(popup, i)) << c.menu << " #" << i;
            EXPECT_EQ(c.items[i].second, text) << c.menu << " #" << i;
        }
        // Destroys the popup as well, since it is still attached as a submenu; it needs no call of
        // its own.
        DestroyMenu(menu);
    }
}

// Notes the command number in the window's user data. TranslateAcceleratorA sends WM_COMMAND and
// does not post it, so the number is there as soon as that call returns. Only the low word is
// kept, because the high word tells that an accelerator was the source.
static LRESULT CALLBACK RecordCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)LOWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Resources, AcceleratorAltATogglesOnly) {
    HACCEL table = LoadAcceleratorsA(Program(), MAKEINTRESOURCEA(146));
    ASSERT_NE(nullptr, table);
    ACCEL entries[4];
    // There is room for four entries although one is expected, so a second accelerator would show
    // in the returned count.
    ASSERT_EQ(1, CopyAcceleratorTableA(table, entries, 4));
    EXPECT_EQ('A', entries[0].key);
    EXPECT_EQ(32789, entries[0].cmd);
    // Bit 0x80 is masked out, so the comparison covers only the key flags.
    EXPECT_EQ(FVIRTKEY | FALT | FNOINVERT, entries[0].fVirt & ~0x80);

    WNDCLASSA cls = {};
    cls.lpfnWndProc = RecordCommand;
    cls.hInstance = GetModuleHandleA(NULL);
    cls.lpszClassName = "AccelTarget";
    RegisterClassA(&cls);
    HWND window = CreateWindowA("AccelTarget", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, cls.hInstance, NULL);
    ASSERT_NE(nullptr, window);
    struct Case { bool alt, shift, control; UINT message; WPARAM key; bool toggles; } cases[] = {
        {true, false, false, WM_SYSKEYDOWN, 'A', true},
        {false, false, false, WM_KEYDOWN, 'A', false},
        {true, true, false, WM_SYSKEYDOWN, 'A', false},
        {true, false, true, WM_KEYDOWN, 'A', false},
        {true, false, false, WM_SYSKEYDOWN, 'X', false},
    };
    for (const Case& c : cases) {
        // TranslateAcceleratorA takes the state of Alt, Shift and Ctrl from the thread's keyboard
        // state, not from the message, so it is set up for each case. 0x80 marks a key as down.
        // The modifiers must match exactly: Alt+Shift+A does nothing.
        BYTE keys[256] = {};
        if (c.alt) keys[VK_MENU] = 0x80;
        if (c.shift) keys[VK_SHIFT] = 0x80;
        if (c.control) keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        // Cleared for each case, or the 32789 from the first would still be there in the next.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // Bit 29 of lParam tells that Alt is held: 0x20000001 is that bit plus a repeat count of
        // 1.
        MSG msg = {window, c.message, c.key, c.alt ? 0x20000001 : 1, 0, {0, 0}};
        int translated = TranslateAcceleratorA(window, table, &msg);
        EXPECT_EQ(c.toggles, translated != 0) << c.alt << c.shift << c.control << (char)c.key;
        EXPECT_EQ(c.toggles ? 32789 : 0, (int)GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    // Lets go of all keys, so tests that follow on this thread do not find Ctrl or Alt still held.
    BYTE none[256] = {};
    SetKeyboardState(none);
    DestroyWindow(window);
}

// Sizes and colour depths of the images of an icon group.
static std::vector<std::pair<int, int>> IconImages(int id) {
    std::vector<std::pair<int, int>> images;
    HRSRC found = FindResourceA(Program(), MAKEINTRESOURCEA(id), (LPCSTR)RT_GROUP_ICON);
    // A missing group comes back as an empty list, which the callers report as a missing image.
    if (!found) return images;
    const BYTE* data = (const BYTE*)LockResource(LoadResource(Program(), found));
#pragma pack(push, 2)
    // An entry takes 14 bytes in the resource. With the usual alignment the struct would be padded
    // to 16, and the second entry would be read 2 bytes too far on.
    struct Entry { BYTE width, height, colours, reserved; WORD planes, bits; DWORD size; WORD id; };
#pragma pack(pop)
    // The group starts with three words, the last being the number of images; hence the count at
    // byte 4 and the entries from byte 6.
    WORD count = *(const WORD*)(data + 4);
    const Entry* entries = (const Entry*)(data + 6);
    for (int i = 0; i < count; i++) {
        // One byte cannot hold 256, so a width of 0 stands for it.
        int size = entries[i].width ? entries[i].width : 256;
        images.push_back({size, entries[i].bits});
    }
    return images;
}

TEST(Resources, Icons) {
    auto program = IconImages(1);
    for (int size : {16, 32, 48}) {
        bool found = false;
        // The order of the images and their depth do not matter for the program icon; each size
        // only has to be there.
        for (auto& image : program) found = found || image.first == size;
        EXPECT_TRUE(found) << "program icon has no " << size << " pixel image";
    }
    for (int id : {144, 153}) {
        auto images = IconImages(id);
        ASSERT_FALSE(images.empty()) << id;
        // Here the order does matter: the first image has to be the 32 pixel one with 4 bits a
        // pixel.
        EXPECT_EQ(32, images[0].first) << id;
        EXPECT_EQ(4, images[0].second) << id;   // 16 colours
        // Loaded without LR_SHARED, the icon belongs to the caller, so it is destroyed below.
        HICON icon = (HICON)LoadImageA(Program(), MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 32, 0);
        EXPECT_NE(nullptr, icon) << id;
        if (icon) DestroyIcon(icon);
    }
}

TEST(Resources, SplashBitmap) {
    HRSRC found = FindResourceA(Program(), MAKEINTRESOURCEA(156), (LPCSTR)RT_BITMAP);
    ASSERT_NE(nullptr, found);
    // A bitmap resource has no file header in front, so its data starts with the BITMAPINFOHEADER.
    const BITMAPINFOHEADER* header = (const BITMAPINFOHEADER*)LockResource(LoadResource(Program(), found));
    EXPECT_EQ(360, header->biWidth);
    // The height is negative for a bitmap stored from the top row down; both forms are accepted.
    EXPECT_EQ(240, abs(header->biHeight));
    EXPECT_GE(header->biBitCount, 4);
}

TEST(Resources, DialogsOfSettingsAndAbout) {
    // Checks only that the templates are there; no dialog is created from them.
    EXPECT_NE(nullptr, FindResourceA(Program(), MAKEINTRESOURCEA(133), (LPCSTR)RT_DIALOG));
    EXPECT_NE(nullptr, FindResourceA(Program(), MAKEINTRESOURCEA(104), (LPCSTR)RT_DIALOG));
}

// The manifest: started as the user, and aware of each monitor's scale.
TEST(Resources, ManifestAsInvokerAndDpiAware) {
    // Type 24 is RT_MANIFEST, and number 1 is the manifest the system uses when it starts a
    // program.
    HRSRC found = FindResourceA(Program(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(nullptr, found);
    HGLOBAL loaded = LoadResource(Program(), found);
    ASSERT_NE(nullptr, loaded);
    // Resource data has no terminator, so the length must come from SizeofResource.
    std::string text((const char*)LockResource(loaded), SizeofResource(Program(), found));
    EXPECT_NE(std::string::npos, text.find("level=\"asInvoker\""));
    EXPECT_NE(std::string::npos, text.find("<dpiAware"));
    EXPECT_NE(std::string::npos, text.find("PerMonitor"));
}

TEST(Resources, VersionBlock) {
    std::string path = ProgramPath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    struct Case { const char* name; const char* value; } cases[] = {
        {"\\StringFileInfo\\040904B0\\ProductName", "Lexora"},
        {"\\StringFileInfo\\040904B0\\ProductVersion", "1.20"},
    };
    for (const Case& c : cases) {
        char* value = nullptr;
        UINT length = 0;
        // The value returned points into block, so block has to outlive it and nothing is freed.
        // The name must match the block's language and code page: 0409 is US English, 04B0 is
        // 1200, Unicode.
        ASSERT_TRUE(VerQueryValueA(block.data(), c.name, (void**)&value, &length)) << c.name;
        EXPECT_STREQ(c.value, value);
    }
    char* notice = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\LegalCopyright", (void**)&notice, &length));
    // The wording of the notice is free; it only must not be empty.
    EXPECT_GT(strlen(notice), 0u);
}
