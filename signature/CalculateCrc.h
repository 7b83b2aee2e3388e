#pragma once

#include "CalculationWindow.h"

#include <cstdint>
#include <string>

/// Result label captions: "0x" and four upper-case hex digits, and five places of decimal.
std::u16string FormatSignatureHex(std::uint16_t signature);
std::u16string FormatSignatureDec(std::uint16_t signature);

/// Reads and corrects the active tab's fields and shows its signature in the two
/// result labels.
void CalculateCrc(CalculationWindow& window);
