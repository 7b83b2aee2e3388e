// What a user of the shared folder could plant at the settings file's name, a crash in the middle
// of a write, and copies of the program writing at the same moment. POSIX only: the tests build
// links, FIFOs and file modes.

#include "files/SafeFile.h"

#include "files/InPlaceChange.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

const SettingsValues kWritten{-10, 20, 0};

class SafeFileTest : public SettingsFolder {};

/// A planted link could make the program overwrite another user's file, so it is refused.
TEST_F(SafeFileTest, SymbolicLink_NeitherReadNorFollowed) {
    const std::string victimContent = "[Form]\nTop=5\nLeft=6\n";
    const fs::path victim = folder / "victim.ini";
    const fs::path missingVictim = folder / "missing.ini";
    WriteBytes(victim, victimContent);
    for (const fs::path& target : {victim, missingVictim}) {
        SCOPED_TRACE(target);
        fs::remove(file);
        fs::create_symlink(target, file);
        EXPECT_EQ(ReadSettingsFile(file), SettingsValues{});
        EXPECT_THROW(WriteSettingsFile(file, kWritten), EIniFileException);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    }
    EXPECT_EQ(ReadBytes(victim), victimContent);
    EXPECT_FALSE(fs::exists(missingVictim));
}

/// Opening a FIFO without a writer would block the window's start for good.
TEST_F(SafeFileTest, Fifo_DefaultsWithoutBlockingAndWriteRefused) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
    EXPECT_EQ(ReadSettingsFile(file), SettingsValues{});
    EXPECT_THROW(WriteSettingsFile(file, kWritten), EIniFileException);
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
}

TEST_F(SafeFileTest, CreatedFile_WritableByEveryUserWhateverTheUmask) {
    const mode_t previous = ::umask(022);
    WriteSettingsFile(file, kWritten);
    struct stat created {};
    ASSERT_EQ(::stat(file.c_str(), &created), 0);
    EXPECT_EQ(created.st_mode & 07777, 0666u);

    WriteSettingsFile(file, {1, 2, 3});
    struct stat rewritten {};
    ASSERT_EQ(::stat(file.c_str(), &rewritten), 0);
    ::umask(previous);
    EXPECT_EQ(rewritten.st_mode & 07777, 0666u);
}

