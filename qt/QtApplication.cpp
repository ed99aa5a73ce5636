#include "qt/QtApplication.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <cstdlib>
#include <vector>

#include "app/KorvexApp.h"
#include "core/log/FatalSignalLogFlush.h"
#include "fw/ui/UiHost.h"
#include "qt/QtContextMenuHost.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

bool InstallQtTranslations(QCoreApplication& app) {
    // Once per application: the translator lives as long as it does.
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QString("qtbase_%1").arg(kProgramLanguage),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    installed = translator;
    QObject::connect(translator, &QObject::destroyed, [] { installed = nullptr; });
    return true;
}

void ChooseQtPlatform() {
    const char* display = std::getenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 0);
}

void KeepNumbersWithADecimalPoint() { std::setlocale(LC_NUMERIC, "C"); }

int KorvexMain(int argc, char** argv, const std::function<void(QtFrameHost&)>& started) {
    WriteOutLogsOnFatalSignals();
    WriteOutLogsOnEndSignals();
    ChooseQtPlatform();
    QApplication app(argc, argv);
    KeepNumbersWithADecimalPoint();
    QStringList args = app.arguments();
    if (!args.isEmpty()) args.removeFirst();
    return RunKorvex(app, args, started);
}

int RunKorvex(QApplication& app, const QStringList& args, const std::function<void(QtFrameHost&)>& started) {
    // Qt's own dialogs and buttons speak the program's language (English when the translations
    // are not installed).
    InstallQtTranslations(app);
    QtUiHost host;
    ScopedUiHost scope(host);
    QtContextMenuHost menus;
    ContextMenuHost* previousMenus = SetContextMenuHost(&menus);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    std::vector<CString> commandLine;
    for (const QString& a : args) commandLine.emplace_back(a.toUtf8().toStdString());
    int code = 1;
    if (korvex.InitInstance(frameHost, commandLine)) {
        host.SetMainWindow(frameHost.MainWindow());
        menus.SetOwner(frameHost.MainWindow());
        if (started) started(frameHost);
        code = app.exec();
    }
    korvex.ExitInstance();
    host.SetMainWindow(nullptr);
    SetContextMenuHost(previousMenus);
    return code;
}
