// Background learning: finished words go to the word store on short-lived workers, at most
// five at a time, because rewriting a word file is too slow for the keyboard hook.
#include "app/state/settings.h"
#include "app/typing/context.h"
#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "shared/bounded.h"
#include "store/vocabank.h"

#include <cstring>

unsigned LearningWorker(void* argument) {
    LearnSlot* slot = (LearnSlot*)argument;
    if ((int)strlen(slot->word) > slot->minLength) TypedWord(slot->word);
    return 0;
}

static void StartWorker(LearnSlot* slot, const char* word) {
    CopyText(slot->word, word);
    slot->minLength = g_settings.MinAutoLearnLength;
    slot->thread = DeskStartThread(LearningWorker, slot);
}

// Whatever keeps a word from being learned keeps its pair from being learned too (a password
// field among them): this is the one place that decides for both.
// Neither words nor pairs are learned from a password field.
static int MayLearn(void) { return g_settings.EnableAutoLearn && !g_typing.privateField; }

void Learn(char* word) {
    // Marks typed after a word ("yes)", "warning:") are no part of it: the store would keep
    // them as words of their own.
    int length = (int)strlen(word);
    int marked = 0, sentenceEnd = 0;
    while (length > 0 && !IsWordByte((unsigned char)word[length - 1])) {
        char mark = word[--length];
        sentenceEnd |= mark == '.' || mark == '?' || mark == '!';
        word[length] = 0;
        marked = 1;
    }
    // Or a mark the engine let through without making it part of the word.
    if (g_typing.markAfterWord) marked = 1;
    if (g_typing.markAfterWord == MARK_SENTENCE) sentenceEnd = 1;
    g_typing.markAfterWord = 0;
    DeskUpperCase(word);
    int isWord = word[0] >= 'A' && word[0] <= 'Z';   // not digits, suffixes, marks, accents, nothing
    char before[WORD_CAPACITY];
    CopyText(before, g_typing.previousWord);
    CopyText(g_typing.wordBeforeLast, before);
    // A mark after the word ends a clause (the next word starts afresh) or a sentence (the next
    // word is a sentence's first).
    CopyText(g_typing.previousWord, isWord && !marked ? word : isWord && sentenceEnd ? CONTEXT_SENTENCE_START : "");
    if (!MayLearn()) return;
    if (!isWord) return;
    if (before[0]) ContextLearnPair(before, word);
    ContextStoreChanged(word);
    for (int i = 0; i < LEARN_SLOT_COUNT; i++) {
        if (!g_typing.slots[i].thread) {
            StartWorker(&g_typing.slots[i], word);
            return;
        }
    }
    void* threads[LEARN_SLOT_COUNT];
    for (int i = 0; i < LEARN_SLOT_COUNT; i++) threads[i] = g_typing.slots[i].thread;
    int ended = DeskFirstEndedThread(threads, LEARN_SLOT_COUNT);
    if (ended < 0) return;   // five workers busy: the word is dropped rather than wait
    DeskCloseThread(g_typing.slots[ended].thread);
    g_typing.slots[ended].thread = 0;
    StartWorker(&g_typing.slots[ended], word);
}

void StopLearning(void) {
    ContextFlush();
    // A worker cut off at program end could leave a word file half rewritten.
    for (int i = 0; i < LEARN_SLOT_COUNT; i++) {
        LearnSlot* slot = &g_typing.slots[i];
        if (!slot->thread) continue;
        DeskWaitThread(slot->thread);
        DeskCloseThread(slot->thread);
        slot->thread = 0;
    }
}
