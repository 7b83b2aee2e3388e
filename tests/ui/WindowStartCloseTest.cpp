#include "WindowFixture.h"
#include "i18n/ApplyLanguage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

/// Starts and closes the window over a settings file the test prepares.
class WindowStartCloseTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override { LanguageIndex = 1; }

    QString IniPath() const { return folder.filePath("Zantor_CAN_KVX.ini"); }

    void Prepare(const QByteArray& content) const {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray Stored() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Start(const QString& iniPath) {
        window = CreateMainWindow(iniPath.toStdString());
        window->show();
    }

    QTemporaryDir folder;
    std::unique_ptr<TForm1> window;
};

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

TEST_F(WindowStartCloseTest, PreparedFile_OpensThereInItsLanguageAndCloseKeepsOtherLines) {
    Prepare("; "
            "kept\r\n[form]\r\nTOP=321\r\nleft=-40\r\nColour=blue\r\n[App]\r\nSprache=0\r\n[Other]"
            "\r\nx=1\r\n");
    Start(IniPath());
    EXPECT_EQ(window->pos(), QPoint(-40, 321));
    EXPECT_EQ(window->Button1->text(), "Berechne CRC");
    EXPECT_EQ(window->ComboBox1->currentIndex(), 0);

    window->ComboBox1->setFocus();
    QTest::keyClick(window->ComboBox1, Qt::Key_Down); // English
    window->move(10, 20);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Stored(), "; "
                        "kept\r\n[form]\r\nTOP=20\r\nleft=10\r\nColour=blue\r\n[App]\r\nSprache="
                        "1\r\n[Other]\r\nx=1\r\n");
}

TEST_F(WindowStartCloseTest, ClosedMinimised_StoresTheRestoredPosition) {
    Start(IniPath());
    window->move(230, 140);
    window->showMinimized();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Stored().replace("\r", "").startsWith("[Form]\nTop=140\nLeft=230\n"));
}

struct LanguageCase {
    const char* name;
    const char* stored;
    const char* button;
    const char* written;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredLanguage : public WindowStartCloseTest,
                       public testing::WithParamInterface<LanguageCase> {};

TEST_P(StoredLanguage, OnlyGermanOrEnglishReachesTheWindow) {
    Prepare(QByteArray("[App]\nSprache=") + GetParam().stored + "\n");
    Start(IniPath());
    EXPECT_EQ(window->Button1->text(), GetParam().button);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(Stored().contains(QByteArray("Sprache=") + GetParam().written + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredLanguage,
                         testing::Values(LanguageCase{"German", "0", "Berechne CRC", "0"},
                                         LanguageCase{"English", "1", "Calculate CRC", "1"},
                                         LanguageCase{"NotANumber", "abc", "Calculate CRC", "1"},
                                         LanguageCase{"NoSuchLanguage", "7", "Calculate CRC", "1"},
                                         LanguageCase{"Negative", "-1", "Calculate CRC", "1"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowStartCloseTest, FailedWrite_ShowsErrorKeepsWindowOpenAndLaterCloseSucceeds) {
    const QString missing = folder.filePath("gone/Zantor_CAN_KVX.ini");
    Start(missing);
    const ShownErrorBox box = CatchErrorBox([this] { EXPECT_FALSE(window->close()); });
    EXPECT_EQ(box.text, "In " + missing + " kann nicht geschrieben werden.");
    EXPECT_TRUE(window->isVisible());

    ASSERT_TRUE(QDir(folder.path()).mkdir("gone"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(missing));
}

} // namespace
