#include "SignatureLayouts.h"

#include "SrdoProfile.h"

#include <algorithm>

namespace {

// CANopen Safety object values that stand in the records as constants.

/// Number of mapping entries of each SRDO.
constexpr std::uint32_t kSrdoMappingCount = 2;
/// Mapping entries (index, sub-index, bit length): SRDO 1 maps 6128h/01 and 6129h/01, 32 bits each.
constexpr std::uint32_t kSrdo1FirstMapping = 0x61280120;
constexpr std::uint32_t kSrdo1SecondMapping = 0x61290120;
/// SRDO 2 maps 6126h/01 and 6127h/01, 16 bits each.
constexpr std::uint32_t kSrdo2FirstMapping = 0x61260110;
constexpr std::uint32_t kSrdo2SecondMapping = 0x61270110;
/// Highest sub-index of the position configuration object.
constexpr std::uint32_t kPositionHighestSubIndex = 1;
/// Highest sub-index of the speed configuration object.
constexpr std::uint32_t kSpeedHighestSubIndex = 7;
/// Highest sub-index of the preset value object.
constexpr std::uint32_t kPresetHighestSubIndex = 1;

namespace Index = ObjectIndex;
namespace Sub = SubIndex;

constexpr ObjectEntry kSrdo1Signature{Index::kSrdoSignatures, Sub::kSrdo1Signature};
constexpr ObjectEntry kSrdo2Signature{Index::kSrdoSignatures, Sub::kSrdo2Signature};
constexpr ObjectEntry kPositionSignature{Index::kConfigurationSignatures, Sub::kPositionSignature};
constexpr ObjectEntry kSpeedSignature{Index::kConfigurationSignatures, Sub::kSpeedSignature};
constexpr ObjectEntry kPreset{Index::kPresetValue, Sub::kPreset};

/// The sensor's SRDOs take every COB-ID of the SRDO range.
constexpr AcceptedValues kCobId1Values = Srdo::kCobId1Values;
constexpr AcceptedValues kCobId2Values = Srdo::kCobId2Values;
constexpr AcceptedValues kDirectionValues{Acceptance::Range, 0, 1};
constexpr AcceptedValues kRefreshTimeValues{Acceptance::Range, 10, 65535};
constexpr AcceptedValues kSrvtValues{Acceptance::OneOf, 20, 20};
constexpr AcceptedValues kRotationValues{Acceptance::OneOf, 0, 8};
constexpr AcceptedValues kAnyValue{Acceptance::Any, 0, 0};
constexpr AcceptedValues kSpeedSourceValues{Acceptance::OneOf, 2, 2};
constexpr AcceptedValues kIntegrationTimeValues{Acceptance::OneOf, 100, 200};
constexpr AcceptedValues kUnityValue{Acceptance::OneOf, 1, 1};

constexpr auto S = Conversion::Signed;
constexpr auto U = Conversion::Unsigned;

// edit, conversion, accepted, offset, width, default, reset text, design text, name
constexpr std::array kSrdo1Fields{
    FieldRule{"Edit1",
              S,
              kDirectionValues,
              0,
              1,
              1,
              u"0x01",
              u"0x01",
              "direction",
              {Index::kSrdo1Communication, Sub::kSrdoDirection}},
    FieldRule{"Edit2",
              S,
              kRefreshTimeValues,
              1,
              2,
              0x19,
              u"0x19",
              u"0x19",
              "refresh-time",
              {Index::kSrdo1Communication, Sub::kSrdoRefreshTime}},
    FieldRule{"Edit29",
              S,
              kSrvtValues,
              3,
              1,
              0x14,
              u"0x14",
              u"0x14",
              "srvt",
              {Index::kSrdo1Communication, Sub::kSrdoValidationTime}},
    FieldRule{"Edit3",
              S,
              kCobId1Values,
              4,
              4,
              0x101,
              u"0x101",
              u"0x101",
              "cob-id1",
              {Index::kSrdo1Communication, Sub::kSrdoCobId1}},
    FieldRule{"Edit4",
              S,
              kCobId2Values,
              8,
              4,
              0x102,
              u"0x102",
              u"0x102",
              "cob-id2",
              {Index::kSrdo1Communication, Sub::kSrdoCobId2}},
};

constexpr std::array kSrdo2Fields{
    FieldRule{"Edit21",
              S,
              kDirectionValues,
              0,
              1,
              1,
              u"0x01",
              u"0x01",
              "direction",
              {Index::kSrdo2Communication, Sub::kSrdoDirection}},
    FieldRule{"Edit22",
              S,
              kRefreshTimeValues,
              1,
              2,
              0x19,
              u"0x19",
              u"0x19",
              "refresh-time",
              {Index::kSrdo2Communication, Sub::kSrdoRefreshTime}},
    FieldRule{"Edit30",
              S,
              kSrvtValues,
              3,
              1,
              0x14,
              u"0x14",
              u"0x14",
              "srvt",
              {Index::kSrdo2Communication, Sub::kSrdoValidationTime}},
    FieldRule{"Edit23",
              S,
              kCobId1Values,
              4,
              4,
              0x111,
              u"0x111",
              u"0x111",
              "cob-id1",
              {Index::kSrdo2Communication, Sub::kSrdoCobId1}},
    FieldRule{"Edit24",
              S,
              kCobId2Values,
              8,
              4,
              0x112,
              u"0x112",
              u"0x112",
              "cob-id2",
              {Index::kSrdo2Communication, Sub::kSrdoCobId2}},
};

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

/// The mapping count and the two mapping entries of an SRDO's mapping object, each after the
/// sub-index byte that names it.
constexpr std::array<RecordConstant, 5> SrdoConstants(std::uint16_t mapping, std::uint32_t first,
                                                      std::uint32_t second) {
    return {{
        {12, 1, kSrdoMappingCount, ObjectEntry{mapping, Sub::kHighest}},
        {13, 1, Sub::kFirstMapping, std::nullopt},
        {14, 4, first, ObjectEntry{mapping, Sub::kFirstMapping}},
        {18, 1, Sub::kSecondMapping, std::nullopt},
        {19, 4, second, ObjectEntry{mapping, Sub::kSecondMapping}},
    }};
}

constexpr auto kSrdo1Constants =
    SrdoConstants(Index::kSrdo1Mapping, kSrdo1FirstMapping, kSrdo1SecondMapping);
constexpr auto kSrdo2Constants =
    SrdoConstants(Index::kSrdo2Mapping, kSrdo2FirstMapping, kSrdo2SecondMapping);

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

const std::array<SignatureLayout, kSignatureCount> SignatureLayouts{{
    {"srdo1", kSrdo1Tab, kSrdo1Signature, 23, kSrdo1Constants, kSrdo1Fields},
    {"srdo2", kSrdo2Tab, kSrdo2Signature, 23, kSrdo2Constants, kSrdo2Fields},
    {"position", kPositionTab, kPositionSignature, 10, kPositionConstants, kPositionFields},
    {"speed", kSpeedTab, kSpeedSignature, 21, kSpeedConstants, kSpeedFields},
}};

const SignatureLayout* FindLayoutByTab(int tab) {
    const auto* found = std::ranges::find(SignatureLayouts, tab, &SignatureLayout::tab);
    return found == SignatureLayouts.end() ? nullptr : found;
}

const SignatureLayout* FindLayoutByName(std::string_view name) {
    const auto* found = std::ranges::find(SignatureLayouts, name, &SignatureLayout::name);
    return found == SignatureLayouts.end() ? nullptr : found;
}

const FieldRule* FindField(const SignatureLayout& layout, std::string_view name) {
    const auto found = std::ranges::find(layout.fields, name, &FieldRule::name);
    return found == layout.fields.end() ? nullptr : &*found;
}

bool IsSharedField(const FieldRule& field) {
    int covering = 0;
    for (const SignatureLayout& layout : SignatureLayouts) {
        covering +=
            static_cast<int>(std::ranges::count(layout.fields, field.entry, &FieldRule::entry));
    }
    return covering > 1;
}
