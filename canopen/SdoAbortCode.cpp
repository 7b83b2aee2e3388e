/*
 * Turns SDO abort codes into text through one constant table that pairs each code with a message.
 * SdoAbortWords finds the row by binary search and, when no row matches, falls back on a message
 * holding the code in hexadecimal, made by SdoAbortCodeText. The table is fixed at compile time,
 * so the lookups share no changing state and need no set-up.
 */
#include "SdoAbortCode.h"

#include "signature/NumberText.h"

#include <algorithm>
#include <array>

namespace {

/// An abort code takes eight hexadecimal digits.
constexpr int kAbortCodeDigits = 8;

// Rows stand in ascending numeric order, and a new one has to go in at its place or the
// static_assert below stops the build. That check lets equal codes through; the search would then
// find the first of them.
constexpr std::array kAbortCodeRows{
    SdoAbortCodeRow{SdoAbort::kToggleBit, Message::SdoAbortToggleBit},
    SdoAbortCodeRow{SdoAbort::kTimeout, Message::SdoAbortTimeout},
    SdoAbortCodeRow{SdoAbort::kCommandSpecifier, Message::SdoAbortCommandSpecifier},
    SdoAbortCodeRow{SdoAbort::kBlockSize, Message::SdoAbortBlockSize},
    SdoAbortCodeRow{SdoAbort::kSequenceNumber, Message::SdoAbortSequenceNumber},
    SdoAbortCodeRow{SdoAbort::kBlockCrc, Message::SdoAbortBlockCrc},
    SdoAbortCodeRow{SdoAbort::kOutOfMemory, Message::SdoAbortOutOfMemory},
    SdoAbortCodeRow{SdoAbort::kUnsupportedAccess, Message::SdoAbortUnsupportedAccess},
    SdoAbortCodeRow{SdoAbort::kWriteOnly, Message::SdoAbortWriteOnly},
    SdoAbortCodeRow{SdoAbort::kReadOnly, Message::SdoAbortReadOnly},
    SdoAbortCodeRow{SdoAbort::kNoObject, Message::SdoAbortNoObject},
    SdoAbortCodeRow{SdoAbort::kNotMappable, Message::SdoAbortNotMappable},
    SdoAbortCodeRow{SdoAbort::kMappingTooLong, Message::SdoAbortMappingTooLong},
    SdoAbortCodeRow{SdoAbort::kParameterIncompatible, Message::SdoAbortParameterIncompatible},
    SdoAbortCodeRow{SdoAbort::kDeviceIncompatible, Message::SdoAbortDeviceIncompatible},
    SdoAbortCodeRow{SdoAbort::kHardware, Message::SdoAbortHardware},
    SdoAbortCodeRow{SdoAbort::kLength, Message::SdoAbortLength},
    SdoAbortCodeRow{SdoAbort::kLengthTooHigh, Message::SdoAbortLengthTooHigh},
    SdoAbortCodeRow{SdoAbort::kLengthTooLow, Message::SdoAbortLengthTooLow},
    SdoAbortCodeRow{SdoAbort::kNoSubIndex, Message::SdoAbortNoSubIndex},
    SdoAbortCodeRow{SdoAbort::kInvalidValue, Message::SdoAbortInvalidValue},
    SdoAbortCodeRow{SdoAbort::kValueTooHigh, Message::SdoAbortValueTooHigh},
    SdoAbortCodeRow{SdoAbort::kValueTooLow, Message::SdoAbortValueTooLow},
    SdoAbortCodeRow{SdoAbort::kMaximumBelowMinimum, Message::SdoAbortMaximumBelowMinimum},
    SdoAbortCodeRow{SdoAbort::kNoConnection, Message::SdoAbortNoConnection},
    SdoAbortCodeRow{SdoAbort::kGeneral, Message::SdoAbortGeneral},
    SdoAbortCodeRow{SdoAbort::kNotStored, Message::SdoAbortNotStored},
    SdoAbortCodeRow{SdoAbort::kLocalControl, Message::SdoAbortLocalControl},
    SdoAbortCodeRow{SdoAbort::kDeviceState, Message::SdoAbortDeviceState},
    SdoAbortCodeRow{SdoAbort::kNoDictionary, Message::SdoAbortNoDictionary},
    SdoAbortCodeRow{SdoAbort::kNoData, Message::SdoAbortNoData},
};

// SdoAbortWords searches the rows by code.
static_assert(std::ranges::is_sorted(kAbortCodeRows, {}, &SdoAbortCodeRow::code));

} // namespace

std::span<const SdoAbortCodeRow> SdoAbortCodes() {
    // The span views an array with static storage, so it stays valid for the whole run.
    return kAbortCodeRows;
}

std::string SdoAbortWords(std::uint32_t code, Language language) {
    const auto row = std::ranges::lower_bound(kAbortCodeRows, code, {}, &SdoAbortCodeRow::code);
    // lower_bound gives the first row whose code is not smaller, so a match must still be
    // confirmed: 0x05040006 lands on the row of 0x06010000 and counts as unknown. A code above the
    // last row gives end(), which is tested first because it must not be dereferenced.
    if (row == kAbortCodeRows.end() || row->code != code) {
        return Say(Message::SdoAbortUnknown, language, {SdoAbortCodeText(code)});
    }
    return std::string(Text(row->words, language));
}

std::string SdoAbortCodeText(std::uint32_t code) {
    return HexText(code, kAbortCodeDigits);
}
