// The desktop program opens the walking-man example, and while the model runs the man, drawn in his
// light blue colour 1, walks his course in the 3D view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>

#include "QtModelWindow.h"
#include "common/ExampleModel.h"
#include "view/KorvexView.h"
#include "worker/figures/GLMan.h"

namespace {

// The mean column and row of the pixels in the man's shirt colour (light blue, lit or shaded),
// and how many there are.
struct ColourSpot {
    double x = 0, y = 0;
    int count = 0;
};

ColourSpot FindShirt(const QImage& image) {
    ColourSpot spot;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 40 && c.green() > c.red() + 30 && c.blue() >= c.green() - 10) {
                spot.x += x, spot.y += y;
                ++spot.count;
            }
        }
    if (spot.count) spot.x /= spot.count, spot.y /= spot.count;
    return spot;
}

TEST(WalkingManView, TheManInHisColourMovesBetweenTwoFrames) {
    QtModelWindow model;
    ASSERT_TRUE(model.OpenModel(ExampleModelPath("walking-man.emu")));
    CKorvexDoc& doc = model.Document();
    CGLMan* man = nullptr;
    for (CObject* o : doc.GetModelList())
        if (auto* m = DynamicDownCast<CGLMan>(o)) man = m;
    ASSERT_NE(man, nullptr);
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
    // The first box reaches the man at 2.5 s; he walks the 2 m out in 1.5 s.
    run(2.7);
    const QImage first = frame();
    const float out1 = man->GetWalkOffset();
    run(1.2);
    const QImage second = frame();
    const float out2 = man->GetWalkOffset();
    EXPECT_LT(out2, out1 - 1.0f);
    doc.OnStartStop();
    if (const char* keep = std::getenv("KORVEX_KEEP_FRAMES")) {
        first.save(QString::fromUtf8(keep) + "/walking-man-1.png");
        second.save(QString::fromUtf8(keep) + "/walking-man-2.png");
    }
    const ColourSpot a = FindShirt(first), b = FindShirt(second);
    ASSERT_GT(a.count, 20);
    ASSERT_GT(b.count, 20);
    EXPECT_GT(std::abs(a.x - b.x) + std::abs(a.y - b.y), 100.0) << a.x << "," << a.y << " " << b.x << "," << b.y;
}

}  // namespace
