// The lift's sheets in the desktop program: the lift's own, whose lengths are shown and taken in
// the document's unit, and its I/O point's, whose apply puts the point back on the lift's axis.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLLifter.h"
#include "devices/lifting/GLLifterIOPoint.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtLifterSheet, TheLiftsSheetTakesItsHeightAndThePointsSheetPutsThePointOnTheAxis) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* lift = new CGLLifter;
    lift->SetDeviceNameEx("LIFTER_00001", FALSE);
    doc.AddElement(lift, TRUE);
    lift->CreateIOPoints();

    ASSERT_EQ(lift->EditProperties(), 1);
    CGeneralDialog* sheet = lift->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Lifter parameters");
    auto* height = OnPage<QLineEdit>(w, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[4]);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->text(), "5000");
    ClearAndType(height, "6000");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(lift->GetLifterHeight(), 6.0f);
    lift->DestroyProperties();

    CGLLifterIOPoint* point = lift->GetIOPoint(0);
    point->SetPosition(0.4f, 0.0f, 0.3f);
    ASSERT_EQ(point->EditProperties(), 1);
    QtSheetWindow* pw = host.WindowOf(*point->GetPropertySheet());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->windowTitle(), "Lifter IO Point");
    pw->ApplyButton()->click();
    EXPECT_FLOAT_EQ(point->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(point->GetZ(), 0.0f);
    point->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
