#include "DeviceOnBusFixture.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

/// What kvx-crc did.
struct Outcome {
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
            arguments = QStringList{"--bus", "virtualcan:" + VirtualCanInterface(), "--node", "5"} +
                        arguments;
        }
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start(KVX_CRC, arguments);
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

TEST_F(BusCommand, ReadEqualIs0_DifferentIs1) {
    HoldingTheFile();
    const Outcome equal = Run({"--read", File()});
    EXPECT_EQ(equal.status, 0) << equal.out << equal.err;
    EXPECT_THAT(equal.out, testing::HasSubstr("0x000004A7"));
    EXPECT_THAT(equal.out, testing::HasSubstr("virtualcan:" + VirtualCanInterface().toStdString()));
    EXPECT_EQ(device_.writesTaken, 0) << "a read writes nothing";

    device_.Set({0x6101, 4}, device_.Value({0x6101, 4}) ^ 1, 2);
    const Outcome different = Run({"--read", File()});
    EXPECT_EQ(different.status, 1) << different.out << different.err;
}

TEST_F(BusCommand, WriteWithoutYes_WritesNothing) {
    Factory();
    const Outcome outcome = Run({"--write", File()});
    EXPECT_EQ(outcome.status, 2) << outcome.out;
    EXPECT_THAT(outcome.err, testing::HasSubstr("--yes"));
    EXPECT_EQ(device_.writesTaken, 0);
}

TEST_F(BusCommand, WriteYesStoreReset_TheDeviceHoldsTheFileAfterARestart) {
    Factory();
    const Outcome outcome = Run({"--write", File(), "--yes", "--store", "--reset"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(device_.writesTaken, static_cast<int>(plan_.writes.size()) + 1) << "plan and store";
    const DeviceReadBack readBack = Read();
    EXPECT_TRUE(readBack.HoldsFile()) << Joined(ReadBackLines(readBack, kEnglish));
}

TEST_F(BusCommand, WrongIdentity_NothingWritten) {
    Factory();
    device_.Set({0x1018, 1}, 0x99, 4);
    const Outcome outcome = Run({"--write", File(), "--yes"});
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_THAT(outcome.err, testing::HasSubstr("0x00000099"));
    EXPECT_EQ(device_.writesTaken, 0);
}

TEST_F(BusCommand, UsageFileAndBusErrorsAre2) {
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
    device_.silent = true;
    const Outcome silent = Run({"--read", File()});
    EXPECT_EQ(silent.status, 2);
    EXPECT_THAT(silent.err, testing::AnyOf(testing::HasSubstr("node 5 does not answer"),
                                           testing::HasSubstr("Knoten 5 antwortet")));
}

} // namespace
