// The bus tests need an event loop for the virtual CAN bus, and no window system.

#include <QCoreApplication>
#include <QLoggingCategory>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    // The virtual bus reports each connection; the tests say what matters.
    QLoggingCategory::setFilterRules("qt.canbus.plugins.virtualcan.info=false");
    return RUN_ALL_TESTS();
}
