/*
 * Reads a node's identity, the entries its file's signatures cover, 13FEh and the signatures over
 * SDO, and sets them beside the file's values. ReadDevice builds both lists with the file's side
 * filled in, then passes one EntryReader over the identity and after it over the values, so a
 * timeout in the first list also ends the reads of the second. What the device gave is then put
 * into configuration text, parsed as a document and handed to the profile's check. The verdict
 * methods of DeviceReadBack work on these stored results and read nothing from the node.
 */
#include "DeviceReadBack.h"

#include "canopen/SdoAbortCode.h"
#include "dcf/DcfCovered.h"
#include "dcf/DcfDeviceFacts.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfInteger.h"
#include "dcf/DcfKeys.h"
#include "signature/NumberText.h"
#include "signature/SrdoObjects.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace {

/// The identity's entries, each with the [DeviceInfo] key that gives it in a file.
struct IdentityEntry {
    std::uint8_t sub;
    // Empty where no key is looked up: the serial number is read and shown, but has no file value
    // to compare with.
    std::string_view key;
};
// The order matters: NodeAnswered looks at the first entry and IdentityFits at the first two, so
// vendor-ID and product code must stay in front.
constexpr std::array<IdentityEntry, 4> kIdentityEntries{{
    {SubIndex::kVendorId, kVendorNumberKey},
    {SubIndex::kProductCode, kProductNumberKey},
    {SubIndex::kRevisionNumber, kRevisionNumberKey},
    {SubIndex::kSerialNumber, {}},
}};
constexpr std::size_t kIdentityWidth = 4;
constexpr std::size_t kSignatureWidth = 2;
constexpr std::size_t kConfigurationValidWidth = 1;

// The low width bytes of value as an unsigned number, so that a negative number in the file
// compares with the plain bytes of the device: -1 at width 2 becomes FFFFh. From width 8 on the
// bits pass unchanged, because a shift by 64 would be undefined.
std::uint64_t Masked(std::int64_t value, std::size_t width) {
    const auto bits = static_cast<std::uint64_t>(value);
    return width >= sizeof(bits) ? bits : bits & ((std::uint64_t{1} << (8 * width)) - 1);
}

// Nothing for an empty key, a key without a value or text that does not parse, so that such an
// entry counts as not given by the file and not as 0.
std::optional<std::uint64_t> FactNumber(std::span<const DcfFact> facts, std::string_view key) {
    const std::optional<std::string_view> text = key.empty() ? std::nullopt : FactValue(facts, key);
    if (!text) {
        return std::nullopt;
    }
    const DcfInteger number = ParseDcfInteger(*text, std::nullopt);
    if (number.error != DcfIntegerError::None) {
        return std::nullopt;
    }
    return Masked(number.value, kIdentityWidth);
}

/// This program gave up waiting for the node's answer.
bool TimedOut(const SdoFailure& failure) {
    // A node can send the same abort code itself; that is an answer, so the origin counts as well
    // as the code.
    return failure.abortCode == SdoAbort::kTimeout && !failure.byServer;
}

/// Reads the entries one after the other. A node that did not answer is not asked again: the
/// entries after it share its failure, so that a silent node costs one timeout, not one each.
class EntryReader {
public:
    explicit EntryReader(NodeAccess& node) : node_(node) {}

    // Fills either device or failure, and expects both to be empty before.
    void Read(ReadBackValue& value) {
        if (silence_) {
            value.failure = *silence_;
            // The kept failure names the entry that timed out, so the copy is given the entry
            // asked for here.
            value.failure->entry = value.entry;
            return;
        }
        const SdoRead read = node_.Read(value.entry);
        if (read.failure) {
            value.failure = read.failure;
            // Any other abort concerns this entry alone, and the next one is still asked for.
            if (TimedOut(*read.failure)) {
                silence_ = read.failure;
            }
            return;
        }
        value.device = LittleEndianValue(read.data);
        if (!value.device) {
            // More bytes than any number an entry of this kind holds.
            value.failure =
                SdoFailure{node_.Node().Value(), value.entry, SdoAbort::kLengthTooHigh, false};
        }
    }

private:
    NodeAccess& node_;
    std::optional<SdoFailure> silence_;
};

/// The identity's entries with the file's values from [DeviceInfo].
std::vector<ReadBackValue> IdentityToRead(const DcfDocument& document) {
    const std::vector<DcfFact> facts = ReadDeviceFacts(document).device;
    std::vector<ReadBackValue> identity;
    for (const IdentityEntry& entry : kIdentityEntries) {
        identity.push_back({{ObjectIndex::kIdentity, entry.sub},
                            kIdentityWidth,
                            FactNumber(facts, entry.key),
                            {},
                            {}});
    }
    return identity;
}

