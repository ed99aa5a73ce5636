// korvex: the desktop host.
#include <QApplication>

#include "qt/KorvexApp.h"

int main(int argc, char** argv) {
    ChooseQtPlatform();
    QApplication app(argc, argv);
    return RunKorvex(app);
}
