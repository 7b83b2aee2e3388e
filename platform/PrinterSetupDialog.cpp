#include "PrinterSetupDialog.h"

#include "ProgramModule.h"

namespace {

/// The print module, loaded on the first call: where the installation puts it relative to the
/// program, else beside the program, as in the build tree. Raises EPrinter when neither loads.
const PrintModule& LoadedPrintModule() {
    QString errors;
    const PrintModule* module =
        ProgramModuleAs<PrintModule>(QStringLiteral(KVX_PRINT_MODULE_FILE), errors);
    if (module == nullptr) {
        throw EPrinter("Das Druckmodul lässt sich nicht laden: " + errors.toStdString());
    }
    return *module;
}

} // namespace

PrinterSetupDialog::PrinterSetupDialog(QObject* owner)
    : QObject(owner), Access{[] { return LoadedPrintModule().HasDefaultPrinter(); },
                             [](QPrinter& printer, QWidget* parent) {
                                 return LoadedPrintModule().RunDialog(printer, parent);
                             }} {}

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
        printer_ = LoadedPrintModule().NewPrinter();
    }
    return *printer_;
}

bool PrinterSetupDialog::Print(QWidget& window) {
    return LoadedPrintModule().PrintWindow(Printer(), window);
}
