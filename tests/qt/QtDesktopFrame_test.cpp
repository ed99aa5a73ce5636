// The desktop program's frame in daily use: model windows open maximised, the device-library
// pop-up in the menu bar merges a library into the model, the tool bars and sizing bars, and the
// view's edit commands acting on a focused edit box of a bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "QtMessageBoxes.h"
#include "QtTestApp.h"
#include "SharedClipboardLock.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/LocationBar.h"
#include "app/MainFrame.h"
#include "fw/ui/SizingControlBar.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/BarEditCommandRouter.h"
#include "qt/QtControlPanel.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtSizingBar.h"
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
    // Gives the keyboard focus to a widget of the main window. All desktop tests share one X server
    // and no window manager: another test's window can take the activation at any time, and the
    // server may never report ours, so Qt is told directly and asked again until the focus holds.
    bool FocusInMainWindow(QWidget* target) {
        QtMainWindow* w = frameHost.MainWindow();
        QElapsedTimer t;
        t.start();
        while (QApplication::focusWidget() != target && t.elapsed() < 60000) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
            target->setFocus();
            QElapsedTimer settle;
            settle.start();
            while (QApplication::focusWidget() != target && settle.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return QApplication::focusWidget() == target;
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
    fs::create_directories(scratch.path() / "lib" / "s");
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("lib/s/d.prt"), FirstFlowLibraryBytes()));
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("lib/a.prt"), {}));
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

// ---- Tool bars ---------------------------------------------------------------------------------------

TEST_F(QtDesktopFrameTest, ToolBarsAreFlatWithGripperSmallFontAndToolTipsAndDockOnEverySide) {
    Start();
    QtMainWindow* w = frameHost.MainWindow();
    ASSERT_EQ(w->ToolBars().size(), 3u);
    for (QToolBar* bar : w->ToolBars()) {
        const QString name = bar->objectName();
        EXPECT_TRUE(bar->isMovable()) << name.toStdString();  // the gripper
        EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas) << name.toStdString();
        EXPECT_EQ(bar->font().pointSize(), 8) << name.toStdString();
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->autoRaise()) << a->text().toStdString();
            EXPECT_FALSE(a->toolTip().isEmpty()) << a->text().toStdString();
        }
    }
    QToolBar* device = w->ToolBars()[1];
    QToolBar* view = w->ToolBars()[2];
    EXPECT_EQ(w->toolBarArea(device), Qt::TopToolBarArea);
    EXPECT_EQ(w->toolBarArea(view), Qt::LeftToolBarArea);
    // A device button's tip is its command's name; the tip part of a command's string comes first.
    QAction* firstDevice = device->actions()[0];
    EXPECT_EQ(firstDevice->toolTip(), firstDevice->text());
    EXPECT_EQ(w->Action(CMainFrame::ID_RUBBER_BAND)->toolTip(), QString::fromUtf8("选择"));
}

TEST_F(QtDesktopFrameTest, AToolButtonFollowsItsCommandsUpdateHandler) {
    Start();
    QtMainWindow* w = frameHost.MainWindow();
    BOOL enabled = TRUE;
    int check = 0;
    // The exit button of the standard bar, with an update handler the test drives.
    korvex.GetMainFrame()->GetModel().commands.Add(ID_APP_EXIT, "退出(&X)", [] {}, [&](CCmdUI& ui) {
        ui.Enable(enabled);
        ui.SetCheck(check);
    });
    QToolBar* standard = w->ToolBars()[0];
    auto* button = qobject_cast<QToolButton*>(standard->widgetForAction(w->Action(ID_APP_EXIT)));
    ASSERT_NE(button, nullptr);
    struct Case {
        BOOL enabled;
        int check;
        bool checked, indeterminate;
    } cases[] = {{FALSE, 0, false, false}, {TRUE, 1, true, false}, {TRUE, 2, true, true}, {TRUE, 0, false, false}};
    for (const Case& c : cases) {
        enabled = c.enabled;
        check = c.check;
        w->UpdateCommands();
        EXPECT_EQ(button->isEnabled(), c.enabled != FALSE) << c.check;
        EXPECT_EQ(button->isChecked(), c.checked) << c.check;
        EXPECT_EQ(button->property("korvexIndeterminate").toBool(), c.indeterminate) << c.check;
        EXPECT_EQ(button->graphicsEffect() != nullptr, c.indeterminate) << c.check;
    }
}

