#pragma once

#include "CalculationWindow.h"
#include "ParameterRecord.h"
#include "SignatureLayouts.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Building a signature's record by its layout: the constants, then each field's value from a
// source (the window's edits, a request's texts, a file's numbers), tested as the window tests it.

/// Where the values of a record's fields come from: the window's edits, a request's texts, the
/// numbers a configuration file gives.
class FieldValueSource {
public:
    virtual ~FieldValueSource() = default;
    /// The field's value before its test, or nothing to stop building the record.
    virtual std::optional<std::int64_t> ValueOf(const FieldRule& rule) = 0;
    /// Told of each value once it is stored, or the field's default in its place when the field
    /// does not accept it.
    virtual void Stored(const FieldRule& rule, std::int64_t value, bool accepted) = 0;
};

/// Writes the bytes that the layout fixes whatever its fields hold.
void WriteRecordConstants(const SignatureLayout& layout, ParameterRecord& record);

/// Fills the record from the layout's constants and its fields' values, taken one after the other
/// in layout order, and returns its length; nothing where the source stopped.
std::optional<std::size_t> BuildRecord(const SignatureLayout& layout, FieldValueSource& values,
                                       ParameterRecord& record);

/// The window's way: each field converted from its edit's text, and a field that does not accept
/// its value reset to its reset text before the next is read. Every byte of the record's length
/// is written.
std::size_t BuildRecord(FieldAccess& fields, const SignatureLayout& layout,
                        ParameterRecord& record);

/// SRDO 1 or 2 (srdoNumber), 23 bytes.
std::size_t BuildSrdoRecord(FieldAccess& fields, int srdoNumber, ParameterRecord& record);
/// Position configuration, 10 bytes.
std::size_t BuildPositionRecord(FieldAccess& fields, ParameterRecord& record);
/// Speed configuration, 21 bytes.
std::size_t BuildSpeedRecord(FieldAccess& fields, ParameterRecord& record);
