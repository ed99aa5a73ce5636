// Drawing of the straight conveyor: its loads on the carrying surface, the belt or rollers, the
// direction arrow, the frame with its legs and rails, and the side arrows of a side entry or exit.
#include <GL/gl.h>

#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "core/ElementDrawHelpers.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Form codes (m_nForm) and carrying surfaces (m_nForm2).
enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormNoBody = 6, kFormNothing = 7 };
enum : int { kSurfaceBelt = 0, kSurfaceRollers = 2 };

constexpr double kBeltThickness = 0.026666667064030966;
constexpr double kRailHeight = 0.026666667;

// A flat triangle in the x-z plane, in both windings so that it shows from above and below.
void DrawFlatTriangle(const float a[3], const float b[3], const float c[3]) {
    glBegin(GL_TRIANGLES);
    glVertex3fv(a), glVertex3fv(b), glVertex3fv(c);
    glVertex3fv(c), glVertex3fv(b), glVertex3fv(a);
    glEnd();
}

} // namespace

void CGLConveyer::Draw(DrawingView* view, int showAll, int solid) {
    CatchUpLoads();
    PushElementPlacement(this);  // the conveyor's own position and rotations
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (IsSelected()) m_bModified = 1;
    RefreshEndPoints(view);
    if (m_nForm != kFormNothing) {
        if (drawLoads) DrawLoads(view, showAll, solid);
        if (drawBody) {
            glLoadName(GLuint(m_nNumber));
            if (m_nForm != kFormNoBody) DrawBody(showAll, solid);
            if (m_nForm != kFormPlane) DrawFrame(solid);
        }
    }
    glPopMatrix();
}

// The loads in load coordinates: from the entry end, on the carrying surface raised by 1/75.
void CGLConveyer::DrawLoads(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(-m_fLength / 2.0f, m_fHeight + kLoadRaise, 0.0f);
    for (CObject* o : m_lstChildren) {
        glPushMatrix();
        static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

// The carrying surface and the direction arrow.
void CGLConveyer::DrawBody(int arrows, int solid) {
    if (IsFullCountReached()) SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
    else SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    ApplySelectionColor();
    if (m_nForm2 == kSurfaceBelt) {
        glPushMatrix();
        glTranslatef(0.0f, m_fHeight, 0.0f);
        ::DrawBox(m_fLength, kBeltThickness, m_fWidth, solid);
        glPopMatrix();
    } else if (m_nForm2 == kSurfaceRollers) {
        glPushMatrix();
        glTranslatef(0.0f, m_fHeight - 0.02f, 0.0f);
        DrawRollers(m_fLength, m_fWidth, 6, solid);
        glPopMatrix();
    }
    if (GetDisplayFlag2() || arrows) {
        SetGLColor(1.0f, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(0.0f, m_fHeight + 0.026666667f, 0.0f);
        DrawArrowLine(m_fLength * 0.33333334f, 1.0);
        glPopMatrix();
    }
}

// Legs, rails and cross pieces in colour 1, and the side arrows.
void CGLConveyer::DrawFrame(int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    const float post = W / 15.0f;
    // A pair of posts across the conveyor at x; a hanging conveyor's posts stand above it.
    auto legs = [&](float x) {
        glPushMatrix();
        glTranslatef(x, m_nForm == kFormHang ? 1.5f * H : H / 2.0f, W / 2.0f);
        DrawTwinBoxes(post, H, post, 0.0, 0.0, -W, solid);
        glPopMatrix();
    };
    if (m_bLegs) {
        legs(-L / 2.0f);
        legs(L / 2.0f);
    }
    glPushMatrix();
    glTranslatef(0.0f, H, W / 2.0f);
    DrawTwinBoxes(L, 0.08, post, 0.0, 0.0, -W, solid);
    glPopMatrix();
    if (m_nForm == kFormSimple) return;
    if (m_bLegs) {
        if (m_nForm3 == 1) {
            legs(0.0f);
        } else {
            legs(-L / 4.0f);
            legs(0.0f);
            legs(L / 4.0f);
        }
    }
    if (m_nForm != kFormHang) {
        glPushMatrix();
        glTranslatef(0.0f, H * 0.2f, W / 2.0f);
        DrawTwinBoxes(L, kRailHeight, post, 0.0, 0.0, -W, solid);
        glPopMatrix();
        glPushMatrix();
        glTranslatef(-L / 2.0f, H * 0.2f, 0.0f);
        DrawTwinBoxes(post, kRailHeight, W, L, 0.0, 0.0, solid);
        glPopMatrix();
    }
    if (m_bSidePoints) DrawSideArrows();
}

// The entry arrow points towards the entry, the exit arrow away from the exit; each is turned to
// the side of a side entry or exit.
void CGLConveyer::DrawSideArrows() {
    SetGLColor(0.8f, 0.0f, 0.0f);
    ApplySelectionColor();
    const float d = m_fWidth * kSideOffsetFactor;
    auto sideTurn = [](int direction) { return direction == 1 ? -90.0f : direction == 2 ? 90.0f : 0.0f; };

    glPushMatrix();
    glTranslatef(d - m_fLength / 2.0f, m_fHeight, 0.0f);
    glRotatef(sideTurn(m_nEntryDirection), 0.0f, 1.0f, 0.0f);
    const float f = -d - 0.05f;
    const float e1[3] = {f - 0.87f * d, 0.0f, -d / 2.0f}, e2[3] = {f - 0.87f * d, 0.0f, d / 2.0f}, e3[3] = {f, 0.0f, 0.0f};
    DrawFlatTriangle(e1, e2, e3);
    glPopMatrix();

    glPushMatrix();
    glTranslatef(m_fLength / 2.0f - d, m_fHeight, 0.0f);
    glRotatef(sideTurn(m_nExitDirection), 0.0f, 1.0f, 0.0f);
    const float x1[3] = {d + 0.05f, 0.0f, -d / 2.0f}, x2[3] = {d + 0.05f, 0.0f, d / 2.0f},
                x3[3] = {1.87f * d + 0.05f, 0.0f, 0.0f};
    DrawFlatTriangle(x1, x2, x3);
    glPopMatrix();
}
