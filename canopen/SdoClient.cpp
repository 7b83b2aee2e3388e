/*
 * Runs one SDO transfer at a time as a state machine that does no input or output of its own. A
 * Start method sets phase_ and returns the first request; the caller sends it and hands received
 * frames to Receive, which checks them, passes them to the handler of the current phase and
 * returns the next frame to send, if there is one. Transfers end in Finish, Abort or
 * OnServerAbort, after which further frames are ignored. buffer_, sent_ and toggle_ carry the
 * progress between frames, so each Start method must come before the responses to it.
 */
#include "SdoClient.h"

#include "SdoAbortCode.h"
#include "SdoCommand.h"
#include "i18n/Messages.h"
#include "signature/NumberText.h"

#include <algorithm>
#include <string>

namespace {

/// An index takes four hexadecimal digits in messages.
constexpr int kIndexDigits = 4;
constexpr unsigned kBitsPerByte = 8;

/// The count bytes of the payload from offset; nothing where the payload ends before them, so
/// that no command makes the client read past what arrived.
std::optional<std::span<const std::uint8_t>> BytesAt(std::span<const std::uint8_t> payload,
                                                     std::size_t offset, std::size_t count) {
    // Testing the offset first keeps the subtraction from wrapping below zero for a short payload.
    if (payload.size() < offset || payload.size() - offset < count) {
        return std::nullopt;
    }
    return payload.subspan(offset, count);
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    // Starts at the highest byte: 81 13 gives 0x13, then 0x1381. More than four bytes would push
    // the first ones out of the value.
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = (value << kBitsPerByte) | bytes[i];
    }
    return value;
}

/// The four bytes an initiating request or an abort gives to its data, size or code.
std::span<std::uint8_t> DataBytes(CanFrame& frame) {
    return std::span(frame.data).subspan(SdoFrame::kDataByte, SdoFrame::kDataWidth);
}

void PutLittleEndian(std::span<std::uint8_t> into, std::uint32_t value) {
    // The width of the span decides how much of the value is written: two bytes for an index, four
    // for a size or code. 0x05040000 becomes 00 00 04 05.
    for (std::uint8_t& byte : into) {
        byte = static_cast<std::uint8_t>(value);
        value >>= kBitsPerByte;
    }
}

bool ToggleOf(std::uint8_t command) {
    return (command & SdoCommand::kToggle) != 0;
}

std::uint8_t ToggleBit(bool toggle) {
    return toggle ? SdoCommand::kToggle : 0;
}

/// How many data bytes an expedited frame of the command carries.
std::size_t ExpeditedSize(std::uint8_t command) {
    // Without the size flag the empty count means nothing, so all four bytes count as data.
    if ((command & SdoCommand::kSizeIndicated) == 0) {
        return SdoFrame::kExpeditedMax;
    }
    // For command 0x4B, bits 3-2 hold 2, which leaves 4 - 2 = 2 data bytes.
    return SdoFrame::kExpeditedMax -
           ((command >> SdoCommand::kExpeditedEmptyShift) & SdoCommand::kExpeditedEmptyMask);
}

/// How many data bytes a segment of the command carries.
std::size_t SegmentSize(std::uint8_t command) {
    // Command 0x0D holds 6 in bits 3-1, so 7 - 6 = 1 data byte. The mask allows 0 to 7, so the
    // result cannot go below zero.
    return SdoFrame::kSegmentDataMax -
           ((command >> SdoCommand::kSegmentEmptyShift) & SdoCommand::kSegmentEmptyMask);
}

/// Data of 1 to 4 bytes goes in the initiating request; none and more go in segments.
bool IsExpedited(std::size_t size) {
    return size > 0 && size <= SdoFrame::kExpeditedMax;
}

} // namespace

std::string SdoFailureText(const SdoFailure& failure, Language language) {
    return Say(failure.byServer ? Message::SdoServerAborted : Message::SdoClientAborted, language,
               {std::to_string(failure.node), HexText(failure.entry.index, kIndexDigits),
                std::to_string(failure.entry.sub), SdoAbortWords(failure.abortCode, language),
                SdoAbortCodeText(failure.abortCode)});
}

SdoClient::SdoClient(NodeId node, std::size_t uploadLimit)
    : node_(node), uploadLimit_(uploadLimit) {}

