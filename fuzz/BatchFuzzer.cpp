// kvx-crc-cli --batch against anything a script may pipe into it: one JSON object per input line,
// an error object or a signature, and an exit status that says whether any line failed.
//
// Input: the bytes on stdin, run once strict and once lenient by default.

#include "cli/Batch.h"
#include "cli/CommandLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const char* what, std::string_view input, std::string_view output) {
    std::fprintf(stderr, "%s\n--- input (%zu bytes) ---\n", what, input.size());
    std::fwrite(input.data(), 1, input.size(), stderr);
    std::fputs("\n--- output ---\n", stderr);
    std::fwrite(output.data(), 1, output.size(), stderr);
    __builtin_trap();
}

/// As many lines as std::getline reads: a last line without a line end counts too.
std::size_t LineCount(std::string_view text) {
    const auto newLines = static_cast<std::size_t>(std::ranges::count(text, '\n'));
    return newLines + (!text.empty() && !text.ends_with('\n') ? 1 : 0);
}

std::string Hex(std::uint16_t signature) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", signature);
    return text;
}

/// The answer of each line; aborts when one is not an error object or a signature object.
std::vector<json> Answers(std::string_view input, std::string_view output) {
    std::vector<json> answers;
    std::istringstream lines{std::string(output)};
    for (std::string line; std::getline(lines, line);) {
        json answer;
        try {
            answer = json::parse(line);
        } catch (const json::exception&) {
            Fail("an answer is not valid JSON", input, output);
        }
        const bool error = answer.is_object() && answer.contains("error") &&
                           answer.at("error").is_string() && !answer.contains("hex");
        const bool signature =
            answer.is_object() && !answer.contains("error") && answer.contains("signature") &&
            answer.at("signature").is_number_unsigned() &&
            answer.at("signature").get<std::uint64_t>() <= UINT16_MAX && answer.contains("hex") &&
            answer.at("hex") == Hex(answer.at("signature").get<std::uint16_t>());
        if (!error && !signature) {
            Fail("an answer is neither an error nor a signature", input, output);
        }
        answers.push_back(std::move(answer));
    }
    if (answers.size() != LineCount(input) || (!output.empty() && !output.ends_with('\n'))) {
        Fail("not one answer line per request line", input, output);
    }
    return answers;
}

struct BatchRun {
    int status;
    std::vector<json> answers;
};

BatchRun Run(const std::string& input, bool lenient) {
    std::istringstream in(input);
    std::ostringstream out;
    const int status = RunBatch(in, out, lenient);
    BatchRun run{status, Answers(input, out.str())};
    const bool anyError = std::ranges::any_of(
        run.answers, [](const json& answer) { return answer.contains("error"); });
    if (status != (anyError ? kExitBatchLineFailed : kExitOk)) {
        Fail("the exit status does not match the answers", input, out.str());
    }
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const BatchRun strict = Run(input, false);
    const BatchRun lenient = Run(input, true);
    // A line answered strictly holds only texts its fields accept, so the window's resets change
    // nothing in it.
    for (std::size_t i = 0; i < strict.answers.size(); ++i) {
        if (!strict.answers[i].contains("error") && strict.answers[i] != lenient.answers[i]) {
            Fail("a strict answer differs from the lenient one", input, "");
        }
    }
    return 0;
}
