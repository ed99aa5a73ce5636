// The branch page of a decision point, added to a property sheet and shown by the Qt host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "fw/ui/PropertySheet.h"
#include "propsheet/BunkiPropertyPage.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "QtTestApp.h"

namespace {

using Page = CBunkiPropertyPage;

// A left-button click in the middle of the widget, as the mouse gives it.
void ClickWithMouse(QWidget* w) {
    // Builds the press and release by hand, with the centre given in both widget and screen
    // coordinates. The release names the left button as the one that changed but reports no button
    // held, as Qt expects. Both events can live on the stack because sendEvent returns only after
    // they are handled.
    QPointF at(w->width() / 2.0, w->height() / 2.0);
    QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Data goes into the page before the sheet is created, is changed through the widgets, and is read
// back from the page after OK has closed the sheet.
TEST(QtBunkiPage, ShowsBothBranchesAndHandsTheChosenConditionBack) {
    App();
    QtUiHost host;
    ScopedUiHost scope(host);
    Page page;  // outlives the sheet that holds it
    CPropertySheet sheet("Decision point");
    sheet.AddPage(&page);
    // After the first argument the order matches GetBranchData below: five values for one branch,
    // five for the other, then the rule. The stations are 2 and 0 and the rule is 0.
    page.SetBranchData(7, 0, "R.*", 1, "D1", 2, 1, "L1", 0, "D2", 0, 0);
    ASSERT_TRUE(sheet.Create());
    QtSheetWindow* w = host.WindowOf(sheet);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Tabs()->count(), 1);
    EXPECT_EQ(w->Tabs()->tabText(0), "分流");
    QWidget* tab = w->Tabs()->widget(0);

    QStringList titles;
    // Only enabled boxes are collected, so a caption on a disabled box does not count; further
    // enabled boxes do no harm.
    for (QGroupBox* box : tab->findChildren<QGroupBox*>())
        if (box->isEnabled()) titles << box->title();
    for (const char* title : {"左分流", "右分流", "分流条件"}) EXPECT_TRUE(titles.contains(title)) << title;
    auto* rightStation = tab->findChild<QLineEdit*>("IDC_1964");
    auto* leftStation = tab->findChild<QLineEdit*>("IDC_1963");
    ASSERT_NE(rightStation, nullptr);
    ASSERT_NE(leftStation, nullptr);
    // Stations are stored from 0 but shown from 1, so 2 appears as 3 on the right and 0 as 1 on
    // the left.
    EXPECT_EQ(rightStation->text(), "3");
    EXPECT_EQ(leftStation->text(), "1");
    EXPECT_TRUE(leftStation->isEnabled());

    auto* byDestination = tab->findChild<QRadioButton*>("IDC_1006");
    ASSERT_NE(byDestination, nullptr);
    EXPECT_EQ(byDestination->text(), "按目的地分流");
    ASSERT_TRUE(tab->findChild<QRadioButton*>("IDC_1004")->isChecked());
    ClickWithMouse(byDestination);
    EXPECT_TRUE(byDestination->isChecked());
    EXPECT_FALSE(tab->findChild<QRadioButton*>("IDC_1004")->isChecked());

    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_EQ(sheet.GetResult(), IDOK);
    // Starting from -1 makes an output that was never written visible; a start of 0 would let the
    // expected s2 of 0 pass by itself.
    int r1 = -1, d1 = -1, s1 = -1, r2 = -1, d2 = -1, s2 = -1, rule = -1;
    CString b1, t1, b2, t2;
    page.GetBranchData(r1, b1, d1, t1, s1, r2, b2, d2, t2, s2, rule);
    EXPECT_EQ(rule, Page::RuleDestination);
    EXPECT_EQ(b1, "R.*");
    // The stations come back as 2 and 0, so the shown 3 and 1 were converted back on OK.
    EXPECT_EQ(s1, 2);
    EXPECT_EQ(b2, "L1");
    EXPECT_EQ(s2, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
