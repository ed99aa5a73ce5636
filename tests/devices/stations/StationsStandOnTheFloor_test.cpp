// The stations that carry their loads on a short conveyor, seen from the side: in every form that
// draws the frame, its posts stand on the station's base, on the floor, and reach the surface.
#include <gtest/gtest.h>

#include <memory>

#include "common/DrawnHeights.h"
#include "devices/stations/GLDanDumi.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/GLDePalletizingStation2.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/stations/GLPalletizingStation2.h"

namespace {

template <class T>
std::unique_ptr<CGLElement> Make() {
    return std::make_unique<T>();
}

TEST(StationStandingTest, ThePostsStandOnTheBaseAndReachTheSurface) {
    KX_REQUIRE_GL();
    struct Case {
        const char* name;
        std::unique_ptr<CGLElement> (*make)();
    } cases[] = {
        {"palletizing", Make<CGLPalletizingStation>},
        {"palletizing 2", Make<CGLPalletizingStation2>},
        {"depalletizing", Make<CGLDePalletizingStation>},
        {"depalletizing 2", Make<CGLDePalletizingStation2>},
        {"stacking machine", Make<CGLDanDumi>},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGLElement> e = c.make();
        for (int form : {0, 1}) {  // normal and simple
            e->SetForm(form);
            const DrawnHeights drawn = HeightsDrawnBy([&] { e->Draw(nullptr, 1, 1); });
            EXPECT_NEAR(drawn.low, 0.0f, 1e-3f) << c.name << " form " << form;
            EXPECT_GE(drawn.high, e->GetHeight() - 1e-3f) << c.name << " form " << form;
        }
    }
}

} // namespace
