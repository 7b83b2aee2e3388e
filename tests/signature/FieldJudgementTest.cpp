/*
 * Checks the strict reading of a field text, which sorts it into one of four verdicts instead of
 * converting whatever it can. A hand-written table fixes the edge cases, and generated texts are
 * then compared with the reference model for every field of every tab. Both tests give each text
 * to the UTF-16 and the UTF-8 form of `JudgeFieldText`, which must agree. The tests share `Rule`,
 * which finds the rule of a field by tab and field name.
 */
#include "signature/FieldJudgement.h"

#include "FakeWindow.h"
#include "signature/SignatureLayouts.h"
#include "support/SignatureReference.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Both lookups are dereferenced at once, so the names must be those of an existing tab and field.
const FieldRule& Rule(std::string_view tab, std::string_view field) {
    return *FindField(*FindLayoutByName(tab), field);
}

struct JudgementCase {
    const char* name;
    const char* tab;
    const char* field;
    // A `std::string` rather than a literal, since some rows build long texts from runs of zeros.
    std::string text;
    FieldVerdict verdict;
    std::int64_t value; ///< checked unless the verdict is NotANumber or OutOfRange
};

// GoogleTest finds this overload by argument type and names the row in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const JudgementCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldJudgementTable : public testing::TestWithParam<JudgementCase> {};

TEST_P(FieldJudgementTable, VerdictAndValue) {
    const JudgementCase& c = GetParam();
    const FieldRule& rule = Rule(c.tab, c.field);
    // `U` widens char by char, so the texts of the table must stay ASCII for the two forms to mean
    // the same.
    for (const FieldJudgement judgement :
         {JudgeFieldText(rule, U(c.text)), JudgeFieldText(rule, std::string_view(c.text))}) {
        EXPECT_EQ(judgement.verdict, c.verdict);
        // A number that is in range but not accepted still carries its value: "-12" as a direction
        // gives NotAccepted with -12.
        if (c.verdict == FieldVerdict::Accepted || c.verdict == FieldVerdict::NotAccepted) {
            EXPECT_EQ(judgement.value, c.value);
        }
    }
}

constexpr auto kAccepted = FieldVerdict::Accepted;
constexpr auto kNotANumber = FieldVerdict::NotANumber;
constexpr auto kOutOfRange = FieldVerdict::OutOfRange;
constexpr auto kNotAccepted = FieldVerdict::NotAccepted;

// The verdicts follow an order: first the whole text must be a number, then it must fit the 32-bit
// type of the field, and only then is it held against the accepted values. So "0x80000000" is out
// of range for the signed cob-id1 but accepted for the unsigned position preset. The
// thousand-digit row shows that a number too big for any integer type still ends as OutOfRange,
// not as NotANumber.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldJudgementTable,
    testing::Values(
        JudgementCase{"Hex", "srdo1", "cob-id1", "0x105", kAccepted, 0x105},
        JudgementCase{"HexUpperDigits", "srdo1", "cob-id1", "0x17F", kAccepted, 0x17F},
        JudgementCase{"Decimal", "srdo1", "refresh-time", "26", kAccepted, 26},
        JudgementCase{"PlusSign", "srdo1", "srvt", "+20", kAccepted, 20},
        JudgementCase{"NegativeNotAccepted", "srdo1", "direction", "-12", kNotAccepted, -12},
        JudgementCase{"ValueNotAccepted", "srdo1", "cob-id1", "0x100", kNotAccepted, 0x100},
        JudgementCase{"BlankBefore", "srdo1", "refresh-time", " 12", kNotANumber, 0},
        JudgementCase{"BlankAfter", "srdo1", "refresh-time", "12 ", kNotANumber, 0},
        JudgementCase{"InnerBlank", "srdo1", "refresh-time", "12 34", kNotANumber, 0},
        JudgementCase{"Empty", "srdo1", "direction", "", kNotANumber, 0},
        JudgementCase{"PrefixOnly", "srdo1", "direction", "0x", kNotANumber, 0},
        JudgementCase{"SignBeforePrefix", "position", "preset", "-0x5", kNotANumber, 0},
        JudgementCase{"UpperCaseX", "position", "preset", "0X10", kNotANumber, 0},
        JudgementCase{"HexStopsAtG", "position", "preset", "0x1G", kNotANumber, 0},
        JudgementCase{"SignedMinInRange", "srdo1", "direction", "-2147483648", kNotAccepted,
                      -2147483648LL},
        JudgementCase{"BelowSignedMin", "srdo1", "direction", "-2147483649", kOutOfRange, 0},
        JudgementCase{"SignedFieldAboveInt32", "srdo1", "cob-id1", "0x80000000", kOutOfRange, 0},
        JudgementCase{"UnsignedAboveInt32", "position", "preset", "0x80000000", kAccepted,
                      0x80000000LL},
        JudgementCase{"UnsignedMax", "speed", "preset", "4294967295", kAccepted, 4294967295LL},
        JudgementCase{"AboveUnsignedMax", "speed", "preset", "4294967296", kOutOfRange, 0},
        JudgementCase{"UnsignedMinusZero", "position", "preset", "-0", kAccepted, 0},
        // The window turns these into 4294967295 and 1; a strict run must not.
        JudgementCase{"UnsignedMinusOne", "position", "preset", "-1", kOutOfRange, 0},
        JudgementCase{"UnsignedWrapsToOne", "position", "preset", "-4294967295", kOutOfRange, 0},
        JudgementCase{"UnsignedFarBelowZero", "position", "preset", "-4294967296", kOutOfRange, 0},
        // The window reads only 69 characters; the judgement reads them all.
        JudgementCase{"ZeroPadded70Characters", "srdo1", "refresh-time",
                      std::string(67, '0') + "026", kAccepted, 26},
        JudgementCase{"ZeroPaddedHex", "srdo1", "cob-id1", "0x" + std::string(100, '0') + "105",
                      kAccepted, 0x105},
        JudgementCase{"JunkAfter69Characters", "srdo1", "refresh-time",
                      std::string(67, '0') + "25" + "junk", kNotANumber, 0},
        JudgementCase{"ThousandDigits", "position", "preset", "1" + std::string(1000, '0'),
                      kOutOfRange, 0}),
    [](const auto& info) { return info.param.name; });

