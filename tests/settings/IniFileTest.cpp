/*
 * Pins down how an ini file is parsed and edited, down to the byte. Three parameterized suites
 * cover the text of one integer, the line structure of a file and the exact result of an edit;
 * single tests then cover files that are missing, unwritable or too large. Cases write raw bytes
 * into a fresh folder, act through IniFile and compare the value or the whole file. A read that
 * finds nothing usable returns the caller's default, whereas a write that cannot be done throws
 * and leaves what was there.
 */
#include "settings/IniFile.h"

#include "SettingsFolder.h"

#include <climits>
#include <cstdint>

namespace {

/// A default no case expects as a value, so a wrongly refused text cannot pass unnoticed.
constexpr std::int32_t kDefault = 4711;

struct IntegerCase {
    const char* name;
    const char* valueText;
    std::int32_t expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name;
}

// SettingsFolder is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IniIntegerReading : public SettingsFolder, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerReading, ValueText) {
    const IntegerCase& c = GetParam();
    // The text goes in unchanged, so blanks, tabs and signs in a case reach the parser as written.
    WriteBytes(file, std::string("[Form]\nTop=") + c.valueText + "\n");
    EXPECT_EQ(IniFile(file).ReadInteger("Form", "Top", kDefault), c.expected);
}

// Hex texts are 32-bit patterns: 0XFFFFFFFF is -1 and $80000000 is INT_MIN. A minus in front
// negates the pattern, so -$FFFFFFFF gives 1, and -0x80000000 wraps back to INT_MIN. Leading zeros
// do not count towards the eight digits, but 0x100000000 has nine and gives the default. Decimals
// must fit a signed 32-bit value, so 2147483648 is refused although the same number in hex is not.
// A sign may only stand before the prefix, and blanks are ignored only around the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniIntegerReading,
    testing::Values(
        IntegerCase{"HexPrefix", "0x64", 100}, IntegerCase{"DollarPrefix", "$64", 100},
        IntegerCase{"NegativeHexPrefix", "-0x10", -16},
        IntegerCase{"UpperHexAllOnes", "0XFFFFFFFF", -1},
        IntegerCase{"LowerHexSignedMax", "0x7fffffff", INT_MAX},
        IntegerCase{"HexHighBitIsNegative", "$80000000", INT_MIN},
        IntegerCase{"MinusNegatesPattern", "-$FFFFFFFF", 1},
        IntegerCase{"MinusHighBit", "-0x80000000", INT_MIN}, IntegerCase{"XPrefix", "x1f", 31},
        IntegerCase{"UpperXPrefix", "X1F", 31}, IntegerCase{"PlusBeforeDollar", "+$10", 16},
        IntegerCase{"HexLeadingZerosNotCounted", "0x0000000064", 100},
        IntegerCase{"NineHexDigits", "0x100000000", kDefault},
        IntegerCase{"HexBadDigit", "0x1G", kDefault}, IntegerCase{"HexPrefixOnly", "0x", kDefault},
        IntegerCase{"DollarOnly", "$", kDefault}, IntegerCase{"XOnly", "x", kDefault},
        IntegerCase{"SignAfterPrefix", "0x-5", kDefault},
        IntegerCase{"PrefixAfterDollar", "$0x5", kDefault},
        IntegerCase{"DoublePrefix", "0x$5", kDefault},
        IntegerCase{"SignedMin", "-2147483648", INT_MIN},
        IntegerCase{"SignedMax", "2147483647", INT_MAX},
        IntegerCase{"AboveSignedMax", "2147483648", kDefault},
        IntegerCase{"BelowSignedMin", "-2147483649", kDefault},
        IntegerCase{"HugeDecimal", "99999999999999999999999", kDefault},
        IntegerCase{"DecimalLeadingZeros", "000000064", 64}, IntegerCase{"PlusSign", "+5", 5},
        IntegerCase{"MinusZero", "-0", 0}, IntegerCase{"BlanksAround", " 5 ", 5},
        IntegerCase{"TabsAround", "\t-5\t", -5}, IntegerCase{"DecimalPoint", "12.5", kDefault},
        IntegerCase{"Exponent", "1e2", kDefault}, IntegerCase{"Letters", "abc", kDefault},
        IntegerCase{"Empty", "", kDefault}, IntegerCase{"PlusOnly", "+", kDefault},
        IntegerCase{"MinusOnly", "-", kDefault}, IntegerCase{"InnerBlank", "1 2", kDefault},
        IntegerCase{"BlankAfterSign", "- 5", kDefault}, IntegerCase{"SecondSign", "+-5", kDefault},
        IntegerCase{"TrailingLetter", "5a", kDefault},
        IntegerCase{"ThousandsSeparator", "1,000", kDefault}),
    [](const auto& info) { return info.param.name; });

