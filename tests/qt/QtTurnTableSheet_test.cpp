// The turn table's sheet in the desktop program: its rows show the table's settings in their units
// and what is typed is taken back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Opens a turn table's sheet and follows three values from the table to the rows and two of them
// back. The rows lie on different pages and differ in unit: a speed, a length and a time. The
// document's unit codes are set before the sheet opens, and Apply hands the typed texts to the
// table in its own units.
TEST(QtTurnTableSheet, TheRowsShowTheTableAndTakeWhatIsTyped) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* table = new CGLTurnTable;
    table->SetDeviceNameEx("TURNTABLE_00001", FALSE);
    doc.AddElement(table, TRUE);

    ASSERT_EQ(table->EditProperties(), 1);
    CGeneralDialog* sheet = table->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "TurnTable Parameters");
    // The speed is looked up by id on whichever tab holds it; the other two rows name their page,
    // because edit ids can repeat between pages.
    auto* speed = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED1);
    auto* unload = OnPage<QLineEdit>(w, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[4]);
    auto* rotate = OnPage<QLineEdit>(w, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kParamEditIds[5]);
    ASSERT_TRUE(speed && unload && rotate);
    EXPECT_EQ(speed->text(), "48");
    EXPECT_EQ(unload->text(), "700");
    EXPECT_EQ(rotate->text(), "4");

    ClearAndType(unload, "900");
    ClearAndType(rotate, "2.5");
    w->ApplyButton()->click();
    // The length row is converted, 900 millimetres to 0.9 metres, while the rotation time below is
    // in seconds on both sides and stays 2.5.
    EXPECT_FLOAT_EQ(table->GetUnloadPosition(), 0.9f);
    EXPECT_FLOAT_EQ(table->GetRotateTime(), 2.5f);

    // The sheet is ended before the document closes, while the table it edits still exists.
    table->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
