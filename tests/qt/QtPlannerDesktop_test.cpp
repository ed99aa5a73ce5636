// The desktop program as a planner meets it, through the real window: full screen left with ESC
// or its command, Enter running the model there; the colours that show the selected device's
// links following the selection; greyed context-menu items; the changed mark in the title and the
// status bar's prompt of a highlighted menu item.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>

#include "QtMessageBoxes.h"
#include "QtPlannerLine.h"
#include "app/KorvexApp.h"
#include "core/ConnectElements.h"
#include "fw/Archive.h"
#include "fw/Path.h"

namespace {

// Highlight codes of a selected device's links: its next devices, its previous ones.
constexpr int kNextColour = 2, kPreviousColour = 3;
constexpr UINT kIntelligentPoint = 32849, kBatchDevice = 33320, kZoneManager = 33689;
const QString kAllConnections = QString::fromUtf8("各种连接");

class QtPlannerDesktopTest : public QtPlannerLine {
protected:
    // The first button of the view tool bar: full screen.
    void ClickFullScreenButton() {
        QAction* action = Window()->Action(CMainFrame::ID_FULL_SCREEN);
        ASSERT_NE(action, nullptr);
        QWidget* button = nullptr;
        for (QToolBar* bar : Window()->ToolBars())
            if (bar->isVisible() && bar->widgetForAction(action)) button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    bool BarsShown() {
        return Window()->menuBar()->isVisible() && Window()->statusBar()->isVisible() &&
               w.frameHost.DockOf(CMainFrame::ID_TIME_BAR)->isVisible();
    }
    // The highlight codes of the line's devices, source to sink.
    std::vector<int> Colours() {
        return {source->GetHighlightCode(), first->GetHighlightCode(), second->GetHighlightCode(),
                sink->GetHighlightCode()};
    }
    void BuildLinkedLine() {
        Build();
        ConnectByContextMenu(source, first);
        ConnectByContextMenu(first, second);
        ConnectByContextMenu(second, sink);
        ASSERT_EQ(first->GetNextDevice(), second);
        ASSERT_EQ(w.Document().GetSelectedCount(), 0);
    }
};

TEST_F(QtPlannerDesktopTest, EscapeAndTheFullScreenCommandLeaveFullScreenWhereEnterStartsAndStopsTheRun) {
    CKorvexDoc& doc = w.Document();
    ASSERT_TRUE(BarsShown());
    // Out of full screen Enter does nothing.
    w.gl->setFocus();
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(doc.IsRunning());

    ClickFullScreenButton();
    ASSERT_TRUE(MainFrame().IsFullScreen());
    EXPECT_TRUE(Window()->isFullScreen());
    EXPECT_FALSE(BarsShown());
    // The view keeps the keys.
    EXPECT_EQ(Window()->focusWidget(), w.gl);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(doc.IsRunning());
    PressKey(Qt::Key_Enter);
    EXPECT_FALSE(doc.IsRunning());
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(MainFrame().IsFullScreen());
    EXPECT_FALSE(Window()->isFullScreen());
    EXPECT_TRUE(BarsShown());
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(doc.IsRunning());

    // A bar hidden before full screen stays hidden after it; the command leaves as ESC does.
    Run(CMainFrame::ID_VIEW_DEVICEBAR);
    ASSERT_FALSE(MainFrame().IsBarVisible(CMainFrame::IDR_DEVICEBAR));
    ClickFullScreenButton();
    ASSERT_TRUE(MainFrame().IsFullScreen());
    EXPECT_EQ(Window()->focusWidget(), w.gl);
    Window()->Action(CMainFrame::ID_FULL_SCREEN)->trigger();
    EXPECT_FALSE(MainFrame().IsFullScreen());
    EXPECT_FALSE(Window()->isFullScreen());
    EXPECT_TRUE(BarsShown());
    EXPECT_FALSE(MainFrame().IsBarVisible(CMainFrame::IDR_DEVICEBAR));
    EXPECT_TRUE(MainFrame().IsBarVisible(CMainFrame::IDR_VIEWBAR));
    // ESC out of full screen leaves the frame as it is.
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(MainFrame().IsFullScreen());
    EXPECT_TRUE(BarsShown());
}

TEST_F(QtPlannerDesktopTest, TheLinkColoursFollowTheSelectionThroughRunResetDeleteUndoAndReopen) {
    BuildLinkedLine();
    CKorvexDoc& doc = w.Document();
    EXPECT_EQ(Colours(), (std::vector<int>{0, 0, 0, 0}));
    Click(first);
    EXPECT_EQ(Colours(), (std::vector<int>{kPreviousColour, 0, kNextColour, 0}));

    // Start, stop and reset let go of the selection and of its colours.
    Run(CKorvexDoc::ID_START_STOP);
    ASSERT_TRUE(doc.IsRunning());
    Run(CKorvexDoc::ID_START_STOP);
    Run(CKorvexDoc::ID_RESET);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(Colours(), (std::vector<int>{0, 0, 0, 0}));
    // Another device picked shows only its own links.
    Click(second);
    EXPECT_EQ(Colours(), (std::vector<int>{0, kPreviousColour, 0, kNextColour}));
    Click(first);
    EXPECT_EQ(Colours(), (std::vector<int>{kPreviousColour, 0, kNextColour, 0}));

    // A deleted device's neighbours lose its colours; undone, the colours match the selection.
    QTest::keyClick(w.gl, Qt::Key_Delete);
    Frame();
    ASSERT_FALSE(doc.IsInModel(first));
    EXPECT_EQ(source->GetHighlightCode(), 0);
    EXPECT_EQ(second->GetHighlightCode(), 0);
    Run(CKorvexView::ID_EDIT_UNDO);
    ASSERT_TRUE(doc.IsInModel(first));
    const bool shown = doc.GetSelectedCount() == 1 && first->IsSelected();
    EXPECT_EQ(Colours(), (std::vector<int>{shown ? kPreviousColour : 0, 0, shown ? kNextColour : 0, 0}));

    // A model saved with one device selected opens with that device's links shown.
    Click(second);
    const std::string saved = w.scratch.file("line.emu"), copy = w.scratch.file("reopened.emu");
    ASSERT_TRUE(doc.OnSaveDocument(CString(saved.c_str())));
    std::filesystem::copy_file(saved, copy);
    CDocumentWindows* reopened = w.korvex.OpenDocumentFile(CString(copy.c_str()));
    ASSERT_NE(reopened, nullptr);
    CKorvexDoc& other = reopened->GetDocument();
    ASSERT_EQ(other.GetSelectedCount(), 1);
    auto named = [&other](CGLElement* e) { return other.FindElementByName(e->GetName()); };
    ASSERT_TRUE(named(first) && named(second) && named(sink));
    EXPECT_EQ(named(first)->GetHighlightCode(), kPreviousColour);
    EXPECT_EQ(named(second)->GetHighlightCode(), 0);
    EXPECT_EQ(named(sink)->GetHighlightCode(), kNextColour);
    EXPECT_EQ(named(source)->GetHighlightCode(), 0);
}

TEST_F(QtPlannerDesktopTest, ARuleDeviceShowsTheDevicesItsRulesLeadToAndFromWhenPicked) {
    Build();
    // An intelligent point fed by the source and leading to both conveyors; a batch device fed by
    // the second conveyor and leading to the sink.
    CGLElement* point = Place(kIntelligentPoint, -1.0f, 3.0f);
    CGLElement* batch = Place(kBatchDevice, 3.0f, -3.0f);
    ASSERT_TRUE(point && batch);
    ConnectByContextMenu(source, point);
    ConnectByContextMenu(point, first);
    ConnectByContextMenu(point, second);
    // The batch device's own menu has no connect item: joined by the routine the view's
    // connecting commands use.
    ASSERT_TRUE(ConnectElements(second, batch, 0, 0, 0));
    ASSERT_TRUE(ConnectElements(batch, sink, 0, 0, 0));
    ASSERT_EQ(w.Document().GetSelectedCount(), 0);
    EXPECT_EQ(Colours(), (std::vector<int>{0, 0, 0, 0}));

    Click(point);
    ASSERT_TRUE(point->IsSelected());
    EXPECT_EQ(Colours(), (std::vector<int>{kPreviousColour, kNextColour, kNextColour, 0}));
    // Picking the other lets go of the first one's colours.
    Click(batch);
    ASSERT_TRUE(batch->IsSelected());
    EXPECT_EQ(Colours(), (std::vector<int>{0, 0, kPreviousColour, kNextColour}));
    QTest::keyClick(w.gl, Qt::Key_Escape);
    Click(sink);
    EXPECT_EQ(Colours(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(QtPlannerDesktopTest, ASecondZoneManagerReplacesTheFirstOnlyWhenThePlannerAgrees) {
    CKorvexDoc& doc = w.Document();
    CGLElement* first = Place(kZoneManager, -2.0f);
    ASSERT_NE(first, nullptr);
    const auto zoneManagers = [&] {
        CObList list;
        doc.GetElementsOfClass(CRuntimeClass::FromName("CGLZoneManager"), list);
        std::vector<CObject*> out;
        for (CObject* o : list) out.push_back(o);
        return out;
    };
    const auto placeAnswering = [&](QMessageBox::StandardButton button, float x) {
        QString text;
        AnswerNextMessageBox(button, &text);
        Window()->UpdateCommands();
        Window()->Action(kZoneManager)->trigger();
        const QPoint p = At(x, 0.0f, 0.0f);
        QTest::mouseMove(w.gl, p);
        QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, p);
        QTest::keyClick(w.gl, Qt::Key_Escape);
        Frame();
        return text;
    };
    EXPECT_EQ(placeAnswering(QMessageBox::Cancel, 2.0f), QString::fromUtf8("ZoneManager已有。要删除重新制作吗?"));
    EXPECT_EQ(zoneManagers(), std::vector<CObject*>{first});
    EXPECT_EQ(placeAnswering(QMessageBox::Ok, 2.0f), QString::fromUtf8("ZoneManager已有。要删除重新制作吗?"));
    const std::vector<CObject*> now = zoneManagers();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], first);
    EXPECT_NEAR(static_cast<CGLElement*>(now[0])->GetX(), 2.0f, 0.2f);
}

TEST_F(QtPlannerDesktopTest, AModelReadInPartOpensInAWindowAndAsksBeforeItsFileIsSavedOver) {
    Build();
    const std::string whole = w.scratch.file("whole.emu"), cut = w.scratch.file("cut.emu");
    ASSERT_TRUE(w.Document().OnSaveDocument(CString(whole.c_str())));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(whole, bytes));
    bytes.resize(bytes.size() - 20);
    ASSERT_TRUE(fw::WriteFileBytes(cut, bytes));

