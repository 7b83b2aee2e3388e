#include "PlainRequest.h"

#include "JsonText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

/// More fields than any tab has: such a line gives a field twice or an unknown one.
constexpr std::size_t kMostFields = 8;

/// The name and text of one field as the line gives it.
struct GivenField {
    std::string_view name;
    std::string_view text;
};

/// A cursor over the line that takes the tokens of the plain form and nothing else.
class PlainLine {
public:
    explicit PlainLine(std::string_view line) : at_(line.data()), end_(line.data() + line.size()) {}

    /// The character, after blanks.
    bool Take(char c) {
        SkipBlanks();
        if (at_ == end_ || *at_ != c) {
            return false;
        }
        ++at_;
        return true;
    }

    /// The word, after blanks: true or false.
    bool TakeWord(std::string_view word) {
        SkipBlanks();
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    /// A string, after blanks, of characters that stand for themselves. An escape, a control
    /// character (which JSON forbids) or anything beyond ASCII (which must be valid UTF-8) ends
    /// the plain form.
    bool TakeString(std::string_view& text) {
        if (!Take('"')) {
            return false;
        }
        const char* start = at_;
        while (at_ != end_ && IsPlainJsonByte(*at_)) {
            ++at_;
        }
        if (at_ == end_ || *at_ != '"') {
            return false;
        }
        text = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        return true;
    }

    /// Nothing but blanks left.
    bool AtEnd() {
        SkipBlanks();
        return at_ == end_;
    }

private:
    /// JSON's four blanks; a line holds no "\n", but a "\r" may stand anywhere.
    void SkipBlanks() {
        while (at_ != end_ && static_cast<unsigned char>(*at_) <= ' ' &&
               (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n')) {
            ++at_;
        }
    }

    const char* at_;
    const char* end_;
};

/// The fields object: {"name":"text",...}, with at most kMostFields fields.
bool TakeFields(PlainLine& line, std::array<GivenField, kMostFields>& fields, std::size_t& count) {
    if (!line.Take('{')) {
        return false;
    }
    if (line.Take('}')) {
        return true;
    }
    do {
        if (count == fields.size()) {
            return false;
        }
        GivenField& field = fields[count++];
        if (!line.TakeString(field.name) || !line.Take(':') || !line.TakeString(field.text)) {
            return false;
        }
    } while (line.Take(','));
    return line.Take('}');
}

/// The tab's rule for each field given, each rule once.
bool FindFields(std::span<const GivenField> fields, SignatureRequest& request) {
    std::uint32_t given = 0;
    for (const GivenField& field : fields) {
        const FieldRule* rule = FindField(*request.layout, field.name);
        if (rule == nullptr) {
            return false;
        }
        const auto bit = std::uint32_t{1} << (rule - request.layout->fields.data());
        if ((given & bit) != 0) {
            return false;
        }
        given |= bit;
        request.texts.emplace_back(rule, field.text);
    }
    return true;
}

/// What a request line has given so far; each key may come once.
struct PlainMembers {
    std::string_view tab;
    bool tabGiven = false;
    bool fieldsGiven = false;
    bool lenientGiven = false;
    bool lenient = false;
    std::array<GivenField, kMostFields> fields;
    std::size_t fieldCount = 0;
};

/// One "key": value of the request; false for a key that is unknown or given twice, or a value
/// of the wrong kind.
bool TakeMember(PlainLine& line, PlainMembers& members) {
    std::string_view key;
    if (!line.TakeString(key) || !line.Take(':')) {
        return false;
    }
    if (key == "tab" && !members.tabGiven) {
        members.tabGiven = line.TakeString(members.tab);
        return members.tabGiven;
    }
    if (key == "fields" && !members.fieldsGiven) {
        members.fieldsGiven = true;
        return TakeFields(line, members.fields, members.fieldCount);
    }
    if (key == "lenient" && !members.lenientGiven) {
        members.lenientGiven = true;
        members.lenient = line.TakeWord("true");
        return members.lenient || line.TakeWord("false");
    }
    return false;
}

} // namespace

bool ReadPlainRequest(std::string_view text, bool lenientByDefault, SignatureRequest& request) {
    PlainLine line(text);
    PlainMembers members;
    members.lenient = lenientByDefault;
    if (!line.Take('{')) {
        return false;
    }
    do {
        if (!TakeMember(line, members)) {
            return false;
        }
    } while (line.Take(','));
    if (!line.Take('}') || !line.AtEnd() || !members.tabGiven) {
        return false;
    }
    request.layout = FindLayoutByName(members.tab);
    request.texts.clear();
    request.lenient = members.lenient;
    return request.layout != nullptr &&
           FindFields(std::span(members.fields).first(members.fieldCount), request);
}
