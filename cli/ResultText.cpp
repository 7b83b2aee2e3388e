/*
 * Turns a finished SignatureResult into text: a short line, the record's bytes, a JSON object, or
 * messages about reset fields. The JSON and the bytes go through an AnswerWriter, which is given
 * an upper bound of the output's size first and is finished after the last write. FormatJson is
 * AppendJson on an empty string, so single and batch answers have the same form.
 */
#include "ResultText.h"

#include "JsonText.h"
#include "Utf8.h"
#include "signature/CalculateCrc.h"

namespace {

/// Room for the parts of a JSON answer that do not depend on the texts given: the names, numbers
/// and record, and for each field its name, value and reset text. Made at once, so that no answer
/// of the tables needs more.
constexpr std::size_t kMostAnswerBytes = 512;
constexpr std::size_t kMostFieldBytes = 160;

std::string Hex(const SignatureResult& result) {
    return ToUtf8(FormatSignatureHex(result.signature));
}

// Only the field's text is quoted by the writer; the rule's name and reset text go in as they are,
// so they must need no JSON escaping.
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
    std::string text;
    // Two digits and a blank for each byte: 8 bytes get room for 24 characters and fill 23.
    AnswerWriter writer(text, 3 * result.Record().size());
    writer.HexPairs(result.Record());
    writer.Finish();
    return text;
}

std::string FormatJson(const SignatureResult& result) {
    std::string json;
    AppendJson(json, result);
    return json;
}

void AppendJson(std::string& out, const SignatureResult& result) {
    // The bound has to cover everything written below: a part added to the answer or to WriteField
    // must still fit the two constants.
    std::size_t most = kMostAnswerBytes + 3 * result.Record().size();
    for (const FieldReport& field : result.fields) {
        most += kMostFieldBytes + MostQuotedBytes(field.text.size());
    }
    AnswerWriter json(out, most);
    json << R"({"tab":")" << result.layout->name << R"(","hex":")"
         << FormatSignatureHex(result.signature) << R"(","signature":)"
         << std::int64_t{result.signature} << R"(,"record":")";
    json.HexPairs(result.Record());
    json << R"(","fields":[)";
    for (const FieldReport& field : result.fields) {
        // The first field is known by its address, so the loop must go by reference; a copy would
        // never match.
        if (&field != &result.fields.front()) {
            json << ',';
        }
        WriteField(json, field);
    }
    json << "]}";
    json.Finish();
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