CanFrame SdoClient::StartUpload(ObjectEntry entry) {
    entry_ = entry;
    buffer_.clear();
    upload_ = true;
    phase_ = Phase::UploadInitiate;
    return EntryRequest(SdoCommand::WithSpecifier(SdoCommand::kInitiateUploadRequest));
}

CanFrame SdoClient::StartDownload(ObjectEntry entry, std::span<const std::uint8_t> data) {
    entry_ = entry;
    // The data is copied because segments are cut from it in later calls, when the caller's span
    // may be gone.
    buffer_.assign(data.begin(), data.end());
    upload_ = false;
    sent_ = 0;
    phase_ = Phase::DownloadInitiate;
    const std::uint8_t command = SdoCommand::WithSpecifier(SdoCommand::kInitiateDownloadRequest) |
                                 SdoCommand::kSizeIndicated;
    // This request only announces the size; the data waits until the server has confirmed. Empty
    // data takes this way too, with a size of 0.
    if (!IsExpedited(data.size())) {
        CanFrame request = EntryRequest(command);
        PutLittleEndian(DataBytes(request), static_cast<std::uint32_t>(data.size()));
        return request;
    }
    // Two bytes of data leave 2 empty, which makes the command 0x2B: 0x21 for a download with its
    // size, 0x02 for expedited and 2 << 2 for the empty bytes.
    const auto empty = static_cast<std::uint8_t>(SdoFrame::kExpeditedMax - data.size());
    CanFrame request = EntryRequest(static_cast<std::uint8_t>(
        command | SdoCommand::kExpedited | (empty << SdoCommand::kExpeditedEmptyShift)));
    std::ranges::copy(data, DataBytes(request).begin());
    return request;
}

SdoReply SdoClient::Receive(const CanFrame& frame) {
    // Has to come before first(), which must not be asked for more bytes than the frame's array
    // holds.
    if (frame.length > kCanDataMax) {
        return {State(), std::nullopt};
    }
    return Receive(frame.id, std::span(frame.data).first(frame.length));
}

SdoReply SdoClient::Receive(std::uint16_t id, std::span<const std::uint8_t> payload) {
    const bool running = State() == SdoState::Running;
    // An ignored frame changes no state and sends nothing, so a stray or late one cannot disturb a
    // transfer.
    if (!running || id != CobId::SdoToClient(node_.Value()) || payload.size() > kCanDataMax) {
        return {State(), std::nullopt};
    }
    // With no command byte there is nothing to read below; the frame bears the server's COB-ID, so
    // it ends the transfer rather than being ignored.
    if (payload.empty()) {
        return Abort(SdoAbort::kCommandSpecifier);
    }
    const std::uint8_t specifier = SdoCommand::SpecifierOf(payload[SdoFrame::kCommandByte]);
    // Taken before the phase is looked at, since the server may abort at any step.
    if (specifier == SdoCommand::kAbort) {
        return OnServerAbort(payload);
    }
    return OnResponse(specifier, payload);
}

std::optional<CanFrame> SdoClient::TimedOut() {
    if (State() != SdoState::Running) {
        return std::nullopt;
    }
    return Abort(SdoAbort::kTimeout).send;
}

SdoState SdoClient::State() const {
    switch (phase_) {
    case Phase::Idle:
        return SdoState::Idle;
    case Phase::Done:
        return SdoState::Done;
    case Phase::Failed:
        return SdoState::Failed;
    // The four waiting phases all count as running, and so would a new phase that gets no case
    // here.
    default:
        return SdoState::Running;
    }
}

std::span<const std::uint8_t> SdoClient::Data() const {
    // A download's buffer holds what was written, which is no data read.
    if (phase_ != Phase::Done || !upload_) {
        return {};
    }
    // A view into buffer_, not a copy: the next Start call changes what it points at.
    return buffer_;
}

SdoReply SdoClient::OnResponse(std::uint8_t specifier, std::span<const std::uint8_t> payload) {
    // Each waiting phase accepts one specifier only. A response that is valid elsewhere, such as a
    // segment confirmation while an upload is waiting, breaks out to the abort at the end.
    switch (phase_) {
    case Phase::UploadInitiate:
        if (specifier == SdoCommand::kInitiateUploadResponse) {
            return OnInitiateUpload(payload);
        }
        break;
    case Phase::UploadSegment:
        if (specifier == SdoCommand::kUploadSegmentResponse) {
            return OnUploadSegment(payload);
        }
        break;
    case Phase::DownloadInitiate:
        if (specifier == SdoCommand::kInitiateDownloadResponse) {
            return OnInitiateDownload(payload);
        }
        break;
    case Phase::DownloadSegment:
        if (specifier == SdoCommand::kDownloadSegmentResponse) {
            return OnDownloadSegment(payload);
        }
        break;
    default:
        break;
    }
    return Abort(SdoAbort::kCommandSpecifier);
}

