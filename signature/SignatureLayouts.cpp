/*
 * Holds the fixed tables that describe the signature records, for the two SRDOs, position and
 * speed, and the lookups over them. Constants and fields together must cover a record from byte 0
 * to its length without gap or overlap, because the builder writes just these bytes and the
 * signature is computed over the whole length. The SRDO tables are computed at compile time from
 * the general SRDO description plus the sensor's edits and mappings, while position and speed give
 * their offsets by hand. The functions at the end search SignatureLayouts or collect objects from
 * it.
 */
#include "SignatureLayouts.h"

#include <algorithm>
#include <tuple>

namespace {

namespace Index = ObjectIndex;
namespace Sub = SubIndex;

constexpr ObjectEntry kPositionSignature{Index::kConfigurationSignatures, Sub::kPositionSignature};
constexpr ObjectEntry kSpeedSignature{Index::kConfigurationSignatures, Sub::kSpeedSignature};
// Both the position and the speed fields use this entry, and that equality is what IsSharedField
// detects.
constexpr ObjectEntry kPreset{Index::kPresetValue, Sub::kPreset};

/// Highest sub-index of the position configuration object.
constexpr std::uint32_t kPositionHighestSubIndex = 1;
/// Highest sub-index of the speed configuration object.
constexpr std::uint32_t kSpeedHighestSubIndex = 7;
/// Highest sub-index of the preset value object.
constexpr std::uint32_t kPresetHighestSubIndex = 1;

/// The sensor's SRDOs take every COB-ID of the SRDO range, but narrower times and directions.
constexpr AcceptedValues kDirectionValues{Acceptance::Range, Srdo::kNotUsed, Srdo::kTransmit};
constexpr AcceptedValues kRefreshTimeValues{Acceptance::Range, 10, 65535};
// With both values equal only 20 passes; any other number is replaced by the default 0x14, which
// is 20.
constexpr AcceptedValues kSrvtValues{Acceptance::OneOf, 20, 20};
// Just 0 and 8 pass; a 4 between them is rejected and stored as the default 0.
constexpr AcceptedValues kRotationValues{Acceptance::OneOf, 0, 8};
constexpr AcceptedValues kAnyValue{Acceptance::Any, 0, 0};
constexpr AcceptedValues kSpeedSourceValues{Acceptance::OneOf, 2, 2};
constexpr AcceptedValues kIntegrationTimeValues{Acceptance::OneOf, 100, 200};
constexpr AcceptedValues kUnityValue{Acceptance::OneOf, 1, 1};

// A text beyond int32 becomes 0 before the test. An integration time then falls back to its
// default, while the direction of position or speed accepts the 0.
constexpr auto S = Conversion::Signed;
// The preset needs this one: 4294967295 is kept, where the signed conversion would give 0.
constexpr auto U = Conversion::Unsigned;

/// What the sensor's window gives one parameter of an SRDO's communication object; its place in
/// the record, its width, name and entry come from the SRDO record's description.
struct SrdoEdit {
    std::string_view edit;
    AcceptedValues accepted;
    std::int64_t defaultValue;
    /// The reset text, which is also the design text.
    std::u16string_view text;
};

using SrdoEdits = std::array<SrdoEdit, SrdoCommunicationParameters.size()>;

/// The fields of the sensor's SRDO n, from its edits in record order.
constexpr auto SensorSrdoFields(int srdo, const SrdoEdits& edits) {
    std::array<FieldRule, SrdoCommunicationParameters.size()> fields{};
    for (std::size_t place = 0; place < fields.size(); ++place) {
        // Edits and parameters are matched by place alone. Edits listed in another order would
        // bind to the wrong parameters without an error, and a list that is too short still
        // compiles and leaves fields without an edit name.
        const SrdoParameter& parameter = SrdoCommunicationParameters[place];
        const SrdoEdit& edit = edits[place];
        fields[place] = FieldRule{.edit = edit.edit,
                                  .conversion = S,
                                  .accepted = edit.accepted,
                                  .offset = SrdoParameterOffset(place),
                                  .width = parameter.width,
                                  .defaultValue = edit.defaultValue,
                                  .resetText = edit.text,
                                  .designText = edit.text,
                                  .name = parameter.name,
                                  .entry = {Srdo::CommunicationObject(srdo), parameter.sub}};
    }
    return fields;
}

// edit, accepted, default, reset and design text
constexpr auto kSrdo1Fields =
    SensorSrdoFields(1, {{
                            {"Edit1", kDirectionValues, 1, u"0x01"},
                            {"Edit2", kRefreshTimeValues, 0x19, u"0x19"},
                            {"Edit29", kSrvtValues, 0x14, u"0x14"},
                            {"Edit3", Srdo::kCobId1Values, 0x101, u"0x101"},
                            {"Edit4", Srdo::kCobId2Values, 0x102, u"0x102"},
                        }});
constexpr auto kSrdo2Fields =
    SensorSrdoFields(2, {{
                            {"Edit21", kDirectionValues, 1, u"0x01"},
                            {"Edit22", kRefreshTimeValues, 0x19, u"0x19"},
                            {"Edit30", kSrvtValues, 0x14, u"0x14"},
                            {"Edit23", Srdo::kCobId1Values, 0x111, u"0x111"},
                            {"Edit24", Srdo::kCobId2Values, 0x112, u"0x112"},
                        }});

/// The sensor's SRDOs map two entries each: SRDO 1 6128h/01 and 6129h/01, 32 bits each; SRDO 2
/// 6126h/01 and 6127h/01, 16 bits each.
using SensorMapping = std::array<std::uint32_t, 2>;
// Each number packs the index in the upper 16 bits, the sub-index in the next 8 and the length in
// bits in the lowest 8: 0x61280120 is 6128h, 01h and 20h, which is 32.
constexpr SensorMapping kSrdo1Mapping{0x61280120, 0x61290120};
constexpr SensorMapping kSrdo2Mapping{0x61260110, 0x61270110};

/// The mapping count and the mapping entries of an SRDO's mapping object, each entry after the
/// sub-index byte that names it.
constexpr auto SensorSrdoConstants(int srdo, const SensorMapping& mapping) {
    const std::uint16_t object = Srdo::MappingObject(srdo);
    // One count, then a pair for each mapped entry: with two entries the count is at place 0 and
    // the pairs are at places 1 and 2 and at 3 and 4.
    std::array<RecordConstant, 1 + 2 * std::tuple_size_v<SensorMapping>> constants{};
    std::size_t offset = kSrdoMappingCountOffset;
    constants[0] = {offset, SrdoMappingCount.width, static_cast<std::uint32_t>(mapping.size()),
                    ObjectEntry{object, SrdoMappingCount.sub}};
    offset += SrdoMappingCount.width;
    for (std::size_t i = 0; i < mapping.size(); ++i) {
        const auto sub = static_cast<std::uint8_t>(SrdoMappingEntry.sub + i);
        // The sub-index byte counts toward the signature but is not itself a value in the object
        // dictionary, so it carries no entry.
        constants[1 + 2 * i] = {offset, kSrdoMappingSubIndexWidth, sub, std::nullopt};
        offset += kSrdoMappingSubIndexWidth;
        constants[2 + 2 * i] = {offset, SrdoMappingEntry.width, mapping[i],
                                ObjectEntry{object, sub}};
        offset += SrdoMappingEntry.width;
    }
    return constants;
}

constexpr auto kSrdo1Constants = SensorSrdoConstants(1, kSrdo1Mapping);
constexpr auto kSrdo2Constants = SensorSrdoConstants(2, kSrdo2Mapping);
constexpr std::size_t kSrdoLength = SrdoRecordLength(std::tuple_size_v<SensorMapping>);

// Direction takes bytes 2 and 3 and the preset bytes 6 to 9; kPositionConstants fills bytes 0, 1,
// 4 and 5. A change of offset or width here has to be matched there.
constexpr std::array kPositionFields{
    FieldRule{"Edit20",
              S,
              kRotationValues,
              2,
              2,
              0,
              u"0x00",
              u"0x00",
              "direction",
              {Index::kPositionConfiguration, Sub::kDirection}},
    FieldRule{"Edit17", U, kAnyValue, 6, 4, 0, u"", u"0x00", "preset", kPreset},
};

// For a field that can be rejected, the reset text, the design text and the default must stand for
// the same number, so that the edit agrees with the record after a reset: 0x0064, 0x64 and 100.
// The preset accepts every value, so its reset text is not used.
constexpr std::array kSpeedFields{
    FieldRule{"Edit18",
              S,
              kRotationValues,
              2,
              2,
              0,
              u"0x0000",
              u"0x00",
              "direction",
              {Index::kSpeedConfiguration, Sub::kDirection}},
    FieldRule{"Edit19", U, kAnyValue, 6, 4, 0, u"", u"0x00", "preset", kPreset},
    FieldRule{"Edit25",
              S,
              kSpeedSourceValues,
              11,
              1,
              2,
              u"0x02",
              u"0x02",
              "speed-source",
              {Index::kSpeedConfiguration, Sub::kSpeedSource}},
    FieldRule{"Edit26",
              S,
              kIntegrationTimeValues,
              13,
              2,
              100,
              u"0x0064",
              u"0x64",
              "integration-time",
              {Index::kSpeedConfiguration, Sub::kIntegrationTime}},
    FieldRule{"Edit27",
              S,
              kUnityValue,
              16,
              2,
              1,
              u"0x0001",
              u"0x01",
              "multiplier",
              {Index::kSpeedConfiguration, Sub::kMultiplier}},
    FieldRule{"Edit28",
              S,
              kUnityValue,
              19,
              2,
              1,
              u"0x0001",
              u"0x01",
              "divisor",
              {Index::kSpeedConfiguration, Sub::kDivisor}},
};

// The preset lies at the same offsets in both records, so position and speed share this constant
// and kPresetSub.
constexpr RecordConstant kPresetHighest{4, 1, kPresetHighestSubIndex,
                                        ObjectEntry{Index::kPresetValue, Sub::kHighest}};
constexpr RecordConstant kPresetSub{5, 1, Sub::kPreset, std::nullopt};

constexpr std::array kPositionConstants{
    RecordConstant{0, 1, kPositionHighestSubIndex,
                   ObjectEntry{Index::kPositionConfiguration, Sub::kHighest}},
    RecordConstant{1, 1, Sub::kDirection, std::nullopt},
    kPresetHighest,
    kPresetSub,
};

// From byte 10 on, a sub-index byte stands before each field: 4 at byte 10 for the speed source at
// 11, 5 at 12 for the integration time at 13, 6 at 15 for the multiplier at 16 and 7 at 18 for the
// divisor at 19.
constexpr std::array kSpeedConstants{
    RecordConstant{0, 1, kSpeedHighestSubIndex,
                   ObjectEntry{Index::kSpeedConfiguration, Sub::kHighest}},
    RecordConstant{1, 1, Sub::kDirection, std::nullopt},
    kPresetHighest,
    kPresetSub,
    RecordConstant{10, 1, Sub::kSpeedSource, std::nullopt},
    RecordConstant{12, 1, Sub::kIntegrationTime, std::nullopt},
    RecordConstant{15, 1, Sub::kMultiplier, std::nullopt},
    RecordConstant{18, 1, Sub::kDivisor, std::nullopt},
};

} // namespace

