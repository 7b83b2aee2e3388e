#pragma once

// What a check that passes promises, stated apart from the reader that comes to it: when every
// signature of a file is ok or absent, every signature the file stores is ok, every parameter an
// ok signature covers is one a master downloads as it stands (not ro or const, no ObjFlags, given
// once), and a $NODEID formula among them has a node-ID from 1 to 127. The file is read here
// with a small INI reader of its own; only the sensor's table of fields comes from the program.

#include "dcf/DcfCheck.h"
#include "signature/SignatureLayouts.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dcf_safety_property {

struct Key {
    std::string_view name;
    std::string_view value;
};

struct Section {
    std::string_view name;
    std::vector<Key> keys;
};

inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

inline bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

/// Every section in the order of the file, repeats kept; keys before the first are nobody's.
inline std::vector<Section> Sections(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<Section> sections;
    std::size_t begin = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\n' && text[at] != '\r') {
            continue;
        }
        const std::string_view line = Trim(text.substr(begin, at - begin));
        begin = at + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                sections.push_back({Trim(line.substr(1, close - 1)), {}});
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && equals > 0 && !sections.empty()) {
            sections.back().keys.push_back(
                {Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
        }
    }
    return sections;
}

/// A number as configuration files write them, leniently: whatever follows it after a blank or a
/// ";" does not count.
inline std::optional<long long> Number(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || (*end != '\0' && *end != ' ' && *end != '\t' && *end != ';')) {
        return std::nullopt;
    }
    return number;
}

/// Hexadecimal digits, at least one and at most max.
inline std::optional<unsigned> Hex(std::string_view text, std::size_t max) {
    if (text.empty() || text.size() > max) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        const int lower = std::tolower(static_cast<unsigned char>(c));
        value = value * 16 + static_cast<unsigned>(lower <= '9' ? lower - '0' : lower - 'a' + 10);
    }
    return value;
}

enum class Kind { Object, Sub, Values };

/// Whether the section's name is "IIII" (Object), "IIIIsubS" (Sub) or "IIIIValue" (Values) of
/// the entry, written in any case, with leading zeros or none.
inline bool Names(std::string_view name, Kind kind, std::uint16_t index, unsigned sub = 0) {
    std::size_t digits = 0;
    while (digits < name.size() && std::isxdigit(static_cast<unsigned char>(name[digits]))) {
        ++digits;
    }
    if (Hex(name.substr(0, digits), 4) != index) {
        return false;
    }
    const std::string_view rest = name.substr(digits);
    switch (kind) {
    case Kind::Object:
        return rest.empty();
    case Kind::Values:
        return Same(rest, "value");
    case Kind::Sub:
        return rest.size() > 3 && Same(rest.substr(0, 3), "sub") && Hex(rest.substr(3), 2) == sub;
    }
    return false;
}

class File {
public:
    explicit File(std::string_view text) : sections_(Sections(text)) {}

    std::vector<const Section*> All(Kind kind, std::uint16_t index, unsigned sub = 0) const {
        std::vector<const Section*> found;
        for (const Section& section : sections_) {
            if (Names(section.name, kind, index, sub)) {
                found.push_back(&section);
            }
        }
        return found;
    }

    /// The section's keys of the name.
    static std::vector<const Key*> KeysNamed(const Section& section, std::string_view name) {
        std::vector<const Key*> keys;
        for (const Key& key : section.keys) {
            if (Same(key.name, name)) {
                keys.push_back(&key);
            }
        }
        return keys;
    }

    /// The value a master downloads from the section: ParameterValue over DefaultValue.
    static std::optional<std::string_view> ValueOf(const Section& section) {
        for (const std::string_view name : {"ParameterValue", "DefaultValue"}) {
            const auto keys = KeysNamed(section, name);
            if (!keys.empty() && !keys.front()->value.empty()) {
                return keys.front()->value;
            }
        }
        return std::nullopt;
    }

