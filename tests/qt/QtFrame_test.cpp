// The desktop program's frame under a real (virtual) display: the tick pump on Qt's timers and
// event loops, and a document window whose GL widget the view renders into.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QKeyEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

#include <functional>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "core/doc/KorvexDoc.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "fw/ui/UiHost.h"
#include "devices/general/GLPositionMover.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stocks/GLStockIOpoint.h"
#include "fw/ui/ContextMenuHost.h"
#include "qt/QtApplication.h"
#include "qt/QtContextMenuHost.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"

namespace {


// A view whose renders from its stopped document's tick run a hook instead of drawing.
class HookView : public CKorvexView {
    KX_DECLARE_DYNCREATE(HookView)
public:
    int Render(BOOL force) override {
        if (force) return CKorvexView::Render(force);
        // The document's tick renders with force 0: only the hook runs, to keep ticks short.
        if (hook) hook();
        return 1;
    }
    static std::function<void()> hook;
};
std::function<void()> HookView::hook;
KX_IMPLEMENT_DYNCREATE(HookView, CKorvexView)

class QtFrameTest : public ::testing::Test {
protected:
    QtFrameTest() : scope(ui) {
        App();
        HookView::hook = nullptr;
        korvex.SetViewClass(RUNTIME_CLASS(HookView));
    }
    ~QtFrameTest() override {
        HookView::hook = nullptr;
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
    }
    void Start() {
        ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
        ui.SetMainWindow(frameHost.MainWindow());
        doc = korvex.AddDocument(std::make_unique<CKorvexDoc>(), "model.emu");
        ASSERT_NE(doc, nullptr);
    }

    // Once the context menu shows, chooses its item of that text by the keyboard (whether it was
    // enabled goes to chosen) or closes the menu when it has none.
    void ChooseWhenMenuShows(const char* text, bool* chosen) {
        QTimer::singleShot(100, frameHost.MainWindow(), [text, chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions()) {
                if (a->text() != QString::fromUtf8(text)) continue;
                *chosen = a->isEnabled();
                menu->setActiveAction(a);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &press);
                return;
            }
            menu->close();
        });
    }

    // Runs the event loop until done() holds, for at most thirty seconds (a loaded machine is slow).
    static bool SpinUntil(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope;
    QtFrameHost frameHost;
    CKorvexApp korvex;
    CDocumentWindows* doc = nullptr;
};

TEST_F(QtFrameTest, LongTicksNeverOverlapAndOneTimerIsPendingBetweenThem) {
    Start();
    int ticks = 0, inside = 0, overlaps = 0, pendingInside = 0;
    HookView::hook = [&] {
        if (inside) ++overlaps;
        ++inside;
        ++ticks;
        pendingInside += frameHost.PendingTickTimers();
        // A tick of 50 ms, with the event loop turning inside it as a device's message box would.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        --inside;
    };
    EXPECT_TRUE(SpinUntil([&] { return ticks >= 4; }));
    HookView::hook = nullptr;
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(pendingInside, 0);
    EXPECT_EQ(frameHost.PendingTickTimers(), 1);
}

TEST_F(QtFrameTest, TickMessageDuringANestedLoopIsDroppedAndOneTimerRemains) {
    Start();
    int ticks = 0, dropped = 0;
    HookView::hook = [&] {
        if (++ticks != 1) return;
        // A modal loop inside the tick receives a tick message: it is consumed and does nothing.
        QEventLoop nested;
        QTimer::singleShot(10, &nested, [&] {
            if (frameHost.Frame()->IsBusy()) {
                frameHost.Frame()->OnTickMessage();
                ++dropped;
            }
        });
        QTimer::singleShot(60, &nested, &QEventLoop::quit);
        nested.exec();
    };
    EXPECT_TRUE(SpinUntil([&] { return ticks >= 2; }));
    HookView::hook = nullptr;
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(frameHost.PendingTickTimers(), 1);
}

TEST_F(QtFrameTest, TicksGoOnWhileAModalDialogOfTheUserIsOpen) {
    Start();
    int ticks = 0;
    int ticksWhileOpen = -1;
    HookView::hook = [&] { ++ticks; };
    QDialog dialog(frameHost.MainWindow());
    // The dialog closes once two ticks have run while it was open (or after 30 s on a machine too
    // loaded to tick at all).
    QTimer poll;
    QElapsedTimer open;
    QTimer::singleShot(0, &dialog, [&] {
        const int before = ticks;
        open.start();
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&, before] {
            ticksWhileOpen = ticks - before;
            if (ticksWhileOpen >= 2 || open.elapsed() > 30000) dialog.accept();
        });
        poll.start(20);
    });
    dialog.exec();
    poll.stop();
    HookView::hook = nullptr;
    EXPECT_GE(ticksWhileOpen, 2);
}

