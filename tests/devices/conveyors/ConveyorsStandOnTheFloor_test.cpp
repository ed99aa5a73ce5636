// Every conveyor seen from the side: its legs stand on its base, on the floor, and those of the
// hanging form rise from the belt to twice its height, with nothing left near the floor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/DrawnHeights.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer2.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"
#include "devices/conveyors/decision/GLLeftDecisionPointConveyer.h"
#include "devices/conveyors/decision/GLTDecisionPointConveyer.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/conveyors/turns/GLRightTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"

namespace {

// Builds one conveyor of each listed type, draws it standing and then hanging, and compares the
// lowest and highest points drawn with the device's own height. The table pairs each type with a
// factory, the level its legs start from and the function that makes it hang. A new type needs
// only a row, provided it can be built without arguments and its hanging function fits its class.
template <class T>
std::unique_ptr<CGLElement> Make() {
    return std::make_unique<T>();
}

void HangByForm(CGLElement* e) { e->SetForm(3); }
// Section conveyors hang by their draw style instead of their form. The cast is unchecked, so this
// may be paired only with types derived from CGLSectionConveyer.
void HangByStyle(CGLElement* e) { static_cast<CGLSectionConveyer*>(e)->SetDrawStyle(3); }

TEST(ConveyorStandingTest, LegsStandOnTheBaseAndHangingPostsRiseFromTheBeltToTwiceItsHeight) {
    KX_REQUIRE_GL();
    // base: where the legs start (the older curves' posts stand 0.02 above the element's base);
    // hang: how the device is made to hang, none for a device that has no hanging form.
    struct Case {
        const char* name;
        // A function pointer and not a finished object: each device is built when its row is
        // reached and destroyed before the next one.
        std::unique_ptr<CGLElement> (*make)();
        float base;
        void (*hang)(CGLElement*);
    } cases[] = {
        {"straight", Make<CGLConveyer>, 0.0f, HangByForm},
        {"block conveyor", Make<CGLConveyer2>, 0.0f, HangByForm},
        {"merge", Make<CGLMergeConveyer>, 0.0f, HangByForm},
        {"left/right merge", Make<CGLLRMergeConveyer>, 0.0f, HangByForm},
        {"section", Make<CGLSectionConveyer>, 0.0f, HangByStyle},
        {"pal/depal section", Make<CGLPalDepalSectionConveyer>, 0.0f, HangByStyle},
        {"cross", Make<CGLCrossConveyer>, 0.0f, HangByForm},
        {"cross 2", Make<CGLCrossConveyer2>, 0.0f, HangByForm},
        {"decision point", Make<CGLDecisionPointConveyer>, 0.0f, HangByForm},
        {"left decision point", Make<CGLLeftDecisionPointConveyer>, 0.0f, HangByForm},
        {"cross decision point", Make<CGLDecisionPointConveyer3>, 0.0f, HangByForm},
        {"T decision point", Make<CGLTDecisionPointConveyer>, 0.0f, HangByForm},
        {"entry decision point", Make<CGLEntryDecisionPoint>, 0.0f, nullptr},
        {"left turn", Make<CGLLeftTurnConveyer>, 0.0f, HangByForm},
        {"right turn", Make<CGLRightTurnConveyer>, 0.0f, HangByForm},
        {"turn curve", Make<CGLTurnCurveConveyer>, 0.0f, HangByForm},
        {"older left curve", Make<CGLLeftTurnCurveConveyer>, 0.02f, HangByForm},
        {"older right curve", Make<CGLRightTurnCurveConveyer>, 0.02f, HangByForm},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGLElement> e = c.make();
        // Read once while the device stands; the hanging checks below measure against this same
        // value.
        const float h = e->GetHeight();
        const DrawnHeights standing = HeightsDrawnBy([&] { e->Draw(nullptr, 1, 1); });
        EXPECT_NEAR(standing.low, c.base, 1e-3f) << c.name;
        // Only a lower bound, since parts such as rails may rise above the nominal height.
        EXPECT_GE(standing.high, h - 1e-3f) << c.name;
        // A row without a hanging function ends here, after its standing checks.
        if (!c.hang) continue;
        c.hang(e.get());
        const DrawnHeights hanging = HeightsDrawnBy([&] { e->Draw(nullptr, 1, 1); });
        // The posts' top shifts with the base too: a height of 0.7 on a base of 0.02 would give
        // 1.42.
        EXPECT_NEAR(hanging.high, 2.0f * h + c.base, 1e-3f) << c.name;
        // Checks that the standing legs are really gone: any leg still drawn would pull the lowest
        // point down to the base, far below nine tenths of the height.
        EXPECT_GT(hanging.low, 0.9f * h) << c.name;
    }
}

} // namespace
