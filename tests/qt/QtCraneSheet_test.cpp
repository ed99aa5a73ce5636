// The stacker crane's sheet in the desktop program: its pages as tabs, a speed typed in metres per
// minute taken as metres per second, its own pages gone when the sheet closes, and the element page
// laid out as rows: each label beside its field, each radio button beside its choice, and nothing
// shown of the rows the crane leaves empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"

#include <cstdlib>
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/CraneIOLogicPage.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ui/UiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage4.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

TEST(QtCraneSheet, ThePagesShowAsTabsAndATypedSpeedIsTakenInItsUnit) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // millimetres, seconds, metres per minute
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);

    ASSERT_EQ(crane->EditProperties(), 1);
    CGeneralDialog* sheet = crane->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    auto* logic = FindSheetPage<CCraneIOLogicPage>(sheet);
    ASSERT_NE(logic, nullptr);
    const int logicIndex = sheet->GetPageIndex(logic);
    ASSERT_GE(logicIndex, 0);
    EXPECT_EQ(w->Tabs()->tabText(logicIndex), "入出库逻辑");
    EXPECT_GE(sheet->GetPageIndex(FindAccelMotionPage(sheet)), 0);
    EXPECT_GE(sheet->GetPageIndex(FindSheetPage<CEditLevelDlg>(sheet)), 0);

    auto* speed = FindOnTabs<QLineEdit>(w, CGeneralDialogPage1::IDC_SPEED2);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->text(), "42");
    ClearAndType(speed, "30");
    w->ApplyButton()->click();
    EXPECT_NEAR(crane->GetHorizontalSpeed(), 0.5f, 1e-6);

    const int pages = sheet->GetPageCount();
    crane->DestroyProperties();
    EXPECT_EQ(crane->GetPropertySheet(), nullptr);
    EXPECT_GT(pages, 3);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Where a control stands on the page.
QRect PlaceOn(QWidget* page, QWidget* control) { return QRect(control->mapTo(page, QPoint(0, 0)), control->size()); }

// The shown label whose text starts within a few pixels right of the rectangle, on its line.
QLabel* LabelRightOf(QWidget* page, const QRect& r) {
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(page)) continue;
        const QRect l = PlaceOn(page, label);
        if (l.left() >= r.right() && l.left() <= r.right() + 12 && std::abs(l.center().y() - r.center().y()) <= 6)
            return label;
    }
    return nullptr;
}

// The shown label that ends left of the rectangle, on its line.
QLabel* LabelLeftOf(QWidget* page, const QRect& r) {
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(page)) continue;
        const QRect l = PlaceOn(page, label);
        if (l.right() < r.left() && l.right() >= r.left() - 12 && std::abs(l.center().y() - r.center().y()) <= 6)
            return label;
    }
    return nullptr;
}

}  // namespace

TEST(QtCraneSheet, TheElementPageShowsEachFieldAndRadioButtonBesideItsLabelAndGreysTheEmptyRows) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00001", FALSE);
    doc.AddElement(crane, TRUE);
    ASSERT_EQ(crane->GetArmMode(), 1);

    ASSERT_EQ(crane->EditProperties(), 1);
    CGeneralDialog* sheet = crane->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    const int tab = sheet->GetPageIndex(&sheet->m_parameterPage);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(w->Tabs()->tabText(tab), "要素/控制");
    w->Tabs()->setCurrentIndex(tab);
    w->show();
    QApplication::processEvents();
    QWidget* page = w->Tabs()->widget(tab);

    // One group in use, titled, its three buttons inside it, each with its choice beside it; the
    // groups and rows the crane does not fill stand greyed in their places.
    QStringList groups;
    QRect frame;
    int greyedGroups = 0;
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        EXPECT_TRUE(group->isVisibleTo(page));
        if (group->isEnabled()) groups << group->title(), frame = PlaceOn(page, group);
        else ++greyedGroups;
    }
    EXPECT_EQ(groups, QStringList{"起重机货叉样式"});
    EXPECT_EQ(greyedGroups, 2);
    QStringList choices;
    QRadioButton* single = nullptr;
    for (QRadioButton* radio : page->findChildren<QRadioButton*>()) {
        EXPECT_TRUE(radio->isVisibleTo(page));
        if (!radio->isEnabled()) continue;
        const QRect r = PlaceOn(page, radio);
        EXPECT_TRUE(frame.contains(r)) << radio->objectName().toStdString();
        QLabel* label = LabelRightOf(page, r);
        ASSERT_NE(label, nullptr) << radio->objectName().toStdString();
        choices << label->text();
        if (label->text() == "单只货叉") single = radio;
    }
    EXPECT_EQ(choices, (QStringList{"标准", "单只货叉", "两只货叉"}));

    // Every field in use has its label on its left; the others are shown greyed.
    QStringList rows;
    int greyedRows = 0;
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(page)) continue;  // the number of a check-only row
        if (!edit->isEnabled()) {
            ++greyedRows;
            continue;
        }
        QLabel* label = LabelLeftOf(page, PlaceOn(page, edit));
        ASSERT_NE(label, nullptr) << edit->objectName().toStdString();
        EXPECT_FALSE(label->text().isEmpty()) << edit->objectName().toStdString();
        rows << label->text();
    }
    EXPECT_EQ(rows, (QStringList{"排数", "列数", "层数", "货叉开关速度", "货叉速度", "起重机编号", "排的开始数", "作业区域"}));
    EXPECT_GT(greyedRows, 0);

    // KORVEX_KEEP_FRAMES=<folder> keeps a picture of the page there for a look.
    if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES")) w->grab().save(QString::fromUtf8(keep) + "/crane-element-page.png");

    // The button beside "单只货叉" chooses that fork style.
    ASSERT_NE(single, nullptr);
    single->click();
    w->ApplyButton()->click();
    EXPECT_EQ(crane->GetArmMode(), 1);
    QRadioButton* standard = OnPage<QRadioButton>(w, sheet, &sheet->m_parameterPage, CGeneralDialogPage4::kRadioIds[1]);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(LabelRightOf(page, PlaceOn(page, standard))->text(), "标准");
    standard->click();
    w->ApplyButton()->click();
    EXPECT_EQ(crane->GetArmMode(), 0);

    crane->DestroyProperties();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
