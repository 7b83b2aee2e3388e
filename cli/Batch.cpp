#include "Batch.h"

#include "CommandLine.h"
#include "JsonText.h"
#include "ResultText.h"

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

namespace {

using nlohmann::json;

/// A request line that cannot be answered; its message becomes the error object.
struct BadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const SignatureLayout& LayoutOf(const json& request) {
    const auto tab = request.find("tab");
    if (tab == request.end() || !tab->is_string()) {
        throw BadRequest(R"("tab" must be one of srdo1, srdo2, position, speed)");
    }
    const SignatureLayout* layout = FindLayoutByName(tab->get_ref<const std::string&>());
    if (layout == nullptr) {
        throw BadRequest("unknown tab " + Quoted(tab->get<std::string>()));
    }
    return *layout;
}

void AddFields(const json& fields, SignatureRequest& request) {
    if (!fields.is_object()) {
        throw BadRequest(R"("fields" must be an object of texts)");
    }
    for (const auto& [name, text] : fields.items()) {
        const FieldRule* rule = FindField(*request.layout, name);
        if (rule == nullptr) {
            throw BadRequest("unknown field " + Quoted(name) + " for " +
                             std::string(request.layout->name));
        }
        if (!text.is_string()) {
            throw BadRequest("the text of " + name + " must be a JSON string");
        }
        request.texts.emplace_back(rule, text.get<std::string>());
    }
}

SignatureRequest ParseRequest(const std::string& line, bool lenientByDefault) {
    const json request = json::parse(line);
    if (!request.is_object()) {
        throw BadRequest("a request must be a JSON object");
    }
    SignatureRequest parsed{.layout = &LayoutOf(request), .texts = {}, .lenient = lenientByDefault};
    for (const auto& [key, value] : request.items()) {
        if (key == "fields") {
            AddFields(value, parsed);
        } else if (key == "lenient") {
            if (!value.is_boolean()) {
                throw BadRequest(R"("lenient" must be true or false)");
            }
            parsed.lenient = value.get<bool>();
        } else if (key != "tab") {
            throw BadRequest("unexpected key " + Quoted(key));
        }
    }
    return parsed;
}

std::string ErrorObject(const std::string& message) {
    return R"({"error":)" + Quoted(message) + '}';
}

} // namespace

bool AnswerBatchLine(const std::string& line, bool lenientByDefault, std::string& answer) {
    try {
        const SignatureRequest request = ParseRequest(line, lenientByDefault);
        if (!request.lenient) {
            if (const auto violation = FindStrictViolation(request)) {
                answer = ErrorObject(*violation);
                return false;
            }
        }
        answer = FormatJson(ComputeSignature(request));
        return true;
    } catch (const json::exception& error) {
        answer = ErrorObject(std::string("not valid JSON: ") + error.what());
    } catch (const BadRequest& error) {
        answer = ErrorObject(error.what());
    }
    return false;
}

int RunBatch(std::istream& in, std::ostream& out, bool lenientByDefault) {
    bool allAnswered = true;
    std::string line;
    std::string answer;
    while (std::getline(in, line)) {
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        allAnswered &= AnswerBatchLine(line, lenientByDefault, answer);
        out << answer << '\n';
    }
    return allAnswered ? kExitOk : kExitBatchLineFailed;
}
