#pragma once

#include "DcfDocument.h"
#include "common/IniText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// How the builder of a DcfDocument finds repeated names: every key of a kept section is looked up
// by name, tens of thousands in a large section, and every other section's name is hashed.
// Internal to the reading; the lookups are inline so that they stay in the builder's loops.

/// A name's hash without regard to ASCII letter case, so that names need no lower-case copy.
inline std::size_t NameHash(std::string_view name) {
    constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
    constexpr std::uint64_t kFnvPrime = 1099511628211ull;
    std::uint64_t hash = kFnvOffsetBasis;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * kFnvPrime;
    }
    return static_cast<std::size_t>(hash);
}

/// Where the first and the latest section of a name or entry (or key of a name in its section)
/// stand: the first counts, the latest still waits for its repeat while the text is read.
struct Occurrences {
    std::size_t first = 0;
    std::size_t latest = 0;
};

/// The keys of the section being read, by name. A section may hold tens of thousands of keys (the
/// builder keeps 65,536 of a file's), so this is open addressing in one array rather than a node
/// per key, and each slot keeps its name's hash so that a probe reads a key's name only when the
/// hashes agree. The array a big section grew is dropped rather than emptied again for every small
/// section after it.
class KeyIndex {
public:
    /// Records keys[place] as the latest key of its name; the places of that name before it.
    std::optional<Occurrences> Record(std::span<const DcfKey> keys, std::size_t place);
    void Clear();

private:
    static constexpr std::size_t kNoKey = SIZE_MAX;
    static constexpr std::size_t kSlotsMin = 16;

    struct Slot {
        std::size_t hash = 0;
        Occurrences places{kNoKey, kNoKey};
    };

    /// The slot that holds the name, or the empty slot where it goes.
    Slot& SlotOf(std::span<const DcfKey> keys, std::string_view name, std::size_t hash);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

inline std::optional<Occurrences> KeyIndex::Record(std::span<const DcfKey> keys,
                                                   std::size_t place) {
    // At most half full, so that an empty slot is always near.
    if (2 * (used_ + 1) > slots_.size()) {
        Grow();
    }
    const std::string_view name = keys[place].name;
    const std::size_t hash = NameHash(name);
    Slot& slot = SlotOf(keys, name, hash);
    if (slot.places.first == kNoKey) {
        slot = {hash, {place, place}};
        ++used_;
        return std::nullopt;
    }
    const Occurrences before = slot.places;
    slot.places.latest = place;
    return before;
}

inline KeyIndex::Slot& KeyIndex::SlotOf(std::span<const DcfKey> keys, std::string_view name,
                                        std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.places.first == kNoKey ||
            (slot.hash == hash && SameName(keys[slot.places.first].name, name))) {
            return slot;
        }
    }
}
