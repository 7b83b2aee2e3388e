#include "dcf/DcfSigning.h"

#include "DcfFixture.h"

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

DcfSigning Signed(const std::string& text, std::optional<int> nodeId = std::nullopt) {
    const DcfDocument document(text);
    return SignDcf(document, nodeId);
}

/// After a change of parameters, signing changes the signature lines and not one byte more, and
/// the result checks out.
TEST(DcfSigning, ChangedParameters_OnlySignatureLinesDifferAndCheckOk) {
    std::string text = Replaced(SignedFile(), "ParameterValue=0x102", "ParameterValue=0x104");
    text = Replaced(text, "ParameterValue=0x12345678", "ParameterValue=0x00ABCDEF");
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    ASSERT_EQ(signing.changes.size(), 3u);
    EXPECT_EQ(signing.changes[0].entry, "13FFsub1");
    EXPECT_EQ(signing.changes[0].before, "0x4A1E");

    const auto before = Lines(text);
    const auto after = Lines(signing.text);
    ASSERT_EQ(before.size(), after.size());
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            differing.push_back(after[i]);
        }
    }
    ASSERT_EQ(differing.size(), 3u);
    EXPECT_TRUE(differing[0].starts_with("1=0x")) << differing[0];
    EXPECT_TRUE(differing[1].starts_with("ParameterValue=0x")) << differing[1];
    EXPECT_TRUE(differing[2].ends_with("\r"));
    for (const DcfSignatureCheck& check : Checked(signing.text)) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name;
    }
}

TEST(DcfSigning, CorrectFile_NothingToWrite) {
    const DcfSigning signing = Signed(SignedFile());
    EXPECT_EQ(signing.outcome, DcfSigning::Outcome::AlreadyCorrect);
    EXPECT_TRUE(signing.changes.empty());
}

TEST(DcfSigning, RefusedOrIncompleteTab_NothingWritten) {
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
    const DcfSigning signing = Signed(WithoutSection(SignedFile(), "61FFsub2"));
    EXPECT_EQ(signing.outcome, DcfSigning::Outcome::Refused);
    EXPECT_EQ(signing.message, "the file has no entry 61FFsub2; it is not added");
}

/// Where the file keeps no value yet, the value gets a line of its own in the file's style.
TEST(DcfSigning, MissingValues_AddedInTheFilesForm) {
    std::string text = Replaced(SignedFile(),
                                "\r\n[13FFValue]\r\nNrOfEntries=2\r\n1=0x4A1E\r\n"
                                "2=0xB5BA\r\n",
                                "");
    text = Replaced(text, "PDOMapping=0\r\nParameterValue=0xBB6D\r\n", "PDOMapping=0\r\n");
    const DcfSigning signing = Signed(text);
    ASSERT_EQ(signing.outcome, DcfSigning::Outcome::Signed) << signing.message;
    EXPECT_NE(signing.text.find("PDOMapping=0\r\n\r\n[13FFValue]\r\nNrOfEntries=2\r\n1=0x4A1E\r\n"
                                "2=0xB5BA\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(signing.text.find("PDOMapping=0\r\nParameterValue=0xBB6D\r\n"), std::string::npos);
    for (const DcfSignatureCheck& check : Checked(signing.text)) {
        EXPECT_EQ(check.verdict, DcfVerdict::Ok) << check.layout->name;
    }
}

} // namespace
