// The chute sorting controller's sheet in the desktop program: the mode and the chute numbers typed
// in reach the controller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens the controller's sheet in a Qt window, picks a mode button, types two numbers, and after
// one Apply expects all three in the controller. The mode button is found through its caption, the
// edits through fixed row indexes.
TEST(QtShootShiwakeSheet, TheModeAndTheChuteNumbersTypedInReachTheController) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* controller = new CGLShootShiwake;
    controller->SetDeviceNameEx("SHIWAKE_1", FALSE);
    doc.AddElement(controller, TRUE);

    ASSERT_EQ(controller->EditProperties(), 1);
    CGeneralDialog* sheet = controller->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    // The caption table and the radio id table share an index, so the position of the caption
    // gives the button's id. The -1 stays if no caption matches, and the assertion then stops the
    // test before it is used as an index.
    int kvt = -1;
    for (int i = 0; i < 12; ++i)
        if (sheet->m_parameterPage.m_strChoiceLabel[i] == "For KVT") kvt = i;
    ASSERT_GE(kvt, 0);
    auto* mode = FindOnTabs<QRadioButton>(w, CGeneralDialogPage4::kRadioIds[kvt]);
    ASSERT_NE(mode, nullptr);
    mode->click();
    auto* shootNo = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[1]);
    auto* phases = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[4]);
    ASSERT_NE(shootNo, nullptr);
    ASSERT_NE(phases, nullptr);
    ClearAndType(shootNo, "5");
    ClearAndType(phases, "2");
    // Nothing is read from the controller before this click, which has to deliver the mode and
    // both numbers together.
    w->ApplyButton()->click();
    EXPECT_EQ(controller->GetStageStyle(), CGLShootShiwake::kForKvt);
    EXPECT_EQ(controller->GetShootNo(), 5);
    EXPECT_EQ(controller->GetPhasePerBatch(), 2);

    controller->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
