#pragma once

#include "signature/SignatureLayouts.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

/// One signature to compute: the tab and the field texts given for it (UTF-8).
struct SignatureRequest {
    const SignatureLayout* layout = nullptr;
    /// Fields not listed keep their design-time text.
    std::vector<std::pair<const FieldRule*, std::string>> texts;
    /// Take every text as the window would, resetting rejected fields, instead of refusing it.
    bool lenient = false;
};

/// What became of one field in a run.
struct FieldReport {
    const FieldRule* rule = nullptr;
    std::string text;
    std::int64_t value = 0;
    bool accepted = true;
};

struct SignatureResult {
    const SignatureLayout* layout = nullptr;
    std::uint16_t signature = 0;
    std::vector<std::uint8_t> record;
    /// In record order.
    std::vector<FieldReport> fields;
};

/// Why a strict request is refused: its first text, in record order, that its field does not take
/// as given, with the tab, field, text, reason and accepted values.
struct StrictRefusal {
    std::string message;
};

/// A lenient request runs the window's calculation on its texts. A strict one is refused unless
/// every whole text is one number that its field accepts, and then uses those numbers.
std::variant<SignatureResult, StrictRefusal> ComputeSignature(const SignatureRequest& request);
