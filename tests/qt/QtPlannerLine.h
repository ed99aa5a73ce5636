#pragma once
// A planner's line in the desktop program: a new model opened with File > New, seen from straight
// above, devices placed from the Device menu with a click on the floor, clicked and right-clicked
// through the real view, pop-up menus answered by the texts of their items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
// Mouse input goes to the window as the window system would deliver it, whatever other window
// happens to lie under the X pointer.
#ifndef QTEST_QPA_MOUSE_HANDLING
#define QTEST_QPA_MOUSE_HANDLING
#endif
#include <QTest>

#include <cmath>
#include <deque>
#include <string>

#include "QtModelWindow.h"
#include "app/MainFrame.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/ContextMenuHost.h"
#include "qt/QtContextMenuHost.h"
#include "view/ConnectPickedPair.h"
#include "view/KorvexView.h"

constexpr UINT kPalletSource = 32848, kStraightConveyor = 32780, kPartSink = 32821;
inline const QString kConnectToNext = QString::fromUtf8("与下一个设备相连(&N)");

class QtPlannerLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(modelToOpen.empty() ? OpenNewModel() : OpenModelFile(modelToOpen));
        menus.SetOwner(w.frameHost.MainWindow());
        previousMenus = SetContextMenuHost(&menus);
        AnswerMenus();
        CKorvexDoc& doc = w.Document();
        // Seen from straight above, no floor plates or grid around.
        for (int i = 0; i < doc.GetFloorCount(); ++i) {
            CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(i);
            plate.shown = 0;
            doc.SetFloorPlate(i, plate);
        }
        doc.SetDisplayValueB((doc.GetDisplayValueB() | 0x3) & ~0x100 & ~(kOptionConnectOnDrop | kOptionAlignOnConnect));
        view = w.child->GetActiveView();
        view->m_fElevation = 90.0f;
        view->m_fAzimuth = 0.0f;
        view->m_fDistance = 20.0f;
        Frame();
    }
    void TearDown() override {
        chooser.stop();
        SetContextMenuHost(previousMenus);
    }

    QtMainWindow* Window() { return w.frameHost.MainWindow(); }
    CMainFrame& MainFrame() { return *w.korvex.GetMainFrame(); }
    // A key pressed on the main window as the window system delivers it: to the widget with the focus.
    void PressKey(Qt::Key key) {
        QTest::keyClick(Window()->windowHandle(), key);
        QCoreApplication::processEvents();
    }
    // A menu or bar command as the planner gives it (enabled, triggered).
    void Run(UINT command) {
        QAction* action = Window()->Action(command);
        ASSERT_NE(action, nullptr) << command;
        Window()->UpdateCommands();
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        QCoreApplication::processEvents();
    }

    // Starts the program and opens a new model with File > New, as a planner does.
    bool OpenNewModel() {
        if (!StartProgram()) return false;
        QAction* fileNew = w.frameHost.MainWindow()->Action(CKorvexApp::ID_FILE_NEW);
        if (!fileNew) return false;
        fileNew->trigger();
        if (w.korvex.GetDocuments().size() != 1) return false;
        w.windows = w.korvex.GetDocuments()[0].get();
        return TakeFirstModelWindow();
    }
    // Starts the program and opens a model file with File > Open's own routine, as a planner does.
    bool OpenModelFile(const std::string& path) {
        if (!StartProgram()) return false;
        w.windows = w.korvex.OpenDocumentFile(CString(path.c_str()));
        return w.windows && TakeFirstModelWindow();
    }
    bool StartProgram() {
        App();
        if (!w.korvex.InitInstance(w.frameHost, {})) return false;
        w.ui.SetMainWindow(w.frameHost.MainWindow());
        return true;
    }
    // The first model window and its GL view, once the view has its context.
    bool TakeFirstModelWindow() {
        if (w.korvex.GetMainFrame()->GetChildren().empty()) return false;
        w.child = w.korvex.GetMainFrame()->GetChildren()[0].get();
        w.gl = w.frameHost.GLViewOf(*w.child);
        return w.gl && QTest::qWaitFor([&] { return w.gl->HasGLContext(); }, 20000);
    }
    void Frame() {
        w.gl->repaint();
        QCoreApplication::processEvents();
    }
    QPoint At(float x, float y, float z) {
        Frame();
        double wx = 0, wy = 0;
        EXPECT_TRUE(view->ProjectWorldPoint(x, y, z, wx, wy));
        return QPoint(int(std::lround(wx)), int(std::lround(wy)));
    }
    // Where a click picks the element: the conveyor's belt, the top of the other devices.
    QPoint On(CGLElement* e) { return At(e->GetX(), e->IsKindOf(RUNTIME_CLASS(CGLConveyer)) ? 0.7f : 0.5f, e->GetZ()); }

    // Chooses the device in the Device menu and clicks the floor at (x, z): the device placed there,
    // let go again.
    CGLElement* Place(UINT command, float x, float z = 0.0f) {
        QAction* action = w.frameHost.MainWindow()->Action(command);
        EXPECT_NE(action, nullptr) << command;
        if (!action) return nullptr;
        w.frameHost.MainWindow()->UpdateCommands();
        EXPECT_TRUE(action->isEnabled()) << command;
        action->trigger();
        const QPoint p = At(x, 0.0f, z);
        QTest::mouseMove(w.gl, p - QPoint(5, 5));
        QTest::mouseMove(w.gl, p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.gl->cursor().shape() == Qt::CrossCursor; }, 20000));
        CKorvexDoc& doc = w.Document();
        const int before = doc.GetModelList().GetCount();
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(doc.GetModelList().GetCount(), before + 1);
        QTest::keyClick(w.gl, Qt::Key_Escape);
        if (doc.GetModelList().GetCount() != before + 1) return nullptr;
        return static_cast<CGLElement*>(doc.GetModelList().GetTail());
    }
    void Build() {
        source = Place(kPalletSource, -5.5f);
        first = Place(kStraightConveyor, -2.5f);
        second = Place(kStraightConveyor, 1.0f);
        sink = Place(kPartSink, 4.5f);
        ASSERT_TRUE(source && first && second && sink);
        EXPECT_EQ(first->GetName(), "STRAIGHT_CONVEYER_00002");
        EXPECT_EQ(second->GetName(), "STRAIGHT_CONVEYER_00003");
    }

    // Answers the coming pop-up menus in turn: each chooses the item with the next text, after its
    // item texts are kept.
    void Choose(std::deque<QString> texts) {
        choices = std::move(texts);
        chooser.start();
    }
    void AnswerMenus() {
        chooser.setInterval(50);
        QObject::connect(&chooser, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || choices.empty()) return;
            QStringList rows, greyed;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                rows << a->text();
                if (!a->isEnabled()) greyed << a->text();
                if (a->text() == choices.front()) chosen = a;
            }
            shownMenus.push_back(rows);
            greyedRows.push_back(greyed);
            choices.pop_front();
            if (!chosen) {
                menu->close();
                return;
            }
            menu->setActiveAction(chosen);
            promptsWhenChosen.push_back(w.frameHost.MainWindow()->statusBar()->currentMessage());
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &press);
        });
    }
    void Click(CGLElement* e, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(w.gl, Qt::LeftButton, modifiers, On(e));
        Frame();
    }
    void RightClick(CGLElement* e) {
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, On(e));
        Frame();
    }
    // Picks the element with a click at the point and chooses the item of that text in the context
    // menu a right click there opens.
    void ChooseAt(CGLElement* e, QPoint p, const QString& item) {
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        Frame();
        ASSERT_EQ(w.Document().GetCurrentElement(), e);
        Choose({item});
        QTest::mouseClick(w.gl, Qt::RightButton, Qt::NoModifier, p);
        Frame();
        chooser.stop();
        EXPECT_TRUE(choices.empty()) << "no context menu shown";
    }
    // Selects the source, chooses "与下一个设备相连" in its context menu and clicks the target.
    void ConnectByContextMenu(CGLElement* from, CGLElement* to) {
        Click(from);
        ASSERT_EQ(w.Document().GetSelectedCount(), 1);
        Choose({kConnectToNext});
        RightClick(from);
        chooser.stop();
        EXPECT_TRUE(choices.empty()) << "no context menu shown";
        EXPECT_EQ(view->m_bConnectMode, 1);
        Click(to);
        EXPECT_EQ(view->m_bConnectMode, 0);
        QTest::keyClick(w.gl, Qt::Key_Escape);
    }
    void SwitchOn(UINT command, int bit) {
        CKorvexDoc& doc = w.Document();
        if (doc.GetDisplayValueB() & bit) return;
        w.frameHost.MainWindow()->Action(command)->trigger();
        ASSERT_TRUE(doc.GetDisplayValueB() & bit) << command;
    }

    std::string modelToOpen;  // set before SetUp: the model opened instead of a new one
    QtModelWindow w;
    QtContextMenuHost menus;
    ContextMenuHost* previousMenus = nullptr;
    CKorvexView* view = nullptr;
    QTimer chooser;
    std::deque<QString> choices;
    std::vector<QStringList> shownMenus;
    std::vector<QStringList> greyedRows;  // the greyed items of each menu shown
    QStringList promptsWhenChosen;        // the status bar's text while each chosen item was highlighted
    CGLElement* source = nullptr;
    CGLElement* first = nullptr;
    CGLElement* second = nullptr;
    CGLElement* sink = nullptr;
};
