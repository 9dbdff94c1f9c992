// The exports' work, without the lock: exports.cpp wraps each in the library-wide lock.
#pragma once

int LookupWords(const char* prefix, int count, int skip, char* results, int capacity, char* nextLetters);
int LearnTypedWord(const char* word);
int AddWordWithFrequency(const char* word, int frequency);
int RemoveWord(const char* word);
