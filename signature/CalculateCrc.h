#pragma once

#include "CalculationWindow.h"

#include <cstdint>
#include <string>

// The window's calculation: the active tab's fields read and corrected, its signature computed and
// shown in Label32 and Label34. TForm1 runs it on Button1, on leaving a field and on a change of
// tab; the command line shows signatures in the same form.

/// Result label captions: "0x" and four upper-case hex digits, and five places of decimal.
std::u16string FormatSignatureHex(std::uint16_t signature);
std::u16string FormatSignatureDec(std::uint16_t signature);

/// Reads and corrects the active tab's fields and shows its signature in the two
/// result labels.
void CalculateCrc(CalculationWindow& window);
