#pragma once

#include "CalculationWindow.h"
#include "ParameterRecord.h"
#include "SignatureLayouts.h"

#include <cstddef>

/// Writes the bytes that the layout fixes whatever its fields hold.
void WriteRecordConstants(const SignatureLayout& layout, ParameterRecord& record);

/// Fills the record from the layout's constants and fields and returns its length. Fields are read
/// and corrected in layout order; every byte of the record's length is written.
std::size_t BuildRecord(FieldAccess& fields, const SignatureLayout& layout,
                        ParameterRecord& record);

/// SRDO 1 or 2 (srdoNumber), 23 bytes.
std::size_t BuildSrdoRecord(FieldAccess& fields, int srdoNumber, ParameterRecord& record);
/// Position configuration, 10 bytes.
std::size_t BuildPositionRecord(FieldAccess& fields, ParameterRecord& record);
/// Speed configuration, 21 bytes.
std::size_t BuildSpeedRecord(FieldAccess& fields, ParameterRecord& record);
