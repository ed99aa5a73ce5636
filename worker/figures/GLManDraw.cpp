// The walking man's pose, carry position, course points and drawing.
#include <GL/gl.h>

#include <cmath>

#include "core/CarryPoints.h"
#include "core/ElementDrawHelpers.h"
#include "core/GL3DSGraphic.h"
#include "core/VehicleModels.h"
#include "core/WorkerFigure.h"
#include "core/Vect3f.h"
#include "gfx/BmfGraphic.h"
#include "gfx/DXFDataEntry.h"
#include "worker/figures/GLMan.h"

namespace {

// The carrying pose of the simple figure.
constexpr float kCarryArm = 130.0f;
constexpr float kCarryForearm = -50.0f;
// The vehicles stand beside the course.
constexpr float kVehicleShiftX = 1.0f;
constexpr float kVehicleShiftZ = 0.6f;
constexpr double kDegreeToRadian = 3.14159265358979323846 / 180.0;

// Where the form holds its load in the figure's frame (the figure facing +z).
void FormAnchor(int form, double* x, double* y, double* z) {
    *x = *y = *z = 0.0;
    // Form 0 holds the load at its hands for the fixed arm angles, form 2 uses the downward carry
    // offset, and every other form the upward one. The result is unscaled, so callers multiply it
    // by the uniform scale.
    switch (form) {
    case 0: ComputeArmReach(x, y, z, kCarryArm, kCarryForearm); break;
    case 2: ComputeCarryOffsetDown(x, y, z, 0.0f, 0.0f, 0.0f); break;
    default: ComputeCarryOffsetUp(x, y, z, 0.0f, 0.0f, 0.0f); break;
    }
}

} // namespace

// Derives walk offset and heading from the state and the cycle clock alone, so it can be called at
// any time. The phase p runs from 0 to 1 on the way out and from 1 to 2 on the way back; the
// waiting state bypasses it and pins the figure at the far end, turned round.
void CGLMan::UpdatePose() {
    if (m_nManState == kWaiting) {
        m_fWalkZ = -m_fLength;
        m_fHeading = 180.0f;
        return;
    }
    const float cycle = GetCycleTime();
    // Without a cycle time the figure stands as at the start of the cycle.
    const float p = cycle > 0.0f ? 2.0f * GetHoldTime() / cycle : 0.0f;
    const float length = m_fLength;
    // With a cycle of 10 s and a length of 4, a clock of 2.5 s gives p = 0.5 and an offset of -2;
    // 7.5 s gives p = 1.5 and again -2, now on the way back. From p = 2 on, the last offset stays.
    if (p <= 1.0f) m_fWalkZ = -p * length;
    else if (p < 2.0f) m_fWalkZ = (p - 1.0f) * length - length;
    if (m_nForm == 0) {
        // Each turn of the person takes a fifth of a half cycle, that is p from 0 to 0.2 and from
        // 1 to 1.2. On a course of 0.2 or less the figure turns only a quarter.
        const float c = length > 0.2f ? 180.0f : 90.0f;
        if (p <= 0.2f) m_fHeading = c * p * 5.0f;
        else if (p <= 1.0f) m_fHeading = c;
        else if (p <= 1.2f) m_fHeading = c - (p - 1.0f) * c * 5.0f;
        else m_fHeading = 0.0f;
        return;
    }
    // Vehicles start turning halfway out and turn back over p = 1.6 to 2. Up to p = 0.5 the
    // heading keeps the value it already had.
    if (p <= 0.5f) return;
    if (p <= 0.8f) m_fHeading = (p - 0.5f) * 599.4f;
    else if (p <= 1.6f) m_fHeading = 180.0f;
    else if (p <= 2.0f) m_fHeading = 180.0f - (p - 1.6f) * 450.0f;
}

void CGLMan::GetCarryPosition(float* x, float* y, float* z) {
    double px = 0.0, py = 0.0, pz = 0.0;
    // DrawCarriedLoad makes the same test; the two must stay alike, or the reported carry position
    // and the drawn load part.
    const bool drawnFigure = (m_bUseModel && m_pModel) || (m_pDxfData && m_pDxfData->HasDrawing()) || GetBmfModel();
    if (drawnFigure) {
        px = m_fBoxX, py = m_fBoxY, pz = m_fBoxZ;
    } else {
        FormAnchor(m_nForm, &px, &py, &pz);
        const double s = GetUniformScale();
        px *= s, py *= s, pz *= s;
        // The box offsets are added after the scaling, so they are plain lengths that do not grow
        // with the figure.
        if (m_nForm == 0) {
            pz += m_fBoxX;
            py += m_fBoxY;
            px -= m_fBoxZ;
        }
    }
    if (m_pLoad) pz += m_pLoad->GetLength() * 0.5;
    // The anchor faces +z while the course runs toward -z, hence the half turn on top of the
    // placement's rotation. With rotation 0, a forward reach of 1 comes out as z = -1.
    const double a = (m_fRotationY + 180.0) * kDegreeToRadian;
    *x = float(px * std::cos(a) + pz * std::sin(a));
    *y = float(py);
    *z = float(-px * std::sin(a) + pz * std::cos(a));
}

// ---- Course points -------------------------------------------------------------------------------

