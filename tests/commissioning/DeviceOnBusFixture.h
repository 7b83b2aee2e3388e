#pragma once

#include "commissioning/DeviceReport.h"
#include "dcf/DcfCovered.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFixture.h"
#include "platform/QtCanBus.h"
#include "support/VirtualBusDevice.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The sensor of kvx-node5.dcf simulated on the virtual bus, as the factory leaves it or configured
// as the file says, and this program's end of the bus.

inline constexpr int kNode = 5;

/// The sensor of kvx-node5.dcf on the virtual bus, and this program's end of the bus.
class DeviceOnBus : public testing::Test {
protected:
    DeviceOnBus()
        : document_(SignedFile(), EveryProfileInterest()),
          plan_(PlanFile(document_, SensorProfile(), std::nullopt, kEnglish)) {}

    void SetUp() override {
        ASSERT_FALSE(plan_.writes.empty()) << plan_.refusal;
        onBus_ = std::make_unique<VirtualBusDevice>(device_);
        bus_ = std::make_unique<QtCanBus>(
            *ParseCanBusAddress("virtualcan:" + VirtualCanInterface().toStdString()), std::nullopt,
            kEnglish);
        node_ =
            std::make_unique<NodeAccess>(*bus_, *NodeId::Of(kNode), std::chrono::milliseconds(200));
    }

    /// The device as the sensor leaves the factory: its identity, and its safety entries there.
    void Factory() {
        device_.Set({0x1018, 1}, 0x4A7, 4);
        device_.Set({0x1018, 2}, 0x406, 4);
        device_.Set({0x1018, 3}, 0x00010000, 4);
        device_.Set({0x1018, 4}, 0x1234, 4);
        device_.Set({0x13FE, 0}, 0, 1);
        device_.Set({0x1010, 1}, 1, 4);
        for (const DcfSignatureCheck& check : plan_.checks) {
            device_.Set({check.entry.index, check.entry.sub}, 0, 2);
            for (const CoveredValue& covered : CoveredValues(check)) {
                const simulated_device::Entry entry{covered.entry.index, covered.entry.sub};
                device_.Set(entry, covered.fixed ? static_cast<std::uint32_t>(*covered.value) : 0,
                            covered.width);
                if (entry.first < 0x1300 || entry.first > 0x13FF) {
                    device_.safetyParameters.insert(entry);
                }
            }
        }
        device_.Store();
    }

    /// The factory device configured as the file says, the way a master would have done it.
    void HoldingTheFile() {
        Factory();
        for (const PlannedWrite& write : plan_.writes) {
            device_.Set({write.entry.index, write.entry.sub}, write.value, write.size);
        }
    }

    DeviceReadBack Read() {
        return ReadDevice(*node_, document_, plan_.checks, SensorProfile(), kEnglish);
    }

    static const ReadBackValue& ValueOf(const DeviceReadBack& readBack, ObjectEntry entry) {
        for (const ReadBackValue& value : readBack.values) {
            if (value.entry == entry) {
                return value;
            }
        }
        throw std::logic_error("not read: " + EntryName(entry));
    }

    simulated_device::SafetyDevice device_{kNode};
    DcfDocument document_;
    DcfFilePlan plan_;
    std::unique_ptr<VirtualBusDevice> onBus_;
    std::unique_ptr<QtCanBus> bus_;
    std::unique_ptr<NodeAccess> node_;
};

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}
