// The exports' work, without the locks: exports.cpp wraps each in the library-wide lock and
// the word folder's lock.
#pragma once

int LookupWords(const char* prefix, int count, int skip, char* results, int capacity, char* nextLetters);
int LearnTypedWord(const char* word);
int AddWordWithFrequency(const char* word, int frequency);
int RemoveWord(const char* word);
