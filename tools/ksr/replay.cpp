// The simulated user and the replay behind the keystroke-savings tool (see replay.h).
#include "tools/ksr/replay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/state/settings.h"
#include "app/typing/context.h"
#include "app/typing/typing_core.h"
#include "app/typing/fake_desktop.h"
#include "shared/bounded.h"
#include "shared/lexora_protocol.h"
#include "store/vocabank.h"

enum {
    // The document is flushed once it holds this much text that matches: the fake
    // application's document is one fixed buffer, and the engine never reads it.
    FLUSH_LENGTH = 512,
    VK_END = 35
};

static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
static int Same(int a, int b) { return Lower((unsigned char)a) == Lower((unsigned char)b); }

static int SameText(const char* a, const char* b, int n) {
    for (int i = 0; i < n; i++)
        if (!Same(a[i], b[i])) return 0;
    return 1;
}

int KsrIsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int KsrIsMovedMark(int c) { return c == '.' || c == ',' || c == ';' || c == '?' || c == '!'; }

int KsrWordEnd(const std::string& text, int start) {
    int n = (int)text.size();
    int end = start;
    while (end < n && KsrIsLetter(text[end])) {
        end++;
        // An apostrophe belongs to the word only with a letter after it.
        if (end + 1 < n && text[end] == '\'' && KsrIsLetter(text[end + 1])) end++;
    }
    return end;
}

int KsrIsWordStart(const std::string& text, int start) {
    if (start < 0 || start >= (int)text.size() || !KsrIsLetter(text[start])) return 0;
    if (start == 0) return 1;
    char before = text[start - 1];
    return !KsrIsLetter(before) && before != '\'';
}

KsrText KsrNormalise(const std::string& raw, int fortunes) {
    KsrText out;
    int pendingSpace = 0;
    size_t i = 0;
    while (i < raw.size()) {
        size_t lineEnd = raw.find('\n', i);
        if (lineEnd == std::string::npos) lineEnd = raw.size();
        std::string line = raw.substr(i, lineEnd - i);
        i = lineEnd + 1;
        pendingSpace = 1;   // a line break is typed as a space
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (fortunes && line == "%") continue;
        for (char ch : line) {
            unsigned char c = (unsigned char)ch;
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
                pendingSpace = 1;
                continue;
            }
            if (c < 33 || c > 126 || FakeUsKey(c) < 0) {
                out.dropped++;
                continue;
            }
            if (pendingSpace && !out.text.empty()) out.text += ' ';
            pendingSpace = 0;
            out.text += (char)c;
        }
    }
    return out;
}

std::unordered_set<std::string> KsrLoadVocabulary(const std::string& folder) {
    std::unordered_set<std::string> words;
    for (char letter = 'A'; letter <= 'Z'; letter++) {
        std::ifstream in(folder + "/" + letter + ".TXT", std::ios::binary);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            if (++number <= 3) continue;   // the header
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t space = line.rfind(' ');
            if (space == std::string::npos || space == 0) continue;
            std::string word = line.substr(0, space);
            for (char& c : word) c = (char)Lower((unsigned char)c);
            words.insert(word);
        }
    }
    return words;
}

static std::string LowerWord(const std::string& text, int start, int end) {
    std::string word = text.substr(start, end - start);
    for (char& c : word) c = (char)Lower((unsigned char)c);
    return word;
}

KsrShare KsrVocabularyShare(const std::string& text, const std::unordered_set<std::string>& vocabulary) {
    KsrShare share;
    for (int i = 0; i < (int)text.size(); i++) {
        if (!KsrIsWordStart(text, i)) continue;
        int end = KsrWordEnd(text, i);
        share.words++;
        if (vocabulary.count(LowerWord(text, i, end))) share.known++;
        i = end - 1;
    }
    return share;
}

