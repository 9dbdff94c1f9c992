// TALVERO.exe as Lexora talks to it: started from the program folder, found by its class, and
// sent the speech messages one at a time with a timeout, so a hung window fails the test
// instead of stopping it.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/speech_protocol.h"

namespace {

const DWORD kSendTimeoutMs = 5000;
const DWORD kStartTimeoutMs = 20000;
const int kPaceMs = 100;
// Exit codes of TALVERO.exe.
const DWORD kClosed = 0, kBadCommandLine = 2, kAlreadyRunning = 3;

std::string ProductFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    while (length > 0 && path[length - 1] != '\\') length--;
    return std::string(path, length) + "..\\Lexora\\";
}

std::string TempFile(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::ostringstream path;
    path << folder << "talvero-test-" << GetCurrentProcessId() << "-" << name;
    return path.str();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The record's lines, each without its "\n".
std::vector<std::string> RecordLines(const std::string& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

std::string RecordBytes(const std::string& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM param) {
    WindowSearch* search = (WindowSearch*)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (owner == search->processId && lstrcmpA(className, SPEECH_WINDOW_CLASS) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND SpeechWindowOf(DWORD processId) {
    WindowSearch search = {processId, NULL};
    EnumWindows(MatchProcessWindow, (LPARAM)&search);
    return search.found;
}

BOOL CALLBACK CollectChildText(HWND child, LPARAM param) {
    char text[SPEECH_TEXT_CAPACITY + 64] = "";
    GetWindowTextA(child, text, sizeof text);
    *(std::string*)param += std::string(text) + "\n";
    return TRUE;
}

// What the window shows, one line per label.
std::string ShownText(HWND window) {
    std::string text;
    EnumChildWindows(window, CollectChildText, (LPARAM)&text);
    return text;
}

// No speech window may be left from an earlier test: Lexora's messages would reach it.
bool NoSpeechWindowWithin(DWORD ms) {
    DWORD start = GetTickCount();
    while (FindWindowA(SPEECH_WINDOW_CLASS, NULL)) {
        if (GetTickCount() - start > ms) return false;
        Sleep(50);
    }
    return true;
}

class Talvero {
  public:
    Talvero() : window_(NULL) { ZeroMemory(&process_, sizeof process_); }
    ~Talvero() { Kill(); }

    // Starts TALVERO.exe from the program folder with the given arguments, shown as the
    // shell shows a program started normally.
    bool Start(const std::string& arguments, WORD show = SW_SHOWNORMAL) {
        std::string commandLine = "\"" + ProductFolder() + "TALVERO.exe\"";
        if (!arguments.empty()) commandLine += " " + arguments;
        std::vector<char> writable(commandLine.begin(), commandLine.end());
        writable.push_back(0);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = show;
        std::string folder = ProductFolder();
        return CreateProcessA(NULL, &writable[0], NULL, NULL, FALSE, 0, NULL, folder.c_str(), &startup,
                              &process_) != 0;
    }
    // Waits for the window of this process; false when the process ended or no window came.
    bool WaitForWindow() {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < kStartTimeoutMs) {
            window_ = SpeechWindowOf(process_.dwProcessId);
            // The window exists before it is shown; once it answers, its start-up is over.
            DWORD_PTR answer;
            if (window_)
                return SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer) != 0;
            if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return false;
        }
        return false;
    }
    bool StartAndWait(const std::string& arguments, WORD show = SW_SHOWNORMAL) {
        return Start(arguments, show) && WaitForWindow();
    }
    // The exit code once the process ended by itself within timeoutMs; STILL_ACTIVE otherwise.
    DWORD ExitCodeWithin(DWORD timeoutMs) {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }
    // Sends one message as Lexora does; a window that does not answer in time fails the test.
    LRESULT Send(WPARAM code, LPARAM param = 0) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(window_, UM_SPEECH, code, param, SMTO_ABORTIFHUNG | SMTO_NORMAL, kSendTimeoutMs,
                                 &answer)) {
            ADD_FAILURE() << "no answer to code " << code << " lParam " << param;
            return -1;
        }
        return (LRESULT)answer;
    }
    // The first character begins a text, each further one is appended.
    void SendCharacters(const std::string& text) {
        for (size_t i = 0; i < text.size(); i++)
            Send(i == 0 ? SPEECH_BEGIN : SPEECH_APPEND, SpeechCharacterParam(text[i]));
    }
    // A text as Lexora hands it over: stop, the characters, the end.
    LRESULT SpeakText(const std::string& text) {
        Send(SPEECH_STOP);
        SendCharacters(text);
        return Send(SPEECH_SPEAK, 0);
    }
    // Polls the busy query until it answers 0; the milliseconds that took, or -1.
    long MsUntilIdle(DWORD since, DWORD limitMs) {
        while (GetTickCount() - since < limitMs) {
            if (Send(SPEECH_BUSY) == 0) return (long)(GetTickCount() - since);
            Sleep(10);
        }
        return -1;
    }
    void Kill() {
        if (process_.hProcess) {
            if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
                if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
                if (WaitForSingleObject(process_.hProcess, window_ ? 5000 : 0) != WAIT_OBJECT_0)
                    TerminateProcess(process_.hProcess, 99);
                WaitForSingleObject(process_.hProcess, 5000);
            }
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        ZeroMemory(&process_, sizeof process_);
        window_ = NULL;
    }
    HWND window() const { return window_; }
    DWORD processId() const { return process_.dwProcessId; }

  private:
    PROCESS_INFORMATION process_;
    HWND window_;
};

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != NULL; }

class TalveroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FileExists(ProductFolder() + "TALVERO.exe")) << "TALVERO.exe not in the program folder";
        ASSERT_TRUE(NoSpeechWindowWithin(10000)) << "a TALVERO window is left running";
        // Only the test that asks for it starts in test mode through the environment.
        SetEnvironmentVariableA("TALVERO_TEST", NULL);
        SetEnvironmentVariableA("TALVERO_PACE", NULL);
        record = TempFile("record.txt");
        DeleteFileA(record.c_str());
    }
    void TearDown() override {
        talvero.Kill();
        DeleteFileA(record.c_str());
    }
    std::string TestArguments(int pace = kPaceMs) {
        std::ostringstream arguments;
        arguments << "/test \"" << record << "\" /pace " << pace;
        return arguments.str();
    }
    void StartInTestMode(int pace = kPaceMs) { ASSERT_TRUE(talvero.StartAndWait(TestArguments(pace))); }

    Talvero talvero;
    std::string record;
};

TEST_F(TalveroTest, TestModeIsReadyIdleAndStartsAnEmptyRecord) {
    StartInTestMode();
    EXPECT_NE(0, talvero.Send(SPEECH_READY));
    EXPECT_EQ(0, talvero.Send(SPEECH_BUSY));
    EXPECT_TRUE(FileExists(record));
    EXPECT_EQ("", RecordBytes(record));
}

// The word café in the Western European code page: é (233) goes as -23.
TEST_F(TalveroTest, CafeSentCharacterByCharacterWithTheAccentSignExtended) {
    StartInTestMode();
    talvero.Send(SPEECH_STOP);
    talvero.Send(SPEECH_BEGIN, 'c');
    talvero.Send(SPEECH_APPEND, 'a');
    talvero.Send(SPEECH_APPEND, 'f');
    EXPECT_NE(0, talvero.Send(SPEECH_APPEND, -23));
    EXPECT_NE(0, talvero.Send(SPEECH_SPEAK, 0));
    EXPECT_EQ(std::string("caf\xE9\n"), RecordBytes(record));
}

// Every code above 127 in both the sign-extended form and the unsigned one.
TEST_F(TalveroTest, EveryCodeAbove127ArrivesWhetherSignExtendedOrNot) {
    StartInTestMode(0);
    std::string expected;
    for (int code = 128; code <= 255; code++) {
        for (int unsignedForm = 0; unsignedForm <= 1; unsignedForm++) {
            LPARAM param = unsignedForm ? code : code - 256;
            talvero.Send(SPEECH_BEGIN, 'x');
            ASSERT_NE(0, talvero.Send(SPEECH_APPEND, param)) << param;
            ASSERT_NE(0, talvero.Send(SPEECH_SPEAK, 0)) << param;
            expected += std::string("x") + (char)code + "\n";
        }
    }
    EXPECT_EQ(expected, RecordBytes(record));
}

