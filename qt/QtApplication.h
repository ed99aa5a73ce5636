#pragma once
// Start-up of the desktop program: the hosts, the application object, the event loop.
#include <QStringList>
#include <functional>

class QApplication;
class QtFrameHost;

// Runs the program in app with the command line args (after the program's name); started (when
// given) is called once the main window shows. Answers the event loop's exit code, or 1 when
// start-up fails.
int RunKorvex(QApplication& app, const QStringList& args = {},
              const std::function<void(QtFrameHost&)>& started = {});
// Sets the Qt platform when none is set: the X server when there is a display, else off-screen.
void ChooseQtPlatform();
