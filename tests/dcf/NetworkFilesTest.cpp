// Which files a network is read from: what a folder holds besides configuration files to read is
// noted and passed by, one file under two names is refused, and a folder that cannot be listed
// says why.

#include "dcf/DcfFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The "nobody" user and group, whom a folder's mode binds where the tests run as root.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

fs::path Written(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

fs::path Linked(const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
    return link;
}

/// A folder of nodes, and one beside it.
class NetworkFilesTest : public testing::Test {
protected:
    NetworkFilesTest() {
        std::random_device random;
        root = fs::temp_directory_path() / ("kvx-network-files-" + std::to_string(random()));
        fs::create_directories(root / "nodes");
        fs::create_directories(root / "outside");
    }
    ~NetworkFilesTest() override {
        std::error_code ignored;
        fs::permissions(Nodes(), fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

    fs::path Nodes() const { return root / "nodes"; }
    fs::path Outside() const { return root / "outside"; }

    fs::path root;
};

/// An entry the test puts into the folder of nodes, and what the listing makes of it.
struct EntryCase {
    const char* name;
    /// Makes the entry in the folder (a file it leads to goes to outside); returns its path.
    std::function<fs::path(const fs::path& folder, const fs::path& outside)> make;
    /// What a read of the file listed for it gives; nullptr where none is listed.
    const char* reads;
    /// The note on it, where it is not read for a reason the user should know.
    std::optional<Message> note;
};

void PrintTo(const EntryCase& entryCase, std::ostream* os) {
    *os << entryCase.name;
}

class FolderEntryTest : public NetworkFilesTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(FolderEntryTest, ReadOrNoted) {
    const EntryCase& entryCase = GetParam();
    const fs::path entry = entryCase.make(Nodes(), Outside());
    const NetworkFileList listed = NetworkFiles(std::vector{Nodes()});

    EXPECT_FALSE(listed.problem);
    ASSERT_EQ(listed.files.size(), entryCase.reads != nullptr ? 1U : 0U);
    if (entryCase.reads != nullptr) {
        EXPECT_TRUE(listed.files[0].inFolder);
        const FileBytes read = ReadDcfFile(listed.files[0].path);
        EXPECT_EQ(read.problem, FileProblem::None);
        EXPECT_EQ(read.bytes, entryCase.reads);
    }
    ASSERT_EQ(listed.notes.size(), entryCase.note ? 1U : 0U);
    if (entryCase.note) {
        EXPECT_EQ(listed.notes[0].path, entry);
        EXPECT_EQ(listed.notes[0].message, *entryCase.note);
    }
}

INSTANTIATE_TEST_SUITE_P(
    NetworkFiles, FolderEntryTest,
    testing::Values(EntryCase{"RegularFile_Read",
                              [](const fs::path& folder, const fs::path&) {
                                  return Written(folder / "b.dcf", "node b");
                              },
                              "node b", std::nullopt},
                    EntryCase{"LinkToAFile_ReadAsThatFile",
                              [](const fs::path& folder, const fs::path& outside) {
                                  return Linked(Written(outside / "real.eds", "node real"),
                                                folder / "b.dcf");
                              },
                              "node real", std::nullopt},
                    EntryCase{"RelativeLink_ReadAsThatFile",
                              [](const fs::path& folder, const fs::path& outside) {
                                  Written(outside / "real.dcf", "node real");
                                  return Linked("../outside/real.dcf", folder / "b.dcf");
                              },
                              "node real", std::nullopt},
                    EntryCase{"LinkToNothing_Noted",
                              [](const fs::path& folder, const fs::path& outside) {
                                  return Linked(outside / "gone.dcf", folder / "b.dcf");
                              },
                              nullptr, Message::NetworkLinkToNothing},
                    EntryCase{"LinkToItself_Noted",
                              [](const fs::path& folder, const fs::path&) {
                                  return Linked(folder / "b.dcf", folder / "b.dcf");
                              },
                              nullptr, Message::NetworkLinkToNothing},
                    EntryCase{"Fifo_Noted",
                              [](const fs::path& folder, const fs::path&) {
                                  EXPECT_EQ(::mkfifo((folder / "b.dcf").c_str(), 0600), 0);
                                  return folder / "b.dcf";
                              },
                              nullptr, Message::NetworkNotRegular},
                    EntryCase{"LinkToAFifo_Noted",
                              [](const fs::path& folder, const fs::path& outside) {
                                  EXPECT_EQ(::mkfifo((outside / "pipe").c_str(), 0600), 0);
                                  return Linked(outside / "pipe", folder / "b.dcf");
                              },
                              nullptr, Message::NetworkNotRegular},
                    EntryCase{"FolderOfThatName_Noted",
                              [](const fs::path& folder, const fs::path&) {
                                  fs::create_directory(folder / "b.DCF");
                                  return folder / "b.DCF";
                              },
                              nullptr, Message::NetworkNotRegular},
                    EntryCase{"AppleDouble_Noted",
                              [](const fs::path& folder, const fs::path&) {
                                  return Written(folder / "._b.dcf", "metadata");
                              },
                              nullptr, Message::NetworkAppleDouble},
                    EntryCase{"OtherName_PassedBySilently",
                              [](const fs::path& folder, const fs::path&) {
                                  return Written(folder / "b.dcf.bak", "old node b");
                              },
                              nullptr, std::nullopt}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

/// Operands that give one file twice, and the two names the refusal must say; both empty where
/// the operands give different files.
struct TwiceCase {
    const char* name;
    std::function<std::vector<fs::path>(const fs::path& nodes)> operands;
    fs::path first;
    fs::path again;
};

void PrintTo(const TwiceCase& twice, std::ostream* os) {
    *os << twice.name;
}

class GivenTwiceTest : public NetworkFilesTest, public testing::WithParamInterface<TwiceCase> {};

TEST_P(GivenTwiceTest, RefusedNamingBoth) {
    const TwiceCase& twice = GetParam();
    Written(Nodes() / "a.dcf", "node a");
    const NetworkFileList listed = NetworkFiles(twice.operands(Nodes()));

    if (twice.first.empty()) {
        EXPECT_FALSE(listed.problem);
        return;
    }
    ASSERT_TRUE(listed.problem);
    EXPECT_EQ(listed.problem->path, Nodes() / twice.first);
    EXPECT_EQ(listed.problem->again, Nodes() / twice.again);
    EXPECT_EQ(listed.problem->folderProblem, FileProblem::None);
}

INSTANTIATE_TEST_SUITE_P(
    NetworkFiles, GivenTwiceTest,
    testing::Values(
        TwiceCase{"SamePath",
                  [](const fs::path& nodes) {
                      return std::vector{nodes / "a.dcf", nodes / "a.dcf"};
                  },
                  "a.dcf", "a.dcf"},
        TwiceCase{"TwoSpellings",
                  [](const fs::path& nodes) {
                      return std::vector{nodes / "a.dcf", nodes / "." / "a.dcf"};
                  },
                  "a.dcf", "./a.dcf"},
        TwiceCase{"FolderAndAFileInIt",
                  [](const fs::path& nodes) {
                      return std::vector{nodes, nodes / "a.dcf"};
                  },
                  "a.dcf", "a.dcf"},
        TwiceCase{"LinkInTheFolder",
                  [](const fs::path& nodes) {
                      Linked("a.dcf", nodes / "b.dcf");
                      return std::vector{nodes};
                  },
                  "a.dcf", "b.dcf"},
        TwiceCase{"LinkGivenBesideTheFile",
                  [](const fs::path& nodes) {
                      return std::vector{nodes / "a.dcf", Linked(nodes / "a.dcf", nodes / "b.dcf")};
                  },
                  "a.dcf", "b.dcf"},
        TwiceCase{"CopyOfTheFile_NotTwice",
                  [](const fs::path& nodes) {
                      fs::copy_file(nodes / "a.dcf", nodes / "b.dcf");
                      return std::vector{nodes};
                  },
                  {},
                  {}}),
    [](const testing::TestParamInfo<TwiceCase>& info) { return info.param.name; });

/// Files named by the user are told apart from those a folder held.
TEST_F(NetworkFilesTest, NamedAndFound_TellsWhich) {
    const fs::path named = Written(Outside() / "named.dcf", "node named");
    Written(Nodes() / "found.dcf", "node found");
    const NetworkFileList listed = NetworkFiles(std::vector{named, Nodes()});

    ASSERT_EQ(listed.files.size(), 2U);
    EXPECT_EQ(listed.files[0].path, named);
    EXPECT_FALSE(listed.files[0].inFolder);
    EXPECT_EQ(listed.files[1].path, Nodes() / "found.dcf");
    EXPECT_TRUE(listed.files[1].inFolder);
}

/// The folder's listing problem as a user whom its mode binds: root lists any folder, so there a
/// child process that became another user lists it.
FileProblem ListingProblem(const fs::path& folder) {
    const auto problem = [&folder] {
        const NetworkFileList listed = NetworkFiles(std::vector{folder});
        return listed.problem ? listed.problem->folderProblem : FileProblem::None;
    };
    if (::geteuid() != 0) {
        return problem();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const bool asOtherUser =
            ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
        ::_exit(asOtherUser ? static_cast<int>(problem()) : 99);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<FileProblem>(WEXITSTATUS(status));
}

/// A folder the user may not list is said to be so, not taken for a folder without files.
TEST_F(NetworkFilesTest, FolderNotListable_PermissionDenied) {
    Written(Nodes() / "a.dcf", "node a");
    fs::permissions(Nodes(), fs::perms::none);
    EXPECT_EQ(ListingProblem(Nodes()), FileProblem::PermissionDenied);
}

} // namespace
