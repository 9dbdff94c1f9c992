// The speech bridge (see speech.h): the message exchange with the speech program, the retry
// while it talks, the speak-all run over the list, and the queue that keeps all of it out of
// the keys' way.
#include "app/typing/speech.h"

#include <cstring>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/typing/desktop.h"
#include "app/typing/key_router.h"
#include "app/typing/typing_core.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"
#include "shared/speech_protocol.h"

SpeechState g_speech;

namespace {

enum Asked { ASKED_NO_WINDOW, ASKED_ANSWERED, ASKED_NO_ANSWER };

// One message. After a speech program failed to answer in time it gets none for a while:
// each further wait would hold up the keys queued behind it.
int Ask(int code, long param, long* answer) {
    *answer = 0;
    if (g_speech.quiet) {
        if ((int)(DeskNow() - g_speech.quietUntil) < 0) return ASKED_NO_ANSWER;
        g_speech.quiet = 0;
    }
    int reply = DeskSendSpeech(code, param, SPEECH_ANSWER_MS, answer);
    if (reply == DESK_SPEECH_ANSWERED) {
        // Keys that came meanwhile are handled between two messages, not after the whole
        // text: what they ask of the speech program is queued behind it.
        if (g_speech.handingOver && RouteQueuedKeys() > 0) RouteDrain();
        return ASKED_ANSWERED;
    }
    *answer = 0;
    if (reply == DESK_SPEECH_NO_WINDOW) return ASKED_NO_WINDOW;
    g_speech.quiet = 1;
    g_speech.quietUntil = DeskNow() + SPEECH_QUIET_MS;
    return ASKED_NO_ANSWER;
}

// The busy query: 1 only when the speech program answered 1.
int AskBusy(int* asked) {
    long answer;
    *asked = Ask(SPEECH_BUSY, 0, &answer);
    return *asked == ASKED_ANSWERED && answer == 1;
}

void StartTimer(int id, int milliseconds) {
    DeskSetTimer(id, milliseconds);
    if (id == IDT_SPEAK_RETRY) g_speech.retryRunning = 1;
    if (id == IDT_SPEAK_NEXT) g_speech.speakAllRunning = 1;
}

void KillTimers(int timers) {
    if (timers & STOP_RETRY_TIMER) {
        DeskKillTimer(IDT_SPEAK_RETRY);
        g_speech.retryRunning = 0;
    }
    if (timers & STOP_SPEAK_ALL_TIMER) {
        DeskKillTimer(IDT_SPEAK_NEXT);
        g_speech.speakAllRunning = 0;
    }
}

int StartSpeakAll(void) {
    int asked;
    if (AskBusy(&asked)) KillTimers(STOP_RETRY_TIMER);
    g_speech.firstStep = 1;
    long answer;
    if (!g_typing.doNotInterrupt) Ask(SPEECH_STOP, 0, &answer);
    // A hand-edited delay of 0 or less would tick at once or never.
    int delay = g_settings.SpeakWordDelay > 0 ? g_settings.SpeakWordDelay : 1;
    StartTimer(IDT_SPEAK_NEXT, delay);
    return 1;
}

// One text, one character per message. A message that gets no answer ends the hand-over: the
// rest would only wait as long again.
int SpeakOne(const char* text) {
    int asked;
    if (AskBusy(&asked)) {
        StartTimer(IDT_SPEAK_RETRY, SPEECH_RETRY_MS);   // the pending word is spoken later
        return 0;
    }
    if (asked != ASKED_ANSWERED) return 0;
    long answer;
    if (Ask(SPEECH_BUSY, 0, &answer) != ASKED_ANSWERED || answer != 0) return 0;
    if (Ask(SPEECH_STOP, 0, &answer) != ASKED_ANSWERED) return 0;
    if (!text[0]) return 0;
    if (Ask(SPEECH_BEGIN, SpeechCharacterParam(text[0]), &answer) != ASKED_ANSWERED) return 0;
    for (const char* c = text + 1; *c; c++)
        if (Ask(SPEECH_APPEND, SpeechCharacterParam(*c), &answer) != ASKED_ANSWERED) return 0;
    return Ask(SPEECH_SPEAK, 0, &answer) == ASKED_ANSWERED && answer != 0;
}

}  // namespace

int HandOverText(const char* text, int single) {
    if (g_settings.SpeakAll && !single) return StartSpeakAll();
    char cut[PENDING_WORD_CAPACITY];
    CopyText(cut, text);
    return SpeakOne(cut);
}

int SpeakWord(const char* text, int single) {
    if (g_speech.queueCount == SPEECH_QUEUE_CAPACITY) {
        // Full (the keys have run far ahead): the oldest goes, a later text cuts it off anyway.
        g_speech.queueHead = (g_speech.queueHead + 1) % SPEECH_QUEUE_CAPACITY;
        g_speech.queueCount--;
    }
    SpeechRequest& r = g_speech.queue[(g_speech.queueHead + g_speech.queueCount) % SPEECH_QUEUE_CAPACITY];
    r.kind = SPEECH_REQUEST_TEXT;
    r.single = single;
    r.timers = 0;
    CopyText(r.text, text);
    g_speech.queueCount++;
    if (!g_speech.handOverAsked) g_speech.handOverAsked = DeskRequestSpeechHandOver();
    return 1;
}

