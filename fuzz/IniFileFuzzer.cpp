// The settings file against whatever another user or an editor may have left in it: reading must
// never fail and must read every key as an independent reader does, and a write must read back,
// touch nothing but its own lines and keep the program able to read the file again.
//
// Input: an 8-byte header, then the file's content (missing header bytes count as zero).
//   [0] bits 0-1: what to write: 0 Form/Top, 1 Form/Left, 2 App/Sprache, 3 a section and a key
//       named after runs of letters, digits and '_' in the content (at offsets [6] and [7]);
//       bit 2: no file at all; bit 3: a comment line in front brings the file close to the size
//       limit (byte [5] says how close, from 128 bytes under to 127 over).
//   [1..4] the value, low byte first.

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "support/IniReference.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr unsigned kEntryMask = 0x03;
constexpr unsigned kNamesFromContent = 0x03;
constexpr unsigned kNoFile = 0x04;
constexpr unsigned kNearSizeLimit = 0x08;
constexpr std::size_t kNearLimitSpan = 128;
/// The most a write can add: a line end, "[section]", "key=-2147483648" and two more line ends.
constexpr std::size_t kWriteGrowthWithoutNames = 2 + 2 + 1 + 11 + 2 + 2;
constexpr std::size_t kNameLengthMax = 12;
constexpr std::string_view kUtf8Signature = "\xEF\xBB\xBF";

/// One private folder per process, so parallel jobs never share a file. Every write syncs the
/// file and its folder, which only a tmpfs makes fast; TMPDIR overrides the choice.
class PrivateFolder {
public:
    PrivateFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string folder = base != nullptr && *base != '\0' ? base
                             : fs::is_directory("/dev/shm")   ? "/dev/shm"
                                                              : "/tmp";
        folder += "/kvx-ini-fuzz.XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = folder;
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() { fs::remove_all(path_); }

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& SettingsPath() {
    static const PrivateFolder folder;
    static const fs::path path = folder.Path() / "Zantor_CAN_KVX.ini";
    return path;
}

std::string ReadAll(const fs::path& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t count; (count = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            bytes.append(chunk, count);
        }
        std::fclose(file);
    }
    return bytes;
}

void WriteAll(const fs::path& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror("cannot prepare the settings file");
        std::abort();
    }
}

/// The whole file when it is short; else its start and its end, where a padded file's lines are.
void PrintFile(const char* title, std::string_view bytes) {
    constexpr std::size_t kShown = 1000;
    std::fprintf(stderr, "--- %s (%zu bytes) ---\n", title, bytes.size());
    if (bytes.size() > 2 * kShown) {
        std::fwrite(bytes.data(), 1, kShown, stderr);
        std::fputs("\n[...]\n", stderr);
        bytes.remove_prefix(bytes.size() - kShown);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fputs("\n", stderr);
}

[[noreturn]] void Fail(const char* what, std::string_view before, std::string_view after) {
    std::fprintf(stderr, "%s\n", what);
    PrintFile("file before", before);
    PrintFile("file after", after);
    // The trap skips the destructors, and a tmpfs keeps what is left in memory.
    fs::remove_all(SettingsPath().parent_path());
    __builtin_trap();
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// The first run of name characters at or after offset, so the name often matches the file's.
std::string NameFrom(std::string_view content, std::size_t offset, std::string_view fallback) {
    if (content.empty()) {
        return std::string(fallback);
    }
    auto begin =
        std::find_if(content.begin() + offset % content.size(), content.end(), IsNameCharacter);
    const auto end =
        std::find_if_not(begin, std::min(content.end(), begin + kNameLengthMax), IsNameCharacter);
    return begin == end ? std::string(fallback) : std::string(begin, end);
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// The text cut at every "\n" and every "\r": a "\r\n" leaves an empty piece between, which
/// compares equal before and after a write as any other piece does.
std::vector<std::string_view> SplitAtNewLines(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t newLine; (newLine = text.find_first_of("\r\n")) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, newLine));
        text.remove_prefix(newLine + 1);
    }
    pieces.push_back(text);
    return pieces;
}

