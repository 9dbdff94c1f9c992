// Keystroke savings: a text replayed key by key through the typing engine over the fake
// desktop by a simulated attentive user, who looks at the list before every key.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

// The text as it is typed: whitespace runs (line breaks included) become one space, the
// ends are trimmed, and characters the US layout cannot type are left out (counted).
struct KsrText {
    std::string text;
    long dropped = 0;   // characters of the input that no US key types
};
// fortunes: lines holding only "%" separate the records of a fortune file and are not typed.
KsrText KsrNormalise(const std::string& raw, int fortunes);

// Letters, and apostrophes inside a word ("don't"); a word never begins with an apostrophe.
int KsrIsLetter(int c);
// End of the word that begins at start: letters and inner apostrophes, no trailing one.
int KsrWordEnd(const std::string& text, int start);
// start begins a word: a letter not preceded by a letter or an apostrophe.
int KsrIsWordStart(const std::string& text, int start);

// The shipped words, lower-cased, from the letter files of a folder (A.TXT ... Z.TXT).
std::unordered_set<std::string> KsrLoadVocabulary(const std::string& folder);

struct KsrShare {
    long words = 0;
    long known = 0;   // words the vocabulary holds, compared without regard to case
};
KsrShare KsrVocabularyShare(const std::string& text, const std::unordered_set<std::string>& vocabulary);

// The ceiling: every word the vocabulary holds costs its first letter and one key that
// chooses it (the completion types the space after it); everything else one key a character.
long KsrCeilingKeys(const std::string& text, const std::unordered_set<std::string>& vocabulary);

// What the user does next about the word being typed.
enum KsrActionKind { KSR_TYPE, KSR_NUMBER, KSR_ARROWS };
struct KsrAction {
    int kind = KSR_TYPE;
    int index = 0;   // entry on the page (0-based) for KSR_NUMBER and KSR_ARROWS
    int keys = 0;    // keys the choice costs (number key, or arrows and the completion key)
    int suffix = -1; // then this entry of the suffix list (0-based), or -1
};
// The choice for the word text[start, end) with text[start, next) typed so far and the page
// on show. The entry must equal the word without regard to case; it is taken only when it
// costs fewer keys than typing on: the rest of the letters and the space after the word,
// against the choice plus a Backspace for the completion's space where the text has no
// space or mark the engine handles after the word. spaceCost is what the space typed after
// the last letter costs (2 when Space would complete another entry and the list must be
// dismissed first).
// With suffixPage (the suffix list's first page, as shown after a completion), the word
// may also be a page entry joined with a suffix by the engine's rules ("walk" and "-ing").
KsrAction KsrChoose(const std::string& text, int start, int next, int end,
                    const std::vector<std::string>& page, int useNumbers, int spaceCost,
                    const std::vector<std::string>* suffixPage = nullptr);
// The word the engine makes of a completed entry and a suffix entry ("-ing"), by its own
// rules under the current settings; "" when its keys would type more than letters.
std::string KsrJoinSuffix(const std::string& entry, const std::string& suffix);

// A mark the engine moves in front of a completion's space ("." ",", ";", "?", "!").
int KsrIsMovedMark(int c);

struct KsrCounts {
    long keysWithout = 0;   // characters of the text
    long keysWith = 0;      // keys pressed by the user, Shift not counted
    long letters = 0;       // letters typed
    long marks = 0;         // spaces, punctuation and digits typed
    long choices = 0;       // number keys, arrows and completion keys
    long completions = 0;
    long predictions = 0;   // of them, next words chosen before their first letter
    long fixes = 0;         // Backspaces for a space the completion or a mark added
    long dismissals = 0;    // End pressed so that Space or a digit is not taken as a choice
    long learnedLost = 0;   // words ended after a dismissal, so never learned
    int diverged = 0;
    long divergedAt = -1;   // offset in the text where the document stopped matching
    std::string divergedText;   // the document's end and the text there, for the report
    std::string document;   // what the document holds at the end (every flushed part)
    long pauses = 0;        // times the user waited for the Shift hold-off before a digit
    // The blind typist only: the text as the engine's rules should leave it (see KsrRunBlind),
    // and the places where those rules do not say, which a fair comparison avoids.
    std::string rulesText;
    std::vector<std::string> unsettled;
};

struct KsrSettings {
    int howManyWords = 7;
    int useNumbers = 0;
    int learning = 1;
    int minLearnLength = 3;   // MinAutoLearnLength: only longer words are learned
    int suffixUser = 0;       // the user also completes a word as an entry and a suffix
    // Entries the user can see and so may choose: 0 for as many as the list shows (a
    // horizontal list shows the columns that begin inside its width), N for at most N.
    int visibleEntries = 0;
    int blind = 0;            // the blind typist: every character typed, the list never looked at
    int shiftEarly = 0;       // Shift is let go before the key it shifts, as fast typists do
    // The word before: the folder whose pair file is loaded ("" for none: pages ranked by the
    // words' own order alone, no next words), and PredictNextWord.
    std::string pairFolder;
    int predictNextWord = 2;
    int context = 1;   // 0: the word before takes no part at all, not even the pairs learned
};

// Replays text over a fresh fake desktop with the word files of the folder already given to
// UpdateModulePath (learning changes them). Keys are counted only when the document came
// out as the text; on a divergence counts.diverged is set and the replay stops there. With
// settings.blind, KsrRunBlind instead.
KsrCounts KsrReplay(const std::string& text, const KsrSettings& settings);
// The two halves of KsrReplay: a fresh desktop with the settings and the shipped key
// sequences for marks, then the replay on it (the attentive user).
void KsrPrepare(const KsrSettings& settings);
KsrCounts KsrRun(const std::string& text);

// The blind typist: types every character of the text as it stands, spaces and marks
// included, and never looks at the list, so the document is what the engine makes of plain
// typing. Alongside, it writes what the engine's rules should make of it (counts.rulesText),
// from the pages a user would see: a Space typed after a word while its list shows completes
// the word itself when the page holds it (case aside), otherwise the page's first entry; a
// . , ; ? or ! typed after a word while the list shows gets a space after it, and a Space
// typed next is absorbed; so is a Space typed right after a completion's space. Everything else
// comes out as typed.
KsrCounts KsrRunBlind(const std::string& text);

// Where the key events the user presses go, or nullptr: one line each, "VK down" or "VK up",
// "pause" where the user waits for the Shift hold-off to run out before a digit (the replay
// lets KSR_PAUSE_MS pass there), and "rest" where the user lets the keyboard rest for the next
// words to show before choosing one (PREDICTION_DELAY_MS). Shift is a key of its own (160)
// around the key it shifts.
enum { KSR_PAUSE_MS = 400 };
void KsrSetKeyLog(std::string* log);

// Prints every choice, dismissal and fix on standard error.
void KsrSetTrace(int on);

double KsrSavings(long keysWith, long keysWithout);