/// The entries the checks cover with the file's values, each once, in entry order.
std::vector<ReadBackValue> CoveredEntries(std::span<const DcfSignatureCheck> checks) {
    std::map<std::pair<std::uint16_t, std::uint8_t>, ReadBackValue> entries;
    for (const DcfSignatureCheck& check : checks) {
        for (const CoveredValue& covered : CoveredValues(check)) {
            std::optional<std::uint64_t> file;
            if (covered.value) {
                file = Masked(*covered.value, covered.width);
            }
            // The map sorts by index, then sub-index. try_emplace keeps what is there, so where
            // two checks cover one entry, the width and file value of the first check stand.
            entries.try_emplace({covered.entry.index, covered.entry.sub},
                                ReadBackValue{covered.entry, covered.width, file, {}, {}});
        }
    }
    std::vector<ReadBackValue> values;
    for (auto& [key, value] : entries) {
        values.push_back(std::move(value));
    }
    return values;
}

/// The values to read beside the identity: the covered entries, 13FEh, the signatures.
std::vector<ReadBackValue> ValuesToRead(std::span<const DcfSignatureCheck> checks) {
    std::vector<ReadBackValue> values = CoveredEntries(checks);
    values.push_back({Srdo::kConfigurationValidEntry,
                      kConfigurationValidWidth,
                      static_cast<std::uint64_t>(Srdo::kConfigurationValid),
                      {},
                      {}});
    for (const DcfSignatureCheck& check : checks) {
        std::optional<std::uint64_t> stored;
        if (check.stored) {
            stored = *check.stored;
        }
        values.push_back({check.entry, kSignatureWidth, stored, {}, {}});
    }
    return values;
}

/// A configuration file that gives the values the device holds, each in its own section.
std::string DeviceValuesText(std::span<const ReadBackValue> values) {
    std::string text;
    for (const ReadBackValue& value : values) {
        // An entry the device did not give is left out, so that the check finds it missing and
        // does not calculate with a 0.
        if (value.device) {
            text += "[" + EntryName(value.entry) +
                    "]\nParameterValue=" + HexText(static_cast<std::int64_t>(*value.device)) + "\n";
        }
    }
    return text;
}

bool Equal(const ReadBackValue& value) {
    return value.State() == ReadBackState::Equal;
}

} // namespace

ReadBackState ReadBackValue::State() const {
    if (!device) {
        return ReadBackState::NotReadable;
    }
    // A device value without a file value is Different, since an empty optional never equals a
    // filled one.
    return file == device ? ReadBackState::Equal : ReadBackState::Different;
}

bool DeviceReadBack::NodeAnswered() const {
    // An abort sent by the node counts as an answer. An empty identity gives true as well.
    return identity.empty() || !identity.front().failure || !TimedOut(*identity.front().failure);
}

bool DeviceReadBack::IdentityFits() const {
    // Revision and serial number are not compared. A value missing on either side does not fit.
    return identity.size() >= 2 && Equal(identity[0]) && Equal(identity[1]);
}

bool DeviceReadBack::HoldsFile() const {
    return IdentityFits() && std::ranges::all_of(values, Equal) &&
           std::ranges::all_of(deviceChecks, SignatureRight);
}

DeviceReadBack ReadDevice(NodeAccess& node, const DcfDocument& document,
                          std::span<const DcfSignatureCheck> checks, const DcfProfile& profile,
                          Language language) {
    DeviceReadBack readBack;
    readBack.identity = IdentityToRead(document);
    readBack.values = ValuesToRead(checks);
    EntryReader reader(node);
    for (ReadBackValue& value : readBack.identity) {
        reader.Read(value);
    }
    for (ReadBackValue& value : readBack.values) {
        reader.Read(value);
    }
    // The values include 13FEh and the signatures, so the check finds the device's stored
    // signatures beside the entries they cover. It gets the node-ID that was addressed.
    const DcfDocument held(DeviceValuesText(readBack.values), profile.interest());
    readBack.deviceChecks = profile.check(held, node.Node().Value(), language);
    return readBack;
}

std::string ValueText(std::uint64_t value, std::size_t width) {
    // Two hex digits a byte: width 4 pads 4A7h to 0x000004A7.
    return HexText(static_cast<std::int64_t>(value), static_cast<int>(2 * width));
}
