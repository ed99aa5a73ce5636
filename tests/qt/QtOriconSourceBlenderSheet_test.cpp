// The folding-container blender's sheet in the desktop program: the barcode file row is switched
// on and named by the user, its Format dialog chooses the line's items, and OK takes them back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "comm/FileFormatDialog.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Two tests work the barcode file row of a blender's sheet: one switches it on and renames the
// file, the other goes through the row's Format button into a second, modal dialog. Sheet controls
// are searched for across the tabs, while the dialog's controls are fetched by the helper here. In
// both tests the check box must be clicked first, since the Format button is used only once it is
// enabled. The blender is read back after the sheet's own OK.
template <class W>
W* Control(QWidget* window, UINT id) {
    // Widgets carry their control id in the object name: id 1 is looked up as IDC_1. The result is
    // null when no child has both that name and the type W, so callers check it.
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

}  // namespace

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
    // Lets events posted by the click run before the enabled states are read.
    QApplication::processEvents();
    auto* name = FindOnTabs<QLineEdit>(w, CGeneralDialogPage4::kCheckEditIds[6]);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isEnabled());
    // Switching the row on shows a default name. Typing over it with another one makes the value
    // read after OK distinguishable from that default.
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

TEST(QtOriconSourceBlenderSheet, TheFormatDialogChoosesColourAndTimeForTheBarcodeLine) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* blender = new CGLOriconSourceBlender;
    blender->SetDeviceNameEx("ORICON_SOURCE_BLENDER_00001", FALSE);
    // Generation time is switched off before the sheet opens, so one click on its box in the
    // dialog turns it on.
    blender->SetFileHasGenerationTime(0);
    doc.AddElement(blender, TRUE);

    ASSERT_EQ(blender->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*blender->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    FindOnTabs<QCheckBox>(w, CGeneralDialogPage4::kCheckBoxIds[6])->click();
    QApplication::processEvents();
    auto* format = FindOnTabs<QPushButton>(w, CGeneralDialogPage4::kFormatButtonIds[6]);
    ASSERT_NE(format, nullptr);
    ASSERT_TRUE(format->isEnabled());

    bool shown = false;
    // The timer is armed before the Format button is clicked, because that click does not return
    // until the modal dialog closes. The lambda runs inside the dialog's own event loop, where the
    // dialog is the active modal widget.
    QTimer::singleShot(50, &App(), [&] {
        auto* dialog = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* preview = Control<QLineEdit>(dialog, CFileFormatDialog::IDC_PREVIEW);
        auto* colour = Control<QCheckBox>(dialog, CFileFormatDialog::kItemCheckIds[0]);
        auto* time = Control<QCheckBox>(dialog, CFileFormatDialog::kItemCheckIds[2]);
        auto* ok = Control<QPushButton>(dialog, IDOK);
        // The dialog is closed on this path too; leaving it open would keep format->click() from
        // returning and hang the test.
        if (!preview || !colour || !time || !ok) {
            ADD_FAILURE() << "a control of the Format dialog is missing";
            dialog->close();
            return;
        }
        EXPECT_EQ(preview->text(), "<条形码>,<长度>,<宽度>,<高度>");
        colour->click();
        time->click();
        QApplication::processEvents();
        // Colour adds three items and time adds one, so the line grows from 4 items to 8, with the
        // new ones at the end.
        EXPECT_EQ(preview->text(), "<条形码>,<长度>,<宽度>,<高度>,<色R>,<色G>,<色B>,<生成时间>");
        // Set only once the controls have been found and used, so the check after format->click()
        // fails if the dialog never came up or lacked a control.
        shown = true;
        ok->click();
    });
    format->click();
    EXPECT_TRUE(shown);

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(blender->GetPropertySheet(), nullptr);
    EXPECT_EQ(blender->GetFileHasColor(), 1);
    EXPECT_EQ(blender->GetFileHasGenerationTime(), 1);
    // The form item was not clicked, so it must stay off while its two neighbours are on.
    EXPECT_EQ(blender->GetFileHasForm(), 0);
    EXPECT_EQ(blender->GetBarcodeFileEnabled(), 1);
    // Nothing was typed into the name row in this test, so OK stores the default name.
    EXPECT_EQ(blender->GetBarcodeFileName(), "Barcode.dat");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
