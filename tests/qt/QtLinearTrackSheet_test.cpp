// The rail shuttle's sheet in the desktop program: the double-mode check and a fork time typed in
// reach the shuttle and its warehouse when applied.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Two shuttles are attached to one warehouse, then the first one's sheet is edited. Nothing is
// read back until Apply has been clicked, so the checks see what the sheet wrote to the model.
TEST(QtLinearTrackSheet, DoubleModeAndTheTakeTimeReachTheShuttleAndItsWarehouse) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
    doc.AddElement(system, TRUE);
    CGLLinearTrack* tracks[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The serial number and the name both come from 2 + i, giving Linear_Track_00002 and
        // Linear_Track_00003. The checks after Apply rely on these values.
        tracks[i] = new CGLLinearTrack(0.0f, 0.0f, 0.0f, FormatString("Linear_Track_%05d", 2 + i), 2 + i, &doc, nullptr);
        doc.AddElement(tracks[i], TRUE);
        ASSERT_TRUE(system->AttachLinearTrack(tracks[i]));
    }
    CGLLinearTrack* shuttle = tracks[0];
    ASSERT_EQ(shuttle->EditProperties(), 1);
    CGeneralDialog* sheet = shuttle->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    auto* doubleMode = FindOnTabs<QCheckBox>(w, CGeneralDialogPage1::IDC_DOUBLE_MODE);
    ASSERT_NE(doubleMode, nullptr);
    doubleMode->click();
    auto* takeTime = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[5]);
    ASSERT_NE(takeTime, nullptr);
    ClearAndType(takeTime, "0");
    w->ApplyButton()->click();
    // Double mode reaches past the shuttle itself: the warehouse names it as the serving track for
    // 2, and the second shuttle is gone from the document. Don't use tracks[1] from here on.
    EXPECT_TRUE(shuttle->IsDoubleMode());
    EXPECT_EQ(system->GetServingTrack(2), shuttle);
    EXPECT_EQ(doc.FindElementByName("Linear_Track_00003"), nullptr);
    // The take time is checked through the speed it results in: 0 typed gives a retract speed of
    // 100.
    EXPECT_FLOAT_EQ(shuttle->GetRetractSpeed(), 100.0f);
    shuttle->DestroyProperties();
    // No event loop runs here, so deletions queued with deleteLater are carried out by hand while
    // the host and document still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
