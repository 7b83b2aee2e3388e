/*
 * Checks how an error message and a thrown exception end up in the message box the user sees. The
 * first tests compare plain strings; the others run an action inside CatchErrorBox and compare
 * what it reports about the box.
 */
#include "platform/ErrorReport.h"

#include "WindowFixture.h"

namespace {

TEST(ErrorBoxText, FullStopRule) {
    // Here a letter, a digit or a slash at the end gains a full stop, while texts ending in ".",
    // "!", ")" or "-" and the empty text stay as they are.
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
    EXPECT_EQ(ApplicationTitle(), "ui_tests");
}

TEST(ShowException, ModalBoxWithErrorIconOneButtonAndTitle) {
    const ShownErrorBox box = CatchErrorBox([] { ShowException(Exception("Etwas ging schief")); });
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.title, ApplicationTitle());
    EXPECT_EQ(box.text, "Etwas ging schief.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, 1);
}

TEST(ReportingExceptions, ForeignExceptionGivesEmptyBox) {
    // Starts as true so that the false expected below can only come from the call.
    bool completed = true;
    const ShownErrorBox box = CatchErrorBox(
        [&] { completed = ReportingExceptions([] { throw std::runtime_error("internal"); }); });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(box.text, "");
}

} // namespace