/// Someone may link any file of the user's to the shared name, hoping it gets copied out with the
/// permissions of a shared file.
TEST_F(SafeFileTest, HardLinkedPrivateFile_NeitherReadNorCopied) {
    const std::string secret = "[Form]\nTop=5\nLeft=6\n[App]\nSprache=0\nkey=secret\n";
    const fs::path privateFile = folder / "private.ini";
    WriteBytes(privateFile, secret);
    ASSERT_EQ(::chmod(privateFile.c_str(), 0600), 0);
    fs::create_hard_link(privateFile, file);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);

    EXPECT_EQ(ReadSettingsFile(file), SettingsValues{});
    EXPECT_THROW(WriteSettingsFile(file, kWritten), EIniFileException);

    EXPECT_EQ(ReadBytes(privateFile), secret);
    EXPECT_EQ(fs::status(privateFile).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

class ReplacedFileMode : public SafeFileTest, public testing::WithParamInterface<mode_t> {};

/// Only a file the program creates is shared with everyone; a user who made it private keeps it so.
TEST_P(ReplacedFileMode, KeepsThePermissionBitsOfTheFileItReplaces) {
    WriteBytes(file, "[Form]\nTop=1\n");
    ASSERT_EQ(::chmod(file.c_str(), GetParam()), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    WriteSettingsFile(file, kWritten);
    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, GetParam());
    EXPECT_EQ(ReadSettingsFile(file), kWritten);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFileMode, testing::Values(0600, 0640, 0644, 0660, 0666),
                         [](const auto& info) {
                             std::ostringstream name;
                             name << "Mode" << std::oct << info.param;
                             return name.str();
                         });

/// Backdates a file or folder, as if a crash had left it there that long ago.
void MakeOld(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

/// A crash between writing the new file and renaming it leaves a copy that only a later write
/// can clear away; what may still be on its way, or is not such a copy, stays.
TEST_F(SafeFileTest, LeftOverTemporaries_OldOwnOnesRemovedAtTheNextWrite) {
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const std::optional<fs::path> stale = WriteTemporaryBeside(file, "[Form]\nTop=98");
    const std::optional<fs::path> recent = WriteTemporaryBeside(file, "[Form]\nTop=99");
    ASSERT_TRUE(stale && recent);
    EXPECT_TRUE(stale->filename().string().starts_with("Zantor_CAN_KVX.ini.tmp-"));
    EXPECT_TRUE(IsTemporaryNameOf(stale->filename().string(), file.filename().string()));
    MakeOld(*stale);
    const std::vector<fs::path> kept = {folder / "Zantor_CAN_KVX.ini.tmp-abcdefg",
                                        folder / "Zantor_CAN_KVX.ini.bak",
                                        folder / "Other.ini.tmp-abcdef"};
    for (const fs::path& other : kept) {
        WriteBytes(other, "x");
        MakeOld(other);
    }
    const fs::path folderLookalike = folder / "Zantor_CAN_KVX.ini.tmp-folder";
    fs::create_directory(folderLookalike);
    MakeOld(folderLookalike);

    WriteSettingsFile(file, kWritten);

    EXPECT_FALSE(fs::exists(*stale));
    EXPECT_EQ(ReadBytes(*recent), "[Form]\nTop=99");
    for (const fs::path& other : kept) {
        EXPECT_TRUE(fs::exists(other)) << other;
    }
    EXPECT_TRUE(fs::is_directory(folderLookalike));
}

/// A crash after the new content was written beside the file, before it was renamed over it.
TEST_F(SafeFileTest, CrashBeforeRename_OldFileWholeAndLaterWritesWork) {
    WriteSettingsFile(file, kWritten);
    const std::string before = ReadBytes(file);

    const std::optional<fs::path> stray = WriteTemporaryBeside(file, "[Form]\nTop=99");
    ASSERT_TRUE(stray.has_value());
    EXPECT_EQ(stray->parent_path(), folder);
    EXPECT_EQ(ReadBytes(file), before);

    WriteSettingsFile(file, {1, 2, 3});
    EXPECT_EQ(ReadSettingsFile(file), (SettingsValues{1, 2, 3}));
    EXPECT_EQ(ReadBytes(*stray), "[Form]\nTop=99");
}

/// Every write replaces the whole file at once, so a reader never sees a part of one (a missing
/// key would read as its default) and the file ends complete, with no copies left behind.
TEST_F(SafeFileTest, ConcurrentWriters_FileAlwaysComplete) {
    // Texts of different lengths, so that bytes of one write left in another show.
    const SettingsValues first{2, 3, 0};
    const SettingsValues second{-2000000000, 1234567, 100000};
    const auto fromAWriter = [&](const SettingsValues& v) {
        return (v.top == first.top || v.top == second.top) &&
               (v.left == first.left || v.left == second.left) &&
               (v.languageIndex == first.languageIndex || v.languageIndex == second.languageIndex);
    };
    constexpr int kRounds = 40;
    WriteSettingsFile(file, first);

    std::atomic<bool> writing{true};
    std::atomic<int> partialReads{0};
    std::atomic<int> failedWrites{0};
    std::thread reader([&] {
        while (writing) {
            partialReads += fromAWriter(ReadSettingsFile(file)) ? 0 : 1;
        }
    });
    std::vector<std::thread> writers;
    for (const SettingsValues& values : {first, second}) {
        writers.emplace_back([&, values] {
            for (int round = 0; round < kRounds; ++round) {
                try {
                    WriteSettingsFile(file, values);
                } catch (const EIniFileException&) {
                    ++failedWrites;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    writing = false;
    reader.join();

    EXPECT_EQ(partialReads, 0);
    EXPECT_EQ(failedWrites, 0);
    EXPECT_TRUE(fromAWriter(ReadSettingsFile(file)));
    const std::string content = ReadBytes(file);
    EXPECT_TRUE(content.starts_with("[Form]\nTop=")) << content;
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 5) << content;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace

namespace {

TEST(FileContent, PartsAcrossPieces_SameBytesAsTheWhole) {
    const FileContent content(std::vector<std::string_view>{"ab", "", "cde", "f"});
    const std::string whole = "abcdef";
    ASSERT_EQ(content.Size(), whole.size());
    for (std::size_t begin = 0; begin <= whole.size(); ++begin) {
        for (std::size_t end = begin; end <= whole.size(); ++end) {
            const FileContent part = content.Part(begin, end);
            EXPECT_EQ(part.Joined(), whole.substr(begin, end - begin)) << begin << ".." << end;
            EXPECT_EQ(part.Size(), end - begin);
        }
    }
}

struct InPlaceCase {
    const char* name;
    std::string old;
    std::vector<std::string> pieces;
    std::optional<ByteStretch> expected;
};

/// Two blocks of dashes with one byte changed at offset, or bytes inserted there.
std::string Blocks(std::size_t size, std::size_t at = 0, std::string_view insert = {}) {
    std::string text(size, '-');
    return text.insert(at, insert);
}

std::string Changed(std::string text, std::size_t at) {
    text.replace(at, 1, "#");
    return text;
}

TEST(InPlaceChange, OneWriteIntoOneBlockOrNothing) {
    const std::string old = Blocks(2 * kInPlaceBlock);
    const std::string twoChanges = Changed(Changed(old, 100), 200);
    const std::vector<InPlaceCase> cases = {
        {"NothingDiffers", old, {old}, ByteStretch{}},
        {"OneByte", old, {Changed(old, 4100)}, ByteStretch{4100, 4101}},
        {"TwoBytesOfABlock", old, {twoChanges}, ByteStretch{100, 201}},
        {"AcrossPieces",
         old,
         {twoChanges.substr(0, 150), twoChanges.substr(150)},
         ByteStretch{100, 201}},
        {"BytesOfTwoBlocks", old, {Changed(Changed(old, 4095), 4096)}, std::nullopt},
        {"AppendedInTheLastBlock", Blocks(5000), {Blocks(5000), "++"}, ByteStretch{5000, 5002}},
        {"InsertedInTheLastBlock",
         Blocks(5000),
         {Blocks(5000, 4200, "++")},
         ByteStretch{4200, 5002}},
        {"InsertedInAnEarlierBlock", old, {Blocks(2 * kInPlaceBlock, 4000, "++")}, std::nullopt},
        {"GrowsIntoTheNextBlock",
         Blocks(kInPlaceBlock - 1),
         {Blocks(kInPlaceBlock - 1), "++"},
         std::nullopt},
        {"Shorter", old, {old.substr(1)}, std::nullopt},
    };
    for (const InPlaceCase& c : cases) {
        const FileContent content(std::vector<std::string_view>(c.pieces.begin(), c.pieces.end()));
        const std::optional<ByteStretch> stretch = InPlaceChange(content, c.old);
        EXPECT_EQ(stretch.has_value(), c.expected.has_value()) << c.name;
        if (stretch && c.expected) {
            EXPECT_EQ(stretch->begin, c.expected->begin) << c.name;
            EXPECT_EQ(stretch->end, c.expected->end) << c.name;
        }
    }
}

} // namespace
