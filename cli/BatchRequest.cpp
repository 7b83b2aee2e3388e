#include "BatchRequest.h"

#include "JsonText.h"

#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

/// '"tab" must be one of srdo1, srdo2, position, speed', from the table of signatures.
std::string TabRule() {
    std::string rule = R"("tab" must be one of )";
    for (const SignatureLayout& layout : SignatureLayouts) {
        rule +=
            std::string(&layout == SignatureLayouts.data() ? "" : ", ") + std::string(layout.name);
    }
    return rule;
}

constexpr std::string_view kFieldsRule = R"("fields" must be an object of texts)";
constexpr std::string_view kLenientRule = R"("lenient" must be true or false)";
/// The keys a request may give, each once.
constexpr std::array<std::string_view, 3> kRequestKeys{"tab", "fields", "lenient"};

/// The kinds of JSON value a request tells apart.
enum class ValueKind { String, Boolean, Object, Other };

/// Collects a request from nlohmann's parse events. The first thing that cannot be part of a
/// request is kept as the error and everything after it only parsed, so that a line that is not
/// JSON at all still reads as such.
class RequestReader : public nlohmann::json_sax<json> {
public:
    bool null() override { return Value(ValueKind::Other); }
    bool boolean(bool flag) override { return Value(ValueKind::Boolean, {}, flag); }
    bool number_integer(number_integer_t) override { return Value(ValueKind::Other); }
    bool number_unsigned(number_unsigned_t) override { return Value(ValueKind::Other); }
    bool number_float(number_float_t, const string_t&) override { return Value(ValueKind::Other); }
    bool string(string_t& text) override { return Value(ValueKind::String, text); }
    bool binary(binary_t&) override { return Value(ValueKind::Other); }
    bool start_object(std::size_t) override { return Value(ValueKind::Object); }
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t) override { return Value(ValueKind::Other); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        syntaxError_ = std::string("not valid JSON: ") + error.what();
        return false;
    }

    /// The request, once the whole line has been parsed, with its texts moved to `texts`; throws
    /// BadRequest otherwise.
    SignatureRequest Request(bool lenientByDefault, std::vector<std::string>& texts);

private:
    /// Where the parser stands: before the request object, in it, in its "fields" object, or
    /// past it.
    enum class Level { Line, Request, Fields, Done };

    bool Value(ValueKind kind, std::string_view text = {}, bool flag = false);
    void RequestValue(ValueKind kind, std::string_view text, bool flag);
    void Fail(std::string message) {
        if (!error_) {
            error_ = std::move(message);
        }
    }

    Level level_ = Level::Line;
    std::string key_;
    std::array<bool, kRequestKeys.size()> keyGiven_{};
    std::optional<std::string> tab_;
    std::optional<bool> lenient_;
    std::vector<std::pair<std::string, std::string>> fields_;
    std::set<std::string, std::less<>> fieldNames_;
    std::optional<std::string> error_;
    std::optional<std::string> syntaxError_;
};

bool RequestReader::Value(ValueKind kind, std::string_view text, bool flag) {
    if (error_) {
        return true;
    }
    if (level_ == Level::Line && kind != ValueKind::Object) {
        Fail("a request must be a JSON object");
    } else if (level_ == Level::Line) {
        level_ = Level::Request;
    } else if (level_ == Level::Request) {
        RequestValue(kind, text, flag);
    } else if (level_ == Level::Fields && kind != ValueKind::String) {
        Fail("the text of " + fields_.back().first + " must be a JSON string");
    } else if (level_ == Level::Fields) {
        fields_.back().second = text;
    }
    return true;
}

void RequestReader::RequestValue(ValueKind kind, std::string_view text, bool flag) {
    if (key_ == "tab" && kind == ValueKind::String) {
        tab_ = text;
    } else if (key_ == "lenient" && kind == ValueKind::Boolean) {
        lenient_ = flag;
    } else if (key_ == "fields" && kind == ValueKind::Object) {
        level_ = Level::Fields;
    } else {
        Fail(key_ == "tab"       ? TabRule()
             : key_ == "lenient" ? std::string(kLenientRule)
                                 : std::string(kFieldsRule));
    }
}

bool RequestReader::key(string_t& name) {
    if (error_) {
        return true;
    }
    if (level_ == Level::Fields) {
        if (!fieldNames_.insert(name).second) {
            Fail("field " + name + " given twice");
        }
        fields_.emplace_back(name, std::string());
        return true;
    }
    const auto* known = std::ranges::find(kRequestKeys, name);
    if (known == kRequestKeys.end()) {
        Fail("unexpected key " + Quoted(name));
    } else if (std::exchange(keyGiven_[static_cast<std::size_t>(known - kRequestKeys.begin())],
                             true)) {
        Fail("key " + Quoted(name) + " given twice");
    }
    key_ = name;
    return true;
}

bool RequestReader::end_object() {
    if (!error_) {
        level_ = level_ == Level::Fields ? Level::Request : Level::Done;
    }
    return true;
}

SignatureRequest RequestReader::Request(bool lenientByDefault, std::vector<std::string>& texts) {
    if (syntaxError_) {
        throw BadRequest(*syntaxError_);
    }
    if (error_) {
        throw BadRequest(*error_);
    }
    if (!tab_) {
        throw BadRequest(TabRule());
    }
    SignatureRequest request{.layout = FindLayoutByName(*tab_),
                             .texts = {},
                             .lenient = lenient_.value_or(lenientByDefault)};
    if (request.layout == nullptr) {
        throw BadRequest("unknown tab " + Quoted(*tab_));
    }
    // Room for every text at once, so that none moves once the request views it.
    texts.clear();
    texts.reserve(fields_.size());
    for (auto& [name, text] : fields_) {
        const FieldRule* rule = FindField(*request.layout, name);
        if (rule == nullptr) {
            throw BadRequest("unknown field " + Quoted(name) + " for " +
                             std::string(request.layout->name));
        }
        request.texts.emplace_back(rule, texts.emplace_back(std::move(text)));
    }
    return request;
}

} // namespace

SignatureRequest ParseBatchRequest(std::string_view line, bool lenientByDefault,
                                   std::vector<std::string>& texts) {
    // The parser would take a NUL byte for the end of the line and ignore what follows it.
    if (line.find('\0') != std::string_view::npos) {
        throw BadRequest("a request line must not hold a NUL byte");
    }
    RequestReader reader;
    json::sax_parse(line, &reader);
    return reader.Request(lenientByDefault, texts);
}
