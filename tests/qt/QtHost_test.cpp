// The Qt host under a real (virtual) display: the same dialog code as the headless tests, shown
// as widgets, typed into and confirmed.
#include <gtest/gtest.h>

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QTimer>
#include <QToolBar>

#include "core/doc/KorvexDoc.h"
#include "app/StartupFrame.h"
#include "common/PropertySheetTestDevice.h"
#include "common/SampleSettingsDialog.h"
#include "common/ScratchDir.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "qt/QtApplication.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtMainWindow.h"
#include "qt/QtPrinterChoice.h"
#include "qt/QtUiHost.h"

namespace {

using D = SampleSettingsDialog;


// Types text into a widget key by key, as a person does.
void Type(QWidget* w, const QString& text) {
    w->setFocus();
    for (QChar ch : text) {
        // The event goes straight to the widget with key code 0, as a line edit inserts the
        // event's text and needs no particular key for it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Replaces the field's whole content: with all text selected, one Backspace removes it. Without
// that, typing 2000 into a field showing 1500 would add to the old digits instead of replacing
// them.
void ClearAndType(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    Type(edit, text);
}

// Widgets are found by object name, built from the control id: id 10 gives "IDC_10". The result is
// null if no child of type W has that name, so callers that go on to use a doubtful one check it
// first.
template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// Runs steps one after another from the event loop (each may open a nested modal loop).
void Later(std::function<void()> fn) { QTimer::singleShot(50, &App(), std::move(fn)); }

// The path of the dialog defaults outlives a single test, so the fixture points it into its own
// scratch directory and the destructor resets it. The destructor's body runs before the members
// are destroyed, so the path is reset while the directory object still exists.
class QtHostTest : public ::testing::Test {
protected:
    QtHostTest() {
        App();
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
    }
    ~QtHostTest() override { SetDialogDefaultsPath(""); }
    ScratchDir scratch;
    QtUiHost host;
    // Declared after host and so destroyed before it: the scope must not outlast the host it
    // refers to.
    ScopedUiHost scope{host};
};

// DoModal blocks in its own event loop, so the whole dialogue is queued beforehand as three nested
// steps: the first types a bad value and presses OK, the second answers the message box, the third
// corrects the value and presses OK again.
TEST_F(QtHostTest, TypedValuesAreCheckedStoredAndComeBack) {
    D dlg;
    bool sawRangeMessage = false;
    Later([&] {
        QtDialogWindow* w = host.WindowOf(dlg);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Settings");
        auto* speed = Find<QLineEdit>(w, D::IDC_SPEED);
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->text(), "1.5");
        // 12001 is one above the upper limit. The later 12000 is accepted, which shows that the
        // limit itself is allowed.
        ClearAndType(speed, "12001");
        ClearAndType(Find<QLineEdit>(w, D::IDC_NAME), "RACK_7");
        Find<QCheckBox>(w, D::IDC_SHOW)->click();
        // The range message comes up as a modal box; answer it, then type a good value.
        Later([&, w, speed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            sawRangeMessage = box->text() == "Please enter a number between 0 and 12000.";
            box->button(QMessageBox::Ok)->click();
            // This step runs once the box has closed and the steps around it have returned, so w
            // and speed are captured by value. References to those locals would dangle.
            Later([&, w, speed] {
                EXPECT_TRUE(w->isVisible());
                ClearAndType(speed, "12000");
                Find<QPushButton>(w, IDOK)->click();
            });
        });
        // This click does not return until the message box is answered, because the box runs a
        // nested loop inside it. The answering step therefore has to be queued before the click.
        Find<QPushButton>(w, IDOK)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(sawRangeMessage);
    EXPECT_FLOAT_EQ(dlg.m_fSpeed, 12000.0f);
    EXPECT_EQ(dlg.m_strName, "RACK_7");
    EXPECT_EQ(dlg.m_bShow, 1);
    // A confirmed dialog leaves its values as text, with a section per dialog and a key per
    // control. The speed appears as 12000 without decimals and the ticked box as 1.
    CString ini = scratch.file("DialogDefaults.ini").c_str();
    EXPECT_EQ(fw::ReadProfileString(ini, "IDD900", "IDC1001", ""), "12000");
    EXPECT_EQ(fw::ReadProfileString(ini, "IDD900", "IDC1002", ""), "RACK_7");
    EXPECT_EQ(fw::ReadProfileString(ini, "IDD900", "IDC1003", ""), "1");

    // The same dialog class headless reads back what was typed through Qt.
    CHeadlessUiHost headless;
    // Takes over from the fixture's Qt host for the rest of the test. The defaults file stays the
    // same, which is how the new dialog gets the typed values.
    ScopedUiHost headlessScope(headless);
    D again;
    // The script has to be registered before DoModal, which runs it in place of a person.
    headless.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_SPEED), "12000");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_NAME), "RACK_7");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(again.DoModal(), IDOK);
}

TEST_F(QtHostTest, EscapeCancelsAndComboSelectionReachesTheModel) {
    D dlg(0);
    Later([&] {
        QtDialogWindow* w = host.WindowOf(dlg);
        ASSERT_NE(w, nullptr);
        auto* unit = Find<QComboBox>(w, D::IDC_UNIT);
        ASSERT_EQ(unit->count(), 3);
        unit->activated(0);  // as a pick from the list
        EXPECT_EQ(dlg.GetCurSel(D::IDC_UNIT), 0);
        // Escape is sent to the dialog window itself rather than to a control, and ends the modal
        // loop with IDCANCEL.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nUnit, 0);  // member untouched by Cancel (it was 0 and stays)
}

// Both pages of the sheet use this class and so the same control id, 10. Only the page tells their
// edits apart.
class TextPage : public CPropertyPage {
public:
    TextPage(UINT id, const char* caption) : CPropertyPage(id, caption) { AddControl(10, ControlKind::Edit); }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 10, m_strText); }
    CString m_strText = "old";
};

TEST_F(QtHostTest, PropertySheetAppliesBothPages) {
    TextPage first(1, "One"), second(2, "Two");
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    Later([&] {
        QtSheetWindow* w = host.WindowOf(sheet);
        ASSERT_NE(w, nullptr);
        // The search starts at the tab's own page, since a search from the window would find two
        // edits named IDC_10.
        ClearAndType(w->Tabs()->widget(0)->findChild<QLineEdit*>("IDC_10"), "a");
        w->Tabs()->setCurrentIndex(1);
        ClearAndType(w->Tabs()->widget(1)->findChild<QLineEdit*>("IDC_10"), "b");
        EXPECT_TRUE(w->ApplyButton()->isEnabled());
        w->ApplyButton()->click();
        // Checked before reject, so the values can only have come from Apply. Apply stores the
        // first page too, although the second is the one in front.
        EXPECT_EQ(first.m_strText, "a");
        EXPECT_EQ(second.m_strText, "b");
        w->reject();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(QtHostTest, ElementSheetIsEditedAndAppliedThroughItsWidgets) {
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // mm
    auto* device = new CSheetTestDevice;
    doc.AddElement(device, TRUE);
    device->SetDeviceNameEx("A", FALSE);
    ASSERT_EQ(device->EditProperties(), 1);
    CGeneralDialog* sheet = device->GetPropertySheet();
    QtSheetWindow* w = host.WindowOf(*sheet);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->Tabs()->count(), 5);
    EXPECT_EQ(w->Tabs()->tabText(4), "图层/层面");
    EXPECT_TRUE(w->ApplyButton()->isEnabled());  // active before any change

    w->Tabs()->setCurrentIndex(1);
    auto* length = w->Tabs()->widget(1)->findChild<QLineEdit*>("IDC_1081");
    ASSERT_NE(length, nullptr);
    // The field shows millimetres while the member holds metres: 2000 typed below becomes 2.0, and
    // 500 becomes 0.5.
    EXPECT_EQ(length->text(), "1500");
    ClearAndType(length, "2000");
    w->ApplyButton()->click();
    EXPECT_FLOAT_EQ(device->m_fLen, 2.0f);
    EXPECT_EQ(device->m_nApplied, 1);
    // Apply keeps the same sheet open, unlike OK below, after which the element's pointer is null.
    EXPECT_EQ(device->GetPropertySheet(), sheet);

    // OK applies again and closes the window; the element forgets its sheet.
    ClearAndType(length, "500");
    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_FLOAT_EQ(device->m_fLen, 0.5f);
    EXPECT_EQ(device->m_nApplied, 2);
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    // Delivers pending deleteLater requests by hand, while the document and the host still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtHostTest, KorvexShowsItsWindowAndQuitsOnTheExitCommand) {
    bool checked = false;
    // RunKorvex returns only when the program quits. The callback checks the window as it starts
    // and queues the step that ends the run; without the exit command the call would not return.
    int code = RunKorvex(App(), {}, [&](QtFrameHost& host) {
        QtMainWindow& w = *host.MainWindow();
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(w.MdiArea(), nullptr);
        EXPECT_GE(w.menuBar()->actions().size(), 2);
        ASSERT_FALSE(w.ToolBars().empty());
        EXPECT_FALSE(w.ToolBars()[0]->actions().isEmpty());
        QAction* toggle = w.Action(ID_VIEW_TOOLBAR);
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isChecked());
        Later([&w, &checked] {
            w.Action(ID_VIEW_TOOLBAR)->trigger();
            // Evaluated before the exit command and kept in a flag, which also proves after the
            // run that the queued step was reached.
            checked = w.ToolBars()[0]->isHidden() && !w.Action(ID_VIEW_TOOLBAR)->isChecked();
            w.Action(ID_APP_EXIT)->trigger();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
}

}  // namespace

namespace {

// Copies the characters without the terminating zero, so an empty text gives an empty vector.
std::vector<BYTE> Bytes(const char* text) { return std::vector<BYTE>(text, text + std::strlen(text)); }

}  // namespace

TEST_F(QtHostTest, APrinterChoiceThatNoLongerFitsIsRefused) {
    struct Case {
        const char* printer;
        const char* layout;
        UINT error;
    };
    // The first row names an unknown printer. The others vary only the layout text: one that does
    // not parse, one whose orientation 7 is neither portrait (0) nor landscape (1), and one with a
    // negative margin.
    const Case cases[] = {
        {"no-such-printer-here", "", PageSetupRequest::PDERR_PRINTERNOTFOUND},
        {"", "garbage", PageSetupRequest::PDERR_DNDMMISMATCH},
        {"", "0;7;10;10;10;10", PageSetupRequest::PDERR_DNDMMISMATCH},
        {"", "0;0;-1;10;10;10", PageSetupRequest::PDERR_DNDMMISMATCH},
    };
    for (const Case& c : cases) {
        PageSetupRequest request;
        request.deviceName = c.printer;
        request.deviceMode = Bytes(c.layout);
        EXPECT_EQ(host.LoadPrinter(request), IDCANCEL) << c.layout;
        EXPECT_EQ(request.error, c.error) << c.layout;
        // A refusal leaves the requested name as it was.
        EXPECT_EQ(request.deviceName, c.printer);
    }
}

TEST_F(QtHostTest, AStoredLayoutLoadsAsThePageAndIsStoredBackFromIt) {
    // A5 landscape with 12 mm margins all round, as a stored choice.
    PageSetupRequest request;
    // The stored text has six fields separated by semicolons: paper id, orientation, then four
    // margins in millimetres.
    request.deviceMode = Bytes(QString("%1;%2;12;12;12;12")
                                   .arg(int(QPageSize::A5))
                                   .arg(int(QPageLayout::Landscape))
                                   .toUtf8()
                                   .constData());
    ASSERT_EQ(host.LoadPrinter(request), IDOK);
    EXPECT_EQ(request.error, 0u);
    // paper is an index into papers and may be negative, so it is checked before it is used.
    ASSERT_GE(request.paper, 0);
    const PrinterPaper& a5 = request.papers[size_t(request.paper)];
    // Sizes are in thousandths of an inch: 148 / 25.4 * 1000 is about 5827. The paper entry keeps
    // its upright size even though the page is landscape.
    EXPECT_NEAR(a5.width, 5827, 2);   // 148 mm
    EXPECT_NEAR(a5.height, 8268, 2);  // 210 mm
    EXPECT_EQ(request.orientation, PageSetupRequest::DMORIENT_LANDSCAPE);
    // Landscape swaps the sides, so the page is as wide as the paper is high, about 8268.
    EXPECT_EQ(request.PaperWidth(), a5.height);
    // 12 mm is 472.4 thousandths of an inch.
    EXPECT_NEAR(request.margins.left, 472, 1);

    // Portrait on the same paper, stored and read back.
    request.orientation = PageSetupRequest::DMORIENT_PORTRAIT;
    // Writes the request's fields back into deviceMode, which is then parsed again to see the new
    // orientation. A margin of 472 converts back to 11.99 mm, hence the tolerance of 0.1.
    host.StorePageChoice(request);
    QPageLayout stored;
    ASSERT_TRUE(PageLayoutFromBytes(request.deviceMode, stored));
    EXPECT_EQ(stored.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(stored.orientation(), QPageLayout::Portrait);
    EXPECT_NEAR(stored.margins(QPageLayout::Millimeter).left(), 12.0, 0.1);
}
