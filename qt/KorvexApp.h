#pragma once
// Start-up of the desktop program: the host, the main window, the event loop.
#include <functional>

class QApplication;
class QtMainWindow;

// Runs the program in app; started (when given) is called once the main window shows.
// Answers the event loop's exit code.
int RunKorvex(QApplication& app, const std::function<void(QtMainWindow&)>& started = {});
// Sets the Qt platform when none is set: the X server when there is a display, else off-screen.
void ChooseQtPlatform();
