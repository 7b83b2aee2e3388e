/*
 * Collects the keys that name the device and its place in the network. FactsOf does both searches,
 * each with its own section spellings and keys, and FactValue looks a key up in either result.
 */
#include "DcfDeviceFacts.h"

#include "DcfKeys.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr std::array<std::string_view, 6> kDeviceKeys{"VendorName",       kVendorNumberKey,
                                                      "ProductName",      kProductNumberKey,
                                                      kRevisionNumberKey, "OrderCode"};
constexpr std::array<std::string_view, 3> kCommissioningKeys{"NodeName", kNodeIdKey, kBaudrateKey};

/// The keys the section gives, in the order asked for; the first spelling of a section that the
/// file has counts.
std::vector<DcfFact> FactsOf(const DcfDocument& document,
                             std::span<const std::string_view> sections,
                             std::span<const std::string_view> keys) {
    std::vector<DcfFact> facts;
    for (const std::string_view name : sections) {
        const DcfSection* section = document.FindSection(name);
        if (section == nullptr) {
            continue;
        }
        for (const std::string_view key : keys) {
            if (const DcfKey* found = DcfDocument::FindKey(*section, key)) {
                // The key is stored as asked for, not as the file spells it: "nodename=" gives a
                // fact under "NodeName". The value is copied, so it outlives the document.
                facts.push_back({key, std::string(DcfDocument::Value(*found))});
            }
        }
        // The first spelling found ends the search even when it gives none of the keys, so facts
        // of two sections never mix.
        break;
    }
    return facts;
}

} // namespace

DcfDeviceFacts ReadDeviceFacts(const DcfDocument& document) {
    constexpr std::array<std::string_view, 1> kDeviceInfo{kDeviceInfoSection};
    return {FactsOf(document, kDeviceInfo, kDeviceKeys),
            FactsOf(document, kCommissioningSections, kCommissioningKeys)};
}

std::optional<std::string_view> FactValue(std::span<const DcfFact> facts, std::string_view key) {
    // Compares exactly, letter case included, which works because facts carry the spelling of the
    // key lists.
    const auto found = std::ranges::find(facts, key, &DcfFact::key);
    return found == facts.end() ? std::nullopt : std::optional<std::string_view>(found->value);
}
