// The device configuration file reader against any text a configuration tool, an editor or a
// damaged disk may leave: reading and checking never fail, and whatever signing writes checks out.
// A signed file must give "ok" for every tab it configured, read every parameter as before, and
// sign again to "nothing to write".
//
// Input: one byte that gives the node-ID (0: none given), then the file's text.

#include "dcf/DcfCheck.h"
#include "dcf/DcfSigning.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view before, std::string_view after) {
    std::fprintf(stderr, "%s\n--- file (%zu bytes) ---\n", what, before.size());
    std::fwrite(before.data(), 1, before.size() < 4096 ? before.size() : 4096, stderr);
    std::fputs("\n--- signed ---\n", stderr);
    std::fwrite(after.data(), 1, after.size() < 4096 ? after.size() : 4096, stderr);
    std::fputs("\n", stderr);
    __builtin_trap();
}

std::optional<int> NodeIdFrom(std::uint8_t byte) {
    return byte == 0 ? std::nullopt : std::optional<int>(byte & 0x7F);
}

void ExpectSignedChecksOut(const std::string& text, const std::array<DcfSignatureCheck, 4>& before,
                           const DcfSigning& signing, std::optional<int> nodeId) {
    const DcfDocument signedFile(signing.text);
    const auto checks = CheckDcf(signedFile, nodeId);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (before[i].computed && checks[i].verdict != DcfVerdict::Ok) {
            Fail("a signed tab does not check out", text, signing.text);
        }
        if (checks[i].values != before[i].values) {
            Fail("signing changed a parameter", text, signing.text);
        }
    }
    if (SignDcf(signedFile, checks, nodeId).outcome != DcfSigning::Outcome::AlreadyCorrect) {
        Fail("signing a signed file changes it again", text, signing.text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::optional<int> nodeId = NodeIdFrom(data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const DcfDocument document(text);
    const auto checks = CheckDcf(document, nodeId);
    const DcfSigning signing = SignDcf(document, checks, nodeId);
    if (signing.outcome == DcfSigning::Outcome::Signed) {
        ExpectSignedChecksOut(text, checks, signing, nodeId);
    } else if (!signing.text.empty() && signing.text != text) {
        Fail("a refused or needless signing changed the text", text, signing.text);
    }
    return 0;
}
