// TALVERO.exe: our own stand-in for the speech program. Its window (class "TALVERO") takes a
// text one character per message and speaks it through the system's speech interface; in test
// mode it only pretends to speak and records every text in a file. README.md has the protocol,
// the options and the exit codes.
#include <windows.h>
#include <sapi.h>
#include <stdlib.h>

#include "shared/bounded.h"
#include "shared/speech_protocol.h"

enum {
    EXIT_CLOSED = 0,
    EXIT_NO_WINDOW = 1,
    EXIT_BAD_COMMAND_LINE = 2,
    EXIT_ALREADY_RUNNING = 3
};
enum { DEFAULT_PACE_MS = 80, MAX_PACE_MS = 10000 };
enum { STATUS_CAPACITY = MAX_PATH + 64, SHOWN_CAPACITY = SPEECH_TEXT_CAPACITY + 16 };
enum { IDC_STATUS = 1, IDC_LAST_TEXT = 2 };

struct TalveroState {
    HWND window;
    HWND status;    // what this copy does: speaks, cannot speak, or records
    HWND lastText;  // the last text it spoke
    int comStarted;
    ISpVoice* voice;
    int voiceWorks;     // the start-up probe: an empty text was accepted
    int voiceSpeaking;  // a text was handed to the voice and may not be finished
    int testMode;
    char recordPath[MAX_PATH];
    int paceMs;           // simulated speaking time per character
    DWORD speakingUntil;  // test mode: tick count at which the simulated speech ends
    char text[SPEECH_TEXT_CAPACITY];
    int length;
};

static TalveroState g_talvero;

// Digits only, at most MAX_PACE_MS.
static int ParsePace(const char* digits, int* pace) {
    if (!digits || !digits[0]) return 0;
    int value = 0;
    for (const char* c = digits; *c; c++) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (*c - '0');
        if (value > MAX_PACE_MS) return 0;
    }
    *pace = value;
    return 1;
}

// "/test FILE [/pace MS]" or nothing. The same two settings may come from the environment
// (TALVERO_TEST, TALVERO_PACE) when the command line has no options, because Lexora starts
// the program without parameters and a test of that start still needs the record.
static int ReadOptions(int argc, char** argv) {
    const char* record = NULL;
    const char* pace = NULL;
    for (int i = 1; i < argc; i++) {
        if (lstrcmpiA(argv[i], "/test") == 0 && i + 1 < argc && !record)
            record = argv[++i];
        else if (lstrcmpiA(argv[i], "/pace") == 0 && i + 1 < argc && !pace)
            pace = argv[++i];
        else
            return 0;
    }
    static char fromEnvironment[2][MAX_PATH];
    if (argc <= 1) {
        DWORD length = GetEnvironmentVariableA("TALVERO_TEST", fromEnvironment[0], MAX_PATH);
        if (length >= MAX_PATH) return 0;
        if (length > 0) {
            record = fromEnvironment[0];
            length = GetEnvironmentVariableA("TALVERO_PACE", fromEnvironment[1], MAX_PATH);
            if (length >= MAX_PATH) return 0;
            if (length > 0) pace = fromEnvironment[1];
        }
    }
    g_talvero.paceMs = DEFAULT_PACE_MS;
    if (pace && (!record || !ParsePace(pace, &g_talvero.paceMs))) return 0;
    if (!record) return 1;
    // A record path that does not fit is refused: a cut one would name another file.
    if (!record[0] || CopyText(g_talvero.recordPath, record) != lstrlenA(record)) return 0;
    g_talvero.testMode = 1;
    return 1;
}

