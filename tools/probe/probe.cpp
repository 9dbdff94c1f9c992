// probe.exe: asks windows of running Windows programs what a test needs to know, and nudges
// them. Prints plain text; exit code 0 = yes / done, 1 = no / not found / timed out,
// 2 = bad command line. Usage: README.md in this folder, or run it without arguments.
#include <windows.h>
#include <tlhelp32.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shared/bounded.h"

enum { EXIT_YES = 0, EXIT_NO = 1, EXIT_USAGE = 2 };
// The capacities count bytes including the terminating zero, so a text of up to 4095 characters
// fits. The send timeout holds for a single message: a command that sends several to a hung window
// can take several times 5000 ms.
enum { TEXT_CAPACITY = 4096, NAME_CAPACITY = 256, SEND_TIMEOUT_MS = 5000, POLL_MS = 20 };

static const char kUsage[] =
    "usage: probe COMMAND ARGS\n"
    "  TARGET is CLASS, CLASS/TITLE, */TITLE or a handle 0x1234 (message boxes: #32770)\n"
    "  wait TARGET MS [visible|hidden]   wait for the window (and state); prints its handle\n"
    "  gone TARGET MS                    wait until no such window exists\n"
    "  exists TARGET                     prints yes/no\n"
    "  visible TARGET                    prints visible/hidden (1 when hidden or missing)\n"
    "  rect TARGET                       prints left top right bottom (screen)\n"
    "  text TARGET                       prints the window text (WM_GETTEXT)\n"
    "  childtext TARGET CLASS [N]        text of the N-th (from 1) descendant of that class\n"
    "  pid TARGET                        prints the owning process id\n"
    "  command TARGET ID [LPARAM]        sends WM_COMMAND, prints the answer\n"
    "  send TARGET MSG WPARAM LPARAM     sends a message, prints the answer\n"
    "  post TARGET MSG WPARAM LPARAM     posts a message\n"
    "  close TARGET                      posts WM_CLOSE\n"
    "  msgbox [MS [TARGET]]              waits for a message box (or the dialog TARGET names,\n"
    "                                    e.g. #32770/Error); prints hwnd=, caption=,\n"
    "                                    text= (line breaks as \\n), icon=, buttons=\n"
    "  press TARGET BUTTON               presses the button of that text (& ignored) or id\n"
    "  control TARGET ID                 prints the handle of a descendant with that control id\n"
    "  state TARGET                      prints enabled|disabled visible|hidden topmost|normal\n"
    "  settext TARGET TEXT               sets the window text (WM_SETTEXT)\n"
    "  items TARGET                      a list box: the selected index, then its items\n"
    "  parent TARGET                     prints the handle of its parent (or owner)\n"
    "  windows [PID]                     lists top-level windows: handle pid visible class rect title\n"
    "  end EXE MS                        posts WM_CLOSE to every top-level window of the processes\n"
    "                                    named EXE and waits for them to end; prints how many ran\n";

// Windows that ignore messages must not hang a test.
static int SendQuick(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
    DWORD_PTR result = 0;
    // Zero means the window did not answer in time or the send failed. *answer is then left as it
    // was, so a caller can set a default beforehand and read it without checking the result.
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, SEND_TIMEOUT_MS, &result)) return 0;
    if (answer) *answer = (LRESULT)result;
    return 1;
}

static int ParseNumber(const char* text, long* value) {
    if (!text || !*text) return 0;
    char* end = NULL;
    // Base 0: decimal, or hexadecimal with 0x; negative numbers as for screen positions.
    long long parsed = strtoll(text, &end, 0);
    // Anything left after the number makes the text invalid, so "12ab" fails, and so does "abc",
    // where end stays at the start. With base 0 a leading zero means octal: "010" gives 8. On
    // failure *value is untouched.
    if (*end) return 0;
    *value = (long)parsed;
    return 1;
}

