// Drawing of the curve conveyors: their loads along the arc, the belt or rollers in 13 segments,
// the direction arrow, the curved side walls, the legs and the lower rails. A right curve is the
// left one mirrored in x.
#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "core/ElementDrawHelpers.h"
#include "core/GeometryConstants.h"
#include "devices/conveyors/turns/ArcConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormChain = 4, kFormRollers = 5, kFormNoBody = 6,
             kFormNothing = 7 };

// The shape of one curved band: between the radii inner and outer, from bottom to top, over the
// arc (radians) in segments, rising by climb; side +1 on the left curve, -1 mirrored.
struct ArcBand {
    double inner, outer, bottom, top, arc, climb;
    int segments, side;

    // A point on the arc of radius r at angle a (radians), at height y.
    void Vertex(double r, double a, double y) const { glVertex3d(side * r * std::cos(a), y, -r * std::sin(a)); }

    // Wire frame: the two long edges the older curves show, or (outline) the band's four long
    // edges and its end faces.
    void DrawLines(bool outline) const {
        const double step = arc / segments, rise = climb / segments;
        const double corners[4][2] = {{outer, top}, {inner, bottom}, {outer, bottom}, {inner, top}};
        for (int c = 0; c < (outline ? 4 : 2); ++c) {
            glBegin(GL_LINE_STRIP);
            for (int k = 0; k <= segments; ++k) Vertex(corners[c][0], k * step, corners[c][1] + k * rise);
            glEnd();
        }
        if (!outline) return;
        for (int end = 0; end < 2; ++end) {
            const double a = end * arc, y = end * climb;
            glBegin(GL_LINE_LOOP);
            Vertex(inner, a, bottom + y), Vertex(outer, a, bottom + y), Vertex(outer, a, top + y), Vertex(inner, a, top + y);
            glEnd();
        }
    }

    // Two corners of a strip in the order that faces them outward: the mirrored band (side -1)
    // turns the winding round, so it gives them the other way, or the view's back-face culling
    // would leave only its edges.
    void Pair(double r1, double a1, double y1, double r2, double a2, double y2) const {
        if (side > 0) std::swap(r1, r2), std::swap(a1, a2), std::swap(y1, y2);
        Vertex(r1, a1, y1);
        Vertex(r2, a2, y2);
    }

    void Draw(int solid, bool outline = false) const {
        if (!solid) {
            DrawLines(outline);
            return;
        }
        const double step = arc / segments, rise = climb / segments;
        // Top and bottom faces.
        for (int face = 0; face < 2; ++face) {
            const double y = face == 0 ? top : bottom;
            glNormal3d(0.0, face == 0 ? 1.0 : -1.0, 0.0);
            glBegin(GL_QUAD_STRIP);
            for (int k = 0; k <= segments; ++k)
                Pair(outer, k * step, y + k * rise, inner, k * step, y + k * rise);
            glEnd();
        }
        // Inner and outer faces.
        for (double r : {inner, outer}) {
            const int out = r == outer ? 1 : -1;
            glBegin(GL_QUAD_STRIP);
            for (int k = 0; k <= segments; ++k) {
                glNormal3d(side * out * std::cos(k * step), 0.0, -out * std::sin(k * step));
                Pair(r, k * step, top + k * rise, r, k * step, bottom + k * rise);
            }
            glEnd();
        }
        // Entry and exit faces.
        for (int end = 0; end < 2; ++end) {
            const double a = end * arc, y = end * climb;
            glNormal3d(0.0, 0.0, end == 0 ? 1.0 : -1.0);
            glBegin(GL_QUADS);
            Pair(inner, a, bottom + y, outer, a, bottom + y);
            Pair(outer, a, top + y, inner, a, top + y);
            glEnd();
        }
    }
};

} // namespace

