// Building the window's controls from its description.

#include "Form1Description.h"
#include "LabelSize.h"
#include "QtText.h"
#include "Unit1.h"
#include "common/Exception.h"
#include "platform/PrinterSetupDialog.h"
#include "signature/SignatureLayouts.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

namespace {

constexpr int kGlyphSize = 16;

QFont FontFor(ControlFont font, const QFont& windowFont) {
    QFont result = windowFont;
    switch (font) {
    case ControlFont::Window:
        break;
    case ControlFont::Heading:
        result.setUnderline(true);
        break;
    case ControlFont::Result:
        result.setPixelSize(16);
        break;
    case ControlFont::Maker:
        result.setPixelSize(21);
        break;
    }
    return result;
}

QString DesignText(const ControlDescription& control) {
    if (control.kind != ControlKind::Edit) {
        return ToQString(control.text);
    }
    // An editable field starts with its rule's text, so the window and the calculation agree.
    for (const SignatureLayout& layout : SignatureLayouts) {
        for (const FieldRule& rule : layout.fields) {
            if (rule.edit == control.name) {
                return ToQString(rule.designText);
            }
        }
    }
    throw Exception("no field rule for " + std::string(control.name));
}

/// Fields that show a constant look like the window, as the old tool's did.
void PaintLikeWindow(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    widget->setPalette(palette);
}

QWidget* CreateLineEdit(const ControlDescription& control, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setText(DesignText(control));
    if (control.kind == ControlKind::ReadOnlyEdit) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        PaintLikeWindow(edit);
    }
    return edit;
}

/// Its text is the information text of the window's language, which ApplyLanguage gives it.
QWidget* CreateMemo(QWidget* parent) {
    auto* memo = new QTextEdit(parent);
    memo->setAcceptRichText(false);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    memo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    // Text on the page rather than a field: the page shows through.
    memo->viewport()->setAutoFillBackground(false);
    return memo;
}

QWidget* CreateBitBtn(const ControlDescription& control, QWidget* parent) {
    auto* button = new QPushButton(ToQString(control.text), parent);
    const QPixmap glyph(":/pictures/printer.png", "PNG");
    QIcon icon;
    icon.addPixmap(glyph.copy(0, 0, kGlyphSize, kGlyphSize), QIcon::Normal);
    icon.addPixmap(glyph.copy(kGlyphSize, 0, kGlyphSize, kGlyphSize), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    return button;
}

/// Decodes the logo when its page is first shown: the window starts on another page.
class LogoWhenShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* image = qobject_cast<QLabel*>(watched); image && event->type() == QEvent::Show) {
            image->removeEventFilter(this);
            image->setPixmap(QPixmap(":/pictures/logo.png", "PNG"));
        }
        return false;
    }
};

QWidget* CreateImage(QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->installEventFilter(new LogoWhenShown(image));
    return image;
}

QWidget* CreateComboBox(const ControlDescription& control, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems({"Deutsch", "Englisch"});
    list->setCurrentIndex(list->findText(ToQString(control.text)));
    return list;
}

/// Makes the result labels selectable once the mouse first reaches one of them. A label that can
/// be selected or take the focus gets a text control of its own at once, which lays out an empty
/// document in the application's font: a font the window never shows. No click reaches a label
/// before the mouse does.
class SelectableOnArrival : public QObject {
public:
    SelectableOnArrival(const std::vector<QLabel*>& labels, QObject* owner)
        : QObject(owner), labels_(labels) {
        for (QLabel* label : labels_) {
            label->installEventFilter(this);
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            for (QLabel* label : labels_) {
                // The signatures can be copied from the window; a click selects, Tab skips them.
                label->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                               Qt::TextSelectableByKeyboard);
                label->setFocusPolicy(Qt::ClickFocus);
                label->removeEventFilter(this);
            }
            deleteLater();
        }
        return false;
    }

private:
    std::vector<QLabel*> labels_;
};