struct FileCase {
    const char* name;
    const char* content;
    std::int32_t expectedTop;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileReading : public SettingsFolder, public testing::WithParamInterface<FileCase> {};

TEST_P(IniFileReading, LinesOfTheFile) {
    const FileCase& c = GetParam();
    WriteBytes(file, c.content);
    EXPECT_EQ(IniFile(file).ReadInteger("Form", "Top", kDefault), c.expectedTop);
}

// A UTF-8 signature is skipped only at the start of the file. Before a later [Form] it keeps that
// line from being a section header, so Top still belongs to [App] and the default comes back. A
// lone CR ends a line like LF or CRLF does. A semicolon after a value starts no comment: "1 ; x"
// is the whole value and no integer.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFileReading,
    testing::Values(
        FileCase{"Utf8SignatureBeforeFirstSection", "\xEF\xBB\xBF[Form]\r\nTop=7\r\n", 7},
        FileCase{"Utf8SignatureOnlyAtTheStart", "[App]\n\xEF\xBB\xBF[Form]\nTop=7\n", kDefault},
        FileCase{"LoneCrEndsLines", "[Form]\rTop=7\rLeft=1", 7},
        FileCase{"LoneCrEndsSections", "[App]\rTop=8\r[Form]\rTop=7\r", 7},
        FileCase{"LoneCrAtTheEnd", "[Form]\nTop=7\r", 7},
        FileCase{"LoneCrBeforeCrLf", "[Form]\r\nTop=7\r\r\n", 7},
        FileCase{"CommentAfterValueIsPartOfIt", "[Form]\nTop=1 ; x\n", kDefault}),
    [](const auto& info) { return info.param.name; });

struct EditCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    std::int32_t value;
    const char* after;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWriting : public SettingsFolder, public testing::WithParamInterface<EditCase> {};

TEST_P(IniWriting, ChangesOnlyItsValue) {
    const EditCase& c = GetParam();
    WriteBytes(file, c.before);
    IniFile ini(file);
    ini.WriteInteger(c.section, c.key, c.value);
    // Comparing the whole file, not just the value, is what shows that neighbouring lines, blanks
    // and line ends survived.
    EXPECT_EQ(ReadBytes(file), c.after);
    // The same object must see its own write; no new IniFile is made for reading back.
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, kDefault), c.value);
}

