// The desktop program's windows as a planner meets them: a property sheet taller than the screen,
// the message bar, the Window menu's list of models, the close box of a changed model and Qt's
// own buttons in the program's language.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QtMessageBoxes.h"
#include "QtTestApp.h"
#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "text/LogText.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "qt/QtApplication.h"
#include "qt/QtControlPanel.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtFrameHost.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"
#include "view/KorvexView.h"

namespace {

class QtModelWindowsTest : public ::testing::Test {
protected:
    QtModelWindowsTest() : scope(ui) {
        App();
        korvex.SetViewClass(RUNTIME_CLASS(CKorvexView));
    }
    ~QtModelWindowsTest() override {
        korvex.ExitInstance();
        ui.SetMainWindow(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Start() {
        ASSERT_TRUE(korvex.InitInstance(frameHost, {}));
        ui.SetMainWindow(frameHost.MainWindow());
        frameHost.MainWindow()->show();
    }
    CDocumentWindows* NewModel() { return korvex.OnFileNew(); }
    CMainFrame& Frame() { return *korvex.GetMainFrame(); }
    QMdiSubWindow* SubWindowOf(CDocumentWindows* model) {
        for (const auto& child : Frame().GetChildren())
            if (&child->GetDocumentWindows() == model) return frameHost.SubWindowOf(*child);
        return nullptr;
    }
    QMenu* TopMenu(const QString& title) {
        for (QAction* a : frameHost.MainWindow()->menuBar()->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    // The menu's items as the planner sees them when it opens.
    static std::vector<QAction*> ShownItems(QMenu* menu) {
        emit menu->aboutToShow();
        std::vector<QAction*> shown;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) shown.push_back(a);
        return shown;
    }
    // Answers the next message box with the button when it appears; its text goes to text.
    static void AnswerMessageBox(QMessageBox::StandardButton button, QString* text) {
        AnswerNextMessageBox(button, text);
    }

    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope;
    QtFrameHost frameHost;
    CKorvexApp korvex;
};

// The straight conveyor's sheet stands taller than the screen: the sheet is cut to the screen's
// free area, its pages scroll, and OK, Cancel and Apply are on the screen and work.
TEST_F(QtModelWindowsTest, ASheetTallerThanTheScreenFitsItWithItsButtonsInView) {
    Start();
    CDocumentWindows* model = NewModel();
    ASSERT_NE(model, nullptr);
    auto* conveyer = new CGLConveyer;
    model->GetDocument().AddElement(conveyer, TRUE);
    ASSERT_EQ(conveyer->EditProperties(), 1);
    QtSheetWindow* w = ui.WindowOf(*conveyer->GetPropertySheet());
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isVisible());

    const QRect screen = w->screen()->availableGeometry();
    int tallest = 0;
    for (int i = 0; i < w->Tabs()->count(); ++i) {
        auto* scroller = qobject_cast<QScrollArea*>(w->Tabs()->widget(i));
        ASSERT_NE(scroller, nullptr) << "page " << i << " scrolls";
        tallest = std::max(tallest, scroller->widget()->sizeHint().height());
    }
    ASSERT_GT(tallest, screen.height()) << "a page taller than the screen";
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << "sheet " << w->frameGeometry().height() << " screen "
                                                     << screen.height();

    auto* buttons = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Apply}) {
        QPushButton* button = buttons->button(which);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(onScreen)) << which;
    }
    // The tallest page scrolls down to its last rows.
    for (int i = 0; i < w->Tabs()->count(); ++i) {
        auto* scroller = static_cast<QScrollArea*>(w->Tabs()->widget(i));
        if (scroller->widget()->sizeHint().height() != tallest) continue;
        w->Tabs()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    }
    buttons->button(QDialogButtonBox::Apply)->click();
    EXPECT_NE(conveyer->GetPropertySheet(), nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(conveyer->GetPropertySheet(), nullptr);
}

// After every append the newest line is in view, and a window that lost its oldest text starts
// with a whole line.
TEST_F(QtModelWindowsTest, TheMessageBarShowsItsNewestLineAndStartsWithAWholeLine) {
    Start();
    QDockWidget* dock = frameHost.DockOf(CMainFrame::ID_MESSAGE_BAR);
    ASSERT_NE(dock, nullptr);
    auto* edit = dock->findChild<QPlainTextEdit*>(QString("IDC_%1").arg(CMainFrame::IDC_MESSAGE_TEXT));
    ASSERT_NE(edit, nullptr);
    QCoreApplication::processEvents();
    // Lines of 37 characters: the cut after 5000 characters falls inside one.
    auto line = [](int n) { return FormatString("第%04d行: a conveyor stopped at its end", n); };
    for (int n = 0; n < 400; ++n) {
        Frame().AppendMessageText(line(n));
        if (n % 50 != 49 && n != 399) continue;
        QCoreApplication::processEvents();
        QScrollBar* bar = edit->verticalScrollBar();
        EXPECT_EQ(bar->value(), bar->maximum()) << "after line " << n;
        // The newest line's block lies inside the visible part of the edit.
        const QTextBlock newest = edit->document()->lastBlock().previous();
        EXPECT_EQ(newest.text(), QString::fromUtf8(line(n).c_str()));
        QTextCursor at(newest);
        EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect(at))) << "after line " << n;
    }
    // 400 lines of 39 characters with their line ends overflowed the window: it starts with a
    // whole line.
    const QString first = edit->document()->firstBlock().text();
    EXPECT_TRUE(first.startsWith(QString::fromUtf8("第"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith("at its end")) << first.toStdString();
    EXPECT_EQ(Frame().GetMessageText().str().rfind(first.toStdString(), 0), 0u);
}

// What a model's document sends its windows reaches the planner: its events and lines in the
// message bar's window, in the order sent, and the boxes its devices raise in a real message box.
TEST_F(QtModelWindowsTest, TheDocumentsLinesShowInTheMessageBarAndItsBoxesOnTheScreen) {
    Start();
    CDocumentWindows* model = NewModel();
    ASSERT_NE(model, nullptr);
    CKorvexDoc& doc = model->GetDocument();
    QDockWidget* dock = frameHost.DockOf(CMainFrame::ID_MESSAGE_BAR);
    ASSERT_NE(dock, nullptr);
    auto* edit = dock->findChild<QPlainTextEdit*>(QString("IDC_%1").arg(CMainFrame::IDC_MESSAGE_TEXT));
    ASSERT_NE(edit, nullptr);
    const int before = edit->document()->blockCount();

    auto* conveyer = new CGLConveyer;
    conveyer->SetDeviceNameEx("CONVEYER_00007", FALSE);
    doc.AddElement(conveyer, FALSE);
    doc.LogInfo("运行开始 info");
    doc.ShowMessage("a free message of the run");
    doc.WriteLogLine(",,1.000,2,");
    doc.LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, conveyer, " a device event");
    QCoreApplication::processEvents();
    QStringList shown;
    for (QTextBlock b = edit->document()->firstBlock(); b.isValid(); b = b.next())
        if (b.blockNumber() >= before - 1 && !b.text().isEmpty()) shown << b.text();
    const QStringList expected = {
        QString::fromUtf8("DOCUMENT_CLASS,") + QString::fromUtf8(LogTextAddedToElementList("CONVEYER_00007").c_str()),
        QString::fromUtf8("运行开始 info"),
        "a free message of the run",
        ",,1.000,2,",
        "CONVEYER_00007, a device event",
    };
    EXPECT_EQ(shown, expected) << edit->toPlainText().toStdString();

    QString text;
    AnswerMessageBox(QMessageBox::Ok, &text);
    doc.ShowMessageBox("托盘不能卸下。");
    EXPECT_EQ(text, QString::fromUtf8("托盘不能卸下。"));
}

