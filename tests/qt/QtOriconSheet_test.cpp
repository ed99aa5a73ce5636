// The folding container's sheet in the desktop program: the division rows are edited by typing,
// the column division is kept within its range, and the carton page pages through the stock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens the sheet of a container that already holds a carton, types into two parameter rows, reads
// the product code on the carton page and then presses OK. One row must come back as typed, while
// the other gets a number below its range and must come back corrected. The carton has to be
// loaded before the sheet opens, so that the page has stock to show.
TEST(QtOriconSheet, TypedDivisionsAreAppliedAndTheStockIsShown) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* oricon = new CGLOricon(0, 0, 0, "ORICON_BOX_00001", 1, &doc, nullptr);
    doc.AddElement(oricon, TRUE);
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    // Code and quantity are set before the container accepts the carton, so it goes in as a
    // complete stock item.
    carton->SetProductCode("AB");
    carton->SetQuantity(5);
    oricon->AcceptLoad(carton);

    ASSERT_EQ(oricon->EditProperties(), 1);
    CGeneralDialog* sheet = oricon->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Oricon Parameters");

    // Caption and edit share index 17, which ties the text typed below to the row captioned 区分2.
    auto* kubun2Label = FindOnTabs<QLabel>(w, CGeneralDialogPage4::kParamLabelIds[17]);
    ASSERT_NE(kubun2Label, nullptr);
    EXPECT_EQ(kubun2Label->text(), "区分2");
    auto* kubun2 = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[17]);
    ASSERT_NE(kubun2, nullptr);
    ClearAndType(kubun2, "KENPIN");
    auto* divisionLabel = FindOnTabs<QLabel>(w, CGeneralDialogPage4::kParamLabelIds[4]);
    ASSERT_NE(divisionLabel, nullptr);
    EXPECT_EQ(divisionLabel->text(), "分割数(圆柱)");
    auto* division = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[4]);
    ASSERT_NE(division, nullptr);
    EXPECT_EQ(division->text(), "6");
    // 1 is too small on purpose. The row starts at 6 and the device ends at 3, so the result can
    // be neither the typed number nor the old one left in place.
    ClearAndType(division, "1");

    auto* code = FindOnTabs<QLineEdit>(w, CGeneralDialogPage7::IDC_PRODUCT_CODE);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), "AB");

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(oricon->GetPropertySheet(), nullptr);
    // The row captioned 区分2 is the one read back through GetKenpinKubun.
    EXPECT_EQ(oricon->GetKenpinKubun(), "KENPIN");
    EXPECT_EQ(oricon->GetDivision(), 3);
    // Runs the deletions Qt has put off, before the locals the sheet worked with are destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
