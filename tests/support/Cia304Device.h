#pragma once

// A model of a CANopen Safety device as it takes writes over SDO, with the rules such a device's
// stack enforces: no write to its safety objects in OPERATIONAL; a mapping write (138xh) refused
// while the SRDO's direction (130xh sub-index 1) is not 0, and a mapping entry also while the
// mapping count is not 0; every write to 1301h-13FFh sets 13FEh back to 0. At start it uses its
// SRDOs only when 13FEh holds A5h and each SRDO in use has the signature that its own objects give
// (by srdo_reference). It includes none of the program's headers, so that it judges the program's
// writes from outside.

#include "SrdoReference.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace cia304_device {

enum class Refusal {
    None,
    Operational,  ///< a safety object written in OPERATIONAL
    SrdoInUse,    ///< a mapping written while the SRDO's direction is not 0
    MappingInUse, ///< a mapping entry written while the mapping count is not 0
};

/// What a refusal is called in a test's message.
inline const char* RefusalName(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        return "accepted";
    case Refusal::Operational:
        return "refused in OPERATIONAL";
    case Refusal::SrdoInUse:
        return "refused: the SRDO's direction is not 0";
    case Refusal::MappingInUse:
        return "refused: the mapping count is not 0";
    }
    return "?";
}

/// Whether a device takes a write to the entry, in OPERATIONAL or not, with read giving the
/// values it holds.
template <typename Read>
Refusal JudgeWrite(bool operational, std::uint16_t index, std::uint8_t sub, const Read& read) {
    const bool safetyObject = index >= 0x1301 && index <= 0x13FF;
    if (operational && safetyObject) {
        return Refusal::Operational;
    }
    if (index < 0x1381 || index > 0x13C0) {
        return Refusal::None;
    }
    if (read(static_cast<std::uint16_t>(index - 0x80), 1) != 0) {
        return Refusal::SrdoInUse;
    }
    return sub != 0 && read(index, 0) != 0 ? Refusal::MappingInUse : Refusal::None;
}

class Device {
public:
    static constexpr std::uint16_t kConfigurationValid = 0x13FE;
    static constexpr std::uint16_t kSignatures = 0x13FF;

    Refusal Write(std::uint16_t index, std::uint8_t sub, std::uint32_t value) {
        const Refusal refusal = Judge(index, sub);
        if (refusal != Refusal::None) {
            return refusal;
        }
        objects_[{index, sub}] = value;
        if (IsSafetyObject(index) && index != kConfigurationValid) {
            objects_[{kConfigurationValid, 0}] = 0;
        }
        return Refusal::None;
    }

    std::uint32_t Read(std::uint16_t index, std::uint8_t sub) const {
        const auto found = objects_.find({index, sub});
        return found == objects_.end() ? 0 : found->second;
    }

    /// Sets the value as a stored configuration left it, whatever the rules.
    void Set(std::uint16_t index, std::uint8_t sub, std::uint32_t value) {
        objects_[{index, sub}] = value;
    }

    void EnterPreOperational() { operational_ = false; }
    void EnterOperational() { operational_ = true; }

    /// What the device does at start: true when it takes its safety configuration, else why not.
    std::string Start() {
        operational_ = true;
        if (Read(kConfigurationValid, 0) != 0xA5) {
            return "13FE is not 0xA5";
        }
        for (int number = 1; number <= 64; ++number) {
            const srdo_reference::Srdo srdo = SrdoHeld(number);
            if (srdo.direction != 0 && Read(kSignatures, static_cast<std::uint8_t>(number)) !=
                                           srdo_reference::Signature(srdo)) {
                return "SRDO " + std::to_string(number) + "'s signature does not fit its objects";
            }
        }
        return {};
    }

    /// SRDO n as the device holds it.
    srdo_reference::Srdo SrdoHeld(int number) const {
        const auto communication = static_cast<std::uint16_t>(0x1300 + number);
        const auto mapping = static_cast<std::uint16_t>(0x1380 + number);
        srdo_reference::Srdo srdo{number,
                                  Read(communication, 1),
                                  Read(communication, 2),
                                  Read(communication, 3),
                                  Read(communication, 5),
                                  Read(communication, 6),
                                  {}};
        for (std::uint32_t sub = 1; sub <= Read(mapping, 0); ++sub) {
            srdo.mapping.push_back(Read(mapping, static_cast<std::uint8_t>(sub)));
        }
        return srdo;
    }

    /// Puts SRDO n into use as an earlier configuration left it, signed, and 13FEh A5h.
    void Preconfigure(const srdo_reference::Srdo& srdo) {
        const auto communication = static_cast<std::uint16_t>(0x1300 + srdo.number);
        const auto mapping = static_cast<std::uint16_t>(0x1380 + srdo.number);
        objects_[{communication, 1}] = srdo.direction;
        objects_[{communication, 2}] = srdo.refreshTime;
        objects_[{communication, 3}] = srdo.validationTime;
        objects_[{communication, 5}] = srdo.cobId1;
        objects_[{communication, 6}] = srdo.cobId2;
        objects_[{mapping, 0}] = static_cast<std::uint32_t>(srdo.mapping.size());
        for (std::size_t i = 0; i < srdo.mapping.size(); ++i) {
            objects_[{mapping, static_cast<std::uint8_t>(i + 1)}] = srdo.mapping[i];
        }
        objects_[{kSignatures, static_cast<std::uint8_t>(srdo.number)}] =
            srdo_reference::Signature(srdo);
        objects_[{kConfigurationValid, 0}] = 0xA5;
    }

private:
    static bool IsSafetyObject(std::uint16_t index) { return index >= 0x1301 && index <= 0x13FF; }

    Refusal Judge(std::uint16_t index, std::uint8_t sub) const {
        return JudgeWrite(operational_, index, sub,
                          [this](std::uint16_t i, std::uint8_t s) { return Read(i, s); });
    }

    std::map<std::pair<std::uint16_t, std::uint8_t>, std::uint32_t> objects_;
    bool operational_ = false;
};

} // namespace cia304_device
