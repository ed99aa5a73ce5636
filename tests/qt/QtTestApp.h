#pragma once
// The one QApplication of the Qt test program, made on first use.
#include <QApplication>

#include "qt/QtApplication.h"

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ChooseQtPlatform();
        auto* made = new QApplication(argc, argv);
        KeepNumbersWithADecimalPoint();  // as the program does
        return made;
    }();
    return *app;
}
