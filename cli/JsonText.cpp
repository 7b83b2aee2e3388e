#include "JsonText.h"

#include "Utf8.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

char* WriteQuoted(char* to, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    *to++ = '"';
    if (std::ranges::all_of(text, IsPlainJsonByte)) {
        std::memcpy(to, text.data(), text.size());
        to += text.size();
        *to++ = '"';
        return to;
    }
    // Each byte that is not valid UTF-8 becomes the three of U+FFFD at most.
    const std::string valid = IsAscii(text) ? std::string() : ToUtf8(ToUtf16(text));
    if (!valid.empty()) {
        text = valid;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *to++ = '\\';
            *to++ = c;
        } else if (byte < 0x20) {
            to = std::copy_n("\\u00", 4, to);
            *to++ = hex[byte >> 4];
            *to++ = hex[byte & 0xF];
        } else {
            *to++ = c;
        }
    }
    *to++ = '"';
    return to;
}

void AppendQuoted(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + MostQuotedBytes(text.size()));
    char* const end = WriteQuoted(out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string Quoted(std::string_view text) {
    std::string out;
    AppendQuoted(out, text);
    return out;
}