// The lengths of position and speed are written by hand and must equal the end of their last
// field: the preset ends at 6 + 4 = 10, the divisor at 19 + 2 = 21.
const std::array<SignatureLayout, kSignatureCount> SignatureLayouts{{
    {"srdo1", kSrdo1Tab, Srdo::SignatureEntry(1), kSrdoLength, kSrdo1Constants, kSrdo1Fields},
    {"srdo2", kSrdo2Tab, Srdo::SignatureEntry(2), kSrdoLength, kSrdo2Constants, kSrdo2Fields},
    {"position", kPositionTab, kPositionSignature, 10, kPositionConstants, kPositionFields},
    {"speed", kSpeedTab, kSpeedSignature, 21, kSpeedConstants, kSpeedFields},
}};

// Gives null for a tab that no layout has. The record builders dereference the result directly, so
// the tabs they pass must stay in the table.
const SignatureLayout* FindLayoutByTab(int tab) {
    const auto* found = std::ranges::find(SignatureLayouts, tab, &SignatureLayout::tab);
    return found == SignatureLayouts.end() ? nullptr : found;
}

const SignatureLayout* FindLayoutByName(std::string_view name) {
    const auto* found = std::ranges::find(SignatureLayouts, name, &SignatureLayout::name);
    return found == SignatureLayouts.end() ? nullptr : found;
}

