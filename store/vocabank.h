// The word store's interface: the five exports of Vocabank.dll.
// Texts are zero-terminated ANSI strings; every buffer belongs to the caller.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets the folder of the word list files from the path of a file inside it.
// 0 for an empty path (folder unchanged), else 1.
int UpdateModulePath(const char* path);

// Writes up to count (0..19) words that begin with prefix into results as
// "word,word,,": exactly count commas, never more than capacity bytes.
// nextLetters, when not null, receives the letters that may follow the prefix ("E,A,").
// 0 when count is 20 or more (nothing written), else 1.
int GetWordList(const char* prefix, int count, int skip, char* results, int capacity,
                char* nextLetters);

// Learns one typed occurrence: a new word gets 1, a known one is raised by one (cap 32001).
int TypedWord(const char* word);
// Adds the word with this frequency unless it is there already.
int UpdateWord(const char* word, int frequency);
// Removes the word's entry.
int DeleteWord(const char* word);

#ifdef __cplusplus
}
#endif
