#pragma once

#include "DcfSectionId.h"

#include <cstddef>

// A number for every entry's section, dense enough to index one bit per section: the document
// finds an entry's section by it, and the builder marks the sections it has seen with it. Internal
// to the reading of a DcfDocument.

/// Every entry's section has a bit of its own: objects and "Value" sections first, then the
/// sub-entries.
inline constexpr std::size_t kObjectCount = 0x10000;
inline constexpr std::size_t kEntryBits = 2 * kObjectCount + kObjectCount * 0x100;

inline std::size_t EntryBit(const DcfSectionId& id) {
    switch (id.kind) {
    case DcfSectionId::Kind::Object:
        return id.index;
    case DcfSectionId::Kind::CompactValues:
        return kObjectCount + id.index;
    case DcfSectionId::Kind::SubObject:
        break;
    }
    return 2 * kObjectCount + (std::size_t{id.index} << 8 | id.sub);
}
