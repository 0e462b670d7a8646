// The yardstick of the window's start-up: a QMainWindow with one QLineEdit and nothing else,
// built as the window program is. bench/window-startup times both to their first map.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLineEdit(&window));
    window.show();
    return QApplication::exec();
}