void StopSpeechTimers(int timers) {
    KillTimers(timers);
    if (g_speech.queueCount == 0 && !g_speech.handingOver) return;
    // A text queued (or being handed over) before the stop could start a timer again: the
    // stop is repeated after it, as if the text had gone at once.
    int last = (g_speech.queueHead + g_speech.queueCount - 1) % SPEECH_QUEUE_CAPACITY;
    if (g_speech.queueCount > 0 && g_speech.queue[last].kind == SPEECH_REQUEST_STOP_TIMERS) {
        g_speech.queue[last].timers |= timers;
        return;
    }
    if (g_speech.queueCount == SPEECH_QUEUE_CAPACITY) {
        g_speech.queueHead = (g_speech.queueHead + 1) % SPEECH_QUEUE_CAPACITY;
        g_speech.queueCount--;
    }
    SpeechRequest& r = g_speech.queue[(g_speech.queueHead + g_speech.queueCount) % SPEECH_QUEUE_CAPACITY];
    r.kind = SPEECH_REQUEST_STOP_TIMERS;
    r.single = 0;
    r.timers = timers;
    r.text[0] = 0;
    g_speech.queueCount++;
}

void SpeechHandOver(void) {
    g_speech.handOverAsked = 0;
    if (g_speech.handingOver) return;   // the outer call goes on with the queue
    g_speech.handingOver = 1;
    while (g_speech.queueCount > 0) {
        SpeechRequest r = g_speech.queue[g_speech.queueHead];
        g_speech.queueHead = (g_speech.queueHead + 1) % SPEECH_QUEUE_CAPACITY;
        g_speech.queueCount--;
        if (r.kind == SPEECH_REQUEST_STOP_TIMERS)
            KillTimers(r.timers);
        else
            HandOverText(r.text, r.single);
    }
    g_speech.handingOver = 0;
}

void SetPendingWord(const char* text) { CopyText(g_speech.pendingWord, text); }

void SetPendingWord2(const char* first, const char* second) {
    CopyText(g_speech.pendingWord, first);
    AppendText(g_speech.pendingWord, second);
}

static void RetryTick(void) {
    int asked;
    if (!AskBusy(&asked)) {
        // Idle, gone or not answering: the pending word goes (or is given up) right after.
        SpeakWord(g_speech.pendingWord, 1);
        g_typing.doNotInterrupt = 0;
        StopSpeechTimers(STOP_RETRY_TIMER);
        return;
    }
    long answer;
    if (!g_typing.doNotInterrupt) Ask(SPEECH_STOP, 0, &answer);
}

static void SpeakAllTick(void) {
    KillTimers(STOP_RETRY_TIMER);
    g_typing.doNotInterrupt = 0;
    int n = DeskListCount();
    int s = g_typing.selectedIndex;
    char entry[PENDING_WORD_CAPACITY];
    if (s + 1 < n || (g_speech.firstStep && s < n)) {
        long answer;
        if (Ask(SPEECH_BUSY, 0, &answer) == ASKED_ANSWERED && answer != 0) return;   // waits a tick
        if (g_speech.firstStep)
            g_speech.firstStep = 0;
        else
            s++;
        DeskListSelect(s);
        g_typing.selectedIndex = s;
        if (DeskListText(s, entry, sizeof entry) < 0) entry[0] = 0;
        SetPendingWord(entry);
        SetRemainder(g_speech.pendingWord);   // the inline window follows the spoken word
        SpeakWord(g_speech.pendingWord, 1);
        return;
    }
    KillTimers(STOP_SPEAK_ALL_TIMER);
    DeskListSelect(0);
    g_typing.selectedIndex = 0;
    if (DeskListText(0, entry, sizeof entry) >= 0) SetRemainder(entry);
}

void SpeechTimerTick(int id) {
    // Keys typed before the tick come first, and the texts queued before it, in order.
    RouteDrain();
    SpeechHandOver();
    if (id == IDT_SPEAK_RETRY && g_speech.retryRunning) RetryTick();
    if (id == IDT_SPEAK_NEXT && g_speech.speakAllRunning) {
        RouteUiBegin();
        SpeakAllTick();
        RouteUiEnd();
    }
    SpeechHandOver();
}

int StartSpeechProgram(void) {
    if (DeskSpeechWindowExists()) return 1;   // already running: no start, no wait, no probe
    // Only by its full path in our own folder: a bare name would be searched for along the
    // path, where anyone could have left a TALVERO.exe. A path cut short would name another.
    static const char kProgram[] = "TALVERO.exe";
    char path[PATH_CAPACITY];
    int folder = CopyText(path, g_programFolder);
    if (folder == 0 || AppendText(path, kProgram) != folder + (int)sizeof kProgram - 1) return 0;
    DeskStartProgram(path, g_programFolder);
    DeskSleep(SPEECH_START_WAIT_MS);
    long answer;
    return Ask(SPEECH_READY, 0, &answer) == ASKED_ANSWERED && answer != 0;
}

void CloseSpeechProgram(void) { DeskCloseSpeechWindow(); }
