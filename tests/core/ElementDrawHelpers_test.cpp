/*
 * Calls the drawing helpers and reads back the OpenGL modelview matrix to see what they did to it.
 * Children and loads are logging elements: their Draw notes the name, the arguments and the matrix
 * of that moment in the fixture's log, which the tests compare with the expected order and
 * transforms. The transparent pass relies on a matrix kept earlier, so tests of that pass run the
 * opaque pass first or save a matrix themselves. The matrix is global OpenGL state; SetUp resets
 * it, and tests that loop over cases load the identity again.
 */
#include "core/ElementDrawHelpers.h"

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/GlDrawTest.h"
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "gfx/ElementDrawPrologue.h"
#include "view/KorvexView.h"

namespace {

using Matrix = std::array<double, 16>;

// OpenGL gives the 16 values column by column, so row r of column c is at c * 4 + r and the
// translation is at 12, 13 and 14.
Matrix CurrentModelview() {
    Matrix m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// The matrix is a copy taken during the call, because the helpers go on changing the current one
// between loads.
struct DrawCall {
    std::string name;
    DrawingView* view;
    int showAll, solid;
    Matrix modelview;
};

// An element that notes each call of its draw operation with the modelview matrix current then.
class LoggingElement : public CGLElement {
public:
    // The log is not owned and must outlive the element. The length matters because the
    // carried-load helper shifts a load by half of it.
    LoggingElement(std::vector<DrawCall>* log, const char* name, float length = 1.0f) : m_log(log), m_name(name) {
        SetLength(length);
    }
    // Draws nothing and does not call the base class, so an entry in the log stands for exactly
    // one call of Draw.
    void Draw(DrawingView* view, int showAll, int solid) override {
        m_log->push_back({m_name, view, showAll, solid, CurrentModelview()});
    }

private:
    std::vector<DrawCall>* m_log;
    std::string m_name;
};

std::vector<std::string> Names(const std::vector<DrawCall>& log) {
    std::vector<std::string> names;
    for (const auto& c : log) names.push_back(c.name);
    return names;
}

// Expects a pure scale and shift: the diagonal, the translation in column 3, 1 in the last corner
// and 0 elsewhere. With a translation of 0, 5, 0 the 5 is looked for at index 3 * 4 + 1 = 13.
void ExpectMatrix(const Matrix& m, const Vec3& diagonal, const Vec3& translation) {
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double expected = col == 3 ? (row < 3 ? translation[row] : 1.0) : (row == col ? diagonal[row] : 0.0);
            EXPECT_NEAR(m[col * 4 + row], expected, 1e-6) << "row " << row << " column " << col;
        }
}

class ElementDrawHelpersTest : public GlDrawTest {
protected:
    void SetUp() override {
        // The base class comes first, as the OpenGL calls below need a current context.
        GlDrawTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    std::vector<DrawCall> m_log;
};

// The prologue of a real element, in the opaque pass and then in the transparent pass of a view,
// with the document's display options: modes, outputs and the kept matrix.
TEST_F(ElementDrawHelpersTest, PrologueFollowsFlagsDisplayOptionsAndThePass) {
    // The opaque fields are the results of the first call, the second fields those of the call in
    // the transparent pass. keeps tells whether the first call stored the matrix.
    struct Case {
        const char* name;
        int flags, displayOptions;
        int opaqueMode, opaqueChildren, opaqueBody;
        bool keeps;
        int secondMode, secondChildren, secondBody;
    };
    // The last row sets both flag bits, 0x2000 | 0x4000 = 0x6000, and adds 0x40 to the display
    // options. That option overrides both: the mode is normal in both passes and no matrix is
    // kept.
    const Case cases[] = {
        {"plain", 0, 13, DrawModeNormal, 1, 1, false, DrawModeTransparentRedraw, 0, 0},
        {"transparent", 0x2000, 13, DrawModeDeferred, 1, 0, true, DrawModeTransparentRedraw, 0, 1},
        {"overlay", 0x4000, 13, DrawModeOverlay, 1, 1, true, DrawModeTransparentRedraw, 0, 1},
        {"every device shown", 0x6000, 13 | 0x40, DrawModeNormal, 1, 1, false, DrawModeNormal, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKorvexDoc doc;
        doc.SetDisplayValueB(c.displayOptions);
        CKorvexView view;
        CGLElement element;
        element.SetDocument(&doc);
        element.SetFlags(c.flags);

        glLoadIdentity();
        glTranslated(1.0, 2.0, 3.0);
        // Starting from -1, an output that the call leaves unset cannot be taken for a valid 0 or
        // 1.
        int children = -1, body = -1;
        EXPECT_EQ(element.GetElementDrawMode(&view, &children, &body), c.opaqueMode);
        EXPECT_EQ(children, c.opaqueChildren);
        EXPECT_EQ(body, c.opaqueBody);
        EXPECT_EQ((element.GetFlags() & CGLElement::FLAG_MATRIX_SAVED) != 0, c.keeps);

        // The transparent pass starts from another transform: a kept matrix replaces it.
        glLoadIdentity();
        view.SetInTransparentRedraw(1);
        EXPECT_EQ(element.GetElementDrawMode(&view, &children, &body), c.secondMode);
        EXPECT_EQ(children, c.secondChildren);
        EXPECT_EQ(body, c.secondBody);
        // Without a kept matrix the current one has to stay as it was, here the identity.
        ExpectMatrix(CurrentModelview(), {1, 1, 1}, c.keeps ? Vec3{1, 2, 3} : Vec3{0, 0, 0});
    }
}

TEST_F(ElementDrawHelpersTest, PrologueWithoutViewOrDocumentIsTheOpaquePass) {
    CGLElement element;
    // Without a view or document the flag still counts: the body is put off and its matrix kept,
    // while the children are drawn at once.
    element.SetFlags(0x2000);
    int children = -1, body = -1;
    EXPECT_EQ(element.GetElementDrawMode(nullptr, &children, &body), DrawModeDeferred);
    EXPECT_EQ(children, 1);
    EXPECT_EQ(body, 0);
    EXPECT_TRUE(element.GetFlags() & CGLElement::FLAG_MATRIX_SAVED);
}

// The attached child is drawn in the parent's frame with showAll and solid handed on, except in
// the transparent pass, so that a load on a transparent element is drawn once.
TEST_F(ElementDrawHelpersTest, ViaContainerDrawsTheAttachedChildOutsideTheTransparentPass) {
    struct Case {
        const char* name;
        int flags;
        bool transparentPass;
        int mode;
        bool childDrawn;
    };
    const Case cases[] = {
        {"plain", 0, false, DrawModeNormal, true},
        {"transparent, opaque pass", 0x2000, false, DrawModeDeferred, true},
        {"overlay, opaque pass", 0x4000, false, DrawModeOverlay, true},
        {"transparent pass", 0x2000, true, DrawModeTransparentRedraw, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        CKorvexView view;
        view.SetInTransparentRedraw(c.transparentPass ? 1 : 0);
        CGLElement parent;
        LoggingElement child(&m_log, "child");
        ASSERT_TRUE(parent.AttachChild(&child));
        parent.SetFlags(c.flags);
        // No opaque pass has run for this parent, so the matrix that pass would have kept is saved
        // by hand.
        if (c.transparentPass) {
            glLoadIdentity();
            glTranslated(4.0, 0.0, 0.0);
            parent.SaveModelMatrix();
        }
        glLoadIdentity();
        glTranslated(0.0, 5.0, 0.0);
        int children = -1, body = -1;
        // 7 is passed as showAll, and not 1, so that a value turned into a plain flag on its way
        // to the child would be noticed.
        EXPECT_EQ(DrawViaContainer(&parent, &view, 7, 0, &children, &body), c.mode);
        EXPECT_EQ(children, c.childDrawn ? 1 : 0);
        // Fatal, because the first log entry is read below.
        ASSERT_EQ(m_log.size(), c.childDrawn ? 1u : 0u);
        if (c.childDrawn) {
            EXPECT_EQ(m_log[0].view, static_cast<DrawingView*>(&view));
            EXPECT_EQ(m_log[0].showAll, 7);
            EXPECT_EQ(m_log[0].solid, 0);
            ExpectMatrix(m_log[0].modelview, {1, 1, 1}, {0, 5, 0});
        }
    }
}

TEST_F(ElementDrawHelpersTest, AttachedChildNeedsDrawChildrenAndAChild) {
    CGLElement parent;
    LoggingElement child(&m_log, "child");
    DrawAttachedChild(&parent, nullptr, 0, 1, 1);  // no child: nothing, no fault
    ASSERT_TRUE(parent.AttachChild(&child));
    // The last argument switches the children: with 0 the attached child is not drawn.
    DrawAttachedChild(&parent, nullptr, 0, 1, 0);
    EXPECT_TRUE(m_log.empty());
    DrawAttachedChild(&parent, nullptr, 0, 1, 1);
    EXPECT_EQ(Names(m_log), std::vector<std::string>{"child"});
}

// The held load first, then the child list in order; the element's scale undone with its factors
// taken y, z, x; each load moved by half its own length, or not at all in place.
TEST_F(ElementDrawHelpersTest, CarriedLoadsUndoTheScaleAndShiftByHalfTheirLength) {
    for (bool shifted : {true, false}) {
        SCOPED_TRACE(shifted ? "shifted" : "in place");
        m_log.clear();
        glLoadIdentity();
        CGLElement carrier;
        carrier.SetScaleX(2.0f);
        carrier.SetScaleY(4.0f);
        carrier.SetScaleZ(5.0f);
        LoggingElement held(&m_log, "held", 2.0f), first(&m_log, "first", 4.0f), second(&m_log, "second", 6.0f);
        carrier.SetLoad(&held);
        carrier.GetChildList()->AddTail(&first);
        carrier.GetChildList()->AddTail(&second);

        if (shifted) DrawCarriedLoads(&carrier, nullptr, 1, 0);
        else DrawCarriedLoadsInPlace(&carrier, nullptr, 1, 0);

        // The factors are taken in the order y, z, x: the x axis gets 1 / 4, the y axis 1 / 5 and
        // the z axis 1 / 2.
        const Vec3 inverseScale{0.25, 0.2, 0.5};
        ASSERT_EQ(Names(m_log), (std::vector<std::string>{"held", "first", "second"}));
        const double halfLengths[3] = {1.0, 2.0, 3.0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m_log[i].showAll, 1);
            EXPECT_EQ(m_log[i].solid, 0);
            // The shift happens inside the scaled frame: the second load, 6 long, moves by 3 *
            // 0.25 = 0.75. It starts from the scaled frame again and not from where the load
            // before it was drawn.
            ExpectMatrix(m_log[i].modelview, inverseScale, {shifted ? 0.25 * halfLengths[i] : 0.0, 0, 0});
        }
        // The inverse scale stays applied; the shifts do not.
        ExpectMatrix(CurrentModelview(), inverseScale, {0, 0, 0});
        // The loads are declared after the carrier and so are destroyed before it. Taking them out
        // here keeps the carrier from being left with pointers to dead objects.
        carrier.SetLoad(nullptr);
        carrier.GetChildList()->RemoveAll();
    }
}

TEST_F(ElementDrawHelpersTest, CarriedLoadsWithNothingCarriedOnlyScale) {
    CGLElement carrier;
    carrier.SetScaleX(0.5f);
    DrawCarriedLoads(&carrier, nullptr, 0, 1);
    EXPECT_TRUE(m_log.empty());
    // The X scale of 0.5 comes out as a factor of 2 on the z axis, by the same order y, z, x.
    ExpectMatrix(CurrentModelview(), {1, 1, 2}, {0, 0, 0});
}

TEST_F(ElementDrawHelpersTest, UngroupedElementsAreDrawnInListOrder) {
    LoggingElement a(&m_log, "a"), grouped(&m_log, "grouped"), b(&m_log, "b");
    grouped.SetGrouped(1);
    CObList list;
    // An empty list and a null list both draw nothing.
    DrawUngroupedElements(&list, nullptr, 0, 1);
    DrawUngroupedElements(nullptr, nullptr, 0, 1);
    EXPECT_TRUE(m_log.empty());
    // The list order differs from the order of declaration, so the result shows which of the two
    // is followed.
    list.AddTail(&b);
    list.AddTail(&grouped);
    list.AddTail(&a);
    DrawUngroupedElements(&list, nullptr, 1, 0);
    EXPECT_EQ(Names(m_log), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(m_log[0].showAll, 1);
    EXPECT_EQ(m_log[0].solid, 0);
}

}  // namespace
