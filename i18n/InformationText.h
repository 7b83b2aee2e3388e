#pragma once

#include <string>

// The disclaimer on the Options / Info tab (Memo1), in either language; ApplyLanguage writes it.

/// The disclaimer shown in Memo1: German for 0, English for every other value.
std::u16string InformationText(int language);
