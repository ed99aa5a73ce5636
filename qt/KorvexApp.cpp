/*
 * Builds the frame model, shows it in a main window and runs the event loop, with the host
 * installed for the whole run.
 */
#include "qt/KorvexApp.h"

#include <QApplication>
#include <QStatusBar>
#include <QToolBar>
#include <cstdlib>

#include "app/StartupFrame.h"
#include "fw/ui/UiHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

void ChooseQtPlatform() {
    const char* display = std::getenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 0);
}

int RunKorvex(QApplication& app, const std::function<void(QtMainWindow&)>& started) {
    QtUiHost host;
    ScopedUiHost scope(host);
    bool toolBars = true;
    bool statusBar = true;
    FrameModel frame;
    BuildStartupFrame(frame, &toolBars, &statusBar);
    QtMainWindow window(frame);
    // Holds references to the two flags, which are declared before the window and so outlive it.
    window.afterCommand = [&] {
        for (QToolBar* bar : window.ToolBars()) bar->setVisible(toolBars);
        window.statusBar()->setVisible(statusBar);
    };
    host.SetMainWindow(&window);
    window.show();
    if (started) started(window);
    int code = app.exec();
    // The window is destroyed on return, before the host, so the host lets go of it first.
    host.SetMainWindow(nullptr);
    return code;
}
