// The lift store's sheet in the desktop program: its fields in display units, its motion page as a
// tab, a typed speed taken in its unit, and a second edit that only brings the sheet forward.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stores/GLReserver.h"
#include "fw/ui/UiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtReserverSheet, TheFieldsShowInDisplayUnitsAndASecondEditBringsTheSheetForward) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* lift = new CGLReserver;
    lift->SetDeviceNameEx("ELEVATOR_00001", FALSE);
    lift->SetDocument(&doc);
    doc.AddElement(lift, TRUE);

    ASSERT_EQ(lift->EditProperties(), 1);
    CGeneralDialog* sheet = lift->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Reserver parameters");
    EXPECT_GE(sheet->GetPageIndex(FindAccelMotionPage(sheet)), 0);
    auto* cellLength = OnPage<QLineEdit>(w, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[1]);
    ASSERT_NE(cellLength, nullptr);
    EXPECT_EQ(cellLength->text(), "1000");
    auto* speed = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->text(), "180");
    ClearAndType(speed, "60");
    w->ApplyButton()->click();
    EXPECT_NEAR(lift->GetVerticalSpeed(), 1.0f, 1e-6);

    ASSERT_EQ(lift->EditProperties(), 1);
    EXPECT_EQ(lift->GetPropertySheet(), sheet);
    EXPECT_EQ(host.WindowOf(*sheet), w);
    lift->DestroyProperties();
    EXPECT_EQ(lift->GetPropertySheet(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