// Resolves TARGET afresh on each call and keeps nothing, which lets WaitFor and the gone command
// call it repeatedly. NULL covers both a malformed handle and a window that does not exist.
static HWND FindTarget(const char* target) {
    if (target[0] == '0' && (target[1] == 'x' || target[1] == 'X')) {
        long handle;
        if (!ParseNumber(target, &handle)) return NULL;
        // long has 32 bits on Windows and window handles carry no more than that, even in a 64-bit
        // process. Going through INT_PTR sign-extends the value to pointer size: 0x80000000
        // becomes a negative long and then a handle with the upper half set.
        HWND window = (HWND)(INT_PTR)handle;
        return IsWindow(window) ? window : NULL;
    }
    char className[NAME_CAPACITY];
    CopyText(className, target);
    const char* title = NULL;
    // The first slash splits the target, so a title may contain slashes itself: "#32770/a/b" looks
    // for class #32770 with title "a/b". Both parts stay in the one buffer, with title pointing
    // into it behind the zero that replaces the slash.
    char* slash = strchr(className, '/');
    if (slash) {
        *slash = 0;
        title = slash + 1;
    }
    const char* classArg = strcmp(className, "*") == 0 ? NULL : className;
    return FindWindowA(classArg, title);
}

// wantVisible is -1 for either state, 0 for hidden and 1 for visible. The handle comes back as
// soon as one look succeeds; NULL means the time ran out.
static HWND WaitFor(const char* target, long timeoutMs, int wantVisible) {
    DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindTarget(target);
        if (window && (wantVisible < 0 || (IsWindowVisible(window) != 0) == (wantVisible != 0))) return window;
        // The test comes after the look, so a timeout of 0 still looks once. The unsigned
        // subtraction gives the right elapsed time even when the tick counter wraps to 0 in
        // between.
        if ((long)(GetTickCount() - start) >= timeoutMs) return NULL;
        Sleep(POLL_MS);
    }
}

// Keeps a text with line breaks on one output line, so that a reader can rely on one field or
// window per line. Backslashes already in the text are not doubled.
static void PrintEscaped(const char* text) {
    for (const char* c = text; *c; c++) {
        if (*c == '\n') fputs("\\n", stdout);
        else if (*c == '\r') fputs("\\r", stdout);
        else putchar(*c);
    }
}

// The buffer holds a terminated string whatever happens: empty at first, and closed at its last
// byte after an answer. Callers that ignore the result, such as DescribeMessageBox, print an empty
// text when the window does not reply.
static int GetText(HWND window, char* text, int capacity) {
    text[0] = 0;
    LRESULT length = 0;
    if (!SendQuick(window, WM_GETTEXT, (WPARAM)capacity, (LPARAM)text, &length)) return 0;
    text[capacity - 1] = 0;
    return 1;
}

// Carries the request into FindChildProc and the result back, since an enumeration callback gets a
// single LPARAM. wanted counts from 1, and found stays NULL when there are fewer matches.
struct ChildSearch {
    const char* className;
    int wanted;
    int seen;
    HWND found;
};

