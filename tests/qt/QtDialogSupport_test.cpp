// The motion profile page inside an element's property sheet and the progress window, shown by the
// Qt host as real widgets under a (virtual) display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QComboBox>

#include "common/MotionPageTestDevice.h"
#include "core/doc/KorvexDoc.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/PropertySheetStrings.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "QtTestApp.h"
#include "propsheet/ProgressDlg.h"
#include "logic/AnchorTable.h"
#include "logic/AnchorTableDlg.h"
#include "logic/GLAnchorPoint.h"

namespace {

using Page = CAccelMotionDialog;

// Replaces the edit's text key by key, as a person does.
void TypeOver(QLineEdit* edit, const QString& text) {
    // The events go straight to the edit, so the typing doesn't depend on the window being active
    // on the display.
    edit->setFocus();
    // With the whole text selected, the first character typed replaces the old value; the later
    // ones are appended. An empty text sends no key and leaves the old value in place.
    edit->selectAll();
    for (QChar ch : text) {
        // The key code is 0 because a line edit inserts the event's text, not its key code.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &key);
    }
}

// Finds a control by its object name, "IDC_" plus the decimal id, at any depth below the page. The
// result is null when no child has that name or it is of another widget class.
template <class W>
W* On(QWidget* page, UINT id) {
    return page->findChild<W*>(QString("IDC_%1").arg(id));
}

class QtDialogSupportTest : public ::testing::Test {
protected:
    QtDialogSupportTest() {
        App();
        RegisterPropertySheetStrings();
    }
    QtUiHost host;
    // Declared after the host it refers to, so it is destroyed first, while the host still exists.
    ScopedUiHost scope{host};
};

TEST_F(QtDialogSupportTest, MotionPageShowsBlockOneInDisplayUnitsAndStoresWhatIsTyped) {
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 1, 0);  // mm, minutes
    auto* device = new CMotionPageTestDevice;
    doc.AddElement(device, TRUE);
    device->SetDeviceNameEx("CRANE_1", FALSE);
    // The call returns with the sheet still open, which lets the test go on to work its widgets.
    ASSERT_EQ(device->EditProperties(), 1);
    CGeneralDialog* sheet = device->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    // The device knows at which tab its motion page stands, so the test relies on no fixed
    // position.
    int index = device->m_nMotionPageIndex;
    ASSERT_LT(index, w->Tabs()->count());
    EXPECT_EQ(w->Tabs()->tabText(index), "加速设置");
    w->Tabs()->setCurrentIndex(index);
    QWidget* page = w->Tabs()->widget(index);

    // Each row of the table gives the ids of one field's edit, label and unit text. Row 4 is the
    // finishing distance and row 5 the finishing time.
    const Page::FieldIds* ids = Page::kFieldIds;
    auto* finishLength = On<QLineEdit>(page, ids[4].edit);
    ASSERT_NE(finishLength, nullptr);
    EXPECT_EQ(finishLength->text(), "50");
    EXPECT_EQ(On<QLabel>(page, ids[4].unit)->text(), "mm");
    EXPECT_EQ(On<QLabel>(page, ids[4].label)->text(), "H后期减速距离");
    // Times are shown in minutes here, so 0.5 stands for 30 seconds.
    EXPECT_EQ(On<QLineEdit>(page, ids[1].edit)->text(), "0.5");
    EXPECT_EQ(On<QLabel>(page, ids[1].unit)->text(), "分");
    EXPECT_EQ(On<QLineEdit>(page, ids[2].edit)->text(), "0.3");
    // The acceleration keeps its metre unit even though lengths are set to millimetres.
    EXPECT_EQ(On<QLabel>(page, ids[2].unit)->text(), "m/sec^2");
    // Rows 6 to 11 have no field to show for this device: their edits are disabled and their texts
    // blank.
    for (int i = 6; i < 12; ++i) {
        EXPECT_FALSE(On<QLineEdit>(page, ids[i].edit)->isEnabled()) << i;
        EXPECT_EQ(On<QLabel>(page, ids[i].label)->text(), "") << i;
        EXPECT_EQ(On<QLabel>(page, ids[i].unit)->text(), "") << i;
    }

