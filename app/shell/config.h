// The configuration folder: found through the Marvant library, provisioned from the program
// folder when it has no Lexora.ini yet.
#pragma once

enum { CONFIG_PATH_CAPACITY = 260 };

// Runs once at start-up before any setting is read. Returns the length of the configuration
// file path; 0 when the Marvant library could not be loaded (the path then stays empty).
int ConfigurationStartup(void);
// The longest path of Lexora.exe the system reports.
enum { PROGRAM_PATH_CAPACITY = 32768 };
// The folder of Lexora.exe with its trailing backslash, in a form that leaves room for every
// file name appended to it (its short form when the long one is too long); empty when there
// is no such form.
void GetProgramFolder(char* buffer /* CONFIG_PATH_CAPACITY */);
// 1 when the program folder has no form that fits; shown gets the program's path (cut).
int ProgramFolderPathTooLong(char* shown, int capacity);
// Number of files matching a pattern with * and ?; 0 when none.
int CountFiles(const char* pattern);
// Names (without folder) of the matching files, each followed by a comma, in the system's
// search order; returns the number of matches.
int ListFiles(const char* pattern, char* buffer /* FILE_LIST_CAPACITY */);
// Copies the word lists and Lexora.ini from the program folder, never over an existing file.
// 1 when every copy succeeded.
int ProvisionConfigFolder(void);
