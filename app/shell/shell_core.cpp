// The shell's portable helpers (shell_core.h): folder names, file-name lists, the settings
// load and save orders over any store, and the first-run registry seed.
#include "app/shell/shell_core.h"

#include "shared/text.h"

#include "shared/bounded.h"

int CutAfterLastBackslash(const char* path, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (!path) return 0;
    int last = -1;
    for (int i = 0; path[i]; i++)
        if (path[i] == '\\') last = i;
    if (last < 0 || last + 1 >= capacity) return 0;   // a cut folder would name another folder
    for (int i = 0; i <= last; i++) out[i] = path[i];
    out[last + 1] = 0;
    return last + 1;
}

int AppendFileName(char* list, int capacity, const char* name) {
    if (!list || capacity <= 0 || !name || !name[0]) return 0;
    int used = 0;
    while (used < capacity && list[used]) used++;
    int length = 0;
    while (name[length]) length++;
    if (used + length + 1 > capacity - 1) return 0;
    for (int i = 0; i < length; i++) list[used + i] = name[i];
    list[used + length] = ',';
    list[used + length + 1] = 0;
    return 1;
}

void LoadSettings(Settings& s, SettingReadFn read, void* context) {
    char buffer[SETTING_TEXT_CAPACITY];
    for (int i = 0; i < kLoadedSettingCount; i++) {
        const SettingInfo& info = kLoadedSettings[i];
        if (info.kind == SETTING_INT) {
            int* field = SettingInt(s, info);
            FormatDecimal(*field, buffer, sizeof buffer);
            read(context, info.name, buffer);
            buffer[SETTING_TEXT_CAPACITY - 1] = 0;
            *field = ParseDecimal(buffer, -1);
        } else {
            char* field = SettingText(s, info);
            CopyText(buffer, field);
            read(context, info.name, buffer);
            buffer[SETTING_TEXT_CAPACITY - 1] = 0;
            CopyBounded(field, info.capacity, buffer);
        }
    }
}

void SaveSettings(const Settings& s, SettingWriteFn write, void* context) {
    Settings& values = const_cast<Settings&>(s);   // the accessors are shared with loading
    char buffer[SETTING_TEXT_CAPACITY];
    for (int i = 0; i < kSavedSettingCount; i++) {
        const SettingInfo& info = kSavedSettings[i];
        if (info.kind == SETTING_INT) {
            FormatDecimal(*SettingInt(values, info), buffer, sizeof buffer);
            write(context, info.name, buffer, "Settings");
        } else {
            write(context, info.name, SettingText(values, info), "Settings");
        }
    }
}

const SeedValue kRegistrySeed[] = {
    {"Configuration", "ConfigPath", "0"},
    {"Settings", "UseRegistry", "0"},
    {"Settings", "186", "%%008%%186%%032"},
    {"Settings", "188", "%%008%%188%%032"},
    {"Settings", "190", "%%008%%190%%032"},
    {"Settings", "191", "%%008%%191%%032"},
    {"Settings", "49", "%%008%%049%%032"},
    {"Settings", "DisableWordlistTab", "0"},
};
const int kRegistrySeedCount = sizeof(kRegistrySeed) / sizeof(kRegistrySeed[0]);

int StoredValueToText(int isString, const char* data, int size, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (!isString || !data || size <= 0) return 0;
    int length = 0;
    while (length < size && data[length] && length < capacity - 1) {
        out[length] = data[length];
        length++;
    }
    out[length] = 0;
    return length;
}