void CArcConveyer::DrawArc(DrawingView* view, int showAll, int solid, BodyStyle style, bool loadsWithBody) {
    CatchUpLoads();
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (loadsWithBody) drawLoads = drawBody;
    if (drawBody && IsSelected()) m_bModified = 1;
    if (drawBody) RefreshEndPoints(view);
    if (m_nForm != kFormNothing) {
        if (drawLoads) DrawArcLoads(view, showAll, solid);
        if (drawBody && m_nForm != kFormNoBody) {
            glLoadName(GLuint(m_nNumber));
            glPushMatrix();
            glTranslatef(0.0f, m_fHeight, 0.0f);
            DrawArcBody(showAll, solid, style);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

void CArcConveyer::DrawArcLoads(DrawingView* view, int showAll, int solid) {
    const int side = ArcSide();
    const float rho = float(side * (ImpliedRadius() - m_fWidth / 2.0));
    const float slope = SlopeDegrees();
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight + 0.02f, 0.0f);
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        const float x = load->GetX();
        const float along = m_fLength > 0.0f ? x / m_fLength : 0.0f;
        glPushMatrix();
        glTranslatef(rho, m_fClimb * along, 0.0f);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -rho);
        glRotatef(float(side) * m_fAngle * along, 0.0f, 1.0f, 0.0f);
        glTranslatef(-x, 0.0f, rho);
        load->SetZRotation(slope);
        load->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CArcConveyer::DrawArcBody(int showArrow, int solid, BodyStyle style) {
    const bool older = style == BodyStyle::Older;
    const int side = ArcSide();
    const double w = m_fWidth, h = m_fHeight, t = w / 15.0;
    // The older curves size their parts by the stored radius, the turn curve by the one the length
    // implies (equal while the length follows the radius).
    const double r = older ? m_fRadius : ImpliedRadius();
    const double arc = DegreesToRadians(m_fAngle);
    const double step = arc / kSegments;
    const double rise = m_fClimb / kSegments;
    auto band = [&](double inner, double outer, double bottom, double top, double sweep, double climb) {
        return ArcBand{inner, outer, bottom, top, sweep, climb, kSegments, side};
    };
    if (m_nForm != kFormChain && m_nForm != kFormRollers) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        band(r - w, r, older ? -0.02 : -0.01, 0.01, arc, m_fClimb).Draw(solid, !older);
    }
    glPushMatrix();
    // The turn curve places the parts below the belt from a level 0.02 under its top.
    if (!older) glTranslated(0.0, -0.02, 0.0);
    if (m_nForm == kFormRollers) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        // From the outer edge towards the centre, each next one turned by angle / n about the
        // vertical through the pivot w / angle out on the entry radius. The older curves count
        // their rollers by the belt's inner radius alone, the turn curve by the arc.
        const double n = older ? (m_fRadius - w) * 16.666668 : m_fRadius * m_fAngle / 180.0 * 16.666667;
        const double pivot = side * w / m_fAngle;
        for (int k = 0; k < n; ++k) {
            glPushMatrix();
            glTranslated(pivot, k * m_fClimb / n, 0.0);
            glRotated(side * k * m_fAngle / n, 0.0, 1.0, 0.0);
            glTranslated(side * m_fRadius - pivot, 0.0, 0.0);
            glRotated(side * 90.0, 0.0, 0.0, 1.0);
            DrawCylinder(0.02, w, 6, solid);
            glPopMatrix();
        }
    }
    const double climbRatio = m_fLength > 0.0f ? m_fClimb / m_fLength : 0.0;
    if (GetDisplayFlag2() || showArrow) {
        SetGLColor(1.0f, 0.0f, 0.0f);
        glDisable(GL_LIGHTING);
        glPushMatrix();
        glTranslated(side * ((older ? m_fRadius : r) - w / 2.0), 0.05, 0.0);
        glRotated(90.0, 0.0, 1.0, 0.0);
        const double shaftRise = 0.3 * climbRatio;
        glBegin(GL_LINES);
        glVertex3d(0.0, 0.0, 0.0), glVertex3d(0.3, shaftRise, 0.0);
        glVertex3d(0.3, shaftRise, 0.0), glVertex3d(0.2, shaftRise, 0.1);
        glVertex3d(0.3, shaftRise, 0.0), glVertex3d(0.2, shaftRise, -0.1);
        glEnd();
        glPopMatrix();
        glEnable(GL_LIGHTING);
    }
    if (m_nForm != kFormPlane) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        for (double wall : {r - w, r})
            band(wall - t / 2.0, wall + t / 2.0, -0.02, 0.06, arc, m_fClimb).Draw(solid, !older);
    }
    // The older curves stand no legs under the plane form.
    if (!m_bLegs || (older && m_nForm == kFormPlane)) {
        glPopMatrix();
        return;
    }
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const bool many = older ? solid && m_nForm != kFormSimple : m_nForm != kFormSimple;
    const double post = older ? 0.03 : t;
    // The posts stand on the element's base (raised by the height under a hanging belt), centred;
    // the turn curve's level lies 0.02 lower, its posts reach the same height.
    const double legY = (m_nForm == kFormHang ? 1.5 * h : h / 2.0) + 0.02 - h;
    auto legsAt = [&](double k) {
        const double a = k * step;
        glPushMatrix();
        glTranslated(side * (r - w) * std::cos(a), legY + k * rise, -(r - w) * std::sin(a));
        glRotated(side * a * 180.0 / GetPi(), 0.0, 1.0, 0.0);
        DrawTwinBoxes(post, h, post, side * w, 0.0, 0.0, solid);
        glPopMatrix();
    };
    if (many) {
        for (double k : {0.0, 2.5, 5.0, 7.5, 10.0, 12.5}) legsAt(k);
    } else {
        legsAt(0.0);
        legsAt(kSegments);
    }
    const bool rails = older ? solid && m_nForm != kFormSimple && m_nForm != kFormHang
                             : m_nForm != kFormSimple && m_nForm != kFormHang;
    if (rails) {
        const double railY = older ? 0.3 * h + w / 30.0 - h : w / 30.0 - 0.8 * h;
        const double railArc = many ? 12.5 * step : arc;
        for (double wall : {r - w, r})
            band(wall - t / 2.0, wall + t / 2.0, railY - t / 2.0, railY + t / 2.0, railArc, m_fClimb * railArc / arc)
                .Draw(solid, !older);
    }
    glPopMatrix();
}

void CArcConveyer::BuildArcDisplayLists(int showArrow, int solid, BodyStyle style) {
    m_bListsStale = false;
    if (m_nFirstDisplayList != 0 && glIsList(GLuint(m_nFirstDisplayList))) glDeleteLists(GLuint(m_nFirstDisplayList), 3);
    m_nFirstDisplayList = glGenLists(3);
    if (m_nFirstDisplayList == 0) return;
    glNewList(GLuint(m_nFirstDisplayList), GL_COMPILE);
    DrawArcBody(showArrow, solid, style);
    glEndList();
    for (unsigned i = 1; i < 3; ++i) {
        glNewList(GLuint(m_nFirstDisplayList + i), GL_COMPILE);
        glEndList();
    }
}
