#include "Batch.h"

#include "BatchRequest.h"
#include "CommandLine.h"
#include "JsonText.h"
#include "ResultText.h"

#include <istream>
#include <limits>
#include <ostream>
#include <variant>
#include <vector>

namespace {

enum class LineRead { Line, TooLong, End };

/// Reads the next line, without its line end ("\n" or "\r\n"), into buffer: room for
/// kMaxRequestLine bytes, a carriage return and the NUL that getline ends with. A longer line is
/// skipped up to its line end without being kept. A read error ends the input; the caller tells
/// it from the end by in.bad().
LineRead ReadRequestLine(std::istream& in, std::vector<char>& buffer, std::string_view& line) {
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) {
        return LineRead::End;
    }
    if (in.fail() && in.gcount() > 0) {
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        return in.bad() ? LineRead::End : LineRead::TooLong;
    }
    if (in.fail()) {
        return LineRead::End;
    }
    // Without eof the line end was read and counted as well.
    const auto length = static_cast<std::size_t>(in.gcount()) - (in.eof() ? 0 : 1);
    line = std::string_view(buffer.data(), length);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line.size() > kMaxRequestLine ? LineRead::TooLong : LineRead::Line;
}

std::string ErrorObject(std::string_view message) {
    return R"({"error":)" + Quoted(message) + '}';
}

} // namespace

bool AnswerBatchLine(std::string_view line, bool lenientByDefault, std::string& answer) {
    try {
        const auto outcome = ComputeSignature(ParseBatchRequest(line, lenientByDefault));
        if (const auto* refusal = std::get_if<StrictRefusal>(&outcome)) {
            answer = ErrorObject(refusal->message);
            return false;
        }
        answer = FormatJson(std::get<SignatureResult>(outcome));
        return true;
    } catch (const BadRequest& error) {
        answer = ErrorObject(error.what());
    }
    return false;
}

int RunBatch(std::istream& in, std::ostream& out, bool lenientByDefault) {
    const std::string tooLong = ErrorObject("the request line is longer than " +
                                            std::to_string(kMaxRequestLine) + " bytes");
    std::vector<char> buffer(kMaxRequestLine + 2);
    bool allAnswered = true;
    std::string_view line;
    std::string answer;
    for (LineRead read; out && (read = ReadRequestLine(in, buffer, line)) != LineRead::End;) {
        if (read == LineRead::TooLong) {
            allAnswered = false;
            out << tooLong << '\n';
            continue;
        }
        allAnswered &= AnswerBatchLine(line, lenientByDefault, answer);
        out << answer << '\n';
    }
    return allAnswered ? kExitOk : kExitBatchLineFailed;
}