// The search needs the layout because a name alone is ambiguous: position and speed both have a
// direction and a preset.
const FieldRule* FindField(const SignatureLayout& layout, std::string_view name) {
    const auto found = std::ranges::find(layout.fields, name, &FieldRule::name);
    return found == layout.fields.end() ? nullptr : &*found;
}

namespace {

std::vector<std::uint16_t> Ascending(std::vector<std::uint16_t> objects) {
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    return objects;
}

} // namespace

std::vector<std::uint16_t> FieldObjects(bool srdo) {
    std::vector<std::uint16_t> objects;
    for (const SignatureLayout& layout : SignatureLayouts) {
        // Comparing the test with srdo lets one condition select either group. For false, position
        // and speed add 6100h, 6102h, 6101h and 6102h again among others, and the result is 6100h,
        // 6101h, 6102h.
        if ((layout.stored.index == ObjectIndex::kSrdoSignatures) == srdo) {
            for (const FieldRule& field : layout.fields) {
                objects.push_back(field.entry.index);
            }
        }
    }
    return Ascending(std::move(objects));
}

std::vector<std::uint16_t> SignatureObjects() {
    std::vector<std::uint16_t> objects;
    for (const SignatureLayout& layout : SignatureLayouts) {
        // Position and speed both keep their signatures in 61FFh, which Ascending reduces to one
        // element.
        objects.push_back(layout.stored.index);
    }
    return Ascending(std::move(objects));
}

// Counts the fields in all layouts that have the same entry. A field from the table counts itself,
// so only more than 1 means shared: the preset gives 2, the speed source 1.
bool IsSharedField(const FieldRule& field) {
    int covering = 0;
    for (const SignatureLayout& layout : SignatureLayouts) {
        covering +=
            static_cast<int>(std::ranges::count(layout.fields, field.entry, &FieldRule::entry));
    }
    return covering > 1;
}
