#include "SignatureLayouts.h"

#include <algorithm>

namespace {

// CANopen Safety object values that stand in the records as constants.

/// Number of mapping entries of each SRDO (sub-index 0 of objects 1381h and 1382h).
constexpr std::uint32_t kSrdoMappingCount = 2;
/// Sub-indices of the two mapping entries.
constexpr std::uint32_t kFirstMappingSubIndex = 1;
constexpr std::uint32_t kSecondMappingSubIndex = 2;
/// Mapping entries (index, sub-index, bit length): SRDO 1 maps 6128h/01 and 6129h/01, 32 bits each.
constexpr std::uint32_t kSrdo1FirstMapping = 0x61280120;
constexpr std::uint32_t kSrdo1SecondMapping = 0x61290120;
/// SRDO 2 maps 6126h/01 and 6127h/01, 16 bits each.
constexpr std::uint32_t kSrdo2FirstMapping = 0x61260110;
constexpr std::uint32_t kSrdo2SecondMapping = 0x61270110;
/// Highest sub-index of the position configuration object 6100h.
constexpr std::uint32_t kPositionHighestSubIndex = 1;
/// Highest sub-index of the speed configuration object 6101h.
constexpr std::uint32_t kSpeedHighestSubIndex = 7;
/// Highest sub-index of the preset value object 6102h.
constexpr std::uint32_t kPresetHighestSubIndex = 1;
/// Sub-indices of the values in the configuration objects.
constexpr std::uint32_t kDirectionSubIndex = 1;
constexpr std::uint32_t kPresetSubIndex = 1;
constexpr std::uint32_t kSpeedSourceSubIndex = 4;
constexpr std::uint32_t kIntegrationTimeSubIndex = 5;
constexpr std::uint32_t kMultiplierSubIndex = 6;
constexpr std::uint32_t kDivisorSubIndex = 7;

/// Accepted SRDO COB-IDs: 101h to 17Fh odd for the first, 102h to 180h even for the second.
constexpr AcceptedValues kCobId1Values{Acceptance::RangeOdd, 0x101, 0x17F};
constexpr AcceptedValues kCobId2Values{Acceptance::RangeEven, 0x102, 0x180};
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
    FieldRule{"Edit1", S, kDirectionValues, 0, 1, 1, u"0x01", u"0x01", "direction"},
    FieldRule{"Edit2", S, kRefreshTimeValues, 1, 2, 0x19, u"0x19", u"0x19", "refresh-time"},
    FieldRule{"Edit29", S, kSrvtValues, 3, 1, 0x14, u"0x14", u"0x14", "srvt"},
    FieldRule{"Edit3", S, kCobId1Values, 4, 4, 0x101, u"0x101", u"0x101", "cob-id1"},
    FieldRule{"Edit4", S, kCobId2Values, 8, 4, 0x102, u"0x102", u"0x102", "cob-id2"},
};

constexpr std::array kSrdo2Fields{
    FieldRule{"Edit21", S, kDirectionValues, 0, 1, 1, u"0x01", u"0x01", "direction"},
    FieldRule{"Edit22", S, kRefreshTimeValues, 1, 2, 0x19, u"0x19", u"0x19", "refresh-time"},
    FieldRule{"Edit30", S, kSrvtValues, 3, 1, 0x14, u"0x14", u"0x14", "srvt"},
    FieldRule{"Edit23", S, kCobId1Values, 4, 4, 0x111, u"0x111", u"0x111", "cob-id1"},
    FieldRule{"Edit24", S, kCobId2Values, 8, 4, 0x112, u"0x112", u"0x112", "cob-id2"},
};

constexpr std::array kPositionFields{
    FieldRule{"Edit20", S, kRotationValues, 2, 2, 0, u"0x00", u"0x00", "direction"},
    FieldRule{"Edit17", U, kAnyValue, 6, 4, 0, u"", u"0x00", "preset"},
};

constexpr std::array kSpeedFields{
    FieldRule{"Edit18", S, kRotationValues, 2, 2, 0, u"0x0000", u"0x00", "direction"},
    FieldRule{"Edit19", U, kAnyValue, 6, 4, 0, u"", u"0x00", "preset"},
    FieldRule{"Edit25", S, kSpeedSourceValues, 11, 1, 2, u"0x02", u"0x02", "speed-source"},
    FieldRule{"Edit26", S, kIntegrationTimeValues, 13, 2, 100, u"0x0064", u"0x64",
              "integration-time"},
    FieldRule{"Edit27", S, kUnityValue, 16, 2, 1, u"0x0001", u"0x01", "multiplier"},
    FieldRule{"Edit28", S, kUnityValue, 19, 2, 1, u"0x0001", u"0x01", "divisor"},
};

constexpr std::array kSrdo1Constants{
    RecordConstant{12, 1, kSrdoMappingCount},   RecordConstant{13, 1, kFirstMappingSubIndex},
    RecordConstant{14, 4, kSrdo1FirstMapping},  RecordConstant{18, 1, kSecondMappingSubIndex},
    RecordConstant{19, 4, kSrdo1SecondMapping},
};

constexpr std::array kSrdo2Constants{
    RecordConstant{12, 1, kSrdoMappingCount},   RecordConstant{13, 1, kFirstMappingSubIndex},
    RecordConstant{14, 4, kSrdo2FirstMapping},  RecordConstant{18, 1, kSecondMappingSubIndex},
    RecordConstant{19, 4, kSrdo2SecondMapping},
};

constexpr std::array kPositionConstants{
    RecordConstant{0, 1, kPositionHighestSubIndex},
    RecordConstant{1, 1, kDirectionSubIndex},
    RecordConstant{4, 1, kPresetHighestSubIndex},
    RecordConstant{5, 1, kPresetSubIndex},
};

constexpr std::array kSpeedConstants{
    RecordConstant{0, 1, kSpeedHighestSubIndex},  RecordConstant{1, 1, kDirectionSubIndex},
    RecordConstant{4, 1, kPresetHighestSubIndex}, RecordConstant{5, 1, kPresetSubIndex},
    RecordConstant{10, 1, kSpeedSourceSubIndex},  RecordConstant{12, 1, kIntegrationTimeSubIndex},
    RecordConstant{15, 1, kMultiplierSubIndex},   RecordConstant{18, 1, kDivisorSubIndex},
};

} // namespace

const std::array<SignatureLayout, 4> SignatureLayouts{{
    {"srdo1", kSrdo1Tab, 23, kSrdo1Constants, kSrdo1Fields},
    {"srdo2", kSrdo2Tab, 23, kSrdo2Constants, kSrdo2Fields},
    {"position", kPositionTab, 10, kPositionConstants, kPositionFields},
    {"speed", kSpeedTab, 21, kSpeedConstants, kSpeedFields},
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
