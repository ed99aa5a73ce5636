// The decision-point conveyor's drawing seen from above: the main and branch belts in the belt
// colour, the forms that draw only the loads or nothing, the loads on their lines, and the points a
// draw keeps.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "devices/conveyors/ConveyorDrawSupport.h"
#include "DecisionPointTestSupport.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"

namespace {

const std::array<int, 3> kBackground{0, 0, 0};
const std::array<int, 3> kWhite{255, 255, 255};

class DecisionPointDrawTest : public DecisionPointTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    // Without arrows or legs: rails red, belts blue.
    template <class T = CGLDecisionPointConveyer>
    T* Coloured() {
        T* d = AddDecisionPoint<T>();
        d->SetDisplayFlag2(0);
        d->SetLegs(0);
        d->SetColor1(1.0f, 0.0f, 0.0f);
        d->SetColor2(0.0f, 0.0f, 1.0f);
        return d;
    }
    static std::array<int, 3> At(CGLElement* d, float x, float z) {
        top_down_gl::Clear();
        d->Draw(nullptr, 0, 1);
        return top_down_gl::ColourAt(x, z);
    }
};

TEST_F(DecisionPointDrawTest, TheMainAndBranchBeltsShowTheBeltColour) {
    CGLDecisionPointConveyer* r = Coloured();
    EXPECT_TRUE(IsDominant(At(r, 0.0f, 0.0f), 2));    // middle of the main belt
    EXPECT_TRUE(IsDominant(At(r, 0.0f, 0.625f), 2));  // middle of the branch belt, to the right
    EXPECT_EQ(At(r, 0.0f, -0.625f), kBackground);
    EXPECT_TRUE(IsDominant(At(r, -0.6f, -0.2f), 0));  // the full rail on the side without a branch

    auto* l = Coloured<CGLLeftDecisionPointConveyer>();
    EXPECT_TRUE(IsDominant(At(l, 0.0f, -0.625f), 2));
    EXPECT_EQ(At(l, 0.0f, 0.625f), kBackground);

    auto* c = Coloured<CGLDecisionPointConveyer3>();
    EXPECT_TRUE(IsDominant(At(c, 0.0f, 0.625f), 2));
    EXPECT_TRUE(IsDominant(At(c, 0.0f, -0.625f), 2));

    r->SetBranchAngle(0.0f);  // drawn at the smallest angle of the mouse range, not infinite
    EXPECT_TRUE(IsDominant(At(r, 0.0f, 0.0f), 2));
}

TEST_F(DecisionPointDrawTest, FormSixDrawsOnlyTheLoadsAndFormSevenNothing) {
    CGLDecisionPointConveyer* d = Coloured();
    auto* main = new DrawnLoad(0.3f);
    m_doc.AddElement(main, TRUE);
    ASSERT_TRUE(d->AcceptLoad(main));
    main->SetX(0.45f);  // centre 0.6 before the branch point
    auto* branch = new DrawnLoad(0.3f);
    m_doc.AddElement(branch, TRUE);
    ASSERT_TRUE(d->TakeLoadIntoBranch(branch));
    branch->SetX(0.6f);
    EXPECT_EQ(At(d, -0.6f, 0.0f), kWhite);
    EXPECT_EQ(At(d, 0.0f, 0.6f), kWhite);
    d->SetForm(6);
    EXPECT_EQ(At(d, -0.6f, 0.0f), kWhite);
    EXPECT_EQ(At(d, 0.9f, 0.0f), kBackground);  // no belt
    d->SetForm(7);
    EXPECT_EQ(At(d, -0.6f, 0.0f), kBackground);
}

// The legs alone, in the drawing frame (the main line over z = 0 .. W): S = E = B = 1.05, W = 0.4,
// angle 90, so the opening is 0.4 wide at x = -0.2 .. 0.2 and every piece beside it 0.85 long.
TEST_F(DecisionPointDrawTest, LegsStandAtTheEndsAndUnlessSimpleInTheMiddlesAndAtTheOpeningWithBraces) {
    CGLDecisionPointConveyer* d = Coloured();
    auto legsAt = [d](float x, float z) {
        top_down_gl::Clear();
        d->DrawLegs(nullptr, 1);
        return IsDominant(top_down_gl::ColourAt(x, z), 0);
    };
    const float post = 0.4f / 15.0f;
    struct Probe {
        const char* where;
        float x, z;
        bool simple, hang, normal;  // forms 1, 3, 0
    } probes[] = {
        {"entry pair, left post", -1.05f + post / 2, 0.0f, true, true, true},
        {"entry pair, right post", -1.05f + post / 2, 0.4f, true, true, true},
        {"exit pair", 1.05f - post / 2, 0.4f, true, true, true},
        {"branch end pair", 0.2f, 1.25f - post / 2, true, true, true},
        {"middle before the opening", -0.625f, 0.4f, false, true, true},
        {"middle after the opening", 0.625f, 0.0f, false, true, true},
        {"opening edge before", -0.2f, 0.4f, false, true, true},
        {"opening edge after", 0.2f, 0.0f, false, true, true},
        {"middle of the branch", 0.2f, 0.825f, false, true, true},
        {"brace along the full side", -0.4f, 0.0f, false, false, true},
        {"brace along the branch", -0.2f, 0.5f, false, false, true},
        {"brace across the entry", -1.05f + post / 2, 0.2f, false, false, true},
        {"inside the opening", 0.0f, 0.4f, false, false, false},
        {"under the belt", -0.4f, 0.2f, false, false, false},
    };
    const struct {
        int form;
        bool Probe::*shown;
    } forms[] = {{1, &Probe::simple}, {3, &Probe::hang}, {0, &Probe::normal}};
    for (const auto& f : forms) {
        d->SetForm(f.form);
        for (const Probe& p : probes) EXPECT_EQ(legsAt(p.x, p.z), p.*f.shown) << p.where << ", form " << f.form;
    }
}

