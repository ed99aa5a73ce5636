// A worker's "TRACE" instruction in the desktop program: a window of its own lists the worker's
// variables, and its OK button closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

#include "QtTestApp.h"
#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "qt/QtDialogWindow.h"
#include "qt/QtUiHost.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/ParametersOfILMDialog.h"

namespace {

// Runs one TRACE instruction through a worker and checks the window it opens. The lookup walks the
// application's top-level widgets and matches on type, visibility and title, so a window that has
// been hidden counts as gone. The test relies on this twice: once to find the window after the
// dispatch, and once to see that OK has put it away.
QtDialogWindow* OpenTraceWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<QtDialogWindow*>(w))
            if (window->isVisible() && window->windowTitle() == "Parameters of InstructionListMan") return window;
    // Null is an expected answer here, since the last check of the test asks for it.
    return nullptr;
}

TEST(QtInstructionTrace, TheTraceWindowListsTheVariablesAndClosesWithOk) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "W1", 1, &doc);
    doc.AddElement(worker, TRUE);
    worker->GetParameters().SetString("a", "5");
    worker->GetParameters().SetString("b", "text");
    auto* trace = new CMessage;
    trace->SetCommand("TRACE");
    trace->SetString("Label", "L1");
    // The variables are set before the instruction is dispatched, because the listing shows the
    // values held at that moment.
    worker->GetInstructions().AddTail(trace);

    // The call returns while the window is still up, so the test can go on to press its button.
    EXPECT_EQ(worker->DispatchNextInstruction(0.05f), 1);
    QtDialogWindow* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    auto* list = window->findChild<QListWidget*>(QString("IDC_%1").arg(CParametersOfILMDialog::IDC_LIST));
    ASSERT_NE(list, nullptr);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    // The heading carries the instruction's Label, then each variable gives one "name == value"
    // line: "a" set to "5" reads "a == 5".
    EXPECT_EQ(lines, QStringList({" *** parameters at L1 ***", "a == 5", "b == text"}));

    auto* ok = window->findChild<QPushButton*>(QString("IDC_%1").arg(IDOK));
    ASSERT_NE(ok, nullptr);
    ok->click();
    // Events already queued by the click are run before the window is looked up again.
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenTraceWindow(), nullptr);
    doc.OnCloseDocument();
}

}  // namespace
