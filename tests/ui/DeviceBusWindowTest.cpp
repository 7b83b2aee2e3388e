/*
 * Drives the real window's bus box against a simulated node 5 and checks both the texts of the
 * message boxes and what reaches the device. The fixture opens a private copy of the DCF and
 * derives from the same bytes the plan of expected writes. A test typically puts the device into a
 * known state, calls OpenFile, then Click, which hands back the box texts in the order shown. The
 * device's writesTaken counter is the independent witness: a refused or declined action must leave
 * it at 0, whatever the boxes say.
 */
#include "ModalAnswers.h"
#include "WindowFixture.h"
#include "settings/BusSettings.h"
#include "support/SimulatedSensor.h"
#include "support/VirtualBusDevice.h"
#include "ui/DcfWindowFile.h"
#include "ui/DeviceBusBox.h"

#include <QLoggingCategory>
#include <QProcess>
#include <fstream>

namespace {

/// The window with kvx-node5.dcf open, and the sensor it describes on the virtual bus.
class DeviceBusWindowTest : public WindowTest {
protected:
    void SetUp() override {
        QLoggingCategory::setFilterRules("qt.canbus.plugins.virtualcan.info=false");
        WindowTest::SetUp();
        dcf = std::filesystem::path(settingsFolder.path().toStdString()) / "kvx-node5.dcf";
        // The copy keeps the test data untouched and lets a test write its output beside the DCF
        // in the settings folder.
        std::filesystem::copy_file(KVX_TEST_DATA_DIR "/kvx-node5.dcf", dcf);
        std::ifstream in(dcf, std::ios::binary);
        document.emplace(std::string(std::istreambuf_iterator<char>(in), {}),
                         EveryProfileInterest());
        plan = PlanFile(*document, SensorProfile(), std::nullopt, kEnglish);
        onBus = std::make_unique<VirtualBusDevice>(device);
        window->SelectTab(4);
        bus = {"virtualcan", VirtualCanInterface().toStdString(), kBitRateAsSet};
    }

    // The bus is chosen only after the file is open; opening raises a box that has to be dismissed
    // first.
    void OpenFile() {
        Answering(*window, {Dismiss}, [this] { window->ConfigurationFile->Open(dcf); });
        window->DeviceBus->ShowChoice(bus);
    }

    // Takes one handler per expected box, used in order. The button is looked up by object name,
    // which must exist, as findChild gives null otherwise.
    QStringList Click(const char* button, std::deque<ModalAnswers::Handler> handlers) {
        auto* pressed = window->DeviceBus->findChild<QPushButton*>(button);
        return Answering(*window, std::move(handlers), [pressed] { pressed->click(); });
    }

