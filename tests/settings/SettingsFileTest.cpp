/*
 * Checks how the window position and language index are read from and written to the shared ini
 * file. Reading takes each of the three values by itself and falls back to its default; writing
 * edits the keys one after another, in the order Top, Left, Sprache. That order matters when a
 * write fails midway, because keys already written stay. The tests compare whole files, so content
 * that belongs to others is covered too.
 */
#include "settings/SettingsFile.h"

#include "SettingsFolder.h"
#include "settings/IniFile.h"

#include <algorithm>
#include <climits>
#include <ostream>

namespace {

/// Line ends of a created file are the platform's; the layout is what counts.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

struct ReadCase {
    const char* name;
    // A std::string and not a pointer, because the Binary case contains null bytes. It passes its
    // length of 15, since the literal would otherwise end at its first byte.
    std::string content;
    SettingsValues expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsReading : public SettingsFolder, public testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReading, Content) {
    WriteBytes(file, GetParam().content);
    EXPECT_EQ(ReadSettingsFile(file), GetParam().expected);
}

// The defaults are 100, 100 and 1. A bad value costs only its own key: with Left=abc, Top=1 still
// counts. Any integer is passed on as the language, so 7 stays 7 and only a text like abc becomes
// 1. Of two [Form] sections the first counts, even for a key found only in the second: Left=3
// there is ignored and 100 returned.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsReading,
    testing::Values(
        ReadCase{"AllThree", "[Form]\nTop=-20\nLeft=1930\n[App]\nSprache=0\n", {-20, 1930, 0}},
        ReadCase{"NamesInAnyCase", "[form]\nTOP=5\nleft=6\n[APP]\nsPRACHE=0\n", {5, 6, 0}},
        ReadCase{"CrLfLines", "[Form]\r\nTop=5\r\nLeft=6\r\n[App]\r\nSprache=0\r\n", {5, 6, 0}},
        ReadCase{"EachKeyJudgedAlone",
                 "[Form]\nTop=1\nLeft=abc\n[App]\nSprache=0\n",
                 {1, kDefaultLeft, 0}},
        ReadCase{"LanguageOutOfRangePassedOn", "[App]\nSprache=7\n", {100, 100, 7}},
        ReadCase{"InvalidLanguageIsEnglish", "[App]\nSprache=abc\n", {100, 100, 1}},
        ReadCase{
            "KeysOutsideTheirSection", "Top=5\n[App]\nLeft=6\n[Form]\nSprache=0\n", {100, 100, 1}},
        ReadCase{"CommentedKeys", "[Form]\n;Top=5\n#Left=6\n", {100, 100, 1}},
        ReadCase{"FirstOfDuplicates", "[Form]\nTop=1\nTop=2\n[Form]\nLeft=3\n", {1, 100, 1}},
        ReadCase{"EmptyFile", "", {100, 100, 1}},
        ReadCase{"Binary", std::string("\0\xff[Form]\0\nTop=\x80", 15), {100, 100, 1}}),
    [](const auto& info) { return info.param.name; });

class SettingsFileTest : public SettingsFolder {};

