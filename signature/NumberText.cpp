/*
 * Formats numbers and signatures as narrow text for messages and records.
 */
#include "NumberText.h"

#include "CalculateCrc.h"

#include <cstdio>

std::string HexText(std::int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llX", width, static_cast<unsigned long long>(value));
    return text;
}

std::string SignatureText(std::uint16_t signature) {
    const std::u16string text = FormatSignatureHex(signature);
    return std::string(text.begin(), text.end());
}

std::string NumberText(std::int64_t value) {
    // A negative value gets no hex because the unsigned cast in HexText would turn -1 into sixteen
    // F digits.
    return value < 0 ? std::to_string(value) : std::to_string(value) + " (" + HexText(value) + ")";
}
