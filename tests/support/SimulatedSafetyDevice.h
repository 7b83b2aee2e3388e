#pragma once

// A CANopen Safety device as it answers on a bus: the SDO server of sdo_server_model with the write
// rules of cia304_device (refusals in OPERATIONAL and while an SRDO or its mapping is in use, 13FEh
// set back to 0 by every write to the safety objects), NMT, storing its parameters (1010h) and the
// boot-up message after a reset, which brings back what it stored. At start it checks 13FEh and its
// SRDOs' signatures as cia304_device does. It includes none of the program's headers.

#include "Cia304Device.h"
#include "SdoServerModel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace simulated_device {

using sdo_server_model::Entry;
using sdo_server_model::Frame;

/// What the device answers a write it refuses in its present state, and one its rules forbid.
inline constexpr std::uint32_t kAbortDeviceState = 0x08000022;
inline constexpr std::uint32_t kAbortParameterIncompatible = 0x06040043;
inline constexpr std::uint32_t kAbortCannotStore = 0x08000020;
inline constexpr std::uint32_t kStoreCommand = 0x65766173; // "save"

class SafetyDevice {
public:
    explicit SafetyDevice(int node) : server(node), node_(node) {
        server.beforeWrite = [this](Entry entry, const std::vector<std::uint8_t>& data) {
            return BeforeWrite(entry, Number(data));
        };
    }
    SafetyDevice(const SafetyDevice&) = delete;
    SafetyDevice& operator=(const SafetyDevice&) = delete;

    sdo_server_model::Server server;
    /// Entries besides 1301h-13FFh that belong to the safety configuration: the device's own
    /// safety parameters, refused in OPERATIONAL and setting 13FEh back to 0 when written.
    std::set<Entry> safetyParameters;
    /// The device hears nothing and says nothing.
    bool silent = false;
    /// What its last start said: empty where it took its safety configuration.
    std::optional<std::string> startVerdict;
    /// Every frame it heard.
    std::vector<Frame> heard;

    void Set(Entry entry, std::uint32_t value, std::size_t width) {
        std::vector<std::uint8_t> bytes(width);
        for (std::size_t i = 0; i < width; ++i) {
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        server.objects[entry] = bytes;
    }

    std::uint32_t Value(Entry entry) const {
        const auto found = server.objects.find(entry);
        return found == server.objects.end() ? 0 : Number(found->second);
    }

    /// Keeps what it holds now, as a reset brings it back.
    void Store() { stored_ = server.objects; }

    bool Operational() const { return operational_; }
    void EnterOperational() { operational_ = true; }

    /// How many downloads the device took.
    int writesTaken = 0;

    /// The frames the device sends on hearing the frame.
    std::vector<Frame> Hear(const Frame& frame) {
        if (silent) {
            return {};
        }
        heard.push_back(frame);
        if (frame.id == 0) {
            return Nmt(frame);
        }
        const std::optional<Frame> answer = server.Answer(frame);
        return answer ? std::vector<Frame>{*answer} : std::vector<Frame>{};
    }

private:
    static std::uint32_t Number(const std::vector<std::uint8_t>& bytes) {
        std::uint32_t value = 0;
        for (std::size_t i = bytes.size(); i-- > 0;) {
            value = value << 8 | bytes[i];
        }
        return value;
    }

    bool IsSafety(Entry entry) const {
        return (entry.first >= 0x1301 && entry.first <= 0x13FF) || safetyParameters.contains(entry);
    }

    std::uint32_t BeforeWrite(Entry entry, std::uint32_t value) {
        if (entry == Entry{0x1010, 1}) {
            if (value != kStoreCommand) {
                return kAbortCannotStore;
            }
            Store();
            ++writesTaken;
            return 0;
        }
        if (operational_ && IsSafety(entry)) {
            return kAbortDeviceState;
        }
        const auto refusal = cia304_device::JudgeWrite(
            operational_, entry.first, entry.second, [this](std::uint16_t index, std::uint8_t sub) {
                return Value({index, sub});
            });
        if (refusal != cia304_device::Refusal::None) {
            return kAbortParameterIncompatible;
        }
        if (IsSafety(entry) && entry != Entry{0x13FE, 0}) {
            Set({0x13FE, 0}, 0, 1);
        }
        ++writesTaken;
        return 0;
    }

    std::vector<Frame> Nmt(const Frame& frame) {
        if (frame.length != 2 || (frame.data[1] != node_ && frame.data[1] != 0)) {
            return {};
        }
        switch (frame.data[0]) {
        case 0x01:
            operational_ = true;
            startVerdict = Start();
            return {};
        case 0x80:
            operational_ = false;
            return {};
        case 0x81:
        case 0x82:
            if (stored_) {
                server.objects = *stored_;
            }
            operational_ = false;
            return {BootUp()};
        default:
            return {};
        }
    }

    std::string Start() const {
        cia304_device::Device device;
        for (const auto& [entry, bytes] : server.objects) {
            device.Set(entry.first, entry.second, Number(bytes));
        }
        return device.Start();
    }

    Frame BootUp() const {
        Frame frame;
        frame.id = static_cast<std::uint16_t>(0x700 + node_);
        frame.length = 1;
        return frame;
    }

    int node_;
    bool operational_ = false;
    std::optional<std::map<Entry, std::vector<std::uint8_t>>> stored_;
};

} // namespace simulated_device
