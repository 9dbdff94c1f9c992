// The speech bridge: hands texts to the speech program (window class "TALVERO") one character
// per window message, retries while it is still talking, and reads a whole list aloud in turn.
// Portable: the messages go through the desktop seam (desktop.h).
//
// Typing never waits for speech. SpeakWord only queues the text; the queue is handed over
// from a message of its own on the user-interface thread once the keys that asked for it
// have been handled, never from inside the keyboard hook's call or the engine's turn at the
// keys. Each message waits at most SPEECH_ANSWER_MS for its answer; a speech program that
// does not answer in time is left alone for SPEECH_QUIET_MS, so a hung one costs typing at
// most one such wait now and then.
#pragma once

enum {
    PENDING_WORD_CAPACITY = 400,
    SPEECH_QUEUE_CAPACITY = 32,
    SPEECH_RETRY_MS = 200,
    SPEECH_START_WAIT_MS = 2000,   // after starting the speech program, before asking it
    SPEECH_ANSWER_MS = 200,        // the longest wait for one answer
    SPEECH_QUIET_MS = 2000         // no message to a speech program that did not answer
};

// What the queue holds: texts to hand over, and timer stops that must come after them.
enum SpeechRequestKind { SPEECH_REQUEST_TEXT, SPEECH_REQUEST_STOP_TIMERS };
enum { STOP_RETRY_TIMER = 1, STOP_SPEAK_ALL_TIMER = 2 };

struct SpeechRequest {
    int kind;
    int single;   // TEXT: the SpeakWord argument
    int timers;   // STOP_TIMERS: STOP_* bits
    char text[PENDING_WORD_CAPACITY];
};

struct SpeechState {
    char pendingWord[PENDING_WORD_CAPACITY];   // what the retry and speak-all steps speak
    int firstStep;        // the next speak-all tick speaks the selection without moving on
    int retryRunning;     // IDT_SPEAK_RETRY as the bridge left it
    int speakAllRunning;  // IDT_SPEAK_NEXT likewise
    // The speech program did not answer in time: no message goes to it before quietUntil.
    int quiet;
    unsigned quietUntil;
    SpeechRequest queue[SPEECH_QUEUE_CAPACITY];
    int queueHead, queueCount;
    int handOverAsked;    // DeskRequestSpeechHandOver was called and has not run yet
    int handingOver;      // SpeechHandOver runs (an answer's wait may re-enter it)
};

extern SpeechState g_speech;

// Finds or starts the speech program (TALVERO.exe from the program folder, by its full
// path); 1 when it is there, 0 when not. Blocks SPEECH_START_WAIT_MS only when it started it.
int StartSpeechProgram(void);
// At exit: posts WM_CLOSE to the speech window, whoever started it.
void CloseSpeechProgram(void);

// Queues text (cut at 399 characters) to be spoken alone (single not 0), or to start a
// speak-all run (single 0 with SpeakAll on). 1 when queued; callers need not look.
int SpeakWord(const char* text, int single);
// The hand-over itself, now: 1 when the speech program took the text or a speak-all run
// started, else 0. Only from outside the keys' handling (SpeechHandOver, the timer ticks).
int HandOverText(const char* text, int single);
// Hands over everything queued, in order. Called from the main window's own message (the one
// DeskRequestSpeechHandOver posts) and before each speech timer tick.
void SpeechHandOver(void);
// Stops the retry and/or speak-all timer now, and again after whatever is queued.
void StopSpeechTimers(int timers);
// Copies text into the pending word (cut at 399 characters).
void SetPendingWord(const char* text);
// Sets the pending word to two texts one after the other.
void SetPendingWord2(const char* first, const char* second);
// IDT_SPEAK_RETRY and IDT_SPEAK_NEXT ticks, called outside RouteUiBegin/End: only the
// speak-all step, which moves the selection, holds the keys, and the texts they speak are
// handed over after it.
void SpeechTimerTick(int id);
