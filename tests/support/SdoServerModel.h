#pragma once

// A second, deliberately plain model of a CANopen device's SDO server: expedited and segmented
// uploads and downloads, the bytes of each frame laid out as the published protocol has them
// (command byte, index little-endian, sub-index, four bytes; or command byte and seven bytes), on
// the default COB-IDs 600h + node (requests) and 580h + node (responses). It holds its object
// dictionary as bytes per entry, refuses what a device would, and notes every abort it hears. It
// includes none of the program's headers, so that it judges the program's SDO client from outside.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace sdo_server_model {

struct Frame {
    std::uint16_t id = 0;
    std::uint8_t length = 0;
    std::array<std::uint8_t, 8> data{};
};

using Entry = std::pair<std::uint16_t, std::uint8_t>;

/// An abort the server heard from the client.
struct HeardAbort {
    Entry entry;
    std::uint32_t code = 0;
};

class Server {
public:
    explicit Server(int node) : node_(node) {}

    /// The object dictionary: each entry's bytes. An upload reads them, a download replaces them.
    std::map<Entry, std::vector<std::uint8_t>> objects;
    /// Entries a download may not write.
    std::set<Entry> readOnly;
    /// Entries the device refuses with the code, as an application does in its present state.
    std::map<Entry, std::uint32_t> refusals;
    /// false: uploads leave the size out (expedited for four bytes, segmented otherwise).
    bool indicateUploadSize = true;
    /// true: every upload is segmented, even of four bytes or fewer, as a server may choose.
    bool segmentedUploads = false;
    /// Every abort the client sent.
    std::vector<HeardAbort> heardAborts;
    /// Asked before a download stores its data: the abort code that refuses it, or 0. A device's
    /// rules that depend on its state go here.
    std::function<std::uint32_t(Entry, const std::vector<std::uint8_t>&)> beforeWrite;

    /// The response to a request; nothing for a frame not sent to this server, and for an abort.
    std::optional<Frame> Answer(const Frame& request) {
        if (request.id != 0x600 + node_ || request.length != 8) {
            return std::nullopt;
        }
        const std::uint8_t command = request.data[0];
        switch (command >> 5) {
        case 0:
            return DownloadSegment(command, request);
        case 1:
            return InitiateDownload(command, request);
        case 2:
            return InitiateUpload(request);
        case 3:
            return UploadSegment(command);
        case 4:
            heardAborts.push_back({EntryOf(request), Get32(request, 4)});
            state_ = State::Idle;
            return std::nullopt;
        default:
            return Abort(0x05040001);
        }
    }

private:
    enum class State { Idle, Uploading, Downloading };

    static Entry EntryOf(const Frame& frame) {
        return {static_cast<std::uint16_t>(frame.data[1] | frame.data[2] << 8), frame.data[3]};
    }

    static std::uint32_t Get32(const Frame& frame, int at) {
        return static_cast<std::uint32_t>(frame.data[at] | frame.data[at + 1] << 8 |
                                          frame.data[at + 2] << 16 | frame.data[at + 3] << 24);
    }

    Frame Response(std::uint8_t command) const {
        Frame frame;
        frame.id = static_cast<std::uint16_t>(0x580 + node_);
        frame.length = 8;
        frame.data[0] = command;
        return frame;
    }

    Frame WithEntry(Frame frame) const {
        frame.data[1] = static_cast<std::uint8_t>(entry_.first);
        frame.data[2] = static_cast<std::uint8_t>(entry_.first >> 8);
        frame.data[3] = entry_.second;
        return frame;
    }

    Frame Abort(std::uint32_t code) {
        state_ = State::Idle;
        Frame frame = WithEntry(Response(0x80));
        for (int i = 0; i < 4; ++i) {
            frame.data[4 + i] = static_cast<std::uint8_t>(code >> (8 * i));
        }
        return frame;
    }

    /// Why the entry cannot be accessed; 0 where it can.
    std::uint32_t Refusal(bool writing) const {
        if (const auto refused = refusals.find(entry_); refused != refusals.end()) {
            return refused->second;
        }
        if (!objects.contains(entry_)) {
            const auto same = objects.lower_bound({entry_.first, 0});
            const bool objectExists = same != objects.end() && same->first.first == entry_.first;
            return objectExists ? 0x06090011 : 0x06020000;
        }
        return writing && readOnly.contains(entry_) ? 0x06010002 : 0;
    }

