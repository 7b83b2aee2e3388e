/*
 * Compares the started window with two tables, the expected places and the form's own description,
 * and checks its fonts, colours, logo and Tab order. The tables are held against each other from
 * both sides: each expected place must be found in the window, and each described control other
 * than a tab sheet must have an expected place. Colours are checked first in the palettes and
 * then, for two controls, in the pixels they really draw. Pages are turned with SelectTab, which
 * calculates nothing and hides nothing.
 */
#include "ExpectedPlaces.h"
#include "WindowFixture.h"
#include "i18n/LanguageTable.h"
#include "ui/Form1Description.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// Equal minimum and maximum sizes are what keeps the user from resizing the window. The caption's
// length of 56 counts its leading, inner and trailing spaces, which are part of the text. The
// global Form1 must point to the very window the fixture owns.
TEST_F(WindowTest, Window_FixedClientAreaCaptionAndButtons) {
    EXPECT_EQ(window->size(), QSize(720, 441));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowTitle(), "       CANopen Safety CRC Calculation KVX        V 1.00 ");
    EXPECT_EQ(window->windowTitle().size(), 56);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(Form1, window.get());
}

// Positions are relative to the parent, so a place means something only together with the parent's
// name, which is checked beside it.
TEST_F(WindowTest, Layout_EveryControlStandsWhereExpected) {
    for (const ExpectedPlace& expected : kExpectedPlaces) {
        SCOPED_TRACE(std::string(expected.control));
        const auto* widget = window->findChild<QWidget*>(QString::fromLatin1(expected.control));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), expected.topLeft);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(expected.parent));
        // A default QSize is -1 by -1 and invalid; table entries with such a size have only their
        // position and parent checked.
        if (expected.size.isValid()) {
            EXPECT_EQ(widget->size(), expected.size);
        }
    }
}

// Catches a control added to the description but not to the table of places, which the test above
// would pass over silently. Tab sheets are exempt.
TEST_F(WindowTest, Layout_EveryDescribedControlHasAnExpectedPlace) {
    for (const ControlDescription& control : Form1Description()) {
        if (control.kind == ControlKind::TabSheet) {
            continue;
        }
        EXPECT_NE(std::ranges::find(kExpectedPlaces, control.name, &ExpectedPlace::control),
                  std::end(kExpectedPlaces))
            << control.name;
    }
}

// A caption lives in the language table or in the description, never in both.
TEST(WindowDescription, CaptionsOfTheLanguageTableAreNotRepeated) {
    // Only the first kCaptionEntryCount entries of the table are captions of controls; each must
    // name a described control whose own text is empty.
    for (std::size_t entry = 0; entry < kCaptionEntryCount; ++entry) {
        const std::string_view name = LanguageTable[entry].control;
        const auto control = std::ranges::find(Form1Description(), name, &ControlDescription::name);
        ASSERT_NE(control, Form1Description().end()) << name;
        EXPECT_TRUE(control->text.empty()) << name;
    }
}

// Without stored settings the window opens at 100, 100. 0x0201 is 2*256 + 1 = 513, padded with
// blanks to five places, the width of the largest 16-bit value, 65535.
TEST_F(WindowTest, Layout_StartsOnFirstTabWithItsSignature) {
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->PageControl1->count(), 5);
    EXPECT_EQ(window->PageControl1->tabText(0), " SRD01 - 13FF/01 ");
    EXPECT_EQ(Hex(), "0x0201");
    EXPECT_EQ(Dec(), "  513");
    EXPECT_EQ(window->Edit3->text(), "0x101");
    EXPECT_EQ(window->Edit5->text(), "0x61280120");
    EXPECT_EQ(window->pos(), QPoint(100, 100));
}

