// The folding-container blender's sheet in the desktop program: the barcode file row is switched
// on and named by the user, and OK takes both back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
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
#include "devices/loads/GLOriconSourceBlender.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtOriconSourceBlenderSheet, TheBarcodeFileRowIsSwitchedOnAndNamed) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* blender = new CGLOriconSourceBlender;
    blender->SetDeviceNameEx("ORICON_SOURCE_BLENDER_00001", FALSE);
    doc.AddElement(blender, TRUE);

    ASSERT_EQ(blender->EditProperties(), 1);
    CGeneralDialog* sheet = blender->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Oricon Source Blender");
    auto* label = FindOnTabs<QLabel>(w, CGeneralDialogPage4::kCheckLabelIds[6]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "条形码文件");
    auto* check = FindOnTabs<QCheckBox>(w, CGeneralDialogPage4::kCheckBoxIds[6]);
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isChecked());
    check->click();
    QApplication::processEvents();
    auto* name = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kCheckEditIds[6]);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(name->text(), "Barcode.dat");
    ClearAndType(name, "codes.dat");
    auto* format = FindOnTabs<QPushButton>(w, CGeneralDialogPage4::kFormatButtonIds[6]);
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->isEnabled());

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(blender->GetPropertySheet(), nullptr);
    EXPECT_EQ(blender->GetBarcodeFileEnabled(), 1);
    EXPECT_EQ(blender->GetBarcodeFileName(), "codes.dat");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
