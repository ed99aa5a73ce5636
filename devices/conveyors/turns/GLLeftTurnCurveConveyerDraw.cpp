// Drawing of the left turn curve conveyor: its loads along the arc, the belt or rollers in 13
// segments, the direction arrow, the curved side walls, the legs and the lower rails.
#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/GeometryConstants.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormChain = 4, kFormRollers = 5, kFormNoBody = 6,
             kFormNothing = 7 };

// A point on the arc of radius r at angle a (radians), at height y.
void ArcVertex(double r, double a, double y) { glVertex3d(r * std::cos(a), y, -r * std::sin(a)); }

// A curved band between the radii inner and outer, from bottom to top above the running height,
// rising with the climb; closed at both ends, on top and at the bottom.
void DrawCurvedBand(double inner, double outer, double bottom, double top, double arc, double climb, int segments,
                    int solid) {
    const double step = arc / segments, rise = climb / segments;
    // Wire frame shows just two edges, the outer one at the top and the inner one at the bottom,
    // and skips the faces.
    if (!solid) {
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= segments; ++k) ArcVertex(outer, k * step, top + k * rise);
        glEnd();
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= segments; ++k) ArcVertex(inner, k * step, bottom + k * rise);
        glEnd();
        return;
    }
    // Top and bottom faces.
    for (int face = 0; face < 2; ++face) {
        const double y = face == 0 ? top : bottom;
        glNormal3d(0.0, face == 0 ? 1.0 : -1.0, 0.0);
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= segments; ++k) {
            ArcVertex(outer, k * step, y + k * rise);
            ArcVertex(inner, k * step, y + k * rise);
        }
        glEnd();
    }
    // Inner and outer faces.
    for (double r : {inner, outer}) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= segments; ++k) {
            // The normal follows the radius through the vertex, outward on the outer face and
            // inward on the inner one, and is set per vertex so that the facets shade as a curve.
            // At 90 degrees the outer normal is (0, 0, -1).
            glNormal3d(std::cos(k * step) * (r == outer ? 1 : -1), 0.0, -std::sin(k * step) * (r == outer ? 1 : -1));
            ArcVertex(r, k * step, top + k * rise);
            ArcVertex(r, k * step, bottom + k * rise);
        }
        glEnd();
    }
    // Entry and exit faces.
    for (int end = 0; end < 2; ++end) {
        const double a = end * arc, y = end * climb;
        glNormal3d(0.0, 0.0, end == 0 ? 1.0 : -1.0);
        glBegin(GL_QUADS);
        ArcVertex(inner, a, bottom + y);
        ArcVertex(outer, a, bottom + y);
        ArcVertex(outer, a, top + y);
        ArcVertex(inner, a, top + y);
        glEnd();
    }
}

} // namespace

