// The settings load and save orders over any store (the registry, an INI file, a test's map),
// the first-run registry seed, and how a raw stored value becomes setting text. Portable.
#pragma once

#include "app/state/settings.h"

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
