// The SDO client against whatever a bus may carry. One transfer, then any frames: the client must
// never read past a frame's data, keep more of an upload than its limit, send anything but a
// full request to its own server, or change its mind once a transfer ended; a failure names the
// transfer's node and entry.
//
// Input: a byte that chooses upload or download and the download's length (0 to 127 bytes), then
// frames, each a byte of flags and length (bit 7: from the node's server, else from the COB-ID in
// the next two bytes; bits 0-3: data bytes, up to 15, which a classic frame cannot hold) and its
// data. When the input ends with a transfer running, the client times out.

#include "canopen/SdoAbortCode.h"
#include "canopen/SdoClient.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr std::uint8_t kNode = 5;
constexpr std::size_t kUploadLimit = 64;
constexpr ObjectEntry kEntry{0x1381, 1};

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "SdoClientFuzzer: %s\n", what);
        std::abort();
    }
}

void CheckSent(const std::optional<CanFrame>& frame) {
    if (frame) {
        Require(frame->id == CobId::SdoToServer(kNode), "a frame sent to another COB-ID");
        Require(frame->length == kCanDataMax, "a request shorter than eight bytes");
    }
}

/// Reads the next frame from the input; false at its end.
bool NextFrame(std::span<const std::uint8_t>& input, std::uint16_t& id,
               std::vector<std::uint8_t>& payload) {
    if (input.empty()) {
        return false;
    }
    const std::uint8_t flags = input.front();
    input = input.subspan(1);
    id = CobId::SdoToClient(kNode);
    if ((flags & 0x80) == 0) {
        if (input.size() < 2) {
            return false;
        }
        id = static_cast<std::uint16_t>((input[0] | input[1] << 8) & 0x7FF);
        input = input.subspan(2);
    }
    const std::size_t length = std::min<std::size_t>(flags & 0x0F, input.size());
    // A heap copy of exactly the frame's bytes: a read past them is a sanitizer report.
    payload.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
    input = input.subspan(length);
    return true;
}

void CheckEnd(SdoClient& client, SdoState before) {
    const SdoState after = client.State();
    if (before == SdoState::Done || before == SdoState::Failed) {
        Require(after == before, "a transfer that had ended changed its state");
    }
    Require(client.Data().size() <= kUploadLimit, "an upload kept past its limit");
    if (after == SdoState::Failed) {
        Require(client.Failure().node == kNode, "a failure names another node");
        Require(client.Failure().entry == kEntry, "a failure names another entry");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.empty()) {
        return 0;
    }
    SdoClient client(*NodeId::Of(kNode), kUploadLimit);
    const bool upload = (input.front() & 0x80) != 0;
    const std::vector<std::uint8_t> written(input.front() & 0x7F, 0xA5);
    input = input.subspan(1);
    CheckSent(upload ? client.StartUpload(kEntry) : client.StartDownload(kEntry, written));
    std::uint16_t id = 0;
    std::vector<std::uint8_t> payload;
    while (NextFrame(input, id, payload)) {
        const SdoState before = client.State();
        const SdoReply reply = client.Receive(id, payload);
        Require(reply.state == client.State(), "a reply that disagrees with the state");
        CheckSent(reply.send);
        Require(!reply.send || before == SdoState::Running, "a frame sent after the transfer");
        CheckEnd(client, before);
    }
    const bool running = client.State() == SdoState::Running;
    const std::optional<CanFrame> abort = client.TimedOut();
    Require(abort.has_value() == running, "a timeout that sends no abort, or one after the end");
    CheckSent(abort);
    if (running) {
        Require(client.State() == SdoState::Failed, "a transfer still running after its timeout");
        Require(client.Failure().abortCode == SdoAbort::kTimeout, "a timeout with another code");
    }
    return 0;
}
