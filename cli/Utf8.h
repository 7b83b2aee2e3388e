#pragma once

#include <string>
#include <string_view>

// Between the command line's UTF-8 and the UTF-16 of the window's tables and conversions; on
// Windows, main converts the arguments with it too.

/// UTF-8 to UTF-16; a byte that does not start a valid sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
