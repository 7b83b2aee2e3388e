/*
 * Looks up the form's controls by name and reads or changes them for its callers. Find throws
 * instead of returning null, so the methods use its result unchecked. A field's mark is kept in
 * the widget itself, as tooltip, palette and a dynamic property, which MarkField sets, FieldMarked
 * reads and Unmark resets. The object holds only a reference to the form, which must outlive it.
 */
#include "Form1Controls.h"

#include "LabelSize.h"
#include "QtText.h"
#include "Unit1.h"
#include "common/Exception.h"

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

/// A light orange that black text stays readable on.
constexpr QRgb kMarkedFieldColour = 0xFFFFE0B2;

// Matches both name and type, so a control of another type under that name also raises the
// exception.
template <typename Control> Control* Find(const TForm1& form, std::string_view name) {
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) {
        throw Exception("the window has no control " + std::string(name));
    }
    return control;
}

/// The property that says a field is marked.
constexpr const char* kMarked = "kvxMarked";

/// A palette with nothing set takes the window's again.
void Unmark(QLineEdit* edit) {
    edit->setToolTip(QString());
    edit->setPalette(QPalette());
    edit->setProperty(kMarked, false);
}

} // namespace

int Form1Controls::GetActiveTabIndex() const {
    return form_.PageControl1->currentIndex();
}

std::u16string Form1Controls::GetEditText(std::string_view editName) const {
    return ToU16String(Find<QLineEdit>(form_, editName)->text());
}

void Form1Controls::SetEditText(std::string_view editName, std::u16string_view text) {
    Find<QLineEdit>(form_, editName)->setText(ToQString(text));
}

void Form1Controls::SetLabelCaption(std::string_view labelName, std::u16string_view text) {
    auto* label = Find<QLabel>(form_, labelName);
    label->setText(ToQString(text));
    // A result is as wide as its text, so that a click beside it stays a click on the page.
    label->resize(label->sizeHint().width(), label->height());
    // Only a calculation writes the results, and it has just read every field.
    form_.ShowResultStale(false);
}

void Form1Controls::SetCaption(std::string_view controlName, std::u16string_view text) {
    QWidget* control = Find<QWidget>(form_, controlName);
    const QString caption = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
        if (label->isVisible()) { // a hidden one is sized when it is shown
            SizeToText(*label);
        }
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setText(caption);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(caption);
    } else if (const int tab = form_.PageControl1->indexOf(control); tab >= 0) {
        // A page's caption belongs to the tab widget, not to the page; indexOf gives -1 for a
        // widget that is no page, which leads to the exception below.
        form_.PageControl1->setTabText(tab, caption);
    } else {
        throw Exception("the control " + std::string(controlName) + " has no caption");
    }
}

void Form1Controls::ClearLanguageItems() {
    const QSignalBlocker programmatic(form_.ComboBox1);
    form_.ComboBox1->clear();
}

void Form1Controls::AddLanguageItem(std::u16string_view text) {
    const QSignalBlocker programmatic(form_.ComboBox1);
    // The first item added to an empty combo box becomes the current one, which would signal a
    // change of selection without the blocker.
    form_.ComboBox1->addItem(ToQString(text));
}

void Form1Controls::SetLanguageItemIndex(int index) {
    const QSignalBlocker programmatic(form_.ComboBox1);
    form_.ComboBox1->setCurrentIndex(index);
}

void Form1Controls::SetMemoText(std::u16string_view text) {
    form_.Memo1->setPlainText(ToQString(text));
}

QString Form1Controls::TabName(int tab) const {
    return form_.PageControl1->tabText(tab).trimmed();
}

QWidget& Form1Controls::DialogParent() {
    return form_;
}

void Form1Controls::MarkField(std::string_view editName, const QString& why) {
    QLineEdit* edit = Find<QLineEdit>(form_, editName);
    // An empty reason takes the mark away.
    if (why.isEmpty()) {
        Unmark(edit);
        return;
    }
    edit->setToolTip(why);
    edit->setProperty(kMarked, true);
    // Starts from the field's present palette and changes only the background, so the other
    // colours stay.
    QPalette marked = edit->palette();
    marked.setColor(QPalette::Base, QColor(kMarkedFieldColour));
    edit->setPalette(marked);
    // textEdited comes from the user's typing, not from setText, so SetEditText leaves a mark in
    // place and a caller that refills the field must clear it with an empty reason.
    QObject::connect(
        edit, &QLineEdit::textEdited, edit, [edit] { Unmark(edit); }, Qt::SingleShotConnection);
}

bool Form1Controls::FieldMarked(std::string_view editName) const {
    // A field that was never marked lacks the property; the invalid QVariant then reads as false.
    return Find<QLineEdit>(form_, editName)->property(kMarked).toBool();
}

void Form1Controls::MarkTab(int tab, const QString& why) {
    QTabBar* tabs = form_.PageControl1->tabBar();
    tabs->setTabToolTip(tab, why);
    // An invalid QColor gives the tab its default text colour again. Only the colour is that of a
    // disabled tab: the tab can still be selected.
    tabs->setTabTextColor(
        tab,
        why.isEmpty() ? QColor() : tabs->palette().color(QPalette::Disabled, QPalette::WindowText));
}
