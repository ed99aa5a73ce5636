// The IP device's sheet in the desktop program: opened from the context menu, its own page sits
// third and the model list fourth; an In_max of 0 is refused with its message on Apply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "QtMessageBoxes.h"
#include "QtModelWindow.h"
#include "QtTyping.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

// Opens the device's sheet through a simulated right click, checks its title and page order, then
// tries to apply a bad value. The device starts with a valid In_max, so a refused entry can be
// told from an accepted one. After the refusal the sheet is still there, and Cancel has to close
// it with the bad text left in the edit.
TEST(QtIpDeviceSheet, OwnPageThirdModelListFourthAndInMaxChecked) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* device = new CGLIntelligentDevice2;
    device->SetDocument(&doc);
    device->SetDeviceNameEx("IP_DEVICE_00001", FALSE);
    doc.AddElement(device, TRUE);
    device->SetInMax(3);
    doc.SelectElement(device);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(CKorvexView::ID_EDIT_PROPERTIES);
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, w.gl->rect().center());
    SetContextMenuHost(previous);

    // The cast gives null both when no sheet opened and when a sheet of another type did, so the
    // next check covers both.
    auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(device->GetPropertySheet());
    ASSERT_NE(sheet, nullptr) << "no sheet opened";
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle().toStdString(), "IP Device Parameters");
    QTabWidget* tabs = window->Tabs();
    EXPECT_EQ(tabs->tabText(2).toStdString(), "要素/控制");
    EXPECT_EQ(tabs->tabText(3).toStdString(), "3D文件");

    // Tab indexes count from zero, so 2 is the third page.
    tabs->setCurrentIndex(2);
    QApplication::processEvents();
    auto* inMax = window->findChild<QLineEdit*>("IDC_1416");
    ASSERT_NE(inMax, nullptr);
    EXPECT_EQ(inMax->text().toStdString(), "3");
    auto* ref = window->findChild<QPushButton*>("IDC_2054");
    ASSERT_NE(ref, nullptr);
    EXPECT_FALSE(ref->isEnabled());
    ClearAndType(inMax, "0");
    QString shown;
    // The answer is set up before Apply is clicked, as the message box appears during that click
    // and would otherwise wait for a user. The text it showed lands in the string passed in.
    AnswerNextMessageBox(QMessageBox::Ok, &shown);
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
    QApplication::processEvents();
    EXPECT_EQ(shown.toStdString(), "关于输入变换货物最大数，请输入1以上的整数。");
    // The refused 0 has not reached the device: it still holds the 3 set before the sheet opened.
    EXPECT_EQ(device->GetInMax(), 3);
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    QApplication::processEvents();
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
}

} // namespace
