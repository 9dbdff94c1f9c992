// prose_script (native): the key script of the prose typing benchmark and the text it must
// give. A simulated person types a prose text through the real typing engine over the fake
// desktop, with a scratch copy of the word lists: capitals with Shift, completions by number
// key and by Space whenever the wanted word is on the list, marks right after a completion,
// whole words and the space before them deleted with Backspace and typed again, a completion
// taken by mistake and undone with Escape, words the lists do not hold, and words of a
// letter whose word file is missing (Q.TXT is left out of the copy). Learning is off, so the
// outcome never depends on when a learning worker finishes.
// The person watches the document and knows what the engine does with each key: every key's
// expected effect is checked against the fake document, and the program stops at the first
// key that does something else (the engine changed under it, or this user is wrong).
// Usage: prose_script [--data DIR] [--scratch DIR] TEXT SCRIPT EXPECTED
//   SCRIPT: one event per line, "VK down", "VK down withheld" (the engine keeps the key from
//   the application: a Space or digit that completes), "VK up", or "wait MS shift" (before a
//   key that the Shift hold-off would change: wait until MS have passed since the last Shift
//   release was sent); "#" starts a comment. EXPECTED: the fake document after the script.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/settings.h"
#include "app/typing/fake_desktop.h"
#include "shared/lexora_protocol.h"
#include "store/vocabank.h"
#include "tools/ksr/replay.h"

#ifndef LEXORA_DATA_DIR
#define LEXORA_DATA_DIR "data"
#endif

enum {
    VK_BACK = 8, VK_ESCAPE = 27, VK_SPACE = 32, VK_LSHIFT = 160,
    MATCHES_ASKED = 18,     // what the engine asks the store for per lookup
    HOLD_OFF_WAIT_MS = 500, // the Shift hold-off is three 100 ms ticks; this leaves room
    // The fake document holds 4,000 characters; the text must fit with room to spare.
    TEXT_LIMIT = 3900
};

static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
static int IsWordByte(int c) { return c >= 0x80 || (c >= '0' && c <= '9') || KsrIsLetter(c); }

static int SameWord(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); i++)
        if (Lower((unsigned char)a[i]) != Lower((unsigned char)b[i])) return 0;
    return 1;
}

// The entries the list shows for a word: the first page of the store's answer, up to the
// first empty field, as the engine fills it.
static std::vector<std::string> Page(const std::string& word) {
    std::vector<std::string> page;
    char matches[2000];
    if (!GetWordList(word.c_str(), MATCHES_ASKED, 0, matches, sizeof matches, nullptr)) return page;
    int size = std::min(std::max(g_settings.HowManyWords, 1), (int)MATCHES_ASKED);   // as the engine pages
    const char* p = matches;
    while ((int)page.size() < size) {
        const char* comma = strchr(p, ',');
        std::string field = comma ? std::string(p, comma - p) : std::string(p);
        if (field.empty()) break;
        page.push_back(field);
        if (!comma) break;
        p = comma + 1;
    }
    return page;
}

static int IndexOf(const std::vector<std::string>& page, const std::string& word) {
    for (size_t i = 0; i < page.size(); i++)
        if (SameWord(page[i], word)) return (int)i;
    return -1;
}

// Deterministic choices, the same on every machine.
struct Chooser {
    unsigned state = 12345u;
    int Percent(int percent) {
        state = state * 1103515245u + 12345u;
        return (int)((state >> 16) % 100u) < percent;
    }
};

struct Counts {
    int presses = 0, shifts = 0, waits = 0, spaceCompletions = 0, numberCompletions = 0, marksAfterCompletion = 0,
        slips = 0, retyped = 0, commaFixes = 0, dismissals = 0, unmatchedWords = 0, missingFileWords = 0,
        withheld = 0;
};

// The person at the keyboard, and what they expect each key to do.
struct Typist {
    std::vector<std::string> script;
    Counts counts;
    Chooser chooser;
    // What the engine holds, as the person understands it.
    std::string document;
    std::string word;            // the engine's word
    std::vector<std::string> page;   // the list on show (when shown)
    int shown = 0;               // the list is on show
    int known = 1;               // shown and page are known (not after a completion in the hold-off)
    int stale = 0;               // the list shows the page of a longer word (a Backspace found none)
    int suffixes = 0;            // the page is the suffix list
    int completed = 0;           // the last key completed a word
    int typing = 0;
    std::string lastCompletion, lastPrefix;
    int holdOffUncertain = 0;    // a Shift was released and no wait has let the hold-off end
    std::string failure;
};

static Typist t;

