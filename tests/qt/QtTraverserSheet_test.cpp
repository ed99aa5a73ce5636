// The traversers' sheets "Traverser" in the desktop program: the speed and the acceleration page
// show in display units and a typed acceleration is taken, for the plain traverser and the
// traverser 2.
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
#include "devices/lifting/GLTraverser2.h"
#include "fw/ui/UiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Runs the same steps for two traverser classes: open the sheet, read the speed and the
// acceleration, type new values, press Apply and read the traverser. The document's unit codes
// decide how the speed is shown, so they are set before a sheet opens. Each pass closes its own
// sheet before the next car's is opened.
TEST(QtTraverserSheet, BothTraversersOpenTheirSheetWithTheAccelerationPage) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    // Both cars are handled through the base class, so the loop body tests the derived traverser
    // by the same calls.
    CGLTraverser* cars[2] = {new CGLTraverser, new CGLTraverser2};
    int n = 0;
    for (CGLTraverser* car : cars) {
        SCOPED_TRACE(car->GetRuntimeClass()->m_lpszClassName);
        CString name;
        // The counter is raised before it is formatted, giving TRAVERSER_00001 and
        // TRAVERSER_00002, so the names differ within the document.
        name.Format("TRAVERSER_%05d", ++n);
        car->SetDeviceNameEx(name, FALSE);
        car->SetDocument(&doc);
        doc.AddElement(car, TRUE);
        ASSERT_EQ(car->EditProperties(), 1);
        CGeneralDialog* sheet = car->GetPropertySheet();
        QtSheetWindow* w = host.WindowOf(*sheet);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Traverser");
        auto* speed = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->text(), "30");
        CAccelMotionDialog* page = FindAccelMotionPage(sheet);
        ASSERT_NE(page, nullptr);
        auto* acceleration = OnPage<QLineEdit>(w, sheet, page, CAccelMotionDialog::kFieldIds[2].edit);
        ASSERT_NE(acceleration, nullptr);
        EXPECT_EQ(acceleration->text(), "0.4");
        // Both fields are filled before one Apply, which therefore has to collect values from more
        // than one page.
        ClearAndType(acceleration, "0.8");
        ClearAndType(speed, "60");
        w->ApplyButton()->click();
        EXPECT_FLOAT_EQ(car->GetStartAcceleration(), 0.8f);
        // The speed is kept in metres per second: 60 metres per minute / 60 = 1.0. The
        // acceleration above is stored as typed, 0.8.
        EXPECT_NEAR(car->GetTraverserSpeed(), 1.0f, 1e-6);
        car->DestroyProperties();
        EXPECT_EQ(car->GetPropertySheet(), nullptr);
        // Runs pending deleteLater deletions inside the loop, as no event loop does it between the
        // passes.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    doc.OnCloseDocument();
}
