// kvx-crc-cli --batch against anything a script may pipe into it, once strict and once lenient by
// default. Each answer is held against its own request line as the reference model of
// tests/support reads it, with the C library's conversion and a bitwise CRC: an error exactly when
// the line is no valid request or a strict text is not taken as given; otherwise the tab, every
// field's text, value, acceptance and reset, the record and the signature. One answer per line,
// and exit status 1 exactly when a line failed. A line that the one-pass reading of the plain form
// takes must read as the full JSON reader reads it: a request, with the same tab, lenient flag and
// texts; everything else is the full reader's to answer.
//
// Input: the bytes on stdin; lines may run well past the 64 KiB that a request may hold.

#include "cli/Batch.h"
#include "cli/BatchRequest.h"
#include "cli/CommandLine.h"
#include "cli/PlainRequest.h"
#include "support/SignatureReference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nlohmann::json;

/// The longest request line, in bytes before "\n" or "\r\n".
constexpr std::size_t kLineLimit = 65536;

[[noreturn]] void Fail(const char* what, std::string_view line, std::string_view answer) {
    std::fprintf(stderr, "%s\n--- request line (%zu bytes) ---\n", what, line.size());
    std::fwrite(line.data(), 1, std::min<std::size_t>(line.size(), 4096), stderr);
    std::fputs("\n--- answer ---\n", stderr);
    std::fwrite(answer.data(), 1, std::min<std::size_t>(answer.size(), 4096), stderr);
    std::fputs("\n", stderr);
    __builtin_trap();
}

/// The request lines: split at "\n" with a "\r" before it dropped; a last line without a line
/// end counts too.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

/// The line parsed as JSON; nothing when it is not JSON or an object in it names a key twice.
std::optional<json> ParseWithoutDuplicates(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    bool duplicate = false;
    std::vector<std::set<std::string>> openObjects;
    const json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            openObjects.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            openObjects.pop_back();
        } else if (event == json::parse_event_t::key) {
            duplicate |= !openObjects.back().insert(parsed.get<std::string>()).second;
        }
        return true;
    };
    json document = json::parse(line, callback, false);
    if (document.is_discarded() || duplicate) {
        return std::nullopt;
    }
    return document;
}

/// A valid request as the reference reads it.
struct Request {
    const reference::Tab* tab = nullptr;
    bool lenient = false;
    std::vector<std::string> texts; ///< per field of the tab, given or the design-time text
};

std::optional<Request> ReadRequest(std::string_view line, bool lenientByDefault) {
    if (line.size() > kLineLimit) {
        return std::nullopt;
    }
    const std::optional<json> document = ParseWithoutDuplicates(line);
    if (!document || !document->is_object()) {
        return std::nullopt;
    }
    Request request{nullptr, lenientByDefault, {}};
    const json* fields = nullptr;
    for (const auto& [key, value] : document->items()) {
        if (key == "tab" && value.is_string()) {
            request.tab = reference::FindTab(value.get<std::string>());
        } else if (key == "lenient" && value.is_boolean()) {
            request.lenient = value.get<bool>();
        } else if (key == "fields" && value.is_object()) {
            fields = &value;
        } else {
            return std::nullopt;
        }
    }
    if (request.tab == nullptr) {
        return std::nullopt;
    }
    for (const reference::Field& field : request.tab->fields) {
        request.texts.emplace_back(field.designText);
    }
    static const json noFields = json::object();
    for (const auto& [name, text] : (fields == nullptr ? noFields : *fields).items()) {
        const reference::Field* field = reference::FindField(*request.tab, name);
        if (field == nullptr || !text.is_string()) {
            return std::nullopt;
        }
        request.texts[static_cast<std::size_t>(field - request.tab->fields.data())] = text;
    }
    return request;
}

std::string HexPairs(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : " %02X", byte);
        text += pair;
    }
    return text;
}