    QString told;
    AnswerNextMessageBox(QMessageBox::Ok, &told);
    CDocumentWindows* opened = w.korvex.OpenDocumentFile(CString(cut.c_str()));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(told.contains(QString::fromUtf8("cut.emu"))) << told.toStdString();
    EXPECT_EQ(w.korvex.GetDocuments().size(), 2u);
    EXPECT_EQ(w.korvex.GetActiveDocument(), opened);
    EXPECT_EQ(MainFrame().GetChildren().size(), 2u);
    CKorvexDoc& doc = opened->GetDocument();
    ASSERT_TRUE(doc.IsPartiallyLoaded());
    EXPECT_GE(doc.GetModelList().GetCount(), 1);
    EXPECT_NE(doc.FindElementByName(source->GetName()), nullptr);

    // File > Save asks first; No leaves the file as it was.
    QString asked;
    AnswerNextMessageBox(QMessageBox::No, &asked);
    Run(CKorvexApp::ID_FILE_SAVE);
    EXPECT_TRUE(asked.contains(QString::fromUtf8("cut.emu"))) << asked.toStdString();
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(fw::ReadFileBytes(cut, onDisk));
    EXPECT_EQ(onDisk, bytes);
}

TEST_F(QtPlannerDesktopTest, TheSelectionMenuDrawsAllConnectionsGreyedUnlessTheDevicesShareATypeCode) {
    Build();
    // A pallet source and a conveyor: no common type code, the item is greyed and choosing it
    // does nothing.
    Click(source);
    Click(first, Qt::ShiftModifier);
    ASSERT_EQ(w.Document().GetSelectedCount(), 2);
    Choose({kAllConnections, QString()});
    RightClick(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return choices.empty(); }, 5000));
    chooser.stop();
    ASSERT_GE(shownMenus.size(), 1u);
    EXPECT_TRUE(shownMenus[0].contains(kAllConnections));
    EXPECT_TRUE(greyedRows[0].contains(kAllConnections)) << greyedRows[0].join('|').toStdString();
    for (const QStringList& rows : shownMenus) EXPECT_FALSE(rows.contains(kConnectToNext));
    EXPECT_EQ(view->m_bConnectMode, 0);
    QTest::keyClick(w.gl, Qt::Key_Escape);

    // Two conveyors: enabled, and it offers the conveyors' four connection commands.
    shownMenus.clear();
    greyedRows.clear();
    Click(first);
    Click(second, Qt::ShiftModifier);
    Choose({kAllConnections, QString()});
    RightClick(second);
    chooser.stop();
    ASSERT_EQ(shownMenus.size(), 2u);
    EXPECT_FALSE(greyedRows[0].contains(kAllConnections));
    EXPECT_EQ(shownMenus[1], (QStringList{kConnectToNext, QString::fromUtf8("支线与下一个设备相连(&B) "),
                                          QString::fromUtf8("取消连接(&I)"), QString::fromUtf8("通过传送带相连(&L)")}));
}