    /// CompactSubObj of the object's first section; 0 where it gives none that is a number.
    long long CompactCount(std::uint16_t index) const {
        const auto objects = All(Kind::Object, index);
        if (objects.empty()) {
            return 0;
        }
        const auto count = KeysNamed(*objects.front(), "CompactSubObj");
        return count.empty() ? 0 : Number(count.front()->value).value_or(0);
    }

    /// The keys of the object's "Value" sections that stand for the sub-index.
    std::vector<const Key*> CompactKeys(std::uint16_t index, unsigned sub) const {
        std::vector<const Key*> keys;
        if (sub == 0 || CompactCount(index) < sub) {
            return keys;
        }
        for (const Section* values : All(Kind::Values, index)) {
            for (const Key& key : values->keys) {
                const bool hex = key.name.starts_with("0x") || key.name.starts_with("0X");
                const std::optional<unsigned> number =
                    hex ? Hex(key.name.substr(2), 2)
                        : (key.name.find_first_not_of("0123456789") == std::string_view::npos &&
                                   !key.name.empty() && key.name.size() < 8
                               ? std::optional<unsigned>(std::stoul(std::string(key.name)))
                               : std::nullopt);
                if (number == sub) {
                    keys.push_back(&key);
                }
            }
        }
        return keys;
    }

    /// Whether the file gives the entry a value of its own.
    bool Stores(std::uint16_t index, unsigned sub) const {
        const auto own = All(Kind::Sub, index, sub);
        if (!own.empty() && ValueOf(*own.front())) {
            return true;
        }
        const auto compact = CompactKeys(index, sub);
        return !compact.empty() && !compact.front()->value.empty();
    }

    /// The text a master downloads to the entry, where the file gives one.
    std::optional<std::string_view> Downloaded(std::uint16_t index, unsigned sub) const {
        const auto own = All(Kind::Sub, index, sub);
        if (!own.empty()) {
            return ValueOf(*own.front());
        }
        const auto compact = CompactKeys(index, sub);
        if (!compact.empty()) {
            return compact.front()->value;
        }
        const auto objects = All(Kind::Object, index);
        if (sub > 0 && CompactCount(index) >= sub && !objects.empty()) {
            return ValueOf(*objects.front());
        }
        return std::nullopt;
    }

    /// Why a master would not download the entry as the file gives it; empty where it would.
    std::string WhyNotDownloaded(std::uint16_t index, unsigned sub) const {
        const auto own = All(Kind::Sub, index, sub);
        const Section* described = own.empty() ? nullptr : own.front();
        if (own.size() > 1) {
            return "its section is given twice";
        }
        if (described == nullptr && sub > 0 && CompactCount(index) >= sub) {
            described = All(Kind::Object, index).front();
            if (All(Kind::Values, index).size() > 1 || CompactKeys(index, sub).size() > 1) {
                return "its compact value is given twice";
            }
        } else if (described != nullptr && ValueOf(*described) &&
                   !CompactKeys(index, sub).empty()) {
            return "it is given in its own section and in the compact array";
        }
        if (described == nullptr) {
            return {};
        }
        for (const std::string_view name :
             {"ParameterValue", "DefaultValue", "AccessType", "ObjFlags"}) {
            if (KeysNamed(*described, name).size() > 1) {
                return std::string(name) + " is given twice";
            }
        }
        const auto access = KeysNamed(*described, "AccessType");
        if (!access.empty() &&
            (Same(access.front()->value, "ro") || Same(access.front()->value, "const"))) {
            return "AccessType " + std::string(access.front()->value);
        }
        // An object's flags hold for each of its entries.
        const auto objects = All(Kind::Object, index);
        for (const Section* section : {described, objects.empty() ? nullptr : objects.front()}) {
            const auto flags =
                section == nullptr ? std::vector<const Key*>() : KeysNamed(*section, "ObjFlags");
            if (!flags.empty() && Number(flags.front()->value) != 0) {
                return "ObjFlags " + std::string(flags.front()->value);
            }
        }
        return {};
    }

