#include "ResultText.h"

#include "JsonText.h"
#include "Utf8.h"
#include "signature/CalculateCrc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

/// Room for the parts of a JSON answer that do not depend on the texts given: the names, numbers
/// and record, and for each field its name, value and reset text.
constexpr std::size_t kMostAnswerBytes = 512;
constexpr std::size_t kMostFieldBytes = 160;

std::string Hex(const SignatureResult& result) {
    return ToUtf8(FormatSignatureHex(result.signature));
}

/// "00" to "FF": the upper-case hex pair of each byte value.
constexpr auto kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) {
        pairs[byte] = {digits[byte >> 4], digits[byte & 0xF]};
    }
    return pairs;
}();

/// Writes into room made for a whole answer beforehand, without a check per piece.
class AnswerWriter {
public:
    explicit AnswerWriter(char* at) : at_(at) {}

    AnswerWriter& operator<<(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    AnswerWriter& operator<<(char c) {
        *at_++ = c;
        return *this;
    }
    /// A text of the tables (the hexadecimal caption, a reset text), in UTF-8.
    AnswerWriter& operator<<(std::u16string_view text) {
        if (std::ranges::any_of(text, [](char16_t c) { return c >= 0x80; })) {
            return *this << ToUtf8(text);
        }
        at_ =
            std::ranges::transform(text, at_, [](char16_t c) { return static_cast<char>(c); }).out;
        return *this;
    }
    AnswerWriter& operator<<(std::int64_t value) {
        // 20 characters hold every 64-bit number.
        at_ = std::to_chars(at_, at_ + 20, value).ptr;
        return *this;
    }
    void Quoted(std::string_view text) { at_ = WriteQuoted(at_, text); }
    /// Upper-case hex pairs separated by single blanks.
    void RecordBytes(std::span<const std::uint8_t> record) {
        for (const std::uint8_t byte : record) {
            std::memcpy(at_, kHexPairs[byte].data(), 2);
            at_[2] = ' ';
            at_ += 3;
        }
        // No blank after the last pair.
        at_ -= record.empty() ? 0 : 1;
    }
    char* End() const { return at_; }

private:
    char* at_;
};

void WriteField(AnswerWriter& json, const FieldReport& field) {
    json << R"({"name":")" << field.rule->name << R"(","text":)";
    json.Quoted(field.text);
    json << R"(,"value":)" << field.value;
    if (field.accepted) {
        json << R"(,"accepted":true})";
    } else {
        json << R"(,"accepted":false,"reset":")" << field.rule->resetText << R"("})";
    }
}

} // namespace

std::string FormatSignatureLine(const SignatureResult& result) {
    return Hex(result) + ' ' + std::to_string(result.signature);
}

std::string FormatRecordBytes(const SignatureResult& result) {
    std::string text(3 * result.Record().size(), '\0');
    AnswerWriter writer(text.data());
    writer.RecordBytes(result.Record());
    text.resize(static_cast<std::size_t>(writer.End() - text.data()));
    return text;
}

std::string FormatJson(const SignatureResult& result) {
    std::string json;
    AppendJson(json, result);
    return json;
}

void AppendJson(std::string& out, const SignatureResult& result) {
    std::size_t most = kMostAnswerBytes + 3 * result.Record().size();
    for (const FieldReport& field : result.fields) {
        most += kMostFieldBytes + MostQuotedBytes(field.text.size());
    }
    const std::size_t start = out.size();
    out.resize(start + most);
    AnswerWriter json(out.data() + start);
    json << R"({"tab":")" << result.layout->name << R"(","hex":")"
         << FormatSignatureHex(result.signature) << R"(","signature":)"
         << std::int64_t{result.signature} << R"(,"record":")";
    json.RecordBytes(result.Record());
    json << R"(","fields":[)";
    for (const FieldReport& field : result.fields) {
        if (&field != &result.fields.front()) {
            json << ',';
        }
        WriteField(json, field);
    }
    json << "]}";
    out.resize(static_cast<std::size_t>(json.End() - out.data()));
}

std::vector<std::string> DescribeResets(const SignatureResult& result) {
    std::vector<std::string> lines;
    for (const FieldReport& field : result.fields) {
        if (!field.accepted) {
            lines.push_back(std::string(result.layout->name) + " " + std::string(field.rule->name) +
                            ": " + Quoted(field.text) + " is not accepted, reset to " +
                            ToUtf8(field.rule->resetText));
        }
    }
    return lines;
}
