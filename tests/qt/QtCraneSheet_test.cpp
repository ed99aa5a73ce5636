// The stacker crane's sheet in the desktop program: its pages as tabs, a speed typed in metres per
// minute taken as metres per second, and its own pages gone when the sheet closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/CraneIOLogicPage.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ui/UiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtCraneSheet, ThePagesShowAsTabsAndATypedSpeedIsTakenInItsUnit) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);

    ASSERT_EQ(crane->EditProperties(), 1);
    CGeneralDialog* sheet = crane->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    auto* logic = FindSheetPage<CCraneIOLogicPage>(sheet);
    ASSERT_NE(logic, nullptr);
    const int logicIndex = sheet->GetPageIndex(logic);
    ASSERT_GE(logicIndex, 0);
    EXPECT_EQ(w->Tabs()->tabText(logicIndex), "入出库逻辑");
    EXPECT_GE(sheet->GetPageIndex(FindAccelMotionPage(sheet)), 0);
    EXPECT_GE(sheet->GetPageIndex(FindSheetPage<CEditLevelDlg>(sheet)), 0);

    auto* speed = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED2);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->text(), "42");
    ClearAndType(speed, "30");
    w->ApplyButton()->click();
    EXPECT_NEAR(crane->GetHorizontalSpeed(), 0.5f, 1e-6);

    const int pages = sheet->GetPageCount();
    crane->DestroyProperties();
    EXPECT_EQ(crane->GetPropertySheet(), nullptr);
    EXPECT_GT(pages, 3);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