/// An existing key: at most one line changed, and only after the equals sign of a line that
/// names the key.
bool OnlyValueReplaced(std::string_view before, std::string_view after, std::string_view key) {
    const auto oldLines = SplitAtNewLines(before);
    const auto newLines = SplitAtNewLines(after);
    if (oldLines.size() != newLines.size()) {
        return false;
    }
    const auto [oldLine, newLine] = std::ranges::mismatch(oldLines, newLines);
    if (oldLine == oldLines.end()) {
        return true;
    }
    const std::size_t equals = oldLine->find('=');
    return equals != std::string_view::npos &&
           newLine->substr(0, equals + 1) == oldLine->substr(0, equals + 1) &&
           SameName(Trimmed(oldLine->substr(0, equals)), key) &&
           std::equal(oldLine + 1, oldLines.end(), newLine + 1);
}

struct Write {
    std::string section;
    std::string key;
    std::int32_t value;
};

/// Whether a line of the file opens the section, by the reader's rule for section lines.
bool HasSection(std::string_view content, std::string_view section) {
    if (content.starts_with(kUtf8Signature)) {
        content.remove_prefix(kUtf8Signature.size());
    }
    return std::ranges::any_of(SplitAtNewLines(content), [section](std::string_view line) {
        line = Trimmed(line);
        const std::size_t close = line.find(']');
        return line.starts_with('[') && close != std::string_view::npos &&
               SameName(Trimmed(line.substr(1, close - 1)), section);
    });
}

/// The lines a write may add, in one line-end style: the key, after its section's header when
/// the file has no such section; a line end first when they follow a last line that had none.
bool IsOwnBlock(std::string_view block, bool afterOpenLine, bool withHeader, const Write& write,
                std::string_view value) {
    for (const std::string_view lineEnd : {"\n", "\r\n", "\r"}) {
        std::string_view lines = block;
        if (afterOpenLine) {
            if (!lines.starts_with(lineEnd)) {
                continue;
            }
            lines.remove_prefix(lineEnd.size());
        }
        std::string expected =
            withHeader ? "[" + write.section + "]" + std::string(lineEnd) : std::string();
        expected += write.key + "=" + std::string(value) + std::string(lineEnd);
        if (lines == expected) {
            return true;
        }
    }
    return false;
}

/// A missing key: the old content stands unchanged around one block of new lines that starts
/// where a line starts (or at the end).
bool OnlyLinesInserted(std::string_view before, std::string_view after, const Write& write,
                       std::string_view value) {
    if (after.size() <= before.size()) {
        return false;
    }
    const std::size_t prefix =
        static_cast<std::size_t>(std::ranges::mismatch(before, after).in1 - before.begin());
    const std::size_t suffix = static_cast<std::size_t>(
        std::mismatch(before.rbegin(), before.rend(), after.rbegin()).first - before.rbegin());
    const std::size_t blockSize = after.size() - before.size();
    const bool withHeader = !HasSection(before, write.section);
    for (std::size_t at = before.size() - std::min(suffix, before.size());
         at <= std::min(prefix, before.size()); ++at) {
        const bool lineStart = at == 0 || before[at - 1] == '\n' ||
                               (before[at - 1] == '\r' && before.substr(at, 1) != "\n");
        if ((lineStart || at == before.size()) &&
            IsOwnBlock(after.substr(at, blockSize), !lineStart, withHeader, write, value)) {
            return true;
        }
    }
    return false;
}

Write ChooseWrite(const std::array<std::uint8_t, kHeaderSize>& header, std::string_view content) {
    const auto value = static_cast<std::int32_t>(header[1] | header[2] << 8 | header[3] << 16 |
                                                 static_cast<std::uint32_t>(header[4]) << 24);
    const unsigned choice = header[0] & kEntryMask;
    if (choice == kNamesFromContent) {
        return {NameFrom(content, header[6], "S"), NameFrom(content, header[7], "K"), value};
    }
    const SettingsEntry& entry = kSettingsEntries[choice];
    return {std::string(entry.section), std::string(entry.key), value};
}