namespace {
std::vector<std::string> g_threadWarnings;
void KeepThreadWarnings(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains("thread")) g_threadWarnings.push_back(text.toStdString());
}
}  // namespace

// A line the document logs while its model is read (on the reading thread, the desktop thread
// waiting) shows in the message bar once the read is over, and no widget is touched from the
// reading thread.
TEST_F(QtModelWindowsTest, ALineLoggedWhileAModelIsReadShowsInTheMessageBar) {
    Start();
    const std::string path = scratch.file("floors.emu");
    {
        CKorvexDoc saved;
        saved.SetCurrentFloor(3);
        std::vector<uint8_t> bytes = saved.SaveToBytes();
        // The current floor's field in the file's fixed head, made one that no floor has.
        constexpr size_t kCurrentFloorAt = 114;
        ASSERT_GT(bytes.size(), kCurrentFloorAt + 4);
        const int32_t floor = 9;
        std::memcpy(bytes.data() + kCurrentFloorAt, &floor, 4);
        ASSERT_TRUE(fw::WriteFileBytes(path, bytes));
    }
    QDockWidget* dock = frameHost.DockOf(CMainFrame::ID_MESSAGE_BAR);
    ASSERT_NE(dock, nullptr);
    auto* edit = dock->findChild<QPlainTextEdit*>(QString("IDC_%1").arg(CMainFrame::IDC_MESSAGE_TEXT));
    ASSERT_NE(edit, nullptr);
    g_threadWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepThreadWarnings);
    CDocumentWindows* opened = korvex.OpenDocumentFile(CString(path.c_str()));
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(edit->toPlainText().contains("The current floor 9 of the file lies outside its 4 floors; floor 3 is used."))
        << edit->toPlainText().toStdString();
    std::string warnings;
    for (const std::string& w : g_threadWarnings) warnings += w + "\n";
    EXPECT_TRUE(g_threadWarnings.empty()) << warnings;
}

