// Fixture files for the word store tests: a fresh folder per test, word list files
// written from lines, and the files read back byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern const char kHeader[];  // the 94-byte header the store writes

// Header plus each line with CR LF.
std::string WordList(const std::vector<std::string>& lines);
// Each line with CR LF, no header.
std::string Lines(const std::vector<std::string>& lines);

// A fresh folder, made the word folder of the store through UpdateModulePath.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string PathOf(const std::string& fileName) const { return folder + fileName; }
    void Write(const std::string& fileName, const std::string& bytes) const;
    std::string Read(const std::string& fileName) const;  // "<missing>" when absent
    bool Exists(const std::string& fileName) const;
    // The result text of GetWordList in a 2000-byte buffer.
    std::string Lookup(const char* prefix, int count, int skip = 0) const;
    std::string NextLetters(const char* prefix) const;

    std::string folder;  // ends in the platform's separator
};

// DeleteWord, then TypedWord of the same word while g_learnsAfterDelete is above 0 (counting
// it down): a word learned between a removal and the adding after it, for the editors' tests.
extern int g_learnsAfterDelete;
int DeleteThenLearn(const char* word);

// Platform helpers shared by the tests.
std::string MakeTempFolder();
void RemoveFolder(const std::string& folder);
std::string CurrentFolder();
bool ChangeFolder(const std::string& folder);
