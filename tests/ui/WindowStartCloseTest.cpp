/*
 * Follows the window from its start to its close over settings files that each test prepares, and
 * compares what is on disk afterwards. The file has to be prepared before Start, whose effects
 * show in the window's position and language; close() then writes both back. When that write
 * fails, the window reports it and stays open once, so that the user can try again, but a second
 * failure in a row lets it close. The language is a global shared by all tests and is therefore
 * reset after each one.
 */
#include "WindowFixture.h"
#include "i18n/ApplyLanguage.h"
#include "settings/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

/// Starts and closes the window over a settings file the test prepares.
class WindowStartCloseTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // The stored language and the language list both change the global, which would otherwise
    // reach the next test.
    void TearDown() override { ResetLanguageIndex(); }

    QString IniPath() const { return folder.filePath("Zantor_CAN_KVX.ini"); }

    // The file is opened without text conversion, so the line ends written are exactly those in
    // the content.
    void Prepare(const QByteArray& content) const {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A file that is missing or cannot be opened gives an empty array, so a comparison with
    // expected content fails rather than crashes.
    QByteArray Stored() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Shows the window without waiting for it to become active or exposed; a test that depends on
    // that has to wait itself.
    void Start(const QString& iniPath) {
        window = CreateForm1(iniPath.toStdString());
        window->show();
    }

    // Declared before the window so that it is destroyed after it: the folder still exists for as
    // long as the window does.
    QTemporaryDir folder;
    std::unique_ptr<TForm1> window;
};

// Top is the vertical and Left the horizontal coordinate, so move(250, 180) is stored as Top=180
// and Left=250. Carriage returns are removed first, as the line ends of a new file are not the
// point here.
TEST_F(WindowStartCloseTest, FirstStart_DefaultsAndNothingCreatedUntilClose) {
    Start(IniPath());
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    EXPECT_EQ(window->Button1->text(), "Calculate CRC");
    EXPECT_EQ(window->Label32->text(), "0x0201");
    EXPECT_FALSE(QFile::exists(IniPath()));

    window->move(250, 180);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Stored().replace("\r", ""), "[Form]\nTop=180\nLeft=250\n[App]\nSprache=1\n");
}

// Sections and keys are found whatever their case, and a negative position is accepted. On close
// only the three values change: the comment, the foreign key and section, the spelling of the keys
// and the line ends must come back byte for byte.
TEST_F(WindowStartCloseTest, PreparedFile_OpensThereInItsLanguageAndCloseKeepsOtherLines) {
    Prepare("; "
            "kept\r\n[form]\r\nTOP=321\r\nleft=-40\r\nColour=blue\r\n[App]\r\nSprache=0\r\n[Other]"
            "\r\nx=1\r\n");
    Start(IniPath());
    EXPECT_EQ(window->pos(), QPoint(-40, 321));
    EXPECT_EQ(window->Button1->text(), "Berechne CRC");
    EXPECT_EQ(window->ComboBox1->currentIndex(), 0);

    // A real key press moves the list from German to English, so its change is handled without the
    // test calling the handler.
    window->ComboBox1->setFocus();
    QTest::keyClick(window->ComboBox1, Qt::Key_Down); // English
    window->move(10, 20);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Stored(), "; "
                        "kept\r\n[form]\r\nTOP=20\r\nleft=10\r\nColour=blue\r\n[App]\r\nSprache="
                        "1\r\n[Other]\r\nx=1\r\n");
}

// The position while minimised is of no use at the next start, so the one set before, 230 and 140,
// must be written.
TEST_F(WindowStartCloseTest, ClosedMinimised_StoresTheRestoredPosition) {
    Start(IniPath());
    window->move(230, 140);
    window->showMinimized();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Stored().replace("\r", "").startsWith("[Form]\nTop=140\nLeft=230\n"));
}

// The value found in the file, the caption that reveals which language the window took, and the
// value expected in the file after closing.
struct LanguageCase {
    const char* name;
    const char* stored;
    const char* button;
    const char* written;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredLanguage : public WindowStartCloseTest,
                       public testing::WithParamInterface<LanguageCase> {};

// Anything other than 0 or 1 must turn into English, and closing replaces the bad value: a stored
// 7 is written back as 1. The line end in the last check makes sure that the value stops after
// that digit.
TEST_P(StoredLanguage, OnlyGermanOrEnglishReachesTheWindow) {
    Prepare(QByteArray("[App]\nSprache=") + GetParam().stored + "\n");
    Start(IniPath());
    EXPECT_EQ(window->Button1->text(), GetParam().button);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Stored().contains(QByteArray("Sprache=") + GetParam().written + "\n"));
}

// The names become part of the test names, where GoogleTest allows no blanks or dashes; hence
// Negative for -1.
INSTANTIATE_TEST_SUITE_P(Values, StoredLanguage,
                         testing::Values(LanguageCase{"German", "0", "Berechne CRC", "0"},
                                         LanguageCase{"English", "1", "Calculate CRC", "1"},
                                         LanguageCase{"NotANumber", "abc", "Calculate CRC", "1"},
                                         LanguageCase{"NoSuchLanguage", "7", "Calculate CRC", "1"},
                                         LanguageCase{"Negative", "-1", "Calculate CRC", "1"}),
                         [](const auto& info) { return info.param.name; });