TEST_F(QtFrameTest, DocumentWindowShowsItsViewInAGLWidgetWithTheProjectionTitle) {
    Start();
    ASSERT_EQ(korvex.GetMainFrame()->GetChildren().size(), 1u);
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QtGLView* gl = frameHost.GLViewOf(child);
    ASSERT_NE(gl, nullptr);
    QMdiSubWindow* sub = frameHost.SubWindowOf(child);
    EXPECT_TRUE(SpinUntil([&] { return sub->windowTitle() == "model.emu : ISOMETRIC PROJECTION"; }))
        << sub->windowTitle().toStdString();
    EXPECT_TRUE(gl->HasGLContext());
    EXPECT_GT(gl->SwapCount(), 0);
    EXPECT_GT(child.GetActiveView()->GetWidth(), 0);

    // Closing the window closes the document.
    sub->close();
    EXPECT_TRUE(korvex.GetDocuments().empty());
    EXPECT_TRUE(korvex.GetMainFrame()->GetChildren().empty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtFrameTest, ReopenedModelPutsItsWindowsBackWhereTheyWereSaved) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    Start();
    ASSERT_TRUE(korvex.OpenNewWindow(*doc));
    ASSERT_EQ(korvex.GetMainFrame()->GetChildren().size(), 2u);
    CChildFrame& first = *korvex.GetMainFrame()->GetChildren()[0];
    CChildFrame& second = *korvex.GetMainFrame()->GetChildren()[1];
    // Model windows open maximised; the user restores both to place them.
    for (CChildFrame* child : {&first, &second}) frameHost.SubWindowOf(*child)->showNormal();
    frameHost.SubWindowOf(first)->setGeometry(10, 20, 300, 200);
    frameHost.SubWindowOf(second)->setGeometry(130, 90, 320, 250);
    // The live window is what gets saved, not a placement read earlier.
    EXPECT_EQ(second.GetWindowPlacement().normalPosition[2], 450);
    ASSERT_TRUE(doc->GetDocument().OnSaveDocument("placed.emu"));
    korvex.CloseDocument(doc);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    CDocumentWindows* opened = korvex.OpenDocumentFile("placed.emu");
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(korvex.GetMainFrame()->GetChildren().size(), 2u);
    QMdiSubWindow* a = frameHost.SubWindowOf(*korvex.GetMainFrame()->GetChildren()[0]);
    QMdiSubWindow* b = frameHost.SubWindowOf(*korvex.GetMainFrame()->GetChildren()[1]);
    EXPECT_EQ(a->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(b->geometry(), QRect(130, 90, 320, 250));
    EXPECT_FALSE(a->isMaximized());
    EXPECT_FALSE(b->isMaximized());
}

TEST_F(QtFrameTest, MaximisedWindowIsRestoredMaximisedAndAPlacementWithoutRectangleMovesNothing) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    Start();
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QMdiSubWindow* sub = frameHost.SubWindowOf(child);
    EXPECT_TRUE(sub->isMaximized());  // model windows open maximised
    sub->showNormal();
    sub->setGeometry(40, 50, 200, 150);
    CChildFrame::Placement p;  // no rectangle, shown normally
    child.SetWindowPlacement(p);
    EXPECT_EQ(sub->geometry(), QRect(40, 50, 200, 150));
    // A rectangle far outside any screen, as a damaged file might give, is kept within bounds.
    p.normalPosition[0] = -2147483647;
    p.normalPosition[2] = 2147483647;
    p.normalPosition[3] = 100;
    child.SetWindowPlacement(p);
    EXPECT_LE(sub->geometry().width(), 16384);

    sub->setGeometry(40, 50, 200, 150);
    sub->showMaximized();
    EXPECT_EQ(child.GetWindowPlacement().showCmd, 3);
    ASSERT_TRUE(doc->GetDocument().OnSaveDocument("maximised.emu"));
    korvex.CloseDocument(doc);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(korvex.OpenDocumentFile("maximised.emu"), nullptr);
    QMdiSubWindow* reopened = frameHost.SubWindowOf(*korvex.GetMainFrame()->GetChildren()[0]);
    EXPECT_TRUE(reopened->isMaximized());
}

