#pragma once

#include "canbus/QtCanBus.h"
#include "commissioning/DeviceReport.h"
#include "dcf/DcfEntries.h"
#include "dcf/DcfFixture.h"
#include "support/SimulatedSensor.h"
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

    void Factory() { AsFromTheFactory(device_, plan_); }
    void HoldingTheFile() { HoldingThePlan(device_, plan_); }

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
