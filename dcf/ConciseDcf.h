#pragma once

#include "DcfWritePlan.h"
#include "i18n/Messages.h"
#include "signature/ObjectDictionary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A concise DCF (CiA 302-3) is how a CANopen master keeps the writes that configure one node:
// a count of entries, then per entry the index, the sub-index, the size of the data in bytes and
// the data, every number little endian. The write plan is saved as one; one from any tool is read
// here as hostile input and refused whole at its first fault.

namespace ConciseLayout {
/// The count of entries that opens the data.
inline constexpr std::size_t kCountSize = 4;
/// An entry's header: index, sub-index and the size of its data.
inline constexpr std::size_t kIndexSize = 2;
inline constexpr std::size_t kSubSize = 1;
inline constexpr std::size_t kDataSizeSize = 4;
inline constexpr std::size_t kHeaderSize = kIndexSize + kSubSize + kDataSizeSize;
/// No entry is shorter: its header and one byte of data.
inline constexpr std::size_t kSmallestEntry = kHeaderSize + 1;
} // namespace ConciseLayout

/// The largest concise DCF read: far beyond what a node's configuration takes.
inline constexpr std::size_t kConciseSizeLimit = 16 * 1024 * 1024;

/// One write as a concise DCF holds it.
struct ConciseWrite {
    ObjectEntry entry;
    std::string data;
    /// Where the entry's header starts in the bytes.
    std::size_t offset = 0;

    friend bool operator==(const ConciseWrite&, const ConciseWrite&) = default;
};

/// Why a concise DCF is refused.
enum class ConciseFault {
    NoCount,         ///< fewer bytes than the count of entries takes
    CountBeyondData, ///< the data ends before the count of entries does
    ZeroSize,        ///< an entry without data
    SizeBeyondData,  ///< an entry's data runs past the end
    TrailingBytes,   ///< bytes after the last entry
    EntryTwice,      ///< one entry written twice with the same data
};

struct ConciseDcfReading {
    /// The writes in the order of the bytes; empty when faulty.
    std::vector<ConciseWrite> writes;
    std::optional<ConciseFault> fault;
    /// Where the fault is, in bytes from the start.
    std::size_t faultOffset = 0;
    /// The entry whose header, data or repeat is faulty; {} for faults of the count and the end.
    ObjectEntry faultEntry;
    /// The count of entries the bytes give; 0 when they give none.
    std::uint32_t entryCount = 0;
};

/// The bytes of the plan: each write's value in its size, lowest byte first.
std::string EncodeConciseDcf(std::span<const PlannedWrite> writes);

/// The bytes of writes as read, data as it stands: a faultless reading gives its input again.
std::string EncodeConciseWrites(std::span<const ConciseWrite> writes);

/// Reads a concise DCF of any origin. Memory stays within a small multiple of the input: the
/// count of entries is checked against the bytes before anything is kept. Faults of the layout
/// come first, in byte order; then the first write that repeats an earlier one.
ConciseDcfReading DecodeConciseDcf(std::string_view bytes);

/// The value of a write of 1 to 4 bytes, little endian; nothing for other sizes.
std::optional<std::uint32_t> ConciseValue(const ConciseWrite& write);

/// "at byte 12: entry 1301sub1 has no data (size 0)"; empty for a reading without fault.
std::string ConciseFaultText(const ConciseDcfReading& reading, Language language);
