// The KVT sorter controller's sheet in the desktop program: opened twice it is one window, the
// delay check switches its edit at once, and OK on the general page takes the start conditions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/KVTSorterCtrlPage.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens the controller's sheet directly, with no menu, and follows the delay settings from the
// controller to the controls and back. The fields are filled before the sheet opens, because the
// first checks expect the controls to show them. A second request to edit must give the same sheet
// and the same window. OK is then pressed from another page, and the values are read from the
// controller.
TEST(QtKVTSorterControllerSheet, TheStartConditionsTypedInReachTheControllerOnOk) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* controller = new CGLKVTSorterController;
    controller->SetDeviceNameEx("KVT_SORTER_CONTROLLER_00001", FALSE);
    doc.AddElement(controller, TRUE);
    controller->m_bFeedDelay = 1;
    controller->m_fFeedDelayTime = 2.0f;

    ASSERT_EQ(controller->EditProperties(), 1);
    CGeneralDialog* sheet = controller->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(controller->EditProperties(), 1);
    EXPECT_EQ(controller->GetPropertySheet(), sheet);
    EXPECT_EQ(host.WindowOf(*sheet), w);

    using P = CKVTSorterCtrlPage;
    auto* delay = FindOnTabs<QCheckBox>(w, P::IDC_FEED_DELAY);
    auto* seconds = FindOnTabs<QLineEdit>(w, P::IDC_FEED_DELAY_TIME);
    auto* boxes = FindOnTabs<QCheckBox>(w, P::IDC_FEED_WAIT_BOXES);
    ASSERT_NE(delay, nullptr);
    ASSERT_NE(seconds, nullptr);
    ASSERT_NE(boxes, nullptr);
    EXPECT_TRUE(delay->isChecked());
    EXPECT_TRUE(seconds->isEnabled());
    // The new time is typed before the check box is cleared, so that the test can see the text
    // survive while the edit is disabled.
    ClearAndType(seconds, "4.5");
    delay->click();
    QApplication::processEvents();
    EXPECT_FALSE(seconds->isEnabled());
    EXPECT_EQ(seconds->text(), "4.5");
    // This second click ticks the box again: the check goes from 1 to 0 and back to 1, which is
    // why the controller is expected to hold 1 after OK.
    delay->click();
    boxes->click();
    QApplication::processEvents();
    EXPECT_TRUE(seconds->isEnabled());

    // The first tab is brought to the front before OK, so the entries must be taken from a page
    // that is no longer showing.
    w->Tabs()->setCurrentIndex(0);
    QApplication::processEvents();
    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    EXPECT_EQ(controller->GetPropertySheet(), nullptr);
    EXPECT_EQ(controller->m_bFeedWaitBoxes, 1);
    EXPECT_EQ(controller->m_bFeedDelay, 1);
    // The typed 4.5 has replaced the 2.0 set at the start, although the edit was disabled for a
    // while in between.
    EXPECT_FLOAT_EQ(controller->m_fFeedDelayTime, 4.5f);
    // Pending deferred deletions run while the document and the UI host, both locals of this test,
    // are still alive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