void CGLMan::UpdateCoursePoints() {
    // The points follow the placement on the CPU, so a run without drawing sees the same points.
    CVect3f start(0.0f, 0.0f, 0.0f);
    PointToWorld(start);
    m_start[0] = float(start.x), m_start[1] = float(start.y), m_start[2] = float(start.z);
    // Same local end point at which UpdatePose stands the waiting figure.
    CVect3f end(0.0f, 0.0f, -m_fLength);
    PointToWorld(end);
    m_farEnd[0] = float(end.x), m_farEnd[1] = float(end.y), m_farEnd[2] = float(end.z);
}

void CGLMan::GetPosition(float* x, float* y, float* z) {
    UpdateCoursePoints();
    *x = m_start[0], *y = m_start[1], *z = m_start[2];
}

void CGLMan::GetCenterPosition(float* x, float* y, float* z) { GetPosition(x, y, z); }

// Loads leave at the far end of the course, not at the placement point the other position getters
// report.
void CGLMan::GetExitPosition(float* x, float* y, float* z) {
    UpdateCoursePoints();
    *x = m_farEnd[0], *y = m_farEnd[1], *z = m_farEnd[2];
}

float CGLMan::GetWorldX() {
    UpdateCoursePoints();
    return m_start[0];
}

float CGLMan::GetWorldY() {
    UpdateCoursePoints();
    return m_start[1];
}

float CGLMan::GetWorldZ() {
    UpdateCoursePoints();
    return m_start[2];
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLMan::Draw(DrawingView* view, int showAll, int solid) {
    UpdatePose();
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    // The prologue leaves a matrix pushed even when nothing is to be drawn, so this early exit has
    // to pop it too.
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    glLoadName(GLuint(m_nNumber));
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        UpdateCoursePoints();
    }
    const float s = GetUniformScale();
    // The order matters: the walk is applied in the course's frame, before the heading turns it
    // and before the scale could stretch it.
    glTranslatef(-m_fWalkX, m_fWalkY, m_fWalkZ);
    glRotatef(-m_fHeading, 0.0f, 1.0f, 0.0f);
    glScalef(s, s, s);
    if (drawBody) DrawFigure(view, showAll, solid);
    if (drawChildren && m_pLoad) DrawCarriedLoad(view, showAll, solid);
    glPopMatrix();
}

void CGLMan::DrawFigure(DrawingView* view, int showAll, int solid) {
    // The first available source wins: figure model, DXF drawing, bitmap model, then the built-in
    // figure for the form.
    if (m_bUseModel && m_pModel) {
        m_pModel->DrawWithNumber(view, showAll, solid, m_nNumber);
        return;
    }
    if (m_pDxfData && m_pDxfData->HasDrawing()) {
        DrawModel(view, GetUniformScale(), GetUniformScale(), GetUniformScale());
        return;
    }
    if (CBmfGraphic* bmf = GetBmfModel()) {
        bmf->Draw(IsSelected());
        return;
    }
    if (m_nForm == 0) {
        DrawHumanFigure(this, view, showAll, solid, kCarryArm, kCarryForearm, 0, 0);
        return;
    }
    // The shift is kept inside its own matrix, so DrawCarriedLoad has to add it again for the
    // vehicle forms.
    glPushMatrix();
    glTranslatef(kVehicleShiftX, 0.0f, kVehicleShiftZ);
    switch (m_nForm) {
    case 2: DrawReachForklift(this, view, showAll, solid, 0, 1, 0.0f, 0.0f, 2.0f); break;
    case 3: DrawForklift(this, view, showAll, solid, 0, 1, 0.0f, 0.0f, 1.2f); break;
    case 4: DrawAGVModel(this, view, showAll, solid, 0, 1); break;
    default: DrawForklift(this, view, showAll, solid, 0, 1, 0.0f, 0.0f, 2.0f); break;
    }
    glPopMatrix();
}

void CGLMan::DrawCarriedLoad(DrawingView* view, int showAll, int solid) {
    const float s = GetUniformScale();
    glPushMatrix();
    // Undoes the figure's scale so that the load keeps its own size; a zero scale is skipped to
    // avoid the division. The anchor is therefore multiplied by the scale below.
    if (s != 0.0f) glScalef(1.0f / s, 1.0f / s, 1.0f / s);
    const bool drawnFigure = (m_bUseModel && m_pModel) || (m_pDxfData && m_pDxfData->HasDrawing()) || GetBmfModel();
    if (drawnFigure) {
        glTranslatef(m_fBoxX, m_fBoxY, m_fBoxZ);
    } else {
        double x = 0.0, y = 0.0, z = 0.0;
        FormAnchor(m_nForm, &x, &y, &z);
        if (m_nForm != 0) x += kVehicleShiftX, z += kVehicleShiftZ;
        glTranslated(x * s, y * s, z * s);
        // Along the hands: the box offset's x forward, y up, z across.
        if (m_nForm == 0) glTranslatef(-m_fBoxZ, m_fBoxY, m_fBoxX);
    }
    // Turns the load's x axis onto the figure's forward z axis, so the half length that follows
    // pushes it forward, as in GetCarryPosition.
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(m_pLoad->GetLength() * 0.5f, 0.0f, 0.0f);
    m_pLoad->Draw(view, showAll, solid);
    glPopMatrix();
}
