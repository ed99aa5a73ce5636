// The pallet of loose goods' sheet in the desktop program: the carton page pages through the stock
// and OK, with colour by product on, recolours the pallet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Loads two cartons onto a pallet, opens its sheet, reads the product code shown first on the
// carton page and presses OK to see the pallet change colour. The stock and a known starting
// colour have to be in place before the sheet opens, since both results are judged against them.
TEST(QtPalletOfBaraSheet, TheCartonPageShowsTheStockAndOkRecolours) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* pallet = new CGLPalletOfBara(0, 0, 0, "PALLET_00001", 1, &doc, nullptr);
    doc.AddElement(pallet, TRUE);
    // Loaded in reverse order, so seeing AB first shows that the page follows product order and
    // not loading order.
    for (const char* code : {"CD", "AB"}) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetQuantity(5);
        pallet->AcceptLoad(carton);
    }
    // A starting red of 0.9 is far from the 0.55 expected at the end, so the check cannot pass on
    // an unchanged colour.
    pallet->SetColor3(0.9f, 0.9f, 0.9f);

    ASSERT_EQ(pallet->EditProperties(), 1);
    CGeneralDialog* sheet = pallet->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Pallet Parameters");
    const int cartonTab = sheet->GetPageIndex(pallet->GetCartonPage());
    // The page's index in the sheet doubles as its tab index; a negative one would not name a tab.
    ASSERT_GE(cartonTab, 0);
    w->Tabs()->setCurrentIndex(cartonTab);
    QApplication::processEvents();
    // The search is limited to this tab's widget, so an edit with the same id on another page
    // cannot be picked up.
    auto* code = w->Tabs()->widget(cartonTab)->findChild<QLineEdit*>(
        QString("IDC_%1").arg(CGeneralDialogPage7::IDC_PRODUCT_CODE));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), "AB");  // the stock is kept in product order

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(pallet->GetPropertySheet(), nullptr);
    EXPECT_NEAR(pallet->GetColor3Red(), 0.55f, 1e-6);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
