#pragma once

#include "LanguageWindow.h"

// The window's language switch: LanguageIndex, the language in use, and ApplyLanguage, which puts
// the language table's texts into the window. Run at start, when ComboBox1 changes, and by
// WindowCaptions for texts without a window.

/// The window's language: 0 German, 1 English. English until the settings file says otherwise.
extern int LanguageIndex;

/// The value when it names a language (0 or 1), otherwise English (1). For every value that enters
/// the program as a language: the settings file holds any integer, and a list with no selection
/// gives -1.
int ValidLanguageIndex(int value);

/// Sets the 33 captions of the language table, refills and selects the language list and writes the
/// information text, all in the language LanguageIndex names; an invalid value shows English.
/// LanguageIndex itself is left as it is.
void ApplyLanguage(LanguageWindow& window);