// ---- Sizing bar ----------------------------------------------------------------------------------------

TEST_F(QtDesktopFrameTest, ASizingBarInADockWidgetIsSizedByDraggingItsEdge) {
    Start();
    QtMainWindow* w = frameHost.MainWindow();
    w->resize(1000, 700);
    auto* dock = new QDockWidget("names", w);
    w->addDockWidget(Qt::LeftDockWidgetArea, dock);
    CSizingControlBar bar;
    bar.SetDockedSize(200, 150);
    bar.SetMinimumSize(80, 60);
    auto* sizing = new QtSizingBar(bar, dock, w, new QLabel("contents"));
    w->resizeDocks({dock}, {200}, Qt::Horizontal);
    QApplication::processEvents();
    ASSERT_EQ(bar.GetDockSide(), CSizingControlBar::AFX_IDW_DOCKBAR_LEFT);
    const UiRect e = bar.GetEdgeRect();
    ASSERT_FALSE(e.IsEmpty());
    EXPECT_EQ(e.right, sizing->width());  // the inner side of a bar docked left

    const QPoint onEdge((e.left + e.right) / 2, (e.top + e.bottom) / 2);
    // The pointer comes over the edge (sent to the bar itself: a move through the X server may
    // reach whatever window lies under the pointer).
    QMouseEvent hover(QEvent::MouseMove, QPointF(onEdge), sizing->mapToGlobal(QPointF(onEdge)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sizing, &hover);
    EXPECT_EQ(sizing->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(sizing, Qt::LeftButton, {}, onEdge);
    EXPECT_TRUE(bar.IsTracking());
    EXPECT_TRUE(sizing->TrackerShown());
    QMouseEvent move(QEvent::MouseMove, QPointF(onEdge + QPoint(60, 0)), sizing->mapToGlobal(QPointF(onEdge + QPoint(60, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sizing, &move);
    QTest::mouseRelease(sizing, Qt::LeftButton, {}, onEdge + QPoint(60, 0));
    EXPECT_FALSE(bar.IsTracking());
    EXPECT_FALSE(sizing->TrackerShown());
    EXPECT_EQ(bar.GetDockedWidth(), 260);
    // The main window's dock layout takes the new width when it is idle.
    EXPECT_TRUE(SpinUntil([&] { return std::abs(dock->width() - 260) <= 8; })) << dock->width();

    // Floating, the bar has no edge.
    dock->setFloating(true);
    QApplication::processEvents();
    EXPECT_EQ(bar.GetDockSide(), CSizingControlBar::kFloating);
    EXPECT_TRUE(bar.GetEdgeRect().IsEmpty());
    w->removeDockWidget(dock);
    delete dock;
}

// ---- Edit commands in a bar's edit box -------------------------------------------------------------------

TEST_F(QtDesktopFrameTest, EditCommandsOfTheViewActOnTheFocusedLocationBarField) {
    SharedClipboardLock clipboard;
    Start();
    CMainFrame& frame = *korvex.GetMainFrame();
    frame.ShowControlBar(CMainFrame::ID_LOCATION_BAR, true);
    auto* panel = dynamic_cast<QtControlPanel*>(frameHost.DockOf(CMainFrame::ID_LOCATION_BAR)->widget());
    ASSERT_NE(panel, nullptr);
    auto* x = qobject_cast<QLineEdit*>(panel->Widget(CLocationBar::IDC_X));
    ASSERT_NE(x, nullptr);
    const CObject* view = Child().GetActiveView();
    ASSERT_TRUE(FocusInMainWindow(x));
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
        const auto holds34 = [] { return QGuiApplication::clipboard()->text() == "34"; };
        EXPECT_TRUE(CopyOntoSharedClipboard([&router] { router.Copy(); }, holds34));
        EXPECT_FALSE(router.CanUndo());       // emptied before the copy
        EXPECT_EQ(x->selectedText(), "34");  // the selection stays
        // The cut puts the same text on the clipboard, which holds it already.
        router.Cut();
        EXPECT_EQ(x->text(), "");
        EXPECT_TRUE(holds34());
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
    ASSERT_TRUE(FocusInMainWindow(gl));
    EXPECT_FALSE(CBarEditCommandRouter(view).HasTarget());
    EXPECT_EQ(FindFocusedBarEdit(view), nullptr);
}

// ---- Copy and paste of devices through the Edit menu ------------------------------------------------------

TEST_F(QtDesktopFrameTest, TheEditMenuCopiesAndPastesDevicesThroughThePrivateClipboardTypeAndUndoes) {
    SharedClipboardLock clipboard;
    Start();
    CKorvexDoc& model = doc->GetDocument();
    auto* conveyor = new CGLConveyer(1.0f, 0.0f, 2.0f, "CONVEYER_00001", 1, &model);
    model.AddElement(conveyor, TRUE);
    model.SelectElement(conveyor);
    QtMainWindow* w = frameHost.MainWindow();
    QWidget* gl = frameHost.GLViewOf(Child());
    ASSERT_TRUE(FocusInMainWindow(gl));

    QMenu* edit = TopMenu("编辑(&E)");
    ASSERT_NE(edit, nullptr);
    QAction* copy = Item(edit, "复制(&C)");
    QAction* paste = Item(edit, "粘贴(&P)");
    QAction* undo = Item(edit, "撤销(&U)");
    ASSERT_TRUE(copy && paste && undo);
    EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(paste->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    w->UpdateCommands();
    ASSERT_TRUE(copy->isEnabled());
    const QString type = QtUiHost::PrivateClipboardMimeType(Child().GetActiveView()->GetClipboardFormat());
    EXPECT_EQ(type, "application/x-qt-windows-mime;value=\"emulater_clip\"");
    auto copied = [&type] {
        const QMimeData* now = QGuiApplication::clipboard()->mimeData();
        return now && now->hasFormat(type);
    };
    // Each try puts the focus back into the model window and updates the commands first; a try the
    // display refuses says so in a message box.
    AnswerEveryMessageBox refusals(QMessageBox::Ok);
    EXPECT_TRUE(CopyOntoSharedClipboard(
        [&] {
            FocusInMainWindow(gl);
            w->UpdateCommands();
            copy->trigger();
        },
        copied));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(type));
    EXPECT_FALSE(data->hasText());

    w->UpdateCommands();
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    ASSERT_EQ(model.GetModelList().GetCount(), 2);
    auto* pasted = static_cast<CGLElement*>(model.GetModelList().GetTail());
    EXPECT_NE(pasted, conveyor);
    EXPECT_TRUE(pasted->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
    EXPECT_EQ(Child().GetActiveView()->m_bFollowMouse, 1);

    w->UpdateCommands();
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(model.GetModelList().GetCount(), 1);

    // With the location bar's X field focused the menu's copy copies the field's text.
    CMainFrame& frame = *korvex.GetMainFrame();
    frame.ShowControlBar(CMainFrame::ID_LOCATION_BAR, true);
    auto* panel = dynamic_cast<QtControlPanel*>(frameHost.DockOf(CMainFrame::ID_LOCATION_BAR)->widget());
    ASSERT_NE(panel, nullptr);
    auto* x = qobject_cast<QLineEdit*>(panel->Widget(CLocationBar::IDC_X));
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(FocusInMainWindow(x));
    x->setText("7.5");
    x->selectAll();
    model.SelectElement(conveyor);
    w->UpdateCommands();
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "7.5");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(type));
    QGuiApplication::clipboard()->clear();
}

// Damaged element streams on the clipboard (fuzz corpus): a Pradol rack unit whose movable stock's
// record fails, and elements read whole before a damaged one that link to it. The Edit menu's
// paste takes what was read whole or nothing, in both paste modes, tells the planner, and the
// program goes on: the model keeps its elements, draws, saves and takes a sound paste again.
TEST_F(QtDesktopFrameTest, PastingADamagedStreamTellsThePlannerAndTheProgramGoesOn) {
    SharedClipboardLock clipboard;
    Start();
    CKorvexDoc& model = doc->GetDocument();
    BuildFirstFlowModel(model);
    QtMainWindow* w = frameHost.MainWindow();
    QWidget* gl = frameHost.GLViewOf(Child());
    ASSERT_TRUE(FocusInMainWindow(gl));
    QMenu* edit = TopMenu("编辑(&E)");
    ASSERT_NE(edit, nullptr);
    QAction* copy = Item(edit, "复制(&C)");
    QAction* paste = Item(edit, "粘贴(&P)");
    ASSERT_TRUE(copy && paste);
    const QString type = QtUiHost::PrivateClipboardMimeType(Child().GetActiveView()->GetClipboardFormat());
    std::vector<CString> names;
    for (CObject* o : model.GetModelList()) names.push_back(static_cast<CGLElement*>(o)->GetName());

    for (const char* file : {"fuzz-merge-18.bin", "fuzz-merge-19.bin"})
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(file) + (mode ? " refusing clashes" : " renaming"));
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(fw::ReadFileBytes(std::string(KORVEX_TEST_DATA_DIR) + "/../../fuzz/corpus/element_stream/" + file,
                                          bytes));
            const QByteArray stream(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            ASSERT_TRUE(CopyOntoSharedClipboard(
                [&] {
                    auto* data = new QMimeData;
                    data->setData(type, stream);
                    QGuiApplication::clipboard()->setMimeData(data);
                },
                [&] {
                    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
                    return now && now->data(type) == stream;
                }));
            model.SetPasteMode(mode);
            model.ClearSelection();
            ASSERT_TRUE(FocusInMainWindow(gl));
            w->UpdateCommands();
            ASSERT_TRUE(paste->isEnabled());
            AnswerEveryMessageBox answer(QMessageBox::Ok);
            paste->trigger();
            EXPECT_GE(answer.Answered(), 1);  // the stream was damaged (and, refusing clashes, names clash)
            for (const CString& name : names) EXPECT_NE(model.FindElementByName(name), nullptr) << name.c_str();
            // The view draws what the model holds with its current element's links shown.
            for (CObject* o : model.GetSelection()) static_cast<CGLElement*>(o)->HighlightLinkedElements(TRUE);
            gl->update();
            QTest::qWait(50);
            CKorvexDoc back;
            EXPECT_TRUE(back.LoadFromBytes(model.SaveToBytes())) << back.GetLoadError().c_str();
            back.OnCloseDocument();
        }

    // A sound copy and paste still works.
    model.ClearSelection();
    CGLElement* conveyor = model.FindElementByName("CONVEYER_00003");
    ASSERT_NE(conveyor, nullptr);
    model.SelectElement(conveyor);
    const int before = model.GetModelList().GetCount();
    EXPECT_TRUE(CopyOntoSharedClipboard(
        [&] {
            FocusInMainWindow(gl);
            w->UpdateCommands();
            copy->trigger();
        },
        [&type] {
            const QMimeData* now = QGuiApplication::clipboard()->mimeData();
            return now && now->hasFormat(type);
        }));
    model.SetPasteMode(0);
    w->UpdateCommands();
    paste->trigger();
    EXPECT_EQ(model.GetModelList().GetCount(), before + 1);
    QGuiApplication::clipboard()->clear();
}

}  // namespace
