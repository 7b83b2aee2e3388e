#include "ResultText.h"

#include "JsonText.h"
#include "Utf8.h"
#include "signature/CalculateCrc.h"

namespace {

std::string Hex(const SignatureResult& result) {
    return ToUtf8(FormatSignatureHex(result.signature));
}

void AppendFieldJson(std::string& json, const FieldReport& field) {
    json += R"({"name":")";
    json += field.rule->name;
    json += R"(","text":)";
    AppendQuoted(json, field.text);
    json += R"(,"value":)";
    json += std::to_string(field.value);
    json += field.accepted ? R"(,"accepted":true)" : R"(,"accepted":false,"reset":")";
    if (!field.accepted) {
        json += ToUtf8(field.rule->resetText);
        json += '"';
    }
    json += '}';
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
    std::string json;
    json.reserve(512);
    json += R"({"tab":")";
    json += result.layout->name;
    json += R"(","hex":")";
    json += Hex(result);
    json += R"(","signature":)";
    json += std::to_string(result.signature);
    json += R"(,"record":")";
    json += FormatRecordBytes(result);
    json += R"(","fields":[)";
    for (const FieldReport& field : result.fields) {
        if (&field != &result.fields.front()) {
            json += ',';
        }
        AppendFieldJson(json, field);
    }
    json += "]}";
    return json;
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
