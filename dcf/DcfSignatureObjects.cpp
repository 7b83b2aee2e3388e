/*
 * Ties each of the four signatures to the object dictionary entries it covers. A row of
 * DcfSignatures joins a record layout, the entry that stores the signature, the entries whose
 * values fill the record's fields, and the entries that must equal a constant of the record. For
 * those last ones the table holds only a record offset, which FixedValue looks up in the layout,
 * so the constant itself is kept in one place.
 */
#include "DcfSignatureObjects.h"

#include <algorithm>
#include <cstdio>

namespace {

// CANopen Safety objects of the device (CiA 304) and its safety configuration.

/// SRDO communication parameters, safety configuration checksums and SRDO mappings.
constexpr std::uint16_t kSrdo1Communication = 0x1301;
constexpr std::uint16_t kSrdo2Communication = 0x1302;
constexpr std::uint16_t kSrdo1Mapping = 0x1381;
constexpr std::uint16_t kSrdo2Mapping = 0x1382;
constexpr std::uint16_t kSrdoSignatures = 0x13FF;
/// Safety position and speed configuration, preset value and their checksums.
constexpr std::uint16_t kPositionConfiguration = 0x6100;
constexpr std::uint16_t kSpeedConfiguration = 0x6101;
constexpr std::uint16_t kPresetValue = 0x6102;
constexpr std::uint16_t kConfigurationSignatures = 0x61FF;

/// Record offsets of the constants that mirror fixed entries.
constexpr std::size_t kMappingCountOffset = 12;
// These offsets are matched exactly against the layout's constants, so they must change together
// with the layouts.
constexpr std::size_t kFirstMappingOffset = 14;
constexpr std::size_t kSecondMappingOffset = 19;
constexpr std::size_t kHighestSubIndexOffset = 0;
constexpr std::size_t kPresetHighestSubIndexOffset = 4;

/// Direction, refresh time, SRVT, COB-ID1, COB-ID2; sub-index 4 (transmission type) is not
/// covered.
constexpr std::array kSrdo1Parameters{
    DcfEntryId{kSrdo1Communication, 1}, DcfEntryId{kSrdo1Communication, 2},
    DcfEntryId{kSrdo1Communication, 3}, DcfEntryId{kSrdo1Communication, 5},
    DcfEntryId{kSrdo1Communication, 6},
};
// The same sub-indexes in the same order as for SRDO 1. The order carries meaning, as each entry
// belongs to the layout field at its position.
constexpr std::array kSrdo2Parameters{
    DcfEntryId{kSrdo2Communication, 1}, DcfEntryId{kSrdo2Communication, 2},
    DcfEntryId{kSrdo2Communication, 3}, DcfEntryId{kSrdo2Communication, 5},
    DcfEntryId{kSrdo2Communication, 6},
};
/// Direction, preset value.
constexpr std::array kPositionParameters{
    DcfEntryId{kPositionConfiguration, 1},
    DcfEntryId{kPresetValue, 1},
};
/// Direction, preset value, speed source, integration time, multiplier, divisor.
constexpr std::array kSpeedParameters{
    DcfEntryId{kSpeedConfiguration, 1}, DcfEntryId{kPresetValue, 1},
    DcfEntryId{kSpeedConfiguration, 4}, DcfEntryId{kSpeedConfiguration, 5},
    DcfEntryId{kSpeedConfiguration, 6}, DcfEntryId{kSpeedConfiguration, 7},
};

// Sub-index 0 holds the number of mapped objects, 1 and 2 the mappings themselves. SRDO 2 uses the
// same offsets but looks them up in its own layout.
constexpr std::array kSrdo1Fixed{
    DcfFixedEntry{{kSrdo1Mapping, 0}, kMappingCountOffset},
    DcfFixedEntry{{kSrdo1Mapping, 1}, kFirstMappingOffset},
    DcfFixedEntry{{kSrdo1Mapping, 2}, kSecondMappingOffset},
};
constexpr std::array kSrdo2Fixed{
    DcfFixedEntry{{kSrdo2Mapping, 0}, kMappingCountOffset},
    DcfFixedEntry{{kSrdo2Mapping, 1}, kFirstMappingOffset},
    DcfFixedEntry{{kSrdo2Mapping, 2}, kSecondMappingOffset},
};
constexpr std::array kPositionFixed{
    DcfFixedEntry{{kPositionConfiguration, 0}, kHighestSubIndexOffset},
    DcfFixedEntry{{kPresetValue, 0}, kPresetHighestSubIndexOffset},
};
// The preset value's entries stand in the position and the speed tables alike, so a new preset
// changes the input of both signatures.
constexpr std::array kSpeedFixed{
    DcfFixedEntry{{kSpeedConfiguration, 0}, kHighestSubIndexOffset},
    DcfFixedEntry{{kPresetValue, 0}, kPresetHighestSubIndexOffset},
};

} // namespace

// Rows pair with SignatureLayouts by position, so reordering one table means reordering the other.
// The spans refer to the arrays above, which live as long as the program.
const std::array<DcfSignatureObjects, 4> DcfSignatures{{
    {&SignatureLayouts[0], {kSrdoSignatures, 1}, kSrdo1Parameters, kSrdo1Fixed},
    {&SignatureLayouts[1], {kSrdoSignatures, 2}, kSrdo2Parameters, kSrdo2Fixed},
    {&SignatureLayouts[2], {kConfigurationSignatures, 1}, kPositionParameters, kPositionFixed},
    {&SignatureLayouts[3], {kConfigurationSignatures, 2}, kSpeedParameters, kSpeedFixed},
}};

std::string EntryName(const DcfEntryId& entry) {
    // The longest name, such as "13FFsub1A", takes 9 characters and the closing zero. The index is
    // padded to four digits, the sub-index is not.
    char name[16];
    std::snprintf(name, sizeof name, "%04Xsub%X", static_cast<unsigned>(entry.index),
                  static_cast<unsigned>(entry.sub));
    return name;
}

std::uint32_t FixedValue(const SignatureLayout& layout, std::size_t recordOffset) {
    // An offset without a constant gives 0, which a caller cannot tell from a constant that is 0.
    const auto found = std::ranges::find(layout.constants, recordOffset, &RecordConstant::offset);
    return found == layout.constants.end() ? 0 : found->value;
}
