#pragma once

#include <string>
#include <string_view>

/// Appends text as a JSON string: quoted, escaped, invalid UTF-8 replaced by U+FFFD.
void AppendQuoted(std::string& out, std::string_view text);
std::string Quoted(std::string_view text);