// Only the characters of the value change: "TOP = 7  " becomes "TOP = -5  ". A missing key goes
// after the last non-blank line of its section, and a missing section goes to the end of the file.
// A last line without an end is ended first. Added lines take the line end of the file: in the
// final case the first line has CRLF, so the new lines get CRLF although the line before them ends
// in a lone CR. With duplicates, the first key in the first section is the one changed, the same
// one that reading finds.
INSTANTIATE_TEST_SUITE_P(
    Files, IniWriting,
    testing::Values(
        EditCase{"ValueReplacedInPlace",
                 "; settings\r\n[Form]\r\nLeft=3\r\nTop=1\r\nWidth=9\r\n\r\n[Other]\r\nx=y\r\n",
                 "Form", "Top", 250,
                 "; settings\r\n[Form]\r\nLeft=3\r\nTop=250\r\nWidth=9\r\n\r\n[Other]\r\nx=y\r\n"},
        EditCase{"NamesInOtherCaseKeepSpelling", "[form]\nTOP = 7  \n", "Form", "Top", -5,
                 "[form]\nTOP = -5  \n"},
        EditCase{"EmptyValueFilled", "[Form]\nTop=\n", "Form", "Top", 0, "[Form]\nTop=0\n"},
        EditCase{"KeyAppendedBeforeBlankLines", "[Form]\nTop=1\n\n[App]\nSprache=0\n", "Form",
                 "Left", 2, "[Form]\nTop=1\nLeft=2\n\n[App]\nSprache=0\n"},
        EditCase{"KeyAppendedAfterLastLineWithoutEnd", "[Form]\nTop=1", "Form", "Left", 2,
                 "[Form]\nTop=1\nLeft=2\n"},
        EditCase{"SectionAppendedWithFileLineEnds", "[Other]\r\nx=1\r\n", "App", "Sprache", 0,
                 "[Other]\r\nx=1\r\n[App]\r\nSprache=0\r\n"},
        EditCase{"SameKeyInOtherSectionUntouched", "[App]\nTop=1\n", "Form", "Top", 2,
                 "[App]\nTop=1\n[Form]\nTop=2\n"},
        EditCase{"CommentsAndUnknownLinesKept",
                 "loose line\n[Form]\n;Top=9\n# Top=8\nno key here\n=5\nTop=1\n", "Form", "Top", 5,
                 "loose line\n[Form]\n;Top=9\n# Top=8\nno key here\n=5\nTop=5\n"},
        EditCase{"FirstOfDuplicateSectionsAndKeys", "[Form]\nTop=1\nTop=2\n[Form]\nTop=3\n", "Form",
                 "Top", 4, "[Form]\nTop=4\nTop=2\n[Form]\nTop=3\n"},
        EditCase{"MixedLineEndsKept", "[A]\nk=1\r\n[Form]\r\nTop=1\nLeft=2\r\n", "Form", "Top", -1,
                 "[A]\nk=1\r\n[Form]\r\nTop=-1\nLeft=2\r\n"},
        EditCase{"Utf8SignatureKept", "\xEF\xBB\xBF[Form]\nTop=1\n", "Form", "Top", 9,
                 "\xEF\xBB\xBF[Form]\nTop=9\n"},
        EditCase{"BlanksAroundSectionName", "  [ Form ]  \nTop=1\n", "Form", "Top", 3,
                 "  [ Form ]  \nTop=3\n"},
        EditCase{"Utf8SignatureWithLoneCrKept", "\xEF\xBB\xBF[Form]\rTop=1\rLeft=2\r", "Form",
                 "Top", 9, "\xEF\xBB\xBF[Form]\rTop=9\rLeft=2\r"},
        EditCase{"LoneCrKeyAppended", "[Form]\rTop=1\r\r[App]\rSprache=0\r", "Form", "Left", 2,
                 "[Form]\rTop=1\rLeft=2\r\r[App]\rSprache=0\r"},
        EditCase{"LoneCrSectionAppendedAfterLastLineWithoutEnd", "[Other]\rx=1", "App", "Sprache",
                 1, "[Other]\rx=1\r[App]\rSprache=1\r"},
        EditCase{"LoneCrLastLineNeedsNoLineEnd", "[Other]\r\nx=1\r", "App", "Sprache", 1,
                 "[Other]\r\nx=1\r[App]\r\nSprache=1\r\n"}),
    [](const auto& info) { return info.param.name; });

class IniFileTest : public SettingsFolder {};

