#include "dcf/DcfWritePlan.h"

#include "DcfFixture.h"
#include "dcf/DcfProfile.h"
#include "support/Cia304Device.h"

#include <fstream>
#include <iterator>
#include <map>

namespace {

std::string ReadExample(const std::string& name) {
    std::ifstream in(std::string(KVX_TEST_DATA_DIR "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Planned {
    const DcfProfile* profile;
    std::vector<DcfSignatureCheck> checks;
    std::vector<PlannedWrite> writes;
};

Planned PlanOf(const std::string& text) {
    const DcfDocument document(text, EveryProfileInterest());
    const DcfProfile& profile = *FittingProfile(document).profile;
    Planned planned{&profile, profile.check(document, std::nullopt, kEnglish), {}};
    for (const DcfSignatureCheck& check : planned.checks) {
        EXPECT_TRUE(SignatureRight(check))
            << profile.name << " " << check.name << ": " << check.message;
    }
    planned.writes = PlanWrites(planned.checks, profile);
    return planned;
}

/// A device that an earlier configuration left with every SRDO the plan configures in use, with
/// other values, signed and valid: the plan must take it from there.
cia304_device::Device UsedDevice(const Planned& planned) {
    cia304_device::Device device;
    for (const DcfSignatureCheck& check : planned.checks) {
        if (check.entry.index == 0x13FF) {
            // A device whose mapping is its own keeps it; another takes any.
            std::vector<std::uint32_t> mapping = planned.profile->fixedMapping(check.entry.sub);
            if (mapping.empty()) {
                mapping = {0x60000108, 0x60010108};
            }
            device.Preconfigure({check.entry.sub, 1, 90, 30, 0x171, 0x172, mapping});
        }
    }
    return device;
}

/// Writes them one by one; the first refusal, with the write it refused, or "".
std::string Apply(cia304_device::Device& device, std::span<const PlannedWrite> writes) {
    for (const PlannedWrite& write : writes) {
        const cia304_device::Refusal refusal =
            device.Write(write.entry.index, write.entry.sub, write.value);
        if (refusal != cia304_device::Refusal::None) {
            return srdo_reference::EntrySection(write.entry.index, write.entry.sub) + " " +
                   cia304_device::RefusalName(refusal);
        }
    }
    return {};
}

/// What a download in index order writes, as master tools do: every value of the objects the
/// signatures cover and the signatures, sorted by entry, then 13FEh.
std::vector<PlannedWrite> IndexOrder(std::vector<PlannedWrite> plan) {
    std::map<std::pair<std::uint16_t, std::uint8_t>, PlannedWrite> last;
    for (const PlannedWrite& write : plan) {
        last[{write.entry.index, write.entry.sub}] = write;
    }
    std::vector<PlannedWrite> ordered;
    for (const auto& [entry, write] : last) {
        ordered.push_back(write);
    }
    return ordered;
}

class ExampleFile : public testing::TestWithParam<const char*> {};

/// The plan takes a device in use to the file's configuration, write by write as the device
/// accepts them, and the device then takes its configuration at start: 13FEh A5h and every
/// signature right. The same writes in index order are refused.
TEST_P(ExampleFile, PlanConfiguresADeviceInUse_IndexOrderIsRefused) {
    const Planned planned = PlanOf(ReadExample(GetParam()));
    ASSERT_FALSE(planned.writes.empty());
    cia304_device::Device device = UsedDevice(planned);
    EXPECT_EQ(Apply(device, planned.writes), "");
    EXPECT_EQ(device.Start(), "");
    EXPECT_EQ(device.Read(0x13FE, 0), 0xA5u);
    for (const PlannedWrite& write : planned.writes) {
        if (write.step != WriteStep::SrdoOff && write.step != WriteStep::MappingCleared) {
            EXPECT_EQ(device.Read(write.entry.index, write.entry.sub), write.value)
                << srdo_reference::EntrySection(write.entry.index, write.entry.sub);
        }
    }

    cia304_device::Device again = UsedDevice(planned);
    const std::string refused = Apply(again, IndexOrder(planned.writes));
    // A device whose mapping is its own takes its other writes in any order; it then starts
    // only once 13FEh is set after the signatures, as the index order does.
    if (std::ranges::any_of(planned.writes, [](const PlannedWrite& write) {
            return write.step == WriteStep::MappingEntry;
        })) {
        EXPECT_NE(refused, "");
    }

    cia304_device::Device running = UsedDevice(planned);
    running.EnterOperational();
    EXPECT_NE(Apply(running, planned.writes), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleFile,
                         testing::Values("kvx-node5.dcf", "network/brake-node20.dcf",
                                         "network/door-node33.dcf", "network/drive-node10.dcf",
                                         "network/io-node7.dcf", "network/plc-node12.dcf",
                                         "network/sensor-node1.dcf"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

/// One SRDO of another device, write by write: each step where the device accepts it.
TEST(DcfWritePlan, OneSrdo_OffMappingParametersOnSignatureThenValid) {
    const Planned planned = PlanOf(ReadExample("network/brake-node20.dcf"));
    const std::vector<PlannedWrite> expected{
        {{0x1301, 1}, 1, 0, WriteStep::SrdoOff, "srdo1", {}},
        {{0x1381, 0}, 1, 0, WriteStep::MappingCleared, "srdo1", {}},
        {{0x1381, 1}, 4, 0x60000120, WriteStep::MappingEntry, "srdo1", {}},
        {{0x1381, 2}, 4, 0x60010120, WriteStep::MappingEntry, "srdo1", {}},
        {{0x1381, 0}, 1, 2, WriteStep::MappingCount, "srdo1", {}},
        {{0x1301, 2}, 2, 40, WriteStep::SrdoParameter, "srdo1", "refresh-time"},
        {{0x1301, 3}, 1, 20, WriteStep::SrdoParameter, "srdo1", "srvt"},
        {{0x1301, 5}, 4, 0x141, WriteStep::SrdoParameter, "srdo1", "cob-id1"},
        {{0x1301, 6}, 4, 0x142, WriteStep::SrdoParameter, "srdo1", "cob-id2"},
        {{0x1301, 1}, 1, 2, WriteStep::SrdoOn, "srdo1", {}},
        {{0x13FF, 1}, 2, 0xDBC7, WriteStep::SrdoSignature, "srdo1", {}},
        {{0x13FE, 0}, 1, 0xA5, WriteStep::ConfigurationValid, "", {}},
    };
    EXPECT_EQ(planned.writes, expected);
    EXPECT_EQ(WriteWhy(planned.writes[5], kEnglish), "SRDO 1's refresh-time");
    EXPECT_EQ(WriteWhy(planned.writes[5], kGerman), "Aktualisierungszeit von SRDO 1");
    EXPECT_EQ(WriteWhy(planned.writes[2], kEnglish), "SRDO 1's mapping entry 1");
}

/// The sensor: its mapping is its own and never written; its own safety parameters follow the
/// SRDOs, the shared preset value once, then both signatures.
TEST(DcfWritePlan, Sensor_NoMappingWrites_SafetyParametersOnceThenTheirSignatures) {
    const Planned planned = PlanOf(ReadExample("kvx-node5.dcf"));
    std::vector<std::string> order;
    for (const PlannedWrite& write : planned.writes) {
        order.push_back(srdo_reference::EntrySection(write.entry.index, write.entry.sub) + " " +
                        std::string(WriteStepName(write.step)));
    }
    const std::vector<std::string> expected{
        "1301sub1 srdo-off",         "1301sub2 srdo-parameter",   "1301sub3 srdo-parameter",
        "1301sub5 srdo-parameter",   "1301sub6 srdo-parameter",   "1301sub1 srdo-on",
        "13FFsub1 srdo-signature",   "1302sub1 srdo-off",         "1302sub2 srdo-parameter",
        "1302sub3 srdo-parameter",   "1302sub5 srdo-parameter",   "1302sub6 srdo-parameter",
        "1302sub1 srdo-on",          "13FFsub2 srdo-signature",   "6100sub1 safety-parameter",
        "6101sub1 safety-parameter", "6101sub4 safety-parameter", "6101sub5 safety-parameter",
        "6101sub6 safety-parameter", "6101sub7 safety-parameter", "6102sub1 safety-parameter",
        "61FFsub1 safety-signature", "61FFsub2 safety-signature", "13FEsub0 configuration-valid",
    };
    EXPECT_EQ(order, expected);
}

} // namespace
