/*
 * Drives the real window through synthetic mouse, key and focus events and checks which of them
 * make it calculate, what the two result labels then show, and where the focus and current page
 * end up. Leaving a field, pressing the calculate button and changing the tab as a user does each
 * lead to a calculation, while SelectTab and texts set by the program do not. Tests therefore pick
 * ClickTab or SelectTab deliberately. Expected signatures belong to the start values of each page,
 * except where a test types other ones first.
 */
#include "WindowFixture.h"
#include "ui/Form1Controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace {

// Clicks the middle of the tab as a user would, so the page change is handled and the new page
// calculated. SelectTab would skip both.
void ClickTab(TForm1& form, int tab) {
    QTabBar* bar = form.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// isVisible also depends on every ancestor, so this can be true only while the window itself is
// shown. BitBtn1 is left out because it stays visible on the last tab, where the rest is hidden.
bool ResultAreaVisible(const TForm1& form) {
    return form.Button1->isVisible() && form.GroupBox1->isVisible() &&
           form.GroupBox2->isVisible() && form.Label32->isVisible() && form.Label34->isVisible();
}

// Both labels show one number: 0x4A1E is 4*4096 + 10*256 + 1*16 + 14 = 18974. The accepted text
// stays as typed.
TEST_F(WindowTest, EditExit_TabShowsTheNewSignature) {
    TypeInto(window->Edit3, "0x105");
    QTest::keyClick(window->Edit3, Qt::Key_Tab);
    EXPECT_EQ(Hex(), "0x4A1E");
    EXPECT_EQ(Dec(), "18974");
    EXPECT_EQ(window->Edit3->text(), "0x105");
}

// TypeInto begins with a click, so typing into Edit4 takes the focus from Edit2 and raises its
// exit. After both resets the signature is the one of the start values again.
TEST_F(WindowTest, EditExit_RejectedFieldsShowTheirResetTexts) {
    TypeInto(window->Edit2, "9");
    TypeInto(window->Edit4, "0x101"); // leaving Edit2 for Edit4 corrects it already
    EXPECT_EQ(window->Edit2->text(), "0x19");
    QTest::keyClick(window->Edit4, Qt::Key_Tab);
    EXPECT_EQ(window->Edit4->text(), "0x102");
    EXPECT_EQ(Hex(), "0x0201");
}

// The event is sent straight to the field with the reason Qt gives when the whole window loses
// activation. The typed 0x105 must stay uncalculated, so the label keeps the start signature
// instead of 0x4A1E.
TEST_F(WindowTest, EditExit_NotRaisedWhenAnotherWindowTakesTheFocus) {
    TypeInto(window->Edit3, "0x105");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(window->Edit3, &away);
    EXPECT_EQ(Hex(), "0x0201");
}

// The press moves the focus and so raises the field's exit, which resets 0x100 to 0x101; the click
// follows only on release. The second calculation then works on the corrected text and must give
// the same result.
TEST_F(WindowTest, Button1_WithFieldFocusedCalculatesTwiceWithOneResult) {
    TypeInto(window->Edit3, "0x100");
    QString textSeenByClick;
    // Records the field's text at the moment of the click, since the final text alone could not
    // tell which calculation corrected it.
    QObject::connect(window->Button1, &QPushButton::clicked, window.get(),
                     [&] { textSeenByClick = window->Edit3->text(); });
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_EQ(textSeenByClick, "0x101"); // the field's exit calculation ran first
    EXPECT_EQ(window->Edit3->text(), "0x101");
    EXPECT_EQ(Hex(), "0x0201");
}

TEST_F(WindowTest, PageControl1Change_CalculatesTheNewTabAndHidesResultsOnTab4) {
    ClickTab(*window, 3);
    EXPECT_EQ(Hex(), "0x6F30");
    EXPECT_EQ(Dec(), "28464");
    EXPECT_TRUE(ResultAreaVisible(*window));

    // The last page has no signature: both labels fall back to dashes and the result area
    // disappears, but BitBtn1 has to remain usable.
    ClickTab(*window, 4);
    EXPECT_EQ(Hex(), "---");
    EXPECT_EQ(Dec(), "---");
    EXPECT_FALSE(window->Button1->isVisible());
    EXPECT_FALSE(window->GroupBox1->isVisible());
    EXPECT_FALSE(window->GroupBox2->isVisible());
    EXPECT_TRUE(window->BitBtn1->isVisible());

    // Going back to a page with a signature must undo the hiding as well as calculate.
    ClickTab(*window, 1);
    EXPECT_TRUE(ResultAreaVisible(*window));
    EXPECT_EQ(Hex(), "0xB5BA");
}

// The click both takes the user out of a field with a rejected value and turns the page. Only the
// end state is checked: whatever the exit calculates for the old page, the label must finish on
// the signature of tab 2.
TEST_F(WindowTest, PageControl1Change_FieldLeftByTabChangeEndsOnNewTabsSignature) {
    TypeInto(window->Edit3, "0x100");
    ClickTab(*window, 2);
    EXPECT_EQ(Hex(), "0x6B97");
}

// The page turns but the label still shows the first tab's signature, and even tab 4 leaves the
// result area visible. Callers that want a result must trigger the calculation themselves.
TEST_F(WindowTest, SelectTab_FromTheProgramRaisesNothing) {
    window->SelectTab(3);
    EXPECT_EQ(window->PageControl1->currentIndex(), 3);
    EXPECT_TRUE(window->TabSheet4->isVisible());
    EXPECT_EQ(Hex(), "0x0201");
    window->SelectTab(4);
    EXPECT_TRUE(ResultAreaVisible(*window));
}

// Walks 0 to 1, back over 0 to 4, then forward to 0, which crosses the end of the ring in both
// directions. Later keys go to whatever has the focus, because Edit1 is hidden once its page is
// left.
TEST_F(WindowTest, CtrlTab_SelectsTabsInARing) {
    QTest::mouseClick(window->Edit1, Qt::LeftButton);
    QTest::keyClick(window->Edit1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    EXPECT_EQ(Hex(), "0xB5BA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->PageControl1->currentIndex(), 4);
    EXPECT_EQ(Hex(), "---");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(Hex(), "0x0201");
}

/// Whether both result labels are drawn as belonging to fields edited since.
bool ResultStale(const TForm1& form) {
    const QColor grey(128, 128, 128);
    const bool hex = form.Label32->palette().color(QPalette::WindowText) == grey;
    // The two labels must always agree; a mismatch is reported here as a failure, and the answer
    // returned is that of Label32.
    EXPECT_EQ(form.Label34->palette().color(QPalette::WindowText) == grey, hex);
    return hex;
}

// One way to start a calculation, with the name that SCOPED_TRACE prints when its round fails.
struct TriggerCase {
    const char* name;
    std::function<void(TForm1&)> trigger;
};

/// A click on the page or a label moves no focus and calculates nothing: the result shown then
/// belongs to the fields before the edit, and says so until the next calculation.
TEST_F(WindowTest, StaleResult_TypingMarksItAndEveryCalculationClearsIt) {
    const TriggerCase triggers[] = {
        {"LeavingTheField", [](TForm1& form) { QTest::keyClick(form.Edit3, Qt::Key_Tab); }},
        {"CalculateButton", [](TForm1& form) { QTest::mouseClick(form.Button1, Qt::LeftButton); }},
        {"OtherTab", [](TForm1& form) { ClickTab(form, 1); }},
    };
    for (const TriggerCase& c : triggers) {
        SCOPED_TRACE(c.name);
        // SelectTab calculates nothing, so an unmarked result here is owed to an earlier
        // calculation and not to this call.
        window->SelectTab(0);
        EXPECT_FALSE(ResultStale(*window));
        TypeInto(window->Edit3, "0x105");
        QTest::mouseClick(window->TabSheet1, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(ResultStale(*window));
        EXPECT_EQ(Hex(), "0x0201");

        c.trigger(*window);
        EXPECT_FALSE(ResultStale(*window));
        // Restores the start value and leaves the field, so that the next round begins unmarked
        // and with 0x0201 in the label.
        TypeInto(window->Edit3, "0x101");
        QTest::keyClick(window->Edit3, Qt::Key_Tab);
    }
}

// Only typing may mark the result. The language change belongs here too, since it rewrites texts
// all over the window without touching the input.
TEST_F(WindowTest, StaleResult_TextsTheProgramSetsDoNotMark) {
    Form1Controls(*window).SetEditText("Edit2", u"0x1"); // as a reset writes it
    window->Edit3->setText("0x105");
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    EXPECT_FALSE(ResultStale(*window));
}

/// Wherever the focus stands, inside the page control or on a button below it, Ctrl+Tab and
/// Ctrl+Shift+Tab turn the pages.
TEST_F(WindowTest, CtrlTab_SwitchesFromEveryControlOfEveryPage) {
    const int pages = window->PageControl1->count();
    for (int page = 0; page < pages; ++page) {
        // The page must be current before the buttons are asked for their visibility, because
        // Button1 is hidden on the last one.
        window->PageControl1->setCurrentIndex(page);
        // The search is recursive and also returns labels and boxes; the focus policy check below
        // drops what Tab cannot reach, such as the read-only fields with their click focus.
        QList<QWidget*> controls = window->PageControl1->widget(page)->findChildren<QWidget*>();
        for (QWidget* button :
             {static_cast<QWidget*>(window->Button1), static_cast<QWidget*>(window->BitBtn1)}) {
            if (button->isVisible()) {
                controls << button;
            }
        }
        for (QWidget* control : controls) {
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled()) {
                continue;
            }
            SCOPED_TRACE(control->objectName().toStdString());
            // As the user selects it: the buttons below show or hide with the page.
            window->PageControl1->setCurrentIndex(page);
            control->setFocus(Qt::TabFocusReason);
            // Without the focus the key press would prove nothing about this control, so the test
            // stops here.
            ASSERT_EQ(QApplication::focusWidget(), control);
            QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
            // The ring closes by remainder: with 5 pages, page 4 goes on to (4 + 1) % 5 = 0.
            EXPECT_EQ(window->PageControl1->currentIndex(), (page + 1) % pages);

            window->PageControl1->setCurrentIndex(page);
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            // Adding pages first keeps the operand from going negative: page 0 goes back to (0 + 5
            // - 1) % 5 = 4.
            EXPECT_EQ(window->PageControl1->currentIndex(), (page + pages - 1) % pages);
        }
    }
}

/// The buttons name their shortcuts, in the window's language.
TEST_F(WindowTest, ButtonToolTips_NameTheShortcutsInTheLanguage) {
    EXPECT_TRUE(window->BitBtn1->toolTip().contains("Ctrl+P"));
    EXPECT_TRUE(window->Button1->toolTip().contains("Ctrl+Tab"));
    // Index 0 is German. The tips must follow a change made while the window is open, not just the
    // language at its start.
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Change(window->ComboBox1);
    EXPECT_TRUE(window->BitBtn1->toolTip().contains("Strg+P"));
    EXPECT_TRUE(window->Button1->toolTip().contains("Strg+Tab"));
}

// Button1 is missing from the expected list because this page hides it, so BitBtn1 follows the
// language list directly.
TEST_F(WindowTest, TabOrder_OptionsPageGoesMemoThenLanguageList) {
    ClickTab(*window, 4);
    window->PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Memo1", "ComboBox1", "BitBtn1"}));
}

// Label32 is first sent the event of a pointer arriving over it, then asked whether its text can
// be selected. Click focus lets the mouse select while Tab passes the label by.
TEST_F(WindowTest, ResultLabels_SelectableButOutOfTheTabOrder) {
    QEvent arrival(QEvent::Enter);
    QApplication::sendEvent(window->Label32, &arrival);
    EXPECT_TRUE(window->Label32->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_EQ(window->Label34->focusPolicy(), Qt::ClickFocus);
}

/// A result is as wide as its text, so that a click beside the number reaches the box around it.
TEST_F(WindowTest, ResultLabels_AsWideAsTheirText) {
    // Results from the narrowest to the widest of these, and back.
    for (const char* cobId : {"0x101", "0x17F", "0x105", "0x101"}) {
        TypeInto(window->Edit3, cobId);
        QTest::keyClick(window->Edit3, Qt::Key_Tab);
        for (QLabel* result : {window->Label32, window->Label34}) {
            SCOPED_TRACE(result->text().toStdString());
            // Position and childAt both count from the parent box. A label at x 10 with a text 50
            // wide gives 60: the point 58 must hit the label, and 61 must hit no child at all.
            const int textEnd = result->x() + result->sizeHint().width();
            const int middle = result->y() + result->height() / 2;
            QWidget* box = result->parentWidget();
            EXPECT_EQ(box->childAt(textEnd - 2, middle), result);
            EXPECT_EQ(box->childAt(textEnd + 1, middle), nullptr);
        }
    }
}

// close() returns false when the window refuses, as it does after a failed write of its settings.
// Here the settings folder exists, so it has to succeed.
TEST_F(WindowTest, Close_WindowClosesAndLoopCanEnd) {
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

} // namespace
