// The shuttle warehouse's sheet in the desktop program: its port page as a tab, a port with
// stations shown disabled, and a port changed with the mouse and the keyboard taken back on apply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "QtSheetTabs.h"
#include "QtTestApp.h"
#include "QtTyping.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "devices/vehicles/LinearTrackSystemDialog.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"

namespace {

// A left-button click on the indicator of a radio button (its short text leaves the middle of a
// wide button outside what reacts to the mouse).
void Click(QWidget* w) {
    QPointF at(6.0, w->height() / 2.0);
    QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(QtLinearTrackSystemSheet, ThePortPageLocksAPortWithStationsAndTakesTheOthersBack) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    auto* system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
    doc.AddElement(system, TRUE);
    auto* out = new CGLOutputSection(0.0f, 0.0f, 0.0f, "OUTPUT_00002", 2, &doc, system);
    doc.AddElement(out, TRUE);
    ASSERT_EQ(system->AddOutputSection(out), 1);

    ASSERT_EQ(system->EditProperties(), 1);
    auto* sheet = dynamic_cast<CGeneralDialog*>(system->GetPropertySheet());
    ASSERT_TRUE(sheet);
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "linear track system parameters");
    auto* ports = FindSheetPage<CLinearTrackSystemDialog>(sheet);
    ASSERT_TRUE(ports);
    const int tab = sheet->GetPageIndex(ports);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(w->Tabs()->tabText(tab), "设定进出库口");

    // Port 2 has a station: every control of it is disabled; port 1's are not.
    auto* caption2 = OnPage<QGroupBox>(w, sheet, ports, 1408);
    ASSERT_NE(caption2, nullptr);
    EXPECT_EQ(caption2->title(), "出入库口2");
    EXPECT_FALSE(caption2->isEnabled());
    for (UINT id : {1411u, 1412u, 1435u}) {
        auto* edit = OnPage<QLineEdit>(w, sheet, ports, id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_FALSE(edit->isEnabled()) << id;
    }
    auto* output2 = OnPage<QRadioButton>(w, sheet, ports, 1252);
    ASSERT_NE(output2, nullptr);
    EXPECT_TRUE(output2->isChecked());
    EXPECT_FALSE(output2->isEnabled());
    EXPECT_TRUE(OnPage<QGroupBox>(w, sheet, ports, 1400)->isEnabled());
    auto* bank1 = OnPage<QLineEdit>(w, sheet, ports, 1403);
    ASSERT_NE(bank1, nullptr);
    EXPECT_TRUE(bank1->isEnabled());
    EXPECT_EQ(bank1->text(), "1");

    // Port 4 (none, rack 2, span 4, back) made an output port on rack 1 at span 2, front side,
    // two cells long.
    auto* output4 = OnPage<QRadioButton>(w, sheet, ports, 1330);
    ASSERT_NE(output4, nullptr);
    EXPECT_EQ(output4->text(), "出库");
    Click(output4);
    EXPECT_TRUE(output4->isChecked());
    auto* front4 = OnPage<QRadioButton>(w, sheet, ports, 1430);
    ASSERT_NE(front4, nullptr);
    EXPECT_FALSE(front4->isChecked());
    Click(front4);
    EXPECT_TRUE(front4->isChecked());
    EXPECT_FALSE(OnPage<QRadioButton>(w, sheet, ports, 1431)->isChecked());
    EXPECT_TRUE(output4->isChecked());
    ClearAndType(OnPage<QLineEdit>(w, sheet, ports, 1427), "1");
    ClearAndType(OnPage<QLineEdit>(w, sheet, ports, 1428), "2");
    ClearAndType(OnPage<QLineEdit>(w, sheet, ports, 1439), "2");
    w->ApplyButton()->click();
    EXPECT_EQ(system->GetPortKind(4), 2);
    EXPECT_EQ(system->GetPortBank(4), 1);
    EXPECT_EQ(system->GetPortSpan(4), 2);
    EXPECT_EQ(system->GetPortSpanSide(4), 0);
    EXPECT_EQ(system->GetPortBuffer(4), 2);
    // Port 2 unchanged.
    EXPECT_EQ(system->GetPortKind(2), 2);

    system->DestroyProperties();
    EXPECT_EQ(system->GetPropertySheet(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc.OnCloseDocument();
}
