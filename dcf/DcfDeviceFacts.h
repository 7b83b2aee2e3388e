#pragma once

#include "DcfDocument.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a configuration file says of the device and its place in the network ([DeviceInfo] and the
// commissioning section), for the records, the check's output, the profiles and the network check.

/// One key of the file that names the device or its place in the network, as the file gives it.
struct DcfFact {
    std::string_view key;
    std::string value;

    friend bool operator==(const DcfFact&, const DcfFact&) = default;
};

/// What a commissioning record says of the device besides its signatures.
struct DcfDeviceFacts {
    /// From [DeviceInfo]: vendor name and number, product name and number, revision and order
    /// code, in this order, those the file gives.
    std::vector<DcfFact> device;
    /// From the commissioning section: node name, node-ID and baud rate, those the file gives.
    std::vector<DcfFact> commissioning;
};

DcfDeviceFacts ReadDeviceFacts(const DcfDocument& document);

/// The value of the fact with the key, where the facts hold one; it lives as long as the facts.
std::optional<std::string_view> FactValue(std::span<const DcfFact> facts, std::string_view key);