    Frame InitiateUpload(const Frame& request) {
        entry_ = EntryOf(request);
        if (const std::uint32_t refusal = Refusal(false)) {
            return Abort(refusal);
        }
        bytes_ = objects[entry_];
        offset_ = 0;
        toggle_ = 0;
        const std::size_t size = bytes_.size();
        if (!segmentedUploads && size >= 1 && size <= 4 && (indicateUploadSize || size == 4)) {
            // Expedited: e = 1, and s = 1 with n the empty bytes where the size is given.
            const int n = static_cast<int>(4 - size);
            Frame frame = WithEntry(Response(static_cast<std::uint8_t>(
                0x40 | 0x02 | (indicateUploadSize ? (n << 2) | 0x01 : 0))));
            for (std::size_t i = 0; i < size; ++i) {
                frame.data[4 + i] = bytes_[i];
            }
            state_ = State::Idle;
            return frame;
        }
        Frame frame = WithEntry(Response(indicateUploadSize ? 0x41 : 0x40));
        if (indicateUploadSize) {
            for (int i = 0; i < 4; ++i) {
                frame.data[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
            }
        }
        state_ = State::Uploading;
        return frame;
    }

    Frame UploadSegment(std::uint8_t command) {
        if (state_ != State::Uploading) {
            return Abort(0x05040001);
        }
        if (((command >> 4) & 1) != toggle_) {
            return Abort(0x05030000);
        }
        const std::size_t n = std::min<std::size_t>(7, bytes_.size() - offset_);
        const bool last = offset_ + n == bytes_.size();
        Frame frame =
            Response(static_cast<std::uint8_t>(toggle_ << 4 | (7 - n) << 1 | (last ? 1 : 0)));
        for (std::size_t i = 0; i < n; ++i) {
            frame.data[1 + i] = bytes_[offset_ + i];
        }
        offset_ += n;
        toggle_ ^= 1;
        if (last) {
            state_ = State::Idle;
        }
        return frame;
    }

    std::uint32_t Refused(const std::vector<std::uint8_t>& data) const {
        return beforeWrite ? beforeWrite(entry_, data) : 0;
    }

    Frame InitiateDownload(std::uint8_t command, const Frame& request) {
        entry_ = EntryOf(request);
        if (const std::uint32_t refusal = Refusal(true)) {
            return Abort(refusal);
        }
        const bool expedited = (command & 0x02) != 0;
        const bool sized = (command & 0x01) != 0;
        if (expedited) {
            const std::size_t size = sized ? 4 - ((command >> 2) & 3) : 4;
            const std::vector<std::uint8_t> data(request.data.begin() + 4,
                                                 request.data.begin() + 4 + size);
            if (const std::uint32_t refusal = Refused(data)) {
                return Abort(refusal);
            }
            objects[entry_] = data;
            state_ = State::Idle;
        } else {
            expectedSize_ = sized ? std::optional<std::uint32_t>(Get32(request, 4)) : std::nullopt;
            bytes_.clear();
            toggle_ = 0;
            state_ = State::Downloading;
        }
        return WithEntry(Response(0x60));
    }

    Frame DownloadSegment(std::uint8_t command, const Frame& request) {
        if (state_ != State::Downloading) {
            return Abort(0x05040001);
        }
        if (((command >> 4) & 1) != toggle_) {
            return Abort(0x05030000);
        }
        const std::size_t n = 7 - ((command >> 1) & 7);
        bytes_.insert(bytes_.end(), request.data.begin() + 1, request.data.begin() + 1 + n);
        Frame frame = Response(static_cast<std::uint8_t>(0x20 | toggle_ << 4));
        toggle_ ^= 1;
        if ((command & 0x01) != 0) {
            if (expectedSize_ && *expectedSize_ != bytes_.size()) {
                return Abort(0x06070010);
            }
            if (const std::uint32_t refusal = Refused(bytes_)) {
                return Abort(refusal);
            }
            objects[entry_] = bytes_;
            state_ = State::Idle;
        }
        return frame;
    }

    int node_;
    State state_ = State::Idle;
    Entry entry_;
    std::vector<std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    int toggle_ = 0;
    std::optional<std::uint32_t> expectedSize_;
};

} // namespace sdo_server_model
