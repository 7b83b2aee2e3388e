#include "DcfFileBox.h"

#include "WindowTexts.h"

#include <QLabel>
#include <QPushButton>

namespace {

/// In the free room below the language list, left of the maker's text.
constexpr QRect kPlace{24, 120, 280, 120};

} // namespace

DcfFileBox::DcfFileBox(QWidget* parent)
    : QGroupBox(parent), name_(new QLabel(this)), open_(new QPushButton(this)),
      save_(new QPushButton(this)) {
    setObjectName("DcfFileBox");
    name_->setObjectName("DcfFileName");
    open_->setObjectName("DcfOpenButton");
    save_->setObjectName("DcfSaveButton");
    setGeometry(kPlace);
    name_->setGeometry(12, 24, 256, 36);
    name_->setWordWrap(true);
    name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    open_->setGeometry(12, 72, 120, 30);
    save_->setGeometry(148, 72, 120, 30);
    connect(open_, &QPushButton::clicked, this, &DcfFileBox::openRequested);
    connect(save_, &QPushButton::clicked, this, &DcfFileBox::saveRequested);
    ShowTexts();
}

void DcfFileBox::ShowFile(const std::filesystem::path& path) {
    path_ = path;
    edited_ = false;
    // Where the window system shows the file a window holds (macOS), it shows this one.
    window()->setWindowFilePath(QString::fromStdU16String(path.u16string()));
    ShowTexts();
}

void DcfFileBox::ShowEdited() {
    // Each keystroke comes here; the texts change at the first.
    if (edited_ || path_.empty()) {
        return;
    }
    edited_ = true;
    ShowTexts();
}

void DcfFileBox::ShowTexts() {
    setTitle(WindowText(Message::FileBoxTitle));
    const QString name = QString::fromStdU16String(path_.filename().u16string());
    name_->setText(path_.empty() ? WindowText(Message::FileBoxNone)
                   : edited_     ? WindowText(Message::FileBoxEdited).arg(name)
                                 : name);
    name_->setToolTip(QString::fromStdU16String(path_.u16string()));
    open_->setText(WindowText(Message::FileBoxOpen));
    open_->setToolTip(WindowText(Message::FileBoxOpenToolTip));
    save_->setText(WindowText(Message::FileBoxSave));
    save_->setToolTip(WindowText(Message::FileBoxSaveToolTip));
    save_->setEnabled(!path_.empty());
}
