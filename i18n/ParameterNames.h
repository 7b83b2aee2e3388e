#pragma once

#include "Language.h"

#include <string_view>

// What the sensor's signatures and the parameters a signature covers are called in each language.
// Their command-line names ("refresh-time", "position") are their English names; a name without a
// translation stays as it is.

/// The parameter's or signature's name in the language, from its command-line name.
std::string_view ParameterName(std::string_view name, Language language);
