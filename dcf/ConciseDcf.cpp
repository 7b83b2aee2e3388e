/*
 * Turns writes into the bytes of a concise DCF and such bytes back into writes. Both encoders
 * build on AppendCount and AppendHeader, so a plan and a reading come out in the same layout.
 * DecodeConciseDcf checks the count, then lets ReadEntry move one shared position through the
 * entries, and looks for repeats only when the layout is sound. Faults go through Refuse, which
 * empties the reading and notes the place that ConciseFaultText later puts into words.
 */
#include "ConciseDcf.h"

#include "DcfEntries.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

using namespace ConciseLayout;

namespace {

/// The most bytes a value of a write takes.
constexpr std::size_t kValueSizeMax = 4;

// Each ConciseFault needs its row here: ConciseFaultText uses the row it finds without testing for
// the end of the table.
constexpr std::array<std::pair<ConciseFault, Message>, 6> kFaultMessages{{
    {ConciseFault::NoCount, Message::ConciseNoCount},
    {ConciseFault::CountBeyondData, Message::ConciseCountBeyondData},
    {ConciseFault::ZeroSize, Message::ConciseZeroSize},
    {ConciseFault::SizeBeyondData, Message::ConciseSizeBeyondData},
    {ConciseFault::TrailingBytes, Message::ConciseTrailingBytes},
    {ConciseFault::EntryTwice, Message::ConciseEntryTwice},
}};

/// The bytes as a number, the first one lowest.
std::uint32_t LittleEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    // Runs from the last byte to the first, so that the first ends up lowest: 34 12 (hex) gives
    // 0x1234. The test comes before the decrement, which lets the unsigned index stop at 0.
    // Callers pass at most 4 bytes; higher ones would push earlier ones out.
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

/// The lowest `size` bytes of value, lowest first; bytes beyond 4 are 0.
void AppendLittleEndian(std::string& bytes, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // The test keeps the shift below 32 bits, beyond which shifting a 32-bit value is
        // undefined.
        bytes.push_back(static_cast<char>(i < kValueSizeMax ? value >> (8 * i) & 0xFF : 0));
    }
}

void AppendHeader(std::string& bytes, const ObjectEntry& entry, std::size_t dataSize) {
    AppendLittleEndian(bytes, entry.index, kIndexSize);
    AppendLittleEndian(bytes, entry.sub, kSubSize);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(dataSize), kDataSizeSize);
}

void AppendCount(std::string& bytes, std::size_t count) {
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(count), kCountSize);
}

/// Marks the reading faulty and lets go of what it had read.
bool Refuse(ConciseDcfReading& reading, ConciseFault fault, std::size_t offset,
            ObjectEntry entry = {}) {
    // Assigning a new vector, unlike clear(), gives up the memory reserved for the writes.
    // entryCount is left alone, as the fault's text still names it.
    reading.writes = std::vector<ConciseWrite>();
    reading.fault = fault;
    reading.faultOffset = offset;
    reading.faultEntry = entry;
    return false;
}

/// Reads the entry at `at` and moves past it; false, with the fault noted, where it is faulty.
bool ReadEntry(std::string_view bytes, std::size_t& at, ConciseDcfReading& reading) {
    // `at` never passes the end, because it moves only over data already checked; at the very end
    // the rest is empty and the next test refuses it.
    const std::string_view rest = bytes.substr(at);
    if (rest.size() < kHeaderSize) {
        return Refuse(reading, ConciseFault::CountBeyondData, at);
    }
    const ObjectEntry entry{static_cast<std::uint16_t>(LittleEndian(rest.substr(0, kIndexSize))),
                            static_cast<std::uint8_t>(rest[kIndexSize])};
    const std::uint32_t size = LittleEndian(rest.substr(kIndexSize + kSubSize, kDataSizeSize));
    if (size == 0) {
        return Refuse(reading, ConciseFault::ZeroSize, at, entry);
    }
    // The header is subtracted from the rest, which is known to hold it, rather than added to
    // size: a size near 0xFFFFFFFF could overflow the sum where size_t has 32 bits.
    if (size > rest.size() - kHeaderSize) {
        return Refuse(reading, ConciseFault::SizeBeyondData, at, entry);
    }
    reading.writes.push_back({entry, std::string(rest.substr(kHeaderSize, size)), at});
    at += kHeaderSize + size;
    return true;
}