TEST_F(IniFileTest, MissingFile_DefaultAndNothingCreated) {
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("Form", "Top", kDefault), kDefault);
    const IniFile inMissingFolder(folder / "missing" / "Zantor_CAN_KVX.ini");
    EXPECT_EQ(inMissingFolder.ReadInteger("Form", "Top", kDefault), kDefault);
    // Reading must create neither the file nor the folder named "missing".
    EXPECT_TRUE(fs::is_empty(folder));
}

/// The message is the platform's, in German, with the path as the caller gave it.
void ExpectWriteRefused(const fs::path& path) {
    // u8string gives UTF-8 on each platform, while string would use the native narrow encoding on
    // Windows. The bytes are copied because a std::u8string does not convert to std::string.
    const std::u8string utf8Path = path.u8string();
    const std::string expected =
        "In " + std::string(utf8Path.begin(), utf8Path.end()) + " kann nicht geschrieben werden";
    try {
        IniFile(path).WriteInteger("Form", "Top", 1);
        // Reached only if the write did not throw. ADD_FAILURE records that without leaving the
        // function.
        ADD_FAILURE() << "no error for " << path;
    } catch (const EIniFileException& error) {
        // Read through the base class, as a handler that only knows Exception would see the
        // message.
        const Exception& asProgramError = error;
        EXPECT_EQ(asProgramError.Message(), expected);
    }
}

TEST_F(IniFileTest, MissingFolder_WriteRefused) {
    const fs::path inMissingFolder = folder / "missing" / "Zantor_CAN_KVX.ini";
    ExpectWriteRefused(inMissingFolder);
    EXPECT_FALSE(fs::exists(inMissingFolder.parent_path()));
}

TEST_F(IniFileTest, FolderAtPath_WriteRefused) {
    fs::create_directory(file);
    ExpectWriteRefused(file);
    EXPECT_TRUE(fs::is_directory(file));
}

/// A file nobody may write is refused to root as well, as Windows refuses it to everyone.
TEST_F(IniFileTest, ReadOnlyFile_WriteRefused) {
    WriteBytes(file, "[Form]\nTop=5\n");
    // The default option replaces the permissions, so the write bit of the owner goes too.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExpectWriteRefused(file);
    EXPECT_EQ(ReadBytes(file), "[Form]\nTop=5\n");
}

TEST_F(IniFileTest, OversizedFile_DefaultAndWriteRefused) {
    std::string content = "[Form]\nTop=5\n";
    // The padding starts on a new line with a semicolon, so it is one long comment and Top=5 stays
    // readable. A file of exactly the limit is still accepted.
    content.resize(kIniFileSizeLimit, ';');
    WriteBytes(file, content);
    EXPECT_EQ(IniFile(file).ReadInteger("Form", "Top", kDefault), 5);

    // One byte past the limit makes the file unreadable as a whole: Top=5 is still in it, yet the
    // default comes back.
    content += ';';
    WriteBytes(file, content);
    EXPECT_EQ(IniFile(file).ReadInteger("Form", "Top", kDefault), kDefault);
    ExpectWriteRefused(file);
    EXPECT_EQ(ReadBytes(file), content);
}

TEST_F(IniFileTest, WriteThatWouldPassTheSizeLimit_RefusedAndFileKept) {
    // The tail added next is 14 bytes long: a line feed, 7 for the section line and 6 for the key
    // line. Going from 1 to 100 needs two bytes more, from 1 to 7 none.
    std::string content(kIniFileSizeLimit - 14, ';');
    content += "\n[Form]\nTop=1\n"; // exactly at the limit; Top=100 would grow it past
    ASSERT_EQ(content.size(), kIniFileSizeLimit);
    WriteBytes(file, content);
    EXPECT_THROW(IniFile(file).WriteInteger("Form", "Top", 100), EIniFileException);
    EXPECT_EQ(ReadBytes(file), content);
    IniFile(file).WriteInteger("Form", "Top", 7); // a write that keeps the size still works
    EXPECT_EQ(IniFile(file).ReadInteger("Form", "Top", kDefault), 7);
}

} // namespace
