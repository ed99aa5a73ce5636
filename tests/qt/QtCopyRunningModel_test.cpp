// A model copied whole from the desktop program's Edit menu in the middle of its run: everything
// selected and copied, the paste inserts what was copied last.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "QtPlannerLine.h"
#include "SharedClipboardLock.h"
#include "app/MainFrame.h"
#include "common/ExampleModel.h"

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

}  // namespace
