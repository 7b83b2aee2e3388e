#pragma once

#include <QGroupBox>
#include <filesystem>

// The group box on the Options / Info tab that shows the open configuration file, with Open and
// Save buttons; TForm1 owns one and connects it to its DcfWindowFile.

class QLabel;
class QPushButton;

/// The device configuration file on the Options / Info tab: which file is open, and buttons that
/// open one and save the fields into it, for those who do not know Ctrl+O and Ctrl+S.
class DcfFileBox : public QGroupBox {
    Q_OBJECT

public:
    explicit DcfFileBox(QWidget* parent);

    /// Shows the file's name, its full path as the tooltip; an empty path: no file open. The
    /// fields hold what the file holds.
    void ShowFile(const std::filesystem::path& path);
    /// The user has edited a field since the file was opened or saved: marked so until then.
    void ShowEdited();
    /// The texts in the window's language.
    void ShowTexts();

signals:
    void openRequested();
    void saveRequested();

private:
    QLabel* name_;
    QPushButton* open_;
    QPushButton* save_;
    std::filesystem::path path_;
    bool edited_ = false;
};
