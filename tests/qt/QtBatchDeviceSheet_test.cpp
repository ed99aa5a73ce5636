// The batch device's sheet in the desktop program: opened from the device's context menu, it shows
// the rule panel right of its pages and its five rule and data pages after the general page; a rule
// registered from the panel reaches the device with OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "QtModelWindow.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/GLBatchDevice.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

TEST(QtBatchDeviceSheet, RulePanelStandsRightOfThePagesAndRegistersRules) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* device = new CGLBatchDevice;
    device->SetDocument(&doc);
    device->SetDeviceNameEx("IP2_00001", FALSE);
    doc.AddElement(device, TRUE);
    doc.SelectElement(device);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(CKorvexView::ID_EDIT_PROPERTIES);
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, w.gl->rect().center());
    SetContextMenuHost(previous);

    auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(device->GetPropertySheet());
    ASSERT_NE(sheet, nullptr) << "no sheet opened";
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle().toStdString(), "IP2 Parameters");
    QTabWidget* tabs = window->Tabs();
    const int first = sheet->GetPageIndex(&sheet->m_SchedulePage);
    ASSERT_GE(first, 1);
    const char* captions[] = {"开始退出", "条件部分对话框", "执行部分对话框(THEN)", "执行部分对话框(ELSE)", "参数对话框 "};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(first + i).toStdString(), captions[i]);

    auto* rules = window->findChild<QComboBox*>("IDC_1113");
    auto* registerButton = window->findChild<QPushButton*>("IDC_1114");
    ASSERT_TRUE(rules && registerButton);
    EXPECT_FALSE(tabs->isAncestorOf(rules));
    EXPECT_GE(rules->mapTo(window, QPoint(0, 0)).x(), tabs->mapTo(window, QPoint(tabs->width(), 0)).x());
    EXPECT_EQ(registerButton->text().toStdString(), "登录规则");
    ASSERT_EQ(rules->count(), 1);
    EXPECT_EQ(rules->itemText(0).toStdString(), "新建");

    registerButton->click();
    ASSERT_EQ(rules->count(), 2);
    EXPECT_EQ(rules->currentText().toStdString(), "Rule1");
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    ASSERT_EQ(device->GetRules().GetCount(), 1);
    EXPECT_EQ(device->GetCurrentRule(), "Rule1");
    EXPECT_EQ(device->GetNextRuleNumber(), 2);
}

} // namespace
