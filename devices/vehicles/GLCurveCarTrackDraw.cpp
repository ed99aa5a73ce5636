// The curve car tracks' drawing: the band along the arc, the entry arrow, and the cars bent onto
// the arc (their stored x stays their distance along the track).
#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/LoadSupport.h"
#include "devices/vehicles/GLCurveCarTrack.h"
#include "gfx/ArrowPrimitives.h"

namespace {
// Draws a curve track as a band along its arc and places the cars on that arc. Draw sets up the
// placement, refreshes the projected ends when needed, then draws cars, arrow, band and end
// sections. The local origin stays on the centre line at the entry, so the straight track's shift
// by half the width appears only inside DrawBentCars. The turn sign mirrors the shape, which lets
// one set of formulas serve both directions.
constexpr double kPi = 3.141592654;
}  // namespace

// Turn 0 at the track's own radius is the origin. For a left curve of radius 2, the point at
// radius 1.975 and turn 0 has z = -0.025, on the side of the centre.
void CCurveCarTrack::BandPoint(float r, float t, float y, float out[3]) const {
    out[0] = r * std::sin(t);
    out[1] = y;
    out[2] = float(m_eTurn) * (m_fRadius - r * std::cos(t));
}

void CCurveCarTrack::DrawBentCars(DrawingView* view, int showAll, int solid, float length) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
    const float R = m_fRadius, side = float(m_eTurn);
    for (CObject* o : m_lstChildren) {
        auto* car = static_cast<CGLElement*>(o);
        const float x = car->GetX();
        glPushMatrix();
        // OpenGL applies these steps to the car in reverse: it is drawn back at the entry, moved
        // so that the arc's centre is the origin, rotated, and moved out again. The half width
        // here cancels the shift made before the loop, so the rotation is about the true centre.
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f + side * R);
        // A track of no length has nothing to bend along.
        if (length > 0.0f) glRotatef(x * m_fAngle / length, 0.0f, -side, 0.0f);
        glTranslatef(0.0f, 0.0f, -side * R);
        glTranslatef(-x - car->GetLength() / 2.0f, 0.0f, -car->GetWidth() / 2.0f - m_fWidth / 2.0f);
        car->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CCurveCarTrack::DrawBand(float /*length*/, int solid) {
    const float a = float(m_fAngle * kPi / 180.0);
    const float inner = m_fRadius - m_fWidth / 2.0f, outer = m_fRadius + m_fWidth / 2.0f;
    const float h = m_fHeight, side = float(m_eTurn);
    // 14 samples make 13 segments, so a 90 degree curve bends by about 6.9 degrees at each step.
    const int last = kBandSamples - 1;
    auto angleAt = [&](int i) { return float(i) * a / float(last); };
    auto vertex = [&](float r, int i, float y) {
        float p[3];
        BandPoint(r, angleAt(i), y, p);
        glVertex3fv(p);
    };
    // The outward direction (away from the centre) at sample i.
    auto radial = [&](int i, float sign) {
        const float t = angleAt(i);
        glNormal3f(sign * std::sin(t), 0.0f, -side * sign * std::cos(t));
    };
    if (solid) {
        // One strip runs up the entry face, along the top and down the exit face. The exit normal
        // is the arc's direction at its end: (0, 0, -1) for a left curve of 90 degrees.
        glBegin(GL_QUAD_STRIP);
        glNormal3f(-1.0f, 0.0f, 0.0f);
        vertex(inner, 0, 0.0f), vertex(outer, 0, 0.0f);
        vertex(inner, 0, h), vertex(outer, 0, h);
        glNormal3f(0.0f, 1.0f, 0.0f);
        for (int i = 1; i <= last; ++i) vertex(inner, i, h), vertex(outer, i, h);
        glNormal3f(std::cos(a), 0.0f, side * std::sin(a));
        vertex(inner, last, 0.0f), vertex(outer, last, 0.0f);
        glEnd();
        glBegin(GL_QUAD_STRIP);
        glNormal3f(0.0f, -1.0f, 0.0f);
        for (int i = 0; i <= last; ++i) vertex(inner, i, 0.0f), vertex(outer, i, 0.0f);
        glEnd();
        glBegin(GL_QUAD_STRIP);
        // The inner wall faces the centre, hence the negative sign; the outer wall below uses the
        // positive one.
        for (int i = 0; i <= last; ++i) radial(i, -1.0f), vertex(inner, i, 0.0f), vertex(inner, i, h);
        glEnd();
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= last; ++i) radial(i, 1.0f), vertex(outer, i, 0.0f), vertex(outer, i, h);
        glEnd();
        return;
    }
    for (int end : {0, last}) {
        glBegin(GL_LINE_LOOP);
        vertex(inner, end, 0.0f), vertex(outer, end, 0.0f), vertex(outer, end, h), vertex(inner, end, h);
        glEnd();
    }
    for (float r : {inner, outer}) {
        for (float y : {0.0f, h}) {
            glBegin(GL_LINE_STRIP);
            for (int i = 0; i <= last; ++i) vertex(r, i, y);
            glEnd();
        }
    }
}

void CCurveCarTrack::Draw(DrawingView* view, int showAll, int solid) {
    // Computed afresh because the stored length can lag behind an angle or radius changed through
    // its setter.
    const float length = ArcLength(m_fAngle, m_fRadius);
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    if (IsSelected() || m_bModified) {
        const double a = m_fAngle * kPi / 180.0, R = m_fRadius;
        UpdateWorldEnds(view, float(R * std::sin(a)), float(double(m_eTurn) * (R - R * std::cos(a))));
    }
    if (drawChildren) DrawBentCars(view, showAll, solid, length);
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        if (m_bDisplayFlag3 || showAll) DrawDirectionArrow(0.0f, length / 3.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        if (m_bDisplayFlag2 || showAll) DrawBand(length, solid);
    }
    if (drawChildren) {
        for (CGLElement* section : {static_cast<CGLElement*>(m_pInputSection), static_cast<CGLElement*>(m_pOutputSection)}) {
            if (!section) continue;
            // Gives each section the track's own frame, whatever the one before it did to the
            // matrix.
            glPushMatrix();
            section->Draw(view, showAll, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}
