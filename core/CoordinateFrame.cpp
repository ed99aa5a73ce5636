/*
 * Moves points in place between a frame and its parent, using one placement and a list of extra
 * steps. ToParent applies the steps and then the placement; FromParent undoes them in the opposite
 * order. Rotation steps borrow the process-wide global basis, so transforms with such steps must
 * not run at the same time on several threads. The global frame is a single static object that
 * must be reset before it can be placed again.
 */
#include "core/CoordinateFrame.h"

#include <cmath>

#include "core/GeometryConstants.h"
#include "core/GlobalBasis.h"

namespace {

// Leaves the basis reset, so a rotation the caller had set there before is not restored.
void TurnByGlobalBasis(double degrees, const CVect3f& axis, CVect3f& v) {
    SetGlobalBasisRotation(degrees, axis);
    v.ApplyGlobalBasis();
    ResetGlobalBasis();
}

CCoordinateFrame& GlobalFrame() {
    static CCoordinateFrame frame;
    return frame;
}

} // namespace

// A rotation step of 30 degrees sets the basis to -30 here, which turns the point by +30; the
// inverse sets +30.
void ApplyFrameStep(const CFrameStep& step, CVect3f& v) {
    if (step.m_nKind == CFrameStep::translation)
        v = v.Add(step.m_vVector);
    else if (step.m_nKind == CFrameStep::rotation)
        TurnByGlobalBasis(-step.m_dAngle, step.m_vVector, v);
}

void ApplyFrameStepInverse(const CFrameStep& step, CVect3f& v) {
    if (step.m_nKind == CFrameStep::translation)
        v = v.Subtract(step.m_vVector);
    else if (step.m_nKind == CFrameStep::rotation)
        TurnByGlobalBasis(step.m_dAngle, step.m_vVector, v);
}

CMatrix3f PlacementRotation(const CVect3f& rotation) {
    const double ax = DegreesToRadians(rotation.x);
    const double ay = DegreesToRadians(rotation.y);
    const double az = DegreesToRadians(rotation.z);
    const double cx = std::cos(ax), sx = std::sin(ax);
    const double cy = std::cos(ay), sy = std::sin(ay);
    const double cz = std::cos(az), sz = std::sin(az);
    const CMatrix3f rx(1, 0, 0, 0, cx, -sx, 0, sx, cx);
    const CMatrix3f ry(cy, 0, sy, 0, 1, 0, -sy, 0, cy);
    const CMatrix3f rz(cz, -sz, 0, sz, cz, 0, 0, 0, 1);
    // The rightmost factor acts on the point first, so the turn about z is applied before those
    // about y and x.
    return rx.Multiply(ry).Multiply(rz);
}

int CCoordinateFrame::SetPlacement(CVect3f position, CVect3f rotation) {
    if (m_bPlaced) return 0;
    m_vOrigin = position;
    m_matToParent = PlacementRotation(rotation);
    m_matToLocal = m_matToParent;
    // The transpose of a rotation matrix is its inverse. Both matrices must change together, or
    // FromParent no longer undoes ToParent.
    m_matToLocal.Transpose();
    m_bPlaced = 1;
    return 1;
}

CVect3f& CCoordinateFrame::ToParent(CVect3f& v) const {
    // With a translation added first and a rotation second, the point is turned and then moved.
    for (POSITION pos = m_listSteps.GetTailPosition(); pos;)
        ApplyFrameStep(m_listSteps.GetPrev(pos), v);
    v = m_matToParent.Transform(v).Add(m_vOrigin);
    return v;
}

CVect3f& CCoordinateFrame::FromParent(CVect3f& v) const {
    // The origin is given in the parent's axes, so it is subtracted before the rotation.
    v = m_matToLocal.Transform(v.Subtract(m_vOrigin));
    for (POSITION pos = m_listSteps.GetHeadPosition(); pos;)
        ApplyFrameStepInverse(m_listSteps.GetNext(pos), v);
    return v;
}

void CCoordinateFrame::AddTranslationStep(double x, double y, double z) {
    CFrameStep step;
    step.m_vVector = CVect3f(x, y, z);
    step.m_nKind = CFrameStep::translation;
    m_listSteps.AddTail(step);
}

void CCoordinateFrame::AddRotationStep(double degrees, double axisX, double axisY, double axisZ) {
    CFrameStep step;
    step.m_vVector = CVect3f(axisX, axisY, axisZ);
    step.m_dAngle = degrees;
    step.m_nKind = CFrameStep::rotation;
    m_listSteps.AddTail(step);
}

int SetGlobalFrame(CVect3f position, CVect3f rotation) {
    return GlobalFrame().SetPlacement(position, rotation);
}

void ResetGlobalFrame() {
    CCoordinateFrame& frame = GlobalFrame();
    // While this stays 1, SetGlobalFrame refuses with 0. The step list needs no clearing, as
    // nothing adds steps to this frame.
    frame.m_bPlaced = 0;
    frame.m_vOrigin = CVect3f();
    frame.m_matToLocal.SetScalar(1);
    frame.m_matToParent.SetScalar(1);
    ResetGlobalBasis();
}

CVect3f& GlobalToParent(CVect3f& v) { return GlobalFrame().ToParent(v); }
CVect3f& GlobalFromParent(CVect3f& v) { return GlobalFrame().FromParent(v); }