static void Fail(const std::string& why) {
    if (t.failure.empty()) t.failure = why;
}

static void Key(int vk, int down, int withheld = 0) {
    FakeKeyEvent(vk, down);
    t.script.push_back(std::to_string(vk) + (down ? " down" : " up") + (withheld ? " withheld" : ""));
    if (down) t.counts.presses++;
    if (withheld) t.counts.withheld++;
}

static void Press(int vk, int withheld = 0) {
    Key(vk, 1, withheld);
    Key(vk, 0);
}

// The document must read as expected after every key.
static void Check(const char* what) {
    if (!t.failure.empty()) return;
    if (t.document == g_fake.document) return;
    std::string have = g_fake.document;
    size_t at = 0;
    while (at < have.size() && at < t.document.size() && have[at] == t.document[at]) at++;
    size_t from = at > 40 ? at - 40 : 0;
    Fail(std::string("after ") + what + " the document reads \"" + have.substr(from) + "\" where \"" +
         t.document.substr(from) + "\" was expected");
}

// Before a key whose meaning the hold-off changes (digits choose, marks are punctuation).
static void WaitForHoldOff(void) {
    if (!t.holdOffUncertain) return;
    t.script.push_back("wait " + std::to_string(HOLD_OFF_WAIT_MS) + " shift");
    t.counts.waits++;
    FakeAdvance(HOLD_OFF_WAIT_MS);   // the hold-off runs on the key events' clock
    t.holdOffUncertain = 0;
}

static void Hide(void) {
    t.shown = 0;
    t.known = 1;
    t.stale = 0;
    t.suffixes = 0;
    t.word.clear();
    t.page.clear();
    t.typing = 0;
}

static int OnlyMarks(const std::string& w) {
    if (w.empty()) return 0;
    for (char c : w)
        if (IsWordByte((unsigned char)c)) return 0;
    return 1;
}

// One character's key, with Shift held around it when the layout needs it.
static void PressCharacter(int key) {
    int shifted = (key & 0x100) != 0;
    if (shifted) {
        Key(VK_LSHIFT, 1);
        t.counts.shifts++;
    }
    Press(key & 0xFF);
    if (shifted) {
        Key(VK_LSHIFT, 0);
        t.holdOffUncertain = 1;
    }
}

// A character that joins the word (letters, the apostrophe, a colon): it goes to the
// document and the list shows the words that begin with the word so far.
static void WordCharacter(int c) {
    int key = FakeUsKey(c);
    if (key < 0) {
        Fail(std::string("no key types '") + (char)c + "'");
        return;
    }
    if (!KsrIsLetter(c) && !(key & 0x100)) WaitForHoldOff();   // ' becomes " in the hold-off
    PressCharacter(key);
    t.completed = 0;
    t.suffixes = 0;
    t.typing = 1;
    if (IsWordByte(c) && OnlyMarks(t.word)) t.word.clear();
    t.word += (char)c;
    t.page = Page(t.word);
    t.shown = !t.page.empty();
    t.known = 1;
    t.stale = 0;
    t.document += (char)c;
    Check("a letter");
}

// The engine types the rest of the entry and a space, then offers the suffixes.
static void Completion(const std::string& entry) {
    if (t.word.size() < entry.size()) t.document += entry.substr(t.word.size());
    t.document += ' ';
    t.lastCompletion = entry;
    t.lastPrefix = t.word;
    t.word.clear();
    t.completed = 1;
    t.typing = 1;
    // The suffix list comes from a '-' the engine looks up for itself.
    t.page = Page("-");
    t.shown = !t.page.empty();
    t.suffixes = t.shown;
    t.known = 1;
    t.stale = 0;
}

static int ListUsable(void) { return t.shown && t.known && !t.stale && !t.suffixes; }

// The entry a page starts on: the word typed so far when the page holds it, else the first.
static std::string SelectedEntry(void) {
    for (const std::string& entry : t.page)
        if (SameWord(entry, t.word)) return entry;
    return t.page[0];
}

static void CompleteBySpace(void) {
    if (!ListUsable()) return Fail("Space to complete without a usable list");
    std::string entry = SelectedEntry();
    Press(VK_SPACE, 1);
    Completion(entry);
    t.counts.spaceCompletions++;
    Check("a completion by Space");
}

static void CompleteByNumber(int index) {
    WaitForHoldOff();
    if (!ListUsable() || index < 0 || index >= (int)t.page.size() || index > 8)
        return Fail("a number key without a usable list");
    std::string entry = t.page[index];
    Press('1' + index, 1);
    Completion(entry);
    t.counts.numberCompletions++;
    Check("a completion by number key");
}

