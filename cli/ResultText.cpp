#include "ResultText.h"

#include "Utf8.h"
#include "signature/CalculateCrc.h"

namespace {

std::string Hex(const SignatureResult& result) {
    return ToUtf8(FormatSignatureHex(result.signature));
}

std::string FieldJson(const FieldReport& field) {
    std::string json = R"({"name":")" + std::string(field.rule->name) + R"(","text":)" +
                       Quoted(field.text) + R"(,"value":)" + std::to_string(field.value) +
                       R"(,"accepted":)" + (field.accepted ? "true" : "false");
    if (!field.accepted) {
        json += R"(,"reset":")" + ToUtf8(field.rule->resetText) + '"';
    }
    return json + '}';
}

} // namespace

std::string FormatSignatureLine(const SignatureResult& result) {
    return Hex(result) + ' ' + std::to_string(result.signature);
}

std::string FormatRecordBytes(const SignatureResult& result) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : result.record) {
        if (!text.empty()) {
            text += ' ';
        }
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

std::string FormatJson(const SignatureResult& result) {
    std::string json = R"({"tab":")" + std::string(result.layout->name) + R"(","hex":")" +
                       Hex(result) + R"(","signature":)" + std::to_string(result.signature) +
                       R"(,"record":")" + FormatRecordBytes(result) + R"(","fields":[)";
    for (const FieldReport& field : result.fields) {
        json += FieldJson(field);
        json += ',';
    }
    json.back() = ']';
    return json + '}';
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
