/*
 * Switches the window between English and German through its language list and checks both what
 * changes and what must stay. VisibleTexts takes a snapshot of the texts by control name, so a
 * round trip through German can be checked by comparing two maps. The fixture picks a language by
 * key press and brings a control's page to the front; list position 0 stands for German and 1 for
 * English throughout.
 */
#include "ExpectedPlaces.h"
#include "WindowFixture.h"
#include "i18n/ApplyLanguage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

/// Every text the window shows, by control name.
std::map<QString, QString> VisibleTexts(const TForm1& form) {
    // Keyed by name, so the order in which findChildren returns the controls does not matter. The
    // items of the language list and the text of the memo are not in the map.
    std::map<QString, QString> texts;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        texts[label->objectName()] = label->text();
    }
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        texts[edit->objectName()] = edit->text();
    }
    for (const QPushButton* button : form.findChildren<QPushButton*>()) {
        texts[button->objectName()] = button->text();
    }
    for (const QGroupBox* box : form.findChildren<QGroupBox*>()) {
        texts[box->objectName()] = box->title();
    }
    for (int tab = 0; tab < form.PageControl1->count(); ++tab) {
        // A tab's text is read from the tab widget by index, so it gets a key of its own such as
        // "tab 0".
        texts["tab " + QString::number(tab)] = form.PageControl1->tabText(tab);
    }
    return texts;
}

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->itemText(i);
    }
    return items;
}

class LanguageSwitchTest : public WindowTest {
protected:
    /// The person picks the other language in the list with the keyboard.
    void ChooseLanguage(int item) {
        // With two items one key press is enough: Up goes from 1 to 0, Down from 0 to 1. The key
        // is sent straight to the list, so this also works while another page is in front.
        window->ComboBox1->setFocus();
        QTest::keyClick(window->ComboBox1, item == 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    /// Brings the page that holds widget to the front, as a click on its tab would; for a control
    /// outside the pages, which the options page hides, the first page.
    void ShowPageOf(const QWidget* widget) {
        int page = 0;
        // Climbs from the widget through its parents; indexOf gives -1 for everything but a page
        // itself. Label1 reaches TabSheet5 and yields 4, while Label32 passes only its group box
        // and the window and leaves page at 0.
        for (; widget != nullptr; widget = widget->parentWidget()) {
            if (const int tab = window->PageControl1->indexOf(widget); tab >= 0) {
                page = tab;
            }
        }
        window->PageControl1->setCurrentIndex(page);
    }
};

TEST_F(LanguageSwitchTest, StartsInEnglishBeforeTheWindowIsShown) {
    EXPECT_EQ(window->Button1->text(), "Calculate CRC");
    EXPECT_EQ(window->BitBtn1->text(), "     Print");
    EXPECT_EQ(window->PageControl1->tabText(4), " Options / Info ");
    EXPECT_EQ(Items(window->ComboBox1), QStringList({"German", "English"}));
    EXPECT_EQ(window->ComboBox1->currentIndex(), 1);
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith("Ombrix assumes no responsibility"));
}

TEST_F(LanguageSwitchTest, GermanAndBackRestoresEveryTextAndKeepsTheWork) {
    TypeInto(window->Edit3, "0x105");
    QTest::keyClick(window->Edit3, Qt::Key_Tab);
    window->SelectTab(4);
    // Read after the Tab key has left the field and the result for 0x105 stands, so that the
    // comparison after the switch covers a result made from typed input.
    const QString result = Hex();
    const auto english = VisibleTexts(*window);

    ChooseLanguage(0);
    EXPECT_EQ(LanguageIndex, 0);
    EXPECT_EQ(window->Label36->text(), QString::fromUtf8("Safety Zählrichtung"));
    EXPECT_EQ(window->Label38->text(), QString::fromUtf8("Safety Geschwíndigkeit Quellenauswahl"));
    EXPECT_EQ(window->BitBtn1->text(), "  Drucken");
    EXPECT_EQ(Items(window->ComboBox1), QStringList({"Deutsch", "Englisch"}));
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith(QString::fromUtf8("Ombrix übernimmt")));
    EXPECT_EQ(window->Edit3->text(), "0x105");
    EXPECT_EQ(Hex(), result);
    EXPECT_EQ(window->PageControl1->currentIndex(), 4);

    ChooseLanguage(1);
    // The snapshot includes the typed field and the result labels, so this fails on a text left in
    // German as well as on lost work.
    EXPECT_EQ(VisibleTexts(*window), english);
}

TEST_F(LanguageSwitchTest, ControlsOutsideTheTableKeepTheirTexts) {
    ChooseLanguage(0);
    EXPECT_EQ(window->windowTitle(), "       CANopen Safety CRC Calculation KVX        V 1.00 ");
    EXPECT_EQ(window->PageControl1->tabText(0), " SRD01 - 13FF/01 ");
    EXPECT_EQ(window->GroupBox1->title(), " HEX ");
    EXPECT_EQ(window->Label6->text(), "COB-ID1");
    EXPECT_EQ(window->Label45->text(), "SRVT");
    EXPECT_EQ(window->Label1->text(), "Ombrix GmbH");
}

/// Every label keeps its place in either language and, shown, its box holds the whole text, which
/// starts at the box's left edge and runs to the right.
TEST_F(LanguageSwitchTest, LabelsHoldTheirTextInBothLanguagesFromTheirPlace) {
    // German comes first because the window starts in English; that way both passes go through a
    // real switch.
    for (const int language : {0, 1}) {
        ChooseLanguage(language);
        for (const ExpectedPlace& expected : kExpectedPlaces) {
            const auto* label = window->findChild<QLabel*>(QString::fromLatin1(expected.control));
            // A row for another kind of control finds no label, and a label that carries a picture
            // has no text to measure.
            if (label == nullptr || !label->pixmap().isNull()) {
                continue;
            }
            SCOPED_TRACE(std::string(expected.control) + " in language " +
                         std::to_string(language));
            // A widget counts as visible only if all its parents are, so the page has to be in
            // front before the label is checked.
            ShowPageOf(label);
            ASSERT_TRUE(label->isVisible());
            EXPECT_EQ(label->pos(), expected.topLeft);
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_GE(label->height(), label->sizeHint().height());
            EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        }
    }
}

} // namespace
