// What a write of kvx-crc-cli sign promises, on real files as co-users, a full disk and a
// careless output path leave them: nothing changed on failure, owner and mode kept, someone
// else's output refused, nothing removed beside the file, and every failure in its own words.
// Ownership and a small file system need root; those cases skip elsewhere.

#include "CliRun.h"
#include "cli/CommandLine.h"
#include "dcf/DcfFile.h"
#include "support/WriteStepHooks.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The "nobody" user and group, never the ones running the tests.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;
/// A user without an entry in the user database: a co-user of the folder's group.
constexpr uid_t kCoUser = 65533;

/// The example file with the position signature's value taken out: signing adds a line.
std::string UnsignedText() {
    std::string text = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
    const std::string value = "DefaultValue=0\r\nPDOMapping=0\r\nParameterValue=0xBB6D\r\n";
    text.replace(text.find(value), value.size(), "PDOMapping=0\r\n");
    return text;
}

struct stat StatOf(const fs::path& path) {
    struct stat file {};
    EXPECT_EQ(::lstat(path.c_str(), &file), 0) << path;
    return file;
}

class DcfFileWriteTest : public testing::Test {
protected:
    DcfFileWriteTest() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("kvx-dcf-write-" + std::to_string(random()));
        fs::create_directory(folder);
        file = folder / "axis2.dcf";
    }
    ~DcfFileWriteTest() override {
        ::chmod(folder.c_str(), 0755);
        if (mounted) {
            ::umount2(folder.c_str(), MNT_DETACH);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    bool IsRoot() const { return ::geteuid() == 0; }

    /// A file system of its own at the folder, size bytes large; false where it cannot be had.
    bool MountSmallFileSystem(std::size_t size) {
        const std::string options = "size=" + std::to_string(size) + ",mode=1777";
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted;
    }

    /// Leaves the file no way to be written but in place: another user's file in a sticky folder
    /// where the tests run as root, a folder nobody may write elsewhere.
    void OnlyInPlace() {
        if (IsRoot()) {
            ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
            ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
        } else {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        }
    }

    /// Signs the file in a child process, killed after killAfter where given; its exit status,
    /// or -1 where it was killed.
    int SignInChild(std::optional<std::chrono::microseconds> killAfter) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(RunCli({"sign", file.string()}).status);
        }
        if (killAfter) {
            std::this_thread::sleep_for(*killAfter);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
    fs::path file;
    bool mounted = false;
};

/// Where the file can only be written in place, a change that one write into one block cannot make
/// is refused, the file stays whole and the message says what to do instead.
TEST_F(DcfFileWriteTest, ChangeAcrossBlocksInPlace_RefusedAndTheWayOutSaid) {
    // Whole pages, so that the signature's added line moves bytes into a block of their own.
    std::string text = UnsignedText();
    text.insert(0, "; " + std::string(4096 - (text.size() + 4) % 4096, '-') + "\r\n");
    ASSERT_EQ(text.size() % 4096, 0u);
    WriteText(file, text);
    OnlyInPlace();

    const CliRun run = RunCli({"sign", file.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kvx-crc-cli: cannot write " + file.string() + ": " +
                           std::string(DescribeFileProblem(FileProblem::NotInPlace)) +
                           "; nothing was written\n");
    EXPECT_EQ(ReadText(file), text);
}

/// Where the file can only be written in place, sign killed at any moment leaves the old or the
/// new bytes, whether the change keeps the file's length or adds a line in its last block.
TEST_F(DcfFileWriteTest, KilledAtAnyMomentInPlace_OldOrNewBytes) {
    std::string zeroed = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
    zeroed.replace(zeroed.find("ParameterValue=0xBB6D"), 21, "ParameterValue=0x0000");
    std::mt19937 random(std::random_device{}());
    for (const std::string& before : {zeroed, UnsignedText()}) {
        WriteText(file, before);
        OnlyInPlace();
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(SignInChild(std::nullopt), 0);
        const std::string signedText = ReadText(file);
        ASSERT_NE(signedText, before);
        const auto whole = std::chrono::steady_clock::now() - started;
        std::uniform_int_distribution<std::int64_t> moment(
            0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 3 / 2);
        int damaged = 0;
        for (int run = 0; run < 40; ++run) {
            WriteText(file, before);
            SignInChild(std::chrono::microseconds(moment(random)));
            const std::string after = ReadText(file);
            damaged += after == before || after == signedText ? 0 : 1;
        }
        EXPECT_EQ(damaged, 0);
    }
}

/// Another program's change between the read and the write is never lost: the write is refused,
/// whether it would have replaced the file or written it in place.
TEST_F(DcfFileWriteTest, AnotherWriterMeanwhile_RefusedAndTheirChangeKept) {
    const std::vector<std::function<void(const fs::path&)>> changes = {
        [](const fs::path& at) { std::ofstream(at, std::ios::app) << "; appended\r\n"; },
        [](const fs::path& at) {
            // The same length and bytes but one, within the same second.
            std::string text = ReadText(at);
            text[text.size() - 3] = '#';
            std::fstream(at, std::ios::in | std::ios::out | std::ios::binary) << text;
        },
        [](const fs::path& at) {
            const std::string text = ReadText(at);
            fs::remove(at);
            WriteText(at, text);
        },
    };
    for (const bool inPlace : {false, true}) {
        if (inPlace && !IsRoot()) {
            continue;
        }
        ASSERT_EQ(::chmod(folder.c_str(), inPlace ? 01777 : 0755), 0);
        for (const auto& change : changes) {
            WriteText(file, UnsignedText());
            if (inPlace) {
                ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
            }
            const FileBytes read = ReadDcfFile(file);
            ASSERT_EQ(read.outcome, ReadOutcome::Read);
            change(file);
            const std::string theirs = ReadText(file);
            EXPECT_EQ(WriteDcfFile(file, "signed", FileAsRead{read.stamp, read.bytes}),
                      FileProblem::Changed);
            EXPECT_EQ(ReadText(file), theirs);
            fs::remove(file);
        }
    }
}

/// An editor saves the file, by a new one renamed over it, while sign writes it: sign, whether
/// into the file itself or with -o onto its own name, writes nothing and the edit stays.
TEST_F(DcfFileWriteTest, EditorSavesDuringTheSign_EditKept) {
    for (const bool ontoItself : {false, true}) {
        SCOPED_TRACE(ontoItself ? "-o FILE" : "FILE");
        WriteText(file, UnsignedText());
        const std::string edited = UnsignedText() + "; edited\r\n";
        write_step_hooks::atNextSync = [this, &edited] {
            WriteText(folder / "edited", edited);
            fs::rename(folder / "edited", file);
        };
        std::vector<std::string> args{"sign", file.string()};
        if (ontoItself) {
            args.insert(args.end(), {"-o", file.string()});
        }
        const CliRun run = RunCli(args);
        EXPECT_EQ(write_step_hooks::atNextSync, nullptr) << "sign never synced";
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("changed"), std::string::npos) << run.err;
        EXPECT_EQ(ReadText(file), edited);
    }
}

TEST_F(DcfFileWriteTest, ReadOnlyFileSystem_SaysSo) {
    if (!IsRoot() || !MountSmallFileSystem(256 * 1024)) {
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    }
    WriteText(file, UnsignedText());
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const CliRun run = RunCli({"sign", file.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kvx-crc-cli: cannot write " + file.string() +
                           ": the file system is read-only; nothing was written\n");
    EXPECT_EQ(ReadText(file), UnsignedText());
}

/// Root signing a user's file leaves it the user's, as it was.
TEST_F(DcfFileWriteTest, RootSignsAUsersFile_OwnerGroupAndModeKept) {
    if (!IsRoot()) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    WriteText(file, UnsignedText());
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    EXPECT_EQ(RunCli({"sign", file.string()}).status, 0);
    const struct stat after = StatOf(file);
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(RunCli({"check", file.string()}).status, 0);
}

/// A co-user of a shared setgid folder may write the file, but not make it theirs: it is written
/// in place.
TEST_F(DcfFileWriteTest, CoUserInASetgidFolder_FileStaysItsOwners) {
    if (!IsRoot()) {
        GTEST_SKIP() << "acting as two users needs root";
    }
    ASSERT_EQ(::chown(folder.c_str(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    WriteText(file, UnsignedText());
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const gid_t groups[] = {kOtherGroup};
        const bool asCoUser =
            ::setgroups(1, groups) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kCoUser) == 0;
        ::_exit(asCoUser ? RunCli({"sign", file.string()}).status : 99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(StatOf(file).st_uid, kOtherUser);
    EXPECT_EQ(RunCli({"check", file.string()}).status, 0);
}

/// Someone else's file planted at the output's name is neither written nor handed the content.
TEST_F(DcfFileWriteTest, OutputOwnedByAnotherUser_Refused) {
    if (!IsRoot()) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    WriteText(file, UnsignedText());
    const fs::path output = folder / "out.dcf";
    WriteText(output, "planted");
    ASSERT_EQ(::chmod(output.c_str(), 0666), 0);
    ASSERT_EQ(::chown(output.c_str(), kOtherUser, kOtherGroup), 0);

    const CliRun run = RunCli({"sign", file.string(), "-o", output.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kvx-crc-cli: cannot write " + output.string() +
                           ": it belongs to another user; nothing was written\n");
    EXPECT_EQ(ReadText(output), "planted");
}

TEST_F(DcfFileWriteTest, OutputNew_InputsModeAndStandardOutput) {
    WriteText(file, UnsignedText());
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const fs::path output = folder / "signed.dcf";
    ASSERT_EQ(RunCli({"sign", file.string(), "-o", output.string()}).status, 0);
    EXPECT_EQ(StatOf(output).st_mode & 07777, 0640u);

    for (const char* standardOutput : {"-", "/dev/stdout"}) {
        const CliRun run = RunCli({"sign", file.string(), "-o", standardOutput});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, ReadText(output));
        EXPECT_NE(run.err.find("61FFsub1: none -> 0xBB6D"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadText(file), UnsignedText());
}

/// A name that only looks like one of the program's temporary files is the user's.
TEST_F(DcfFileWriteTest, FilesBesideIt_NothingRemoved) {
    WriteText(file, UnsignedText());
    const fs::path lookalike = folder / "axis2.dcf.tmp-backup";
    WriteText(lookalike, "the user's backup");
    fs::last_write_time(lookalike, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(RunCli({"sign", file.string()}).status, 0);
    EXPECT_EQ(ReadText(lookalike), "the user's backup");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

struct ReadProblemCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
};

/// Each reason a file is not read has its own words.
TEST_F(DcfFileWriteTest, UnreadableFiles_EachSaysWhy) {
    const ReadProblemCase cases[] = {
        {"Missing", [](const fs::path&) {}, "there is no such file"},
        {"Folder", [](const fs::path& at) { fs::create_directory(at); },
         "it is not a regular file"},
        {"SymbolicLink",
         [](const fs::path& at) { fs::create_symlink(KVX_TEST_DATA_DIR "/kvx-node5.dcf", at); },
         "it is not a regular file"},
        {"SecondName",
         [this](const fs::path& at) {
             WriteText(folder / "private.dcf", UnsignedText());
             fs::create_hard_link(folder / "private.dcf", at);
         },
         "it has a second name"},
        {"TooLarge",
         [](const fs::path& at) {
             WriteText(at, "");
             fs::resize_file(at, 65 * 1024 * 1024);
         },
         "it is larger than such a file can be"},
    };
    for (const ReadProblemCase& c : cases) {
        const fs::path at = folder / (std::string(c.name) + ".dcf");
        c.make(at);
        const CliRun run = RunCli({"check", at.string()});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_TRUE(run.err.starts_with("kvx-crc-cli: cannot read " + at.string() + ": " + c.says))
            << run.err;
    }
}

/// A value of the file is quoted so that it cannot drive the terminal or flood it.
TEST_F(DcfFileWriteTest, HostileValues_EscapedAndCut) {
    std::string text = ReadText(KVX_TEST_DATA_DIR "/kvx-node5.dcf");
    text.replace(text.find("ParameterValue=0xBB6D"), 21, "ParameterValue=\x1B[2J");
    text.replace(text.find("ParameterValue=0x5806"), 21,
                 "ParameterValue=" + std::string(1'000'000, '7'));
    WriteText(file, text);
    const CliRun run = RunCli({"check", file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
    EXPECT_NE(run.out.find("\"\\x1B[2J\" is not a 16-bit signature"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("… (1000000 bytes)\" is not a 16-bit signature"), std::string::npos);
    EXPECT_LT(run.out.size(), 2000u);
}

} // namespace
