#include "PrinterSetupDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QStringList>

namespace {

/// The print module, loaded on the first call: where the installation puts it relative to the
/// program, else beside the program, as in the build tree. Raises EPrinter when neither loads.
const PrintModule& LoadedPrintModule() {
    static const PrintModule* module = nullptr;
    if (module != nullptr) {
        return *module;
    }
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList errors;
    for (const QString& path :
         {program.filePath(QStringLiteral(KVX_PRINT_MODULE_FROM_PROGRAM "/" KVX_PRINT_MODULE_FILE)),
          program.filePath(QStringLiteral(KVX_PRINT_MODULE_FILE))}) {
        // Qt keeps a plug-in loaded once it is: the loader may go.
        QPluginLoader loader(path);
        module = qobject_cast<PrintModule*>(loader.instance());
        if (module != nullptr) {
            return *module;
        }
        errors << loader.errorString();
    }
    throw EPrinter("Das Druckmodul lässt sich nicht laden: " + errors.join("; ").toStdString());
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