long KsrCeilingKeys(const std::string& text, const std::unordered_set<std::string>& vocabulary) {
    long keys = 0;
    int n = (int)text.size();
    for (int i = 0; i < n; i++) {
        if (KsrIsWordStart(text, i)) {
            int end = KsrWordEnd(text, i);
            if (vocabulary.count(LowerWord(text, i, end))) {
                int spaced = end < n && text[end] == ' ';
                int typed = end - i + spaced;
                keys += typed < 2 ? typed : 2;
                i = end - 1 + spaced;
                continue;
            }
        }
        keys++;
    }
    return keys;
}

static int IsWordEntry(const std::string& entry) {
    if (entry.empty() || entry[0] == '-') return 0;
    return entry.find("==") == std::string::npos;
}

std::string KsrJoinSuffix(const std::string& entry, const std::string& suffix) {
    // The engine's own rules: the keys it would type after this entry, played on its text.
    char saved[WORD_CAPACITY];
    CopyText(saved, g_typing.lastCompletion);
    CopyText(g_typing.lastCompletion, entry.c_str());
    char keys[SEQUENCE_CAPACITY];
    SuffixKeys(suffix.c_str() + (suffix[0] == '-'), keys, sizeof keys);
    CopyText(g_typing.lastCompletion, saved);
    std::string word = entry;
    if (g_settings.InsertSpaceAtEnd) word += ' ';
    for (int i = 0; keys[i];) {
        if (keys[i] == '%' && keys[i + 1] == '%') {
            int code = atoi(std::string(keys + i + 2, 3).c_str());
            i += 5;
            if (code == VK_CODE_BACK && !word.empty()) word.pop_back();
            else if (code != VK_CODE_LSHIFT) return "";   // a key that types no letter
            continue;
        }
        word += (char)Lower((unsigned char)keys[i]);
        i++;
    }
    return word;
}

KsrAction KsrChoose(const std::string& text, int start, int next, int end,
                    const std::vector<std::string>& page, int useNumbers, int spaceCost,
                    const std::vector<std::string>* suffixPage) {
    KsrAction best;
    int n = (int)text.size();
    int length = end - start;
    int after = end < n ? (unsigned char)text[end] : 0;
    int typeCost = (end - next) + (after == ' ' ? spaceCost : 0);
    // The completion types a space: the text must have one there, or a mark that the
    // engine moves in front of it and that a space follows; otherwise a Backspace.
    int fix = 1;
    if (after == ' ') fix = 0;
    else if (KsrIsMovedMark(after) && end + 1 < n && text[end + 1] == ' ') fix = 0;
    int bestCost = typeCost + 1;   // on a tie the word is taken, as it is learnt then
    const char* word = text.c_str() + start;
    for (int j = 0; j < (int)page.size(); j++) {
        const std::string& entry = page[j];
        if (!IsWordEntry(entry)) continue;
        int choice = useNumbers ? 1 : j + 1;
        if ((int)entry.size() == length && SameText(entry.c_str(), word, length) && choice + fix < bestCost) {
            best.kind = useNumbers ? KSR_NUMBER : KSR_ARROWS;
            best.index = j;
            best.keys = choice;
            best.suffix = -1;
            bestCost = choice + fix;
        }
        // The entry's remainder is typed after the letters typed, so it must be as long.
        if (!suffixPage || (int)entry.size() < next - start) continue;
        for (int k = 0; k < (int)suffixPage->size(); k++) {
            std::string joined = KsrJoinSuffix(entry, (*suffixPage)[k]);
            int cost = choice + (useNumbers ? 1 : k + 1) + fix;
            if ((int)joined.size() == length && SameText(joined.c_str(), word, length) && cost < bestCost) {
                best.kind = useNumbers ? KSR_NUMBER : KSR_ARROWS;
                best.index = j;
                best.keys = cost - fix;
                best.suffix = k;
                bestCost = cost;
            }
        }
    }
    return best;
}

double KsrSavings(long keysWith, long keysWithout) {
    if (keysWithout <= 0) return 0;
    return 1.0 - (double)keysWith / (double)keysWithout;
}

