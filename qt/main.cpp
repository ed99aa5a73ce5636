// korvex: the desktop host.
#include <QApplication>

#include "qt/QtApplication.h"

int main(int argc, char** argv) {
    ChooseQtPlatform();
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (!args.isEmpty()) args.removeFirst();
    return RunKorvex(app, args);
}