TEST_F(SettingsFileTest, MissingFile_DefaultsAndNothingCreated) {
    EXPECT_EQ(ReadSettingsFile(file), (SettingsValues{100, 100, 1}));
    EXPECT_EQ(ReadSettingsFile(folder / "missing" / "Zantor_CAN_KVX.ini"),
              (SettingsValues{100, 100, 1}));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(SettingsFileTest, FirstWrite_CreatesFileInEntryOrder) {
    WriteSettingsFile(file, {-5, 1920, 0});
    EXPECT_EQ(WithoutCarriageReturns(ReadBytes(file)),
              "[Form]\nTop=-5\nLeft=1920\n[App]\nSprache=0\n");
}

TEST_F(SettingsFileTest, WrittenValues_ReadBack) {
    // The rounds share one file, so the first creates it and the later ones replace values of
    // other lengths. The layout check after the loop shows that no key was added twice.
    for (const SettingsValues values : {SettingsValues{INT_MIN, INT_MAX, -1},
                                        SettingsValues{0, 0, 0}, SettingsValues{-32000, 3840, 7}}) {
        WriteSettingsFile(file, values);
        EXPECT_EQ(ReadSettingsFile(file), values);
    }
    EXPECT_EQ(WithoutCarriageReturns(ReadBytes(file)),
              "[Form]\nTop=-32000\nLeft=3840\n[App]\nSprache=7\n");
}

TEST_F(SettingsFileTest, Write_KeepsOtherContent) {
    const std::string before = "; kept\r\n[Form]\r\nWidth=640\r\nTop=1\r\n\r\n[Extra]\r\nk=v\r\n";
    WriteBytes(file, before);
    WriteSettingsFile(file, {2, 3, 0});
    // Top is replaced in place, Left joins its section before the blank line, and the missing
    // [App] goes to the end. Width and [Extra] stay as they were.
    EXPECT_EQ(ReadBytes(file), "; kept\r\n[Form]\r\nWidth=640\r\nTop=2\r\nLeft=3\r\n\r\n[Extra]\r\n"
                               "k=v\r\n[App]\r\nSprache=0\r\n");
}

/// Where the window's position is not known, the stored one is all there is: it must survive.
TEST_F(SettingsFileTest, WriteWithoutPosition_StoredPositionKept) {
    WriteBytes(file, "[Form]\nTop=321\nLeft=-40\n[App]\nSprache=0\n");
    WriteSettingsFile(file, {-3, -30, 1}, WrittenSettings::AllButPosition);
    // The -3 and -30 passed in must not show up; only the language changes.
    EXPECT_EQ(ReadBytes(file), "[Form]\nTop=321\nLeft=-40\n[App]\nSprache=1\n");

    fs::remove(file);
    WriteSettingsFile(file, {-3, -30, 0}, WrittenSettings::AllButPosition);
    // With no file to keep a position in, not even an empty [Form] section is written.
    EXPECT_EQ(WithoutCarriageReturns(ReadBytes(file)), "[App]\nSprache=0\n");
}

/// Writing "Top" pushes the file past the size limit, so writing "Left" fails: "Top" must keep its
/// new value and "Sprache" must not be written.
TEST_F(SettingsFileTest, FailingMiddleKey_EarlierKeyKeptLaterNotWritten) {
    // Top keeps the file's size; Left would grow it past the limit.
    std::string content = "[Form]\nTop=1\n;";
    // Three bytes are left below the limit. Top=5 needs none of them, but "Left=2" alone is six
    // characters long.
    content.resize(kIniFileSizeLimit - 3, '-');
    WriteBytes(file, content);
    try {
        WriteSettingsFile(file, {5, 2, 0});
        // FAIL leaves the test at once, so the checks on the file run only after the expected
        // error.
        FAIL() << "no error";
    } catch (const EIniFileException& error) {
        const std::u8string path = file.u8string();
        EXPECT_EQ(error.Message(),
                  "In " + std::string(path.begin(), path.end()) + " kann nicht geschrieben werden");
    }
    const std::string after = ReadBytes(file);
    EXPECT_TRUE(after.starts_with("[Form]\nTop=5\n;---"));
    EXPECT_EQ(after.find("Left"), std::string::npos);
    // Sprache would have needed a new [App] section, so its absence shows that writing stopped at
    // Left.
    EXPECT_EQ(after.find("[App]"), std::string::npos);
}

// Only the path is compared; the real shared file is neither read nor written.
TEST(SettingsFilePath, FixedSharedFile) {
#if defined(_WIN32)
    EXPECT_EQ(SettingsFilePath(), fs::path(LR"(c:\users\public\Zantor_CAN_KVX.ini)"));
#elif defined(__APPLE__)
    EXPECT_EQ(SettingsFilePath(), fs::path("/Users/Shared/Zantor_CAN_KVX.ini"));
#else
    EXPECT_EQ(SettingsFilePath(), fs::path("/var/tmp/Zantor_CAN_KVX.ini"));
#endif
}

} // namespace
