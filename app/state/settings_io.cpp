// The settings load and save orders (settings_io.h).
#include "app/state/settings_io.h"

#include "shared/bounded.h"
#include "shared/text.h"

// Moves the options between memory and a store as text, one name at a time, in the order of the
// tables in settings.cpp. The store is reached only through the callbacks, which get the caller's
// context passed through. Loading offers each current value as the default, so the structure must
// hold the defaults before LoadSettings runs.
void LoadSettings(Settings& s, SettingReadFn read, void* context) {
    char buffer[SETTING_TEXT_CAPACITY];
    for (int i = 0; i < kLoadedSettingCount; i++) {
        const SettingInfo& info = kLoadedSettings[i];
        if (info.kind == SETTING_INT) {
            int* field = SettingInt(s, info);
            FormatDecimal(*field, buffer, sizeof buffer);
            read(context, info.name, buffer);
            // Ends the text whatever the callback wrote, so parsing cannot run past the buffer.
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

// Apart from DisableWordlistTab, these names are in neither settings table, so LoadSettings and
// SaveSettings pass them by.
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
    // Registry strings may lack a terminator, so size bounds the scan as well: the three bytes of
    // "abc" without a zero still give length 3.
    while (length < size && data[length] && length < capacity - 1) {
        out[length] = data[length];
        length++;
    }
    out[length] = 0;
    return length;
}
