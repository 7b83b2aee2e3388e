#pragma once

#include "CanFrame.h"

#include <cstddef>
#include <cstdint>

// The bytes of an SDO frame (CiA 301): a command byte, whose top three bits say what the frame is
// and whose others carry a segment's toggle bit, its empty bytes and whether the size is given;
// then index, sub-index and four bytes of data, size or abort code, or a segment's seven bytes.

namespace SdoCommand {
/// The command specifier is the command byte's top three bits.
inline constexpr unsigned kSpecifierShift = 5;

/// What a client's frame is, by its specifier.
inline constexpr std::uint8_t kDownloadSegmentRequest = 0;
inline constexpr std::uint8_t kInitiateDownloadRequest = 1;
inline constexpr std::uint8_t kInitiateUploadRequest = 2;
inline constexpr std::uint8_t kUploadSegmentRequest = 3;
/// Either side's abort of the transfer.
inline constexpr std::uint8_t kAbort = 4;
/// What a server's frame is, by its specifier.
inline constexpr std::uint8_t kUploadSegmentResponse = 0;
inline constexpr std::uint8_t kDownloadSegmentResponse = 1;
inline constexpr std::uint8_t kInitiateUploadResponse = 2;
inline constexpr std::uint8_t kInitiateDownloadResponse = 3;

/// A segment's toggle bit: 0 in the first segment, alternating after; a response repeats it.
inline constexpr std::uint8_t kToggle = 0x10;

/// Initiating: the data is in this frame (expedited), not in segments.
inline constexpr std::uint8_t kExpedited = 0x02;
/// Initiating: the size is given, as the empty data bytes when expedited, else in the data bytes.
inline constexpr std::uint8_t kSizeIndicated = 0x01;
/// Initiating, expedited with the size given: bits 3-2 count the empty data bytes.
inline constexpr unsigned kExpeditedEmptyShift = 2;
inline constexpr std::uint8_t kExpeditedEmptyMask = 0x03;

/// A segment: bits 3-1 count its empty data bytes.
inline constexpr unsigned kSegmentEmptyShift = 1;
inline constexpr std::uint8_t kSegmentEmptyMask = 0x07;
/// A segment: the last one.
inline constexpr std::uint8_t kLastSegment = 0x01;

constexpr std::uint8_t SpecifierOf(std::uint8_t command) {
    return static_cast<std::uint8_t>(command >> kSpecifierShift);
}
constexpr std::uint8_t WithSpecifier(std::uint8_t specifier) {
    return static_cast<std::uint8_t>(specifier << kSpecifierShift);
}
} // namespace SdoCommand

namespace SdoFrame {
/// Every SDO frame is sent with all eight bytes.
inline constexpr std::uint8_t kLength = kCanDataMax;
/// Where the command, the index (little-endian) and the sub-index stand.
inline constexpr std::size_t kCommandByte = 0;
inline constexpr std::size_t kIndexByte = 1;
inline constexpr std::size_t kIndexWidth = 2;
inline constexpr std::size_t kSubIndexByte = 3;
/// An initiating frame's data or size, an abort's code: four bytes, little-endian.
inline constexpr std::size_t kDataByte = 4;
inline constexpr std::size_t kDataWidth = 4;
/// A segment's data follows its command byte.
inline constexpr std::size_t kSegmentDataByte = 1;
inline constexpr std::size_t kSegmentDataMax = 7;
/// The most bytes an expedited transfer carries.
inline constexpr std::size_t kExpeditedMax = kDataWidth;
} // namespace SdoFrame
