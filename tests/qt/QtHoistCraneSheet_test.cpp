// The hoist crane's sheet in the desktop program: the acceleration page is a tab of its own whose
// girder acceleration, typed there, becomes the trolley's too once applied.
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
#include "devices/lifting/GLHoistCrane.h"
#include "fw/ui/UiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// The sheet opens without blocking: EditProperties returns 1 at once, so the widgets can be driven
// straight from the test body, with no queued steps. The one value typed into the page is expected
// in both the X and the Z getter after Apply.
TEST(QtHoistCraneSheet, TheAccelerationPageIsATabAndItsValuesAreApplied) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    // The host must be in scope before EditProperties, so that the sheet gets a Qt window for
    // WindowOf to return.
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* crane = new CGLHoistCrane;
    crane->SetDeviceNameEx("HOIST_CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);

    ASSERT_EQ(crane->EditProperties(), 1);
    CGeneralDialog* sheet = crane->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Hoist Crane parameters");
    CAccelMotionDialog* page = FindAccelMotionPage(sheet);
    ASSERT_NE(page, nullptr);
    auto* accel = OnPage<QLineEdit>(w, sheet, page, CAccelMotionDialog::kFieldIds[2].edit);
    ASSERT_NE(accel, nullptr);
    // The field opens at 0.4, so typing 0.8 is a real change.
    EXPECT_EQ(accel->text().toDouble(), 0.4);
    ClearAndType(accel, "0.8");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(crane->GetXAcceleration(), 0.8f);
    EXPECT_FLOAT_EQ(crane->GetZAcceleration(), 0.8f);

    crane->DestroyProperties();
    // No event loop runs here, so deletions requested with deleteLater are delivered by hand,
    // while the document is still open.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
