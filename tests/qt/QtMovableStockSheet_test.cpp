// The movable stock's sheet in the desktop program: its rows carry the stock's texts; choosing
// 双排 pairs the racks and keeps them with their loads, and a new span count builds them anew.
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
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/racks/GLMovableRack.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// One sheet stays open through two Apply clicks, and the address of rack 1 tells the outcomes
// apart: the same pointer after pairing, a different one after the span count goes from 3 to 2.
TEST(QtMovableStockSheet, PairingKeepsTheRacksAndANewSpanCountRebuildsThem) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* stock = new CGLMovableStock(0.0f, 0.0f, 0.0f, "MOVABLE_STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    // Start from values that the pairing must change: pair 0 becomes 1, and loading reverse 1 is
    // expected to drop to 0 although only the radio button is clicked.
    stock->SetPair(0);
    stock->ApplyLoadingReverse(1);
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00002", 2, &doc, nullptr);
    doc.AddElement(pallet, TRUE);
    int merged = 0;
    // Held for its identity. Once the span count has been applied, it is only compared and no
    // longer dereferenced.
    CGLMovableRack* kept = stock->GetMovableRack(1);
    ASSERT_EQ(kept->StoreLoad(pallet, 1, 1, &merged), 1);

    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* sheet = stock->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "stock parameters");
    // The page addresses tell OnPage which page of the sheet to search for a control id.
    const CPropertyPage* dims = &sheet->m_dimensionPage;
    const CPropertyPage* params = &sheet->m_parameterPage;
    auto* space = OnPage<QLabel>(w, sheet, dims, CGeneralDialogPage2::kLabelIds[8]);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->text(), QString::fromUtf8("货架的间隔"));
    auto* single = OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[7]);
    auto* paired = OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[8]);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(paired, nullptr);
    auto* pairedLabel = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kChoiceLabelIds[8]);
    ASSERT_NE(pairedLabel, nullptr);
    EXPECT_EQ(pairedLabel->text(), QString::fromUtf8("双排"));
    EXPECT_TRUE(single->isChecked());

    paired->click();
    w->ApplyButton()->click();
    EXPECT_EQ(stock->GetPair(), 1);
    EXPECT_EQ(stock->GetLoadingReverse(), 0);
    EXPECT_EQ(stock->GetMovableRack(1), kept);
    // The cell filled before the sheet opened still holds its single load, so pairing did not
    // empty the rack.
    EXPECT_EQ(kept->GetCellList(1, 1)->GetCount(), 1);

    auto* spans = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[1]);
    ASSERT_NE(spans, nullptr);
    EXPECT_EQ(spans->text(), "3");
    ClearAndType(spans, "2");
    w->ApplyButton()->click();
    ASSERT_EQ(stock->GetRackList().GetCount(), 2);
    EXPECT_NE(stock->GetMovableRack(1), kept);
    EXPECT_EQ(stock->GetMovableRack(1)->GetBayCount(), 8);
    EXPECT_TRUE(stock->GetMovableRack(1)->GetStoredLoads().IsEmpty());
    // The rebuild takes the stored pallet out of the document too, so it is looked up by name and
    // the old pallet pointer is left alone.
    EXPECT_EQ(doc.FindElementByName("PALLET_00002"), nullptr);
    stock->DestroyProperties();
    // Deletions queued with deleteLater wait for an event loop, and none runs here. Sending them
    // now finishes them while the document and the host still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
