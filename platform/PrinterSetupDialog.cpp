#include "PrinterSetupDialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

bool SystemHasDefaultPrinter() {
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The print is always the one page of the window: no choice of pages may be offered that the
    // print would ignore. Where the print service could select pages itself the dialog still shows
    // a range, so the range holds that one page only.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PrinterSetupDialog::PrinterSetupDialog(QObject* owner)
    : QObject(owner), Access{SystemHasDefaultPrinter, RunPrintDialog} {}

PrinterSetupDialog::~PrinterSetupDialog() = default;

bool PrinterSetupDialog::Execute(QWidget* parent) {
    if (!Access.HasDefaultPrinter()) {
        throw EPrinter("Aktuell ist kein Standarddrucker ausgewählt");
    }
    return Access.RunDialog(Printer(), parent);
}

QPrinter& PrinterSetupDialog::Printer() {
    // Made on first use: looking up the print service costs start-up time the window need not pay.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}
