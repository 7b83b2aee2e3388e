// How the main window starts and closes.

#include "i18n/ApplyLanguage.h"
#include "signature/CalculateCrc.h"
#include "signature/SignatureLayouts.h"
#include "ui/FormBinding.h"
#include "ui/Unit1.h"

#include <QComboBox>

namespace {

/// Where the window opens.
constexpr int kStartLeft = 100;
constexpr int kStartTop = 100;

} // namespace

void TForm1::FormCreate(QObject*) {
    move(kStartLeft, kStartTop);
    Form1Controls controls(*Form1);
    controls.SetLanguageItemIndex(LanguageIndex);
    ApplyLanguage(controls);
    SelectTab(kSrdo1Tab);
    CalculateCrc(controls);
}

void TForm1::FormClose(QObject*, TCloseAction&) {}