/// Whole texts of every length: zero runs pad numbers past the window's 69 characters, and the
/// alphabet mixes signs, blanks, letters and digits that are not ASCII.
std::u16string RandomWholeText(std::mt19937& random) {
    // The prefixes "-0x" and " " make texts that a strict reading refuses even when good digits
    // follow.
    static constexpr std::u16string_view prefixes[] = {u"", u"0x", u"-", u"+", u" ", u"-0x"};
    static constexpr std::u16string_view bodies[] = {
        u"0",   u"1",          u"5",          u"9", u"a", u"F",      u"20",     u"100",
        u"257", u"4294967295", u"2147483648", u"x", u" ", u"\u00A0", u"\uFF10", u"-"};
    std::u16string text(prefixes[random() % std::size(prefixes)]);
    // A third of the texts get up to 119 zeros here; the others get none.
    text.append(random() % 3 == 0 ? random() % 120 : 0, u'0');
    for (std::size_t parts = random() % 4; parts > 0; --parts) {
        // The first ten bodies are made of hexadecimal digits only. Three draws in four stay among
        // them, so that many texts remain numbers; the fourth may also pick blanks, signs or
        // digits outside ASCII. Bodies are joined, so "0x", "F" and "20" make 0xF20.
        const std::size_t digits = random() % 4 == 0 ? std::size(bodies) : 10;
        text += bodies[random() % digits];
    }
    return text;
}

TEST(FieldJudgement, AgreesWithReferenceOnGeneratedTextsOfEveryField) {
    // The fixed seed repeats the same texts on each run, so the number after "#" in a failure is
    // enough to find the text again.
    std::mt19937 random(1618);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string text = RandomWholeText(random);
        for (const reference::Tab& tab : reference::Tabs()) {
            for (const reference::Field& field : tab.fields) {
                const reference::StrictReading expected =
                    reference::ReadStrictly(text, field.isUnsigned);
                FieldVerdict verdict = kNotANumber;
                if (expected.isNumber) {
                    // Range comes before acceptance, because the model's value is only meaningful
                    // to `accepts` once it is known to fit the field.
                    verdict = !expected.inRange               ? kOutOfRange
                              : field.accepts(expected.value) ? kAccepted
                                                              : kNotAccepted;
                }
                // The text as the window holds it, and as a request or an argument gives it.
                const FieldRule& rule = Rule(tab.name, field.name);
                for (const FieldJudgement judgement :
                     {JudgeFieldText(rule, text), JudgeFieldText(rule, reference::Utf8(text))}) {
                    ASSERT_EQ(judgement.verdict, verdict)
                        << tab.name << " " << field.name << " #" << i;
                    // Holds for accepted and refused values alike, as in the table test: being in
                    // range is enough for the value to count.
                    if (expected.inRange) {
                        ASSERT_EQ(judgement.value, expected.value) << field.name << " #" << i;
                    }
                }
            }
        }
    }
}

} // namespace
