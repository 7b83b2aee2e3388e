/*
 * Checks that bus settings share one ini file with the window settings without disturbing them,
 * and that values that are no bus fall back to defaults on reading but are refused on writing.
 * Reads are fed raw bytes, while writes are judged by the bytes or by the absence of the file. The
 * last test goes one layer down, to the texts the ini file itself accepts.
 */
#include "settings/BusSettings.h"

#include "SettingsFolder.h"
#include "settings/IniFile.h"

#include <stdexcept>

namespace {

class BusSettingsTest : public SettingsFolder {};

TEST_F(BusSettingsTest, WrittenBesideTheWindowsKeys_ReadBack) {
    WriteBytes(file, "[Form]\r\nTop=7\r\nLeft=9\r\n[App]\r\nSprache=0\r\n");
    const BusSettings bus{"virtualcan", "tcp://127.0.0.1:35468/can0", 250000};
    WriteBusSettings(file, bus);
    EXPECT_EQ(ReadBusSettings(file), bus);
    // The file has no [CANbus] section yet, so one is appended at the end with the CRLF line ends
    // already in use.
    EXPECT_EQ(ReadBytes(file), "[Form]\r\nTop=7\r\nLeft=9\r\n[App]\r\nSprache=0\r\n[CANbus]\r\n"
                               "Plugin=virtualcan\r\nInterface=tcp://127.0.0.1:35468/can0\r\n"
                               "Bitrate=250000\r\n");
    EXPECT_EQ(ReadSettingsFile(file), (SettingsValues{7, 9, 0}));
}

TEST_F(BusSettingsTest, MissingFile_TheDefaults) {
    EXPECT_EQ(ReadBusSettings(file), BusSettings{});
    EXPECT_EQ(BusSettings{}.plugin, "socketcan");
    EXPECT_EQ(BusSettings{}.interface, "can0");
}

TEST_F(BusSettingsTest, AnotherUsersValuesThatAreNoBus_ReadAsTheDefault) {
    // The file holds a single key, so the other fields come from the defaults: Plugin=peakcan
    // gives peakcan, can0 and 0. Empty braces expect the full default.
    const struct {
        std::string line;
        BusSettings expected;
    } cases[] = {
        {"Plugin=../../tmp/evil", {}},
        {"Plugin=SocketCAN", {}},
        {"Plugin=peakcan", {"peakcan", "can0", 0}},
        {"Interface=tcp://192.0.2.7:35468/can0", {}},
        {"Interface=tcp://localhost.example.org:1/can0", {}},
        {"Interface=tcp://localhost:35468/can1", {"socketcan", "tcp://localhost:35468/can1", 0}},
        {"Interface=can0; rm -rf /", {}},
        {"Interface=" + std::string(65, 'c'), {}},
        {"Interface=usb0", {"socketcan", "usb0", 0}},
        {"Bitrate=-1", {}},
        {"Bitrate=1000001", {}},
        {"Bitrate=500000", {"socketcan", "can0", 500000}},
    };
    for (const auto& c : cases) {
        WriteBytes(file, std::string("[CANbus]\n") + c.line + "\n");
        EXPECT_EQ(ReadBusSettings(file), c.expected) << c.line;
    }
}

TEST_F(BusSettingsTest, ValuesThatAreNoBus_NeverWritten) {
    // Written as it stands, the line break in the third value would put Top=1 on a line of its
    // own.
    for (const BusSettings& wrong :
         {BusSettings{"", "can0", 0}, BusSettings{"socketcan", "", 0},
          BusSettings{"socketcan", "can0\nTop=1", 0}, BusSettings{"socketcan", "can0", -5}}) {
        EXPECT_THROW(WriteBusSettings(file, wrong), std::invalid_argument);
    }
    // A refusal must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(BusSettingsTest, TextsWithALineBreakOrBlanksAround_RefusedByTheIniFile) {
    IniFile ini(file);
    for (const char* value : {"a\nb", "a\rb", " a", "a\t"}) {
        const IniText text{"S", "K", value};
        EXPECT_THROW(ini.WriteTexts({&text, 1}), std::invalid_argument) << value;
    }
    const IniText text{"S", "K", "a b"};
    ini.WriteTexts({&text, 1});
    // Section and key are found whatever their case, and a blank inside a value is kept.
    EXPECT_EQ(ini.ReadText("s", "k", "none"), "a b");
    EXPECT_EQ(ini.ReadText("S", "missing", "none"), "none");
}

} // namespace
