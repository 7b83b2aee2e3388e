/*
 * Empties and enlarges the open-addressed table that KeyIndex::Record fills while a section's keys
 * are read.
 */
#include "DcfKeyIndex.h"

#include <algorithm>
#include <utility>

void KeyIndex::Clear() {
    // Emptying costs no more than filling did.
    if (slots_.size() <= kSlotsMin * (used_ + 1)) {
        std::ranges::fill(slots_, Slot{});
    } else {
        slots_ = {};
    }
    used_ = 0;
}

void KeyIndex::Grow() {
    const std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max(kSlotsMin, 2 * slots_.size())));
    // Masking replaces a modulus only while the size is a power of two, which doubling from 16
    // keeps.
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.places.first == kNoKey) {
            continue;
        }
        std::size_t at = slot.hash & mask;
        // The old slots hold distinct names, so the first empty slot will do without comparing
        // names.
        while (slots_[at].places.first != kNoKey) {
            at = (at + 1) & mask;
        }
        slots_[at] = slot;
    }
}