/// The first write, in byte order, that repeats an earlier one's entry and data; nullptr where
/// none does. Sorted rather than compared pair by pair: files may hold millions of writes.
const ConciseWrite* FirstRepeat(const std::vector<ConciseWrite>& writes) {
    std::vector<const ConciseWrite*> sorted;
    sorted.reserve(writes.size());
    for (const ConciseWrite& write : writes) {
        sorted.push_back(&write);
    }
    // The offset comes last in the key, so equal writes stand side by side in byte order and the
    // later of two neighbours is the repeat.
    const auto key = [](const ConciseWrite* write) {
        return std::tie(write->entry.index, write->entry.sub, write->data, write->offset);
    };
    std::ranges::sort(sorted, {}, key);
    const ConciseWrite* first = nullptr;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const ConciseWrite& earlier = *sorted[i - 1];
        const ConciseWrite& later = *sorted[i];
        const bool repeat = earlier.entry == later.entry && earlier.data == later.data;
        // The sort is by entry, not by place, so the smallest offset has to be sought. With A at
        // 4, B at 12, B at 20 and A at 28, both 28 and 20 are repeats, and 20 is the first.
        if (repeat && (first == nullptr || later.offset < first->offset)) {
            first = &later;
        }
    }
    return first;
}

} // namespace

std::string EncodeConciseDcf(std::span<const PlannedWrite> writes) {
    std::string bytes;
    AppendCount(bytes, writes.size());
    for (const PlannedWrite& write : writes) {
        AppendHeader(bytes, write.entry, write.size);
        // The size is the one the header has just given; if the two differed, a reader would lose
        // its place at the next entry.
        AppendLittleEndian(bytes, write.value, write.size);
    }
    return bytes;
}

std::string EncodeConciseWrites(std::span<const ConciseWrite> writes) {
    std::string bytes;
    AppendCount(bytes, writes.size());
    for (const ConciseWrite& write : writes) {
        AppendHeader(bytes, write.entry, write.data.size());
        // The data is copied rather than rebuilt from a number, so data longer than 4 bytes
        // survives too.
        bytes += write.data;
    }
    return bytes;
}

ConciseDcfReading DecodeConciseDcf(std::string_view bytes) {
    ConciseDcfReading reading;
    if (bytes.size() < kCountSize) {
        Refuse(reading, ConciseFault::NoCount, 0);
        return reading;
    }
    reading.entryCount = LittleEndian(bytes.substr(0, kCountSize));
    // This bounds the reserve below by the input's real size. In 20 bytes, (20 - 4) / 8 leaves
    // room for 2 entries, so a count of 3 is refused at once. Dividing also avoids the overflow
    // that multiplying a huge count could bring.
    if (reading.entryCount > (bytes.size() - kCountSize) / kSmallestEntry) {
        Refuse(reading, ConciseFault::CountBeyondData, 0);
        return reading;
    }
    reading.writes.reserve(reading.entryCount);
    std::size_t at = kCountSize;
    for (std::uint32_t i = 0; i < reading.entryCount; ++i) {
        // ReadEntry has already noted the fault and emptied the writes.
        if (!ReadEntry(bytes, at, reading)) {
            return reading;
        }
    }
    // The count rules, not the end of the data: once that many entries are read, anything left
    // over is a fault.
    if (at < bytes.size()) {
        Refuse(reading, ConciseFault::TrailingBytes, at);
    } else if (const ConciseWrite* repeat = FirstRepeat(reading.writes)) {
        Refuse(reading, ConciseFault::EntryTwice, repeat->offset, repeat->entry);
    }
    return reading;
}

std::optional<std::uint32_t> ConciseValue(const ConciseWrite& write) {
    if (write.data.empty() || write.data.size() > kValueSizeMax) {
        return std::nullopt;
    }
    return LittleEndian(write.data);
}

std::string ConciseFaultText(const ConciseDcfReading& reading, Language language) {
    if (!reading.fault) {
        return {};
    }
    const auto row = std::ranges::find(kFaultMessages, *reading.fault,
                                       [](const auto& faultMessage) { return faultMessage.first; });
    return Say(row->second, language,
               {std::to_string(reading.faultOffset), EntryName(reading.faultEntry),
                std::to_string(reading.entryCount)});
}
