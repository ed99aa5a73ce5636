// The multi-function station's sheet in the desktop program: its rule page between the general and
// the advanced page, worked with the mouse and the keyboard, and the rows OK writes into the station.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/conveyors/sections/PalDepalLogicDlg.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

using P = CGLPalDepalSectionConveyer;
using D = CPalDepalLogicDlg;

// Follows a rule row from the editor on the sheet's rule page into the station's own list. The
// station starts with one row and a linked lamp; the test selects that row, adds a second, points
// it at the lamp, renames it and applies it, then presses OK. Helpers imitate user input on combo
// boxes and edits, and list contents are compared as whole string lists. The row and the link must
// exist before the sheet opens, and the widgets are deleted before the document is closed.
QStringList Entries(QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
}

// setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user, so
// the signal is emitted by hand for any handler that listens to it.
void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Real key events are sent, so the edit reports user editing as well as a text change. The
// selection has to cover everything first, or the old name would stay in front of the new one.
void Retype(QLineEdit* edit, const char* text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(QtPalDepalRulePage, RowsMadeOnTheRulePageReachTheStation) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto add = [&doc](CGLElement* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        return e;
    };
    auto* station = static_cast<P*>(add(new P, "MULTI_FUNCTION_ST_00001"));
    station->AfterCreate();
    CGLElement* lamp = add(new CGLBox, "LAMP");
    // The link makes the lamp a choice in the device box, where it is picked below as index 1.
    station->AddControlLink1(P::kControlPort, lamp);
    // The five texts are name, device, item, comparison and value. The comparison has two leading
    // spaces, and the combo box is checked for exactly that text.
    station->GetRuleList1().AddTail(P::MakeRuleRow("LEVEL3", "", P::kItemLevel, "  ==", "3"));

    ASSERT_EQ(station->EditProperties(), 1);
    CGeneralDialog* sheet = station->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "MultiFunction Station Parameters");
    QStringList tabs;
    for (int i = 0; i < w->Tabs()->count(); ++i) tabs << w->Tabs()->tabText(i);
    const qsizetype rulesTab = tabs.indexOf("装货/卸货结束时的分流条件");
    // indexOf gives -1 for a missing tab, and 0 would mean that no page comes before it.
    ASSERT_GE(rulesTab, 1);
    // value() returns an empty string past the end, so a rule page in last place fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(tabs.value(rulesTab + 1), "高级控制");
    const D* page = FindSheetPage<D>(sheet);
    ASSERT_NE(page, nullptr);

    auto* rules1 = OnPage<QListWidget>(w, sheet, page, D::IDC_RULES1);
    auto* rules2 = OnPage<QListWidget>(w, sheet, page, D::IDC_RULES2);
    auto* newRule = OnPage<QPushButton>(w, sheet, page, D::IDC_NEW_RULE1);
    auto* apply = OnPage<QPushButton>(w, sheet, page, D::IDC_APPLY_RULE);
    auto* name = OnPage<QLineEdit>(w, sheet, page, D::IDC_RULE_NAME);
    auto* device = OnPage<QComboBox>(w, sheet, page, D::IDC_DEVICE);
    auto* item = OnPage<QComboBox>(w, sheet, page, D::IDC_ITEM);
    auto* column3 = OnPage<QComboBox>(w, sheet, page, D::IDC_COLUMN3);
    auto* value = OnPage<QLineEdit>(w, sheet, page, D::IDC_VALUE);
    auto* unconditional = OnPage<QCheckBox>(w, sheet, page, D::IDC_UNCONDITIONAL);
    ASSERT_TRUE(rules1 && rules2 && newRule && apply && name && device && item && column3 && value && unconditional);
    EXPECT_EQ(newRule->text(), "新建");
    EXPECT_EQ(Entries(rules1), QStringList{"LEVEL3"});
    EXPECT_FALSE(name->isEnabled());

    // A row chosen in the list is shown in the editor.
    rules1->setCurrentRow(0);
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(name->text(), "LEVEL3");
    EXPECT_EQ(item->currentText(), P::kItemLevel);
    EXPECT_EQ(column3->currentText(), "  ==");
    EXPECT_EQ(value->text(), "3");

    // A new row on the lamp's switch, renamed.
    newRule->click();
    // With LEVEL3 already in the list, the new row appears as Rule1_2.
    EXPECT_EQ(Entries(rules1), (QStringList{"LEVEL3", "Rule1_2"}));
    EXPECT_EQ(device->currentText(), D::kNoDevice);
    EXPECT_EQ(value->text(), D::kNewRuleValue);
    Choose(device, 1);
    EXPECT_EQ(device->currentText(), "LAMP");
    // Picking the lamp changes the rest of the editor: the item becomes the switch, the third
    // column offers two states, and the value is emptied and disabled because a switch has nothing
    // to compare with.
    EXPECT_EQ(item->currentText(), P::kItemSwitch);
    EXPECT_EQ(column3->count(), 2);
    EXPECT_FALSE(value->isEnabled());
    EXPECT_EQ(value->text(), "");
    Retype(name, "LampOn");
    apply->click();
    EXPECT_EQ(Entries(rules1), (QStringList{"LEVEL3", "LampOn"}));
    // Applying also ends the editing: the name box is disabled again, as it was before a row was
    // chosen.
    EXPECT_FALSE(name->isEnabled());

    // The unconditional switch greys the rules-2 list.
    EXPECT_TRUE(rules2->isEnabled());
    unconditional->click();
    EXPECT_FALSE(rules2->isEnabled());

    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(station->GetPropertySheet(), nullptr);
    ASSERT_EQ(station->GetRuleList1().GetCount(), 2);
    // The new row was added behind LEVEL3, so it is the tail.
    const CStringArray& row = static_cast<CStringArrayObject*>(station->GetRuleList1().GetTail())->m_texts;
    ASSERT_EQ(row.GetSize(), 5);
    EXPECT_EQ(row[0], "LampOn");
    EXPECT_EQ(row[1], "LAMP");
    EXPECT_EQ(row[2], P::kItemSwitch);
    // The third column was never touched after the lamp was picked, so this is the state it was
    // filled with.
    EXPECT_EQ(row[3], P::kSwitchOn);
    EXPECT_EQ(row[4], "");
    EXPECT_EQ(station->GetRule1Enabled(), 1);
    // The check box is one bit in the logic word, so it is masked out and the other bits do not
    // matter.
    EXPECT_NE(station->GetRuleLogic() & P::kUnconditional, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
