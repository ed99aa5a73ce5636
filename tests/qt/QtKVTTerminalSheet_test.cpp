// The chute terminal's sheet in the desktop program: opened twice it is one window; a chute number
// typed in leaves the held items where they are, a new frame length places them anew.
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
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

// Gives the terminal one item, moves that item to a telltale position and uses it to see whether
// an Apply places the items again. The first Apply changes the chute number and must leave the
// item alone; the second changes the frame length and must move it. The order matters, since the
// telltale position is lost once the items have been placed anew.
TEST(QtKVTTerminalSheet, TheChuteNumberKeepsTheItemsAndTheFrameLengthPlacesThemAnew) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* terminal = new CGLKVTTerminal(0.0f, 0.0f, 0.0f, "KVT_TERMINAL_00001", 1, &doc);
    doc.AddElement(terminal, TRUE);
    auto* item = new CGLBoxOfCarton;
    item->SetDeviceNameEx("ITEM_1", FALSE);
    item->SetDimensions(0.2f, 0.2f, 0.1f);
    doc.AddElement(item, TRUE);
    // The terminal has to hold the item, as only held items are placed again.
    ASSERT_TRUE(terminal->AcceptLoad(item));

    ASSERT_EQ(terminal->EditProperties(), 1);
    CGeneralDialog* sheet = terminal->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(terminal->EditProperties(), 1);
    EXPECT_EQ(terminal->GetPropertySheet(), sheet);
    EXPECT_EQ(host.WindowOf(*sheet), w);

    // An X of 9.0 is far outside a frame one unit long, so it serves as a marker: any new
    // placement shows up as a different X.
    item->SetPosition(9.0f, 0.0f, 9.0f);
    auto* chute = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kParamEditIds[10]);
    ASSERT_NE(chute, nullptr);
    ClearAndType(chute, "07");
    w->ApplyButton()->click();
    QApplication::processEvents();
    // The number is compared as text, so the leading zero of "07" has to be kept.
    EXPECT_EQ(terminal->GetChuteNo(), "07");
    EXPECT_FLOAT_EQ(item->GetX(), 9.0f);

    auto* frameLength = FindOnTabs<QLineEdit>(w, CGeneralDialogPage2::kEditIds[4]);
    ASSERT_NE(frameLength, nullptr);
    ClearAndType(frameLength, "1000");
    w->ApplyButton()->click();
    QApplication::processEvents();
    // The edit takes thousandths of the model's unit: 1000 typed in gives a length of 1.0.
    EXPECT_FLOAT_EQ(terminal->GetLength(), 1.0f);
    EXPECT_NE(item->GetX(), 9.0f);

    // Apply leaves the sheet open, so it is taken down explicitly, and its deferred deletions are
    // run before the document and the host go out of scope.
    terminal->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