// The sizes are in pixels, so they do not vary with the screen's resolution; a font set in points
// would report -1 here. family() returns the name asked for, so the check holds even where another
// font stands in for Arial.
TEST_F(WindowTest, Layout_FontsOfHeadingsResultsAndMaker) {
    EXPECT_EQ(window->font().family(), "Arial");
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_TRUE(window->font().bold());
    EXPECT_EQ(window->Label4->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(window->Label8->font().underline());
    EXPECT_FALSE(window->Label4->font().underline());
    EXPECT_EQ(window->Label32->font().pixelSize(), 16);
    EXPECT_EQ(window->Label1->font().pixelSize(), 21);
}

// The logo is decoded when its page is first shown, not at start.
TEST_F(WindowTest, Layout_LogoOnceItsPageIsShown) {
    EXPECT_TRUE(window->Image1->pixmap().isNull());
    window->SelectTab(4);
    EXPECT_EQ(window->Image1->pixmap().size(), QSize(87, 65));
}

/// Pixels of the control's text as it draws itself: dark ones, navy or of a neutral grey.
struct TextInk {
    // Navy (0, 0, 128) is dark with blue 128 above red and counts as navy; a grey of (64, 64, 64)
    // has no difference and counts as neutral. Differences from 16 to 48 count as neither.
    int navy = 0;
    int neutral = 0;
};

// Renders the control into an image by itself, so other windows covering it on the screen do not
// matter.
TextInk InkOf(QWidget& control) {
    const QImage image = control.grab().toImage();
    TextInk ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool dark = pixel.red() < 96 && pixel.green() < 96;
            ink.navy += dark && pixel.blue() - pixel.red() > 48 ? 1 : 0;
            ink.neutral += dark && pixel.blue() - pixel.red() < 16 ? 1 : 0;
        }
    }
    return ink;
}

/// The window font's colour reaches every text, the buttons' and the language list's too.
TEST_F(WindowTest, Layout_EveryTextIsNavy) {
    const QColor navy(0, 0, 128);
    for (const ControlDescription& described : Form1Description()) {
        SCOPED_TRACE(std::string(described.name));
        const auto* control = window->findChild<QWidget*>(QString::fromUtf8(described.name));
        ASSERT_NE(control, nullptr);
        // Each kind of widget draws its text with its own palette role, a button with a different
        // one than a label, so the role is asked from the control.
        EXPECT_EQ(control->palette().color(control->foregroundRole()), navy);
    }
    // The print button's glyph has dark greys of its own; its text is the calculate button's.
    window->SelectTab(4);
    for (QWidget* control : std::initializer_list<QWidget*>{window->Button1, window->ComboBox1}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const TextInk ink = InkOf(*control);
        // Requiring some navy pixels keeps a control that draws no text at all from passing merely
        // because it has no grey ones.
        EXPECT_GT(ink.navy, 10);
        EXPECT_EQ(ink.neutral, 0);
    }
}

/// Presses Tab from the row of tabs and names every control that takes the focus on the way.
QStringList TabRound(TForm1& form, int tab) {
    form.SelectTab(tab);
    form.PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
    QStringList visited;
    // The limit ends the loop should the focus never return to the tabs. The longest expected
    // round has 8 stops, so 12 leaves room for surplus names to show up in the comparison.
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // Being back at the row of tabs closes the round; the row itself is not recorded.
        if (focus == form.PageControl1->tabBar()) {
            break;
        }
        visited << focus->objectName();
    }
    return visited;
}

// The order is not that of the numbers in the names: on the first page Edit29 follows Edit4.
// Read-only fields must not turn up, and every round ends with the two buttons below the pages.
TEST_F(WindowTest, TabOrder_FollowsTheDescribedOrderOnEveryPage) {
    EXPECT_EQ(TabRound(*window, 0),
              QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit29", "Button1", "BitBtn1"}));
    EXPECT_EQ(TabRound(*window, 1), QStringList({"Edit21", "Edit22", "Edit23", "Edit24", "Edit30",
                                                 "Button1", "BitBtn1"}));
    EXPECT_EQ(TabRound(*window, 2), QStringList({"Edit17", "Edit20", "Button1", "BitBtn1"}));
    EXPECT_EQ(TabRound(*window, 3), QStringList({"Edit18", "Edit19", "Edit25", "Edit26", "Edit27",
                                                 "Edit28", "Button1", "BitBtn1"}));
}

// Tries both inserting and deleting after a real click. The click may give the field the focus,
// but Tab must skip it.
TEST_F(WindowTest, ReadOnlyEdits_CannotBeChanged) {
    for (QLineEdit* edit : {window->Edit5, window->Edit6}) {
        const QString before = edit->text();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "123");
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), before);
        EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    }
}

// Index 0 is German and 1 is English. As the list is not editable, the user can choose no other
// language.
TEST_F(WindowTest, ComboBox1_OffersOnlyItsTwoItems) {
    EXPECT_FALSE(window->ComboBox1->isEditable());
    EXPECT_EQ(window->ComboBox1->count(), 2);
}

} // namespace
