#pragma once

#include "i18n/Language.h"

/// Puts Qt's own texts (the standard buttons, the file and print dialogs) into the window's
/// language: German from the toolkit's translations, else Qt's built-in English.
/// Where the translations are not installed, Qt's English stays.
void UseToolkitLanguage(Language language);
