// A model copied whole from the desktop program's Edit menu in the middle of its run: everything
// selected and copied, the paste inserts what was copied last, also when another program took the
// clipboard in between.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdlib>

#include "QtMessageBoxes.h"
#include "QtPlannerLine.h"
#include "SharedClipboardLock.h"
#include "app/MainFrame.h"
#include "common/ExampleModel.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"

namespace {

class QtCopyRunningModelTest : public QtPlannerLine {
protected:
    QtCopyRunningModelTest() { modelToOpen = ExampleModelPath("area-chain.emu"); }
    void Trigger(UINT id) {
        QtMainWindow* main = w.frameHost.MainWindow();
        main->UpdateCommands();
        QAction* action = main->Action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    SharedClipboardLock clipboard;
};

TEST_F(QtCopyRunningModelTest, SelectAllAndCopyDuringARunReplacesTheEarlierCopy) {
    CKorvexDoc& doc = w.Document();
    AnswerEveryMessageBox boxes(QMessageBox::Ok);
    QGuiApplication::clipboard()->clear();
    // An earlier copy: one device.
    doc.ClearSelection();
    doc.SelectElement(static_cast<CGLElement*>(doc.GetModelList().GetHead()));
    Trigger(CKorvexView::ID_EDIT_COPY);

    // 20 s of the run in fixed steps.
    doc.OnFixedInterval();
    doc.SetFixedStep(0.25);
    Trigger(CKorvexDoc::ID_START_STOP);
    ASSERT_TRUE(doc.IsRunning());
    for (int i = 0; i < 80; ++i) doc.Tick(0.0);
    Frame();
    Trigger(CMainFrame::ID_EDIT_SELECT_ALL);
    const int selected = doc.CountSelectedItems();
    ASSERT_GT(selected, 1);
    Trigger(CKorvexView::ID_EDIT_COPY);
    Trigger(CKorvexDoc::ID_START_STOP);
    const int before = doc.GetModelList().GetCount();
    Trigger(CKorvexView::ID_EDIT_PASTE);
    EXPECT_GT(doc.GetModelList().GetCount(), before + 1);
    QGuiApplication::clipboard()->clear();
}

// Another program on the display copies a text, and with KORVEX_CLIPBOARD_TYPE also data of that
// type ("older copy"): run as this test program again with the text in KORVEX_TAKE_CLIPBOARD, it
// does nothing otherwise. With KORVEX_HOLD_CLIPBOARD it says "ready" once its copy is made and
// keeps answering for it until that file exists; otherwise it ends at once.
TEST(QtClipboardOfAnotherProgram, TakesTheClipboard) {
    const char* text = std::getenv("KORVEX_TAKE_CLIPBOARD");
    if (!text) GTEST_SKIP() << "run by the copy tests as another program";
    App();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Its first X event gives it the server's time; the copy is made after it.
    TakeServerTime();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    if (const char* type = std::getenv("KORVEX_CLIPBOARD_TYPE")) data->setData(type, "older copy");
    clipboard->setMimeData(data);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard->ownsClipboard() && clipboard->text() == text; }, 5000));
    if (const char* hold = std::getenv("KORVEX_HOLD_CLIPBOARD")) {
        printf("ready\n");
        fflush(stdout);
        EXPECT_TRUE(QTest::qWaitFor([hold] { return QFile::exists(hold); }, 60000));
    }
}

class QtCopyThroughTheMenuBarTest : public QtCopyRunningModelTest {
protected:
    QMenuBar* MenuBar() { return w.frameHost.MainWindow()->menuBar(); }
    // Opens the menu bar's pop-up with a click and clicks its item, as a planner does.
    void ChooseFromMenuBar(const QString& title, const QString& item) {
        QAction* top = nullptr;
        for (QAction* a : MenuBar()->actions())
            if (a->text() == title) top = a;
        ASSERT_NE(top, nullptr) << title.toStdString();
        QTest::mouseClick(MenuBar(), Qt::LeftButton, Qt::NoModifier, MenuBar()->actionGeometry(top).center());
        QMenu* menu = top->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == item) chosen = a;
        ASSERT_NE(chosen, nullptr) << item.toStdString();
        const bool enabled = chosen->isEnabled();
        if (!enabled) menu->close();
        ASSERT_TRUE(enabled) << item.toStdString();
        const QPoint at = menu->actionGeometry(chosen).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    QString ClipboardType() { return QtUiHost::PrivateClipboardMimeType(view->GetClipboardFormat()); }
    // The bytes of the model copy the clipboard holds (empty when it holds none).
    QByteArray CopiedModel() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(ClipboardType()) ? data->data(ClipboardType()) : QByteArray();
    }
    // Starts another program that copies a text (and, given a hold file, data of this program's
    // type, kept until the file exists).
    void StartAnotherProgram(QProcess& other, const QString& text, const QString& holdFile = {}) {
        StartClipboardHolder(other, text, holdFile, holdFile.isEmpty() ? QString() : ClipboardType());
    }
    // Another program copies a text, later than anything this program received from the display.
    void AnotherProgramCopies(const QString& text) {
        QProcess other;
        StartAnotherProgram(other, text);
        ASSERT_TRUE(other.waitForFinished(120000));
        // Its copy ends with it; the display keeps the time of that copy.
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    }
};