static BOOL CALLBACK FindChildProc(HWND child, LPARAM lParam) {
    ChildSearch* search = (ChildSearch*)lParam;
    char name[NAME_CAPACITY];
    GetClassNameA(child, name, sizeof name);
    // The && makes seen grow on a class match and not otherwise. With wanted = 2 the first match
    // raises seen to 1 and the search goes on; the second makes it 2, is stored, and FALSE ends
    // the enumeration. Case is ignored in the class name.
    if (lstrcmpiA(name, search->className) == 0 && ++search->seen == search->wanted) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

struct IdSearch {
    int id;
    HWND found;
};

// A visible control wins over a hidden one of the same id (a page that is being replaced).
static BOOL CALLBACK FindIdProc(HWND child, LPARAM lParam) {
    IdSearch* search = (IdSearch*)lParam;
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    // The first match is kept even when hidden, as a fallback. A later hidden one does not replace
    // it, but a visible one does and ends the search through the FALSE returned below. With hidden
    // A, hidden B and visible C of one id the result is C; without C it is A.
    if (!search->found || IsWindowVisible(child)) search->found = child;
    return !IsWindowVisible(child);
}

static HWND FindControl(HWND parent, int id) {
    IdSearch search = {id, NULL};
    // EnumChildWindows also walks the children of children, so controls on a page nested in the
    // dialog are found too.
    EnumChildWindows(parent, FindIdProc, (LPARAM)&search);
    return search.found;
}

static HWND FindChild(HWND parent, const char* className, int n) {
    ChildSearch search = {className, n, 0, NULL};
    EnumChildWindows(parent, FindChildProc, (LPARAM)&search);
    return search.found;
}

// Labels compare as a user reads them: "about" matches "&About", and so does "&about".
static void PlainLabel(const char* label, char* plain, int capacity) {
    // Every & is dropped, doubled ones included: "A && B" becomes "A  B" with two spaces. What
    // exceeds capacity - 1 characters is cut, which leaves room for the terminating zero.
    int n = 0;
    for (const char* c = label; *c && n < capacity - 1; c++)
        if (*c != '&') plain[n++] = *c;
    plain[n] = 0;
}

static int SameButtonText(const char* label, const char* wanted) {
    char a[NAME_CAPACITY], b[NAME_CAPACITY];
    // Both sides go through the same stripping, so it makes no difference which of them carries
    // the &. The comparison then ignores case.
    PlainLabel(label, a, NAME_CAPACITY);
    PlainLabel(wanted, b, NAME_CAPACITY);
    return lstrcmpiA(a, b) == 0;
}

// --- message boxes -------------------------------------------------------------------

struct BoxParts {
    HWND text;     // the static that holds the message
    HWND icon;     // the icon static, NULL when the box has none
    HWND buttons[64];   // a settings dialog with its page holds many
    int buttonCount;
};

static BOOL CALLBACK BoxPartProc(HWND child, LPARAM lParam) {
    BoxParts* parts = (BoxParts*)lParam;
    char name[NAME_CAPACITY];
    GetClassNameA(child, name, sizeof name);
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(name, "Static") == 0) {
        // The low bits of a static's style hold one type number, not separate flags, so they are
        // masked out and compared as a whole. Testing SS_ICON as a bit would also match other
        // types.
        if ((style & SS_TYPEMASK) == SS_ICON) {
            // The first static that is not an icon serves as the text, until one with id 0xFFFF,
            // the id a message box gives its text, takes over. In a dialog without that id the
            // first one stays.
            if (IsWindowVisible(child)) parts->icon = child;
        } else if (!parts->text || GetDlgCtrlID(child) == 0xFFFF) {
            parts->text = child;
        }
    } else if (lstrcmpiA(name, "Button") == 0 && IsWindowVisible(child) && parts->buttonCount < 64) {
        // Check boxes, radio buttons and group boxes are of class Button as well, so they are
        // listed here too. The order is that of the enumeration; buttons past the 64th are left
        // out.
        parts->buttons[parts->buttonCount++] = child;
    }
    return TRUE;
}

