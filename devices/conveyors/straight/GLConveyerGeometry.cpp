// Where the straight conveyor's entry and exit are, where its loads stand in the world, how points
// turn between the world and the conveyor's frame, placing the conveyor by one end, and turning it
// end for end.
#include <cmath>

#include "core/CoordinateFrame.h"
#include "core/GeometryConstants.h"
#include "core/GeometryUtil.h"
#include "core/PlacementMatrix.h"
#include "core/Vect3f.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/LoadSupport.h"

namespace {

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

} // namespace

// ---- End points -----------------------------------------------------------------------------------

void CGLConveyer::UpdateEndPoints(DrawingView* view) {
    // The drawing transform of the conveyor, computed from its placement chain: the same matrix
    // the view holds while the conveyor is drawn, also without a graphics context.
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));

    const float halfLength = m_fLength / 2.0f;
    const float s = m_fWidth * kSideOffsetFactor;
    auto toWorld = [this](float x, float y, float z, float out[3]) {
        m_localFrame.LocalToWorldF(x, y, z, out[0], out[1], out[2]);
    };
    switch (m_nEntryDirection) {
    case 1:
    case 2:
        toWorld(s - halfLength, m_fHeight, m_nEntryDirection == 1 ? -s : s, m_vEntryPoint);
        toWorld(s - halfLength, m_fHeight, 0.0f, m_vEntryReference);
        break;
    default:
        toWorld(-halfLength, m_fHeight, 0.0f, m_vEntryPoint);
        toWorld(0.0f, 0.0f, 0.0f, m_vEntryReference);
        break;
    }
    switch (m_nExitDirection) {
    case 1:
    case 2:
        toWorld(halfLength - s, m_fHeight, m_nExitDirection == 1 ? s : -s, m_vExitPoint);
        toWorld(halfLength - s, m_fHeight, 0.0f, m_vSideExitPoint);
        break;
    default:
        toWorld(halfLength, m_fHeight, 0.0f, m_vExitPoint);
        break;
    }
}

void CGLConveyer::RefreshEndPoints(DrawingView* view) {
    if (!m_bModified) return;
    m_bModified = 0;
    UpdateEndPoints(view);
}

// ---- Coordinate queries ---------------------------------------------------------------------------

void CGLConveyer::GetPosition(float* x, float* y, float* z) {
    RefreshEndPoints(nullptr);
    Copy3(m_vEntryReference, x, y, z);
}

void CGLConveyer::GetEntryPosition(int /*j*/, float* x, float* y, float* z) {
    RefreshEndPoints(nullptr);
    Copy3(m_nExitDirection == 1 || m_nExitDirection == 2 ? m_vSideExitPoint : m_vEntryReference, x, y, z);
}

void CGLConveyer::GetExitPosition(float* x, float* y, float* z) {
    RefreshEndPoints(nullptr);
    Copy3(m_vExitPoint, x, y, z);
}

void CGLConveyer::GetCenterPosition(float* x, float* y, float* z) {
    RefreshEndPoints(nullptr);
    Copy3(m_vEntryPoint, x, y, z);
}

BOOL CGLConveyer::GetPositionFor(int kind, float* x, float* y, float* z) {
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

BOOL CGLConveyer::GetConnectionPoint(int index, float* x, float* y, float* z) {
    if (index != 0) return 0;
    GetCenterPosition(x, y, z);
    return 1;
}

float CGLConveyer::GetWorldX() {
    RefreshEndPoints(nullptr);
    return m_vExitPoint[0];
}

float CGLConveyer::GetWorldY() {
    RefreshEndPoints(nullptr);
    return m_vExitPoint[1];
}

float CGLConveyer::GetWorldZ() {
    RefreshEndPoints(nullptr);
    return m_vExitPoint[2];
}

void CGLConveyer::GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) {
    CatchUpLoads();
    RefreshEndPoints(nullptr);
    m_localFrame.LocalToWorldF(load->GetX() - m_fLength / 2.0f, load->GetY() + m_fHeight + kLoadRaise,
                               load->GetZ(), *x, *y, *z);
}

// One load length further towards the exit side, in world x or z by the exit direction.
void CGLConveyer::GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) {
    GetLoadPositionFor(load, x, y, z);
    const float length = load->GetLength();
    switch (m_nExitDirection) {
    case 1: *z += length; break;
    case 2: *z -= length; break;
    default: *x += length; break;
    }
}

// One load length the other way.
void CGLConveyer::GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) {
    GetLoadPositionFor(load, x, y, z);
    const float length = load->GetLength();
    switch (m_nExitDirection) {
    case 1: *z -= length; break;
    case 2: *z += length; break;
    default: *x -= length; break;
    }
}

// A point of one of the loads' coordinates (from the entry end, on the raised surface) into the
// world.
int CGLConveyer::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    CatchUpLoads();
    if (!child || !m_lstChildren.Find(child)) return 0;
    p = p.Add(CVect3f(-m_fLength / 2.0f, m_fHeight + kLoadRaise, 0.0f));
    PointToWorld(p);
    return 1;
}

// A point of the frame the conveyor stands in into the conveyor's own frame (also for its loads).
int CGLConveyer::ChildPointFromParent(CVect3f& p, CGLElement* child) {
    CatchUpLoads();
    if (child && !m_lstChildren.Find(child)) return 0;
    PointFromParent(p);
    return 1;
}

// ---- Placing by one end ---------------------------------------------------------------------------

int CGLConveyer::ComputeCurve(int side, float angle, float* x, float* z, float otherX, float otherZ) {
    const double a = DegreesToRadians(angle);
    const double dx = m_fLength * std::cos(a) / 2.0;
    const double dz = m_fLength * std::sin(a) / 2.0;
    if (side == 0) {
        // The exit end stays at the reference.
        *x = float(otherX - dx);
        *z = float(otherZ + dz);
    } else {
        // The entry end stays at the reference.
        *x = float(otherX + dx);
        *z = float(otherZ - dz);
    }
    if (!IsGrouped()) {
        SetXZ(*x, *z);
        SetYRotation(angle);
    }
    return 1;
}

// ---- Reversal -------------------------------------------------------------------------------------

void CGLConveyer::SetReversed(int flag) {
    if (flag == m_bReversed) return;
    WakeUp();
    m_bModified = 1;
    m_bReversed = flag;
    SetYRotation(NormalizeAngle180(m_fRotationY + 180.0f));
    SetZRotation(NormalizeAngle180(-m_fRotationZ));
    // The loads stay where they are in the world: measured from the new entry end, in the new
    // order from the front.
    CObList reversed{10};
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        load->SetX(m_fLength - load->GetX());
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + 180.0f));
        reversed.AddHead(load);
    }
    m_lstChildren.RemoveAll();
    m_lstChildren.AddTail(reversed);
}
