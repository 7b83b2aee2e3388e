// Whether a write replaces the file or updates it in place depends on who owns it and whether the
// folder is sticky, as /var/tmp is. Giving a file to another user needs root.

#include "SettingsFolder.h"
#include "files/SafeFile.h"
#include "settings/IniFile.h"
#include "support/WriteStepHooks.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using write_step_hooks::atNextRename;
using write_step_hooks::atNextSync;

/// The "nobody" user, never the one running the tests.
constexpr uid_t kOtherUser = 65534;

struct OwnershipCase {
    const char* name;
    bool stickyFolder;
    bool foreignFile;
    bool replaced;
};

void PrintTo(const OwnershipCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedFolderWriting : public SettingsFolder,
                            public testing::WithParamInterface<OwnershipCase> {};

TEST_P(SharedFolderWriting, ReplacesOnlyWhereAllowed) {
    const OwnershipCase& c = GetParam();
    if (c.foreignFile && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    WriteBytes(file, "[Form]\nTop=1\n[Other]\nk=v\n");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    if (c.foreignFile) {
        ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
    }
    if (c.stickyFolder) {
        ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    // One write only: the new file is made while the old one still holds its inode number, so the
    // numbers differ exactly when the file was replaced.
    IniFile(file).WriteInteger("Form", "Top", 5);

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    // Replaced or not, the file stays its owner's.
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadBytes(file), "[Form]\nTop=5\n[Other]\nk=v\n");
}

INSTANTIATE_TEST_SUITE_P(Folders, SharedFolderWriting,
                         testing::Values(OwnershipCase{"OwnFileOpenFolder", false, false, true},
                                         OwnershipCase{"OwnFileStickyFolder", true, false, true},
                                         OwnershipCase{"ForeignFileOpenFolder", false, true, true},
                                         OwnershipCase{"ForeignFileStickyFolder", true, true,
                                                       false}),
                         [](const auto& info) { return info.param.name; });

class SharedFolderTest : public SettingsFolder {};

/// A file with a second name may be someone's file linked here to get it overwritten.
TEST_F(SharedFolderTest, ForeignFileWithSecondName_WriteRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    const std::string content = "[Form]\nTop=1\n";
    const fs::path original = folder / "original.txt";
    WriteBytes(original, content);
    ASSERT_EQ(::chmod(original.c_str(), 0666), 0);
    ASSERT_EQ(::chown(original.c_str(), kOtherUser, kOtherUser), 0);
    fs::create_hard_link(original, file);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);

    EXPECT_THROW(IniFile(file).WriteInteger("Form", "Top", 2), EIniFileException);
    EXPECT_EQ(ReadBytes(original), content);
}

/// Another user's temporary file may still be on its way, whatever its age: only the owner knows.
TEST_F(SharedFolderTest, ForeignLeftOverTemporary_Kept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const std::optional<fs::path> foreign = WriteTemporaryBeside(file, "[Form]\nTop=97");
    ASSERT_TRUE(foreign.has_value());
    ASSERT_EQ(::chown(foreign->c_str(), kOtherUser, kOtherUser), 0);
    fs::last_write_time(*foreign, fs::file_time_type::clock::now() - std::chrono::minutes(5));

    IniFile(file).WriteInteger("Form", "Top", 5);
    EXPECT_EQ(ReadBytes(*foreign), "[Form]\nTop=97");
}

/// An editor saves the file while a write of a file we read runs, by writing a new file and
/// renaming it over the old one: the write is refused and the editor's file kept.
TEST_F(SettingsFolder, ReplacedDuringTheWrite_ChangedAndTheirsKept) {
    WriteBytes(file, "ours\n");
    const FileBytes read = ReadRegularFile(file, 1024);
    ASSERT_EQ(read.outcome, ReadOutcome::Read);
    atNextSync = [this] {
        WriteBytes(folder / "theirs", "theirs\n");
        fs::rename(folder / "theirs", file);
    };
    WriteRules rules;
    rules.read = FileAsRead{read.stamp, read.bytes};
    EXPECT_EQ(ReplaceFileContent(file, "signed\n", rules), FileProblem::Changed);
    EXPECT_EQ(atNextSync, nullptr) << "the write never synced";
    EXPECT_EQ(ReadBytes(file), "theirs\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

/// Another program makes a file at the name of a new one right before it is given that name: the
/// write is refused and the other file kept.
TEST_F(SettingsFolder, AppearedBeforeTheNewFileIsNamed_ChangedAndTheirsKept) {
    atNextRename = [this] { WriteBytes(file, "theirs\n"); };
    EXPECT_EQ(ReplaceFileContent(file, "ours\n"), FileProblem::Changed);
    EXPECT_EQ(atNextRename, nullptr) << "the write never renamed";
    EXPECT_EQ(ReadBytes(file), "theirs\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

/// While the new content is written and synced, the folder holds nothing but the file: a crash
/// then leaves no temporary behind. Where the file system cannot write a file without a name,
/// the temporary has one from the start, as the README says.
TEST_F(SettingsFolder, WhileTheNewContentIsWritten_NoTemporaryName) {
#ifdef O_TMPFILE
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed < 0) {
        GTEST_SKIP() << "this file system writes no file without a name";
    }
    ::close(unnamed);
#else
    GTEST_SKIP() << "this system writes no file without a name";
#endif
    WriteBytes(file, "old\n");
    std::ptrdiff_t entries = 0;
    atNextSync = [this, &entries] {
        entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    EXPECT_EQ(ReplaceFileContent(file, "new\n"), FileProblem::None);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ReadBytes(file), "new\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace
