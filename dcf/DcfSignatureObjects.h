#pragma once

#include "signature/SignatureLayouts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// An object dictionary entry by its numbers.
struct DcfEntryId {
    std::uint16_t index;
    std::uint8_t sub;
};

/// "1301sub5", as configuration files name the entry's section.
std::string EntryName(const DcfEntryId& entry);

/// An entry whose value this device fixes: the constant its signature record holds at offset.
struct DcfFixedEntry {
    DcfEntryId entry;
    std::size_t recordOffset;
};

/// The entries of a configuration file that one signature covers.
struct DcfSignatureObjects {
    const SignatureLayout* layout;
    /// Where the device expects the signature.
    DcfEntryId stored;
    /// One entry for each field of the layout, in its order.
    std::span<const DcfEntryId> parameters;
    std::span<const DcfFixedEntry> fixed;
};

/// SRDO 1, SRDO 2, position and speed configuration, in the order of the window's tabs.
extern const std::array<DcfSignatureObjects, 4> DcfSignatures;

/// The value the layout's record holds as a constant at offset.
std::uint32_t FixedValue(const SignatureLayout& layout, std::size_t recordOffset);