TEST_F(QtCopyThroughTheMenuBarTest, ACopyAfterAnotherProgramCopiedReachesTheClipboardAndIsWhatIsPasted) {
    CKorvexDoc& doc = w.Document();
    w.frameHost.MainWindow()->show();
    QTest::mouseClick(w.gl, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // An earlier copy of one device.
    doc.ClearSelection();
    doc.SelectElement(static_cast<CGLElement*>(doc.GetModelList().GetHead()));
    ChooseFromMenuBar("编辑(&E)", "复制(&C)");
    const QByteArray one = CopiedModel();
    ASSERT_FALSE(one.isEmpty());

    // The run goes on while another program copies a text and the planner selects all and copies.
    doc.OnFixedInterval();
    doc.SetFixedStep(0.25);
    Trigger(CKorvexDoc::ID_START_STOP);
    for (int i = 0; i < 80; ++i) doc.Tick(0.0);
    AnotherProgramCopies("another program's text");
    AnswerEveryMessageBox boxes(QMessageBox::Ok);
    ChooseFromMenuBar("编辑(&E)", "全部选择(&A)");
    const int selected = doc.CountSelectedItems();
    ASSERT_GT(selected, 1);
    ChooseFromMenuBar("编辑(&E)", "复制(&C)");
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Answered(), 0);
    const QByteArray all = CopiedModel();
    EXPECT_GT(all.size(), one.size());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->hasText(), false);

    // The paste inserts the whole model copied last.
    Trigger(CKorvexDoc::ID_START_STOP);
    const int before = doc.GetModelList().GetCount();
    ChooseFromMenuBar("编辑(&E)", "粘贴(&P)");
    EXPECT_GT(doc.GetModelList().GetCount(), before + 1);
    QGuiApplication::clipboard()->clear();
}

TEST_F(QtCopyThroughTheMenuBarTest, ACopyTheDisplayRefusesSaysSoAndLeavesNothingOlderToPaste) {
    CKorvexDoc& doc = w.Document();
    ScratchDir scratch;
    const QString hold = QString::fromStdString(scratch.file("done"));
    // Another program holds data of this program's type, copied later than anything this program
    // has received from the display since; the copy command comes straight from its shortcut.
    QProcess other;
    StartAnotherProgram(other, "another program's text", hold);
    ASSERT_TRUE(ClipboardHolderReady(other));
    doc.ClearSelection();
    doc.SelectElement(static_cast<CGLElement*>(doc.GetModelList().GetHead()));
    QString refused;
    {
        AnswerEveryMessageBox answer(QMessageBox::Ok);
        Trigger(CKorvexView::ID_EDIT_COPY);
        refused = answer.LastText();
    }
    if (refused.isEmpty()) {
        // The display took this copy after all: the clipboard holds it.
        EXPECT_NE(CopiedModel(), QByteArray("older copy"));
        EXPECT_FALSE(CopiedModel().isEmpty());
    } else {
        EXPECT_EQ(refused, QString::fromUtf8("不能打开剪贴板。"));
        QtMainWindow* main = w.frameHost.MainWindow();
        main->UpdateCommands();
        EXPECT_FALSE(main->Action(CKorvexView::ID_EDIT_PASTE)->isEnabled());
    }
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("done"), {}));
    EXPECT_TRUE(other.waitForFinished(60000));
    QGuiApplication::clipboard()->clear();
}

}  // namespace
