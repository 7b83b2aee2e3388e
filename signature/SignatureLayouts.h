#pragma once

#include "FieldRule.h"
#include "SensorObjects.h"
#include "SrdoObjects.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The sensor's four signatures (SRDO 1, SRDO 2, position, speed): for each, its tab, the entry it
// is stored in, its record's constants and fields. The one table the window, the command line and
// the file checks read.

/// Tab indices of the main window's page control.
enum TabIndex : int {
    kSrdo1Tab = 0,
    kSrdo2Tab = 1,
    kPositionTab = 2,
    kSpeedTab = 3,
    kOptionsTab = 4,
};

/// Bytes that stand at a fixed place of a record whatever the fields hold.
struct RecordConstant {
    std::size_t offset;
    std::size_t width;
    std::uint32_t value;
    /// The entry whose value this device fixes to the constant; nothing for the sub-index bytes
    /// that only describe the record.
    std::optional<ObjectEntry> mirrors;
};

/// Everything that makes up one signature's record.
struct SignatureLayout {
    /// The signature's name on the command line ("srdo1").
    std::string_view name;
    int tab;
    /// The entry in which the device expects the signature.
    ObjectEntry stored;
    /// Bytes of the record the signature is computed over.
    std::size_t length;
    std::span<const RecordConstant> constants;
    /// The editable fields in the order in which they are read and corrected.
    std::span<const FieldRule> fields;
};

inline constexpr std::size_t kSignatureCount = 4;

/// SRDO 1, SRDO 2, position and speed configuration, in tab order: the one table of the device's
/// signatures and the entries they cover.
extern const std::array<SignatureLayout, kSignatureCount> SignatureLayouts;

/// The layout of the given tab, or nullptr for a tab without a signature record.
const SignatureLayout* FindLayoutByTab(int tab);
/// The layout with the given command-line name, or nullptr.
const SignatureLayout* FindLayoutByName(std::string_view name);
/// The field with the given command-line name, or nullptr.
const FieldRule* FindField(const SignatureLayout& layout, std::string_view name);
/// The objects that hold the layouts' fields, each once in ascending order: those of the SRDOs'
/// signatures (srdo) or those of the others.
std::vector<std::uint16_t> FieldObjects(bool srdo);
/// The objects that keep the layouts' signatures, each once in ascending order.
std::vector<std::uint16_t> SignatureObjects();

/// Whether another signature covers the field's entry as well (the preset value): such a field
/// is not the layout's own.
bool IsSharedField(const FieldRule& field);