// Which standard icon the box shows. On Windows the standard icons are shared handles; under
// Wine each process loads its own, so the pixels on screen are compared with each candidate
// drawn on the same background.
static const char* IconKind(HWND iconControl) {
    if (!iconControl) return "none";
    LRESULT shown = 0;
    if (!SendQuick(iconControl, STM_GETICON, 0, 0, &shown) || !shown) return "none";
    struct Candidate {
        LPCSTR id;
        const char* name;
    } candidates[] = {{IDI_HAND, "error"}, {IDI_EXCLAMATION, "warning"}, {IDI_ASTERISK, "information"},
                      {IDI_QUESTION, "question"}};
    // Icons loaded with a NULL instance are shared system resources, so equal handles mean the
    // same icon and nothing loaded here has to be destroyed.
    for (const Candidate& c : candidates)
        if ((HICON)shown == LoadIconA(NULL, c.id)) return c.name;

    const int size = GetSystemMetrics(SM_CXICON);
    RECT rect;
    GetWindowRect(iconControl, &rect);
    HDC screen = GetDC(NULL);
    HDC shot = CreateCompatibleDC(screen);
    HDC drawn = CreateCompatibleDC(screen);
    // The bitmaps are made compatible with the screen, not with the memory contexts: a new memory
    // context holds a one-pixel monochrome bitmap, and a bitmap made from it would be monochrome
    // too.
    HBITMAP shotBitmap = CreateCompatibleBitmap(screen, size, size);
    HBITMAP drawnBitmap = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ oldShot = SelectObject(shot, shotBitmap);
    HGDIOBJ oldDrawn = SelectObject(drawn, drawnBitmap);
    const char* best = "unknown";
    // For a 32 by 32 icon this is 1024 / 10 = 102, so a candidate needs 101 differing pixels or
    // fewer. Each better match lowers the limit, so the closest candidate wins and not the first
    // acceptable one.
    int bestMismatch = size * size / 10;  // more than a tenth differing is no match at all
    // A new shot is taken per attempt, and the first attempt with a match ends the loop. Without
    // one, 25 pauses of 40 ms add up to a second of waiting, besides the comparing itself.
    for (int attempt = 0; attempt < 25 && !strcmp(best, "unknown"); attempt++) {
        // The copy comes from the screen, so it holds what is really displayed there, including
        // another window that covers the icon.
        BitBlt(shot, 0, 0, size, size, screen, rect.left, rect.top, SRCCOPY);
        // The corner pixel is taken as the background. This relies on the icon being transparent
        // there, as its own colour would otherwise fill the area behind the candidates.
        COLORREF background = GetPixel(shot, 0, 0);
        for (const Candidate& c : candidates) {
            HBRUSH brush = CreateSolidBrush(background);
            RECT all = {0, 0, size, size};
            // Filling first wipes the previous candidate, whose pixels would show through the
            // transparent parts of the next one.
            FillRect(drawn, &all, brush);
            DeleteObject(brush);
            DrawIconEx(drawn, 0, 0, LoadIconA(NULL, c.id), size, size, 0, NULL, DI_NORMAL);
            int mismatch = 0;
            for (int y = 0; y < size; y++)
                for (int x = 0; x < size; x++)
                    if (GetPixel(shot, x, y) != GetPixel(drawn, x, y)) mismatch++;
            if (mismatch < bestMismatch) {
                bestMismatch = mismatch;
                best = c.name;
            }
        }
        if (!strcmp(best, "unknown")) Sleep(POLL_MS * 2);  // not painted yet
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old ones go
    // back in first. The contexts made here are deleted, whereas the one from GetDC is released.
    SelectObject(shot, oldShot);
    SelectObject(drawn, oldDrawn);
    DeleteObject(shotBitmap);
    DeleteObject(drawnBitmap);
    DeleteDC(shot);
    DeleteDC(drawn);
    ReleaseDC(NULL, screen);
    return best;
}

static int DescribeMessageBox(HWND box) {
    BoxParts parts = {};
    EnumChildWindows(box, BoxPartProc, (LPARAM)&parts);
    static char text[TEXT_CAPACITY];
    // The handle is printed in the 0x form that FindTarget accepts, so a test can pass it on as
    // TARGET to a later command.
    printf("hwnd=0x%lx\n", (unsigned long)(INT_PTR)box);
    GetText(box, text, TEXT_CAPACITY);
    fputs("caption=", stdout);
    PrintEscaped(text);
    // The buffer still holds the caption. Without this a dialog that has no text static would
    // print its caption again as its text.
    text[0] = 0;
    if (parts.text) GetText(parts.text, text, TEXT_CAPACITY);
    fputs("\ntext=", stdout);
    PrintEscaped(text);
    printf("\nicon=%s\nbuttons=", IconKind(parts.icon));
    for (int i = 0; i < parts.buttonCount; i++) {
        char label[NAME_CAPACITY];
        GetText(parts.buttons[i], label, NAME_CAPACITY);
        char plain[NAME_CAPACITY];
        PlainLabel(label, plain, NAME_CAPACITY);
        // The comma goes before each label but the first: "&Yes" and "&No" give "buttons=Yes,No".
        printf("%s%s", i ? "," : "", plain);
    }
    putchar('\n');
    return EXIT_YES;
}

// Looks through the visible buttons that BoxPartProc collects and takes the first that fits. The
// result tells whether there was such a button, not whether the dialog has acted on it yet.
static int PressButton(HWND dialog, const char* wanted) {
    BoxParts parts = {};
    EnumChildWindows(dialog, BoxPartProc, (LPARAM)&parts);
    long id = -1;
    int byId = ParseNumber(wanted, &id);
    for (int i = 0; i < parts.buttonCount; i++) {
        HWND button = parts.buttons[i];
        char label[NAME_CAPACITY];
        GetText(button, label, NAME_CAPACITY);
        // A numeric argument is tried both as an id and as a label, so "6" presses the button with
        // id 6 or one labelled "6", whichever is enumerated first. byId keeps the id out of play
        // when the argument is no number.
        if ((byId && GetDlgCtrlID(button) == id) || SameButtonText(label, wanted)) {
            // Posted: the dialog's owner runs a modal loop we must not wait for. To the
            // button's own dialog, which is a page's when the button sits on a page.
            PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
            return EXIT_YES;
        }
    }
    fprintf(stderr, "probe: no button %s\n", wanted);
    return EXIT_NO;
}

// --- window list ---------------------------------------------------------------------

static BOOL CALLBACK ListProc(HWND window, LPARAM lParam) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // An lParam of 0 stands for no filter and lists the windows of all processes. Returning TRUE
    // skips this window and keeps the enumeration going.
    if (lParam && pid != (DWORD)lParam) return TRUE;
    char name[NAME_CAPACITY], title[NAME_CAPACITY];
    GetClassNameA(window, name, sizeof name);
    // For a window of another process GetWindowTextA reads the stored caption instead of sending a
    // message, so a hung program does not hold up the list. GetText does send WM_GETTEXT, so the
    // two can differ for a window that answers it itself.
    GetWindowTextA(window, title, sizeof title);
    RECT rect;
    GetWindowRect(window, &rect);
    printf("0x%lx %lu %s %s %ld,%ld,%ld,%ld ", (unsigned long)(INT_PTR)window, (unsigned long)pid,
           IsWindowVisible(window) ? "visible" : "hidden", name, rect.left, rect.top, rect.right, rect.bottom);
    PrintEscaped(title);
    putchar('\n');
    return TRUE;
}