TEST_F(TalveroTest, TextsAreRecordedOneALineInTheOrderSpoken) {
    StartInTestMode(0);
    const char* texts[] = {"hello", "don't", "by the way", "caf\xE9", "x", "a<b> & c"};
    for (const char* text : texts) EXPECT_NE(0, talvero.SpeakText(text)) << text;
    std::vector<std::string> lines = RecordLines(record);
    ASSERT_EQ(sizeof texts / sizeof texts[0], lines.size());
    for (size_t i = 0; i < lines.size(); i++) EXPECT_EQ(texts[i], lines[i]);
}

// A control character inside a text would split its line: it is recorded as '?'.
TEST_F(TalveroTest, ControlCharactersAreRecordedAsQuestionMarks) {
    StartInTestMode(0);
    EXPECT_NE(0, talvero.SpeakText("a\tb\nc\rd\x1F"));
    EXPECT_EQ("a?b?c?d?\n", RecordBytes(record));
}

TEST_F(TalveroTest, BeginStartsAFreshTextAndAppendAloneStartsFromNothing) {
    StartInTestMode(0);
    talvero.Send(SPEECH_APPEND, 'q');
    EXPECT_NE(0, talvero.Send(SPEECH_SPEAK));
    talvero.SendCharacters("xy");
    talvero.SendCharacters("z");
    EXPECT_NE(0, talvero.Send(SPEECH_SPEAK));
    std::vector<std::string> lines = RecordLines(record);
    EXPECT_EQ((std::vector<std::string>{"q", "z"}), lines);
}

// Values that are no byte, and the terminator, leave the text as it was.
TEST_F(TalveroTest, ParametersThatCarryNoCharacterAreRefused) {
    StartInTestMode(0);
    const LPARAM refused[] = {0, 256, -129, 0x10000, 0x141, INT_MIN, INT_MAX};
    talvero.Send(SPEECH_BEGIN, 'a');
    for (LPARAM param : refused) EXPECT_EQ(0, talvero.Send(SPEECH_APPEND, param)) << param;
    talvero.Send(SPEECH_APPEND, 'b');
    EXPECT_NE(0, talvero.Send(SPEECH_SPEAK));
    // A text begun with no character is empty: there is nothing to speak.
    EXPECT_EQ(0, talvero.Send(SPEECH_BEGIN, 0));
    EXPECT_EQ(0, talvero.Send(SPEECH_SPEAK));
    EXPECT_EQ((std::vector<std::string>{"ab"}), RecordLines(record));
}

TEST_F(TalveroTest, NothingToSpeakAnswersZeroAndRecordsNothing) {
    StartInTestMode();
    EXPECT_EQ(0, talvero.Send(SPEECH_SPEAK));
    EXPECT_EQ(0, talvero.Send(SPEECH_BUSY));
    // A text is spoken once: the end of text again finds nothing.
    EXPECT_NE(0, talvero.SpeakText("once"));
    talvero.Send(SPEECH_STOP);
    EXPECT_EQ(0, talvero.Send(SPEECH_SPEAK));
    EXPECT_EQ((std::vector<std::string>{"once"}), RecordLines(record));
}

TEST_F(TalveroTest, CodesOutsideTheExchangeAnswerZeroAndChangeNothing) {
    StartInTestMode(0);
    talvero.Send(SPEECH_BEGIN, 'o');
    const WPARAM codes[] = {0, 1, 99, 105, 107, 200, 0xFFFF};
    for (WPARAM code : codes) EXPECT_EQ(0, talvero.Send(code, 'x')) << code;
    talvero.Send(SPEECH_APPEND, 'k');
    EXPECT_NE(0, talvero.Send(SPEECH_SPEAK));
    EXPECT_EQ((std::vector<std::string>{"ok"}), RecordLines(record));
}