// --- The replay ---------------------------------------------------------------------------

static int g_trace;
void KsrSetTrace(int on) { g_trace = on; }

static std::string* g_keyLog;
void KsrSetKeyLog(std::string* log) { g_keyLog = log; }

// What the user did and why, on standard error, for finding where savings are lost.
static void Trace(const char* what, const std::string& text, int at) {
    if (!g_trace) return;
    int from = at - 25 > 0 ? at - 25 : 0;
    fprintf(stderr, "%-10s %7d [%s|%s] word \"%s\" list %s\n", what, at, text.substr(from, at - from).c_str(),
            text.substr(at, 15).c_str(), g_typing.currentWord, FakeListText());
}

struct Replay {
    const std::string* text;
    std::vector<char> completed;   // letters typed by a completion: their case may differ
    int base;                      // text offset of the document's first character
    int suffixUser;
    int visibleEntries;            // KsrSettings::visibleEntries
    int shiftEarly;                // KsrSettings::shiftEarly
    std::vector<std::string> suffixPage;   // the suffix list as a completion offers it
    int pendingSuffix;             // the suffix entry to choose next, or -1
    int shiftSincePause;           // Shift was let go since the user last waited
    int restedForNextWords;        // the user let the keyboard rest for the next words to show
    KsrCounts counts;
};

static void UserKey(int vk, int down) {
    if (g_keyLog) *g_keyLog += std::to_string(vk) + (down ? " down\n" : " up\n");
    FakeKeyEvent(vk, down);
}

// One key as the user presses it; Shift is held around it when asked and not counted, and
// the Shift hold-off is let run out as it does at a usual typing pace. The replay's clock
// stands still between keys, so before a digit (which the hold-off turns into text) the user
// also waits, as a person who has just typed a capital does before a number key.
static void Press(Replay& r, int vk, int shift) {
    if (vk >= '0' && vk <= '9' && !shift && r.shiftSincePause) {
        if (g_keyLog) *g_keyLog += "pause\n";
        FakeAdvance(KSR_PAUSE_MS);
        r.shiftSincePause = 0;
        r.counts.pauses++;
    }
    if (shift) UserKey(VK_CODE_LSHIFT, 1);
    UserKey(vk, 1);
    if (shift && r.shiftEarly) UserKey(VK_CODE_LSHIFT, 0);
    UserKey(vk, 0);
    if (shift) {
        if (!r.shiftEarly) UserKey(VK_CODE_LSHIFT, 0);
        FakeAdvance(SHIFT_HOLD_OFF_MS);   // the user's pace lets the Shift hold-off run out
        r.shiftSincePause = 1;
    }
    r.counts.keysWith++;
}

// How many of count entries the list lets the user see: a horizontal list shows the columns
// that begin inside its width, a vertical one all its entries; visibleEntries (when above 0)
// says instead.
static int VisibleEntries(const Replay& r, int count) {
    int shown = count;
    if (r.visibleEntries > 0) return shown < r.visibleEntries ? shown : r.visibleEntries;
    if (g_fake.listHorizontal && g_fake.listColumnWidth > 0) {
        int columns = (g_fake.listWidth + g_fake.listColumnWidth - 1) / g_fake.listColumnWidth;
        if (columns < shown) shown = columns;
    }
    return shown;
}

static void TypeChar(Replay& r, int c) {
    int key = FakeUsKey(c);
    Press(r, key & 0xFF, (key & 0x100) != 0);
    if (KsrIsLetter(c)) r.counts.letters++;
    else r.counts.marks++;
}

static std::string ListEntry(int index) {
    char entry[ENTRY_CAPACITY];
    if (DeskListText(index, entry, sizeof entry) < 0) return "";
    return entry;
}

