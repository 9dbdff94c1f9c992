// The word store's interface: the five exports of Vocabank.dll (plain cdecl names).
// Texts are zero-terminated ANSI strings; every buffer belongs to the caller. Every call
// runs under one library-wide lock and the lock of the word folder that every process
// using that folder takes, so any thread of any process may call at any time; none needs
// set-up. Word list files may end their lines with CR LF, LF or CR; the store writes CR LF.
// A missing file or an unchanged word is no error.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets the folder of the word list files from the path of a file inside it (the folder is
// the path up to its last backslash; a bare name means the current folder).
// 0 for an empty path (folder unchanged), else 1.
int UpdateModulePath(const char* path);

// Writes up to count (0..19) words that begin with prefix into results as
// "word,word,,": exactly count commas, cut to fit capacity bytes (terminator included).
// A one-character prefix gives the best word of each two-letter group; a prefix beginning
// with "-" lists the suffix list. skip pages on (wrapping to the first page). No page
// offers an entry with a control character, or one word twice.
// nextLetters, when not null, receives the letters that may follow the prefix ("E,A,"):
// at most 288 bytes.
// 0 when count is 20 or more or negative (nothing written), else 1.
int GetWordList(const char* prefix, int count, int skip, char* results, int capacity,
                char* nextLetters);

// Learns one typed occurrence: a new word gets 1, a known one is raised by one (cap 32001)
// wherever it stands. Words are stored lower-cased; words of 260 characters or more, with
// a control character, or without a file of their own are left alone.
// These three return 0 for an empty word, and 0 when their change could not reach the file
// (it could not be opened, created or written, or is not readable as a word list: see
// store/wordfile_check.h); the file is then as it was. Else 1.
int TypedWord(const char* word);
// Adds the word with this frequency unless it is there already.
int UpdateWord(const char* word, int frequency);
// Removes the word's entries (a copy added by hand goes too).
int DeleteWord(const char* word);

#ifdef __cplusplus
}
#endif
