/*
 * Holds ReadPlainRequest, the one-pass reading of a request line, to the answers of the full JSON
 * reader. Lines in the plain form go through both ReadPlainRequest and ParseBatchRequest, and the
 * two requests are turned into ReadRequest values to be compared. For the other lines only the
 * return value false is checked, whether they are broken or valid JSON beyond the plain form. A
 * change to the plain form moves a case from one table to the other.
 */
#include "cli/PlainRequest.h"

#include "cli/BatchRequest.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

/// A request as field names and texts, to compare two readings of one line.
struct ReadRequest {
    std::string tab;
    bool lenient;
    // Sorted by field name, so two readings that list the same fields in a different order still
    // compare equal.
    std::map<std::string, std::string> texts;

    explicit ReadRequest(const SignatureRequest& request)
        : tab(request.layout->name), lenient(request.lenient) {
        for (const auto& [rule, text] : request.texts) {
            // On a name already there emplace keeps the first text, so a field listed twice in a
            // request would not show in the comparison.
            texts.emplace(rule->name, text);
        }
    }
    // Compares tab, lenient and texts member by member; a member added to the struct is compared
    // without a change here.
    friend bool operator==(const ReadRequest&, const ReadRequest&) = default;
};

struct PlainCase {
    const char* name;
    // A std::string and not a const char*, as a line may hold a NUL: NulInLine is the 15
    // characters of the object and one NUL, 16 in all.
    std::string line;
};

// GoogleTest prints a parameter through this. The name alone is printed, as a line may hold
// control characters or bytes that are not UTF-8.
void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

/// Lines in the plain form: read in one pass, to the request the full JSON reader reads.
class PlainLines : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainLines, ReadAsTheFullReaderReadsThem) {
    // Both defaults are tried: TabOnly has no "lenient" key and must take the default in both
    // readers, while StrictGiven must come out the same whichever default is passed.
    for (const bool lenientByDefault : {false, true}) {
        SignatureRequest plain;
        // ASSERT and not EXPECT: after a false there is no request to compare, and ReadRequest
        // would follow the layout pointer of a request that was not read.
        ASSERT_TRUE(ReadPlainRequest(GetParam().line, lenientByDefault, plain));
        std::vector<std::string> texts;
        const SignatureRequest full = ParseBatchRequest(GetParam().line, lenientByDefault, texts);
        EXPECT_EQ(ReadRequest(plain), ReadRequest(full));
    }
}

// The names become part of the test names, so they must be unique within the suite and hold no
// blanks or hyphens. DeleteCharacterInText marks the upper edge of ASCII: JSON demands escapes
// only below 0x20, so a bare 0x7F is allowed in a text.
INSTANTIATE_TEST_SUITE_P(
    Lines, PlainLines,
    testing::Values(
        PlainCase{"TabOnly", R"({"tab":"srdo1"})"},
        PlainCase{"EveryKeyInAnyOrder",
                  R"({"lenient":true,"fields":{"srvt":"20","cob-id1":"0x105"},"tab":"srdo2"})"},
        PlainCase{"StrictGiven", R"({"tab":"position","lenient":false})"},
        PlainCase{"EmptyFields", R"({"tab":"speed","fields":{}})"},
        PlainCase{"EveryFieldOfATab",
                  R"({"tab":"speed","fields":{"direction":"8","preset":"1","speed-source":"2",)"
                  R"("integration-time":"200","multiplier":"1","divisor":"1"}})"},
        PlainCase{"BlanksWhereJsonAllowsThem",
                  " \t{ \"tab\" :\t\"srdo1\" ,\r\"fields\" : { \"srvt\" : \"20\" } , "
                  "\"lenient\" : true }\r \t"},
        PlainCase{"TextsOfPrintableAscii", R"({"tab":"position","fields":{"preset":" +0x1F~!/"}})"},
        PlainCase{"EmptyText", R"({"tab":"position","fields":{"preset":""}})"},
        PlainCase{"DeleteCharacterInText",
                  "{\"tab\":\"position\",\"fields\":{\"preset\":\"1\x7F\"}}"}),
    [](const auto& info) { return info.param.name; });

/// Lines the plain reading leaves to the full JSON reader: that reader answers them or gives the
/// reason, in its own words.
class OtherLines : public testing::TestWithParam<PlainCase> {};

TEST_P(OtherLines, LeftToTheFullReader) {
    SignatureRequest plain;
    // Only the return value is pinned; what the request holds after false is left open.
    EXPECT_FALSE(ReadPlainRequest(GetParam().line, false, plain));
}

