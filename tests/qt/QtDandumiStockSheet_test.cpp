// The floor-stacking stock's sheet in the desktop program: a minimum stock typed by the user is
// given to every bay of every area; another edit keeps the bays' own minimum.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Builds a stock with two member areas of three bays each, opens the stock's sheet through the Qt
// host and edits it as a user would, by typing into fields and pressing apply. Results are read
// from the stock and its areas, not from the widgets. The order of the two edits matters: the area
// number goes first, while one bay still has a minimum of its own to lose.
TEST(QtDandumiStockSheet, ATypedMinimumStockReachesEveryBay) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* stock = new CGLDandumiStock(0.0f, 0.0f, 0.0f, "DANDUMI_STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    CGLDandumiVirtualRack* areas[2] = {};
    for (int i = 0; i < 2; ++i) {
        areas[i] = new CGLDandumiVirtualRack(0.0f, 0.0f, 0.0f, i ? "AREA_2" : "AREA_1", 2 + i, &doc, stock);
        doc.AddElement(areas[i], TRUE);
        ASSERT_EQ(stock->AddMember(areas[i]), 1);
        areas[i]->SetBayCount(3);
        areas[i]->BuildCells();
    }
    // This bay differs from the 0 the sheet shows as minimum, so an apply that handed out the
    // untouched field would turn the 7 into 0 and be noticed.
    areas[0]->SetZaikoMin(2, 7);

    ASSERT_EQ(stock->EditProperties(), 1);
    CGeneralDialog* sheet = stock->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "dandumi stock parameters");
    // Label and edit ids share the row index: row 1 holds the area number, row 3 the minimum.
    const CPropertyPage* params = &sheet->m_parameterPage;
    auto* label = OnPage<QLabel>(w, sheet, params, CGeneralDialogPage4::kParamLabelIds[3]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "补充点");
    auto* area = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[1]);
    auto* minimum = OnPage<QLineEdit>(w, sheet, params, CGeneralDialogPage4::kParamEditIds[3]);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(minimum->text(), "0");

    ClearAndType(area, "3");
    w->ApplyButton()->click();
    EXPECT_EQ(stock->GetAreaNumber(), 3);
    EXPECT_EQ(areas[0]->GetZaikoMin(2), 7);

    ClearAndType(minimum, "6");
    w->ApplyButton()->click();
    EXPECT_EQ(stock->GetDefaultZaikoMin(), 6);
    // Bays count from 1. Bay 2 of the first area goes from 7 to 6 here, so a typed minimum
    // overrides a bay's own.
    for (CGLDandumiVirtualRack* a : areas)
        for (int bay = 1; bay <= 3; ++bay) EXPECT_EQ(a->GetZaikoMin(bay), 6) << a->GetName().str() << " " << bay;
    stock->DestroyProperties();
    // No event loop runs in the test body, so deferred deletes are delivered by hand while the
    // host still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
