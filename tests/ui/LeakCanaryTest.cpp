// A leak that the sanitizer build must report. The Wayland session runs this disabled test on
// purpose and expects LeakSanitizer to name the planted bytes: no suppression and no platform
// setting of the test runs may hide a leak in code that the window runs from its event loop.

#include "ui/CreateForm1.h"
#include "ui/Unit1.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

/// The size the session script looks for in the leak report.
constexpr int kPlantedBytes = 4242;

/// A child of the window that loses one allocation when it is first painted.
class LeakingPanel : public QWidget {
public:
    using QWidget::QWidget;

    bool Planted() const { return planted_; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!planted_) {
            planted_ = true;
            char* volatile lost = new char[kPlantedBytes];
            static_cast<void>(lost);
        }
    }

private:
    bool planted_ = false;
};

TEST(LeakCanary, DISABLED_LeakInPaintIsReported) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto window = CreateForm1(folder.filePath("Zantor_CAN_KVX.ini").toStdString());
    auto* panel = new LeakingPanel(window.get());
    panel->setGeometry(0, 0, 40, 40);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->Planted(); }));
    window->close();
}

} // namespace
