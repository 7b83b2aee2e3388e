// How the main window starts and closes: position and language come from the settings file and go
// back into it.

#include "i18n/ApplyLanguage.h"
#include "i18n/LanguageTable.h"
#include "platform/ToolkitLanguage.h"
#include "platform/WindowSystem.h"
#include "settings/SettingsFile.h"
#include "signature/CalculateCrc.h"
#include "signature/SignatureLayouts.h"
#include "ui/Form1Controls.h"
#include "ui/Unit1.h"
#include "ui/WindowTexts.h"

void TForm1::FormCreate(QObject*) {
    const SettingsValues stored = ReadSettingsFile(SettingsPath);
    move(stored.left, stored.top);
    // The file may hold any integer; only a language the table has may reach the captions.
    LanguageIndex = ValidLanguageIndex(stored.languageIndex);

    Form1Controls controls(*Form1);
    controls.SetLanguageItemIndex(LanguageIndex);
    ApplyLanguage(controls);
    UseToolkitLanguage(WindowLanguage());
    ShowOwnTexts();
    SelectTab(kSrdo1Tab);
    CalculateCrc(controls);
}

void TForm1::FormClose(QObject*, TCloseAction&) {
    const QPoint position = restoredFramePosition();
    // A position the window system made up would overwrite the one every user relies on.
    WriteSettingsFile(
        SettingsPath, {.top = position.y(), .left = position.x(), .languageIndex = LanguageIndex},
        WindowPositionKnown() ? WrittenSettings::All : WrittenSettings::AllButPosition);
}