// --- ending programs -----------------------------------------------------------------

static BOOL CALLBACK CloseProc(HWND window, LPARAM lParam) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Posting does not wait for the program, so one that is busy cannot delay the messages to the
    // others. Hidden top-level windows get the message as well.
    if (pid == (DWORD)lParam) PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Asks every process of that image name to close its windows and waits for it. A program
// that is only killed leaves behind, under Wine, its in-context hooks, which then go on
// firing in every later program; one that closes removes them itself.
static int EndPrograms(const char* exeName, long timeoutMs) {
    enum { MAX_PROGRAMS = 64 };
    HANDLE processes[MAX_PROGRAMS];
    int count = 0;
    // The snapshot is a fixed list: a program of that name started after this point is neither
    // closed nor waited for.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return EXIT_NO;
    PROCESSENTRY32 entry;
    // Process32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && count < MAX_PROGRAMS;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exeName) != 0 || entry.th32ProcessID == GetCurrentProcessId()) continue;
        // The handle is opened before the windows are asked to close. A program that ends at once
        // can thus still be waited for, and its process id cannot pass to another process
        // meanwhile. SYNCHRONIZE is the one right that waiting needs.
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
        // A process that cannot be opened is left alone: no WM_CLOSE, no wait, and no place in the
        // printed count.
        if (!process) continue;
        processes[count++] = process;
        EnumWindows(CloseProc, (LPARAM)entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    int ended = 1;
    DWORD start = GetTickCount();
    for (int i = 0; i < count; i++) {
        // One deadline is shared by the whole list. With 3000 ms and a first program that ends
        // after 1000, the second has 2000 left. Once the time is used up, a wait of 0 still
        // recognises those that have ended.
        long left = timeoutMs - (long)(GetTickCount() - start);
        if (WaitForSingleObject(processes[i], left > 0 ? (DWORD)left : 0) != WAIT_OBJECT_0) ended = 0;
        CloseHandle(processes[i]);
    }
    // The count includes programs that did not end in time; the exit code tells about those. When
    // none was found this prints 0 and succeeds.
    printf("%d\n", count);
    return ended ? EXIT_YES : EXIT_NO;
}

// --- commands ------------------------------------------------------------------------

static int Usage(void) {
    fputs(kUsage, stderr);
    return EXIT_USAGE;
}

// For commands that need the window to be there. The message goes to stderr, which keeps stdout
// free for results. wait, gone, exists and visible call FindTarget without it, because a missing
// window is an ordinary answer for them.
static HWND Require(const char* target) {
    HWND window = FindTarget(target);
    if (!window) fprintf(stderr, "probe: no window %s\n", target);
    return window;
}

static int SendOrPost(int post, const char* target, const char* m, const char* w, const char* l) {
    long message, wParam, lParam;
    // The numbers are checked before the window is looked up, so a malformed one gives exit code 2
    // whether or not the window exists.
    if (!ParseNumber(m, &message) || !ParseNumber(w, &wParam) || !ParseNumber(l, &lParam)) return Usage();
    HWND window = Require(target);
    if (!window) return EXIT_NO;
    // For a post, success means that the message was queued, not that it was handled. Nothing is
    // printed, as there is no answer to show.
    if (post) return PostMessageA(window, (UINT)message, (WPARAM)wParam, (LPARAM)lParam) ? EXIT_YES : EXIT_NO;
    LRESULT answer = 0;
    if (!SendQuick(window, (UINT)message, (WPARAM)wParam, (LPARAM)lParam, &answer)) {
        fputs("probe: no answer\n", stderr);
        return EXIT_NO;
    }
    printf("%ld\n", (long)answer);
    return EXIT_YES;
}

int main(int argc, char** argv) {
    // Plain "\n" line ends, whatever reads our output.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) return Usage();
    const char* command = argv[1];
    const char* target = argc > 2 ? argv[2] : "";
    // Stays 0 when an optional number is not given. For msgbox that means a single look without
    // waiting, for windows a list without a process filter.
    long number = 0;

    if (!strcmp(command, "wait") && (argc == 4 || argc == 5)) {
        if (!ParseNumber(argv[3], &number)) return Usage();
        // A fifth argument other than the two known words becomes 2, which the next line turns
        // into a usage error. Without that argument -1 accepts the window in either state.
        int wantVisible = argc == 5 ? (!strcmp(argv[4], "visible") ? 1 : !strcmp(argv[4], "hidden") ? 0 : 2) : -1;
        if (wantVisible == 2) return Usage();
        HWND window = WaitFor(target, number, wantVisible);
        if (!window) return EXIT_NO;
        printf("0x%lx\n", (unsigned long)(INT_PTR)window);
        return EXIT_YES;
    }
    if (!strcmp(command, "gone") && argc == 4) {
        if (!ParseNumber(argv[3], &number)) return Usage();
        DWORD start = GetTickCount();
        // Looks before checking the time, so a window that is already gone succeeds even with MS =
        // 0.
        while (FindTarget(target)) {
            if ((long)(GetTickCount() - start) >= number) return EXIT_NO;
            Sleep(POLL_MS);
        }
        return EXIT_YES;
    }
    if (!strcmp(command, "exists") && argc == 3) {
        int found = FindTarget(target) != NULL;
        puts(found ? "yes" : "no");
        return found ? EXIT_YES : EXIT_NO;
    }
    if (!strcmp(command, "visible") && argc == 3) {
        HWND window = FindTarget(target);
        // A missing window counts as hidden here, and no message goes to stderr.
        int visible = window && IsWindowVisible(window);
        puts(visible ? "visible" : "hidden");
        return visible ? EXIT_YES : EXIT_NO;
    }
    if (!strcmp(command, "rect") && argc == 3) {
        HWND window = Require(target);
        RECT rect;
        if (!window || !GetWindowRect(window, &rect)) return EXIT_NO;
        printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return EXIT_YES;
    }
    if (!strcmp(command, "text") && argc == 3) {
        static char text[TEXT_CAPACITY];
        HWND window = Require(target);
        if (!window || !GetText(window, text, TEXT_CAPACITY)) return EXIT_NO;
        // The text is printed as it is, so line breaks in it come out as real ones, unlike in the
        // msgbox output.
        puts(text);
        return EXIT_YES;
    }
    if (!strcmp(command, "childtext") && (argc == 4 || argc == 5)) {
        // FindChildProc compares after counting up from 0, so an N below 1 could not match; it is
        // refused as a usage error instead.
        if (argc == 5 && (!ParseNumber(argv[4], &number) || number < 1)) return Usage();
        static char text[TEXT_CAPACITY];
        HWND window = Require(target);
        HWND child = window ? FindChild(window, argv[3], argc == 5 ? (int)number : 1) : NULL;
        if (!child || !GetText(child, text, TEXT_CAPACITY)) return EXIT_NO;
        puts(text);
        return EXIT_YES;
    }
    if (!strcmp(command, "pid") && argc == 3) {
        HWND window = Require(target);
        DWORD pid = 0;
        if (!window || !GetWindowThreadProcessId(window, &pid)) return EXIT_NO;
        printf("%lu\n", (unsigned long)pid);
        return EXIT_YES;
    }
    // 273 is WM_COMMAND (0x111). It is passed as text because SendOrPost parses its arguments
    // itself.
    if (!strcmp(command, "command") && (argc == 4 || argc == 5))
        return SendOrPost(0, target, "273", argv[3], argc == 5 ? argv[4] : "0");
    if (!strcmp(command, "send") && argc == 6) return SendOrPost(0, target, argv[3], argv[4], argv[5]);
    if (!strcmp(command, "post") && argc == 6) return SendOrPost(1, target, argv[3], argv[4], argv[5]);
    // 16 is WM_CLOSE (0x10). It is posted, so the command returns without waiting for the window
    // to close.
    if (!strcmp(command, "close") && argc == 3) return SendOrPost(1, target, "16", "0", "0");
    if (!strcmp(command, "msgbox") && argc <= 4) {
        if (argc >= 3 && !ParseNumber(argv[2], &number)) return Usage();
        // A box of that caption: another dialog may be shown already.
        HWND box = WaitFor(argc == 4 ? argv[3] : "#32770", number, 1);
        return box ? DescribeMessageBox(box) : EXIT_NO;
    }
    if (!strcmp(command, "press") && argc == 4) {
        HWND dialog = Require(target);
        return dialog ? PressButton(dialog, argv[3]) : EXIT_NO;
    }
    if (!strcmp(command, "control") && argc == 4) {
        if (!ParseNumber(argv[3], &number)) return Usage();
        HWND window = Require(target);
        HWND control = window ? FindControl(window, (int)number) : NULL;
        if (!control) return EXIT_NO;
        printf("0x%lx\n", (unsigned long)(INT_PTR)control);
        return EXIT_YES;
    }
    if (!strcmp(command, "state") && argc == 3) {
        HWND window = Require(target);
        if (!window) return EXIT_NO;
        int topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        printf("%s %s %s\n", IsWindowEnabled(window) ? "enabled" : "disabled", IsWindowVisible(window) ? "visible" : "hidden",
               topmost ? "topmost" : "normal");
        return EXIT_YES;
    }
    if (!strcmp(command, "settext") && argc == 4) {
        HWND window = Require(target);
        // The NULL drops the window's answer to WM_SETTEXT: the exit code says that it replied,
        // not that it took the text.
        return window && SendQuick(window, WM_SETTEXT, 0, (LPARAM)argv[3], NULL) ? EXIT_YES : EXIT_NO;
    }
    if (!strcmp(command, "parent") && argc == 3) {
        HWND window = Require(target);
        // GetParent gives the parent of a child window and the owner of a popup. A top-level
        // window with neither yields NULL and exit code 1.
        HWND parent = window ? GetParent(window) : NULL;
        if (!parent) return EXIT_NO;
        printf("0x%lx\n", (unsigned long)(INT_PTR)parent);
        return EXIT_YES;
    }
    if (!strcmp(command, "items") && argc == 3) {
        // A list box: the selected index (-1 for none), then one line per item.
        HWND list = Require(target);
        // -1 is preset because the result of the LB_GETCURSEL call below is not checked: if that
        // send fails, the output reads as "no selection".
        LRESULT count = 0, selected = -1;
        if (!list || !SendQuick(list, LB_GETCOUNT, 0, 0, &count) || count < 0) return EXIT_NO;
        SendQuick(list, LB_GETCURSEL, 0, 0, &selected);
        printf("%ld\n", (long)selected);
        // In Unicode: Wine hands an ANSI LB_GETTEXT from another process only its first character.
        static WCHAR wide[TEXT_CAPACITY];
        // Two bytes per character cover a double-byte code page: 4095 characters and the
        // terminating zero need at most 8191 of the 8192 bytes.
        static char text[2 * TEXT_CAPACITY];
        for (LRESULT k = 0; k < count; k++) {
            DWORD_PTR length = 0;
            // Both buffers are emptied for each item, so one that cannot be read prints an empty
            // line instead of the previous text, and the lines still match the item indexes.
            wide[0] = 0;
            text[0] = 0;
            // The length is asked first because LB_GETTEXT takes no buffer size. An error answer
            // is negative, and a length of 4096 or more would leave no room for the terminating
            // zero; in both cases the text is not fetched.
            if (SendMessageTimeoutW(list, LB_GETTEXTLEN, k, 0, SMTO_NORMAL, SEND_TIMEOUT_MS, &length) &&
                (LRESULT)length >= 0 && (LRESULT)length < TEXT_CAPACITY &&
                SendMessageTimeoutW(list, LB_GETTEXT, k, (LPARAM)wide, SMTO_NORMAL, SEND_TIMEOUT_MS, &length))
                WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
            puts(text);
        }
        return EXIT_YES;
    }
    if (!strcmp(command, "end") && argc == 4) {
        if (!ParseNumber(argv[3], &number)) return Usage();
        // The second argument is the program's file name here, not a window target.
        return EndPrograms(argv[2], number);
    }
    if (!strcmp(command, "windows") && argc <= 3) {
        if (argc == 3 && !ParseNumber(argv[2], &number)) return Usage();
        EnumWindows(ListProc, (LPARAM)number);
        return EXIT_YES;
    }
    // Unknown commands end up here, and so do known ones with a wrong number of arguments, since
    // each test above includes argc.
    return Usage();
}