QWidget* CreateLabel(const ControlDescription& control, QWidget* parent) {
    auto* label = new QLabel(ToQString(control.text), parent);
    // The text stands at the box's top-left, where it stood in a box of its own size.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* CreateWidget(const ControlDescription& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::PageControl:
        return new QTabWidget(parent);
    case ControlKind::TabSheet: {
        auto* page = new QWidget;
        static_cast<QTabWidget*>(parent)->addTab(page, ToQString(control.text));
        return page;
    }
    case ControlKind::Label:
        return CreateLabel(control, parent);
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
        return CreateLineEdit(control, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(ToQString(control.text), parent);
    case ControlKind::Button:
        return new QPushButton(ToQString(control.text), parent);
    case ControlKind::BitBtn:
        return CreateBitBtn(control, parent);
    case ControlKind::Memo:
        return CreateMemo(parent);
    case ControlKind::Image:
        return CreateImage(parent);
    case ControlKind::ComboBox:
        return CreateComboBox(control, parent);
    }
    throw Exception("unknown kind of control " + std::string(control.name));
}

} // namespace

TForm1::ControlsByName TForm1::createControls() {
    // Looked up by the description's own names, without a search of the window's children.
    ControlsByName widgets{{"Form1", this}};
    std::vector<QLabel*> results;
    auto* sizing = new SizedWhenShown(this);
    for (const ControlDescription& control : Form1Description()) {
        auto* parent = static_cast<QWidget*>(widgets.at(control.parent)); // widgets come first
        QWidget* widget = CreateWidget(control, parent);
        widget->setObjectName(QString::fromLatin1(control.name));
        if (control.font != ControlFont::Window) { // the others inherit the window's font
            widget->setFont(FontFor(control.font, font()));
        }
        if (control.kind != ControlKind::TabSheet) {
            widget->setGeometry(control.left, control.top, control.width, control.height);
        }
        if (control.kind == ControlKind::Label && control.font != ControlFont::Result) {
            widget->installEventFilter(sizing);
        }
        if (control.font == ControlFont::Result) {
            results.push_back(static_cast<QLabel*>(widget));
        }
        widgets.emplace(control.name, widget);
    }
    new SelectableOnArrival(results, this);
    PrinterSetupDialog1 = new PrinterSetupDialog(this);
    PrinterSetupDialog1->setObjectName("PrinterSetupDialog1");
    widgets.emplace("PrinterSetupDialog1", PrinterSetupDialog1);
    return widgets;
}

void TForm1::bindControls(const ControlsByName& controls) {
    const auto bind = [&controls](auto*& member, std::string_view name) {
        const auto control = controls.find(name);
        member = control == controls.end()
                     ? nullptr
                     : qobject_cast<std::remove_reference_t<decltype(*member)>*>(control->second);
        if (member == nullptr) {
            throw Exception("the window description has no " + std::string(name));
        }
    };
#define KVX_CONTROL(Type, Name) bind(Name, #Name);
#include "Form1ControlList.def"
#undef KVX_CONTROL
}

void TForm1::setTabOrders() {
    // The Tab key runs from the row of tabs through the visible page's fields (Qt skips the hidden
    // pages) to the calculate and print buttons.
    std::vector<QWidget*> chain{PageControl1->tabBar()};
    for (const char* page : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5"}) {
        std::vector<const ControlDescription*> fields;
        for (const ControlDescription& control : Form1Description()) {
            const bool tabStop = control.kind != ControlKind::ReadOnlyEdit && control.tabOrder >= 0;
            if (control.parent == page && tabStop) {
                fields.push_back(&control);
            }
        }
        std::ranges::sort(fields, {}, &ControlDescription::tabOrder);
        for (const ControlDescription* field : fields) {
            chain.push_back(findChild<QWidget*>(QString::fromLatin1(field->name)));
        }
    }
    chain.push_back(Button1);
    chain.push_back(BitBtn1);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}
