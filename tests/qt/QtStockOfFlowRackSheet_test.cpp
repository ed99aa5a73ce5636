// The flow-rack stock's sheet in the desktop program: the deletion time and mode of empty pallets
// typed and chosen there make the stock hand an empty pallet to its rack for deletion instead of
// asking a job manager for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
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
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Builds a small model of a stock, its rack, a linked job manager and one pallet in a cell, then
// changes two settings through the stock's sheet and calls RemoveEmptyPallet to see their effect.
// The sheet only passes the values to the stock; the outcome is read from the rack's cell, the
// pallet and the manager's request list. The model has to be linked up before the call, because
// the stock reaches the rack by its bank number.
TEST(QtStockOfFlowRackSheet, TheDeletionTimeAndModeChosenMarkAnEmptyPalletInItsRack) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* stock = new CGLStockOfFlowRack(0.0f, 0.0f, 0.0f, "PALLET_FLOW_RACK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLFlowRack(0.0f, 0.0f, 0.0f, "FLOW_RACK_00002", 2, &doc, stock);
    doc.AddElement(rack, TRUE);
    ASSERT_EQ(stock->AddMember(rack), 1);
    auto* manager = new CGLJobManager;
    manager->SetDeviceNameEx("JobRequestConnect5", FALSE);
    doc.AddElement(manager, TRUE);
    // The link gives a job request somewhere to go. Without it, the empty request list checked at
    // the end would say nothing about the deletion mode.
    stock->AddControlLink1("JobRequestConnect5", manager);
    auto* pallet = new CGLPallet;
    pallet->SetLength(0.8f);
    doc.AddElement(pallet, TRUE);
    ASSERT_EQ(rack->EnterLoad(pallet, 1, 1), 1);

    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* sheet = stock->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const CPropertyPage* dims = &sheet->m_dimensionPage;
    auto* timeLabel = OnPage<QLabel>(w, sheet, dims, CGeneralDialogPage2::kLabelIds[9]);
    ASSERT_NE(timeLabel, nullptr);
    EXPECT_EQ(timeLabel->text(), "空托盘删除时间");
    auto* time = OnPage<QLineEdit>(w, sheet, dims, CGeneralDialogPage2::kEditIds[9]);
    ASSERT_NE(time, nullptr);
    ClearAndType(time, "30");
    auto* remove = FindOnTabs<QRadioButton>(w, CGeneralDialogPage4::kRadioIds[5]);
    ASSERT_NE(remove, nullptr);
    // This text is read from the page object, not from a widget; label 5 belongs to the same
    // choice as radio 5 above.
    EXPECT_EQ(sheet->m_parameterPage.m_strChoiceLabel[5], "删除");
    remove->click();
    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    // OK both stores the values and ends the sheet, so sheet, w and the widget pointers must not
    // be used from here on.
    EXPECT_EQ(stock->GetPropertySheet(), nullptr);
    EXPECT_FLOAT_EQ(stock->GetRemoveEmptyValue(), 30.0f);
    EXPECT_EQ(stock->GetRemoveEmptyDirect(), 1);

    // The rack's bank and 1, 1 name the cell the pallet was entered in. The call returns 0 in this
    // mode, and the checks below show what it did instead of filing a request.
    EXPECT_EQ(stock->RemoveEmptyPallet(rack->GetBank(), 1, 1, 0, ""), 0);
    EXPECT_TRUE(rack->GetCellFlags(1, 1) & CGLRack::kCellHeld);
    // The 30 typed into the sheet arrives as the pallet's hold time, which ties the dimension row
    // to the deletion.
    EXPECT_FLOAT_EQ(pallet->GetHoldTime(), 30.0f);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    doc.OnCloseDocument();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