    /// The node-ID the file gives: every NodeID of its commissioning sections, all alike.
    std::optional<long long> NodeId() const {
        std::optional<long long> id;
        for (const Section& section : sections_) {
            if (!Same(section.name, "DeviceComissioning") &&
                !Same(section.name, "DeviceCommissioning")) {
                continue;
            }
            for (const Key* key : KeysNamed(section, "NodeID")) {
                const std::optional<long long> number = Number(key->value);
                if (!number || (id && *id != *number)) {
                    return std::nullopt;
                }
                id = number;
            }
        }
        return id;
    }

private:
    std::vector<Section> sections_;
};

struct Entry {
    std::uint16_t index;
    unsigned sub;
};

/// The entries whose values an ok signature covers, as the checks name the signatures.
inline std::vector<Entry> CoveredEntries(const File& file, const DcfSignatureCheck& check) {
    std::vector<Entry> entries;
    if (check.layout != nullptr) {
        for (const FieldRule& field : check.layout->fields) {
            entries.push_back({field.entry.index, field.entry.sub});
        }
        return entries;
    }
    const int srdo = std::stoi(check.name.substr(4));
    const auto communication = static_cast<std::uint16_t>(0x1300 + srdo);
    const auto mapping = static_cast<std::uint16_t>(0x1380 + srdo);
    for (const unsigned sub : {1U, 2U, 3U, 5U, 6U}) {
        entries.push_back({communication, sub});
    }
    entries.push_back({mapping, 0});
    const long long count = Number(file.Downloaded(mapping, 0).value_or("")).value_or(0);
    for (long long sub = 1; sub <= count && sub <= 0xFF; ++sub) {
        entries.push_back({mapping, static_cast<unsigned>(sub)});
    }
    return entries;
}

inline std::string Name(const Entry& entry) {
    char name[16];
    std::snprintf(name, sizeof name, "%04Xsub%X", entry.index, entry.sub);
    return name;
}

/// What breaks the promise of a check that passes; empty where it holds, or where the check does
/// not pass. signatures are the entries the profile keeps signatures in.
inline std::string Violation(std::string_view text, std::span<const DcfSignatureCheck> checks,
                             std::span<const Entry> signatures, std::optional<int> nodeId) {
    for (const DcfSignatureCheck& check : checks) {
        if (check.verdict != DcfVerdict::Ok && check.verdict != DcfVerdict::Absent) {
            return {};
        }
    }
    const File file(text);
    for (const Entry& signature : signatures) {
        if (!file.Stores(signature.index, signature.sub)) {
            continue;
        }
        const DcfSignatureCheck* check = nullptr;
        for (const DcfSignatureCheck& c : checks) {
            if (c.entry.index == signature.index && c.entry.sub == signature.sub) {
                check = &c;
            }
        }
        if (check == nullptr || check->verdict != DcfVerdict::Ok) {
            return "the file stores " + Name(signature) + ", and its signature is not ok";
        }
        if (const std::string why = file.WhyNotDownloaded(signature.index, signature.sub);
            !why.empty()) {
            return "the stored signature " + Name(signature) + " is ok, but " + why;
        }
    }
    for (const DcfSignatureCheck& check : checks) {
        if (check.verdict != DcfVerdict::Ok) {
            continue;
        }
        for (const Entry& entry : CoveredEntries(file, check)) {
            if (const std::string why = file.WhyNotDownloaded(entry.index, entry.sub);
                !why.empty()) {
                return check.name + " is ok, but of " + Name(entry) + ": " + why;
            }
            std::string downloaded(file.Downloaded(entry.index, entry.sub).value_or(""));
            for (char& c : downloaded) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const bool formula = downloaded.find("$nodeid") != std::string::npos;
            const std::optional<long long> id = file.NodeId();
            if (formula && !nodeId && (!id || *id < 1 || *id > 127)) {
                return check.name + " is ok, but " + Name(entry) +
                       " is a $NODEID formula and the file gives no node-ID from 1 to 127";
            }
        }
    }
    return {};
}

} // namespace dcf_safety_property
