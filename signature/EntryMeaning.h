#pragma once

#include "ObjectDictionary.h"

#include <cstdint>

// What the value of an entry that a signature covers means, so that a record can show it decoded:
// an SRDO's direction in words, its times in milliseconds, a mapping entry as the entry it maps
// and its bits. Which words is the caller's to choose, in its language.

enum class MeaningKind {
    None,   ///< the value says it all (a COB-ID)
    Number, ///< a number, best read in decimal
    Milliseconds,
    NotUsed, ///< an SRDO's direction
    Transmit,
    Receive,
    MappedEntry, ///< `mapped` and `number` bits of it
    NoEntry,     ///< a mapping entry that maps nothing
};

struct EntryMeaning {
    MeaningKind kind;
    std::int64_t number;
    ObjectEntry mapped;

    constexpr EntryMeaning(MeaningKind kind = MeaningKind::None, std::int64_t number = 0,
                           ObjectEntry mapped = {})
        : kind(kind), number(number), mapped(mapped) {}

    friend bool operator==(const EntryMeaning&, const EntryMeaning&) = default;
};

EntryMeaning MeaningOf(const ObjectEntry& entry, std::int64_t value);