SdoReply SdoClient::OnInitiateUpload(std::span<const std::uint8_t> payload) {
    // The four bytes up to the data hold the command, index and sub-index; NamesEntry reads them
    // without a check of its own.
    if (payload.size() < SdoFrame::kDataByte) {
        return Abort(SdoAbort::kCommandSpecifier);
    }
    if (!NamesEntry(payload)) {
        return Abort(SdoAbort::kParameterIncompatible);
    }
    const std::uint8_t command = payload[SdoFrame::kCommandByte];
    if ((command & SdoCommand::kExpedited) != 0) {
        return OnExpeditedUpload(payload);
    }
    // A size left from an earlier upload would make the length checks fail a server that gives
    // none.
    uploadSize_.reset();
    if ((command & SdoCommand::kSizeIndicated) != 0) {
        const auto size = BytesAt(payload, SdoFrame::kDataByte, SdoFrame::kDataWidth);
        if (!size) {
            return Abort(SdoAbort::kCommandSpecifier);
        }
        uploadSize_ = LittleEndian(*size);
        // Checked before reserve, so that a huge announced size costs no memory. A size equal to
        // the limit is accepted.
        if (*uploadSize_ > uploadLimit_) {
            return Abort(SdoAbort::kOutOfMemory);
        }
        buffer_.reserve(*uploadSize_);
    }
    // Set before the request is built, because UploadSegmentRequest puts toggle_ into the command.
    toggle_ = false;
    phase_ = Phase::UploadSegment;
    return {SdoState::Running, UploadSegmentRequest()};
}

SdoReply SdoClient::OnExpeditedUpload(std::span<const std::uint8_t> payload) {
    const std::size_t size = ExpeditedSize(payload[SdoFrame::kCommandByte]);
    const auto data = BytesAt(payload, SdoFrame::kDataByte, size);
    if (!data) {
        return Abort(SdoAbort::kCommandSpecifier);
    }
    if (size > uploadLimit_) {
        return Abort(SdoAbort::kOutOfMemory);
    }
    buffer_.assign(data->begin(), data->end());
    return Finish();
}

SdoReply SdoClient::OnUploadSegment(std::span<const std::uint8_t> payload) {
    const std::uint8_t command = payload[SdoFrame::kCommandByte];
    // The response must repeat the bit of the request; a different one points to a segment lost or
    // repeated.
    if (ToggleOf(command) != toggle_) {
        return Abort(SdoAbort::kToggleBit);
    }
    const auto data = BytesAt(payload, SdoFrame::kSegmentDataByte, SegmentSize(command));
    if (!data) {
        return Abort(SdoAbort::kCommandSpecifier);
    }
    const std::size_t total = buffer_.size() + data->size();
    // Checked for every segment, since the server may have announced no size or may send more than
    // it announced.
    if (total > uploadLimit_) {
        return Abort(SdoAbort::kOutOfMemory);
    }
    // With 10 bytes announced, segments of 7 and 3 fit, while 7 and 4 make 11 and abort before
    // anything is added to the buffer.
    if (uploadSize_ && total > *uploadSize_) {
        return Abort(SdoAbort::kLengthTooHigh);
    }
    buffer_.insert(buffer_.end(), data->begin(), data->end());
    if ((command & SdoCommand::kLastSegment) == 0) {
        toggle_ = !toggle_;
        return {SdoState::Running, UploadSegmentRequest()};
    }
    // Too few bytes can only be judged at the last segment; until then a total below the announced
    // size is normal.
    if (uploadSize_ && total < *uploadSize_) {
        return Abort(SdoAbort::kLengthTooLow);
    }
    return Finish();
}

SdoReply SdoClient::OnInitiateDownload(std::span<const std::uint8_t> payload) {
    if (payload.size() < SdoFrame::kDataByte) {
        return Abort(SdoAbort::kCommandSpecifier);
    }
    if (!NamesEntry(payload)) {
        return Abort(SdoAbort::kParameterIncompatible);
    }
    // Expedited data went out with the request, so this response confirms all of it. Otherwise it
    // only opens the way for the segments.
    if (IsExpedited(buffer_.size())) {
        return Finish();
    }
    toggle_ = false;
    phase_ = Phase::DownloadSegment;
    return {SdoState::Running, NextDownloadSegment()};
}

