// The floor for a window that shows any text at all: the bare window with one line of text, which
// costs the toolkit its font set-up.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window("CANopen Safety CRC Calculation KVX");
    window.setFixedSize(720, 441);
    window.show();
    return QApplication::exec();
}
