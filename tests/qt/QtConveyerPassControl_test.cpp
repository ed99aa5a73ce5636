// The straight conveyor's sheet in the desktop program: its pass-control tab, shown by the Qt host
// from the page's model, set by mouse and keyboard and applied into the conveyor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "devices/conveyors/straight/ConveyerPassCtrlDlg.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/StringArrayObject.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "QtTestApp.h"

namespace {

TEST(QtConveyerPassControl, ThePassControlTabSetsTheConveyorsConditions) {
    App();
    QtUiHost host;
    // Declared after the host and before the conveyor: locals are destroyed in reverse order, so
    // the conveyor goes first and the host last.
    ScopedUiHost scope(host);
    CGLConveyer conveyor(0, 0, 0, "CONVEYER_00001", 1, nullptr);
    ASSERT_EQ(conveyor.EditProperties(), 1);
    CGeneralDialog* sheet = conveyor.GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    // The tab is found by its caption, not by a fixed position; -1 remains when no tab matches,
    // and the assertion below stops the test.
    int index = -1;
    for (int i = 0; i < w->Tabs()->count(); ++i)
        if (w->Tabs()->tabText(i) == "通过控制") index = i;
    ASSERT_GE(index, 0);
    w->Tabs()->setCurrentIndex(index);
    QWidget* tab = w->Tabs()->widget(index);

    // The widgets are found by object names built from control ids. findChild returns null for a
    // missing one, so all five are checked together before use.
    auto* passControl = tab->findChild<QCheckBox*>("IDC_117");
    auto* destination = tab->findChild<QLineEdit*>("IDC_1054");
    auto* useDestination = tab->findChild<QCheckBox*>("IDC_119");
    auto* condition = tab->findChild<QComboBox*>("IDC_1570");
    auto* orRadio = tab->findChild<QRadioButton*>("IDC_1004");
    ASSERT_TRUE(passControl && destination && useDestination && condition && orRadio);
    EXPECT_EQ(passControl->text(), "考虑传送带通过条件");
    // The condition list stays disabled until the pass-control box is ticked.
    EXPECT_FALSE(condition->isEnabled());
    passControl->click();
    EXPECT_TRUE(condition->isEnabled());
    ASSERT_EQ(condition->count(), 2);
    EXPECT_EQ(condition->itemText(1), "不一致的时侯，通过");
    useDestination->click();
    QTest::keyClicks(destination, "A*");  // typed
    condition->setCurrentIndex(1);         // chosen from the list
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    emit condition->activated(1);
    orRadio->click();

    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(conveyor.GetPropertySheet(), nullptr);
    EXPECT_EQ(conveyor.GetPassControl(), 3);
    // One entry must exist before GetHead is called on the list.
    ASSERT_EQ(conveyor.GetPassConditions().GetCount(), 1);
    // An entry holds three texts: the key of the ticked row, the typed pattern and the chosen
    // condition. The condition is kept as the list's wording, not as its index.
    const CStringArray& entry = static_cast<CStringArrayObject*>(conveyor.GetPassConditions().GetHead())->m_texts;
    EXPECT_EQ(entry[0], "USE_DEST");
    EXPECT_EQ(entry[1], "A*");
    EXPECT_EQ(entry[2], "不一致的时侯，通过");
    // Runs the pending deletions while the host and the conveyor still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
