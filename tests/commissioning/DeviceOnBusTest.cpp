/*
 * Drives a simulated device over a virtual CAN bus and checks what is read from it, what is
 * written to it and how both are reported in English and German. Each bus test first brings the
 * device to a known state, with HoldingTheFile() or Factory(), and then bends one thing in device_
 * before it calls Read() or WritePlan(). All of them share the fixture's plan_, which is both the
 * source of the writes and the measure for the values read back. The last two tests need no
 * device: they cover the parsing of bus addresses and the error for an unknown plugin.
 */
#include "DeviceOnBusFixture.h"
#include "canopen/SdoAbortCode.h"
#include "common/Exception.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <span>

namespace {

using namespace std::chrono_literals;
using simulated_device::Entry;

TEST_F(DeviceOnBus, ReadEqual_TheDeviceHoldsTheFile) {
    HoldingTheFile();
    const DeviceReadBack readBack = Read();
    EXPECT_TRUE(readBack.HoldsFile()) << Joined(ReadBackLines(readBack, kEnglish));
    EXPECT_TRUE(readBack.IdentityFits());
    // The reading makes one signature check for each that the plan made from the file, so the
    // counts have to agree.
    EXPECT_EQ(readBack.deviceChecks.size(), plan_.checks.size());
    // Every entry a signature covers, 13FEh and each signature: read once each.
    EXPECT_GT(readBack.values.size(), plan_.checks.size() + 1);
    EXPECT_THAT(Joined(ReadBackLines(readBack, kEnglish)),
                testing::HasSubstr("The device holds the file's configuration."));
}

TEST_F(DeviceOnBus, ReadEqual_AlsoFromADeviceThatAnswersInSegments) {
    HoldingTheFile();
    // An expedited SDO answer carries at most four bytes in one frame; a segmented one spreads the
    // value over further frames. The same values must come out either way.
    device_.server.segmentedUploads = true;
    const DeviceReadBack readBack = Read();
    EXPECT_TRUE(readBack.HoldsFile()) << Joined(ReadBackLines(readBack, kEnglish));
}

TEST_F(DeviceOnBus, AnswerLongerThanANumber_NotReadableAndSaidWhy) {
    HoldingTheFile();
    // Nine bytes are more than even a 64-bit number holds, so no value can be made of them and the
    // entry cannot be compared.
    device_.server.objects[{0x1301, 2}] = std::vector<std::uint8_t>(9, 0x19);
    const DeviceReadBack readBack = Read();
    const ReadBackValue& value = ValueOf(readBack, {0x1301, 2});
    EXPECT_EQ(value.State(), ReadBackState::NotReadable);
    EXPECT_THAT(ReadBackLine(value, kEnglish),
                testing::HasSubstr("not readable: data type does not match: length of service "
                                   "parameter too high (0x06070012)"));
    // One unreadable entry is enough: without its value nobody can say that the device holds the
    // file.
    EXPECT_FALSE(readBack.HoldsFile());
}

TEST_F(DeviceOnBus, ReadDifferent_BothValuesAndTheSignatureTheDeviceWillRefuse) {
    HoldingTheFile();
    // Only the parameter changes; the stored signature stays that of the old value. So one edit
    // has two effects: a difference on the line of 1301sub2 and a signature that no longer fits
    // srdo1.
    device_.Set({0x1301, 2}, 0x77, 2);
    const DeviceReadBack readBack = Read();
    const ReadBackValue& changed = ValueOf(readBack, {0x1301, 2});
    EXPECT_EQ(changed.State(), ReadBackState::Different);
    EXPECT_EQ(changed.device, 0x77u);
    EXPECT_FALSE(readBack.HoldsFile());
    const std::string text = Joined(ReadBackLines(readBack, kEnglish));
    EXPECT_THAT(text, testing::HasSubstr("1301sub2: file 0x"));
    EXPECT_THAT(text, testing::HasSubstr("device 0x0077 – different"));
    EXPECT_THAT(text, testing::HasSubstr("At its next start the device will refuse its safety "
                                         "configuration: srdo1 does not fit its values."));
    // The same reading is put into words again in the other language, with no second trip over the
    // bus.
    EXPECT_THAT(Joined(ReadBackLines(readBack, kGerman)),
                testing::HasSubstr("Gerät 0x0077 – verschieden"));
}

TEST_F(DeviceOnBus, WriteAndReadBack_TheDeviceTakesItsConfigurationAtStart) {
    Factory();
    device_.EnterOperational();
    const DeviceReadBack before = Read();
    // An assertion, not an expectation: the test must end here if the identity does not fit,
    // before anything is written.
    ASSERT_TRUE(IdentityRefusal(before, kEnglish).empty());
    EXPECT_FALSE(before.HoldsFile());
    const DeviceWriteResult result = WritePlan(*node_, plan_.writes);
    EXPECT_EQ(result.written, plan_.writes.size());
    EXPECT_FALSE(result.refusal);
    // Counted at both ends: written is the sender's count, writesTaken the device's. Only together
    // do they show that no write was lost or sent twice.
    EXPECT_EQ(device_.writesTaken, static_cast<int>(plan_.writes.size()));
    const DeviceReadBack after = Read();
    EXPECT_TRUE(after.HoldsFile()) << Joined(ReadBackLines(after, kEnglish));
    node_->Command(NmtCommand::Start);
    // The bus keeps the order: once a read is answered, the start was heard before it.
    EXPECT_FALSE(node_->Read({0x1018, 1}).failure);
    // This has to stay behind the answered read: an NMT start gets no reply of its own, so the
    // verdict could otherwise be looked at too early.
    EXPECT_EQ(device_.startVerdict, "");
}

TEST_F(DeviceOnBus, WriteRefusedMidway_StopsAndSaysWhatWentIn) {
    Factory();
    // A write midway whose entry the plan has not written before.
    std::size_t refusedAt = plan_.writes.size() / 2;
    // Looks only at the writes in front of the given position, since a plan may write an entry
    // twice, such as an SRDO switched off and later on again.
    const auto writtenBefore = [&](std::size_t at) {
        return std::ranges::any_of(std::span(plan_.writes).first(at), [&](const PlannedWrite& w) {
            return w.entry == plan_.writes[at].entry;
        });
    };
    // Refusals are set by entry, not by position, so an entry written earlier would stop the plan
    // too soon. In a plan of nine writes that clears a mapping count at 1 and sets it at 4, the
    // search starts at 4 and moves on to 5. It relies on some entry in the second half being
    // written for the first time.
    while (writtenBefore(refusedAt)) {
        ++refusedAt;
    }
    const ObjectEntry refused = plan_.writes[refusedAt].entry;
    device_.server.refusals[{refused.index, refused.sub}] = 0x06090030;
    const DeviceWriteResult result = WritePlan(*node_, plan_.writes);
    // The zero-based position of the refused write equals the number of writes before it: refused
    // at 5, five went in and the text speaks of write 6.
    EXPECT_EQ(result.written, refusedAt);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->abortCode, 0x06090030u);
    EXPECT_EQ(device_.writesTaken, static_cast<int>(refusedAt));
    EXPECT_THAT(WriteResultText(result, plan_.writes, kEnglish),
                testing::HasSubstr("refused write " + std::to_string(refusedAt + 1) + " of " +
                                   std::to_string(plan_.writes.size()) + " (" + EntryName(refused) +
                                   "): invalid value"));
    EXPECT_THAT(WriteResultText(result, plan_.writes, kEnglish),
                testing::HasSubstr("the first " + std::to_string(refusedAt) + " writes went in"));
    EXPECT_EQ(device_.Value({0x13FE, 0}), 0u) << "13FEh goes last";
}

