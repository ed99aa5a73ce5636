#include "qt/QtApplication.h"

#include <QApplication>
#include <cstdlib>
#include <vector>

#include "app/KorvexApp.h"
#include "fw/ui/UiHost.h"
#include "qt/QtContextMenuHost.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

void ChooseQtPlatform() {
    const char* display = std::getenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 0);
}

int RunKorvex(QApplication& app, const QStringList& args, const std::function<void(QtFrameHost&)>& started) {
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
