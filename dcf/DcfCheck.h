#pragma once

#include "DcfDocument.h"
#include "DcfSignatureObjects.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a file's stored signature comes to against its parameters.
enum class DcfVerdict {
    Ok,         ///< stored and computed agree
    Mismatch,   ///< both there, different
    Absent,     ///< no stored signature, or no parameter of the signature at all
    Refused,    ///< a parameter or fixed entry this device cannot have, or an unreadable value
    Incomplete, ///< some parameters are missing (or need a node-ID that nobody gave)
};

std::string_view VerdictName(DcfVerdict verdict);

/// One signature of a file, checked.
struct DcfSignatureCheck {
    const DcfSignatureObjects* objects = nullptr;
    std::optional<std::uint16_t> stored;
    /// Present when every parameter is there and accepted.
    std::optional<std::uint16_t> computed;
    DcfVerdict verdict = DcfVerdict::Absent;
    /// What is wrong, one problem after the other, "; " between; empty when all is well.
    std::string message;
    /// The parameters in the layout's field order, wherever the file gives a number, accepted
    /// or not.
    std::vector<std::optional<std::int64_t>> values;
};

/// Reads the four signatures' entries of the file. nodeId replaces [DeviceComissioning] NodeID
/// for $NODEID formulas.
std::array<DcfSignatureCheck, 4> CheckDcf(const DcfDocument& document,
                                          std::optional<int> nodeId = std::nullopt);

/// The node-ID for $NODEID formulas: the one given, else the file's own, else nothing.
std::optional<int> DcfNodeId(const DcfDocument& document, std::optional<int> given);
