#pragma once

// The simulated safety device set up as the sensor of a configuration file: as the factory leaves
// it, or holding the file's configuration. The values come from the file's plan as this program
// makes it; whether the device then takes them is judged by the simulated device alone.

#include "SimulatedSafetyDevice.h"
#include "dcf/DcfCovered.h"
#include "dcf/DcfWritePlan.h"

/// The sensor's identity and its safety entries as the factory leaves them: 0 where the file
/// configures a value, what the device fixes where it fixes one; stored.
inline void AsFromTheFactory(simulated_device::SafetyDevice& device, const DcfFilePlan& plan) {
    device.Set({0x1018, 1}, 0x4A7, 4);
    device.Set({0x1018, 2}, 0x406, 4);
    device.Set({0x1018, 3}, 0x00010000, 4);
    device.Set({0x1018, 4}, 0x1234, 4);
    device.Set({0x13FE, 0}, 0, 1);
    device.Set({0x1010, 1}, 1, 4);
    for (const DcfSignatureCheck& check : plan.checks) {
        device.Set({check.entry.index, check.entry.sub}, 0, 2);
        for (const CoveredValue& covered : CoveredValues(check)) {
            const simulated_device::Entry entry{covered.entry.index, covered.entry.sub};
            device.Set(entry, covered.fixed ? static_cast<std::uint32_t>(*covered.value) : 0,
                       covered.width);
            if (entry.first < 0x1300 || entry.first > 0x13FF) {
                device.safetyParameters.insert(entry);
            }
        }
    }
    device.Store();
}

/// The factory's device configured as the plan says, as a master would have left it.
inline void HoldingThePlan(simulated_device::SafetyDevice& device, const DcfFilePlan& plan) {
    AsFromTheFactory(device, plan);
    for (const PlannedWrite& write : plan.writes) {
        device.Set({write.entry.index, write.entry.sub}, write.value, write.size);
    }
}
