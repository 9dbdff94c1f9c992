// The speech bridge as the rest of the typing assistant calls it. Portable. Until the bridge
// to the speech program is built, nothing is spoken.
#pragma once

enum { PENDING_WORD_CAPACITY = 400 };

struct SpeechState {
    char pendingWord[PENDING_WORD_CAPACITY];   // what the retry and speak-all steps speak
    int firstStep;
};

extern SpeechState g_speech;

// Speaks text (single not 0), or starts a speak-all run (single 0 with SpeakAll on).
// 1 when handed over, else 0.
int SpeakWord(const char* text, int single);
// Copies text into the pending word (cut at 399 characters).
void SetPendingWord(const char* text);
// Sets the pending word to two texts one after the other.
void SetPendingWord2(const char* first, const char* second);
// IDT_SPEAK_RETRY and IDT_SPEAK_NEXT ticks.
void SpeechTimerTick(int id);
