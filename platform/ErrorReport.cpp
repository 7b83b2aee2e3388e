/*
 * Builds the caption and text of the error box and shows it modally, so ShowException returns only
 * once the box is closed.
 */
#include "ErrorReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

QString ApplicationTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

QString ApplicationTitle(const QString& programPath) {
    const QString fileName = QFileInfo(programPath).fileName();
    // Section 0 ends at the first full stop: "TOOL.V2.exe" gives "TOOL", and the caption becomes
    // "Tool".
    const QString stem = fileName.section(u'.', 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
    constexpr char16_t kFullStop = u'.';
    // "Failed" gains a full stop, while "Failed!" stays because '!' (0x21) lies below '.' (0x2E).
    if (!message.isEmpty() && message.back().unicode() > kFullStop) {
        return message + kFullStop;
    }
    return message;
}

void ShowException(const Exception& error) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    ErrorBoxText(QString::fromStdString(error.Message())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
