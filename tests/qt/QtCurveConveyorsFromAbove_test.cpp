// Both curve conveyors placed from the device menu and seen from straight above cover their arc
// with the belt: the left curve as much of the view as the right one.
#include <gtest/gtest.h>

#include <QImage>

#include "QtPlannerLine.h"

namespace {

constexpr UINT kRightCurveConveyor = 32825, kLeftCurveConveyor = 32826;

class QtCurveConveyorsFromAboveTest : public QtPlannerLine {
protected:
    // The pixels of the view that differ from its corner's (the background).
    int CoveredPixels() {
        Frame();
        const QImage image = w.gl->grabFramebuffer();
        const QRgb background = image.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != background ? 1 : 0;
        return n;
    }
};

TEST_F(QtCurveConveyorsFromAboveTest, TheLeftCurveCoversAsMuchAsTheRightOne) {
    const int empty = CoveredPixels();
    CGLElement* right = Place(kRightCurveConveyor, 0.0f);
    ASSERT_NE(right, nullptr);
    const int withRight = CoveredPixels() - empty;
    w.Document().RemoveElement(right, TRUE);
    ASSERT_LT(CoveredPixels() - empty, withRight / 10);
    CGLElement* left = Place(kLeftCurveConveyor, 0.0f);
    ASSERT_NE(left, nullptr);
    const int withLeft = CoveredPixels() - empty;
    EXPECT_GT(withRight, 500);
    EXPECT_GT(withLeft, withRight * 8 / 10) << withLeft << " against " << withRight;
    EXPECT_LT(withLeft, withRight * 12 / 10) << withLeft << " against " << withRight;
}

}  // namespace
