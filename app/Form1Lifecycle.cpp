// How the main window starts and closes.

#include "signature/CalculateCrc.h"
#include "signature/SignatureLayouts.h"
#include "ui/FormBinding.h"
#include "ui/Unit1.h"

namespace {

/// Where the window opens.
constexpr int kStartLeft = 100;
constexpr int kStartTop = 100;

} // namespace

void TForm1::FormCreate(QObject*) {
    move(kStartLeft, kStartTop);
    SelectTab(kSrdo1Tab);
    Form1Controls controls(*Form1);
    CalculateCrc(controls);
}

void TForm1::FormClose(QObject*, TCloseAction&) {}