TEST_F(DeviceOnBus, NoAnswer_OneTimeoutForTheWholeReading) {
    HoldingTheFile();
    // The device still holds the right values, so whatever fails from here on is due to the
    // missing answers alone.
    device_.silent = true;
    const auto start = std::chrono::steady_clock::now();
    const DeviceReadBack readBack = Read();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "one timeout, not one per entry";
    EXPECT_EQ(readBack.identity[0].State(), ReadBackState::NotReadable);
    EXPECT_FALSE(readBack.HoldsFile());
    // The entries not asked for after the first timeout still get a line, with the timeout as
    // their reason.
    EXPECT_THAT(ReadBackLine(readBack.values.front(), kEnglish),
                testing::HasSubstr("not readable: SDO protocol timed out (0x05040000)"));
    EXPECT_EQ(IdentityRefusal(readBack, kEnglish), "the device does not give its identity (1018h)");
}

TEST_F(DeviceOnBus, WrongIdentity_RefusedBeforeAnyWrite) {
    HoldingTheFile();
    // Only the product code differs, while the whole configuration still equals the file.
    // HoldsFile() must be false all the same, because equal values in another product prove
    // nothing.
    device_.Set({0x1018, 2}, 0x407, 4);
    const DeviceReadBack readBack = Read();
    EXPECT_FALSE(readBack.IdentityFits());
    EXPECT_FALSE(readBack.HoldsFile());
    EXPECT_EQ(IdentityRefusal(readBack, kEnglish),
              "the device is not the file's: vendor 0x000004A7, product 0x00000407; the file "
              "names vendor 0x000004A7, product 0x00000406");
}

