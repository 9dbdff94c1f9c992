// The settings store: registry or INI mode, chosen once at start-up. Every value is text.
#pragma once

// 1 = INI mode (section [Settings] of the configuration file), 0 = registry mode
// (HKEY_CURRENT_USER\SOFTWARE\Quorvane\Lexora\Settings).
extern int g_storageMode;

// Reads "DoNotUseRegistry" of [Settings] in the program folder's Lexora.ini (default 1).
int DecideStorageMode(const char* programIniPath);
// Registry mode, every start: writes the seed values unless the settings key exists.
void SeedFirstRegistryStart(void);

// buffer holds SETTING_TEXT_CAPACITY characters and the default on entry; afterwards it holds
// the stored text, or still the default. Section Settings only. Used directly by the
// keystroke engine for the key sequences "186", "188", "190", "191" and "49".
void ReadSettingText(const char* name, char* buffer);
int WriteSettingInt(int value, const char* name);
int WriteSettingText(const char* name, const char* text, const char* section);

void LoadAllSettings(void);
void SaveAllSettings(void);
