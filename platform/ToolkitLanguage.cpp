/*
 * Switches Qt's own texts by installing or removing one German translator that is shared by all
 * calls.
 */
#include "ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

/// Qt's own texts in German; installed while the window speaks German.
QTranslator& GermanToolkitTexts() {
    // Made once, on the first call, whatever the language. The application object must exist by
    // then, because it becomes the translator's parent.
    static QTranslator* translator = [] {
        auto* german = new QTranslator(QCoreApplication::instance());
        (void)german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return german;
    }();
    return *translator;
}

} // namespace

void UseToolkitLanguage(Language language) {
    QTranslator& translator = GermanToolkitTexts();
    if (language == kGerman) {
        QCoreApplication::installTranslator(&translator);
    } else {
        QCoreApplication::removeTranslator(&translator);
    }
}
