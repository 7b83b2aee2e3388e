// The window starts without Qt's print support, which comes with the print module on the first
// print. This program links nothing of printing itself, so what the process has loaded tells.

#include "platform/PrinterSetupDialog.h"
#include "ui/WindowFixture.h"

#include <QPushButton>
#include <cstddef>
#include <link.h>
#include <string_view>

namespace {

/// Whether the process has loaded a shared object whose file name starts with name.
bool Loaded(const char* name) {
    struct Search {
        std::string_view name;
        bool found = false;
    } search{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& search = *static_cast<Search*>(data);
            const std::string_view path = info->dlpi_name;
            const std::string_view file = path.substr(path.find_last_of('/') + 1);
            search.found = search.found || file.starts_with(search.name);
            return 0;
        },
        &search);
    return search.found;
}

class PrintModuleTest : public WindowTest {};

TEST_F(PrintModuleTest, LoadedOnTheFirstPrintOnly) {
    ASSERT_TRUE(Loaded("libQt6Widgets")); // the search itself sees what is loaded
    EXPECT_FALSE(Loaded("libQt6PrintSupport"));
    EXPECT_FALSE(Loaded("kvx-crc-print"));

    int dialogRuns = 0;
    window->PrinterSetupDialog1->Access.HasDefaultPrinter = [] { return true; };
    window->PrinterSetupDialog1->Access.RunDialog = [&dialogRuns](QPrinter&, QWidget*) {
        ++dialogRuns;
        return false; // the person cancels
    };
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(dialogRuns, 1);
    EXPECT_TRUE(Loaded("kvx-crc-print"));
    EXPECT_TRUE(Loaded("libQt6PrintSupport"));
}

} // namespace