// The first offset where the document differs from the text by more than the case of a
// completed letter, or -1.
static int CheckDocument(const Replay& r) {
    const std::string& text = *r.text;
    int length = (int)strlen(g_fake.document);
    for (int i = 0; i < length; i++) {
        int at = r.base + i;
        if (at >= (int)text.size()) return at;
        char have = g_fake.document[i], want = text[at];
        if (have == want) continue;
        if (r.completed[at] && Same(have, want)) continue;
        return at;
    }
    return -1;
}

static void Diverge(Replay& r, int at, const char* why) {
    const std::string& text = *r.text;
    r.counts.diverged = 1;
    r.counts.divergedAt = at;
    std::string document = g_fake.document;
    if (document.size() > 40) document = document.substr(document.size() - 40);
    int from = at - 30 > 0 ? at - 30 : 0;
    r.counts.divergedText = std::string(why) + ": the document ends \"" + document + "\", the text reads \"" +
                            text.substr(from, at - from) + "|" + text.substr(at, 20) + "\"";
}

// The engine still takes the last key as the end of a completion, and moves a mark typed
// now in front of the completion's space. The user sees it by the suffix list still on
// show; keys the engine ignores (an unshifted 1) leave it so.
static int JustCompleted(void) { return g_typing.justCompleted; }

// Space or a digit would choose an entry: End hides the list first and moves nothing,
// the caret being at the end of the text already.
static void Dismiss(Replay& r, int at) {
    Trace("dismiss", *r.text, at);
    Press(r, VK_END, 0);
    r.counts.dismissals++;
}

// Chooses entry index of the page on show.
static void ChooseEntry(Replay& r, int index) {
    if (g_settings.UseNumbers) {
        Press(r, '1' + index, 0);
        r.counts.choices++;
        return;
    }
    // From the entry the engine selected: the word typed in full when the page holds it.
    int forward = g_settings.HorizontalList ? VK_CODE_RIGHT : VK_CODE_DOWN;
    int back = g_settings.HorizontalList ? VK_CODE_LEFT : VK_CODE_UP;
    int from = g_typing.selectedIndex;
    int moves = 0;
    for (int at = from; at < index; at++, moves++) Press(r, forward, 0);
    for (int at = from; at > index; at--, moves++) Press(r, back, 0);
    Press(r, g_settings.LexoraKey, 0);
    r.counts.choices += moves + 1;
}

// Completes the word being typed when it is on the page and that saves keys; 0 when the
// user types on.
static int TryCompletion(Replay& r, int p) {
    const std::string& text = *r.text;
    int k = (int)strlen(g_typing.currentWord);
    int start = p - k;
    if (k == 0 || start < 0 || !KsrIsWordStart(text, start) || !SameText(g_typing.currentWord, text.c_str() + start, k))
        return 0;
    int end = KsrWordEnd(text, start);
    if (end < p) return 0;
    std::vector<std::string> page;
    int visible = VisibleEntries(r, DeskListCount());
    for (int i = 0; i < visible; i++) page.push_back(ListEntry(i));
    // The suffix list comes in the same list, so as many of its entries show.
    std::vector<std::string> suffixes(r.suffixPage.begin(),
                                      r.suffixPage.begin() + VisibleEntries(r, (int)r.suffixPage.size()));
    int spaceCost = 1;
    if (p == end && g_settings.LexoraKey == VK_CODE_SPACE) {
        std::string selected = ListEntry(g_typing.selectedIndex);
        int same = (int)selected.size() == k && SameText(selected.c_str(), g_typing.currentWord, k);
        spaceCost = same ? 1 : 2;
    }
    KsrAction action = KsrChoose(text, start, p, end, page, g_settings.UseNumbers, spaceCost,
                                 r.suffixUser ? &suffixes : nullptr);
    if (action.kind == KSR_TYPE) return 0;
    Trace(action.suffix >= 0 ? "stem" : action.kind == KSR_NUMBER ? "number" : "arrows", text, p);
    ChooseEntry(r, action.index);
    r.counts.completions++;
    r.pendingSuffix = action.suffix;
    for (int i = p; i < end; i++) r.completed[i] = 1;
    return 1;
}

