// korvex: the desktop host.
#include <QApplication>

#include "core/log/FatalSignalLogFlush.h"
#include "qt/QtApplication.h"

int main(int argc, char** argv) {
    WriteOutLogsOnFatalSignals();
    ChooseQtPlatform();
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (!args.isEmpty()) args.removeFirst();
    return RunKorvex(app, args);
}