// The folder of the file does not exist, which must not hinder the start but makes the write fail.
// Once the folder is there, the same window can be closed normally, so the failure has left it
// usable.
TEST_F(WindowStartCloseTest, FailedWrite_ShowsErrorKeepsWindowOpenAndLaterCloseSucceeds) {
    const QString missing = folder.filePath("gone/Zantor_CAN_KVX.ini");
    Start(missing);
    // close() does not return while the error box is open; the timer in CatchErrorBox presses OK
    // from inside the box's own event loop.
    const ShownErrorBox box = CatchErrorBox([this] { EXPECT_FALSE(window->close()); });
    EXPECT_EQ(box.text, "In " + missing + " kann nicht geschrieben werden.");
    EXPECT_TRUE(window->isVisible());

    ASSERT_TRUE(QDir(folder.path()).mkdir("gone"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(missing));
}

/// Wayland tells no program where its window stands: the position it reports is made up and must
/// not replace the stored one. Runs where the caller chose Wayland.
TEST_F(WindowStartCloseTest, OnWayland_CloseKeepsStoredPosition) {
    if (QGuiApplication::platformName() != "wayland") {
        GTEST_SKIP() << "not on Wayland";
    }
    Prepare("[Form]\nTop=321\nLeft=-40\n[App]\nSprache=1\n");
    Start(IniPath());
    // Once shown, the window reports a position of its own making (where it draws its own
    // decorations, their offset).
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Gives position events that arrive late the time to reach the window, since they could spoil
    // the stored values.
    QTest::qWait(200);
    // The changed language proves that closing did write the file: Sprache turns from 1 to 0 while
    // Top and Left stay as prepared.
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Stored(), "[Form]\nTop=321\nLeft=-40\n[App]\nSprache=0\n");
}

#ifndef _WIN32
// POSIX only: FIFOs and sticky folders.

/// What another user of the shared folder can put at the settings file's name, so that no write
/// of it can ever succeed.
struct PlantedCase {
    // The name labels the test; plant creates the obstacle at the path it is given, before the
    // window starts.
    const char* name;
    std::function<void(const std::filesystem::path& file)> plant;
};

void PrintTo(const PlantedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlantedInSharedFolder : public WindowStartCloseTest,
                              public testing::WithParamInterface<PlantedCase> {};

// One failed close keeps the window open, but since no retry can succeed here, the second shows
// the same message and closes anyway. Otherwise the user could never leave the program.
TEST_P(PlantedInSharedFolder, SecondFailedCloseClosesAndLeavesItAsItWas) {
    const std::filesystem::path file = IniPath().toStdString();
    GetParam().plant(file);
    // Mode 01777 is that of a shared temporary folder: everyone may create files, and the sticky
    // bit restricts who may remove or rename them.
    ASSERT_EQ(::chmod(folder.path().toLocal8Bit().constData(), 01777), 0);
    // symlink_status looks at the entry itself and does not follow a link, so a link replaced by a
    // regular file would be noticed at the end.
    const auto before = std::filesystem::symlink_status(file).type();
    Start(IniPath());

    const ShownErrorBox first = CatchErrorBox([this] { EXPECT_FALSE(window->close()); });
    EXPECT_EQ(first.text, "In " + IniPath() + " kann nicht geschrieben werden.");
    EXPECT_TRUE(window->isVisible());

    const ShownErrorBox second = CatchErrorBox([this] { EXPECT_TRUE(window->close()); });
    EXPECT_EQ(second.text, first.text);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
}

// Each case is an obstacle of another kind. A FIFO with no writer blocks a plain open for reading,
// so the start must not wait on it or the test would hang.
INSTANTIATE_TEST_SUITE_P(
    Things, PlantedInSharedFolder,
    testing::Values(
        PlantedCase{"Folder", [](const auto& file) { std::filesystem::create_directory(file); }},
        PlantedCase{"Fifo", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); }},
        PlantedCase{"SymbolicLink",
                    [](const auto& file) {
                        // Nothing creates the target, so the link dangles; writing through it
                        // would create a file under another name.
                        std::filesystem::create_symlink(file.parent_path() / "elsewhere", file);
                    }},
        PlantedCase{"FileOverTheSizeLimit",
                    [](const auto& file) {
                        // One byte over the limit, the smallest size that is too large.
                        std::ofstream(file) << std::string(kIniFileSizeLimit + 1, ';');
                    }},
        PlantedCase{"HardLink",
                    [](const auto& file) {
                        // The content is ordinary settings text, so the second name is all that
                        // sets this file apart. Writing into it in place would also change the
                        // file called private.
                        std::ofstream(file.parent_path() / "private") << "[Form]\nTop=1\n";
                        std::filesystem::create_hard_link(file.parent_path() / "private", file);
                    }}),
    [](const auto& info) { return info.param.name; });

#endif

} // namespace
