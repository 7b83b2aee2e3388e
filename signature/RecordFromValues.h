#pragma once

#include "ParameterRecord.h"
#include "SignatureLayouts.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A record and its signature from plain numbers rather than texts: how the check of a file
// computes the signature of the values the file gives.

/// Fills the record as the window would from fields holding exactly these values, one per field
/// of the layout in its order, and returns its length. Values the fields do not accept are
/// replaced by their defaults, as in the window.
std::size_t BuildRecordFromValues(const SignatureLayout& layout,
                                  std::span<const std::int64_t> values, ParameterRecord& record);

/// The signature of the layout's record built from the values.
std::uint16_t SignatureOfValues(const SignatureLayout& layout,
                                std::span<const std::int64_t> values);