TEST_F(DeviceOnBus, StoreAndReset_WhatWasStoredComesBack) {
    Factory();
    const DeviceWriteResult result = WritePlan(*node_, plan_.writes);
    ASSERT_FALSE(result.refusal);
    EXPECT_TRUE(ResetNode(*node_, 2s)) << "boot-up after the reset";
    EXPECT_FALSE(Read().HoldsFile()) << "a reset without storing loses the writes";

    ASSERT_FALSE(WritePlan(*node_, plan_.writes).refusal);
    // The results read in opposite ways: StoreConfiguration() gives something on failure,
    // ResetNode() gives true once the boot-up is heard. The plan is written again first because
    // the reset before has dropped it.
    EXPECT_FALSE(StoreConfiguration(*node_));
    EXPECT_TRUE(ResetNode(*node_, 2s));
    EXPECT_TRUE(Read().HoldsFile());
}

TEST_F(DeviceOnBus, EveryAbortTheDeviceGives_ShownInWordsOnTheLineOfItsEntry) {
    struct Case {
        std::uint32_t code;
        const char* english;
        const char* german;
    };
    // The last code is one without a text of its own and must end in the general wording.
    const Case cases[] = {
        {0x06020000, "object does not exist", "Objekt im Objektverzeichnis nicht vorhanden"},
        {0x06090011, "sub-index does not exist", "Subindex nicht vorhanden"},
        {0x06010001, "attempt to read a write-only object", "nur geschrieben"},
        {0x08000022, "because of the present device state", "jetzigen Gerätezustands"},
        {0x06060000, "hardware error", "Hardwarefehlers"},
        {0x08000000, "general error", "allgemeiner Fehler"},
        {0x0BADC0DE, "unknown abort code", "unbekannter Abbruchcode"},
    };
    HoldingTheFile();
    for (const Case& c : cases) {
        // Assigning to the same key replaces the code of the round before, so one refusal is in
        // force at a time.
        device_.server.refusals[{0x1301, 3}] = c.code;
        const DeviceReadBack readBack = Read();
        const ReadBackValue& refused = ValueOf(readBack, {0x1301, 3});
        EXPECT_EQ(refused.State(), ReadBackState::NotReadable);
        // A refusal concerns one entry only, so reading goes on, unlike after a timeout.
        EXPECT_EQ(ValueOf(readBack, {0x1301, 5}).State(), ReadBackState::Equal)
            << "the entries after it are read";
        EXPECT_FALSE(readBack.HoldsFile());
        const std::string english = ReadBackLine(refused, kEnglish);
        EXPECT_THAT(english, testing::HasSubstr("1301sub3: file 0x"));
        EXPECT_THAT(english, testing::HasSubstr(c.english)) << std::hex << c.code;
        EXPECT_THAT(english, testing::HasSubstr(SdoAbortCodeText(c.code)));
        EXPECT_THAT(ReadBackLine(refused, kGerman), testing::HasSubstr(c.german));
    }
}

TEST_F(DeviceOnBus, AnotherMastersAnswersFromBefore_AreNotTakenForOurs) {
    HoldingTheFile();
    {
        // This master lives only in the inner block and asks for the same entry as the test does
        // later. Its answer also passes our node_ on the shared bus, with matching index and
        // sub-index, so only its age tells it apart.
        QtCanBus otherMaster(
            *ParseCanBusAddress("virtualcan:" + VirtualCanInterface().toStdString()), std::nullopt,
            kEnglish);
        NodeAccess other(otherMaster, *NodeId::Of(kNode), 200ms);
        ASSERT_EQ(LittleEndianValue(other.Read({0x1018, 4}).data), 0x1234u);
    }
    // The new value tells the answers apart: 0x1234 would be the old one, 0x5678 the one to our
    // own request.
    device_.Set({0x1018, 4}, 0x5678, 4);
    EXPECT_EQ(LittleEndianValue(node_->Read({0x1018, 4}).data), 0x5678u);
}

TEST(CanBusAddress, PluginBeforeTheFirstColon) {
    const auto address = ParseCanBusAddress("virtualcan:tcp://127.0.0.1:1/can0");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->plugin, "virtualcan");
    EXPECT_EQ(address->interface, "tcp://127.0.0.1:1/can0");
    // Both parts are required: no colon, nothing before it or nothing after it is no address.
    for (const char* wrong : {"", "can0", ":can0", "socketcan:"}) {
        EXPECT_FALSE(ParseCanBusAddress(wrong)) << wrong;
    }
}

TEST(CanBusOpen, UnknownPluginNamesThoseThereAre) {
    try {
        QtCanBus bus(*ParseCanBusAddress("nosuchbus:can0"), std::nullopt, kEnglish);
        // Reached only if the constructor does not throw; without it the test would pass on a bus
        // that opened.
        ADD_FAILURE() << "opened";
    } catch (const Exception& error) {
        EXPECT_THAT(error.Message(), testing::HasSubstr("There is no CAN plugin nosuchbus here; "
                                                        "there are: "));
        EXPECT_THAT(error.Message(), testing::HasSubstr("virtualcan"));
    }
}

} // namespace
