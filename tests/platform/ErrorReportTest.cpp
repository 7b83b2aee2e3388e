/*
 * Checks how an error becomes a message box: the wording, the title and the catching of whatever a
 * handler throws. ErrorBoxText and ApplicationTitle are tested as plain functions; ShowException
 * and ReportingExceptions run inside CatchErrorBox, which returns what the box showed.
 */
#include "platform/ErrorReport.h"

#include "ui/WindowFixture.h"

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

TEST(ErrorBoxText, FullStopRule) {
    // A full stop is added after a letter, a digit or a slash, but not after a full stop, an
    // exclamation mark, a closing bracket or a hyphen. An empty message stays empty, and ä counts
    // as a letter.
    const std::pair<QString, QString> cases[] = {
        {"Fehler", "Fehler."}, {"Fehler.", "Fehler."}, {"Fehler!", "Fehler!"}, {"", ""},
        {"Wert 7", "Wert 7."}, {"Pfad /", "Pfad /."},  {"(a)", "(a)"},         {"-", "-"},
        {"ä", "ä."},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorBoxText(message), shown) << message.toStdString();
    }
}

TEST(ApplicationTitle, ProgramFileNameWithCapitalOnlyFirst) {
    // Without an argument the title comes from the running program, so renaming this test
    // executable breaks the check.
    EXPECT_EQ(ApplicationTitle(), "platform_tests");
}

TEST(ApplicationTitle, CapitalsAfterTheFirstLowered) {
    // The folder is dropped, the name is cut at its first dot, and letters after the first are
    // lowered: KvxCrc.Tool.bin gives Kvxcrc. The first letter stays as it is, so kvx-crc gains no
    // capital.
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/kvx-crc", "kvx-crc"},
        {"/opt/zantor/Zantor_CAN_KVX", "Zantor_can_kvx"},
        {"C:/Programme/Zantor/KVX_CRC.EXE", "Kvx_crc"},
        {"/opt/KvxCrc.Tool.bin", "Kvxcrc"},
        {"/opt/ÄRGER", "Ärger"},
    };
    for (const auto& [program, title] : cases) {
        EXPECT_EQ(ApplicationTitle(program), title) << program.toStdString();
    }
}

TEST(ShowException, ModalBoxWithErrorIconOneButtonAndTitle) {
    const ShownErrorBox box = CatchErrorBox([] { ShowException(Exception("Etwas ging schief")); });
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.title, ApplicationTitle());
    EXPECT_EQ(box.text, "Etwas ging schief.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, 1);
}

struct RaisedCase {
    const char* name;
    std::function<void()> raise;
    QString shown;
};

/// Whatever a handler raises ends in the box, with the best message there is.
TEST(ReportingExceptions, EveryExceptionShowsItsMessage) {
    // The wording of what() is left to the standard library, so the expected text is taken from
    // this object instead of being spelled out.
    const std::filesystem::filesystem_error fileError(
        "cannot remove", "/var/tmp/x", std::make_error_code(std::errc::permission_denied));
    const RaisedCase cases[] = {
        {"OwnException", [] { throw Exception("Eigener Fehler"); }, "Eigener Fehler."},
        {"OutOfMemory", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
        {"FileSystemError", [&] { throw fileError; }, QString(fileError.what()) + "."},
        {"LibraryError", [] { throw std::runtime_error("internal"); }, "internal."},
        {"NotAnException", [] { throw 42; }, ""},
    };
    for (const RaisedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true so that the expected false can only come from the return value of
        // ReportingExceptions.
        bool completed = true;
        const ShownErrorBox box = CatchErrorBox([&] { completed = ReportingExceptions(c.raise); });
        EXPECT_FALSE(completed);
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.text, c.shown);
    }
}

} // namespace
