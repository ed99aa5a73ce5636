// The intelligent point's rule editor in the desktop program: opened from the point's context
// menu, its rule strip stands right of the pages; register changes the point while the model
// runs, and the counter window opens from the strip and hides on Return.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "QtModelWindow.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/rules/GLIntelligentPoint.h"
#include "logic/rules/GLIntelligentPointDialog2.h"
#include "qt/QtControlPanel.h"
#include "qt/QtDialogWindow.h"
#include "view/KorvexView.h"

namespace {

using Sheet = CGLIntelligentPointDialog2;

template <class T>
T* Control(QWidget* panel, UINT id) {
    return panel->findChild<T*>(QString("IDC_%1").arg(id));
}

TEST(QtIntelligentPointSheet, TheRuleStripStandsRightOfThePagesAndRegistersWhileTheModelRuns) {
    QtModelWindow w;
    ASSERT_TRUE(w.Open());
    CKorvexDoc& doc = w.Document();
    auto* point = new CGLIntelligentPoint;
    point->SetDocument(&doc);
    point->SetDeviceNameEx("INTELLIGENT_POINT_00001", FALSE);
    doc.AddElement(point, TRUE);
    doc.SelectElement(point);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    menus.AnswerPopupMenu(CKorvexView::ID_EDIT_PROPERTIES);
    QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, w.gl->rect().center());
    SetContextMenuHost(previous);

    Sheet* sheet = point->GetRuleDialog();
    ASSERT_NE(sheet, nullptr) << "no rule editor opened";
    QtSheetWindow* window = w.ui.WindowOf(*sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "IP");
    QTabWidget* tabs = window->Tabs();
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Rule  IF ");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "Rule Then ");
    EXPECT_EQ(tabs->tabText(2).toStdString(), "Rule Else");

    QWidget* strip = window->StripPanel();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), Sheet::kStripWidth);
    EXPECT_GE(strip->mapTo(window, QPoint(0, 0)).x(), tabs->mapTo(window, QPoint(0, 0)).x() + tabs->width());
    auto* label = Control<QLabel>(strip, Sheet::IDC_RULE_LABEL);
    auto* rules = Control<QComboBox>(strip, Sheet::IDC_RULE_LIST);
    auto* add = Control<QPushButton>(strip, Sheet::IDC_REGISTER_RULE);
    auto* remove = Control<QPushButton>(strip, Sheet::IDC_DELETE_RULE);
    auto* counters = Control<QPushButton>(strip, Sheet::IDC_SHOW_COUNTER);
    ASSERT_TRUE(label && rules && add && remove && counters);
    EXPECT_EQ(label->text().toStdString(), "规则编号");
    EXPECT_EQ(add->text().toStdString(), "登录规则");
    EXPECT_EQ(remove->text().toStdString(), "删除规则");
    EXPECT_EQ(counters->text().toStdString(), "显示Counter");
    EXPECT_EQ(rules->currentText().toStdString(), "新建");
    // Top to bottom: the label, the list, register, delete, the counters.
    EXPECT_LT(label->y(), rules->y());
    EXPECT_LT(add->y(), remove->y());
    EXPECT_LT(remove->y(), counters->y());

    // The model runs on while the sheet is open; register changes the point at once.
    const COleDateTime start = doc.GetSimulationTime();
    doc.SetRunning(TRUE);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_NE(point->FindRule("Rule1"), nullptr);
    EXPECT_EQ(rules->count(), 2);
    EXPECT_EQ(rules->currentText().toStdString(), "Rule1");
    QElapsedTimer t;
    t.start();
    while (doc.GetSimulationTime() == start && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(doc.GetSimulationTime(), start);
    EXPECT_TRUE(window->isVisible());

    // The counter window opens from the strip; Return hides it and the strip shows it again.
    QTest::mouseClick(counters, Qt::LeftButton);
    QtDialogWindow* counterWindow = w.ui.WindowOf(sheet->m_counterDialog);
    ASSERT_NE(counterWindow, nullptr);
    EXPECT_TRUE(counterWindow->isVisible());
    EXPECT_EQ(counterWindow->windowTitle().toStdString(), "Counter ");
    auto* back = Control<QPushButton>(counterWindow->Panel(), IDOK);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text().toStdString(), "Return");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_FALSE(counterWindow->isVisible());
    EXPECT_TRUE(sheet->m_counterDialog.IsOpen());
    QTest::mouseClick(counters, Qt::LeftButton);
    EXPECT_EQ(w.ui.WindowOf(sheet->m_counterDialog), counterWindow);
    EXPECT_TRUE(counterWindow->isVisible());

    doc.SetRunning(FALSE);
    window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QApplication::processEvents();
    EXPECT_EQ(point->GetRuleDialog(), nullptr);
    EXPECT_EQ(point->GetCurrentRule(), "Rule1");
}

}  // namespace
