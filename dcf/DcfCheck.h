#pragma once

#include "DcfDocument.h"
#include "i18n/Messages.h"
#include "signature/SignatureLayouts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Checking a configuration file's stored signatures against the values of their parameters: the
// verdicts, what the check of one signature reports, CheckDcf for the sensor's four, and the
// file's node-ID for $NODEID formulas. The profiles, the command line and the window build on it.

/// What a file's stored signature comes to against its parameters.
enum class DcfVerdict {
    Ok,         ///< stored and computed agree
    Mismatch,   ///< both there, different
    Absent,     ///< no stored signature, or no parameter of the signature at all
    Refused,    ///< a parameter or fixed entry this device cannot have, or an unreadable value
    Incomplete, ///< some parameters are missing (or need a node-ID that nobody gave)
    NotUsed,    ///< an SRDO whose direction is 0: the device neither uses it nor checks it
};

std::string_view VerdictName(DcfVerdict verdict);
/// The verdict in the language's words: "stimmt nicht", "mismatch".
std::string_view VerdictWords(DcfVerdict verdict, Language language);

/// One signature of a file, checked.
struct DcfSignatureCheck {
    /// The signature's name on the command line ("srdo1", "position").
    std::string name;
    /// The entry in which the device expects the signature.
    ObjectEntry entry;
    /// The sensor's layout of the signature; nullptr for an SRDO of another device.
    const SignatureLayout* layout = nullptr;
    /// The stored signature, where the file holds one that is a 16-bit number.
    std::optional<std::uint16_t> stored;
    /// Present when every parameter is there and accepted.
    std::optional<std::uint16_t> computed;
    DcfVerdict verdict = DcfVerdict::Absent;
    /// What is wrong, one problem after the other, "; " between; empty when all is well.
    std::string message;
    /// The parameters in record order, wherever the file gives a number, accepted or not.
    std::vector<std::optional<std::int64_t>> values;
    /// An entry that is fixed on this device (a mapping, a highest sub-index) has another value in
    /// the file: perhaps the file of another device.
    bool otherDevice = false;
};

/// The signature checks right, is absent where the file does not configure it, or belongs to an
/// SRDO the device does not use.
bool SignatureRight(const DcfSignatureCheck& check);
/// Every signature the file configures checks right.
bool SignaturesRight(std::span<const DcfSignatureCheck> checks);

/// Every signature of the device, checked, in the order of SignatureLayouts.
using DcfChecks = std::array<DcfSignatureCheck, kSignatureCount>;

/// Reads the signatures' entries of the file. nodeId replaces the file's own NodeID for $NODEID
/// formulas; the messages come in the language.
DcfChecks CheckDcf(const DcfDocument& document, std::optional<int> nodeId = std::nullopt,
                   Language language = kEnglish);

/// The node-ID for $NODEID formulas: the one given, else the file's own (in
/// [DeviceComissioning] or [DeviceCommissioning]; where both name one, they must agree), else
/// nothing.
std::optional<int> DcfNodeId(const DcfDocument& document, std::optional<int> given);

/// Why DcfNodeId finds no node-ID in the file, without one given: "the file names none", or which
/// value is not a node-ID, or that the two spellings of the section name different ones.
std::string WhyNoNodeId(const DcfDocument& document, Language language);

/// Whether the file configures the signature: it describes one of the entries that are the
/// layout's own. An entry that another signature covers too (the preset value) configures none.
bool ConfiguresLayout(const DcfDocument& document, const SignatureLayout& layout);

/// Whether the text is a device configuration file or data sheet at all: it has a [FileInfo] or
/// [DeviceInfo] section or an object's section.
bool IsDeviceConfiguration(const DcfDocument& document);

/// What the file gives twice without a signature depending on it: the first counts, as in most
/// readers, but some take the last.
std::vector<std::string> DcfWarnings(const DcfDocument& document);
