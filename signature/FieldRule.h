#pragma once

#include "CalculationWindow.h"
#include "ObjectDictionary.h"
#include "ParameterRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// One parameter field of a signature's record: the edit that holds it, how its text converts, the
// values it accepts, where its bytes go and the entry the device keeps it in. SignatureLayouts
// lists them; the window, the command line and the file checks all use them.

enum class Conversion {
    Signed,   ///< ReadFieldValue: 32-bit signed, out of range gives 0.
    Unsigned, ///< ReadFieldValueUnsigned: 32-bit unsigned, out of range gives 4294967295.
};

/// The kinds of test a field's converted value must pass.
enum class Acceptance {
    Any,       ///< every value is accepted
    Range,     ///< first to second, inclusive
    RangeOdd,  ///< first to second, inclusive, and odd
    RangeEven, ///< first to second, inclusive, and even
    OneOf,     ///< exactly first or exactly second (equal when only one value is accepted)
};

struct AcceptedValues {
    Acceptance kind = Acceptance::Any;
    std::int64_t first = 0;
    std::int64_t second = 0;
};

/// One editable parameter field: how its text becomes bytes of the record.
struct FieldRule {
    /// Name of the edit control that holds the field's text.
    std::string_view edit;
    Conversion conversion;
    AcceptedValues accepted;
    /// Record offset of the field's lowest byte.
    std::size_t offset;
    /// Bytes in the record: 1, 2 or 4.
    std::size_t width;
    /// Value stored when the field is rejected.
    std::int64_t defaultValue;
    /// Text written back into a rejected field; empty for a field without a test.
    std::u16string_view resetText;
    /// Text the edit holds when the window opens.
    std::u16string_view designText;
    /// The field's name on the command line ("cob-id1").
    std::string_view name;
    /// The object dictionary entry the device keeps the value in.
    ObjectEntry entry;
};

bool IsAccepted(const AcceptedValues& accepted, std::int64_t value);

/// Converts the field by its rule: the value its edit's text stands for.
std::int64_t ConvertField(const FieldRule& rule, std::u16string_view text);
/// The same for the text in UTF-8.
std::int64_t ConvertField(const FieldRule& rule, std::string_view text);
/// What the conversion makes of the number's decimal text, without writing it: the value of a
/// field whose edit holds exactly this number.
std::int64_t ConvertFieldNumber(const FieldRule& rule, std::int64_t number);

/// Stores the value's bytes in the record, or the field's default when the field does not accept
/// the value; returns whether it accepted it.
bool StoreFieldValue(const FieldRule& rule, std::int64_t value, ParameterRecord& record);
