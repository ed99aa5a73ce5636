// The batch device's sheet in the desktop program: opened from the device's context menu, it shows
// the rule panel right of its pages and its five rule and data pages after the general page; a rule
// registered from the panel reaches the device with OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "QtModelWindow.h"
#include "QtSheetTabs.h"
#include "QtTyping.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/GLBatchDevice.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

// Puts a named batch device into the document and hands back the pointer for the test to drive.
// The name matters later: the save test finds the device in the reopened document by this same
// string.
CGLBatchDevice* AddBatchDevice(CKorvexDoc& doc) {
    auto* device = new CGLBatchDevice;
    device->SetDocument(&doc);
    device->SetDeviceNameEx("IP2_00001", FALSE);
    doc.AddElement(device, TRUE);
    return device;
}

// Goes the whole way a user would: right click, menu answer, sheet, panel button, OK. The rule is
// checked first in the combo box and then on the device, since the sheet is gone by that time.
TEST(QtBatchDeviceSheet, RulePanelStandsRightOfThePagesAndRegistersRules) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    CGLBatchDevice* device = AddBatchDevice(doc);
    doc.SelectElement(device);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    // The answer has to be set before the click, because the mouse event is delivered
    // synchronously and the menu is asked for its choice during it.
    menus.AnswerPopupMenu(CKorvexView::ID_EDIT_PROPERTIES);
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, w.gl->rect().center());
    // The menu host is a local object, so the previous one is put back as soon as the click is
    // done and no pointer to the local stays installed.
    SetContextMenuHost(previous);

    // The cast gives null both when no sheet was opened and when the sheet is of another class, so
    // the next check covers both cases.
    auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(device->GetPropertySheet());
    ASSERT_NE(sheet, nullptr) << "no sheet opened";
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle().toStdString(), "IP2 Parameters");
    QTabWidget* tabs = window->Tabs();
    // The five captions are checked relative to this index, at first to first + 4. An index of at
    // least 1 means that some page stands before them.
    const int first = sheet->GetPageIndex(&sheet->m_SchedulePage);
    ASSERT_GE(first, 1);
    const char* captions[] = {"开始退出", "条件部分对话框", "执行部分对话框(THEN)", "执行部分对话框(ELSE)", "参数对话框 "};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(first + i).toStdString(), captions[i]);

    auto* rules = window->findChild<QComboBox*>("IDC_1113");
    auto* registerButton = window->findChild<QPushButton*>("IDC_1114");
    ASSERT_TRUE(rules && registerButton);
    EXPECT_FALSE(tabs->isAncestorOf(rules));
    // The two widgets may have different parents, so both positions are mapped to the window
    // before they are compared. With tabs starting at x 10 and 400 wide, the right edge is 410 and
    // the combo box must start at 410 or beyond.
    EXPECT_GE(rules->mapTo(window, QPoint(0, 0)).x(), tabs->mapTo(window, QPoint(tabs->width(), 0)).x());
    EXPECT_EQ(registerButton->text().toStdString(), "登录规则");
    ASSERT_EQ(rules->count(), 1);
    EXPECT_EQ(rules->itemText(0).toStdString(), "新建");

    // The list goes from the single entry for a new rule to two entries, and the added one becomes
    // the current one.
    registerButton->click();
    ASSERT_EQ(rules->count(), 2);
    EXPECT_EQ(rules->currentText().toStdString(), "Rule1");
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    // OK ends the sheet, so the sheet, window and control pointers must not be used from here on;
    // only the device is read.
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    ASSERT_EQ(device->GetRules().GetCount(), 1);
    EXPECT_EQ(device->GetCurrentRule(), "Rule1");
    EXPECT_EQ(device->GetNextRuleNumber(), 2);
}

// The general pages carry the scale and the shape: both are applied, saved with the model and
// read back.
TEST(QtBatchDeviceSheet, TheScaleAndTheShapeAreAppliedSavedAndReadBack) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    CGLBatchDevice* device = AddBatchDevice(doc);
    ASSERT_EQ(device->EditProperties(), 1);
    auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(device->GetPropertySheet());
    ASSERT_NE(sheet, nullptr);
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();

    // Label and edit arrays are indexed alike, so checking the caption at index 4 confirms that
    // the edit typed into below is the scale.
    auto* scaleLabel = OnPage<QLabel>(window, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kLabelIds[4]);
    ASSERT_NE(scaleLabel, nullptr);
    EXPECT_EQ(scaleLabel->text().toStdString(), "尺度比例");
    auto* scale = OnPage<QLineEdit>(window, sheet, &sheet->m_dimensionPage, CGeneralDialogPage2::kEditIds[4]);
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(scale->isEnabled());
    ClearAndType(scale, "2.5");
    auto* shape = OnPage<QListWidget>(window, sheet, &sheet->m_colorFormPage, CGeneralDialogPage3List::IDC_FORM1);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->count(), 4);
    EXPECT_EQ(shape->item(2)->text().toStdString(), "圆锥");
    // The row number is the form number: row 2 of rows 0 to 3 is what GetForm must return after
    // OK.
    shape->setCurrentRow(2);
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(device->GetUniformScale(), 2.5f);
    EXPECT_EQ(device->GetForm(), 2);

    const std::string path = w.scratch.file("ip2.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(path.c_str())));
    // Reading into a second document makes the values come from the file; the first document still
    // holds the live device with the same numbers.
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(CString(path.c_str())));
    auto* read = dynamic_cast<CGLBatchDevice*>(reopened.FindElementByName("IP2_00001"));
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->GetUniformScale(), 2.5f);
    EXPECT_EQ(read->GetForm(), 2);
    reopened.OnCloseDocument();
}

} // namespace
