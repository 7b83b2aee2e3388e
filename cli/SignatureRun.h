#pragma once

#include "signature/ParameterRecord.h"
#include "signature/SignatureLayouts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One signature computed from a tab and field texts, as the command line and --batch ask for it:
// strict (every text must be a number its field accepts) or lenient (as the window takes it).

/// One signature to compute: the tab and the field texts given for it (UTF-8).
struct SignatureRequest {
    const SignatureLayout* layout = nullptr;
    /// Fields not listed keep their design-time text. The texts are views of what the caller
    /// holds (the request line, the arguments) and must outlive the result.
    std::vector<std::pair<const FieldRule*, std::string_view>> texts;
    /// Take every text as the window would, resetting rejected fields, instead of refusing it.
    bool lenient = false;
};

/// What became of one field in a run.
struct FieldReport {
    const FieldRule* rule = nullptr;
    /// The request's text, or the field's design-time text in UTF-8.
    std::string_view text;
    std::int64_t value = 0;
    bool accepted = true;
};

struct SignatureResult {
    const SignatureLayout* layout = nullptr;
    std::uint16_t signature = 0;
    /// The layout's length of bytes hold the record.
    ParameterRecord bytes{};
    /// In record order.
    std::vector<FieldReport> fields;

    std::span<const std::uint8_t> Record() const { return std::span(bytes).first(layout->length); }
};

/// Why a strict request is refused: its first text, in record order, that its field does not take
/// as given, with the tab, field, text, reason and accepted values.
struct StrictRefusal {
    std::string message;
};

/// A lenient request runs the window's calculation on its texts. A strict one is refused unless
/// every whole text is one number that its field accepts, and then uses those numbers. Each text
/// is converted once, from its UTF-8 bytes. Fills `result`, whose storage a batch keeps from line
/// to line, and returns nothing, or the refusal.
std::optional<StrictRefusal> ComputeSignature(const SignatureRequest& request,
                                              SignatureResult& result);
/// The same, with a result of its own.
std::variant<SignatureResult, StrictRefusal> ComputeSignature(const SignatureRequest& request);
