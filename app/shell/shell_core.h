// Portable helpers of the shell: folder and file-name lists, and the
// settings load/save algorithm over a pluggable store. No windows.h here, so all of it is
// unit-tested natively.
#pragma once

#include "app/shell/settings.h"

enum { FILE_LIST_CAPACITY = 2000 };

// Cuts a module path after its last backslash (the backslash kept). Empty when there is none.
// Returns the length written into out.
int CutAfterLastBackslash(const char* path, char* out, int capacity);

// Appends "name," to a file name list of the given capacity. Only whole entries are added,
// so a cut never leaves half a file name to be copied; returns 1 when the entry fit.
int AppendFileName(char* list, int capacity, const char* name);



// The two sides of the settings store. read: name, buffer of SETTING_TEXT_CAPACITY holding the
// default on entry; it leaves the stored text (or the default) there. write: name, text, section.
typedef void (*SettingReadFn)(void* context, const char* name, char* buffer);
typedef void (*SettingWriteFn)(void* context, const char* name, const char* text,
                               const char* section);

// Loads every setting over the values in s, in loading order: integers read with their current
// value as the default text, texts cut to the field's capacity.
void LoadSettings(Settings& s, SettingReadFn read, void* context);
// Writes every saved setting in saving order into section "Settings".
void SaveSettings(const Settings& s, SettingWriteFn write, void* context);

// Values written on the first start in registry mode, in writing order.
struct SeedValue {
    const char* section;
    const char* name;
    const char* text;
};
extern const SeedValue kRegistrySeed[];
extern const int kRegistrySeedCount;

// Turns a raw stored value into setting text: string data is taken up to its first zero and
// cut to capacity - 1; any other registry type reads as empty (so an integer setting gets 0).
// isString: the value was REG_SZ or REG_EXPAND_SZ.
int StoredValueToText(int isString, const char* data, int size, char* out, int capacity);
