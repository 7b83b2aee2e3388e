#pragma once

#include "FieldRule.h"
#include "i18n/Messages.h"

#include <cstdint>
#include <string>

// The values a field accepts, in words, for messages about a value it refuses: the command line's
// strict refusals, the configuration file checks and the window's notes on a file's values.

/// The values the field accepts, in words: "odd values from 257 (0x101) to 383 (0x17F)".
std::string DescribeAcceptedValues(const FieldRule& rule, Language language = kEnglish);
/// The same for values of the given conversion.
std::string DescribeAcceptedValues(const AcceptedValues& values, Conversion conversion,
                                   Language language);
