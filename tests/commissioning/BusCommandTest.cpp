/*
 * Runs the kvx-crc program as a process of its own against a simulated device on the virtual CAN
 * bus, and checks its exit status, its output and, for the table of devices, how many writes the
 * device took. Run starts the program and keeps this process's event loop turning until it ends,
 * since the device answers from here. The first test puts a new device on the bus for each case
 * and silences the fixture's; the second uses the fixture's device and looks at the errors that
 * end with 2.
 */
#include "DeviceOnBusFixture.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gmock/gmock.h>

namespace {

/// What kvx-crc did.
struct Outcome {
    // Stays -1 for a program that crashed or had to be killed, which no case expects.
    int status = -1;
    std::string out;
    std::string err;
};

/// kvx-crc --bus on the virtual bus, node 5, with the arguments; the simulated device answers
/// while it runs.
class BusCommand : public DeviceOnBus {
protected:
    Outcome Run(QStringList arguments, bool withBus = true) {
        if (withBus) {
            // The bus options go in front of the case's own. Cases that test these options pass
            // withBus as false and give theirs, or none.
            arguments = QStringList{"--bus", "virtualcan:" + VirtualCanInterface(), "--node", "5"} +
                        arguments;
        }
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that cannot be started never emits finished, so this signal has to end the
        // wait too.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // Ends the wait after 60 seconds if the program hangs; the check of the state below then
        // fails and kill ends it.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start(KVX_CRC, arguments);
        // An event loop and not waitForFinished, which would hold up this thread's events and with
        // them the simulated device's answers.
        loop.exec();
        EXPECT_EQ(process.state(), QProcess::NotRunning) << "kvx-crc did not end";
        process.kill();
        process.waitForFinished();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }

