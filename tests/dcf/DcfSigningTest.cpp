/*
 * Edits the text of a correctly signed sensor DCF, signs it and pins down what signing may change.
 * Most tests take the same path: SignedFile gives the text, Replaced or WithoutSection alters a
 * spot in it, Signed parses and signs it, and the outcome, the list of changes and the joined text
 * are compared. The edits are literal, often with line ends, so they depend on the exact bytes of
 * SignedFile. The table of edits at the end goes through SignThenCheck instead, which tests one
 * property they all share.
 */
#include "dcf/DcfSigning.h"

#include "DcfFixture.h"
#include "support/SignedFileProperty.h"

#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Splits at LF only and keeps the CR: "a\r\nb\r\n" gives "a\r" and "b\r", so a lost CR shows up as
// a differing line. A final LF adds no empty line. A text with lone CRs would come back as a
// single line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The parsed document ends with this function, while callers join and check the signed text
// afterwards, so the result must not refer into the document. The callers here leave nodeId out.
DcfSigning Signed(const std::string& text, std::optional<int> nodeId = std::nullopt) {
    const DcfDocument document(text);
    return SignDcf(document, nodeId);
}

/// After a change of parameters, signing changes the signature lines and not one byte more, and
/// the result checks out.
TEST(DcfSigning, ChangedParameters_OnlySignatureLinesDifferAndCheckOk) {
    // 0x102 belongs to the first SRDO and the preset is covered by both 61FF signatures, so the
    // two edits put three of the four signatures out of date. 13FFsub2 covers neither value, and
    // its line has to stay.
    std::string text = Replaced(SignedFile(), "ParameterValue=0x102", "ParameterValue=0x104");
    text = Replaced(text, "ParameterValue=0x12345678", "ParameterValue=0x00ABCDEF");
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    ASSERT_EQ(signing.changes.size(), 3u);
    EXPECT_EQ(signing.changes[0].entry, "13FFsub1");
    // The change reports what the file held, here the signature made for the old value 0x102.
    EXPECT_EQ(signing.changes[0].before, "0x4A1E");

    const auto before = Lines(text);
    const std::string signedText = signing.text.Joined();
    const auto after = Lines(signedText);
    // The loop compares by position, so both lists need the same length; an added or dropped line
    // would also shift the lines after it and make them all look changed.
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            differing.push_back(after[i]);
        }
    }
    ASSERT_EQ(differing.size(), 3u);
    // The differences come in file order. "1=" is the compact key of 13FFsub1; since the next
    // difference is already a ParameterValue line, key "2=" behind it was left alone.
    EXPECT_TRUE(differing[0].starts_with("1=0x")) << differing[0];
    EXPECT_TRUE(differing[1].starts_with("ParameterValue=0x")) << differing[1];
    EXPECT_TRUE(differing[2].ends_with("\r"));
    for (const DcfSignatureCheck& check : Checked(signing.text.Joined())) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name;
    }
}

/// A signature stored only as DefaultValue, or as the value a compact array gives every sub-index
/// it leaves out: the change names that value, as check shows it stored.
TEST(DcfSigning, SignatureGivenElsewhere_ChangeNamesThatValue) {
    std::string text =
        Replaced(SignedFile(), "PDOMapping=0\r\nParameterValue=0xBB6D\r\n", "PDOMapping=0\r\n");
    text = Replaced(text, "2=0xB5BA\r\n", "");
    EXPECT_EQ(Checked(text)[0].stored, 0x4A1E);
    EXPECT_EQ(Checked(text)[1].stored, 0);
    EXPECT_EQ(Checked(text)[2].stored, 0);
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    std::vector<std::string> befores;
    for (const DcfChange& change : signing.changes) {
        befores.push_back(change.entry + ": " + change.before);
    }
    // Comparing the whole list also shows that 13FFsub1 and 61FFsub2, whose stored values were
    // left in place, are not rewritten.
    EXPECT_EQ(befores, (std::vector<std::string>{"13FFsub2: 0 (DefaultValue)",
                                                 "61FFsub1: 0 (DefaultValue)"}));
}

TEST(DcfSigning, CorrectFile_NothingToWrite) {
    const DcfSigning signing = Signed(SignedFile());
    EXPECT_EQ(signing.outcome, DcfSigning::Outcome::AlreadyCorrect);
    EXPECT_TRUE(signing.changes.empty());
}

TEST(DcfSigning, RefusedOrIncompleteTab_NothingWritten) {
    // The first text holds a value the check refuses, the second lacks a section the signature
    // needs. Either fault stops the whole file: signatures that could still be computed are not
    // handed out, so no half-signed text can be saved.
    for (const std::string& text :
         {Replaced(SignedFile(), "ParameterValue=0x112", "ParameterValue=0x113"),
          WithoutSection(SignedFile(), "6101sub5")}) {
        const DcfSigning signing = Signed(text);
        EXPECT_EQ(signing.outcome, DcfSigning::Outcome::Refused);
        EXPECT_TRUE(signing.text.empty());
        EXPECT_FALSE(signing.message.empty());
    }
}

