/*
 * Brings the desktop program up in a fixed order and takes it down again. KorvexMain prepares the
 * process and makes the QApplication; RunKorvex then checks that OpenGL widgets can be shown,
 * installs the UI and menu hosts, and starts the application object. The event loop runs only if
 * InitInstance succeeds, but the clean-up below it runs either way.
 */
#include "qt/QtApplication.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTranslator>
#include <clocale>
#include <cstdio>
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
        // Nothing is remembered on failure, so a later call tries to load again.
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    installed = translator;
    // The translator is a child of the application and dies with it; clearing the pointer lets a
    // later application object install its own.
    QObject::connect(translator, &QObject::destroyed, [] { installed = nullptr; });
    return true;
}

void ChooseQtPlatform() {
    const char* display = std::getenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 0);
}

void KeepNumbersWithADecimalPoint() { std::setlocale(LC_NUMERIC, "C"); }

namespace {
// Set when Qt, as an OpenGL widget is made, says the platform cannot compose one into a window.
bool g_glWidgetRefused = false;
QtMessageHandler g_previousMessageHandler = nullptr;

void NoteGLWidgetRefusal(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Takes note of the one message the probe looks for and keeps it out of the log; other
    // messages go on to the handler that was there before.
    if (text.contains(QLatin1String("QOpenGLWidget is not supported"))) g_glWidgetRefused = true;
    else if (g_previousMessageHandler) g_previousMessageHandler(type, context, text);
}
}  // namespace

QString WhyModelViewsCannotBeShown() {
    const QString platform = QGuiApplication::platformName();
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    // A context that can be created may still fail to become current, so both are tried on an
    // off-screen surface.
    if (!context.create() || !context.makeCurrent(&surface))
        return QString("the window system (Qt platform \"%1\") gives the program no OpenGL context").arg(platform);
    context.doneCurrent();
    g_glWidgetRefused = false;
    // The handler is in place only while the probe widget is made and destroyed, since Qt reports
    // the refusal as a message and not as a return value.
    g_previousMessageHandler = qInstallMessageHandler(NoteGLWidgetRefusal);
    { QOpenGLWidget probe; }
    qInstallMessageHandler(g_previousMessageHandler);
    g_previousMessageHandler = nullptr;
    if (g_glWidgetRefused)
        return QString("the window system (Qt platform \"%1\") cannot show OpenGL widgets in its windows").arg(platform);
    return {};
}

int KorvexMain(int argc, char** argv, const std::function<void(QtFrameHost&)>& started) {
    WriteOutLogsOnFatalSignals();
    WriteOutLogsOnEndSignals();
    // Qt reads the platform variable while the QApplication is constructed, so this has to come
    // first.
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
    // Every model window is an OpenGL view: without one the program cannot show a model.
    if (const QString why = WhyModelViewsCannotBeShown(); !why.isEmpty()) {
        std::fprintf(stderr,
                     "korvex: %s, so no model window can be drawn; the program ends.\n"
                     "korvex: start it on an X display with OpenGL (Qt platform \"xcb\"), or run a model "
                     "without a window with korvex-run.\n",
                     why.toUtf8().constData());
        return 1;
    }
    QtUiHost host;
    ScopedUiHost scope(host);
    QtContextMenuHost menus;
    ContextMenuHost* previousMenus = SetContextMenuHost(&menus);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    std::vector<CString> commandLine;
    for (const QString& a : args) commandLine.emplace_back(a.toUtf8().toStdString());
    // Stays 1 when InitInstance fails, which then becomes the exit code.
    int code = 1;
    if (korvex.InitInstance(frameHost, commandLine)) {
        host.SetMainWindow(frameHost.MainWindow());
        menus.SetOwner(frameHost.MainWindow());
        if (started) started(frameHost);
        code = app.exec();
    }
    // Runs while the host still knows the main window; only afterwards are the host's window and
    // the previous menu host put back.
    korvex.ExitInstance();
    host.SetMainWindow(nullptr);
    SetContextMenuHost(previousMenus);
    return code;
}
