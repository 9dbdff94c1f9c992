// The speech bridge's calls, doing nothing but keep the pending word until the bridge to the
// speech program exists.
#include "app/typing/speech.h"

#include "shared/bounded.h"

SpeechState g_speech;

int SpeakWord(const char*, int) { return 0; }

void SetPendingWord(const char* text) { CopyText(g_speech.pendingWord, text); }

void SetPendingWord2(const char* first, const char* second) {
    CopyText(g_speech.pendingWord, first);
    AppendText(g_speech.pendingWord, second);
}

void SpeechTimerTick(int) {}