void CGLLeftTurnCurveConveyer::Draw(DrawingView* view, int showAll, int solid) {
    CatchUpLoads();
    PushLoadTransform(this);
    // Both flags start at 1, so loads and body are drawn unless DrawViaContainer clears one of
    // them.
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (drawBody && IsSelected()) m_bModified = 1;
    if (drawBody) RefreshEndPoints(view);
    if (m_nForm != kFormNothing) {
        if (drawLoads) DrawCurveLoads(view, showAll, solid);
        if (drawBody && m_nForm != kFormNoBody) {
            // Loaded after the loads are drawn, so that picking the body answers this element's
            // number and not a name left by a load.
            glLoadName(GLuint(m_nNumber));
            glPushMatrix();
            // From here y = 0 is the belt level, which is why DrawCurveBody subtracts h to reach
            // the base.
            glTranslatef(0.0f, m_fHeight, 0.0f);
            DrawCurveBody(showAll, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

void CGLLeftTurnCurveConveyer::DrawCurveLoads(DrawingView* view, int showAll, int solid) {
    const float rho = m_fRadius - m_fWidth / 2.0f;
    const float slope = SlopeDegrees();
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight + 0.02f, 0.0f);
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        const float x = load->GetX();
        // The share of the travel done; a belt without length gives 0 instead of a division by
        // zero. The length is that of the outer arc while the loads ride at rho, so the share, not
        // x itself, yields the angle.
        const float along = m_fLength > 0.0f ? x / m_fLength : 0.0f;
        glPushMatrix();
        // Read from the last call upwards: the load's own x is cancelled, it is turned about the
        // arc's centre and then brought to the entry heading, -z. With rho 1.8, angle 90 and a
        // load halfway, the turn is 45 degrees and the load stands at (1.27, -1.27) in x and z.
        glTranslatef(rho, m_fClimb * along, 0.0f);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -rho);
        glRotatef(m_fAngle * along, 0.0f, 1.0f, 0.0f);
        glTranslatef(-x, 0.0f, rho);
        // The climb is linear along the arc, so one slope serves all loads; it is written into the
        // load just before its Draw.
        load->SetZRotation(slope);
        load->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CGLLeftTurnCurveConveyer::DrawCurveBody(int showArrow, int solid) {
    const double w = m_fWidth, h = m_fHeight, r = m_fRadius, t = w / 15.0;
    const double arc = DegreesToRadians(m_fAngle);
    const double step = arc / kSegments;
    const double rise = m_fClimb / kSegments;
    if (m_nForm != kFormChain && m_nForm != kFormRollers) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        // The top at 0.01 stays just under the loads, which are drawn from 0.02.
        DrawCurvedBand(r - w, r, -0.02, 0.01, arc, m_fClimb, kSegments, solid);
    }
    if (m_nForm == kFormRollers) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        // The count follows the inner radius and not the angle: radius 2.0 and width 0.4 give 1.6
        // * 16.67, cut to 26. A radius barely above the width, or below it, gives no rollers, and
        // the loop with its division by n is not entered.
        ApplySelectionColor();
        // Rollers across the belt, evenly along the arc.
        const int n = int((r - w) * 16.666668);
        for (int k = 0; k < n; ++k) {
            // The half step centres each roller in its share of the arc, so with 26 on 90 degrees
            // the first lies at about 1.7 and the last at about 88.3.
            const double a = arc * (k + 0.5) / n;
            glPushMatrix();
            // Starts on the inner edge; the two turns point the cylinder's axis outward along the
            // radius, so its length w reaches the outer edge.
            glTranslated((r - w) * std::cos(a), m_fClimb * (k + 0.5) / n, -(r - w) * std::sin(a));
            glRotated(a * 180.0 / GetPi(), 0.0, 1.0, 0.0);
            glRotated(-90.0, 0.0, 0.0, 1.0);
            DrawCylinder(0.02, w, 6, solid);
            glPopMatrix();
        }
    }
    if (GetDisplayFlag2() || showArrow) {
        SetGLColor(1.0f, 0.0f, 0.0f);
        glDisable(GL_LIGHTING);
        glPushMatrix();
        glTranslated(r - w / 2.0, 0.05, 0.0);
        glRotated(90.0, 0.0, 1.0, 0.0);
        // The shaft is 0.3 long and rises by the belt's own slope: a climb of 0.5 over a length of
        // 3.14 lifts its tip by about 0.048.
        const double shaftRise = m_fLength > 0.0f ? 0.3 * m_fClimb / m_fLength : 0.0;
        glBegin(GL_LINES);
        glVertex3d(0.0, 0.0, 0.0), glVertex3d(0.3, shaftRise, 0.0);
        glVertex3d(0.3, shaftRise, 0.0), glVertex3d(0.2, shaftRise, 0.1);
        glVertex3d(0.3, shaftRise, 0.0), glVertex3d(0.2, shaftRise, -0.1);
        glEnd();
        glPopMatrix();
        glEnable(GL_LIGHTING);
    }
    // The plane form ends here, without walls, legs or rails; the matrix pushes above are balanced
    // by this point.
    if (m_nForm == kFormPlane) return;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    for (double wall : {r - w, r}) DrawCurvedBand(wall - t / 2.0, wall + t / 2.0, -0.02, 0.06, arc, m_fClimb, kSegments, solid);
    if (!m_bLegs) return;
    const bool many = solid && m_nForm != kFormSimple;
    // The posts are centred on this height, measured from the belt level. With h = 0.7 it is
    // -0.33, so they span -0.68 to 0.02; under the hang form it is 0.37, and they span 0.02 to
    // 0.72 above the belt.
    const double legY = (m_nForm == kFormHang ? 1.5 * h : h / 2.0) + 0.02 - h;
    // k counts segments and may be fractional, so a pair can stand between two of the band's
    // vertices: on a 90-degree curve 2.5 means about 17.3 degrees.
    auto legsAt = [&](double k) {
        const double a = k * step;
        glPushMatrix();
        glTranslated((r - w) * std::cos(a), legY + k * rise, -(r - w) * std::sin(a));
        glRotated(a * 180.0 / GetPi(), 0.0, 1.0, 0.0);
        // The origin is on the inner edge with local x pointing outward, so the offset w puts the
        // second post on the outer edge.
        DrawTwinBoxes(0.03, h, 0.03, w, 0.0, 0.0, solid);
        glPopMatrix();
    };
    if (many) {
        for (double k : {0.0, 2.5, 5.0, 7.5, 10.0, 12.5}) legsAt(k);
    } else {
        legsAt(0.0);
        legsAt(kSegments);
    }
    if (solid && m_nForm != kFormSimple && m_nForm != kFormPlane && m_nForm != kFormHang) {
        // Half the rail's thickness is w / 30, so its lower face lies exactly 0.3 * h above the
        // base at the entry.
        const double railY = 0.3 * h + w / 30.0 - h;
        // The rails stop at the last pair of legs, 12.5 of 13 segments, and their climb is scaled
        // by the same share to keep the belt's slope.
        const double railArc = many ? 12.5 * step : arc;
        for (double wall : {r - w, r})
            DrawCurvedBand(wall - t / 2.0, wall + t / 2.0, railY - t / 2.0, railY + t / 2.0, railArc,
                           m_fClimb * railArc / arc, kSegments, solid);
    }
}

void CGLLeftTurnCurveConveyer::BuildCurveDisplayLists(int showArrow, int solid) {
    // Releases the earlier three lists before new ones are made, or each rebuild would leave them
    // allocated.
    if (m_nFirstDisplayList != 0 && glIsList(GLuint(m_nFirstDisplayList))) glDeleteLists(GLuint(m_nFirstDisplayList), 3);
    m_nFirstDisplayList = glGenLists(3);
    // glGenLists answers 0 on failure; the stored 0 also makes the next call skip the deletion.
    if (m_nFirstDisplayList == 0) return;
    glNewList(GLuint(m_nFirstDisplayList), GL_COMPILE);
    // Recorded at belt level, without the lift by m_fHeight that Draw applies, and with the
    // colours, selection and sizes of this moment.
    DrawCurveBody(showArrow, solid);
    glEndList();
    for (unsigned i = 1; i < 3; ++i) {
        // The two remaining lists are defined empty, so that all three reserved names are valid
        // lists.
        glNewList(GLuint(m_nFirstDisplayList + i), GL_COMPILE);
        glEndList();
    }
}
