/*
 * Quotes text as JSON through AnswerWriter, whose one room in the string WriteQuoted fills by raw
 * pointer. AppendQuoted and Quoted reserve the worst case, write once and let Finish cut off what
 * was not used.
 */
#include "JsonText.h"

namespace {

bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

char* AnswerWriter::WriteQuoted(char* to, std::string_view text) {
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
    // For ASCII text valid stays empty, and the text itself is escaped without a conversion.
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

// The offset is taken before the resize, which may move the characters and leave at_ and end_
// dangling. With 8 of 10 bytes written and 30 asked for, max(20, 38) makes the string 38 long.
void AnswerWriter::Grow(std::size_t bytes) {
    const auto written = static_cast<std::size_t>(at_ - out_.data());
    out_.resize(std::max(2 * out_.size(), written + bytes));
    at_ = out_.data() + written;
    end_ = out_.data() + out_.size();
}

void AppendQuoted(std::string& out, std::string_view text) {
    AnswerWriter writer(out, MostQuotedBytes(text.size()));
    writer.Quoted(text);
    writer.Finish();
}

std::string Quoted(std::string_view text) {
    std::string out;
    AppendQuoted(out, text);
    return out;
}
