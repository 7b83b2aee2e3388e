// A long session of random user actions with a fixed seed. Whatever the person does, the result
// labels always show what the calculation core computes from the fields as they stand, and every
// field of the calculated tab holds a text its rule accepts.

#include "WindowFixture.h"
#include "i18n/ApplyLanguage.h"
#include "platform/PrinterSetupDialog.h"
#include "signature/CalculateCrc.h"
#include "signature/FieldRule.h"
#include "signature/SignatureLayouts.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <map>
#include <random>

namespace {

/// The active tab's fields as texts in memory, for the core to compute on.
class FieldCopy : public CalculationWindow {
public:
    // Copies the tab index and all field texts at once, so the core works on the state right after
    // an action and cannot change the window.
    FieldCopy(const TForm1& form) : tab_(form.PageControl1->currentIndex()) {
        for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) {
            edits_[edit->objectName().toStdString()] = ToU16String(edit->text());
        }
    }
    int GetActiveTabIndex() const override { return tab_; }
    std::u16string GetEditText(std::string_view name) const override {
        // An unknown name throws instead of reading as empty, so a field the window does not have
        // cannot pass unnoticed.
        return edits_.at(std::string(name));
    }
    void SetEditText(std::string_view name, std::u16string_view text) override {
        edits_[std::string(name)] = text;
        // The core writes to a field when it replaces a text that the rule does not accept. The
        // test expects 0, because the window should have done this already.
        ++corrections;
    }
    void SetLabelCaption(std::string_view name, std::u16string_view text) override {
        labels[std::string(name)] = ToQString(text);
    }

    int corrections = 0;
    std::map<std::string, QString> labels;

private:
    int tab_;
    std::map<std::string, std::u16string> edits_;
};

class RandomSession : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window->PrinterSetupDialog1->Access.HasDefaultPrinter = [] { return true; };
        // A cancelled dialog lets the print button be pressed thousands of times without a job
        // being started.
        window->PrinterSetupDialog1->Access.RunDialog = [](QPrinter&, QWidget*) { return false; };
    }

    QString RandomText() {
        // Mixes parts of numbers with text that is no number; 65535 and 65536 lie on either side
        // of the 16-bit limit.
        static const char* pieces[] = {
            "0x",   "-",     "+",          " ",          "0",   "1",   "8",     "20",
            "0x14", "0x105", "0x17F",      "0x180",      "100", "200", "65535", "65536",
            "FF",   "abc",   "4294967295", "2147483648", "ä",   "0X",  "€"};
        QString text;
        // Counts down to 0 inclusive, so one to four pieces are joined and the text is never
        // empty. A draw of 2 gives three pieces, for instance "0x", "1" and "8" for "0x18".
        for (int n = static_cast<int>(random() % 4); n >= 0; --n) {
            text += QString::fromUtf8(pieces[random() % std::size(pieces)]);
        }
        return text;
    }

    /// Types text key by key, letters outside ASCII included.
    static void TypeText(QWidget* field, const QString& text) {
        for (const QChar letter : text) {
            // The letter travels as the event's text, which is what a line edit inserts, so "ä"
            // and "€" need no key code of their own.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
        }
    }

    QLineEdit* RandomFieldOfCurrentTab() {
        // A tab without a layout gives null, and Act then reports that nothing was calculated.
        const SignatureLayout* layout = FindLayoutByTab(window->PageControl1->currentIndex());
        if (layout == nullptr) {
            return nullptr;
        }
        const FieldRule& rule = layout->fields[random() % layout->fields.size()];
        return window->findChild<QLineEdit*>(QString::fromLatin1(rule.edit));
    }

    /// One user action; true when it ends with a calculation of the current tab.
    bool Act() {
        // Read before the action is drawn, since typing on and leaving a field both apply to
        // whatever the previous step left focused.
        QWidget* focus = QApplication::focusWidget();
        switch (random() % 9) {
        case 0:
        case 1:
            if (QLineEdit* field = RandomFieldOfCurrentTab()) {
                QTest::mouseClick(field, Qt::LeftButton);
                // With the old text selected the first key replaces it; the Tab key afterwards
                // leaves the field, which ends the input.
                field->selectAll();
                TypeText(field, RandomText());
                QTest::keyClick(field, Qt::Key_Tab);
                return true;
            }
            return false;
        case 2:
            if (qobject_cast<QLineEdit*>(focus) != nullptr) {
                QTest::keyClick(focus, Qt::Key_Tab);
                return true;
            }
            return false;
        case 3:
            if (window->Button1->isVisible()) {
                QTest::mouseClick(window->Button1, Qt::LeftButton);
                return true;
            }
            return false;
        case 4: {
            QTabBar* bar = window->PageControl1->tabBar();
            // Adds 1 to 4 and wraps at 5, so the click always lands on another tab: from tab 3 a
            // draw of 2 gives (3 + 1 + 2) % 5 = 1.
            const int other = (bar->currentIndex() + 1 + static_cast<int>(random() % 4)) % 5;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
            return true;
        }
        case 5: {
            QTabBar* bar = window->PageControl1->tabBar();
            bar->setFocus(Qt::TabFocusReason); // Ctrl+Tab works inside the page control
            // Going back is sent as Key_Backtab with Shift held, the form in which Qt reports
            // Shift+Tab.
            const bool back = random() % 2 != 0;
            QTest::keyClick(bar, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            return true;
        }
        case 6:
            // The language list is on this page. The action returns false, so the test also checks
            // that a language switch leaves the results alone.
            if (window->PageControl1->currentIndex() == 4) {
                window->ComboBox1->setFocus();
                QTest::keyClick(window->ComboBox1, random() % 2 ? Qt::Key_Up : Qt::Key_Down);
            }
            return false;
        case 7:
            QTest::mouseClick(window->BitBtn1, Qt::LeftButton); // dialog cancelled
            return true;
        default: // typing on in the field that has the focus; nothing is calculated yet
            if (auto* field = qobject_cast<QLineEdit*>(focus); field && !field->isReadOnly()) {
                TypeText(field, RandomText());
            }
            return false;
        }
    }

    // The same seed gives the same draws on every run, so a failing step can be repeated. Any call
    // added or removed shifts all later draws and makes it a different session.
    std::mt19937 random{20261216};
};

TEST_F(RandomSession, ResultsAlwaysAgreeWithTheCore) {
    // Taken from the window before the first step, which may be one that calculates nothing.
    QString hex = Hex();
    QString dec = Dec();
    for (int step = 0; step < 5000; ++step) {
        const bool calculated = Act();
        // After such an action the labels must still show the last calculated pair, so a
        // calculation at the wrong moment fails here if it changes the result.
        if (!calculated) {
            ASSERT_EQ(Hex(), hex) << "step " << step;
            ASSERT_EQ(Dec(), dec) << "step " << step;
            continue;
        }
        // Built anew for each step, so neither texts nor the count of corrections carry over from
        // an earlier one.
        FieldCopy core(*window);
        CalculateCrc(core);
        ASSERT_EQ(Hex(), core.labels["Label32"]) << "step " << step;
        ASSERT_EQ(Dec(), core.labels["Label34"]) << "step " << step;
        ASSERT_EQ(core.corrections, 0) << "a field was left unaccepted at step " << step;
        // The button is hidden on the options page only, which is why Act checks that it is
        // visible before clicking it.
        ASSERT_EQ(window->Button1->isVisible(), window->PageControl1->currentIndex() != 4);
        hex = Hex();
        dec = Dec();
    }
}

} // namespace
