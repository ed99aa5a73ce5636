// The AGV controller's sheet in the desktop program: the reserve count typed into its row and the
// car on/off and delivering-logic radio groups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtAGVControllerSheet, TheReserveCountAndBothChoicesAreSetInTheSheet) {
    App();
    ScratchDir scratch;
    // Declared before the document, so the host and its scope outlive it: locals are destroyed in
    // reverse order.
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* a = new CGLAGVcontroller;
    a->SetDeviceNameEx("CARTRACK_CONTROLLER_00001", FALSE);
    a->SetDocument(&doc);
    doc.AddElement(a, TRUE);

    // The sheet stays open after this returns, which lets the test work its widgets from the same
    // thread.
    ASSERT_EQ(a->EditProperties(), 1);
    CGeneralDialog* sheet = a->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const CPropertyPage* params = &sheet->m_parameterPage;
    // Index 1 picks the row in both the label and the edit id tables, so the caption checked here
    // belongs to the field typed into below.
    auto* label = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[1]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("Output的预约数量"));
    auto* reserve = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[1]);
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(reserve->text(), "1");
    auto radio = [&](int slot) { return OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[slot]); };
    // Groups: car on/off (slots 1-2), delivering logic (4-5).
    ASSERT_TRUE(radio(1) && radio(2) && radio(4) && radio(5));
    // The first button of each pair starts checked, so the clicks on slots 2 and 5 below are real
    // changes.
    EXPECT_TRUE(radio(1)->isChecked());
    EXPECT_TRUE(radio(4)->isChecked());
    auto* choice = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kChoiceLabelIds[4]);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->text(), QString::fromUtf8("最早到的货品最优先"));
    ClearAndType(reserve, "3");
    radio(2)->click();
    radio(5)->click();
    w->ApplyButton()->click();
    EXPECT_EQ(a->GetReserveCount(), 3);
    // Each group reads back by position, not by slot: slot 2 is the second of its pair and gives
    // 1, as does slot 5.
    EXPECT_EQ(a->GetCarPowerMode(), 1);
    EXPECT_EQ(a->GetDeliveringLogic(), 1);
    a->DestroyProperties();
    // Qt holds back deleteLater deletions until control returns to an event loop; sending them
    // here destroys such widgets while the host still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
