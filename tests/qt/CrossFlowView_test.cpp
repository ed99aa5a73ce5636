// The desktop program opens a model of two flows crossing at a cross conveyor between straight
// conveyors, draws the crossing, and the pallets move across it while the model runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdlib>
#include <memory>

#include "app/ChildFrame.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "common/CrossFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ViewStateRecord.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "QtTestApp.h"
#include "qt/QtFrameHost.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtUiHost.h"

namespace {

// Pixels unlike the background (the top-left corner) in the middle fifth of the frame, where the
// crossing stands.
int CountSceneInCentre(const QImage& image) {
    // The corner pixel stands for the background, so the image must not be empty and the scene
    // must not reach that corner. In an 800 by 600 image the loops cover columns 320 to 479 and
    // rows 240 to 359.
    const QRgb background = image.pixel(0, 0);
    int count = 0;
    for (int y = 2 * image.height() / 5; y < 3 * image.height() / 5; ++y)
        for (int x = 2 * image.width() / 5; x < 3 * image.width() / 5; ++x)
            if (image.pixel(x, y) != background) ++count;
    return count;
}

// Counts the pixels that differ at the same place in both images; where the sizes differ, only the
// shared area is compared.
int CountChanged(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

} // namespace

TEST(CrossFlowView, PalletsCrossInTheView) {
    App();
    ScratchDir scratch;
    {
        // This document only writes the model file. It is gone before the program starts, so what
        // is drawn later comes from loading the file.
        CKorvexDoc doc;
        BuildCrossFlowModel(doc, 0, true);
        // The saved view fixes the camera and window size stored with the model, so that the
        // crossing falls in the part of the frame counted later.
        auto view = std::make_unique<CViewStateRecord>();
        view->m_fDistance = 18.0f;
        view->m_fElevation = 60.0f;
        view->m_rcNormalPosition[2] = 800;
        view->m_rcNormalPosition[3] = 600;
        doc.GetSavedViews().push_back(std::move(view));
        ASSERT_TRUE(fw::WriteFileBytes(scratch.file("cross.emu"), doc.SaveToBytes()));
    }
    QtUiHost ui;
    ScopedUiHost scope(ui);
    QtFrameHost frameHost;
    CKorvexApp korvex;
    ASSERT_TRUE(korvex.InitInstance(frameHost, {CString(scratch.file("cross.emu").c_str())}));
    // The main window exists only once InitInstance has run, so it is handed over here.
    ui.SetMainWindow(frameHost.MainWindow());
    ASSERT_EQ(korvex.GetMainFrame()->GetChildren().size(), 1u);
    CChildFrame& child = *korvex.GetMainFrame()->GetChildren()[0];
    QtGLView* gl = frameHost.GLViewOf(child);
    ASSERT_NE(gl, nullptr);
    CKorvexDoc& doc = korvex.GetDocuments()[0]->GetDocument();
    // The GL context appears while Qt handles events, so events are pumped until it is there, for
    // three seconds at most.
    QElapsedTimer shown;
    shown.start();
    while (!gl->HasGLContext() && shown.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(gl->HasGLContext());

    doc.OnFixedInterval();
    doc.OnStartStop();
    // The step is set after the start because starting the run takes a step from the frame's
    // timing bar and would replace it.
    doc.SetFixedStep(0.0625);
    auto run = [&](double seconds) {
        // Adding 0.5 rounds to the nearest whole number of steps: 15 seconds makes 240 ticks and 1
        // second makes 16.
        for (int i = 0; i < int(seconds / 0.0625 + 0.5); ++i) doc.Tick(0.0);
    };
    auto frame = [&] {
        // Repaints before grabbing, so that the image shows the model as the last tick left it.
        gl->repaint();
        QCoreApplication::processEvents();
        return gl->grabFramebuffer();
    };
    run(15.0);  // the first pallets are near the crossing
    const QImage first = frame();
    run(1.0);
    const QImage second = frame();
    doc.OnStartStop();
    // KORVEX_KEEP_FRAMES=<folder> keeps the two frames there for a look.
    if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES")) {
        first.save(QString::fromUtf8(keep) + "/cross-flow-1.png");
        second.save(QString::fromUtf8(keep) + "/cross-flow-2.png");
    }
    EXPECT_GT(CountSceneInCentre(first), 100);
    // The camera is not touched between the frames, so the changed pixels come from the second of
    // model time run between them.
    EXPECT_GT(CountChanged(first, second), 20);

    korvex.ExitInstance();
    ui.SetMainWindow(nullptr);
    // Delivers the pending deferred deletes now, while the frame host and the UI host still exist;
    // both are locals that go at the end of the test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
