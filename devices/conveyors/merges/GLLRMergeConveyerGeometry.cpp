// The left/right merge conveyor's ports (right entry, trunk exit, left entry), placing it from a
// picked point through one of them, and the resize limits.
#include <cmath>

#include "core/GeometryConstants.h"
#include "core/PlacementMatrix.h"
#include "devices/conveyors/BranchedConveyorDimensions.h"
#include "devices/conveyors/LocalPoints.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/loads/LoadSupport.h"

namespace {

// These values index m_vPoints and follow the row order of the table in ComputeConnectionPoints,
// so change both together.
enum : int { kRightEntry = 0, kExit = 1, kLeftEntry = 2 };

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

} // namespace

// The local origin is the merge point: the right entry lies on -x, the left entry on +x, and the
// trunk leaves along TrunkDirection. With a branch angle of 90 the direction is (0, 1), which puts
// the exit at x = 0, z = m_fTrunkLength.
void CGLLRMergeConveyer::ComputeConnectionPoints(DrawingView* view) {
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    float dx = 0.0f, dz = 0.0f;
    TrunkDirection(&dx, &dz);
    const float local[3][3] = {
        {-m_fStartLength, m_fHeight, 0.0f},
        {m_fTrunkLength * dx, m_fHeight, m_fTrunkLength * dz},
        {m_fEndLength, m_fHeight, 0.0f},
    };
    LocalPointsToWorld(m_localFrame, local, m_vPoints);
}

// Recomputes only when m_bModified is set, so code that changes a length, the height or the angle
// has to set that flag or the getters keep returning the old ports.
void CGLLRMergeConveyer::RefreshConnectionPoints() {
    if (!m_bModified) return;
    m_bModified = 0;
    ComputeConnectionPoints(nullptr);
}

void CGLLRMergeConveyer::ShiftBoundingBox(float dx, float dy, float dz) {
    for (float* p : m_vPoints) p[0] += dx, p[1] += dy, p[2] += dz;
}

void CGLLRMergeConveyer::GetCenterPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kRightEntry], x, y, z);
}

void CGLLRMergeConveyer::GetExitPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kExit], x, y, z);
}

float CGLLRMergeConveyer::GetWorldX() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][0];
}

float CGLLRMergeConveyer::GetWorldY() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][1];
}

float CGLLRMergeConveyer::GetWorldZ() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][2];
}

BOOL CGLLRMergeConveyer::GetPositionFor(int kind, float* x, float* y, float* z) {
    // Asked without an element (kind 0): the exit.
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

// Kind 0 is the right entry and kind 1 the left. The kind is remembered because ComputeCurve in
// mode 0 picks the arm by it; other kinds leave it and the outputs untouched.
BOOL CGLLRMergeConveyer::GetConnectionPoint(int kind, float* x, float* y, float* z) {
    if (kind != 0 && kind != 1) return 0;
    m_nQueriedPort = kind;
    RefreshConnectionPoints();
    Copy3(m_vPoints[kind == 0 ? kRightEntry : kLeftEntry], x, y, z);
    return 1;
}

// The reference point is where the merge point goes; x and z receive the port at the far end of
// the chosen arm. With mode 0, angle 0, right arm 2 and reference (0, 0), the right entry comes
// out at (-2, 0).
int CGLLRMergeConveyer::ComputeCurve(int mode, float angle, float* x, float* z, float refX, float refZ) {
    const double a = DegreesToRadians(angle);
    if (mode == 1) m_nQueriedPort = 0;
    float adjusted = angle;
    if (mode != 0) {
        // Turns the element so that its trunk, not its input line, points along the given angle.
        adjusted = angle - (m_fBranchAngle + 180.0f);
        *x = float(m_fTrunkLength * std::cos(a) + refX);
        *z = float(-m_fTrunkLength * std::sin(a) + refZ);
    } else {
        float length = m_fStartLength;
        if (m_nQueriedPort == 1) {
            // The left arm points along local +x, opposite to the right one, hence the half turn.
            adjusted = angle - 180.0f;
            length = m_fEndLength;
        }
        *x = float(-std::cos(a) * length + refX);
        *z = float(std::sin(a) * length + refZ);
    }
    // A grouped element gets its port computed but is not moved.
    if (!IsGrouped()) {
        SetXZ(refX, refZ);
        SetYRotation(adjusted);
    }
    return 1;
}

float CGLLRMergeConveyer::GetDimensionForKind(int kind, int which) {
    return BranchedDimensionLimit(*this, kind, which, m_fWidth, m_fLength, {170.0f, false});
}

float CGLLRMergeConveyer::GetDimensionForKind2(int which, int kind, float value) {
    float* field =
        BranchedDimensionField(kind, {&m_fStartLength, &m_fEndLength, &m_fTrunkLength, &m_fBranchAngle, nullptr});
    return ExchangeBranchedDimension(*this, which, kind, value, field);
}
