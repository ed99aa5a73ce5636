/*
 * These tests pin down how CGLElement chooses its drawing colour from highlight, selection,
 * brightening and alpha, and how it keeps a modelview matrix. The colour tests replace SetGLColor
 * with a recorder, so the choice made by ApplySelectionColor can be read without a graphics
 * context. The last two tests use a real context and read the current colour and matrix back from
 * GL. In the colour tests the element's state is set first, then ApplySelectionColor is called
 * once, then the recorded colour is compared.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "common/GlTestContext.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/LocalMatrixCalculator.h"
#include "core/PlacementMatrix.h"

namespace {

// Records every colour it is asked to set.
class CColorRecorder : public CGLElement {
public:
    // One entry per call, in call order, so the size also shows whether a colour was set at all.
    std::vector<std::array<float, 3>> m_colors;
    void SetGLColor(float r, float g, float b) override { m_colors.push_back({r, g, b}); }
};

void ExpectColor(const CColorRecorder& e, float r, float g, float b) {
    // Guards the index below. A failure leaves only this helper, and the calling test carries on.
    ASSERT_EQ(e.m_colors.size(), 1u);
    EXPECT_FLOAT_EQ(e.m_colors[0][0], r);
    EXPECT_FLOAT_EQ(e.m_colors[0][1], g);
    EXPECT_FLOAT_EQ(e.m_colors[0][2], b);
}

// Elements owned by a document (which deletes them).
template <class T>
T* AddTo(CKorvexDoc& doc) {
    T* e = new T;
    doc.AddElement(e, TRUE);
    return e;
}

} // namespace

TEST(ElementSelectionColor, HighlightCodesOfUnselectedElements) {
    const struct { int code; float r, g, b; } cases[] = {
        {2, 1, 1, 0}, {3, 0, 1, 1}, {4, 1, 0, 1}, {5, 0.7f, 0.7f, 1}, {6, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, because ExpectColor demands exactly one recorded colour.
        CColorRecorder e;
        e.SetHighlightColor(c.code);
        EXPECT_EQ(e.ApplySelectionColor(), c.code);
        ExpectColor(e, c.r, c.g, c.b);
    }
    // Code 1 counts as no highlight on an unselected element: the answer is 0 and no colour is
    // set.
    CColorRecorder plain;
    plain.SetHighlightColor(1);
    EXPECT_EQ(plain.ApplySelectionColor(), 0);
    EXPECT_TRUE(plain.m_colors.empty());
}

TEST(ElementSelectionColor, BrightenRaisesColourOne) {
    CColorRecorder e;
    e.SetColor1(1, 1, 0);
    e.SetBrighten(1);
    // The answer is the applied code, not whether a colour was set: here it is 0 although one
    // colour is recorded. Blue rises from 0 to 0.13 while red and green stay at 1.
    EXPECT_EQ(e.ApplySelectionColor(), 0);
    ExpectColor(e, 1, 1, 0.13f);
}

TEST(ElementSelectionColor, OnlySelectedItemIsTintedAndSeveralAreGrey) {
    CKorvexDoc doc;
    auto* a = AddTo<CColorRecorder>(doc);
    auto* b = AddTo<CColorRecorder>(doc);
    a->SetHighlightColor(2);
    doc.SelectElement(a);
    // Alone in the selection and current: grey.
    EXPECT_EQ(a->ApplySelectionColor(), 1);
    ExpectColor(*a, 0.8f, 0.8f, 0.8f);

    doc.SelectElement(b);
    // Drops the grey recorded above, otherwise ExpectColor would find two entries.
    a->m_colors.clear();
    EXPECT_EQ(a->ApplySelectionColor(), 1);
    ExpectColor(*a, 0.8f, 0.8f, 0.8f);
    // Unselected, code 3 would give (0, 1, 1). Selection overrides it with grey and answers 1.
    b->SetHighlightColor(3);
    EXPECT_EQ(b->ApplySelectionColor(), 1);
    ExpectColor(*b, 0.8f, 0.8f, 0.8f);
}

TEST(ElementSelectionColor, SelectedMemberOfTheCurrentGroupIsTinted) {
    // The group is the one selected item and the current element; its selected member is drawn
    // in the tint of its highlight.
    CKorvexDoc doc;
    auto* group = AddTo<CGLGroup>(doc);
    auto* member = AddTo<CColorRecorder>(doc);
    // The link is made from both sides: the group takes the member, and the member is told its
    // group and marked as grouped.
    group->AcceptLoad(member);
    member->SetGroup(group);
    member->SetGrouped(1);
    member->SetHighlightColor(2);
    doc.SelectElement(group);
    // Only the group was selected, yet the member reports itself selected, and the count below
    // stays at 1.
    ASSERT_TRUE(member->IsSelected());
    EXPECT_EQ(doc.CountSelectedItems(), 1);
    EXPECT_EQ(doc.GetCurrentElement(), group);
    EXPECT_EQ(member->ApplySelectionColor(), 2);
    // Code 2 is (1, 1, 0) when unselected. In the tint a component of 1 becomes 0.91 and one of 0
    // becomes 0.36.
    ExpectColor(*member, 0.91f, 0.91f, 0.36f);
}

TEST(ElementSelection, SetSelectedAnswersTheOldCodeAndClearsPaleBlue) {
    CGLElement e;
    e.SetHighlightColor(5);
    // SetSelected answers the highlight code held before the call, not the old selection state.
    // Selecting drops code 5 to 0, while code 4 below survives deselecting.
    EXPECT_EQ(e.SetSelected(1), 5);
    EXPECT_EQ(e.GetHighlightCode(), 0);
    EXPECT_EQ(e.IsSelected(), 1);
    e.SetHighlightColor(4);
    EXPECT_EQ(e.SetSelected(0), 4);
    EXPECT_EQ(e.GetHighlightCode(), 4);
}

TEST(ElementTransparency, FullAlphaStaysOpaque) {
    CGLElement e;
    // Asking for transparency with alpha 1 must not set the flag; only the lower alpha further
    // down does.
    e.SetTransparency(TRUE, 1.0f);
    EXPECT_EQ(e.GetFlags() & CGLElement::FLAG_TRANSPARENT, 0);
    EXPECT_EQ(e.GetAlpha(), 1.0f);
    e.SetTransparency(TRUE, 0.25f);
    EXPECT_NE(e.GetFlags() & CGLElement::FLAG_TRANSPARENT, 0);
    EXPECT_EQ(e.GetAlpha(), 0.25f);
    // Switching off ignores the alpha passed in and goes back to 1.
    e.SetTransparency(FALSE, 0.25f);
    EXPECT_EQ(e.GetAlpha(), 1.0f);
}

// ---- With a graphics context ---------------------------------------------------------------------

TEST(ElementDrawGL, ColoursCarryAlphaAndSelectionTintsTheCurrentColour) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    CGLElement e;
    float c[4];
    e.SetTransparency(TRUE, 0.5f);
    e.SetGLColor(0.2f, 0.4f, 0.6f);
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[3], 0.5f);
    const double d[3] = {0.1, 0.2, 0.3};
    e.SetGLColorD(d[0], d[1], d[2]);
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[2], 0.3f);
    EXPECT_FLOAT_EQ(c[3], 0.5f);

    // Selected alone without a highlight colour: the current colour is tinted.
    CGLElement s;
    s.SetSelected(1);
    // The tint starts from whatever colour is current in GL, so it has to be set before the call.
    // Blue (0, 0, 1) ends with red 0.36 and blue 0.91.
    glColor4f(0, 0, 1, 1);
    EXPECT_EQ(s.ApplySelectionColor(), 0);
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[0], 0.36f);
    EXPECT_FLOAT_EQ(c[2], 0.91f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ElementDrawGL, KeptMatrixAndViewPoints) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    CGLElement e;
    EXPECT_EQ(e.LoadModelMatrix(), 0);
    glTranslated(1, 2, 3);
    glRotated(90, 0, 1, 0);
    e.SaveModelMatrix();
    // Wipes the current matrix, so the values read below can come only from the kept copy.
    glLoadIdentity();
    ASSERT_EQ(e.LoadModelMatrix(), 1);
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // GL stores matrices by column, so elements 12 to 14 hold the translation. The rotation was
    // applied after it and leaves it at (1, 2, 3).
    EXPECT_DOUBLE_EQ(m[12], 1);
    EXPECT_DOUBLE_EQ(m[14], 3);

    // A point of the current transform in world terms (identity camera), and the view position.
    double camera[16];
    SetIdentityMatrix4(camera);
    const double inverse[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float x, y, z;
    // Uses the matrix reloaded above. The quarter turn about y takes (1, 0, 0) to (0, 0, -1), and
    // the translation then gives (1, 2, 2).
    e.ProjectToScreen(camera, inverse, 1, 0, 0, &x, &y, &z);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(z, 3 - 1, 1e-6);
    const double eye[3] = {1, 0, 0};
    e.UpdateViewPosition(eye, inverse);
    e.InvalidateSavedMatrix();
    EXPECT_EQ(e.LoadModelMatrix(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
