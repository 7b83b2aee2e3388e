#pragma once

#include "common/Exception.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Integer and text keys of an INI file, read and written with every other byte of the file kept.
// The settings file (SettingsFile.h) is read and written through it; writes go through
// files/SafeFile.h.

/// A larger file is not read at all: its keys give their defaults and a write refuses it, since
/// the rest of its content could not be kept.
inline constexpr std::size_t kIniFileSizeLimit = 64 * 1024;

/// A write of an INI file failed; the message names the file in the platform's German words.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

/// One value of an INI file, for a write of several at once.
struct IniInteger {
    std::string_view section;
    std::string_view key;
    std::int32_t value;
};

/// One text value of an INI file: a single line, without the blanks around it.
struct IniText {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

/// Values of one INI file, read and written one key at a time. Section and key names are
/// compared without regard to ASCII letter case; the first matching section and key count.
class IniFile {
public:
    /// Binds the object to path; the file is neither read, created nor locked.
    explicit IniFile(std::filesystem::path path);

    /// The key's value, or defaultValue when the file, section or key is missing, the file may not
    /// be read or the value is not an integer by the platform's reading rule.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;

    /// The key's value as written, without the blanks around it, or defaultValue when the file,
    /// section or key is missing or the file may not be read.
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;

    /// Stores value as decimal text: an existing key's value is replaced where it stands, a
    /// missing key goes to the end of its section, a missing section to the end of the file and a
    /// missing file is created in its existing folder. Everything else stays byte for byte.
    /// Throws EIniFileException when the file may not or cannot be written, or would grow past
    /// kIniFileSizeLimit.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    /// Stores each value as WriteInteger does, all in one write of the file, which has all of them
    /// or, where it throws, none. A change another program made to the file since it was read is
    /// kept: the values then go into the file as it is now.
    void WriteIntegers(std::span<const IniInteger> values);

    /// Stores the texts as WriteIntegers stores numbers. A text with a line break, or with blanks
    /// around it that a read would drop, is a fault of the caller: std::invalid_argument, and
    /// nothing is written.
    void WriteTexts(std::span<const IniText> values);

private:
    std::filesystem::path path_;
};
