// The device configuration file reader against any text a configuration tool, an editor or a
// damaged disk may leave: reading and checking never fail, and whatever signing writes checks out.
// A signed file must give "ok" for every signature it holds, read every parameter as before, sign
// again to "nothing to write" and differ from the file only in the values the signing names.
//
// Read in pieces, as the check of a file on disk reads it, the text makes the same document.
// A check that passes keeps its promise as a reader of its own sees the file: every stored
// signature ok, every parameter one a master downloads, a node-ID where a formula needs one.
// Both profiles, the sensor's signatures and any device's SRDOs, hold to all of it. Read as two
// nodes of a network, the file never passes with a node-ID twice.
//
// Input: one byte that gives the node-ID (0: none given), then the file's text.
//
// The whole input is read as a concise DCF as well: bytes read without fault encode back to the
// very same bytes; faulty ones leave no writes and name a byte within them.

#include "dcf/ConciseDcf.h"
#include "dcf/DcfCheck.h"
#include "dcf/DcfNetwork.h"
#include "dcf/DcfProfile.h"
#include "dcf/DcfSigning.h"
#include "signature/SrdoRecord.h"
#include "support/DcfDocumentSummary.h"
#include "support/DcfSafetyProperty.h"
#include "support/SignedFileProperty.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const std::string& what, std::string_view before, std::string_view after) {
    std::fprintf(stderr, "%s\n--- file (%zu bytes) ---\n", what.c_str(), before.size());
    std::fwrite(before.data(), 1, before.size() < 4096 ? before.size() : 4096, stderr);
    std::fputs("\n--- signed ---\n", stderr);
    std::fwrite(after.data(), 1, after.size() < 4096 ? after.size() : 4096, stderr);
    std::fputs("\n", stderr);
    __builtin_trap();
}

/// The entries in which the profile keeps its signatures.
std::vector<dcf_safety_property::Entry> SignatureEntries(const DcfProfile& profile) {
    std::vector<dcf_safety_property::Entry> entries;
    for (const ObjectEntry& entry : profile.signatureEntries()) {
        entries.push_back({entry.index, entry.sub});
    }
    return entries;
}

/// The file as two nodes of one network: read and checked without fail, and since both have the
/// same node-ID wherever one has any, that is a fault of the network.
void CheckAsTwoNodes(const std::string& text, std::optional<int> nodeId) {
    const DcfDocument document(text, NetworkInterest());
    const ProfileChoice profile = FittingProfile(document);
    const std::vector<NetworkNode> nodes{ReadNetworkNode("a.dcf", document, profile, nodeId),
                                         ReadNetworkNode("b.dcf", document, profile, nodeId)};
    const std::vector<NetworkFinding> findings = CheckNetwork(nodes);
    const bool nodeIdTwice = std::ranges::any_of(findings, [](const NetworkFinding& finding) {
        return finding.rule == NetworkRule::NodeId && finding.Fault();
    });
    if (nodes.front().nodeId && !nodeIdTwice) {
        Fail("network: two nodes with node-ID " + std::to_string(*nodes.front().nodeId) +
                 " pass the network's check",
             text, "");
    }
}

/// The input as another tool's concise DCF: read back byte for byte, or refused with a reason.
void CheckAsConciseDcf(std::string_view bytes) {
    const ConciseDcfReading reading = DecodeConciseDcf(bytes);
    if (!reading.fault) {
        if (EncodeConciseWrites(reading.writes) != bytes) {
            Fail("concise DCF: read without fault, the writes encode to other bytes", bytes, "");
        }
        return;
    }
    if (!reading.writes.empty() || reading.faultOffset > bytes.size()) {
        Fail("concise DCF: refused with writes kept or at byte " +
                 std::to_string(reading.faultOffset) + " of " + std::to_string(bytes.size()),
             bytes, "");
    }
    if (ConciseFaultText(reading, kEnglish).empty() || ConciseFaultText(reading, kGerman).empty()) {
        Fail("concise DCF: refused without a reason", bytes, "");
    }
}

std::optional<int> NodeIdFrom(std::uint8_t byte) {
    return byte == 0 ? std::nullopt : std::optional<int>(byte & 0x7F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckAsConciseDcf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size == 0) {
        return 0;
    }
    const std::optional<int> nodeId = NodeIdFrom(data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The piece size from the node-ID byte: 1 to 256 bytes, cut anywhere in a line.
    const std::size_t pieceSize = data[0] + std::size_t{1};
    for (const DcfProfile& profile : DcfProfiles) {
        const std::string name(profile.name);
        const DcfDocument document(text, profile.interest());
        const std::string whole = dcf_document_summary::SummaryOf(document);
        if (dcf_document_summary::SummaryOf(
                dcf_document_summary::ReadInPieces(text, pieceSize, profile.interest())) != whole) {
            Fail(name + ": read in pieces of " + std::to_string(pieceSize) +
                     " bytes, the text reads otherwise",
                 text, whole);
        }
        const std::vector<DcfSignatureCheck> checks = profile.check(document, nodeId, kEnglish);
        if (IsDeviceConfiguration(document)) {
            const std::string broken =
                dcf_safety_property::Violation(text, checks, SignatureEntries(profile), nodeId);
            if (!broken.empty()) {
                Fail(name + ": the check passes, but " + broken, text, whole);
            }
        }
        const DcfSigning signing = SignDcf(document, nodeId, kEnglish, profile);
        const std::string violation =
            signed_file_property::Violation(text, signing, checks, nodeId, profile);
        if (!violation.empty()) {
            Fail(name + ": " + violation, text, signing.text.Joined());
        }
    }
    CheckAsTwoNodes(text, nodeId);
    return 0;
}