TEST(QtKorvexTest, StartedWithAModelPathItOpensItTicksItAndExitsCleanly) {
    App();
    ScratchDir scratch;
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    {
        // A small saved model: two elements and a coloured background.
        CKorvexDoc model;
        for (int i = 1; i <= 2; ++i) {
            auto* e = new CGLElement;
            e->SetDeviceNameEx(FormatString("Element%d", i), FALSE);
            e->SetElementNumberOnly(i);
            model.AddElement(e, TRUE);
        }
        model.SetBackgroundColor(0.1f, 0.2f, 0.3f);
        ASSERT_TRUE(model.OnSaveDocument("small.emu"));
        model.OnCloseDocument();
    }
    bool checked = false;
    int code = RunKorvex(App(), {"small.emu"}, [&](QtFrameHost& host) {
        CKorvexApp* korvex = GetKorvexApp();
        ASSERT_NE(korvex, nullptr);
        ASSERT_EQ(korvex->GetDocuments().size(), 1u);
        CKorvexDoc& doc = korvex->GetDocuments()[0]->GetDocument();
        EXPECT_EQ(doc.GetModelList().GetCount(), 2);
        ASSERT_EQ(host.MainWindow()->MdiArea()->subWindowList().size(), 1);
        ASSERT_EQ(korvex->GetMainFrame()->GetChildren().size(), 1u);
        CChildFrame& child = *korvex->GetMainFrame()->GetChildren()[0];
        EXPECT_NE(child.GetActiveView(), nullptr);
        EXPECT_NE(host.GLViewOf(child), nullptr);
        const COleDateTime start = doc.GetSimulationTime();
        doc.SetRunning(TRUE);
        QTimer::singleShot(0, [&doc, &checked, start] {
            // The tick pump runs the document's clock; then the program is told to end.
            QElapsedTimer t;
            t.start();
            while (doc.GetSimulationTime() == start && t.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            checked = doc.GetSimulationTime() > start;
            GetUiHost().RequestQuit();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(GetKorvexApp(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtFrameTest, AnElementsContextMenuRunsTheChosenCommandThroughTheFrame) {
    Start();
    QtContextMenuHost menus;
    menus.SetOwner(frameHost.MainWindow());
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CKorvexDoc& document = doc->GetDocument();
    auto* mover = new CGLPositionMover;
    mover->SetDeviceNameEx("POSITION_MOVER_00001", FALSE);
    document.AddElement(mover, TRUE);
    document.SelectElement(mover);
    mover->SetLoopOffset(3.0f);
    QStringList shown;
    QTimer::singleShot(100, frameHost.MainWindow(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* reset = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            shown << a->text();
            if (a->text() == QString::fromUtf8("重置(&S)")) reset = a;
        }
        if (!reset) {
            menu->close();
            return;
        }
        // Chosen by the keyboard: the highlighted item and Return.
        menu->setActiveAction(reset);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    });
    mover->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    EXPECT_EQ(shown.size(), 5);
    EXPECT_FLOAT_EQ(mover->GetLoopOffset(), 0.025f);  // the document's element reset ran
}

TEST_F(QtFrameTest, AddingABoxFromAPalletsContextMenuPutsTheBoxOnThePallet) {
    Start();
    QtContextMenuHost menus;
    menus.SetOwner(frameHost.MainWindow());
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CKorvexDoc& document = doc->GetDocument();
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx("PALLET_00901", FALSE);
    pallet->SetElementNumberOnly(901);
    document.AddElement(pallet, TRUE);
    document.SelectElement(pallet);
    bool chosen = false;
    ChooseWhenMenuShows("添加货箱(&A)", &chosen);
    pallet->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    EXPECT_TRUE(chosen);
    ASSERT_EQ(document.GetModelList().GetCount(), 2);
    auto* box = static_cast<CGLElement*>(document.GetModelList().GetTail());
    EXPECT_EQ(box->GetName(), "BOX_00001");
    EXPECT_EQ(box->GetParent(), pallet);
    EXPECT_TRUE(pallet->HasLoad());
}

}  // namespace

TEST_F(QtFrameTest, TheSwitchInAStockPointsContextMenuCyclesItsType) {
    Start();
    QtContextMenuHost menus;
    menus.SetOwner(frameHost.MainWindow());
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CKorvexDoc& document = doc->GetDocument();
    auto* point = new CGLStockIOpoint(0.0f, 0.0f, 0.0f, "STOCK_IO_POINT_00901", 901, &document);
    document.AddElement(point, TRUE);
    document.SelectElement(point);
    for (int expected : {1, 2, 0}) {
        bool chosen = false;
        ChooseWhenMenuShows("切换进出口(&S)", &chosen);
        point->GetContextMenu(nullptr, 0, 0);
        EXPECT_TRUE(chosen);
        EXPECT_EQ(point->GetIOPointType(), expected);
    }
    SetContextMenuHost(previous);
}
