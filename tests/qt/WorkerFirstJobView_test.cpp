// The desktop program opens the worker's first-job example, and while the model runs the worker
// walks towards the stock in the 3D view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>

#include "QtModelWindow.h"
#include "common/ExampleModel.h"
#include "view/KorvexView.h"
#include "worker/GLInstructionListMan.h"

namespace {

int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

TEST(WorkerFirstJobView, TheWorkerMovesBetweenTwoFrames) {
    QtModelWindow model;
    ASSERT_TRUE(model.OpenModel(ExampleModelPath("worker-first-job.emu")));
    CKorvexDoc& doc = model.Document();
    CGLInstructionListMan* worker = nullptr;
    for (CObject* o : doc.GetModelList())
        if (auto* w = DynamicDownCast<CGLInstructionListMan>(o)) worker = w;
    ASSERT_NE(worker, nullptr);
    ASSERT_TRUE(model.korvex.GetMainFrame()->GetModel().commands.Execute(CKorvexView::ID_FIT_MODEL));

    doc.OnFixedInterval();
    doc.OnStartStop();
    doc.SetFixedStep(0.1);
    auto run = [&](double seconds) {
        for (int i = 0; i < int(seconds / 0.1 + 0.5); ++i) doc.Tick(0.0);
    };
    auto frame = [&] {
        model.gl->repaint();
        QCoreApplication::processEvents();
        return model.gl->grabFramebuffer();
    };
    run(0.5);
    const float z1 = worker->GetZ();
    const QImage first = frame();
    run(2.0);
    const float z2 = worker->GetZ();
    const QImage second = frame();
    doc.OnStartStop();
    // KORVEX_KEEP_FRAMES=<folder> keeps the two frames there for a look.
    if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES")) {
        first.save(QString::fromUtf8(keep) + "/worker-first-job-1.png");
        second.save(QString::fromUtf8(keep) + "/worker-first-job-2.png");
    }
    // The worker walked on towards the stock, and only it moves at this time.
    EXPECT_GT(z2, z1 + 0.5f);
    EXPECT_GT(DifferingPixels(first, second), 20);
}

}  // namespace