/// The answer the program must give: one field object per field and the signature, or nothing
/// when a strict text is not taken as given.
std::optional<json> ExpectedAnswer(const Request& request) {
    json fields = json::array();
    std::vector<long long> stored;
    for (std::size_t i = 0; i < request.texts.size(); ++i) {
        const reference::Field& field = request.tab->fields[i];
        const std::u16string text = reference::Utf16(request.texts[i]);
        json report{{"name", field.name}, {"text", request.texts[i]}};
        long long value = reference::WindowValue(field, text);
        if (!request.lenient) {
            const reference::StrictReading reading =
                reference::ReadStrictly(text, field.isUnsigned);
            if (!reading.inRange || !field.accepts(reading.value)) {
                return std::nullopt;
            }
            value = reading.value;
        }
        report["value"] = value;
        report["accepted"] = field.accepts(value);
        if (!field.accepts(value)) {
            report["reset"] = field.resetText;
        }
        stored.push_back(field.accepts(value) ? value : field.defaultValue);
        fields.push_back(report);
    }
    const std::vector<std::uint8_t> record = reference::Record(*request.tab, stored);
    const std::uint16_t signature = reference::Crc16(record);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", signature);
    return json{{"tab", request.tab->name},
                {"hex", hex},
                {"signature", signature},
                {"record", HexPairs(record)},
                {"fields", fields}};
}

/// Checks one answer against its line; true when it is an error object.
bool CheckAnswer(std::string_view line, const std::string& answer, bool lenientByDefault) {
    const json parsed = json::parse(answer, nullptr, false);
    const std::optional<Request> request = ReadRequest(line, lenientByDefault);
    const std::optional<json> expected = request ? ExpectedAnswer(*request) : std::nullopt;
    if (!expected) {
        if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains("error") ||
            !parsed["error"].is_string()) {
            Fail("the answer is not the error object expected", line, answer);
        }
        return true;
    }
    if (parsed != *expected) {
        Fail("the answer differs from the reference", line,
             answer + "\n--- expected ---\n" + expected->dump());
    }
    return false;
}

/// The texts a request gives, by field name.
std::map<std::string_view, std::string_view> TextsOf(const SignatureRequest& request) {
    std::map<std::string_view, std::string_view> texts;
    for (const auto& [rule, text] : request.texts) {
        texts.emplace(rule->name, text);
    }
    return texts;
}

/// Where the plain reading takes the line, the full reader must read the same request.
void CheckPlainReading(std::string_view line, bool lenientByDefault) {
    SignatureRequest plain;
    if (line.size() > kLineLimit || !ReadPlainRequest(line, lenientByDefault, plain)) {
        return;
    }
    std::vector<std::string> texts;
    try {
        const SignatureRequest full = ParseBatchRequest(line, lenientByDefault, texts);
        if (full.layout != plain.layout || full.lenient != plain.lenient ||
            full.texts.size() != plain.texts.size() || TextsOf(full) != TextsOf(plain)) {
            Fail("the plain reading differs from the full reader's", line, "");
        }
    } catch (const BadRequest& error) {
        Fail("the plain reading took a line that is no request", line, error.what());
    }
}

void Run(const std::string& input, bool lenientByDefault) {
    std::istringstream in(input);
    std::ostringstream out;
    const int status = RunBatch(in, out, lenientByDefault);
    const std::string output = out.str();
    const std::vector<std::string_view> lines = Lines(input);
    std::istringstream answers(output);
    bool anyError = false;
    for (const std::string_view line : lines) {
        std::string answer;
        if (!std::getline(answers, answer) || answers.eof()) {
            Fail("a request line has no answer line", line, output);
        }
        anyError |= CheckAnswer(line, answer, lenientByDefault);
        CheckPlainReading(line, lenientByDefault);
    }
    if (answers.peek() != std::char_traits<char>::eof()) {
        Fail("more answer lines than request lines", input, output);
    }
    if (status != (anyError ? kExitBatchLineFailed : kExitOk)) {
        Fail("the exit status does not match the answers", input, output);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Run(input, false);
    Run(input, true);
    return 0;
}
