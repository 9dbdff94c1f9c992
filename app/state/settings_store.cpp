// The settings store on Win32: values as text in the registry or in Lexora.ini, read and
// written one name at a time; the portable load and save orders are in shell_core.cpp.
#include "app/state/settings_store.h"

#include <windows.h>

#include <cstdlib>

#include "app/state/program_state.h"
#include "app/state/settings.h"
#include "app/state/settings_io.h"
#include "shared/bounded.h"
#include "shared/text.h"

int g_storageMode = 1;

static const char kKeyParent[] = "SOFTWARE\\Quorvane\\Lexora\\";

static void SectionKeyPath(const char* section, char (&path)[PATH_CAPACITY]) {
    CopyText(path, kKeyParent);
    AppendText(path, section);
}

int DecideStorageMode(const char* programIniPath) {
    int doNotUseRegistry = (int)GetPrivateProfileIntA("Settings", "DoNotUseRegistry", 1, programIniPath);
    g_storageMode = doNotUseRegistry != 0 ? 1 : 0;
    return g_storageMode;
}

void SeedFirstRegistryStart(void) {
    char path[PATH_CAPACITY];
    SectionKeyPath("Settings", path);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return;
    }
    for (int i = 0; i < kRegistrySeedCount; i++)
        WriteSettingText(kRegistrySeed[i].name, kRegistrySeed[i].text, kRegistrySeed[i].section);
}

// Registry values are read as text whatever their size: a string longer than the buffer is cut,
// a value of another type reads as empty, so nothing stored can overrun the buffer.
static void ReadRegistryText(const char* name, char* buffer) {
    char path[PATH_CAPACITY];
    SectionKeyPath("Settings", path);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    DWORD type = 0;
    char small[SETTING_TEXT_CAPACITY];
    DWORD size = sizeof small;
    LONG result = RegQueryValueExA(key, name, NULL, &type, (BYTE*)small, &size);
    int isString = type == REG_SZ || type == REG_EXPAND_SZ;
    if (result == ERROR_SUCCESS) {
        StoredValueToText(isString, small, (int)size, buffer, SETTING_TEXT_CAPACITY);
    } else if (result == ERROR_MORE_DATA && size < 16u * 1024 * 1024) {
        char* large = (char*)malloc(size + 1);
        DWORD largeSize = size;
        if (large && RegQueryValueExA(key, name, NULL, &type, (BYTE*)large, &largeSize) == ERROR_SUCCESS) {
            isString = type == REG_SZ || type == REG_EXPAND_SZ;
            StoredValueToText(isString, large, (int)largeSize, buffer, SETTING_TEXT_CAPACITY);
        } else {
            buffer[0] = 0;
        }
        free(large);
    }
    RegCloseKey(key);
}

void ReadSettingText(const char* name, char* buffer) {
    if (g_storageMode == 0) {
        ReadRegistryText(name, buffer);
        return;
    }
    // Without a configuration file (the configuration start-up failed) the defaults serve;
    // an empty file name would send the profile functions to WIN.INI.
    if (!g_configFilePath[0]) return;
    char fallback[SETTING_TEXT_CAPACITY];
    CopyText(fallback, buffer);
    GetPrivateProfileStringA("Settings", name, fallback, buffer, SETTING_TEXT_CAPACITY, g_configFilePath);
}

int WriteSettingText(const char* name, const char* text, const char* section) {
    if (g_storageMode == 0) {
        char path[PATH_CAPACITY];
        SectionKeyPath(section, path);
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            NULL, &key, NULL) == ERROR_SUCCESS) {
            DWORD size = 0;
            while (text[size]) size++;
            RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)text, size + 1);
            RegCloseKey(key);
        }
    } else if (g_configFilePath[0]) {
        WritePrivateProfileStringA(section, name, text, g_configFilePath);
    }
    return 1;
}

int WriteSettingInt(int value, const char* name) {
    char text[16];
    FormatDecimal(value, text, sizeof text);
    return WriteSettingText(name, text, "Settings");
}

static void ReadForLoad(void*, const char* name, char* buffer) { ReadSettingText(name, buffer); }
static void WriteForSave(void*, const char* name, const char* text, const char* section) {
    WriteSettingText(name, text, section);
}

void LoadAllSettings(void) { LoadSettings(g_settings, ReadForLoad, NULL); }
void SaveAllSettings(void) { SaveSettings(g_settings, WriteForSave, NULL); }
