// The flow rack's sheet in the desktop program: choosing another flow mode lays the lanes out at
// once; a smaller lane depth typed in keeps the loads a lane still holds and removes the others.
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
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtFlowRackSheet, TheModeAndTheDepthChosenInTheSheetReachTheLanes) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* rack = new CGLFlowRack;
    rack->SetDeviceNameEx("FLOW_RACK_00001", FALSE);
    doc.AddElement(rack, TRUE);
    rack->SetFlowRackMode(CGLFlowRack::kModeGravity);
    rack->SetRackDepthCount(4);
    rack->SetCellWidth(1.2f);
    rack->ApplyProperties();
    std::vector<CGLElement*> loads;
    for (int i = 0; i < 3; ++i) {
        auto* pallet = new CGLPallet;
        pallet->SetLength(0.8f);
        doc.AddElement(pallet, TRUE);
        ASSERT_EQ(rack->EnterLoad(pallet, 1, 1), 1);
        loads.push_back(pallet);
    }

    ASSERT_EQ(rack->EditProperties(), 1);
    CGeneralDialog* sheet = rack->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    // "先进后出": slot i holds the i-th load from the head.
    auto* slotMode = FindOnTabs<QRadioButton>(w, CGeneralDialogPage4::kRadioIds[2]);
    ASSERT_NE(slotMode, nullptr);
    EXPECT_EQ(sheet->m_parameterPage.m_strChoiceLabel[2], "先进后出");
    slotMode->click();
    w->ApplyButton()->click();
    EXPECT_EQ(rack->GetFlowRackMode(), CGLFlowRack::kModeTakeAtExit);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(loads[size_t(i)]->GetX(), 0.6f + 1.2f * float(i), 1e-5f) << i;

    // Lanes 2 deep: the third load has no slot left and leaves the model.
    auto* depth = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[7]);
    ASSERT_NE(depth, nullptr);
    ClearAndType(depth, "2");
    w->ApplyButton()->click();
    EXPECT_EQ(rack->GetRackDepthCount(), 2);
    ASSERT_NE(rack->GetCellList(1, 1), nullptr);
    EXPECT_EQ(rack->GetCellList(1, 1)->GetCount(), 2);
    EXPECT_EQ(doc.GetModelList().Find(loads[2]), nullptr);
    EXPECT_NEAR(loads[1]->GetX(), 1.8f, 1e-5f);

    rack->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
