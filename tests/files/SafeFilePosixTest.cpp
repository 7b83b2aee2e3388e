// Whether a write replaces the file or updates it in place depends on who owns it, whether the
// folder is sticky, as /var/tmp is, and what the file carries that the writer could not give a new
// one. Giving a file to another user needs root.

#include "files/FileAttributesPosix.h"
#include "files/SafeFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"
#include "support/WriteStepHooks.h"

#include <array>
#include <cerrno>
#include <chrono>
#ifdef KVX_HAVE_ACL
#include <acl/libacl.h>
#include <sys/acl.h>
#endif
#ifdef __linux__
#include <sys/xattr.h>
#endif
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

using write_step_hooks::atNextNaming;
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

/// Another user's file that can only be written in place and gets shorter is made up to its old
/// length with blank lines, so that no cut is needed that a crash could break off.
TEST_F(SharedFolderTest, ForeignFileGetsShorter_PaddedWithBlankLines) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    WriteBytes(file, "[Form]\nTop=100\n");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);

    IniFile(file).WriteInteger("Form", "Top", 5);
    EXPECT_EQ(ReadBytes(file), "[Form]\nTop=5\n\n\n");
    EXPECT_EQ(IniFile(file).ReadInteger("Form", "Top", 0), 5);
}

#ifdef KVX_HAVE_ACL
std::string AclText(const fs::path& path) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    char* text = acl != nullptr ? ::acl_to_any_text(acl, nullptr, ',', 0) : nullptr;
    const std::string result = text != nullptr ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

/// A replacing write keeps what the file carries besides its bytes: the set-group-ID bit, an
/// access control list that lets another user in, and an extended attribute of another tool.
TEST_F(SettingsFolder, Replaced_SetGroupIdAclAndAttributesKept) {
    WriteBytes(file, "old\n");
    acl_t acl = ::acl_from_text("u::rw-,u:65533:rw-,g::r--,m::rw-,o::---");
    ASSERT_NE(acl, nullptr);
    const bool aclSet = ::acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    constexpr std::string_view kNote = "commissioned";
    if (!aclSet || ::setxattr(file.c_str(), "user.kvx.note", kNote.data(), kNote.size(), 0) != 0) {
        GTEST_SKIP() << "this file system keeps no access control lists or attributes";
    }
    ASSERT_EQ(::chmod(file.c_str(), 02660), 0);
    const std::string aclBefore = AclText(file);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ASSERT_EQ(ReplaceFileContent(file, "new\n"), FileProblem::None);

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
    EXPECT_EQ(after.st_mode & 07777, 02660u);
    EXPECT_EQ(AclText(file), aclBefore);
    std::string note(64, '\0');
    const ssize_t size = ::getxattr(file.c_str(), "user.kvx.note", note.data(), note.size());
    EXPECT_EQ(note.substr(0, static_cast<std::size_t>(std::max<ssize_t>(size, 0))), kNote);
    EXPECT_EQ(ReadBytes(file), "new\n");
}
#endif

#ifdef __linux__
/// The system's list of attributes that copies leave to the system, as libattr reads it.
const fs::path kSystemAttributeList = "/etc/xattr.conf";

struct AttributeNameCase {
    const char* name;
    const char* attribute;
    bool carried;
};

void PrintTo(const AttributeNameCase& c, std::ostream* os) {
    *os << c.name;
}

class AttributeNames : public testing::TestWithParam<AttributeNameCase> {};

TEST_P(AttributeNames, CarriedOverUnlessTheSystemKeepsIt) {
    const AttributeNameCase& c = GetParam();
    if (!c.carried && !fs::exists(kSystemAttributeList)) {
        GTEST_SKIP() << "this system lists no attributes to leave alone";
    }
    EXPECT_EQ(AttributeCarriedOver(c.attribute), c.carried);
}

INSTANTIATE_TEST_SUITE_P(
    SystemList, AttributeNames,
    testing::Values(AttributeNameCase{"OtherToolsNote", "user.kvx.note", true},
                    AttributeNameCase{"SecurityLabel", "security.selinux", true},
                    AttributeNameCase{"KernelsIntegrityMark", "security.evm", false},
                    AttributeNameCase{"AccessControlList", "system.posix_acl_access", false},
                    AttributeNameCase{"FolderDefaultList", "system.posix_acl_default", false}),
    [](const auto& info) { return info.param.name; });

/// What another user's program does, in a child process that becomes that user; the child's exit
/// status carries the outcome, nothing when the child could not become that user.
std::optional<int> RunAs(uid_t user, const std::function<int()>& act) {
    constexpr int kNotThatUser = 255;
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(::setgid(user) == 0 && ::setuid(user) == 0 ? act() : kNotThatUser);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kNotThatUser) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

