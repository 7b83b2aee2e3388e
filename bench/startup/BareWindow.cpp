// The floor the toolkit sets: a Qt Widgets program that opens one empty window of the main
// window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(720, 441);
    window.show();
    return QApplication::exec();
}
