#pragma once

#include <string>

/// The disclaimer shown in Memo1: German for 0, English for every other value.
std::u16string InformationText(int language);
