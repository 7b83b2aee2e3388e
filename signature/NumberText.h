#pragma once

#include <cstdint>
#include <string>

// How numbers and signatures are written in messages, records and outputs: "0x" hex and
// "257 (0x101)".

/// "0x" and upper-case hexadecimal digits, at least width of them.
std::string HexText(std::int64_t value, int width = 0);

/// A signature as the window shows it: "0x" and four upper-case hexadecimal digits.
std::string SignatureText(std::uint16_t signature);

/// A number as messages show it: "257 (0x101)"; a negative one in decimal alone.
std::string NumberText(std::int64_t value);
