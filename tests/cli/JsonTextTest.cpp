// The writer of the one-signature and --batch answers: whatever room an answer is given, it comes
// out whole behind what the string held, and nothing is written past the string.

#include "cli/JsonText.h"

#include <gtest/gtest.h>

namespace {

/// Each kind of piece once, the quoted text with a control character, a quote and a byte that is
/// not UTF-8.
void WriteAnswer(AnswerWriter& json) {
    const std::uint8_t record[] = {0x01, 0xAB, 0xFF};
    json << R"({"text":)";
    json.Quoted("a\x01\"\xFF");
    json << R"(,"value":)" << std::int64_t{-9223372036854775807 - 1} << R"(,"hex":")"
         << std::u16string_view(u"0x4A1E \u00E4") << R"(","record":")";
    json.HexPairs(record);
    json << '"' << '}';
}

const std::string kAnswer = R"({"text":"a\u0001\")"
                            "\xEF\xBF\xBD"
                            R"(","value":-9223372036854775808,"hex":"0x4A1E )"
                            "\xC3\xA4"
                            R"(","record":"01 AB FF"})";

struct RoomCase {
    const char* name;
    /// The room made, less the answer's length.
    std::ptrdiff_t spare;
};

void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerRoom : public testing::TestWithParam<RoomCase> {};

TEST_P(AnswerRoom, AnswerWholeBehindWhatWasThere) {
    std::string out = "earlier answer\n";
    const std::size_t room = kAnswer.size() + static_cast<std::size_t>(GetParam().spare);
    AnswerWriter json(out, room);
    WriteAnswer(json);
    json.Finish();
    EXPECT_EQ(out, "earlier answer\n" + kAnswer);
}

INSTANTIATE_TEST_SUITE_P(Rooms, AnswerRoom,
                         testing::Values(RoomCase{"ToSpare", 100}, RoomCase{"ToTheEdge", 0},
                                         RoomCase{"OneByteShort", -1},
                                         RoomCase{"None",
                                                  -static_cast<std::ptrdiff_t>(kAnswer.size())}),
                         [](const auto& info) { return info.param.name; });

/// A text of control characters takes the most room a quoted text may: all of it, to its edge.
TEST(AnswerWriter, QuotedTextFillsItsMostRoom) {
    const std::string text(1000, '\x1F');
    std::string out;
    AnswerWriter json(out, MostQuotedBytes(text.size()));
    json.Quoted(text);
    json.Finish();
    std::string expected = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        expected += "\\u001f";
    }
    EXPECT_EQ(out, expected + '"');
    EXPECT_EQ(out.size(), MostQuotedBytes(text.size()));
}

} // namespace
