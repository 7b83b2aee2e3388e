#include "WindowPrinting.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

/// The window description is laid out at this resolution; a printout keeps that size.
constexpr double kDesignPixelsPerInch = 96.0;
/// Printed pixels per design pixel: 384 pixels per inch on paper.
constexpr int kPrintOversampling = 4;

} // namespace

bool WindowPrinting::HasDefaultPrinter() const {
    return !QPrinterInfo::defaultPrinter().isNull();
}

PrintModule::Printer WindowPrinting::NewPrinter() const {
    return {new QPrinter(QPrinter::HighResolution), [](QPrinter* printer) { delete printer; }};
}

bool WindowPrinting::RunDialog(QPrinter& printer, QWidget* parent) const {
    QPrintDialog dialog(&printer, parent);
    // The print is always the one page of the window: no choice of pages may be offered that the
    // print would ignore. Where the print service could select pages itself the dialog still shows
    // a range, so the range holds that one page only.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

bool WindowPrinting::PrintWindow(QPrinter& printer, QWidget& window) const {
    printer.setDocName(QString());
    // Qt draws widgets onto a printer only through a pixmap of screen resolution, and a recorded
    // picture of the window replays with clipped text; an image at four times the design
    // resolution prints what the screen shows, sharp on paper.
    QImage image(window.size() * kPrintOversampling, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kPrintOversampling);
    window.render(&image);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The painter's origin is the top-left corner of the printable area.
    const double scale = printer.resolution() / kDesignPixelsPerInch;
    const QRectF place(QPointF(), QSizeF(window.size()) * scale);
    // A print service makes the copies chosen in the dialog itself; a PDF file gets each as a
    // page of its own.
    const int pages = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            printer.newPage();
        }
        painter.drawImage(place, image);
    }
    painter.end();
    return true;
}