TEST_F(QtPlannerDesktopTest, TheTitleMarksAChangedModelAndAHighlightedConnectItemShowsItsPrompt) {
    QMdiSubWindow* sub = w.frameHost.SubWindowOf(*w.child);
    ASSERT_NE(sub, nullptr);
    ASSERT_FALSE(w.Document().IsModified());
    EXPECT_FALSE(sub->windowTitle().endsWith(" *")) << sub->windowTitle().toStdString();
    Build();
    ASSERT_TRUE(w.Document().IsModified());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sub->windowTitle().endsWith(" *"); }, 5000))
        << sub->windowTitle().toStdString();
    const std::string saved = w.scratch.file("marked.emu");
    ASSERT_TRUE(w.Document().OnSaveDocument(CString(saved.c_str())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sub->windowTitle().endsWith(" *"); }, 5000))
        << sub->windowTitle().toStdString();

    promptsWhenChosen.clear();
    ConnectByContextMenu(first, second);
    ASSERT_EQ(promptsWhenChosen.size(), 1);
    EXPECT_EQ(promptsWhenChosen[0], QString::fromUtf8("输出口与其他设备的输入口相连"));
    // The prompt goes with the menu.
    EXPECT_TRUE(Window()->statusBar()->currentMessage().isEmpty());
}

