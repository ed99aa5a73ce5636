// The dialog in which a temporary-storage area's job request page chooses job managers, in the
// desktop program: the chosen managers are shown ticked, a click on a tick box or the space bar
// ticks or unticks one, moving through the list with the arrow keys or clicking a name ticks
// nothing, and OK hands back the ticked indexes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <vector>

#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "fw/List.h"
#include "fw/ui/UiHost.h"
#include "propsheet/JobManagerSelectDialog.h"
#include "qt/QtUiHost.h"

namespace {

using D = CJobManagerSelectDialog;

std::vector<CString> Texts(const CStringList& list) {
    std::vector<CString> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) texts.push_back(list.GetNext(pos));
    return texts;
}

std::vector<bool> Ticks(QListWidget* list) {
    std::vector<bool> ticks;
    for (int i = 0; i < list->count(); ++i) ticks.push_back(list->item(i)->checkState() == Qt::Checked);
    return ticks;
}

// A point on the tick box of a row.
QPoint TickBox(QListWidget* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
    return {r.left() + margin + box / 2, r.center().y()};
}

TEST(QtJobManagerSelectDialog, TheListShowsTheChosenManagersTickedAndOnlyTheBoxesTickThem) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    CStringList names, selected;
    for (const char* name : {"JM_A", "JM_B", "JM_C", "JM_D"}) names.AddTail(name);
    selected.AddTail("0");
    selected.AddTail("2");
    D dialog;
    dialog.SetLists(&names, &selected);

    bool shown = false;
    QTimer::singleShot(50, &App(), [&] {
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == "选择作业管理器") window = top;
        ASSERT_NE(window, nullptr);
        auto* list = window->findChild<QListWidget*>(QString("IDC_%1").arg(D::IDC_MANAGER_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(list->item(i)->flags() & Qt::ItemIsUserCheckable) << i;
        EXPECT_EQ(Ticks(list), (std::vector<bool>{true, false, true, false}));

        // The arrow keys and a click on a name move the selection and tick nothing.
        list->setFocus();
        list->setCurrentRow(0);
        for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Up);
        EXPECT_EQ(list->currentRow(), 2);
        const QRect name = list->visualItemRect(list->item(3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(name.right() - 4, name.center().y()));
        EXPECT_EQ(list->currentRow(), 3);
        EXPECT_EQ(Ticks(list), (std::vector<bool>{true, false, true, false}));
        EXPECT_EQ(dialog.GetItemCheck(D::IDC_MANAGER_LIST, 3), 0);

        // A click on JM_B's box ticks it; the space bar ticks JM_D, and twice unticks it again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, TickBox(list, 1));
        EXPECT_EQ(dialog.GetItemCheck(D::IDC_MANAGER_LIST, 1), 1);
        list->setCurrentRow(3);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(Ticks(list), (std::vector<bool>{true, true, true, true}));
        EXPECT_EQ(dialog.GetItemCheck(D::IDC_MANAGER_LIST, 3), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, TickBox(list, 3));
        EXPECT_EQ(Ticks(list), (std::vector<bool>{true, true, true, false}));
        shown = true;
        window->findChild<QPushButton*>(QString("IDC_%1").arg(IDOK))->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Texts(selected), (std::vector<CString>{"0", "1", "2"}));
}

}  // namespace
