// The elevators' sheets in the desktop program: their speeds and platform sizes in display units, a
// typed speed taken in its unit, and a second edit that only brings the sheet forward.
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
#include "devices/lifting/GLElevator.h"
#include "devices/lifting/GLElevator2.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Serves both elevator classes. The plain pointer returned is for use only while doc exists, and
// the test never deletes the element itself.
template <class E>
E* AddElevator(CKorvexDoc& doc, const char* name) {
    auto* e = new E;
    e->SetDeviceNameEx(name, FALSE);
    e->SetDocument(&doc);
    doc.AddElement(e, TRUE);
    return e;
}

}  // namespace

TEST(QtElevatorSheet, BothElevatorsShowTheirSpeedsAndPlatformAndTakeATypedSpeed) {
    App();
    ScratchDir scratch;
    // The locals are destroyed in reverse order: doc goes first, then scope, which refers to host,
    // and host last.
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    struct Case {
        CPlatformElevator* elevator;
        UINT speedId;
        // The text shown before any typing, in metres per minute: 60 is 1.0 m/s and 42 is 0.7 m/s.
        const char* speedText;
    } cases[] = {{AddElevator<CGLElevator>(doc, "ELEVATOR_00001"), CGeneralDialogPage1::IDC_SPEED1, "60"},
                 {AddElevator<CGLElevator2>(doc, "ELEVATOR_00002"), CGeneralDialogPage1::IDC_SPEED2, "42"}};
    for (const Case& c : cases) {
        CPlatformElevator* e = c.elevator;
        ASSERT_EQ(e->EditProperties(), 1);
        CGeneralDialog* sheet = e->GetPropertySheet();
        QtSheetWindow* w = host.WindowOf(*sheet);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Elevator parameters");
        auto* length = OnPage<QLineEdit>(w, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[2]);
        ASSERT_NE(length, nullptr);
        EXPECT_EQ(length->text(), "1200");
        auto* speed = FindOnTabs<QLineEdit>(w, c.speedId);
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->text(), c.speedText);
        // 90 m/min divided by 60 gives the 1.5 m/s expected below, which is read back only after
        // Apply.
        ClearAndType(speed, "90");
        w->ApplyButton()->click();
        if (auto* e1 = dynamic_cast<CGLElevator*>(e)) { EXPECT_NEAR(e1->GetUpwardSpeed(), 1.5f, 1e-6); }
        if (auto* e2 = dynamic_cast<CGLElevator2*>(e)) { EXPECT_NEAR(e2->GetVerticalSpeed(), 1.5f, 1e-6); }

        // The sheet is still open here, so this call must succeed again and leave the same sheet
        // and window in place.
        ASSERT_EQ(e->EditProperties(), 1);
        EXPECT_EQ(e->GetPropertySheet(), sheet);
        EXPECT_EQ(host.WindowOf(*sheet), w);
        e->DestroyProperties();
        EXPECT_EQ(e->GetPropertySheet(), nullptr);
        // Qt handles deferred deletions from an event loop, and none runs here, so they are
        // flushed by hand before the next case. Neither sheet nor w may be used after this.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