// Before its first letter: the word is one of the next words on show, and its number key
// costs less than typing it. A word the text has with a capital is not taken in lower case.
static int TryPrediction(Replay& r, int p) {
    const std::string& text = *r.text;
    if (!g_typing.predicting || !g_settings.UseNumbers || !KsrIsWordStart(text, p)) return 0;
    int end = KsrWordEnd(text, p);
    std::vector<std::string> page;
    int visible = VisibleEntries(r, DeskListCount());
    for (int i = 0; i < visible; i++) {
        std::string entry = ListEntry(i);
        int upper = text[p] >= 'A' && text[p] <= 'Z';
        page.push_back(upper == (entry[0] >= 'A' && entry[0] <= 'Z') ? entry : "");
    }
    KsrAction action = KsrChoose(text, p, p, end, page, 1, 1);
    if (action.kind != KSR_NUMBER) return 0;
    Trace("predicted", text, p);
    if (r.restedForNextWords) {
        // Typed elsewhere, the keys wait there too: the next words show only after the rest.
        if (g_keyLog) *g_keyLog += "rest\n";
        r.restedForNextWords = 0;
    }
    ChooseEntry(r, action.index);
    r.counts.completions++;
    r.counts.predictions++;
    for (int i = p; i < end; i++) r.completed[i] = 1;
    return 1;
}

// Types the text's next character, minding the keys the engine takes while the list shows.
static void TypeNext(Replay& r, int c) {
    // The next words take only the number keys.
    int shown = DeskWindowVisible(DESK_MAIN_WINDOW) && !g_typing.predicting;
    if (c == ' ' && shown && g_settings.LexoraKey == VK_CODE_SPACE) {
        // Space completes the selected entry: harmless when that is the word as typed.
        const char* word = g_typing.currentWord;
        int k = (int)strlen(word);
        std::string selected = ListEntry(g_typing.selectedIndex);
        if (k > 0 && (int)selected.size() == k && SameText(selected.c_str(), word, k)) {
            TypeChar(r, c);
            return;
        }
        if (k > g_settings.MinAutoLearnLength) r.counts.learnedLost++;
        Dismiss(r, r.base + (int)strlen(g_fake.document));
    } else if (c >= '0' && c <= '9' && DeskWindowVisible(DESK_MAIN_WINDOW) && g_settings.UseNumbers) {
        Dismiss(r, r.base + (int)strlen(g_fake.document));
    } else if (KsrIsMovedMark(c) && JustCompleted()) {
        // The text has a space before the mark; right after a completion the engine would
        // move the mark in front of that space.
        Dismiss(r, r.base + (int)strlen(g_fake.document));
    }
    TypeChar(r, c);
}

// What the user does beyond the engine's settings, for the run that follows KsrPrepare.
static int g_suffixUser;
static int g_visibleEntries;
static int g_shiftEarly;

void KsrPrepare(const KsrSettings& settings) {
    ResetFakeDesktop();
    g_suffixUser = settings.suffixUser;
    g_visibleEntries = settings.visibleEntries;
    g_shiftEarly = settings.shiftEarly;
    g_settings.PredictNextWord = settings.predictNextWord;
    if (!settings.pairFolder.empty()) ContextLoad(settings.pairFolder.c_str(), nullptr);
    ContextSetEnabled(settings.context);
    g_settings.HowManyWords = settings.howManyWords;
    g_settings.UseNumbers = settings.useNumbers;
    g_settings.EnableAutoLearn = settings.learning;
    g_settings.MinAutoLearnLength = settings.minLearnLength;
    // As the shipped Lexora.ini has them: Backspace, the mark again, Space.
    FakeSetSetting("186", "%%008%%186%%032");
    FakeSetSetting("188", "%%008%%188%%032");
    FakeSetSetting("190", "%%008%%190%%032");
    FakeSetSetting("191", "%%008%%191%%032");
    FakeSetSetting("49", "%%008%%049%%032");
}

