#pragma once

#include <string>
#include <string_view>

// Decoding the Windows-1252 bytes in which the language table and the information text are kept.

/// The character a Windows-1252 byte stands for. 0x80 to 0x9F follow the code page (0x80 is the
/// euro sign); its five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D become the C1 control of
/// the same value, as Windows converts them. Every other byte is the Latin-1 character of its
/// value.
char16_t Windows1252ToChar16(unsigned char byte);

/// The text of zero-terminated Windows-1252 bytes: every byte before the first zero, or before the
/// end of the bytes when there is no zero, as its own character.
std::u16string Windows1252ToUtf16(std::string_view bytes);