TEST_F(QtPlannerDesktopTest, TheAboutBoxShowsItsWholeTitleAndAMissingHelpFileIsNamed) {
    // The About box from the Help menu: wide enough for its title beside the frame's buttons.
    QString title;
    int width = 0;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000)) return;
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            width = box->width();
            box->close();
        }
    });
    Run(CKorvexApp::ID_APP_ABOUT);
    EXPECT_EQ(title, QString::fromUtf8("关于 Korvex"));
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 150) << width;

    // Help > Help Topics without the help file beside the program: a message box names it.
    const CString help = w.korvex.GetHelpFilePath();
    ASSERT_FALSE(fw::FileExists(fw::ResolvePath(help)));
    QString text;
    AnswerNextMessageBox(QMessageBox::Ok, &text);
    Run(CKorvexApp::ID_HELP_FINDER);
    EXPECT_TRUE(text.contains(QString::fromUtf8(fw::GetPathFileName(help).c_str()))) << text.toStdString();
}

// The program started plain: File > New shows the first model in the window the program started
// with (the window system's window is not made anew).
TEST(QtPlannerStart, TheFirstNewModelKeepsTheMainWindow) {
    QtModelWindow w;
    ASSERT_TRUE(w.korvex.InitInstance(w.frameHost, {}));
    w.ui.SetMainWindow(w.frameHost.MainWindow());
    QtMainWindow* window = w.frameHost.MainWindow();
    QCoreApplication::processEvents();
    QPointer<QWindow> handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    window->Action(CKorvexApp::ID_FILE_NEW)->trigger();
    ASSERT_EQ(w.korvex.GetDocuments().size(), 1u);
    QtGLView* gl = w.frameHost.GLViewOf(*w.korvex.GetMainFrame()->GetChildren()[0]);
    ASSERT_NE(gl, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gl->HasGLContext(); }, 20000));
    EXPECT_EQ(handle, window->windowHandle());
}

}  // namespace
