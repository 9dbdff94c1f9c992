// Completion output: everything the assistant adds to or removes from the document is typed
// as injected keystrokes, written first as a key sequence ("%%ddd" stands for a key code).
#include <cstdlib>
#include <cstring>

#include "app/state/settings.h"
#include "app/typing/desktop.h"
#include "app/typing/typing_core.h"
#include "app/typing/key_router.h"
#include "app/typing/speech.h"
#include "shared/bounded.h"
#include "shared/key_codes.h"
#include "shared/text.h"

static int IsDigit(char c) { return c >= '0' && c <= '9'; }

static int IsEscape(const char* p) {
    return p[0] == '%' && p[1] == '%' && IsDigit(p[2]) && IsDigit(p[3]) && IsDigit(p[4]);
}

int IsSuffixEntry(const char* entry) { return entry[0] == '-'; }

int IsAbbreviationEntry(const char* entry) {
    for (int i = 1; i <= 3; i++) {
        // Stop at the end of the text so short entries are never read past.
        if (!entry[i - 1] || !entry[i]) return 0;
        if (entry[i] == '=' && entry[i + 1] == '=') return 1;
    }
    return 0;
}

int InjectKeys(const char* sequence) {
    if (!sequence || !sequence[0]) return 0;
    char text[SEQUENCE_CAPACITY];
    int length = CopyText(text, sequence);
    DeskUpperCase(text);

    // Each element gives at most a key-down, a key-up and the release of the modifiers
    // pending before it.
    DeskKey* keys = (DeskKey*)malloc(sizeof(DeskKey) * (size_t)(3 * length + 8));
    if (!keys) return 0;
    int count = 0;
    int pending[8], pendingCount = 0;
    for (int i = 0; i < length;) {
        int vk;
        if (IsEscape(text + i)) {
            vk = (text[i + 2] - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0');
            i += 5;
            if (vk > 255) continue;   // no such key: an edited text, typed as nothing
        } else {
            vk = (unsigned char)text[i];
            i++;
        }
        keys[count++] = DeskKey{vk, 0, 0};
        if (IsModifierKey(vk)) {
            // Modifiers in a row are all held for the next key; any left at the end are
            // released there, so every element gives exactly one key-up.
            if (pendingCount < 8) pending[pendingCount++] = vk;
            else keys[count++] = DeskKey{vk, 1, 0};
            continue;
        }
        keys[count++] = DeskKey{vk, 1, 0};
        while (pendingCount > 0) keys[count++] = DeskKey{pending[--pendingCount], 1, 0};
    }
    while (pendingCount > 0) keys[count++] = DeskKey{pending[--pendingCount], 1, 0};
    int injected = 0;
    if (count > 0) injected = SendOwnKeys(keys, count);
    free(keys);
    return injected;
}

int TextToKeys(const char* text, char* out, int capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    int length = 0;
    for (int i = 0; text[i];) {
        if (text[i] == '%' && text[i + 1] == '%') {
            // An escape written in an entry (%%013 for Enter) is typed as its key.
            char escape[6];
            int n = 0;
            while (n < 5 && text[i + n]) { escape[n] = text[i + n]; n++; }
            escape[n] = 0;
            if (!AppendWhole(out, capacity, &length, escape)) break;
            i += n;
            continue;
        }
        int key = DeskKeyForChar((unsigned char)text[i]);
        i++;
        if (key < 0 || (key & 0xFF) == 0) continue;   // the layout cannot type it
        char vk[2] = {(char)(key & 0xFF), 0};
        if ((key & 0x100) && !AppendWhole(out, capacity, &length, KEYS_SHIFT)) break;
        if (!AppendWhole(out, capacity, &length, vk)) break;
    }
    return length;
}

static int IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
static int IsConsonant(char c) { return c >= 'a' && c <= 'z' && !IsVowel(c); }
static char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// How a suffix joins the completed word, as English spells it: the number of the word's
// last letters taken back, the letters typed in their place (*replacement) and the part of
// the suffix typed after them (*rest).
static int JoinSuffix(const char* word, const char* suffix, const char** replacement, const char** rest) {
    int last = (int)strlen(word);
    char c = last > 0 ? Lower(word[last - 1]) : 0;
    char before = last > 1 ? Lower(word[last - 2]) : 0;
    char f = Lower(suffix[0]);
    *replacement = "";
    *rest = suffix;
    if (c == 'y' && f != 'i' && IsConsonant(before)) {
        // carry + s: carries; happy + ness: happiness; but play + ed stays played.
        *replacement = strcmp(suffix, "s") == 0 ? "ie" : "i";
        return 1;
    }
    if (c == 'e' && IsVowel(f)) {
        if (before != 'e') return 1;   // make + ing: making
        if (f == 'e') *rest = suffix + 1;   // agree + ed: agreed; see + ing stays seeing
    }
    return 0;
}

int SuffixKeys(const char* suffix, char* out, int capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    int length = 0;
    if (g_settings.InsertSpaceAtEnd) AppendWhole(out, capacity, &length, KEYS_BACKSPACE);   // the completion's space
    const char* replacement;
    const char* rest;
    int back = JoinSuffix(g_typing.lastCompletion, suffix, &replacement, &rest);
    for (int i = 0; i < back; i++) AppendWhole(out, capacity, &length, KEYS_BACKSPACE);
    AppendWhole(out, capacity, &length, replacement);
    return length + TextToKeys(rest, out + length, capacity - length);
}

void CompleteWith(const char* chosen, int source) {
    char entry[ENTRY_CAPACITY];
    CopyText(entry, chosen);
    char keys[SEQUENCE_CAPACITY];
    int abbreviation = !IsSuffixEntry(entry) && IsAbbreviationEntry(entry);
    if (IsSuffixEntry(entry)) {
        g_typing.suffixCompleted = 1;
        SuffixKeys(g_typing.remainder, keys, sizeof keys);
        // The last completion follows the document: what the suffix took back and typed.
        const char* replacement;
        const char* rest;
        CopyText(g_typing.suffixBase, g_typing.lastCompletion);
        CopyText(g_typing.suffixBasePrefix, g_typing.lastPrefix);
        int back = JoinSuffix(g_typing.lastCompletion, g_typing.remainder, &replacement, &rest);
        int kept = (int)strlen(g_typing.lastCompletion) - back;
        g_typing.lastCompletion[kept > 0 ? kept : 0] = 0;
        AppendText(g_typing.lastCompletion, replacement);
        AppendText(g_typing.lastCompletion, rest);
        CopyText(g_typing.lastPrefix, entry);
    } else {
        TextToKeys(g_typing.remainder, keys, sizeof keys);
        CopyText(g_typing.lastCompletion, entry);
        CopyText(g_typing.lastPrefix, g_typing.currentWord);
    }
    if (abbreviation) {
        int typed = (int)strlen(g_typing.currentWord);
        for (int i = 0; i < typed; i++) InjectKeys(KEYS_BACKSPACE);
        CopyText(g_typing.lastCompletion, g_typing.remainder);
        CopyText(g_typing.lastPrefix, g_typing.currentWord);
    }

    g_typing.abbreviationCompleted = abbreviation;
    if (IsSuffixEntry(entry)) {
        CopyText(g_typing.previousWord, g_typing.lastCompletion);
        DeskUpperCase(g_typing.previousWord);
    }
    // A suffix is no word of its own, and what it made of the word is not learned either. An
    // abbreviation learns its entry: the typed letters and the expansion make no word.
    if (!IsSuffixEntry(entry)) {
        char word[WORD_CAPACITY];
        if (source == FROM_KEYBOARD || abbreviation) {
            CopyText(word, entry);
        } else {
            CopyText(word, g_typing.currentWord);
            AppendText(word, g_typing.remainder);
        }
        Learn(word);
    }

    HideList();
    InjectKeys(keys);
    if (g_settings.InsertSpaceAtEnd) InjectKeys(KEYS_SPACE);
    g_typing.justCompleted = 1;
    if (g_settings.SpeakEnabled) {
        SetPendingWord(entry);
        if (g_settings.SpeakOnComplete) SpeakWord(g_speech.pendingWord, 1);
    }
    if (abbreviation) g_typing.previousWord[0] = 0;   // many words: no pair counts for them
    // The next words take the suffixes' place, where there are any: after the completion's
    // space, which is where the next word begins.
    if (!g_settings.InsertSpaceAtEnd || !ShowPredictions()) OfferSuffixes(source);
    g_typing.spaceAdded = g_settings.InsertSpaceAtEnd != 0;   // after the offer, which is a key of its own
}

void OfferSuffixes(int source) {
    if (!g_settings.ShowSuffixes || g_typing.suffixCompleted) return;
    if (source == FROM_KEYBOARD) g_typing.doNotInterrupt = 1;
    g_typing.anchorPending = 0;   // the suffix list shows where the word's list was
    // Looked up now, whatever is queued: the word is emptied right after.
    int more = g_typing.moreKeysQueued;
    g_typing.moreKeysQueued = 0;
    g_typing.offeringSuffixes = 1;
    HandleKey(VK_CODE_MINUS, 0, KEY_DOWN);
    g_typing.offeringSuffixes = 0;
    g_typing.moreKeysQueued = more;
    g_typing.currentWord[0] = 0;
    g_typing.justCompleted = 1;
    g_typing.anchorPending = 1;
    if (source == FROM_KEYBOARD) g_typing.doNotInterrupt = 1;
}

// A suffix may have taken letters back (happy + ness = happiness): counting only its own
// letters would leave "happi". Deletes what differs from the word as it was completed, types
// the word's letters again and offers the suffixes anew.
static void UndoSuffix(void) {
    const char* base = g_typing.suffixBase;
    const char* now = g_typing.lastCompletion;
    int same = 0;
    while (base[same] && base[same] == now[same]) same++;
    char keys[SEQUENCE_CAPACITY];
    keys[0] = 0;
    int length = 0;
    int back = (int)strlen(now) - same + (g_settings.InsertSpaceAtEnd ? 1 : 0);
    for (int i = 0; i < back; i++) AppendWhole(keys, sizeof keys, &length, KEYS_BACKSPACE);
    length += TextToKeys(base + same, keys + length, (int)sizeof keys - length);
    if (g_settings.InsertSpaceAtEnd) AppendWhole(keys, sizeof keys, &length, KEYS_SPACE);
    InjectKeys(keys);   // our own keys never reach the engine: its state is set here
    CopyText(g_typing.lastCompletion, base);
    CopyText(g_typing.lastPrefix, g_typing.suffixBasePrefix);
    g_typing.suffixBase[0] = 0;
    g_typing.suffixCompleted = 0;
    g_typing.justCompleted = 1;
    OfferSuffixes(FROM_KEYBOARD);
}

// A Backspace of the undo: typed, and handed to the engine as if the user had typed it, so
// the word shrinks back to the typed letters with their matches.
static void UndoBackspace(int last) {
    InjectKeys(KEYS_BACKSPACE);
    int more = g_typing.moreKeysQueued;
    g_typing.moreKeysQueued = !last;   // only the last one's word needs its matches
    HandleKey(VK_CODE_BACK, 0, KEY_DOWN);
    HandleKey(VK_CODE_BACK, 0, KEY_UP);
    g_typing.moreKeysQueued = more;
}

// An expansion took back the letters typed: all of it goes, and those letters come back,
// with their matches.
static void UndoAbbreviation(void) {
    char keys[SEQUENCE_CAPACITY];
    keys[0] = 0;
    int length = 0;
    int back = (int)strlen(g_typing.lastCompletion) + (g_settings.InsertSpaceAtEnd ? 1 : 0);
    for (int i = 0; i < back; i++) AppendWhole(keys, sizeof keys, &length, KEYS_BACKSPACE);
    length += TextToKeys(g_typing.lastPrefix, keys + length, (int)sizeof keys - length);
    InjectKeys(keys);
    g_typing.justCompleted = 0;
    g_typing.abbreviationCompleted = 0;
    g_typing.spaceAdded = 0;
    g_typing.anchorPending = 0;   // the list goes back where the word began
    g_typing.typing = 1;
    CopyText(g_typing.currentWord, g_typing.lastPrefix);
    LookUpCurrentWord();
    if (FillPage(1, PageSize()) > 0) {
        PlaceFilledList();
        if (g_settings.ShowInline) DeskShowWindow(DESK_INLINE_WINDOW, 1);
        char entry[ENTRY_CAPACITY];
        if (DeskListText(0, entry, sizeof entry) >= 0) SetRemainder(entry);
    }
}

void UndoCompletion(void) {
    g_typing.spaceAdded = 0;
    CopyText(g_typing.previousWord, g_typing.wordBeforeLast);
    if (g_typing.abbreviationCompleted) return UndoAbbreviation();
    if (g_typing.suffixCompleted && g_typing.suffixBase[0]) return UndoSuffix();
    int k = (int)strlen(g_typing.lastCompletion) - (int)strlen(g_typing.lastPrefix);
    int total = k + (g_settings.InsertSpaceAtEnd ? 1 : 0);
    for (int i = 0; i < total; i++) UndoBackspace(i == total - 1);
    g_typing.justCompleted = 0;
    g_typing.suffixCompleted = 0;
}

void FixPunctuation(int vk, int shifted) {
    vk &= 0xFFFF;
    char name[8];
    FormatDecimal(vk, name, sizeof name);
    char mark[8] = "%%";   // the mark's own escape
    char code[4] = {(char)('0' + vk / 100 % 10), (char)('0' + vk / 10 % 10), (char)('0' + vk % 10), 0};
    AppendText(mark, code);
    // A sequence never stored (an INI start is not seeded) would leave only the Backspace
    // and lose the mark: it then falls back to the seeded one, the mark again and a space.
    char fallback[32] = KEYS_BACKSPACE;
    AppendText(fallback, mark);
    AppendText(fallback, KEYS_SPACE);
    char stored[REMAINDER_CAPACITY];
    // An empty one asks for nothing: its lone Backspace would only delete the mark.
    int storedLength = DeskReadTextSetting(name, fallback, stored, sizeof stored);
    if (storedLength <= 0) return;
    char keys[SEQUENCE_CAPACITY];
    keys[0] = 0;
    int length = 0;
    if (g_settings.InsertSpaceAtEnd) AppendWhole(keys, sizeof keys, &length, KEYS_BACKSPACE);
    // A mark typed with Shift ("?", "!") is typed again with it: by the time our keys arrive the
    // user has often let Shift go, and the key alone would give "/" or "1".
    for (int k = 0; k < storedLength;) {
        int isMark = strncmp(stored + k, mark, 5) == 0;
        int afterShift = length >= 5 && (strncmp(keys + length - 5, KEYS_SHIFT, 5) == 0 ||
                                         strncmp(keys + length - 5, "%%161", 5) == 0);
        if (shifted && isMark && !afterShift && !AppendWhole(keys, sizeof keys, &length, KEYS_SHIFT)) break;
        char piece[6] = {0};
        int n = isMark ? 5 : 1;
        for (int c = 0; c < n; c++) piece[c] = stored[k + c];
        if (!AppendWhole(keys, sizeof keys, &length, piece)) break;
        k += n;
    }
    InjectKeys(keys);
    g_typing.spaceAdded = storedLength >= 5 && strcmp(stored + storedLength - 5, KEYS_SPACE) == 0;
}