// Space with the list hidden ends the word.
static void PlainSpace(void) {
    if (!t.known) return Fail("Space while the list is unknown");
    if (t.shown) return Fail("Space would complete");
    Press(VK_SPACE);
    t.document += ' ';
    Hide();
    t.completed = 0;
    Check("a space");
}

// Escape while typing a word hides the list.
static void Dismiss(void) {
    if (!ListUsable() || !t.typing) return Fail("Escape to hide a list that is not on show");
    Press(VK_ESCAPE);
    Hide();
    t.completed = 0;
    t.counts.dismissals++;
    Check("Escape hiding the list");
}

// The engine's Backspace: after a completion it takes the completed word back as the word
// being typed; each one shortens the word and shows its matches, and the first letter's
// deletion ends the word.
static void EngineBackspace(void) {
    if (!t.document.empty()) t.document.pop_back();
    if (t.completed) {
        t.word = t.lastCompletion + " ";
        t.typing = 1;
        t.page.clear();
    }
    t.completed = 0;
    if (t.word.size() < 2) {
        Hide();
        return;
    }
    t.word.pop_back();
    std::vector<std::string> page = Page(t.word);
    if (page.empty()) {
        t.shown = 0;   // no matches: nothing shows, the word stays
        t.page.clear();
        t.known = 1;
        t.stale = 0;
        t.suffixes = 0;
        return;
    }
    t.page = page;
    t.shown = 1;
    t.known = 1;
    t.stale = 0;
    t.suffixes = 0;
}

static void Backspace(void) {
    Press(VK_BACK);
    EngineBackspace();
    Check("a Backspace");
}

// Escape right after a completion, with the suffix list on show: the engine deletes what it
// typed with Backspaces of its own, which it takes as the user's.
static void EscapeUndo(void) {
    if (!t.completed || !t.known || !t.suffixes) return Fail("Escape undo without a completion");
    Press(VK_ESCAPE);
    int back = (int)t.lastCompletion.size() - (int)t.lastPrefix.size() + 1;
    for (int i = 0; i < back; i++) EngineBackspace();
    t.counts.slips++;
    Check("Escape undoing a completion");
}

// . , ; unshifted, or ? ! with Shift. With the list on show or right after a completion the
// engine takes it as punctuation: after a completion it moves the mark in front of the
// completion's space, otherwise it types a space after it. Returns 1 when a space came.
static int Mark(int c) {
    int key = FakeUsKey(c);
    int shifted = (key & 0x100) != 0;
    if (!shifted) WaitForHoldOff();   // in the hold-off an unshifted mark is no punctuation
    // Right after a completion the engine takes it as punctuation whatever the list shows.
    if (!t.known && !t.completed) {
        Fail("a mark while the list is unknown");
        return 0;
    }
    int punctuation = t.shown || t.completed;
    if (shifted && t.completed) {
        // The engine types the mark again itself, while the user's Shift is down.
        Fail("a shifted mark right after a completion");
        return 0;
    }
    PressCharacter(key);
    if (!punctuation) {
        t.document += (char)c;
        Check("a mark");
        return 0;
    }
    if (t.completed) {
        if (!t.document.empty() && t.document.back() == ' ') t.document.pop_back();
        t.counts.marksAfterCompletion++;
    }
    t.document += (char)c;
    t.document += ' ';
    Hide();
    t.completed = 0;
    Check("punctuation");
    return 1;
}

static int IsPlainMark(int c) { return c == '.' || c == ',' || c == ';'; }
static int IsShiftedMark(int c) { return c == '?' || c == '!'; }

// The word's first letters with a letter pair swapped, such that the lists hold no word
// that begins so; "" when there is none.
static std::string Typo(const std::string& w) {
    for (size_t k = 2; k + 1 < w.size(); k++) {
        if (w[k] == w[k + 1] || !KsrIsLetter((unsigned char)w[k]) || !KsrIsLetter((unsigned char)w[k + 1])) continue;
        std::string typo = w;
        std::swap(typo[k], typo[k + 1]);
        if (Page(typo).empty()) return typo;
    }
    return "";
}

struct Text {
    std::string s;
    int At(size_t i) const { return i < s.size() ? (unsigned char)s[i] : 0; }
};

// After a completion that ended the word at end: the completion typed the space; a mark
// follows it at once. Returns where typing goes on.
static size_t AfterCompletion(const Text& text, size_t end) {
    int next = text.At(end);
    if (next == ' ') return end + 1;
    if (IsPlainMark(next)) {
        Mark(next);
        return end + 1 + (text.At(end + 1) == ' ');
    }
    return end;
}