TEST_F(DecisionPointDrawTest, TheTFormsMainLineTurnsLeftAtTheBranchPointWithItsLoads) {
    CGLDecisionPointConveyer* t = Coloured();
    t->SetDecisionValue(CGLDecisionPointConveyer::kFormT);
    // The straight part ends at the far edge of the branch point; beyond it the line runs to -z.
    EXPECT_TRUE(IsDominant(At(t, -0.6f, 0.0f), 2));
    EXPECT_TRUE(IsDominant(At(t, 0.0f, -0.625f), 2));
    EXPECT_TRUE(IsDominant(At(t, 0.0f, 0.625f), 2));  // the branch to the right
    EXPECT_EQ(At(t, 0.625f, 0.0f), kBackground);
    // Rails: both sides of the straight part, the turned part's and the branch's sides.
    EXPECT_TRUE(IsDominant(At(t, -0.6f, 0.2f), 0));
    EXPECT_TRUE(IsDominant(At(t, -0.6f, -0.2f), 0));
    EXPECT_TRUE(IsDominant(At(t, 0.2f, -0.625f), 0));
    EXPECT_TRUE(IsDominant(At(t, -0.2f, -0.625f), 0));

    // A load past the branch point goes on along the turned line.
    auto* load = new DrawnLoad(0.3f);
    m_doc.AddElement(load, TRUE);
    ASSERT_TRUE(t->AcceptLoad(load));
    load->SetX(1.05f + 0.6f);
    EXPECT_EQ(At(t, 0.0f, -0.6f), kWhite);
    EXPECT_NE(At(t, 0.6f, 0.0f), kWhite);
    load->SetX(0.45f);
    EXPECT_EQ(At(t, -0.6f, 0.0f), kWhite);
}

TEST_F(DecisionPointDrawTest, TheDisplayListsAreRecordedAtTheFirstDrawAndAgainAfterTheSheet) {
    CGLDecisionPointConveyer* d = Coloured();
    auto recorded = [](int base) {
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11})
            if (!glIsList(GLuint(base + i))) return false;
        return true;
    };
    ASSERT_EQ(d->AreDisplayListsStale(), 1);
    At(d, 0.0f, 0.0f);
    const int base = d->GetFirstDisplayList();
    ASSERT_GT(base, 0);
    EXPECT_TRUE(recorded(base));
    EXPECT_EQ(d->AreDisplayListsStale(), 0);
    // A further draw keeps them; the sheet marks them stale and the next draw records them anew.
    At(d, 0.0f, 0.0f);
    EXPECT_EQ(d->GetFirstDisplayList(), base);
    d->ApplyProperties();
    EXPECT_EQ(d->AreDisplayListsStale(), 1);
    At(d, 0.0f, 0.0f);
    EXPECT_EQ(d->AreDisplayListsStale(), 0);
    EXPECT_TRUE(recorded(d->GetFirstDisplayList()));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Nothing of the lists is drawn: the picture is the device's own drawing.
    EXPECT_TRUE(IsDominant(At(d, 0.0f, 0.0f), 2));
    glDeleteLists(GLuint(d->GetFirstDisplayList()), 12);
}

TEST_F(DecisionPointDrawTest, TheEntryGateIsALightBlueCubeFromItsCorner) {
    auto* gate = new CGLEntryDecisionPoint(0.0f, 0.0f, 0.0f, "ENTRY_DECISION_POINT_00001", 1, &m_doc);
    m_doc.AddElement(gate, TRUE);
    const std::array<int, 3> inside = At(gate, 0.1f, 0.1f);
    EXPECT_NEAR(inside[0], 128, 2);
    EXPECT_NEAR(inside[1], 230, 2);
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(At(gate, -0.1f, -0.1f), kBackground);
    EXPECT_EQ(At(gate, 0.3f, 0.1f), kBackground);
}

TEST_F(DecisionPointDrawTest, ADrawKeepsThePointsOfThePlacement) {
    CGLDecisionPointConveyer* d = Coloured();
    d->SetPosition(0.5f, 0.0f, 0.25f);
    d->SetYRotation(90.0f);
    d->SetSelected(1);
    top_down_gl::Clear();
    d->Draw(nullptr, 0, 1);
    float x = 0, y = 0, z = 0;
    d->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(x, 0.5f, 1e-4);
    EXPECT_NEAR(y, 0.7f, 1e-4);
    EXPECT_NEAR(z, 1.3f, 1e-4);
}

} // namespace
