// The desktop program opens the job-manager flow example: its window looks down on the line with
// the worker W1 drawn at its home in the middle of the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/ExampleModel.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Pixels that differ between the two frames, in the middle fifth of the frame and elsewhere.
struct Difference {
    int middle = 0, outside = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    const int w = a.width(), h = a.height();
    for (int y = 0; y < h && y < b.height(); ++y)
        for (int x = 0; x < w && x < b.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            const bool middle = x >= 2 * w / 5 && x < 3 * w / 5 && y >= 2 * h / 5 && y < 3 * h / 5;
            ++(middle ? d.middle : d.outside);
        }
    return d;
}

} // namespace

TEST(JobManagerFlowView, TheExampleOpensWithW1DrawnAtItsHome) {
    App();
    ScratchDir scratch;
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    ASSERT_TRUE(korvex.InitInstance(frameHost, {CString(ExampleModelPath("jobmanager-flow.emu").c_str())}));
    ui.SetMainWindow(frameHost.MainWindow());
    ASSERT_EQ(korvex.GetDocuments().size(), 1u);
    ASSERT_EQ(korvex.GetMainFrame()->GetChildren().size(), 1u);
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QtGLView* gl = frameHost.GLViewOf(child);
    ASSERT_NE(gl, nullptr);
    CKorvexDoc& doc = korvex.GetDocuments()[0]->GetDocument();
    EXPECT_EQ(doc.GetModelList().GetCount(), 6);
    CGLElement* w1 = doc.FindElementByName("W1");
    ASSERT_NE(w1, nullptr);
    EXPECT_FLOAT_EQ(w1->GetX(), 3.37f);
    EXPECT_FLOAT_EQ(w1->GetZ(), 0.0f);

    QElapsedTimer shown;
    shown.start();
    while (!gl->HasGLContext() && shown.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(gl->HasGLContext());
    auto frame = [&] {
        gl->repaint();
        QCoreApplication::processEvents();
        return gl->grabFramebuffer();
    };
    const QImage with = frame();
    w1->SetVisible(0);
    const QImage without = frame();
    w1->SetVisible(1);
    // KORVEX_KEEP_FRAMES=<folder> keeps the two frames there for a look.
    if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES")) {
        with.save(QString::fromUtf8(keep) + "/jobmanager-flow-with.png");
        without.save(QString::fromUtf8(keep) + "/jobmanager-flow-without.png");
    }
    // W1's figure is what the two frames differ by, and it stands in the middle of the view.
    const Difference d = Compare(with, without);
    EXPECT_GT(d.middle, 50);
    EXPECT_LT(d.outside, d.middle);

    korvex.ExitInstance();
    ui.SetMainWindow(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
