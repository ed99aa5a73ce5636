// The changeover time dialog in the desktop program: the grid it builds when it opens is shown
// with the times of the pairs, and a time typed into a cell is stored on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include "QtTestApp.h"
#include "QtTyping.h"
#include "fw/ui/UiHost.h"
#include "logic/MachineProcess.h"
#include "logic/ProcessChangeTime.h"
#include "logic/ProcessChangeTimeDlg.h"
#include "qt/QtUiHost.h"

namespace {

// Runs the changeover dialog on processes 3 and 5 while a timer, queued before DoModal blocks,
// reads the grid, types into one cell and presses OK. The lists hold pointers to the test's own
// objects, so the stored time is read straight from the entries array afterwards.
TEST(QtProcessChangeTime, TheGridIsShownAndATypedTimeIsStored) {
    App();
    QtUiHost host;
    ScopedUiHost scope(host);
    CMachineProcess p3, p5;
    p3.m_nProcessNumber = 3;
    p5.m_nProcessNumber = 5;
    CPtrList processes;
    processes.AddTail(&p3);
    processes.AddTail(&p5);
    ProcessChangeTime entries[] = {{3, 5, 1.5f}, {5, 3, 2.0f}, {3, 3, 0.0f}, {5, 5, 0.0f}};
    CPtrList changes;
    for (ProcessChangeTime& e : entries) changes.AddTail(&e);

    bool shown = false;
    QTimer::singleShot(50, &App(), [&] {
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == "切换程序") window = top;
        ASSERT_NE(window, nullptr);
        std::vector<QString> cells;
        for (UINT id : {1904u, 1905u, 1906u, 1907u}) {
            auto* cell = window->findChild<QLineEdit*>(QString("IDC_%1").arg(id));
            ASSERT_NE(cell, nullptr) << id;
            EXPECT_TRUE(cell->isVisible()) << id;
            cells.push_back(cell->text());
        }
        // Cells follow the pairs by process number, not the order of the list: 1904 is (3, 3),
        // 1905 is (3, 5) with 1.5, 1906 is (5, 3) with 2.0 and 1907 is (5, 5).
        EXPECT_EQ(cells, (std::vector<QString>{"0.0", "1.5", "2.0", "0.0"}));
        QStringList headers;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith("0")) headers << label->text();
        // Sorted so that the check does not depend on the order in which the labels are found.
        // Each process number appears twice, padded to two digits.
        headers.sort();
        EXPECT_EQ(headers, (QStringList{"03", "03", "05", "05"}));
        // Reached only if no assertion above has left the lambda early.
        shown = true;
        ClearAndType(window->findChild<QLineEdit*>("IDC_1907"), "2.25");
        window->findChild<QPushButton*>(QString("IDC_%1").arg(IDOK))->click();
    });
    CProcessChangeTimeDlg dlg;
    dlg.m_pProcessList = &processes;
    dlg.m_pChangeTimeList = &changes;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    // Cell 1907 is the pair (5, 5), the last entry. 2.25 is exact in binary, so plain equality
    // holds.
    EXPECT_EQ(entries[3].time, 2.25f);
    EXPECT_EQ(entries[0].time, 1.5f);
}

}  // namespace
