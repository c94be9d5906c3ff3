// The floor for start-up: the least a Qt Widgets program can do to show a window of the
// calculator's size with one label in it.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Tramvelo (parametric programming)");
    window.setFixedSize(379, 288);
    QLabel label("276.47", &window);
    label.move(196, 217);
    window.show();
    return app.exec();
}