KsrCounts KsrReplay(const std::string& text, const KsrSettings& settings) {
    KsrPrepare(settings);
    return settings.blind ? KsrRunBlind(text) : KsrRun(text);
}

static void StartReplay(Replay& r, const std::string& text) {
    r.text = &text;
    r.completed.assign(text.size() + 1, 0);
    r.base = 0;
    r.suffixUser = g_suffixUser;
    r.visibleEntries = g_visibleEntries;
    r.shiftEarly = g_shiftEarly;
    r.pendingSuffix = -1;
    r.shiftSincePause = 0;
    r.restedForNextWords = 0;
    r.counts.keysWithout = (long)text.size();
}

// The document starts over empty; what it held is kept in counts.document.
static void FlushDocument(Replay& r, int base) {
    r.counts.document += g_fake.document;
    g_fake.document[0] = 0;
    g_fake.cursor = 0;
    r.base = base;
    FakeReportCaret();
}

KsrCounts KsrRun(const std::string& text) {
    Replay r;
    StartReplay(r, text);
    if (r.suffixUser) {
        // The store never re-orders the suffix list, so its page stays the same all along.
        char matches[MATCH_CAPACITY];
        GetWordList("-", MATCH_COUNT, 0, matches, sizeof matches, nullptr);
        const char* q = matches;
        while (*q && (int)r.suffixPage.size() < PageSize()) {
            const char* comma = strchr(q, ',');
            if (!comma) break;
            if (comma > q) r.suffixPage.push_back(std::string(q, comma - q));
            q = comma + 1;
        }
    }
    int n = (int)text.size();
    long limit = 4L * n + 100;   // an attentive user never needs this many
    int p = 0;   // the text offset the document has reached
    for (;;) {
        if (r.counts.keysWith > limit) {
            Diverge(r, p, "no progress");
            break;
        }
        if (r.pendingSuffix >= 0) {
            // Right after the entry: the suffix list is on show.
            int k = r.pendingSuffix;
            r.pendingSuffix = -1;
            if (DeskWindowVisible(DESK_MAIN_WINDOW) && ListEntry(k) == r.suffixPage[k]) {
                Trace("suffix", text, r.base + (int)strlen(g_fake.document));
                ChooseEntry(r, k);
                continue;
            }
        }
        const char* document = g_fake.document;
        int length = (int)strlen(document);
        int m = 0;
        while (m < length && r.base + m < n && Same(document[m], text[r.base + m])) m++;
        p = r.base + m;
        if (m < length) {
            // One space too many: the completion's, or the one the engine adds after a mark.
            if (m == length - 1 && document[m] == ' ') {
                if (p < n && JustCompleted() && KsrIsMovedMark(text[p])) {
                    TypeChar(r, text[p]);   // the engine puts it in front of the space
                } else {
                    Trace("backspace", text, p);
                    Press(r, VK_CODE_BACK, 0);
                    r.counts.fixes++;
                }
                continue;
            }
            Diverge(r, p, "unexpected text");
            break;
        }
        if (m >= FLUSH_LENGTH || p == n) {
            int wrong = CheckDocument(r);
            if (wrong >= 0) {
                Diverge(r, wrong, "wrong letters");
                break;
            }
            if (p == n) break;
            FlushDocument(r, p);
        }
        // The attentive user looks at the next words too: they show once the keyboard rests.
        r.restedForNextWords = 0;
        if (FakeTimerRunning(IDT_PREDICT)) {
            FakeAdvance(PREDICTION_DELAY_MS);
            r.restedForNextWords = 1;
        }
        if (DeskWindowVisible(DESK_MAIN_WINDOW) && (TryCompletion(r, p) || TryPrediction(r, p))) continue;
        TypeNext(r, (unsigned char)text[p]);
    }
    r.counts.document += g_fake.document;
    StopLearning();
    return r.counts;
}