/// A tab the file configures needs its signature entry; the tool never adds objects.
TEST(DcfSigning, NoEntryForTheSignature_Refused) {
    // Signing may add a value, even a whole [13FFValue] list, but not the section that declares an
    // entry. The case StoredSignatureSectionWithoutKeys below is the near neighbour: there the
    // header is left, and signing goes ahead.
    const DcfSigning signing = Signed(WithoutSection(SignedFile(), "61FFsub2"));
    EXPECT_EQ(signing.outcome, DcfSigning::Outcome::Refused);
    EXPECT_EQ(signing.message, "the file has no entry 61FFsub2; it is not added");
}

/// Where the file keeps no value yet, the value gets a line of its own in the file's style.
TEST(DcfSigning, MissingValues_AddedInTheFilesForm) {
    // Takes out the compact list with the blank line before it, then the value line of 61FFsub1.
    // No covered parameter changes, so signing has to arrive at the same numbers, and the expected
    // texts can spell them out.
    std::string text = Replaced(SignedFile(),
                                "\r\n[13FFValue]\r\nNrOfEntries=2\r\n1=0x4A1E\r\n"
                                "2=0xB5BA\r\n",
                                "");
    text = Replaced(text, "PDOMapping=0\r\nParameterValue=0xBB6D\r\n", "PDOMapping=0\r\n");
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    // The rebuilt list stands between blank lines, with CRLF throughout and a count that matches
    // its two keys.
    EXPECT_NE(signing.text.Joined().find(
                  "PDOMapping=0\r\n\r\n[13FFValue]\r\nNrOfEntries=2\r\n1=0x4A1E\r\n"
                  "2=0xB5BA\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(signing.text.Joined().find("PDOMapping=0\r\nParameterValue=0xBB6D\r\n"),
              std::string::npos);
    for (const DcfSignatureCheck& check : Checked(signing.text.Joined())) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name;
    }
}

/// In a file whose lines end in a lone CR, an added value is a line like the others.
TEST(DcfSigning, MissingValueInALoneCrFile_AddedWithoutABlankLine) {
    std::string text;
    // The value line is cut out first, while the CRLF in the search text still matches; dropping
    // each LF then leaves a lone CR as the line end.
    for (const char c :
         Replaced(SignedFile(), "PDOMapping=0\r\nParameterValue=0xBB6D\r\n", "PDOMapping=0\r\n")) {
        if (c != '\n') {
            text += c;
        }
    }
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    // The first CR ends the added line, the second is the blank line that already stood before
    // [61FFsub2]. A third CR would be a blank line too many, an LF a line end foreign to the file.
    EXPECT_NE(signing.text.Joined().find("PDOMapping=0\rParameterValue=0xBB6D\r\r[61FFsub2]"),
              std::string::npos);
}

/// A compact array's value is replaced where it stands, however its key writes the sub-index; no
/// key is added beside it and the count of keys stays.
TEST(DcfSigning, CompactKeyWrittenOtherwise_ReplacedWhereItStands) {
    const std::string text = Replaced(SignedFile(), "1=0x4A1E", "01=0x1111");
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    // Expected is the original file with the one character "1" of that key turned into "01", so
    // 01=0x1111 has to become 01=0x4A1E. Comparing the full text also catches a changed
    // NrOfEntries or a second key.
    EXPECT_EQ(signing.text.Joined(), SignedFile().replace(SignedFile().find("1=0x4A1E"), 1, "01"));
}

TEST(DcfSigning, CompactCountFollowsTheKeys) {
    // The file's count was wrong already; with the key added it is the count of keys again.
    std::string text = Replaced(SignedFile(), "NrOfEntries=2\r\n1=0x4A1E\r\n2=0xB5BA\r\n",
                                "NrOfEntries=7\r\n1=0x4A1E\r\n");
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    // The count is taken from the keys, not carried on from the old number: keys 1 and 2 give 2,
    // where adding one to 7 would give 8.
    EXPECT_NE(signing.text.Joined().find("NrOfEntries=2\r\n1=0x4A1E\r\n2=0xB5BA\r\n"),
              std::string::npos);
    EXPECT_EQ(Signed(signing.text.Joined()).outcome, DcfSigning::Outcome::AlreadyCorrect);
}