// Some of these are valid JSON: in EscapeInText the text decodes to 0x10, and Utf8Text holds a
// well-formed letter. UnknownField gives srdo1 a field that the position tab has, so names are
// looked up per tab. ManyFieldsGivenTwice has nine entries but only two names, more entries than
// distinct fields. A tab character is a blank between tokens but not allowed bare inside a text,
// and a form feed is no JSON blank at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, OtherLines,
    testing::Values(
        PlainCase{"Empty", ""}, PlainCase{"Blanks", "  "}, PlainCase{"Array", "[]"},
        PlainCase{"EmptyObject", "{}"}, PlainCase{"NoTab", R"({"fields":{}})"},
        PlainCase{"EscapeInText", R"({"tab":"position","fields":{"preset":"0x1\u0030"}})"},
        PlainCase{"EscapedQuoteInText", R"({"tab":"position","fields":{"preset":"1\""}})"},
        PlainCase{"EscapeInKey", R"({"t\u0061b":"srdo1"})"},
        PlainCase{"EscapeInTab", R"({"tab":"srdo\u0031"})"},
        PlainCase{"EscapedNul", R"({"tab":"position","fields":{"preset":"1\u0000"}})"},
        PlainCase{"LoneSurrogate", R"({"tab":"position","fields":{"preset":"\ud800"}})"},
        PlainCase{"Utf8Text", "{\"tab\":\"position\",\"fields\":{\"preset\":\"1\xC3\xA4\"}}"},
        PlainCase{"InvalidUtf8", "{\"tab\":\"position\",\"fields\":{\"preset\":\"1\xFF\"}}"},
        PlainCase{"ControlCharacterInText",
                  "{\"tab\":\"position\",\"fields\":{\"preset\":\"1\x01\"}}"},
        PlainCase{"TabCharacterInText", "{\"tab\":\"position\",\"fields\":{\"preset\":\"\t1\"}}"},
        PlainCase{"NulInLine", std::string("{\"tab\":\"srdo1\"}\0", 16)},
        PlainCase{"ByteOrderMark", "\xEF\xBB\xBF{\"tab\":\"srdo1\"}"},
        PlainCase{"NumberText", R"({"tab":"srdo1","fields":{"srvt":20}})"},
        PlainCase{"NullText", R"({"tab":"srdo1","fields":{"srvt":null}})"},
        PlainCase{"ObjectText", R"({"tab":"srdo1","fields":{"srvt":{}}})"},
        PlainCase{"FieldsArray", R"({"tab":"srdo1","fields":[]})"},
        PlainCase{"TabNumber", R"({"tab":1})"},
        PlainCase{"LenientString", R"({"tab":"srdo1","lenient":"true"})"},
        PlainCase{"LenientNull", R"({"tab":"srdo1","lenient":null})"},
        PlainCase{"LenientMisspelt", R"({"tab":"srdo1","lenient":tru})"},
        PlainCase{"LenientRunOn", R"({"tab":"srdo1","lenient":truex})"},
        PlainCase{"UnexpectedKey", R"({"tab":"srdo1","fast":true})"},
        PlainCase{"TabTwice", R"({"tab":"srdo1","tab":"srdo1"})"},
        PlainCase{"FieldsTwice", R"({"tab":"srdo1","fields":{},"fields":{}})"},
        PlainCase{"LenientTwice", R"({"tab":"srdo1","lenient":true,"lenient":true})"},
        PlainCase{"FieldTwice", R"({"tab":"srdo1","fields":{"srvt":"20","srvt":"20"}})"},
        PlainCase{"UnknownTab", R"({"tab":"srdo3"})"},
        PlainCase{"UnknownField", R"({"tab":"srdo1","fields":{"preset":"1"}})"},
        PlainCase{"ManyFieldsGivenTwice",
                  R"({"tab":"position","fields":{"preset":"1","direction":"0","preset":"2",)"
                  R"("direction":"8","preset":"3","direction":"0","preset":"4","direction":"8",)"
                  R"("preset":"5"}})"},
        PlainCase{"TrailingComma", R"({"tab":"srdo1",})"},
        PlainCase{"TrailingCommaInFields", R"({"tab":"srdo1","fields":{"srvt":"20",}})"},
        PlainCase{"MissingColon", R"({"tab" "srdo1"})"}, PlainCase{"Unclosed", R"({"tab":"srdo1")"},
        PlainCase{"UnclosedText", R"({"tab":"srdo1)"},
        PlainCase{"UnclosedFields", R"({"tab":"srdo1","fields":{"srvt":"20"})"},
        PlainCase{"TextAfterObject", R"({"tab":"srdo1"}x)"},
        PlainCase{"SecondObject", R"({"tab":"srdo1"}{"tab":"srdo2"})"},
        PlainCase{"FormFeedBlank", "{\"tab\":\"srdo1\"}\f"}),
    [](const auto& info) { return info.param.name; });

} // namespace