    simulated_device::SafetyDevice device{5};
    std::filesystem::path dcf;
    std::optional<DcfDocument> document;
    DcfFilePlan plan;
    // Declared after device, so it is destroyed first. It serves that same object, which is why
    // tests can change the device while it is on the bus.
    std::unique_ptr<VirtualBusDevice> onBus;
    BusSettings bus;
};

TEST_F(DeviceBusWindowTest, Read_ShownBesideTheFile_KeptInTheRecordAndTheBusInTheSettings) {
    HoldingThePlan(device, plan);
    OpenFile();
    const QStringList shown = Click("BusReadButton", {Dismiss});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("1301sub2: file 0x0019, device 0x0019 – equal"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith("The device holds the file's configuration."))
        << shown[0].toStdString();
    EXPECT_EQ(device.writesTaken, 0);
    EXPECT_EQ(ReadBusSettings(SettingsPath()), bus);

    const std::filesystem::path pdf = dcf.parent_path() / "record.pdf";
    window->ConfigurationFile->SaveReport(pdf);
    QProcess text;
    // Needs pdftotext on the path; the final "-" sends the text to standard output. If the program
    // cannot start, waitForFinished returns false and the test stops here.
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString record = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(record.contains("read back from node 5 over virtualcan:tcp://127.0.0.1:"))
        << record.toStdString();
    EXPECT_TRUE(record.contains("identity (1018h): vendor 0x000004A7, product 0x00000406"));
}

TEST_F(DeviceBusWindowTest, Write_NamesEachChange_WritesOnlyOnceConfirmed_ThenStores) {
    AsFromTheFactory(device, plan);
    OpenFile();
    const QStringList declined = Click("BusWriteButton", {Press(QMessageBox::No)});
    ASSERT_EQ(declined.size(), 1);
    EXPECT_TRUE(declined[0].startsWith("Node 5 (identity (1018h): vendor 0x000004A7"))
        << declined[0].toStdString();
    EXPECT_TRUE(declined[0].contains("1301sub1: 0x00 → 0x01")) << declined[0].toStdString();
    EXPECT_EQ(device.writesTaken, 0) << "nothing written unasked";

    // Yes to the write, dismiss its result, yes to storing, dismiss that result, no to the last
    // question. The results are therefore at indexes 1 and 3.
    const QStringList written =
        Click("BusWriteButton", {Press(QMessageBox::Yes), Dismiss, Press(QMessageBox::Yes), Dismiss,
                                 Press(QMessageBox::No)});
    ASSERT_EQ(written.size(), 5);
    EXPECT_TRUE(written[1].startsWith("The device took all 24 writes of the plan."))
        << written[1].toStdString();
    EXPECT_TRUE(written[1].endsWith("The device holds the file's configuration."));
    EXPECT_TRUE(written[3].startsWith("The device stored its parameters (1010h).\nidentity"))
        << written[3].toStdString();
    // Storing is itself a write to 1010h, so 24 planned writes give 25.
    EXPECT_EQ(device.writesTaken, static_cast<int>(plan.writes.size()) + 1);
}

TEST_F(DeviceBusWindowTest, Refusals_SaidInAnErrorBox_NothingWritten) {
    AsFromTheFactory(device, plan);
    // No file is open yet, so even a read must end in a single box.
    const QStringList noFile = Click("BusReadButton", {Dismiss});
    ASSERT_EQ(noFile.size(), 1);

    OpenFile();
    window->DeviceBus->ShowChoice({"virtualcan", "tcp://192.0.2.7:35468/can0", kBitRateAsSet});
    const QStringList remote = Click("BusWriteButton", {Dismiss});
    ASSERT_EQ(remote.size(), 1);
    EXPECT_TRUE(remote[0].contains("is no interface")) << remote[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "a refused bus is not kept";

    // Changes the product code in the identity object from 0x406 to 0x407, so one differing value
    // is enough to refuse the write.
    device.Set({0x1018, 2}, 0x407, 4);
    window->DeviceBus->ShowChoice(bus);
    const QStringList other = Click("BusWriteButton", {Dismiss});
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other[0].contains("node 5 is not written: the device is not the file's"))
        << other[0].toStdString();
    EXPECT_EQ(device.writesTaken, 0);
}

TEST_F(DeviceBusWindowTest, FieldsEditedButNotSaved_NothingWritten) {
    AsFromTheFactory(device, plan);
    OpenFile();
    window->SelectTab(0);
    TypeInto(window->Edit2, "0x20");
    window->SelectTab(4);
    const QStringList refused = Click("BusWriteButton", {Dismiss});
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].contains("Save them first")) << refused[0].toStdString();
    EXPECT_EQ(device.writesTaken, 0);
}

TEST_F(DeviceBusWindowTest, WhileTheDeviceIsRead_TheWindowDoesNotClose) {
    AsFromTheFactory(device, plan);
    OpenFile();
    device.silent = true; // the read waits for the answer's timeout
    // Starts as true so that the test also fails if the timer never fires. The close attempt has
    // to land while the read is still waiting, hence a delay of 50 ms and a silent device.
    bool closed = true;
    QTimer::singleShot(50, window.get(), [this, &closed] { closed = window->close(); });
    Click("BusReadButton", {Dismiss});
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DeviceBusWindowTest, TypingTheInterface_IsNoEditOfTheFileOrTheFields) {
    OpenFile();
    auto* name = window->findChild<QLabel*>("DcfFileName");
    const QString shown = name->text();
    auto* interface = window->DeviceBus->findChild<QLineEdit*>("BusInterface");
    TypeInto(interface, "can1");
    EXPECT_NE(window->Label32->palette().color(QPalette::WindowText), QColor(128, 128, 128))
        << "the result is not marked stale";
    // Moving the focus away makes the line edit report its editing as finished, so that path is
    // checked as well as the typing itself.
    window->DeviceBus->findChild<QWidget*>("BusPlugin")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(name->text(), shown) << "the file is not marked edited";
    EXPECT_EQ(window->DeviceBus->Choice().interface, "can1");
}

} // namespace
