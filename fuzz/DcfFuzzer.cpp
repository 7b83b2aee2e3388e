// The device configuration file reader against any text a configuration tool, an editor or a
// damaged disk may leave: reading and checking never fail, and whatever signing writes checks out.
// A signed file must give "ok" for every signature it holds, read every parameter as before, sign
// again to "nothing to write" and differ from the file only in the values the signing names.
//
// Input: one byte that gives the node-ID (0: none given), then the file's text.

#include "dcf/DcfCheck.h"
#include "dcf/DcfSigning.h"
#include "support/SignedFileProperty.h"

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

std::optional<int> NodeIdFrom(std::uint8_t byte) {
    return byte == 0 ? std::nullopt : std::optional<int>(byte & 0x7F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::optional<int> nodeId = NodeIdFrom(data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const DcfDocument document(text);
    const DcfChecks checks = CheckDcf(document, nodeId);
    const DcfSigning signing = SignDcf(document, nodeId);
    const std::string violation = signed_file_property::Violation(text, signing, checks, nodeId);
    if (!violation.empty()) {
        Fail(violation, text, signing.text.Joined());
    }
    return 0;
}
