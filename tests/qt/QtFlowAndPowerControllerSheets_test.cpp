// The flow controller's and the power controller's sheets in the desktop program: the flow limits
// typed into their rows, and a radio choice n of the power controller's groups stored as n - 1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/general/GLFlowController.h"
#include "devices/general/GLPowerControler.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtControllerSheets, TheFlowLimitsAreTypedIntoTheirRows) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* fc = new CGLFlowController;
    fc->SetDeviceNameEx("FLOW_CONTROLLER_00001", FALSE);
    fc->SetDocument(&doc);
    doc.AddElement(fc, TRUE);

    ASSERT_EQ(fc->EditProperties(), 1);
    CGeneralDialog* sheet = fc->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const CPropertyPage* params = &sheet->m_parameterPage;
    // The caption is checked first to show that index 1 is the upper flow limit; the edit box is
    // then fetched by the same index.
    auto* label = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[1]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("流量上限值"));
    auto* high = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[1]);
    auto* count = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[3]);
    ASSERT_TRUE(high && count);
    // The starting value differs from the 3 typed next, so the check after Apply can't pass on an
    // unchanged controller.
    EXPECT_EQ(high->text(), "20");
    // Both rows are filled before the single Apply, so one click has to carry the two values to
    // their own fields.
    ClearAndType(high, "3");
    ClearAndType(count, "2");
    w->ApplyButton()->click();
    EXPECT_EQ(fc->GetHighFlow(), 3);
    EXPECT_EQ(fc->GetFlowCounter(), 2);
    fc->DestroyProperties();
    // Runs deletions still posted by the closed sheet while host exists, since this test never
    // enters an event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtControllerSheets, APowerControllersRadioChoiceNStoresNMinusOne) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* p = new CGLPowerControler;
    p->SetDeviceNameEx("POWER_CONTROLLER_00001", FALSE);
    p->SetDocument(&doc);
    doc.AddElement(p, TRUE);

    ASSERT_EQ(p->EditProperties(), 1);
    CGeneralDialog* sheet = p->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const CPropertyPage* params = &sheet->m_parameterPage;
    // Looks a radio button up by its slot, counted from 1 across all three groups; the result is
    // checked for null before use.
    auto radio = [&](int slot) { return OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[slot]); };
    // Groups: on timing (slots 1-3), off timing (4-6), reset mode (7-9).
    ASSERT_TRUE(radio(1) && radio(3) && radio(5) && radio(9));
    // The first choice is selected at the start, so the click on slot 3 below is a real change.
    EXPECT_TRUE(radio(1)->isChecked());
    auto* choice = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kChoiceLabelIds[3]);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->text(), QString::fromUtf8("当设备从Off变成On的时候"));
    // One click in each group, and none may clear another group's choice. Slot 3 is choice 3 of
    // the first group and stores 2; slot 5 is choice 5 - 3 = 2 of the second and stores 1; slot 9
    // is choice 9 - 6 = 3 of the third and stores 2.
    radio(3)->click();
    radio(5)->click();
    radio(9)->click();
    w->ApplyButton()->click();
    EXPECT_EQ(p->GetOnTiming(), 2);
    EXPECT_EQ(p->GetOffTiming(), 1);
    EXPECT_EQ(p->GetResetMode(), 2);
    p->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