    static QString File() { return KVX_TEST_DATA_DIR "/kvx-node5.dcf"; }
};

/// A device as a case sets it up, from the file's plan.
using DeviceSetUp = std::function<void(simulated_device::SafetyDevice&, const DcfFilePlan&)>;

/// The first write of the plan to the entry.
std::size_t FirstWriteTo(const DcfFilePlan& plan, ObjectEntry entry) {
    // Counted from 0, so the result is also the number of writes that come before the entry. If
    // the plan never writes it, the result is the number of all its writes.
    return static_cast<std::size_t>(std::ranges::find(plan.writes, entry, &PlannedWrite::entry) -
                                    plan.writes.begin());
}

TEST_F(BusCommand, EachCaseOfTheDeviceOnTheBus_ItsExitStatusAndWhatWasWritten) {
    // The fixture's own device stays silent: each case has a device of its own at node 5.
    device_.silent = true;
    // An entry in the middle of the plan, so that some writes are taken before the refusal.
    const ObjectEntry refused{0x1302, 2};
    const struct {
        const char* name;
        DeviceSetUp setUp;
        QStringList arguments;
        // In this table 0 means the device holds the file's values at the end, 1 that it differs
        // or refuses, and 2 that the command was not confirmed or got no answer.
        int status;
        /// Writes the device took; -1 for the plan's writes up to the refused entry.
        int writes;
        std::string says;
    } cases[] = {
        {"read, the device holds the file", HoldingThePlan, {"--read", File()}, 0, 0, "1301sub2: "},
        {"read, a value differs",
         [](auto& device, const auto& plan) {
             HoldingThePlan(device, plan);
             // Altered after the plan's values are in place, so this entry alone differs. The size
             // of 2 bytes gives the four digits looked for, 0x0077.
             device.Set({0x1301, 2}, 0x77, 2);
         },
         {"--read", File()},
         1,
         0,
         "0x0077"},
        {"read, the device refuses an entry",
         [](auto& device, const auto& plan) {
             HoldingThePlan(device, plan);
             device.server.refusals[{0x1301, 3}] = 0x06020000;
         },
         {"--read", File()},
         1,
         0,
         "(0x06020000)"},
        {"write into the factory's device",
         AsFromTheFactory,
         {"--write", File(), "--yes"},
         0,
         static_cast<int>(plan_.writes.size()),
         "1301sub1: 0x00 → 0x01"},
        {"write into a device in OPERATIONAL, put into PRE-OPERATIONAL first",
         [](auto& device, const auto& plan) {
             AsFromTheFactory(device, plan);
             // The device still has to take every write of the plan, as it does when it starts
             // outside OPERATIONAL.
             device.EnterOperational();
         },
         {"--write", File(), "--yes"},
         0,
         static_cast<int>(plan_.writes.size()),
         ""},
        {"write refused midway",
         [refused](auto& device, const auto& plan) {
             AsFromTheFactory(device, plan);
             device.server.refusals[{refused.index, refused.sub}] = 0x06090030;
         },
         {"--write", File(), "--yes"},
         1,
         -1,
         "(1302sub2)"},
        {"write without --yes", AsFromTheFactory, {"--write", File()}, 2, 0, "--yes"},
        {"write into another product",
         [](auto& device, const auto& plan) {
             AsFromTheFactory(device, plan);
             // Exit 1 with no write taken: the product is compared before the first write, so a
             // wrong device is left as it was.
             device.Set({0x1018, 2}, 0x407, 4);
         },
         {"--write", File(), "--yes"},
         1,
         0,
         "0x00000407"},
        {"no answer",
         [](auto& device, const auto& plan) {
             AsFromTheFactory(device, plan);
             device.silent = true;
         },
         {"--read", File()},
         2,
         0,
         ""},
        {"write, store and restart",
         AsFromTheFactory,
         {"--write", File(), "--yes", "--store", "--reset"},
         0,
         static_cast<int>(plan_.writes.size()) + 1,
         ""},
        {"write and restart without storing: the writes are gone",
         AsFromTheFactory,
         {"--write", File(), "--yes", "--reset"},
         1,
         static_cast<int>(plan_.writes.size()),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so that values, refusals and the count of writes do not carry over.
        // It is declared before onBus, which refers to it and is destroyed first.
        simulated_device::SafetyDevice device(kNode);
        c.setUp(device, plan_);
        const VirtualBusDevice onBus(device);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
        // For -1 the number comes from the plan: if 1302sub2 were its tenth write, the nine before
        // it would be taken. The case with --store expects one write more than the plan, for the
        // storing itself.
        const int writes =
            c.writes >= 0 ? c.writes : static_cast<int>(FirstWriteTo(plan_, refused));
        EXPECT_EQ(device.writesTaken, writes);
        EXPECT_THAT(outcome.out + outcome.err, testing::HasSubstr(c.says));
    }
}

TEST_F(BusCommand, UsageFileAndBusErrorsAre2) {
    // The device is ready to answer with the right values, so a 2 in the loop comes from the
    // arguments or the file.
    HoldingTheFile();
    const struct {
        QStringList arguments;
        bool withBus;
        const char* says;
    } cases[] = {
        {{"--read", File()}, false, "--bus, --node and --read or --write are needed"},
        {{"--bus", "can0", "--node", "5", "--read", File()}, false, "names no CAN bus"},
        {{"--bus", "virtualcan:can0", "--node", "0", "--read", File()}, false, "1 to 127"},
        {{"--bus", "nosuch:can0", "--node", "5", "--read", File()}, false, "nosuch"},
        {{"--read", "/nonexistent/kvx.dcf"}, true, "/nonexistent/kvx.dcf"},
        {{"--read", File(), "--frobnicate"}, true, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.arguments, c.withBus);
        EXPECT_EQ(outcome.status, 2) << c.arguments.join(' ').toStdString() << outcome.err;
        EXPECT_THAT(outcome.err, testing::HasSubstr(c.says));
    }
    // Only now, after the loop: the arguments below are right, and the silence alone must lead to
    // 2.
    device_.silent = true;
    const Outcome silent = Run({"--read", File()});
    EXPECT_EQ(silent.status, 2);
    EXPECT_THAT(silent.err, testing::AnyOf(testing::HasSubstr("node 5 does not answer"),
                                           testing::HasSubstr("Knoten 5 antwortet")));
}

} // namespace
