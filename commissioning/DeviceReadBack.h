#pragma once

#include "canopen/NodeAccess.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfProfile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a device holds beside what its configuration file says: its identity (1018h), every entry
// the profile's signatures cover, 13FEh and the signatures, read over SDO. The signatures are also
// checked against the values the device holds, by the profile's own rules, so that a device that
// will refuse its configuration at its next start is named before it starts.

/// How a value the device holds compares with the file's.
enum class ReadBackState {
    Equal,
    Different,
    NotReadable, ///< the device did not give it
};

/// One entry read from the device.
struct ReadBackValue {
    ObjectEntry entry;
    /// Bytes the entry has.
    std::size_t width = 0;
    /// What the file gives; nothing where it gives none.
    std::optional<std::uint64_t> file;
    /// What the device gave; nothing where it gave nothing.
    std::optional<std::uint64_t> device;
    /// Why the device gave nothing.
    std::optional<SdoFailure> failure;

    ReadBackState State() const;
};

struct DeviceReadBack {
    /// 1018h sub-indices 1 to 4; the file's values from [DeviceInfo] where it gives them.
    std::vector<ReadBackValue> identity;
    /// The covered entries in entry order, then 13FEh, then the signatures.
    std::vector<ReadBackValue> values;
    /// The profile's check of the signatures over the values the device holds.
    std::vector<DcfSignatureCheck> deviceChecks;

    /// The node answered the first read: a node that did not is not on the bus, or not at this
    /// node-ID.
    bool NodeAnswered() const;
    /// The device's vendor-ID and product code are the file's.
    bool IdentityFits() const;
    /// Identity, values and signatures are all the file's, and the device's signatures fit what
    /// it holds: it takes the file's configuration at its next start.
    bool HoldsFile() const;
};

/// Reads what the checks of the file cover from the node. Raises Exception where the bus fails.
DeviceReadBack ReadDevice(NodeAccess& node, const DcfDocument& document,
                          std::span<const DcfSignatureCheck> checks, const DcfProfile& profile,
                          Language language);

/// "0x0019" for a value of width bytes; the width's digits at least.
std::string ValueText(std::uint64_t value, std::size_t width);
