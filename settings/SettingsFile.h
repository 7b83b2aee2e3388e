#pragma once

#include "i18n/Language.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

// The settings file the window keeps between runs, shared by every user of the machine: its place
// ([Form] Top, Left) and language ([App] Sprache). Read at start, written on close.

inline constexpr std::int32_t kDefaultTop = 100;
inline constexpr std::int32_t kDefaultLeft = 100;
inline constexpr std::int32_t kDefaultLanguageIndex = kEnglish;

/// What one run of the program hands on to the next, exactly as read: no range is checked.
struct SettingsValues {
    /// Top edge of the main window's outer frame, in screen pixels.
    std::int32_t top = kDefaultTop;
    /// Left edge of the main window's outer frame, in screen pixels.
    std::int32_t left = kDefaultLeft;
    /// LanguageIndex: 0 German, 1 English.
    std::int32_t languageIndex = kDefaultLanguageIndex;

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

/// One integer of the settings file and the field that holds it.
struct SettingsEntry {
    std::string_view section;
    std::string_view key;
    std::int32_t defaultValue;
    std::int32_t SettingsValues::*field;
    /// Part of the window's position, which not every window system lets a program know.
    bool position;
};

/// In the order of the read and the write sequence, so a file the program creates lists "Form"
/// with "Top" and "Left", then "App" with "Sprache".
inline constexpr std::array<SettingsEntry, 3> kSettingsEntries{{
    {"Form", "Top", kDefaultTop, &SettingsValues::top, true},
    {"Form", "Left", kDefaultLeft, &SettingsValues::left, true},
    {"App", "Sprache", kDefaultLanguageIndex, &SettingsValues::languageIndex, false},
}};

/// What a write stores.
enum class WrittenSettings {
    All,
    /// The position stays as the file has it: the window's own is not known.
    AllButPosition,
};

/// The one settings file of the machine, shared by all its users; not configurable.
std::filesystem::path SettingsFilePath();

/// Each entry from the file at path, or its default; raises nothing.
SettingsValues ReadSettingsFile(const std::filesystem::path& path);

/// Writes the entries in table order, in one write of the file. Where that fails, they are written
/// one by one: the failing one raises EIniFileException and stops there, the entries before it
/// keep their new values, those after it are not written.
void WriteSettingsFile(const std::filesystem::path& path, const SettingsValues& values,
                       WrittenSettings written = WrittenSettings::All);
