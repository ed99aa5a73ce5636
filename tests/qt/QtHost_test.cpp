// The Qt host under a real (virtual) display: the same dialog code as the headless tests, shown
// as widgets, typed into and confirmed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include "app/StartupFrame.h"
#include "common/SampleSettingsDialog.h"
#include "common/ScratchDir.h"
#include "fw/ui/DialogDefaultsIni.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "qt/KorvexApp.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

namespace {

using D = SampleSettingsDialog;

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ChooseQtPlatform();
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Types text into a widget key by key, as a person does.
void Type(QWidget* w, const QString& text) {
    w->setFocus();
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

void ClearAndType(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    Type(edit, text);
}

template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// Runs steps one after another from the event loop (each may open a nested modal loop).
void Later(std::function<void()> fn) { QTimer::singleShot(50, &App(), std::move(fn)); }

class QtHostTest : public ::testing::Test {
protected:
    QtHostTest() {
        App();
        SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str());
    }
    ~QtHostTest() override { SetDialogDefaultsPath(""); }
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope{host};
};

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
        ClearAndType(speed, "12001");
        ClearAndType(Find<QLineEdit>(w, D::IDC_NAME), "RACK_7");
        Find<QCheckBox>(w, D::IDC_SHOW)->click();
        // The range message comes up as a modal box; answer it, then type a good value.
        Later([&, w, speed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            sawRangeMessage = box->text() == "Please enter a number between 0 and 12000.";
            box->button(QMessageBox::Ok)->click();
            Later([&, w, speed] {
                EXPECT_TRUE(w->isVisible());
                ClearAndType(speed, "12000");
                Find<QPushButton>(w, IDOK)->click();
            });
        });
        Find<QPushButton>(w, IDOK)->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(sawRangeMessage);
    EXPECT_FLOAT_EQ(dlg.m_fSpeed, 12000.0f);
    EXPECT_EQ(dlg.m_strName, "RACK_7");
    EXPECT_EQ(dlg.m_bShow, 1);
    CString ini = scratch.file("DialogDefaults.ini").c_str();
    EXPECT_EQ(DialogDefaultsRead(ini, "IDD900", "IDC1001", ""), "12000");
    EXPECT_EQ(DialogDefaultsRead(ini, "IDD900", "IDC1002", ""), "RACK_7");
    EXPECT_EQ(DialogDefaultsRead(ini, "IDD900", "IDC1003", ""), "1");

    // The same dialog class headless reads back what was typed through Qt.
    CHeadlessUiHost headless;
    ScopedUiHost headlessScope(headless);
    D again;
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
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nUnit, 0);  // member untouched by Cancel (it was 0 and stays)
}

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
        ClearAndType(w->Tabs()->widget(0)->findChild<QLineEdit*>("IDC_10"), "a");
        w->Tabs()->setCurrentIndex(1);
        ClearAndType(w->Tabs()->widget(1)->findChild<QLineEdit*>("IDC_10"), "b");
        EXPECT_TRUE(w->ApplyButton()->isEnabled());
        w->ApplyButton()->click();
        EXPECT_EQ(first.m_strText, "a");
        EXPECT_EQ(second.m_strText, "b");
        w->reject();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(QtHostTest, KorvexShowsItsWindowAndQuitsOnTheExitCommand) {
    bool checked = false;
    int code = RunKorvex(App(), [&](QtMainWindow& w) {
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
            checked = w.ToolBars()[0]->isHidden() && !w.Action(ID_VIEW_TOOLBAR)->isChecked();
            w.Action(ID_APP_EXIT)->trigger();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
}

}  // namespace