// Ends a typed-out word whose list is on show, before a space: the word itself chosen when
// the list has it, else the list dismissed and a space typed.
static size_t EndBeforeSpace(size_t end) {
    // The word itself, when the list has it, is the one selected: Space takes it.
    if (IndexOf(t.page, t.word) >= 0) {
        CompleteBySpace();
        return end + 1;
    }
    Dismiss();
    PlainSpace();
    return end + 1;
}

// Types the word at start..end and what follows it up to the next word or mark; returns
// where typing goes on. forgetComma: the person ends the word as if a space followed it (the
// comma the text has there comes later) and goes on at end.
static size_t TypeWord(const Text& text, size_t start, size_t end, int forgetComma) {
    std::string w = text.s.substr(start, end - start);
    int next = forgetComma ? ' ' : text.At(end);
    // A completion types a space after the word: only where the text has one, or a mark
    // that the engine then moves in front of it. A ? or ! typed right after a completion is
    // typed again by the engine while Shift is held, which the real desktop does not apply.
    int mayComplete = next == ' ' || IsPlainMark(next);
    if (Lower((unsigned char)w[0]) == 'q') t.counts.missingFileWords++;
    for (size_t i = 0; i < w.size(); i++) {
        WordCharacter((unsigned char)w[i]);
        if (i + 1 == w.size() || !mayComplete || !ListUsable()) continue;
        int j = IndexOf(t.page, w);
        if (j < 0) continue;
        if (!SameWord(SelectedEntry(), w) && !SameWord(t.page[0], w) && t.chooser.Percent(10)) {
            // Space pressed by habit takes the selected entry; Escape takes it back, and the
            // list of the letters typed shows again.
            WaitForHoldOff();
            CompleteBySpace();
            EscapeUndo();
            j = IndexOf(t.page, w);
            if (j < 0 || !ListUsable()) {
                Fail("the list after Escape undo lacks the word");
                return end;
            }
        }
        if (SameWord(t.page[j], SelectedEntry())) CompleteBySpace();
        else CompleteByNumber(j);
        return forgetComma ? end : AfterCompletion(text, end);
    }
    if (!t.shown) t.counts.unmatchedWords++;
    if (forgetComma) {
        if (t.shown) EndBeforeSpace(end);
        else PlainSpace();
        return end;
    }
    if (!t.shown || !t.known) return end;
    if (next == ' ') return EndBeforeSpace(end);
    if (IsPlainMark(next)) {
        int j = IndexOf(t.page, t.word);
        if (j >= 0) {
            if (SameWord(t.page[j], SelectedEntry())) CompleteBySpace();
            else CompleteByNumber(j);
            return AfterCompletion(text, end);
        }
        Mark(next);
        return end + 1 + (text.At(end + 1) == ' ');
    }
    if (IsShiftedMark(next)) {
        Mark(next);
        return end + 1 + (text.At(end + 1) == ' ');
    }
    return end;
}

static void Play(const Text& text) {
    size_t p = 0;
    while (p < text.s.size() && t.failure.empty()) {
        int c = text.At(p);
        if (KsrIsLetter(c)) {
            size_t end = (size_t)KsrWordEnd(text.s, (int)p);
            std::string w = text.s.substr(p, end - p);
            // A wrong word typed out with its space, then it and the space before it deleted.
            if (w.size() >= 4 && p > 0 && text.At(p - 1) == ' ' && t.chooser.Percent(10)) {
                std::string typo = Typo(w);
                if (!typo.empty() && t.known) {
                    for (char ch : typo) WordCharacter((unsigned char)ch);
                    PlainSpace();
                    for (size_t i = 0; i < typo.size() + 2; i++) Backspace();
                    PlainSpace();
                    t.counts.retyped++;
                }
            }
            // The comma forgotten: the next word begun, then it, its space and the comma typed.
            size_t after = end + 1 + (text.At(end + 1) == ' ');
            int forget = text.At(end) == ',' && text.At(end + 1) == ' ' && KsrIsLetter(text.At(after)) &&
                         KsrIsLetter(text.At(after + 1)) && text.At(after + 1) != '\'' && t.chooser.Percent(50);
            size_t q = TypeWord(text, p, end, forget);
            if (forget && t.failure.empty()) {
                WordCharacter(text.At(after));
                WordCharacter(text.At(after + 1));
                for (int i = 0; i < 3; i++) Backspace();
                Mark(',');
                PlainSpace();
                t.counts.commaFixes++;
                q = after;
            }
            p = q;
            continue;
        }
        if (c == ' ') {
            if (t.shown && t.known && t.typing && !t.suffixes) Dismiss();
            PlainSpace();
            p++;
        } else if (IsPlainMark(c) || IsShiftedMark(c)) {
            int spaced = Mark(c);
            p += 1 + (spaced && text.At(p + 1) == ' ');
        } else {
            WordCharacter(c);
            p++;
        }
    }
}

