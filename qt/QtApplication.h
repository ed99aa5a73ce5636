#pragma once
// Start-up of the desktop program: the hosts, the application object, the event loop.
#include <QString>
#include <QStringList>
#include <functional>

class QApplication;
class QCoreApplication;
class QtFrameHost;

// The language of the program's texts, as Qt names its translations.
inline constexpr const char* kProgramLanguage = "zh_CN";

// The desktop program: makes the application object from the command line (argc, argv as main
// has them), then runs it as RunKorvex does.
int KorvexMain(int argc, char** argv, const std::function<void(QtFrameHost&)>& started = {});
// Numbers in files, settings, logs and messages keep the decimal point whatever the user's locale:
// the application object sets the C library's locale from the environment, and this sets the
// numeric part back to "C". Called at once after the application object is made.
void KeepNumbersWithADecimalPoint();
// Runs the program in app with the command line args (after the program's name); started (when
// given) is called once the main window shows. Answers the event loop's exit code, or 1 when
// start-up fails.
int RunKorvex(QApplication& app, const QStringList& args = {},
              const std::function<void(QtFrameHost&)>& started = {});
// Installs Qt's own translations for the program's language ("qtbase_zh_CN" from Qt's
// translations folder) so that its standard dialogs and buttons match the program's texts; false
// when they are not installed.
bool InstallQtTranslations(QCoreApplication& app);
// Sets the Qt platform when none is set: the X server when there is a display, else off-screen.
void ChooseQtPlatform();
// Why the platform cannot show the program's model windows, OpenGL widgets (no OpenGL context,
// or no composing of OpenGL widgets into windows, as on the off-screen platform); empty when it
// can. RunKorvex ends with this reason before it makes a window.
QString WhyModelViewsCannotBeShown();
