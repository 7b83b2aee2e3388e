#include "DcfEntries.h"

#include "DcfInteger.h"

#include <string>

namespace {

constexpr std::string_view kParameterValue = "ParameterValue";
constexpr std::string_view kDefaultValue = "DefaultValue";
constexpr std::string_view kDataType = "DataType";
constexpr std::string_view kCompactSubObj = "CompactSubObj";

/// The first of the keys that is present with a value.
const DcfKey* ValueKey(const DcfSection& section, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        const DcfKey* key = DcfDocument::FindKey(section, name);
        if (key != nullptr && key->valueEnd > key->valueBegin) {
            return key;
        }
    }
    return nullptr;
}

std::optional<std::uint16_t> DataTypeOf(const DcfDocument& document, const DcfSection& section) {
    const DcfKey* key = DcfDocument::FindKey(section, kDataType);
    if (key == nullptr) {
        return std::nullopt;
    }
    const DcfInteger type = ParseDcfInteger(document.Value(*key), std::nullopt);
    if (type.error != DcfIntegerError::None || type.value < 0 || type.value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(type.value);
}

DcfEntry CompactEntry(const DcfDocument& document, const DcfSection& object, std::uint16_t index,
                      std::uint8_t sub) {
    if (sub == 0) {
        return {&object, DcfDocument::FindKey(object, kCompactSubObj), std::nullopt, true};
    }
    const std::optional<std::uint16_t> type = DataTypeOf(document, object);
    const DcfSection* values =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::CompactValues, index, 0});
    if (values != nullptr) {
        // The keys of a compact array's values are its sub-indices in decimal.
        if (const DcfKey* key = ValueKey(*values, {std::to_string(sub)})) {
            return {values, key, type, true};
        }
    }
    return {&object, ValueKey(object, {kParameterValue, kDefaultValue}), type, true};
}

int CompactCount(const DcfDocument& document, const DcfSection& object) {
    const DcfKey* compact = DcfDocument::FindKey(object, kCompactSubObj);
    if (compact == nullptr) {
        return 0;
    }
    const DcfInteger count = ParseDcfInteger(document.Value(*compact), std::nullopt);
    return count.error == DcfIntegerError::None && count.value > 0 && count.value <= 0xFF
               ? static_cast<int>(count.value)
               : 0;
}

} // namespace

const DcfSection* CompactObject(const DcfDocument& document, std::uint16_t index) {
    const DcfSection* object =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::Object, index, 0});
    return object != nullptr && CompactCount(document, *object) > 0 ? object : nullptr;
}

std::optional<DcfEntry> FindEntry(const DcfDocument& document, std::uint16_t index,
                                  std::uint8_t sub) {
    if (const DcfSection* own =
            document.FindSection(DcfSectionId{DcfSectionId::Kind::SubObject, index, sub})) {
        return DcfEntry{own, ValueKey(*own, {kParameterValue, kDefaultValue}),
                        DataTypeOf(document, *own), false};
    }
    const DcfSection* object =
        document.FindSection(DcfSectionId{DcfSectionId::Kind::Object, index, 0});
    const int compactCount = object == nullptr ? 0 : CompactCount(document, *object);
    if (compactCount > 0 && sub <= compactCount) {
        return CompactEntry(document, *object, index, sub);
    }
    return std::nullopt;
}
