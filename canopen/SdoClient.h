#pragma once

#include "CanFrame.h"
#include "Nmt.h"
#include "i18n/Language.h"
#include "signature/ObjectDictionary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The client side of an SDO transfer (CiA 301): reading (upload) or writing (download) one entry
// of a node, expedited for up to four bytes, in 7-byte segments beyond. Frames in, frames out; the
// bus adapter beside it moves them, as CANopenNode keeps CO_SDOclient.c apart from its CAN driver.

enum class SdoState {
    Idle,    ///< no transfer started yet
    Running, ///< waiting for the server's next response
    Done,    ///< finished; an upload's data is in Data()
    Failed,  ///< aborted by either side; Failure() says why
};

/// What the client does with a received frame.
struct SdoReply {
    /// The transfer's state after the frame; a frame that is not the transfer's leaves it.
    SdoState state = SdoState::Idle;
    /// The frame to send now: the next request, or this client's abort.
    std::optional<CanFrame> send;
};

/// Why a transfer failed, with what it was about.
struct SdoFailure {
    /// The node-ID of the server.
    std::uint8_t node = 0;
    ObjectEntry entry;
    /// One of SdoAbort's codes, or whatever code the server sent.
    std::uint32_t abortCode = 0;
    /// Whether the server aborted; otherwise this program refused the transfer, with an abort
    /// sent where the transfer still ran.
    bool byServer = false;
};

/// "node 5 aborted the transfer of object 0x1381 sub-index 1: ... (abort code 0x08000022)"
std::string SdoFailureText(const SdoFailure& failure, Language language);

class SdoClient {
public:
    /// A client of the node's default SDO server that takes uploads of at most uploadLimit bytes.
    SdoClient(NodeId node, std::size_t uploadLimit);

    /// Starts reading the entry: the request to send. A transfer still running is dropped
    /// without an abort.
    CanFrame StartUpload(ObjectEntry entry);

    /// Starts writing the data (at most 4 GiB, the size field's reach) to the entry: the request
    /// to send. A transfer still running is dropped without an abort.
    CanFrame StartDownload(ObjectEntry entry, std::span<const std::uint8_t> data);

    /// The answer to a frame from the bus. Frames of other COB-IDs, frames longer than a classic
    /// CAN frame and frames outside a running transfer are ignored.
    SdoReply Receive(const CanFrame& frame);
    /// The same for a frame given as its identifier and data bytes, as the bus adapter holds it.
    SdoReply Receive(std::uint16_t id, std::span<const std::uint8_t> payload);

    /// The server kept silent too long: the abort to send, and the transfer fails. Nothing while
    /// no transfer runs.
    std::optional<CanFrame> TimedOut();

    SdoState State() const;
    /// The uploaded data once the upload is done; empty before.
    std::span<const std::uint8_t> Data() const;
    /// Why the transfer failed; meaningful in SdoState::Failed.
    const SdoFailure& Failure() const { return failure_; }

private:
    /// What the client waits for.
    enum class Phase {
        Idle,             ///< nothing: no transfer started
        UploadInitiate,   ///< the response to its upload request
        UploadSegment,    ///< the next segment of an upload
        DownloadInitiate, ///< the response to its download request
        DownloadSegment,  ///< the confirmation of the segment it sent
        Done,             ///< nothing: the transfer is done
        Failed,           ///< nothing: the transfer failed
    };

    SdoReply OnResponse(std::uint8_t specifier, std::span<const std::uint8_t> payload);
    SdoReply OnInitiateUpload(std::span<const std::uint8_t> payload);
    SdoReply OnExpeditedUpload(std::span<const std::uint8_t> payload);
    SdoReply OnUploadSegment(std::span<const std::uint8_t> payload);
    SdoReply OnInitiateDownload(std::span<const std::uint8_t> payload);
    SdoReply OnDownloadSegment(std::span<const std::uint8_t> payload);
    SdoReply OnServerAbort(std::span<const std::uint8_t> payload);
    /// Whether the response names the transfer's entry; the caller has checked it holds one.
    bool NamesEntry(std::span<const std::uint8_t> payload) const;
    SdoReply Abort(std::uint32_t code);
    SdoReply Finish();
    /// A request of the command alone, as segments start.
    CanFrame Request(std::uint8_t command) const;
    /// A request of the command with the transfer's entry, as initiating requests and aborts are.
    CanFrame EntryRequest(std::uint8_t command) const;
    /// The request for the segment whose toggle bit is toggle_.
    CanFrame UploadSegmentRequest() const;
    /// The segment of the data that follows what was sent, with toggle_; counts it sent.
    CanFrame NextDownloadSegment();

    NodeId node_;
    std::size_t uploadLimit_;
    Phase phase_ = Phase::Idle;
    ObjectEntry entry_;
    /// An upload's data as it arrives, or a download's data; reused from transfer to transfer.
    std::vector<std::uint8_t> buffer_;
    /// The transfer reads the entry rather than writing it.
    bool upload_ = false;
    /// A download's bytes sent so far.
    std::size_t sent_ = 0;
    /// The size the server gave for a segmented upload; nothing where it gave none.
    std::optional<std::size_t> uploadSize_;
    /// The toggle bit of the segment now on the way.
    bool toggle_ = false;
    SdoFailure failure_;
};