// Busy from the end of text for (characters x pace) milliseconds, then idle.
TEST_F(TalveroTest, BusyWhileSpeakingForTheLengthOfTheTextThenIdle) {
    StartInTestMode();
    const char* texts[] = {"a", "hello", "a longer phrase to speak"};
    for (const char* text : texts) {
        long length = lstrlenA(text);
        DWORD before = GetTickCount();
        ASSERT_NE(0, talvero.SpeakText(text)) << text;
        EXPECT_EQ(1, talvero.Send(SPEECH_BUSY)) << text;
        long idleAfter = talvero.MsUntilIdle(before, 20000 + length * kPaceMs);
        ASSERT_GE(idleAfter, 0) << text << ": never idle";
        // Tick counts may be a timer step coarse.
        EXPECT_GE(idleAfter, length * kPaceMs - 20) << text;
    }
}

TEST_F(TalveroTest, StopEndsTheSpeechAtOnceAndTheTextStaysRecorded) {
    StartInTestMode(1000);
    ASSERT_NE(0, talvero.SpeakText("a long text that takes half a minute"));
    EXPECT_EQ(1, talvero.Send(SPEECH_BUSY));
    talvero.Send(SPEECH_STOP);
    EXPECT_EQ(0, talvero.Send(SPEECH_BUSY));
    EXPECT_EQ((std::vector<std::string>{"a long text that takes half a minute"}), RecordLines(record));
}

// Without a stop in between, a new text waits behind the one being spoken, as a voice queues.
TEST_F(TalveroTest, AnEndOfTextWhileSpeakingQueuesBehind) {
    StartInTestMode();
    DWORD before = GetTickCount();
    talvero.SendCharacters("abc");
    ASSERT_NE(0, talvero.Send(SPEECH_SPEAK));
    talvero.SendCharacters("def");
    ASSERT_NE(0, talvero.Send(SPEECH_SPEAK));
    long idleAfter = talvero.MsUntilIdle(before, 20000);
    ASSERT_GE(idleAfter, 0);
    EXPECT_GE(idleAfter, 6 * kPaceMs - 20);
    EXPECT_EQ((std::vector<std::string>{"abc", "def"}), RecordLines(record));
}

TEST_F(TalveroTest, TextsLongerThanTheBufferAreCut) {
    StartInTestMode(0);
    std::string text;
    for (int i = 0; i < SPEECH_TEXT_CAPACITY + 100; i++) text += (char)('a' + i % 26);
    talvero.SendCharacters(text.substr(0, 1));
    int refused = 0;
    for (size_t i = 1; i < text.size(); i++) refused += talvero.Send(SPEECH_APPEND, text[i]) == 0;
    EXPECT_EQ(101, refused);
    EXPECT_NE(0, talvero.Send(SPEECH_SPEAK));
    EXPECT_EQ((std::vector<std::string>{text.substr(0, SPEECH_TEXT_CAPACITY - 1)}), RecordLines(record));
}