TEST(DcfSigning, UnreliableEntries_RefusedAndNothingWritten) {
    // A compact key without a value, a compact size that is no number, and a section given twice.
    // An unreadable ParameterValue is treated differently: the case StoredSignatureNotANumber
    // below is signed over.
    for (const std::string& text : {Replaced(SignedFile(), "1=0x4A1E", "1="),
                                    Replaced(SignedFile(), "CompactSubObj=64", "CompactSubObj=x"),
                                    SignedFile() + "[61FFsub1]\r\nParameterValue=0x1\r\n"}) {
        const DcfSigning signing = Signed(text);
        EXPECT_EQ(signing.outcome, DcfSigning::Outcome::Refused);
        EXPECT_TRUE(signing.text.empty());
    }
}

/// Two values for one place would corrupt the file: the rewrite refuses them as the caller's
/// fault.
TEST(DcfRewrite, TwoWritesOfOnePlace_InternalError) {
    const DcfDocument document(SignedFile());
    const ObjectEntry preset{ObjectIndex::kPresetValue, SubIndex::kPreset};
    // Both writes name the same entry with different values, so neither can be preferred. A faulty
    // file is reported as Refused; this is a broken precondition of the call and throws.
    const DcfEntryWrite writes[] = {{preset, 1, "0x1"}, {preset, 2, "0x2"}};
    EXPECT_THROW(RewriteEntries(document, writes, 5), std::logic_error);
}

// One edit of the signed file. The name also ends the name of the generated test, so it has to be
// unique and free of spaces and punctuation.
struct PropertyCase {
    const char* name;
    std::function<std::string(std::string)> edit;
};

// GoogleTest finds this through the namespace of PropertyCase, so it has to stay beside the type;
// without it a failing case is printed as raw bytes.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

class SignThenCheck : public testing::TestWithParam<PropertyCase> {};

/// Whatever sign writes checks ok, signs again to nothing and differs only in the values it names.
TEST_P(SignThenCheck, SignedFileChecksOkAndOnlyNamedValuesDiffer) {
    const std::string text = GetParam().edit(SignedFile());
    const DcfDocument document(text);
    const DcfSigning signing = SignDcf(document, std::nullopt);
    // Each edit has to leave something to sign: one that signing refuses or finds already correct
    // fails here, before the property is looked at.
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    EXPECT_EQ(signed_file_property::Violation(text, signing, CheckDcf(document), std::nullopt), "");
}

// Expects CRLF text, where the CR remains as the line end; lines that end in a bare LF would run
// together.
std::string WithLoneCarriageReturns(std::string text) {
    std::string result;
    for (const char c : text) {
        if (c != '\n') {
            result += c;
        }
    }
    return result;
}

// Some cases change a parameter and so put a signature out of date, the others damage or remove a
// stored signature and leave its parameters alone.
INSTANTIATE_TEST_SUITE_P(
    Files, SignThenCheck,
    testing::Values(PropertyCase{"ChangedPreset",
                                 [](std::string text) {
                                     return Replaced(std::move(text), "ParameterValue=0x12345678",
                                                     "ParameterValue=0x10");
                                 }},
                    PropertyCase{"CompactKeyWithLeadingZero",
                                 [](std::string text) {
                                     // The key needs its odd spelling and the value has to be
                                     // wrong; with 0x4A1E kept there would be nothing to sign.
                                     return Replaced(std::move(text), "1=0x4A1E", "001=0x0");
                                 }},
                    PropertyCase{"CompactValueMissing",
                                 [](std::string text) {
                                     return Replaced(std::move(text), "2=0xB5BA\r\n", "");
                                 }},
                    PropertyCase{"StoredSignatureNotANumber",
                                 [](std::string text) {
                                     return Replaced(std::move(text), "ParameterValue=0x5806",
                                                     "ParameterValue=garbage ; to do");
                                 }},
                    PropertyCase{"StoredSignatureMissing",
                                 [](std::string text) {
                                     return Replaced(std::move(text),
                                                     "PDOMapping=0\r\nParameterValue=0xBB6D\r\n",
                                                     "PDOMapping=0\r\n");
                                 }},
                    PropertyCase{"StoredSignatureSectionWithoutKeys",
                                 [](std::string text) {
                                     // The search text spans the keys of 61FFsub2, so its header
                                     // stays behind without them.
                                     return Replaced(std::move(text),
                                                     "ParameterName=Speed configuration "
                                                     "signature\r\nObjectType=0x7\r\nDataType="
                                                     "0x0006\r\nAccessType=rw\r\nDefaultValue="
                                                     "0\r\nPDOMapping=0\r\nParameterValue=0x5806"
                                                     "\r\n",
                                                     "");
                                 }},
                    PropertyCase{"LoneCarriageReturns",
                                 [](std::string text) {
                                     // A change of line ends alone puts no signature out of date,
                                     // so a parameter is changed as well.
                                     return WithLoneCarriageReturns(
                                         Replaced(std::move(text), "ParameterValue=0x102",
                                                  "ParameterValue=0x104"));
                                 }}),
    [](const auto& info) { return info.param.name; });

} // namespace
