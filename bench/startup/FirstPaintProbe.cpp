// Linked into a program to time its start: at the first paint of its first window it prints
// "painted" on stdout and ends the program, so a harness can measure from process start to the
// first frame on screen.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!reported_ && event->type() == QEvent::Paint && widget != nullptr &&
            widget->isWindow()) {
            reported_ = true;
            // Once this paint has reached the screen, report and leave at once.
            QTimer::singleShot(0, [] {
                std::puts("painted");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

void InstallFirstPaintProbe() {
    QCoreApplication::instance()->installEventFilter(
        new FirstPaintProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintProbe)