TEST_F(TalveroTest, WmCloseEndsTheProcess) {
    StartInTestMode();
    ASSERT_NE(0, talvero.Send(SPEECH_READY));
    PostMessageA(talvero.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(kClosed, talvero.ExitCodeWithin(10000));
    EXPECT_FALSE(IsWindow(talvero.window()));
}

// Started as the shell starts a program: a small window that shows the last text spoken,
// which leaves the focus where it was.
TEST_F(TalveroTest, AWindowStartedNormallyShowsTheLastTextSpoken) {
    StartInTestMode(0);
    HWND window = talvero.window();
    EXPECT_TRUE(IsWindowVisible(window));
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_LE(frame.right - frame.left, GetSystemMetrics(SM_CXSCREEN) / 2);
    EXPECT_LE(frame.bottom - frame.top, GetSystemMetrics(SM_CYSCREEN) / 4);
    EXPECT_EQ(std::string::npos, ShownText(window).find("Last spoken"));
    talvero.SpeakText("first");
    talvero.SpeakText("caf\xE9");
    std::string shown = ShownText(window);
    EXPECT_NE(std::string::npos, shown.find("Last spoken: caf\xE9\n")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("first")) << shown;
    EXPECT_NE(std::string::npos, shown.find(record)) << "the status names the record: " << shown;
}

void PumpMessagesFor(DWORD ms) {
    DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
}

// The keys typed after Lexora started it still go to the program that had the focus.
TEST_F(TalveroTest, ItsWindowLeavesTheFocusWhereItWas) {
    HWND typedInto = CreateWindowExA(0, "EDIT", "typed into", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                     NULL, NULL, NULL, NULL);
    ASSERT_TRUE(typedInto);
    SetForegroundWindow(typedInto);
    SetFocus(typedInto);
    PumpMessagesFor(300);
    ASSERT_EQ(typedInto, GetForegroundWindow());
    StartInTestMode(0);
    PumpMessagesFor(500);
    EXPECT_TRUE(IsWindowVisible(talvero.window()));
    EXPECT_EQ(typedInto, GetForegroundWindow());
    DestroyWindow(typedInto);
}

TEST_F(TalveroTest, AHiddenStartShowsNoWindow) {
    ASSERT_TRUE(talvero.StartAndWait(TestArguments(), SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(talvero.window()));
    EXPECT_NE(0, talvero.Send(SPEECH_READY));
}

TEST_F(TalveroTest, ASecondCopyEndsAtOnceAndTheFirstGoesOn) {
    StartInTestMode(0);
    Talvero second;
    std::string otherRecord = TempFile("second.txt");
    ASSERT_TRUE(second.Start("/test \"" + otherRecord + "\""));
    EXPECT_EQ(kAlreadyRunning, second.ExitCodeWithin(10000));
    EXPECT_FALSE(FileExists(otherRecord));
    EXPECT_NE(0, talvero.SpeakText("still here"));
    EXPECT_EQ((std::vector<std::string>{"still here"}), RecordLines(record));
    DeleteFileA(otherRecord.c_str());
}

TEST_F(TalveroTest, BadCommandLinesEndWithoutAWindow) {
    std::string missingFolder = TempFile("no-such-folder\\record.txt");
    const std::string commandLines[] = {
        "/test", "/pace 5", "/test \"" + record + "\" /pace", "/test \"" + record + "\" /pace fast",
        "/test \"" + record + "\" /pace 10001", "/test \"" + record + "\" /test \"" + record + "\"",
        "/bogus", "extra", "/test \"" + missingFolder + "\"", "/test \"\"",
    };
    for (const std::string& commandLine : commandLines) {
        Talvero bad;
        ASSERT_TRUE(bad.Start(commandLine)) << commandLine;
        EXPECT_EQ(kBadCommandLine, bad.ExitCodeWithin(10000)) << commandLine;
        EXPECT_TRUE(SpeechWindowOf(bad.processId()) == NULL) << commandLine;
    }
    EXPECT_FALSE(FileExists(record));
}

// Lexora starts the program without parameters; the environment can still ask for test mode.
TEST_F(TalveroTest, TestModeFromTheEnvironmentWhenTheCommandLineHasNone) {
    SetEnvironmentVariableA("TALVERO_TEST", record.c_str());
    SetEnvironmentVariableA("TALVERO_PACE", "200");
    bool started = talvero.StartAndWait("");
    SetEnvironmentVariableA("TALVERO_TEST", NULL);
    SetEnvironmentVariableA("TALVERO_PACE", NULL);
    ASSERT_TRUE(started);
    EXPECT_NE(0, talvero.Send(SPEECH_READY));
    DWORD before = GetTickCount();
    EXPECT_NE(0, talvero.SpeakText("env"));
    long idleAfter = talvero.MsUntilIdle(before, 20000);
    EXPECT_GE(idleAfter, 3 * 200 - 20);
    EXPECT_EQ((std::vector<std::string>{"env"}), RecordLines(record));
}

// Under Wine the speech object can be created but cannot speak: the program still runs and
// answers, but not ready, so Lexora shows speech as unavailable.
TEST_F(TalveroTest, WithoutTestModeUnderWineNoVoiceIsReady) {
    if (!UnderWine()) GTEST_SKIP() << "only Wine is known to have no voice";
    ASSERT_TRUE(talvero.StartAndWait(""));
    EXPECT_EQ(0, talvero.Send(SPEECH_READY));
    EXPECT_EQ(0, talvero.SpeakText("hello"));
    EXPECT_EQ(0, talvero.Send(SPEECH_BUSY));
    std::string shown = ShownText(talvero.window());
    EXPECT_NE(std::string::npos, shown.find("No voice")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("Last spoken")) << shown;
    PostMessageA(talvero.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(kClosed, talvero.ExitCodeWithin(10000));
}

}  // namespace
