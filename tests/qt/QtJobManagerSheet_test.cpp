// The job manager's sheet in the desktop program: opened from the manager's context menu, it shows
// its own three pages after the job command page; a load check ticked and its port chosen on the
// request-control page, and the successive-job limit typed in, are taken with OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "QtModelWindow.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobRequestCtlDlg.h"
#include "logic/jobs/SuccessiveJobCtrlPage.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

// Drives the manager's sheet from the context menu to OK and then reads the results from the
// manager's own fields. The menu answer leads to the sheet, the sheet gives its pages by type, and
// each control is looked up on its page by id. Values are entered on two pages and taken by a
// single OK, so the test also shows that the page left earlier keeps its entries.
TEST(QtJobManagerSheet, TheContextMenusSheetShowsTheOwnPagesAndTakesTheirValues) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* jm = new CGLJobManager;
    jm->SetDocument(&doc);
    jm->SetDeviceNameEx("TaskMaster_00001", FALSE);
    doc.AddElement(jm, TRUE);
    doc.SelectElement(jm);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(CKorvexView::ID_EDIT_PROPERTIES);
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, w.gl->rect().center());
    SetContextMenuHost(previous);
    // Exactly one popup must have come up, which shows that the sheet was reached through the
    // menu.
    ASSERT_EQ(menus.PopupMenus().size(), 1u);

    CGeneralDialog* sheet = jm->GetPropertySheet();
    ASSERT_NE(sheet, nullptr) << "no sheet opened";
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "General TaskMaster parameters");
    QTabWidget* tabs = window->Tabs();
    // The four pages checked below are addressed from the end, so at least four tabs are needed to
    // keep the lowest index, last - 3, from going negative.
    ASSERT_GE(tabs->count(), 4);
    // Counting from the end keeps the checks independent of how many pages come before. With 7
    // tabs, last is 6 and the four pages sit at 3, 4, 5 and 6.
    const int last = tabs->count() - 1;
    EXPECT_EQ(tabs->tabText(last - 3).toStdString(), "命令清单");
    EXPECT_EQ(tabs->tabText(last - 2).toStdString(), "要求控制器");
    EXPECT_EQ(tabs->tabText(last - 1).toStdString(), "连续作业控制/人数控制");
    EXPECT_EQ(tabs->tabText(last).toStdString(), "作业员生成/删除");
    // No tab anywhere on the sheet may carry this title, so the whole range is searched and not
    // just the last four.
    for (int i = 0; i < tabs->count(); ++i) EXPECT_NE(tabs->tabText(i).toStdString(), "命令参数1");

    const CPropertyPage* control = FindSheetPage<CJobRequestCtlDlg>(sheet);
    auto* goods = OnPage<QCheckBox>(window, sheet, control, CJobRequestCtlDlg::IDC_IGNORE_IF_NEXT_HAS_GOODS);
    ASSERT_NE(goods, nullptr);
    goods->click();
    auto* port = OnPage<QComboBox>(window, sheet, control, CJobRequestCtlDlg::IDC_GOODS_TEST_PORT);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->count(), 8);
    port->setCurrentIndex(2);
    // In Qt, setCurrentIndex does not emit activated, which is kept for a choice made by the user.
    // The signal is therefore raised by hand, so that a handler tied to it runs too.
    port->activated(2);  // as a pick from the list

    const CPropertyPage* successive = FindSheetPage<CSuccessiveJobCtrlPage>(sheet);
    auto* limit = OnPage<QCheckBox>(window, sheet, successive, CSuccessiveJobCtrlPage::IDC_USE_MAX_SUCCESSIVE);
    ASSERT_NE(limit, nullptr);
    limit->click();
    auto* count = OnPage<QLineEdit>(window, sheet, successive, CSuccessiveJobCtrlPage::IDC_MAX_SUCCESSIVE);
    ASSERT_NE(count, nullptr);
    ClearAndType(count, "3");

    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    // OK has closed the sheet, so the page and control pointers fetched above must not be used
    // from here on.
    EXPECT_EQ(jm->GetPropertySheet(), nullptr);
    EXPECT_EQ(jm->m_nNextDeviceLoadCheck, 1);
    // The stored number equals the list index picked above, 2.
    EXPECT_EQ(jm->m_nLoadedCheckConnection, 2);
    EXPECT_EQ(jm->m_bLimitContinuousJobs, 1);
    EXPECT_EQ(jm->m_nContinuousJobCount, 3);
    // Objects handed to deleteLater are destroyed now, while the model window and its document
    // still exist, and not at some later point.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