// Appends one line to the record; the file is opened for each line so that a test reads
// every line as soon as the text was taken, while the program still runs.
static int AppendRecord(const char* line, int length) {
    HANDLE file = CreateFileA(g_talvero.recordPath, FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    int ok = length == 0 || (WriteFile(file, line, (DWORD)length, &written, NULL) && written == (DWORD)length);
    CloseHandle(file);
    return ok;
}

// One text per line, with "\n" line ends for the scripts that read the record; a control
// character inside a text is written as '?' so that a text never spans two lines.
static int RecordText(const char* text, int length) {
    char line[SPEECH_TEXT_CAPACITY + 1];
    int n;
    for (n = 0; n < length && n < SPEECH_TEXT_CAPACITY - 1; n++)
        line[n] = (unsigned char)text[n] < 32 ? '?' : text[n];
    line[n++] = '\n';
    return AppendRecord(line, n);
}

static int SimulatedSpeaking(void) {
    return (LONG)(g_talvero.speakingUntil - GetTickCount()) > 0;
}

static int IsSpeaking(void) {
    if (g_talvero.testMode) return SimulatedSpeaking();
    if (!g_talvero.voiceSpeaking) return 0;
    // S_FALSE: the wait timed out, so the voice is still speaking (or about to start).
    if (g_talvero.voice->WaitUntilDone(0) == S_FALSE) return 1;
    g_talvero.voiceSpeaking = 0;
    return 0;
}

static void StopSpeaking(void) {
    if (g_talvero.testMode) {
        g_talvero.speakingUntil = GetTickCount();
    } else if (g_talvero.voice) {
        g_talvero.voice->Speak(NULL, SPF_PURGEBEFORESPEAK, NULL);
        g_talvero.voiceSpeaking = 0;
    }
}

// A text that comes while another is spoken waits behind it, as the voice queues it; Lexora
// asks for a stop before each new text anyway.
static int SimulateSpeaking(int length) {
    if (!RecordText(g_talvero.text, length)) return 0;
    DWORD now = GetTickCount();
    DWORD start = SimulatedSpeaking() ? g_talvero.speakingUntil : now;
    DWORD duration = (DWORD)length * (DWORD)g_talvero.paceMs;
    // Keeps the end within the range that the signed comparison of tick counts can tell.
    if (start - now + duration > 0x3FFFFFFFu) duration = 0x3FFFFFFFu - (start - now);
    g_talvero.speakingUntil = start + duration;
    return 1;
}

static int SpeakWithVoice(const char* text) {
    if (!g_talvero.voice) return 0;
    WCHAR wide[SPEECH_TEXT_CAPACITY];
    if (!MultiByteToWideChar(CP_ACP, 0, text, -1, wide, SPEECH_TEXT_CAPACITY)) return 0;
    // Not XML: a word such as "a<b" is read as written, never taken for markup.
    if (FAILED(g_talvero.voice->Speak(wide, SPF_ASYNC | SPF_IS_NOT_XML, NULL))) return 0;
    g_talvero.voiceSpeaking = 1;
    return 1;
}

static void ShowLastText(const char* text) {
    char shown[SHOWN_CAPACITY];
    CopyText(shown, "Last spoken: ");
    AppendText(shown, text);
    SetWindowTextA(g_talvero.lastText, shown);
}

// 104: the text is spoken once; a second 104 without a new text has nothing to speak.
static int SpeakText(void) {
    if (g_talvero.length == 0) return 0;
    int taken = g_talvero.testMode ? SimulateSpeaking(g_talvero.length) : SpeakWithVoice(g_talvero.text);
    if (taken) ShowLastText(g_talvero.text);
    g_talvero.length = 0;
    g_talvero.text[0] = 0;
    return taken;
}

// Non-zero when the character was added; a full text and an lParam that carries no
// character leave the text as it was.
static int AppendCharacter(LPARAM param) {
    int code = SpeechCharacterOf((long)param);
    if (!code || g_talvero.length >= SPEECH_TEXT_CAPACITY - 1) return 0;
    g_talvero.text[g_talvero.length++] = (char)code;
    g_talvero.text[g_talvero.length] = 0;
    return 1;
}

static LRESULT HandleSpeechMessage(WPARAM code, LPARAM param) {
    switch (code) {
    case SPEECH_READY: return g_talvero.testMode || g_talvero.voiceWorks;
    case SPEECH_STOP: StopSpeaking(); return 1;
    case SPEECH_BEGIN:
        g_talvero.length = 0;
        g_talvero.text[0] = 0;
        return AppendCharacter(param);
    case SPEECH_APPEND: return AppendCharacter(param);
    case SPEECH_SPEAK: return SpeakText();
    case SPEECH_BUSY: return IsSpeaking();
    default: return 0;
    }
}

static void CreateLabels(HWND window) {
    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    char status[STATUS_CAPACITY];
    DWORD statusEllipsis = SS_ENDELLIPSIS;
    if (g_talvero.testMode) {
        CopyText(status, "Test mode, recording in ");
        AppendText(status, g_talvero.recordPath);
        statusEllipsis = SS_PATHELLIPSIS;
    } else if (g_talvero.voiceWorks) {
        CopyText(status, "Speaks the texts it is sent.");
    } else {
        CopyText(status, "No voice can speak on this system.");
    }
    // No prefix: an "&" in a word is shown, not taken for a shortcut.
    const DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
    g_talvero.status = CreateWindowExA(0, "STATIC", status, style | statusEllipsis, 8, 8, 344, 18, window,
                                       (HMENU)(INT_PTR)IDC_STATUS, NULL, NULL);
    g_talvero.lastText = CreateWindowExA(0, "STATIC", "Nothing spoken yet.", style | SS_ENDELLIPSIS, 8, 32, 344,
                                         18, window, (HMENU)(INT_PTR)IDC_LAST_TEXT, NULL, NULL);
    SendMessageA(g_talvero.status, WM_SETFONT, (WPARAM)font, 0);
    SendMessageA(g_talvero.lastText, WM_SETFONT, (WPARAM)font, 0);
}

static LRESULT CALLBACK TalveroWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UM_SPEECH: return HandleSpeechMessage(wParam, lParam);
    case WM_CREATE: CreateLabels(window); return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(EXIT_CLOSED); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The voice works when it takes an empty text: where the speech object exists but cannot
// speak (as under Wine) that call already fails, and on a working system it says nothing.
static void OpenVoice(void) {
    if (FAILED(CoInitialize(NULL))) return;
    g_talvero.comStarted = 1;
    if (FAILED(CoCreateInstance(CLSID_SpVoice, NULL, CLSCTX_ALL, IID_ISpVoice, (void**)&g_talvero.voice))) {
        g_talvero.voice = NULL;
        return;
    }
    g_talvero.voiceWorks = SUCCEEDED(g_talvero.voice->Speak(L"", SPF_ASYNC | SPF_IS_NOT_XML, NULL));
}

static void CloseVoice(void) {
    if (g_talvero.voice) {
        g_talvero.voice->Speak(NULL, SPF_PURGEBEFORESPEAK, NULL);
        g_talvero.voice->Release();
        g_talvero.voice = NULL;
    }
    if (g_talvero.comStarted) CoUninitialize();
}

// The window never takes the focus from the program the user types into: the keys typed
// next belong there, not here. Hidden and minimised starts are honoured. A plain show goes
// through SetWindowPos because the first ShowWindow of a process may be replaced by the
// starter's show command, which activates.
static void ShowWithoutFocus(HWND window, int show) {
    switch (show) {
    case SW_HIDE: break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: ShowWindow(window, SW_SHOWMINNOACTIVE); break;
    default:
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        break;
    }
}

// Small, in the bottom right corner of the work area, where it covers the least text.
static HWND CreateTalveroWindow(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TalveroWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = SPEECH_WINDOW_CLASS;
    if (!RegisterClassA(&windowClass)) return NULL;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, 360, 58};
    AdjustWindowRect(&frame, style, FALSE);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return CreateWindowExA(0, SPEECH_WINDOW_CLASS, g_talvero.testMode ? "Talvero (test mode)" : "Talvero", style,
                           work.right - width - 16, work.bottom - height - 16, width, height, NULL, NULL,
                           instance, NULL);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    if (!ReadOptions(__argc, __argv)) return EXIT_BAD_COMMAND_LINE;
    // Lexora talks to the first window of the class it finds: a second copy would only
    // compete with the first for its texts. The window, not a lock, says whether a copy runs:
    // under Wine a process can outlive its window (when the desktop process ends), and such
    // a copy must not keep every later one from starting.
    if (FindWindowA(SPEECH_WINDOW_CLASS, NULL)) return EXIT_ALREADY_RUNNING;
    // The record must be writable before any text is taken.
    if (g_talvero.testMode && !AppendRecord("", 0)) return EXIT_BAD_COMMAND_LINE;
    // Probed before the window exists, so that no ready query is answered before the answer
    // is known.
    if (!g_talvero.testMode) OpenVoice();

    int exitCode = EXIT_NO_WINDOW;
    g_talvero.window = CreateTalveroWindow(instance);
    if (g_talvero.window) {
        ShowWithoutFocus(g_talvero.window, show);
        MSG message;
        while (GetMessageA(&message, NULL, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        exitCode = message.message == WM_QUIT ? (int)message.wParam : EXIT_NO_WINDOW;
    }
    if (!g_talvero.testMode) CloseVoice();
    return exitCode;
}