/// The default of a key that is not one of the settings.
constexpr std::int32_t kOtherDefault = 0x5A5A;

/// Every setting and the written key read as the independent reader reads content.
void ExpectReadAsReference(const IniFile& ini, const std::string& content, const Write& write,
                           std::string_view before, std::string_view after) {
    const auto check = [&](std::string_view section, std::string_view key, std::int32_t fallback) {
        const std::int32_t expected =
            content.size() > kIniFileSizeLimit
                ? fallback
                : reference::IniInteger(reference::IniValueText(content, section, key))
                      .value_or(fallback);
        if (ini.ReadInteger(section, key, fallback) != expected) {
            std::fprintf(stderr, "[%.*s] %.*s should read %d\n", static_cast<int>(section.size()),
                         section.data(), static_cast<int>(key.size()), key.data(), expected);
            Fail("a key reads otherwise than the independent reader reads it", before, after);
        }
    };
    for (const SettingsEntry& entry : kSettingsEntries) {
        check(entry.section, entry.key, entry.defaultValue);
    }
    check(write.section, write.key, kOtherDefault);
}

std::array<std::int32_t, kSettingsEntries.size()> ReadSettings(const IniFile& ini) {
    std::array<std::int32_t, kSettingsEntries.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingsEntry& entry = kSettingsEntries[i];
        values[i] = ini.ReadInteger(entry.section, entry.key, entry.defaultValue);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kHeaderSize> header{};
    std::copy_n(data, std::min(size, kHeaderSize), header.begin());
    std::string content(reinterpret_cast<const char*>(data) + std::min(size, kHeaderSize),
                        size - std::min(size, kHeaderSize));
    const Write write = ChooseWrite(header, content);
    if ((header[0] & kNearSizeLimit) != 0) {
        const std::size_t target = kIniFileSizeLimit - kNearLimitSpan + header[5];
        if (content.size() + 2 <= target) {
            content.insert(0, ";" + std::string(target - content.size() - 2, '-') + "\n");
        }
    }

    const fs::path& path = SettingsPath();
    const bool noFile = (header[0] & kNoFile) != 0;
    if (noFile) {
        fs::remove(path);
        content.clear();
    } else {
        WriteAll(path, content);
    }

    IniFile ini(path);
    ExpectReadAsReference(ini, content, write, content, content);
    const auto settingsBefore = ReadSettings(ini);
    try {
        ini.WriteInteger(write.section, write.key, write.value);
    } catch (const EIniFileException&) {
        const std::size_t growth =
            kWriteGrowthWithoutNames + write.section.size() + write.key.size();
        const std::string after = ReadAll(path);
        if (content.size() + growth <= kIniFileSizeLimit || after != content) {
            Fail("write refused although the file fits, or the refusal changed it", content, after);
        }
        return 0;
    }

    const std::string after = ReadAll(path);
    const std::string value = std::to_string(write.value);
    if (ini.ReadInteger(write.section, write.key, write.value ^ 1) != write.value) {
        Fail("the written value does not read back (a file over the size limit is not read)",
             content, after);
    }
    ExpectReadAsReference(ini, after, write, content, after);
    const auto settingsAfter = ReadSettings(ini);
    for (std::size_t i = 0; i < settingsAfter.size(); ++i) {
        const SettingsEntry& entry = kSettingsEntries[i];
        const bool written =
            SameName(entry.section, write.section) && SameName(entry.key, write.key);
        if (!written && settingsAfter[i] != settingsBefore[i]) {
            Fail("another setting changed its value", content, after);
        }
    }
    if (!OnlyValueReplaced(content, after, write.key) &&
        !OnlyLinesInserted(content, after, write, value)) {
        Fail("the write changed lines it does not own", content, after);
    }
    return 0;
}
