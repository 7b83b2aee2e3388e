// The window starts without Qt's print support, which comes with the print module on the first
// print, and without Qt's CAN bus support and its network library, which come with the CAN bus
// module when the bus is first needed. This program links neither itself, so what the process has
// loaded tells.

#include "platform/PrinterSetupDialog.h"
#include "ui/WindowFixture.h"

#include <QComboBox>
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

class CanBusModuleTest : public WindowTest {};

TEST_F(CanBusModuleTest, LoadedWhenTheBusIsFirstShown) {
    ASSERT_TRUE(Loaded("libQt6Widgets"));
    EXPECT_FALSE(Loaded("libQt6SerialBus"));
    EXPECT_FALSE(Loaded("libQt6Network"));
    EXPECT_FALSE(Loaded("kvx-crc-canbus"));

    window->SelectTab(4); // the bus box lists the platform's CAN plugins when first shown
    QApplication::processEvents();
    EXPECT_TRUE(Loaded("kvx-crc-canbus"));
    EXPECT_TRUE(Loaded("libQt6SerialBus"));
    auto* plugins = window->findChild<QComboBox*>("BusPlugin");
    ASSERT_NE(plugins, nullptr);
    EXPECT_GE(plugins->findText("virtualcan"), 0);
}

} // namespace
