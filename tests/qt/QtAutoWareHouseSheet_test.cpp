// The automated-warehouse host's sheet in the desktop program: its three two-way choices and the
// stock maintenance page, and "Use" opening the stock database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "wms/ZaikoMentePage.h"

// EditProperties returns with the sheet still shown, so the test can click its controls directly
// and read the results from the device after Apply.
TEST(QtAutoWareHouseSheet, TheChoicesAndTheStockPageAreShownAndUseOpensTheDatabase) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetPathName(CString(scratch.file("model.emu").c_str()));
    // The temporary stream leaves an empty file in the folder of the model path. It has to be
    // there before Apply, and an empty one is enough because the last check asks only for a
    // non-null database.
    std::ofstream(scratch.file("autowarehouse.mdb")).close();
    auto* sim = new CGLAutoWareHouseSIM;
    sim->SetDeviceNameEx("AUTO_WARE_HOUSE_00001", FALSE);
    sim->SetDocument(&doc);
    doc.AddElement(sim, TRUE);

    ASSERT_EQ(sim->EditProperties(), 1);
    CGeneralDialog* sheet = sim->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const CPropertyPage* params = &sheet->m_parameterPage;
    auto radio = [&](int slot) { return OnPage<QRadioButton>(w, sheet, params, CGeneralDialogPage4::kRadioIds[slot]); };
    // Groups: get file method (slots 1-2), line status (4-5), database (7-8).
    ASSERT_TRUE(radio(1) && radio(2) && radio(4) && radio(5) && radio(7) && radio(8));
    // One button is on in each pair, here slots 2, 4 and 8. Slot 7 is therefore off, and the later
    // click on it is a real change.
    EXPECT_TRUE(radio(2)->isChecked());
    EXPECT_TRUE(radio(4)->isChecked());
    EXPECT_TRUE(radio(8)->isChecked());
    const CZaikoMentePage* stock = FindSheetPage<CZaikoMentePage>(sheet);
    ASSERT_NE(stock, nullptr);
    EXPECT_NE(OnPage<QLineEdit>(w, sheet, stock, CZaikoMentePage::IDC_PALLET_ID), nullptr);
    radio(7)->click();
    w->ApplyButton()->click();
    EXPECT_EQ(sim->GetUseDataBase(), 1);
    EXPECT_NE(sim->GetStockDatabase(), nullptr);
    sim->DestroyProperties();
    // Widgets released with deleteLater wait for an event loop, and none runs here, so their
    // deletion is forced while the host still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