// --- The blind typist --------------------------------------------------------------------

// The word typed before offset at: from the last space on, without the opening marks, as the
// engine starts a word at its first letter or digit.
static std::string TypedWord(const std::string& text, int at) {
    int start = at;
    while (start > 0 && text[start - 1] != ' ') start--;
    while (start < at && !IsWordByte((unsigned char)text[start])) start++;
    return text.substr(start, at - start);
}

static void Unsettled(Replay& r, int at, const char* why) {
    const std::string& text = *r.text;
    int from = at - 20 > 0 ? at - 20 : 0;
    r.counts.unsettled.push_back(std::to_string(at) + " [" + text.substr(from, at - from) + "|" + text.substr(at, 10) +
                                 "]: " + why);
}

// What the rules make of a Space typed after word while its page is on show; 1 when that
// Space completes (so the suffix list follows).
static int SpaceOnPage(Replay& r, int at, const std::string& word) {
    std::string& rules = r.counts.rulesText;
    int letters = 0;
    for (char ch : word) letters += KsrIsLetter((unsigned char)ch);
    if (!letters) {
        rules += ' ';   // no word: nothing to complete
        return 0;
    }
    int k = (int)word.size();
    for (int i = 0; i < DeskListCount(); i++) {
        std::string entry = ListEntry(i);
        if ((int)entry.size() == k && SameText(entry.c_str(), word.c_str(), k)) {
            rules += ' ';   // the word is its own entry: the completion adds only the space
            return 1;
        }
    }
    std::string first = ListEntry(0);
    if (IsWordEntry(first) && (int)first.size() > k && SameText(first.c_str(), word.c_str(), k)) {
        Trace("completes", *r.text, at);
        rules += first.substr(k);
        rules += ' ';
        return 1;
    }
    Unsettled(r, at, "Space while the page holds neither the word nor a word that goes on from it");
    rules += ' ';
    return 0;
}

KsrCounts KsrRunBlind(const std::string& text) {
    Replay r;
    StartReplay(r, text);
    std::string& rules = r.counts.rulesText;
    int markSpace = 0;    // the engine typed a space after a mark
    int completion = 0;   // the last key was a Space that completed
    int n = (int)text.size();
    for (int i = 0; i < n; i++) {
        int c = (unsigned char)text[i];
        // The next words on show take only the number keys: for every other key no list shows.
        int listed = DeskWindowVisible(DESK_MAIN_WINDOW);
        int shown = listed && !g_typing.predicting;
        int afterMark = markSpace, afterCompletion = completion;
        markSpace = completion = 0;
        if (c == ' ' && (afterMark || afterCompletion)) {
            // Absorbed: the space is there already.
        } else if (c == ' ' && shown && g_settings.LexoraKey == VK_CODE_SPACE) {
            completion = SpaceOnPage(r, i, TypedWord(text, i));
        } else if (KsrIsMovedMark(c) && afterCompletion) {
            Unsettled(r, i, "a mark typed right after a completion");
            rules += (char)c;
        } else if (KsrIsMovedMark(c) && shown) {
            rules += (char)c;
            rules += ' ';
            markSpace = 1;
        } else if (c >= '0' && c <= '9' && listed && g_settings.UseNumbers) {
            Unsettled(r, i, "a digit typed while the list shows");
            rules += (char)c;
        } else {
            rules += (char)c;
        }
        // The document starts over only where the engine can take nothing back from it: before
        // a letter typed with no list on show.
        int length = (int)strlen(g_fake.document);
        if (length >= FLUSH_LENGTH && KsrIsLetter(c) && !shown && !JustCompleted()) FlushDocument(r, 0);
        if (strlen(g_fake.document) + 8 >= (size_t)FAKE_DOCUMENT_CAPACITY) {
            Diverge(r, i, "the document is full");
            break;
        }
        TypeChar(r, c);
    }
    r.counts.document += g_fake.document;
    StopLearning();
    return r.counts;
}
