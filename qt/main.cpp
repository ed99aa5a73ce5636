// korvex: the desktop host.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Korvex");
    window.show();
    return app.exec();
}