    TypeOver(finishLength, "80");
    TypeOver(On<QLineEdit>(page, ids[5].edit), "0.05");  // minutes
    // Ok stores the typed values and closes the sheet, after which the device reports no sheet.
    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    // Members hold metres and seconds whatever the display units: 80 mm becomes 0.08, and 0.05
    // minutes times 60 becomes 3.
    EXPECT_FLOAT_EQ(device->m_fFinishSlowLength, 0.08f);
    EXPECT_FLOAT_EQ(device->m_fFinishSlowTime, 3.0f);
    // The motion values are doubles filled from the float member. 0.08f widened is about
    // 0.0799999982, so a comparison with the plain double 0.08 would fail.
    EXPECT_DOUBLE_EQ(device->m_motion.m_values.m_aFinishSlowLength[0], double(0.08f));
    // Runs deletions queued with deleteLater at once instead of waiting for an event loop. From
    // here on the old window and page pointers must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again, the page shows what was stored.
    ASSERT_EQ(device->EditProperties(), 1);
    // The second opening has its own window, so window and page are looked up afresh.
    w = host.WindowOf(*device->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    w->Tabs()->setCurrentIndex(index);
    page = w->Tabs()->widget(index);
    EXPECT_EQ(On<QLineEdit>(page, ids[4].edit)->text(), "80");
    // The way back: 3 seconds divided by 60 shows as 0.05 again.
    EXPECT_EQ(On<QLineEdit>(page, ids[5].edit)->text(), "0.05");
    w->reject();
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtDialogSupportTest, ProgressWindowIsCentredTopMostWithAWorkingBar) {
    CProgressDlg dlg;
    dlg.m_strText = "Loading";
    ASSERT_TRUE(dlg.Create(CProgressDlg::IDD, nullptr));
    QtDialogWindow* w = host.WindowOf(dlg);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    UiRect desktop = host.GetDesktopRect();
    UiRect r = dlg.GetWindowRect();
    // The window is 400 by 120. On a 1920 by 1080 desktop starting at 0,0 its corner would be at
    // 760,480.
    EXPECT_EQ(r.left, desktop.left + (desktop.Width() - 400) / 2);
    EXPECT_EQ(r.top, desktop.top + (desktop.Height() - 120) / 2);
    EXPECT_EQ(w->geometry(), QRect(r.left, r.top, 400, 120));

    auto* bar = w->findChild<QProgressBar*>(QString("IDC_%1").arg(CProgressDlg::IDC_PROGRESS));
    ASSERT_NE(bar, nullptr);
    dlg.SetRange(CProgressDlg::IDC_PROGRESS, 0, 10);
    // The dialog is driven through its own calls and the widget is read straight afterwards, with
    // no events processed in between, so the host has to pass each change on immediately.
    dlg.SetPos(CProgressDlg::IDC_PROGRESS, 4);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 4);
    dlg.SetText("Step 5");
    EXPECT_EQ(w->findChild<QLabel*>(QString("IDC_%1").arg(CProgressDlg::IDC_TEXT))->text(), "Step 5");
    dlg.DestroyWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtDialogSupportTest, AnchorPointRegistersAKeyOnItsDestinationTablePage) {
    CKorvexDoc doc;
    auto* point = new CGLAnchorPoint;
    doc.AddElement(point, TRUE);
    point->SetDeviceNameEx("ANCHOR_POINT_00001", FALSE);
    // Each neighbour is linked from both ends under the same port name. These links supply the
    // destinations offered on the table page.
    for (const char* name : {"B", "C"}) {
        auto* neighbour = new CGLAnchorPoint;
        doc.AddElement(neighbour, TRUE);
        neighbour->SetDeviceNameEx(name, FALSE);
        point->AddControlLink1("ControlConnect2", neighbour);
        neighbour->AddControlLink2("ControlConnect2", point);
    }
    ASSERT_EQ(point->EditProperties(), 1);
    QtSheetWindow* w = host.WindowOf(*point->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    // Stays -1 when no tab has the title, which the assertion below turns into a failure before
    // the index is used.
    int index = -1;
    for (int i = 0; i < w->Tabs()->count(); ++i)
        if (w->Tabs()->tabText(i) == "目的地平台") index = i;
    ASSERT_GE(index, 0);
    w->Tabs()->setCurrentIndex(index);
    QWidget* page = w->Tabs()->widget(index);

    using Table = CAnchorTableDlg;
    auto* key = On<QLineEdit>(page, Table::IDC_NEW_KEY);
    auto* list = On<QComboBox>(page, Table::IDC_DESTINATION_LIST);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(list, nullptr);
    // Two linked neighbours plus the closing 終端 entry make three.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(2), "終端");
    // With no row registered yet there is nothing to delete; the button becomes enabled after the
    // first registration.
    EXPECT_FALSE(On<QPushButton>(page, Table::IDC_DELETE_FIRST)->isEnabled());
    TypeOver(key, "k1");
    // Down to "C", then up to "B", as a person does with the keyboard.
    list->setFocus();
    // The page object behind the widgets; its selection must follow the combo box after each key.
    Table* model = point->GetTablePage();
    // Down leads to index 1 only if the list starts at index 0, so this also checks that the first
    // entry is preselected.
    const std::pair<int, int> keys[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 0}};
    for (auto [k, selected] : keys) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
        EXPECT_EQ(model->GetCurSel(Table::IDC_DESTINATION_LIST), selected);
    }
    EXPECT_EQ(list->currentText(), "B");
    // Registering takes the typed key and the selected destination into the first row.
    On<QPushButton>(page, Table::IDC_REGISTER)->click();
    EXPECT_EQ(On<QLineEdit>(page, Table::kRowKeyIds[0])->text(), "k1");
    EXPECT_EQ(On<QLineEdit>(page, Table::kRowDestinationIds[0])->text(), "B");
    EXPECT_TRUE(On<QPushButton>(page, Table::IDC_DELETE_FIRST)->isEnabled());
    EXPECT_EQ(On<QLabel>(page, Table::IDC_PAGE_LABEL)->text(), "1/1");

    w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(point->GetPropertySheet(), nullptr);
    ASSERT_EQ(point->GetEntries().GetSize(), 1);
    auto* entry = static_cast<CAnchorTable*>(point->GetEntries()[0]);
    EXPECT_EQ(entry->m_strKey, "k1");
    EXPECT_EQ(entry->m_strDestination, "B");
    // B is a linked point and not the 終端 entry, so the terminal flag stays 0.
    EXPECT_EQ(entry->m_bTerminal, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