// The Window menu lists every open model window, checks the active one and brings the chosen one
// to the front.
TEST_F(QtModelWindowsTest, TheWindowMenuListsTheOpenModelsAndActivatesTheChosenOne) {
    Start();
    CDocumentWindows* first = NewModel();
    CDocumentWindows* second = NewModel();
    ASSERT_TRUE(first && second);
    QMenu* window = TopMenu("窗口(&W)");
    ASSERT_NE(window, nullptr);
    std::vector<QAction*> items = ShownItems(window);
    ASSERT_EQ(items.size(), 3u);  // full screen and the two models
    const QString firstTitle = QString::fromUtf8(first->GetTitle().c_str());
    const QString secondTitle = QString::fromUtf8(second->GetTitle().c_str());
    EXPECT_TRUE(items[1]->text().startsWith("&1 " + firstTitle)) << items[1]->text().toStdString();
    EXPECT_TRUE(items[2]->text().startsWith("&2 " + secondTitle)) << items[2]->text().toStdString();
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isChecked());

    items[1]->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(frameHost.MainWindow()->MdiArea()->activeSubWindow(), SubWindowOf(first));
    EXPECT_EQ(&Frame().MDIGetActive()->GetDocumentWindows(), first);
    items = ShownItems(window);
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isChecked());

    // A closed model leaves the list.
    korvex.CloseDocument(first);
    items = ShownItems(window);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[1]->text().startsWith("&1 " + secondTitle));
}

// The close box of a changed model's last window asks as File > Close does: Cancel keeps the
// window and the changes, No closes it without saving.
TEST_F(QtModelWindowsTest, TheCloseBoxOfAChangedModelAsksFirst) {
    Start();
    CDocumentWindows* model = NewModel();
    ASSERT_NE(model, nullptr);
    model->GetDocument().AddElement(new CGLConveyer, TRUE);
    model->GetDocument().SetModifiedFlag();
    const CString title = model->GetTitle();

    QString asked;
    AnswerMessageBox(QMessageBox::Cancel, &asked);
    SubWindowOf(model)->close();
    EXPECT_EQ(asked.toStdString(), FormatString("是否保存对 %s 的更改?", title.c_str()).str());
    ASSERT_EQ(korvex.GetDocuments().size(), 1u);
    ASSERT_NE(SubWindowOf(model), nullptr);
    EXPECT_TRUE(model->GetDocument().IsModified());
    EXPECT_EQ(model->GetDocument().GetModelList().GetCount(), 1);

    // A second window of the model closes without asking; its last one asks again.
    ASSERT_TRUE(korvex.OpenNewWindow(*model));
    ASSERT_EQ(Frame().GetChildren().size(), 2u);
    frameHost.SubWindowOf(*Frame().GetChildren().back())->close();
    EXPECT_EQ(Frame().GetChildren().size(), 1u);
    asked.clear();
    AnswerMessageBox(QMessageBox::No, &asked);
    SubWindowOf(model)->close();
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_TRUE(korvex.GetDocuments().empty());
    EXPECT_TRUE(Frame().GetChildren().empty());
}

// Started as the program starts, Qt's standard buttons speak the program's language.
TEST(QtProgramLanguage, QtsOwnButtonsAreInTheProgramsLanguage) {
    QApplication& app = App();
    ScratchDir scratch;
    QString yes, no, ok, cancel;
    const int code = RunKorvex(app, {}, [&](QtFrameHost&) {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        yes = box.button(QMessageBox::Yes)->text();
        no = box.button(QMessageBox::No)->text();
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        ok = buttons.button(QDialogButtonBox::Ok)->text();
        cancel = buttons.button(QDialogButtonBox::Cancel)->text();
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(yes.toStdString(), "是(&Y)");
    EXPECT_EQ(no.toStdString(), "否(&N)");
    EXPECT_EQ(ok.toStdString(), "确定");
    EXPECT_EQ(cancel.toStdString(), "取消");
}

}  // namespace