SdoReply SdoClient::OnDownloadSegment(std::span<const std::uint8_t> payload) {
    if (ToggleOf(payload[SdoFrame::kCommandByte]) != toggle_) {
        return Abort(SdoAbort::kToggleBit);
    }
    // A segment is sent only while data is left, or once for no data at all: all sent means the
    // last one was confirmed.
    if (sent_ == buffer_.size()) {
        return Finish();
    }
    // Flipped only after the confirmation matched, and before the next segment is built with it.
    toggle_ = !toggle_;
    return {SdoState::Running, NextDownloadSegment()};
}

// Ends the transfer without comparing the index and sub-index in the frame; the failure records
// the entry this client asked for. No frame goes back, unless the abort is too short to hold a
// code, which is answered with an abort of the client's own.
SdoReply SdoClient::OnServerAbort(std::span<const std::uint8_t> payload) {
    const auto code = BytesAt(payload, SdoFrame::kDataByte, SdoFrame::kDataWidth);
    if (!code) {
        return Abort(SdoAbort::kCommandSpecifier);
    }
    failure_ = {node_.Value(), entry_, LittleEndian(*code), true};
    phase_ = Phase::Failed;
    return {SdoState::Failed, std::nullopt};
}

bool SdoClient::NamesEntry(std::span<const std::uint8_t> payload) const {
    const auto index = LittleEndian(payload.subspan(SdoFrame::kIndexByte, SdoFrame::kIndexWidth));
    return index == entry_.index && payload[SdoFrame::kSubIndexByte] == entry_.sub;
}

// Records the failure and returns the abort frame, which the caller still has to send. The phase
// is Failed at once, whether or not the frame reaches the server.
SdoReply SdoClient::Abort(std::uint32_t code) {
    failure_ = {node_.Value(), entry_, code, false};
    phase_ = Phase::Failed;
    CanFrame abort = EntryRequest(SdoCommand::WithSpecifier(SdoCommand::kAbort));
    PutLittleEndian(DataBytes(abort), code);
    return {SdoState::Failed, abort};
}

SdoReply SdoClient::Finish() {
    phase_ = Phase::Done;
    return {SdoState::Done, std::nullopt};
}

CanFrame SdoClient::Request(std::uint8_t command) const {
    // The data starts as zeros, so bytes that a request does not fill go out as 0.
    CanFrame request{CobId::SdoToServer(node_.Value()), SdoFrame::kLength, {}};
    request.data[SdoFrame::kCommandByte] = command;
    return request;
}

CanFrame SdoClient::EntryRequest(std::uint8_t command) const {
    CanFrame request = Request(command);
    PutLittleEndian(std::span(request.data).subspan(SdoFrame::kIndexByte, SdoFrame::kIndexWidth),
                    entry_.index);
    request.data[SdoFrame::kSubIndexByte] = entry_.sub;
    return request;
}

CanFrame SdoClient::UploadSegmentRequest() const {
    return Request(SdoCommand::WithSpecifier(SdoCommand::kUploadSegmentRequest) |
                   ToggleBit(toggle_));
}

CanFrame SdoClient::NextDownloadSegment() {
    // Ten bytes go as 7 and 3: the first command is 0x00, the second 0x19, from toggle 0x10, 4
    // empty bytes << 1 and the last-segment bit. No data at all gives one segment with 7 empty
    // bytes, command 0x0F.
    const std::size_t size = std::min(buffer_.size() - sent_, SdoFrame::kSegmentDataMax);
    const auto empty = static_cast<std::uint8_t>(SdoFrame::kSegmentDataMax - size);
    std::uint8_t command = SdoCommand::WithSpecifier(SdoCommand::kDownloadSegmentRequest) |
                           ToggleBit(toggle_) | (empty << SdoCommand::kSegmentEmptyShift);
    if (sent_ + size == buffer_.size()) {
        command |= SdoCommand::kLastSegment;
    }
    CanFrame segment = Request(command);
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(sent_), size,
                segment.data.begin() + SdoFrame::kSegmentDataByte);
    // Counted when the segment is built, not when it is confirmed; OnDownloadSegment relies on
    // this to recognise the confirmation of the last one.
    sent_ += size;
    return segment;
}
