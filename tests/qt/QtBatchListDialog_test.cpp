// The batch operator's batch job command in the desktop program: the batch start dialog shows the
// folder's batches, a ticked row waits and the start button starts what is due.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "QtTestApp.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchListDialog.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "qt/QtUiHost.h"

namespace {

// Controls carry the object name "IDC_" followed by the decimal id, so id 1114 is looked up as
// "IDC_1114". The result is null when the name is missing or the widget is not a W.
template <class W>
W* Find(QWidget* window, UINT id) {
    return window->findChild<W*>(QString("IDC_%1").arg(id));
}

// The command does not return until the dialog has closed, so the clicks are prepared beforehand
// in a timer callback that runs inside the dialog's own event loop. After Execute returns, the
// operator is checked for what the dialog left in it.
TEST(QtBatchListDialog, TheBatchJobCommandShowsTheFolderAndStartsTheTickedBatch) {
    App();
    ScratchDir scratch;
    QtUiHost host;
    ScopedUiHost scope(host);
    // The trailing slash is needed because file names are appended directly to this string below.
    const std::string folder = scratch.file("batches") + "/";
    std::filesystem::create_directories(folder);
    // E2 is created before E1, yet the first row is expected to be E1K10102, without its
    // extension. The second row, the one ticked, is thus E2K10102.
    for (const char* name : {"E2K10102.csv", "E1K10102.csv"}) std::ofstream(folder + name) << "";
    CKorvexDoc doc;
    auto* op = new CGLBatchOperator;
    op->SetDocument(&doc);
    op->SetDeviceNameEx("BATCH_OPERATOR_00001", FALSE);
    doc.AddElement(op, TRUE);
    doc.SelectElement(op);
    op->SetBatchFolder(folder.c_str());
    CCommandTable commands;
    doc.AddDeviceCommands(commands);

    bool shown = false;
    QTimer::singleShot(50, &App(), [&] {
        QWidget* window = nullptr;
        // The test has no pointer to the dialog, so it is picked out among the visible top-level
        // windows by its title, which is the device name.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == "BATCH_OPERATOR_00001") window = top;
        ASSERT_NE(window, nullptr);
        auto* first = Find<QLineEdit>(window, CBatchListDialog::kRowIds[0][CBatchListDialog::kFile]);
        auto* state = Find<QLineEdit>(window, CBatchListDialog::kRowIds[1][CBatchListDialog::kState]);
        auto* tick = Find<QCheckBox>(window, CBatchListDialog::kRowIds[1][CBatchListDialog::kSelect]);
        auto* start = Find<QPushButton>(window, CBatchListDialog::IDC_BATCH_START);
        ASSERT_TRUE(first && state && tick && start);
        EXPECT_EQ(first->text().toStdString(), "E1K10102");
        EXPECT_EQ(state->text().toStdString(), "未指定");
        // Set only after the lookups succeeded, so the check after Execute proves that the
        // callback really reached the controls.
        shown = true;
        tick->click();
        EXPECT_EQ(state->text().toStdString(), "作業待ち");
        start->click();
    });
    ASSERT_TRUE(commands.Execute(33186));
    EXPECT_TRUE(shown);
    EXPECT_EQ(op->GetStartNow(), 1);
    ASSERT_EQ(op->GetBatchCount(), 2);
    // The unticked row must keep its status. For the ticked one the check asks only that it left
    // the unspecified state, not which state it reached.
    EXPECT_EQ(op->GetBatchInfo(0)->m_nStatus, CGLBatchOperatorInfo::kUnspecified);
    EXPECT_NE(op->GetBatchInfo(1)->m_nStatus, CGLBatchOperatorInfo::kUnspecified);
    doc.OnCloseDocument();
}

}  // namespace