struct AttributeCase {
    const char* name;
    const char* attribute;
    bool kept;
    /// Only root may set it: root sets it on a file of the "nobody" user, who then writes it, as
    /// the kernel marks a user's file that the user then saves.
    bool rootSets;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

class AttributeOverReplace : public SettingsFolder,
                             public testing::WithParamInterface<AttributeCase> {};

/// An attribute the system keeps to itself neither goes over nor, where the writer may not set
/// it, turns the replacing write into a change in place.
TEST_P(AttributeOverReplace, ReplacedAndKeptUnlessTheSystemKeepsIt) {
    const AttributeCase& c = GetParam();
    if (!c.kept && !fs::exists(kSystemAttributeList)) {
        GTEST_SKIP() << "this system lists no attributes to leave alone";
    }
    if (c.rootSets && ::geteuid() != 0) {
        GTEST_SKIP() << "only root may set " << c.attribute;
    }
    WriteBytes(file, "old\n");
    constexpr std::string_view kValue = "mark";
    if (::setxattr(file.c_str(), c.attribute, kValue.data(), kValue.size(), 0) != 0) {
        GTEST_SKIP() << "this system keeps no " << c.attribute << " on files here";
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    if (c.rootSets) {
        ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
        const auto replace = [this] { return static_cast<int>(ReplaceFileContent(file, "new\n")); };
        EXPECT_EQ(RunAs(kOtherUser, replace), static_cast<int>(FileProblem::None));
    } else {
        EXPECT_EQ(ReplaceFileContent(file, "new\n"), FileProblem::None);
    }

    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
    EXPECT_EQ(::getxattr(file.c_str(), c.attribute, nullptr, 0) >= 0, c.kept);
    EXPECT_EQ(ReadBytes(file), "new\n");
}

INSTANTIATE_TEST_SUITE_P(
    SystemList, AttributeOverReplace,
    testing::Values(AttributeCase{"OtherToolsNote", "user.kvx.note", true, false},
                    AttributeCase{"IndexerDataTheSystemSkips", "user.Beagle.index", false, false},
                    AttributeCase{"KernelsIntegrityMark", "security.evm", false, true}),
    [](const auto& info) { return info.param.name; });

/// A security label the system gave the new file (a file capability stands in for it here, being
/// one that only a privileged caller may set) needs no setting when the old file has the same.
TEST_F(SettingsFolder, AttributeTheNewFileHasAlike_NotSetAgain) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file a capability needs root";
    }
    // CAP_NET_RAW permitted and effective, in the kernel's revision-2 layout (little-endian).
    constexpr std::array<unsigned char, 20> kCapability{1, 0, 0, 2, 0, 0x20};
    const fs::path other = folder / "other";
    for (const fs::path& path : {file, other}) {
        WriteBytes(path, "old\n");
        ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
        if (::setxattr(path.c_str(), "security.capability", kCapability.data(), kCapability.size(),
                       0) != 0) {
            GTEST_SKIP() << "this system gives files no capabilities";
        }
    }

    const auto copy = [this, &other] {
        const int from = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
        return from >= 0 && to >= 0 && CopyAccessControlAndAttributes(from, to) ? 0 : 1;
    };
    EXPECT_EQ(RunAs(kOtherUser, copy), 0);
}
#endif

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
    bool named = false;
    atNextSync = [this, &named] {
        WriteBytes(folder / "theirs", "theirs\n");
        fs::rename(folder / "theirs", file);
        atNextNaming = [&named] { named = true; };
    };
    WriteRules rules;
    rules.read = FileAsRead{read.stamp, read.bytes};
    EXPECT_EQ(ReplaceFileContent(file, "signed\n", rules), FileProblem::Changed);
    EXPECT_EQ(atNextSync, nullptr) << "the write never synced";
    atNextNaming = nullptr;
    EXPECT_FALSE(named) << "the refused new file was given a name, which a crash would leave";
    EXPECT_EQ(ReadBytes(file), "theirs\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

/// Another program makes a file at the name of a new one right before it is given that name: the
/// write is refused and the other file kept.
TEST_F(SettingsFolder, AppearedBeforeTheNewFileIsNamed_ChangedAndTheirsKept) {
    atNextNaming = [this] { WriteBytes(file, "theirs\n"); };
    EXPECT_EQ(ReplaceFileContent(file, "ours\n"), FileProblem::Changed);
    EXPECT_EQ(atNextNaming, nullptr) << "the new file never took a name";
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

/// Another program adds to the settings file while a close writes it: the close's values go into
/// the file as the other program left it. A close replaces the file once, not once per value.
TEST_F(SettingsFolder, EditedDuringTheClose_EditKeptAndFileReplacedOnce) {
    const SettingsValues values{7, 8, 0};
    WriteSettingsFile(file, {1, 2, 1});
    int before = write_step_hooks::renames;
    WriteSettingsFile(file, {3, 4, 1});
    EXPECT_EQ(write_step_hooks::renames - before, 1);

    atNextSync = [this] {
        WriteBytes(folder / "theirs", ReadBytes(file) + "[Theirs]\nKey=1\n");
        fs::rename(folder / "theirs", file);
    };
    before = write_step_hooks::renames;
    WriteSettingsFile(file, values);
    EXPECT_EQ(atNextSync, nullptr) << "the close never synced";
    EXPECT_EQ(write_step_hooks::renames - before, 2) << "theirs and the close's one";
    EXPECT_EQ(ReadSettingsFile(file), values);
    EXPECT_NE(ReadBytes(file).find("[Theirs]\nKey=1\n"), std::string::npos);
}

} // namespace
