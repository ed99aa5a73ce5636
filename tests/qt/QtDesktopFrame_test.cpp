// The desktop program's frame in daily use: model windows open maximised, the device-library
// pop-up in the menu bar merges a library into the model, and the view's edit commands act on a
// focused edit box of a bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <QElapsedTimer>

#include <filesystem>
#include <functional>

#include "QtTestApp.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/LocationBar.h"
#include "app/MainFrame.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ProfileFile.h"
#include "fw/ui/BarEditCommandRouter.h"
#include "qt/QtControlPanel.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"

namespace fs = std::filesystem;

namespace {

class QtDesktopFrameTest : public ::testing::Test {
protected:
    QtDesktopFrameTest() : scope(ui) {
        App();
        korvex.SetViewClass(RUNTIME_CLASS(CKorvexView));
    }
    ~QtDesktopFrameTest() override {
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Start() {
        ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
        ui.SetMainWindow(frameHost.MainWindow());
        frameHost.MainWindow()->show();
        doc = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
        ASSERT_NE(doc, nullptr);
    }
    // Runs the event loop until done() holds, for at most thirty seconds.
    static bool SpinUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    CChildFrame& Child() { return *korvex.GetMainFrame()->GetChildren()[0]; }
    QMenuBar* MenuBar() { return frameHost.MainWindow()->menuBar(); }
    // The menu bar's pop-up of that title (null when there is none).
    QMenu* TopMenu(const QString& title) {
        for (QAction* a : MenuBar()->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    static QAction* Item(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }

    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope;
    QtFrameHost frameHost;
    CKorvexApp korvex;
    CDocumentWindows* doc = nullptr;
};

TEST_F(QtDesktopFrameTest, AModelOpensMaximisedAndItsLibraryPopupMergesALibrary) {
    // A library of two conveyors of the first flow in a subfolder of the library folder.
    fs::create_directories("lib/s");
    ASSERT_TRUE(fw::WriteFileBytes("lib/s/d.prt", FirstFlowLibraryBytes()));
    ASSERT_TRUE(fw::WriteFileBytes("lib/a.prt", {}));
    Start();
    doc->GetDocument().SetDeviceLibraryFolder((scratch.path() / "lib").string().c_str() + CString("\\"));
    EXPECT_TRUE(frameHost.SubWindowOf(Child())->isMaximized());

    QMenu* view = TopMenu("表示(&V)");
    ASSERT_NE(view, nullptr);
    QAction* toggle = Item(view, "设备库文件(&F)");
    ASSERT_NE(toggle, nullptr);
    frameHost.MainWindow()->UpdateCommands();
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());

    QMenu* library = TopMenu("设备库文件(&L)");
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->actions().size(), 4);  // folder choice, separator, a.prt, pop-up s
    EXPECT_EQ(library->actions()[0]->text(), "指定文件夹(&F)");
    EXPECT_TRUE(library->actions()[1]->isSeparator());
    EXPECT_EQ(library->actions()[2]->text(), "a.prt");
    QMenu* sub = library->actions()[3]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(library->actions()[3]->text(), "s");
    QAction* d = Item(sub, "d.prt");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isEnabled());
    d->trigger();
    EXPECT_EQ(doc->GetDocument().GetModelList().GetCount(), 2);
    EXPECT_NE(doc->GetDocument().FindElementByName("CONVEYER_00002"), nullptr);

    // The switch takes the pop-up away again.
    toggle->trigger();
    EXPECT_EQ(TopMenu("设备库文件(&L)"), nullptr);
    EXPECT_FALSE(toggle->isChecked());
}

// ---- Edit commands in a bar's edit box -------------------------------------------------------------------

TEST_F(QtDesktopFrameTest, EditCommandsOfTheViewActOnTheFocusedLocationBarField) {
    Start();
    CMainFrame& frame = *korvex.GetMainFrame();
    frame.ShowControlBar(CMainFrame::ID_LOCATION_BAR, true);
    auto* panel = dynamic_cast<QtControlPanel*>(frameHost.DockOf(CMainFrame::ID_LOCATION_BAR)->widget());
    ASSERT_NE(panel, nullptr);
    auto* x = qobject_cast<QLineEdit*>(panel->Widget(CLocationBar::IDC_X));
    ASSERT_NE(x, nullptr);
    const CObject* view = Child().GetActiveView();
    QtMainWindow* w = frameHost.MainWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    x->setFocus();
    ASSERT_TRUE(SpinUntil([&] { return QApplication::focusWidget() == x; }));
    x->setText("");
    QTest::keyClicks(x, "12");
    {
        CBarEditCommandRouter router(view);
        ASSERT_TRUE(router.HasTarget());
        EXPECT_TRUE(router.CanUndo());
        EXPECT_EQ(router.Undo(), 1);
        EXPECT_EQ(x->text(), "");
        EXPECT_FALSE(router.CanUndo());  // a second Ctrl+Z is the document's
        EXPECT_FALSE(CanUndoInBarEdit(view));
    }
    QTest::keyClicks(x, "34");
    x->selectAll();
    {
        CBarEditCommandRouter router(view);
        ASSERT_TRUE(router.CanUndo());
        router.Copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "34");
        EXPECT_FALSE(router.CanUndo());       // emptied before the copy
        EXPECT_EQ(x->selectedText(), "34");  // the selection stays
        router.Cut();
        EXPECT_EQ(x->text(), "");
        QTest::keyClicks(x, "5");
        ASSERT_TRUE(router.CanPaste(CF_TEXT));
        router.Paste();
        EXPECT_EQ(x->text(), "534");
        // Only the paste is left to undo: the typing before it was emptied.
        router.Undo();
        EXPECT_EQ(x->text(), "5");
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(CBarEditCommandRouter(view).CanPaste(CF_TEXT));
    EXPECT_FALSE(CanPasteIntoBarEdit(view, CF_TEXT));

    // With the focus in the model window nothing goes to an edit box.
    QWidget* gl = frameHost.GLViewOf(Child());
    gl->setFocus();
    ASSERT_TRUE(SpinUntil([&] { return QApplication::focusWidget() == gl; }));
    EXPECT_FALSE(CBarEditCommandRouter(view).HasTarget());
    EXPECT_EQ(FindFocusedBarEdit(view), nullptr);
}

}  // namespace
