#include "SettingsFile.h"

#include "IniFile.h"

#include <vector>

std::filesystem::path SettingsFilePath() {
#if defined(_WIN32)
    return LR"(c:\users\public\Zantor_CAN_KVX.ini)";
#elif defined(__APPLE__)
    return "/Users/Shared/Zantor_CAN_KVX.ini";
#else
    // /var/tmp is shared by all users and, unlike /tmp, survives a restart.
    return "/var/tmp/Zantor_CAN_KVX.ini";
#endif
}

SettingsValues ReadSettingsFile(const std::filesystem::path& path) {
    const IniFile ini(path);
    SettingsValues values;
    for (const SettingsEntry& entry : kSettingsEntries) {
        values.*entry.field = ini.ReadInteger(entry.section, entry.key, entry.defaultValue);
    }
    return values;
}

void WriteSettingsFile(const std::filesystem::path& path, const SettingsValues& values,
                       WrittenSettings written) {
    std::vector<IniInteger> stored;
    for (const SettingsEntry& entry : kSettingsEntries) {
        if (!entry.position || written == WrittenSettings::All) {
            stored.push_back({entry.section, entry.key, values.*entry.field});
        }
    }
    IniFile ini(path);
    try {
        ini.WriteIntegers(stored);
    } catch (const EIniFileException&) {
        // Key by key, the write stops at the key that fails, with the keys before it written.
        for (const IniInteger& value : stored) {
            ini.WriteInteger(value.section, value.key, value.value);
        }
    }
}
