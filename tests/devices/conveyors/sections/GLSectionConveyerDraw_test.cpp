// The section conveyor's drawing seen from above: the arm colours of the modes, a mode changed
// behind the section's back, the styles that leave rails, legs and plates out, and the load drawn
// on its path.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "devices/conveyors/ConveyorDrawSupport.h"
#include "SectionTestSupport.h"
#include "common/TopDownGlView.h"
#include "propsheet/GeneralDialog.h"

namespace {

using S = CGLSectionConveyer;
const std::array<int, 3> kBackground{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0}, kWhite{255, 255, 255}, kCyan{0, 255, 255};

class SectionDrawTest : public SectionTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    S* Coloured(int mode) {
        S* s = AddSection(mode);
        s->SetDisplayFlag2(0);  // no arrows over the arms
        s->SetColor1(1.0f, 1.0f, 0.0f);
        s->SetColor2(0.0f, 0.0f, 1.0f);
        s->SetColor3(0.0f, 1.0f, 1.0f);
        s->SetColor4Red(1.0f), s->SetColor4Green(0.0f), s->SetColor4Blue(0.0f);
        s->SetColor5Red(0.0f), s->SetColor5Green(1.0f), s->SetColor5Blue(0.0f);
        return s;
    }
    static std::array<int, 3> At(CGLElement* e, float x, float z) {
        top_down_gl::Clear();
        e->Draw(nullptr, 0, 1);
        return top_down_gl::ColourAt(x, z);
    }
};

} // namespace

TEST_F(SectionDrawTest, ArmColoursFollowTheMode) {
    S* s = Coloured(S::kCross1);
    EXPECT_EQ(At(s, 0.0f, 0.35f), kRed);      // +z, colour 4
    EXPECT_EQ(At(s, 0.0f, -0.35f), kGreen);   // -z, colour 5
    EXPECT_EQ(At(s, -0.35f, 0.0f), kBlue);    // main entry, colour 2
    EXPECT_EQ(At(s, 0.0f, 0.0f), kBlue);      // centre, colour 2
    EXPECT_EQ(At(s, 0.35f, 0.0f), kCyan);     // +x, colour 3
    // Changed to left merge through the sheet: no +z arm; -z keeps colour 5.
    ASSERT_EQ(s->EditProperties(), 1);
    s->GetPropertySheet()->m_colorFormPage.m_nForm[1] = S::kLeftMerge;
    ASSERT_TRUE(s->GetPropertySheet()->PressOK());
    EXPECT_EQ(At(s, 0.0f, 0.35f), kBackground);
    EXPECT_EQ(At(s, 0.0f, -0.35f), kGreen);
    // The closing rail stands across the open +z side.
    EXPECT_EQ(At(s, 0.0f, 0.2f), kYellow);
    // A form code changed behind its back (the parameter file) is drawn at the next drawing.
    s->SetForm(S::kTBranch);
    EXPECT_EQ(At(s, 0.35f, 0.0f), kBackground);
    EXPECT_EQ(At(s, 0.0f, -0.35f), kCyan);     // first exit of a T branch, colour 3
    EXPECT_EQ(At(s, 0.0f, 0.35f), kGreen);     // its branch exit, colour 5
    EXPECT_EQ(s->GetMode()->GetNumber(), S::kTBranch);
}

TEST_F(SectionDrawTest, StylesAndSurfacesLeavePartsOut) {
    S* s = Coloured(S::kCross1);
    // A rail along the +x arm, just outside its plate.
    EXPECT_EQ(At(s, 0.35f, 0.205f), kYellow);
    s->SetDrawStyle(2);  // plane: no rails, no legs, no frame
    EXPECT_EQ(At(s, 0.35f, 0.205f), kBackground);
    EXPECT_EQ(At(s, 0.35f, 0.0f), kCyan);
    s->SetBeltType(1);   // chain: no plates
    EXPECT_EQ(At(s, 0.35f, 0.0f), kBackground);
    EXPECT_EQ(At(s, 0.0f, 0.0f), kBackground);
}

TEST_F(SectionDrawTest, TheLoadIsDrawnOnItsPath) {
    struct Case {
        int mode, entrySide, exit;
        float x;                 // on the section
        float worldX, worldZ;    // where it shows
    } cases[] = {
        {S::kCross2, 1, 2, 0.2f, 0.3f, 0.0f},   // entered at +x: turned by 180 before the centre
        {S::kCross1, 0, 3, 0.8f, 0.0f, -0.3f},  // to the branch exit at -z
        {S::kCross1, 2, 1, 0.2f, 0.0f, 0.3f},   // from side entry 1 at +z
        {S::kTBranch, 0, 1, 0.8f, 0.0f, -0.3f},
        {S::kLeftRightMerge, 0, 2, 0.8f, 0.0f, 0.3f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        S* s = Coloured(k.mode);
        s->SetDrawStyle(2);
        s->SetBeltType(1);  // nothing but the load
        auto* load = new DrawnLoad(0.2f);
        m_doc.AddElement(load, TRUE);
        s->GetChildList()->AddHead(load);
        load->SetParent(s);
        load->SetX(k.x);
        s->SetEntrySide(k.entrySide);
        s->SetExit(k.exit);
        EXPECT_EQ(At(s, k.worldX, k.worldZ), kWhite);
        EXPECT_EQ(At(s, -k.worldX, -k.worldZ), kBackground);
    }
}