static int ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    std::stringstream s;
    s << in.rdbuf();
    *out = s.str();
    return 1;
}

static int CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return 0;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return (bool)out;
}

int main(int argc, char** argv) {
    std::string data = LEXORA_DATA_DIR, scratchRoot = "/tmp";
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) data = argv[++i];
        else if (a == "--scratch" && i + 1 < argc) scratchRoot = argv[++i];
        else files.push_back(a);
    }
    if (files.size() != 3) {
        fprintf(stderr, "usage: prose_script [--data DIR] [--scratch DIR] TEXT SCRIPT EXPECTED\n");
        return 2;
    }
    std::string raw;
    if (!ReadFile(files[0], &raw)) {
        fprintf(stderr, "prose_script: cannot read %s\n", files[0].c_str());
        return 2;
    }
    // Line breaks are typed as spaces, as the keystroke-savings tool types a text.
    KsrText normal = KsrNormalise(raw, 0);
    Text text{normal.text};
    for (char ch : text.s) {
        if (ch >= '0' && ch <= '9') normal.dropped++;
    }
    if (normal.dropped) {
        fprintf(stderr, "prose_script: the text has %ld characters this typist does not type (digits, no US key)\n",
                normal.dropped);
        return 2;
    }

    // Word lists of its own, without Q.TXT.
    std::string folder = scratchRoot + "/prose-script-XXXXXX";
    std::vector<char> name(folder.begin(), folder.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) {
        fprintf(stderr, "prose_script: cannot make a folder in %s\n", scratchRoot.c_str());
        return 2;
    }
    folder = name.data();
    std::vector<std::string> copied;
    for (const char* f = "-ABCDEFGHIJKLMNOPRSTUVWXYZ"; *f; f++) {
        std::string file = std::string(1, *f) + ".TXT";
        if (!CopyFile(data + "/" + file, folder + "/" + file)) {
            fprintf(stderr, "prose_script: cannot copy %s/%s\n", data.c_str(), file.c_str());
            return 2;
        }
        copied.push_back(folder + "/" + file);
    }
    UpdateModulePath((folder + "/Lexora.ini").c_str());
    ResetFakeDesktop();
    // As the benchmark's Lexora.ini has them; the rest are the defaults the program ships with.
    g_settings.UseNumbers = 1;
    g_settings.HowManyWords = 7;
    g_settings.EnableAutoLearn = 0;

    Play(text);
    for (const std::string& f : copied) unlink(f.c_str());
    rmdir(folder.c_str());

    std::string result = g_fake.document;
    if (t.failure.empty() && result != text.s && result != text.s + " ") {
        size_t at = 0;
        while (at < result.size() && at < text.s.size() && result[at] == text.s[at]) at++;
        t.failure = "the document differs from the text at offset " + std::to_string(at);
    }
    if (t.failure.empty() && result.size() > TEXT_LIMIT) t.failure = "the text is too long for the fake document";
    if (!t.failure.empty()) {
        fprintf(stderr, "prose_script: %s\n", t.failure.c_str());
        return 1;
    }
    std::ofstream script(files[1], std::ios::binary);
    const Counts& c = t.counts;
    script << "# prose_script: " << c.presses << " key presses of " << files[0] << "\n";
    for (const std::string& line : t.script) script << line << "\n";
    std::ofstream expected(files[2], std::ios::binary);
    expected << result;
    if (!script || !expected) {
        fprintf(stderr, "prose_script: cannot write %s or %s\n", files[1].c_str(), files[2].c_str());
        return 2;
    }
    printf("prose_script: %zu characters, %d key presses (%d Shift, %d withheld by design), %d waits\n",
           result.size(), c.presses, c.shifts, c.withheld, c.waits);
    printf("  completions: %d by Space, %d by number key, %d marks right after one, %d undone with Escape\n",
           c.spaceCompletions, c.numberCompletions, c.marksAfterCompletion, c.slips);
    printf("  edits: %d words deleted with the space before and typed again, %d commas put in after the next word "
           "was begun, %d lists hidden with Escape\n",
           c.retyped, c.commaFixes, c.dismissals);
    printf("  words: %d typed out with no match left, %d of the letter without a word file\n", c.unmatchedWords,
           c.missingFileWords);
    return 0;
}
