#pragma once

#include "i18n/Language.h"

// Qt's own dialog and button texts in the window's language, set at start and on every change of
// language.

/// Puts Qt's own texts (the standard buttons, the file and print dialogs) into the window's
/// language: German from the toolkit's translations, else Qt's built-in English.
/// Where the translations are not installed, Qt's English stays.
void UseToolkitLanguage(Language language);
