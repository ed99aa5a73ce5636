// Placement of an element: angle rules of the setters, moves, the chain of frames through which
// local points and orientations become world values and back, and the group queries.
#include <algorithm>
#include <vector>

#include "core/AxisRotation.h"
#include "core/CoordinateFrame.h"
#include "core/GLElement.h"
#include "core/GeometryUtil.h"

namespace {

// The element and each holder up to a top-level element or the last group: the group while an
// element is grouped, otherwise the carrier while the element is not drawn by itself. A holder
// already in the chain ends it, so a damaged model cannot loop.
std::vector<CGLElement*> FrameChain(CGLElement* element) {
    std::vector<CGLElement*> chain{element};
    for (CGLElement* e = element;;) {
        CGLElement* next = nullptr;
        if (e->IsGrouped())
            next = e->GetGroup();
        else if (!e->IsDrawable())
            next = e->GetParent();
        if (!next || std::find(chain.begin(), chain.end(), next) != chain.end()) break;
        chain.push_back(next);
        e = next;
    }
    return chain;
}

void AppendOwnRotation(CAxisRotationList& list, CGLElement* e) {
    AppendXYZRotations(list, e->GetXRotation(), e->GetYRotation(), e->GetZRotation());
}

void AppendInverseRotation(CAxisRotationList& list, CGLElement* e) {
    AppendZYXRotations(list, -e->GetXRotation(), -e->GetYRotation(), -e->GetZRotation());
}

void Decompose(const CAxisRotationList& list, double* o1, double* o2, double* o3, double* o4,
               double* o5, double* o6) {
    DecomposeRotation(MatrixFromRotations(list), *o1, *o2, *o3, *o4, *o5, *o6);
}

// Adds a delta and takes one whole turn off a result beyond a full turn either way.
float AddWrappedOnce(float angle, float delta) {
    angle += delta;
    if (angle > 360.0f)
        angle -= 360.0f;
    else if (angle < -360.0f)
        angle += 360.0f;
    return angle;
}

} // namespace

// ---- Setters and moves ---------------------------------------------------------------------------

void CGLElement::SetXRotation(float angle) { m_fRotationX = NormalizeAngle180(angle); }
void CGLElement::SetYRotation(float angle) { m_fRotationY = NormalizeAngle180(angle); }
void CGLElement::SetZRotation(float angle) { m_fRotationZ = NormalizeAngle180(angle); }

void CGLElement::RotateBy(float dx, float dy, float dz) {
    if (m_bGrouped) return;
    m_fRotationX = AddWrappedOnce(m_fRotationX, dx);
    m_fRotationY = AddWrappedOnce(m_fRotationY, dy);
    m_fRotationZ = AddWrappedOnce(m_fRotationZ, dz);
}

void CGLElement::ShiftBoundingBox(float dx, float dy, float dz) {
    const float d[3] = {dx, dy, dz};
    for (int i = 0; i < 6; ++i) m_aSegment0[i] += d[i % 3];
}

// ---- Points --------------------------------------------------------------------------------------

void CGLElement::PointFromParent(CVect3f& p) {
    CCoordinateFrame frame;
    frame.SetPlacement(CVect3f(m_fPositionX, m_fPositionY, m_fPositionZ),
                       CVect3f(m_fRotationX, m_fRotationY, m_fRotationZ));
    frame.FromParent(p);
}

void CGLElement::PointToWorld(CVect3f& p) {
    CCoordinateFrame frame;
    frame.SetPlacement(CVect3f(m_fPositionX, m_fPositionY, m_fPositionZ),
                       CVect3f(m_fRotationX, m_fRotationY, m_fRotationZ));
    frame.ToParent(p);
    if (IsGrouped()) {
        if (CGLElement* group = GetGroup()) group->PointToWorld(p);
    } else if (!IsDrawable()) {
        if (CGLElement* parent = GetParent()) parent->ChildPointToWorld(p, this);
    }
}

// From the top of the chain down to the element's holder: each holder brings the point into the
// frame in which the next lower element is placed.
static void ChainPointFromWorld(const std::vector<CGLElement*>& chain, CVect3f& p) {
    for (size_t i = chain.size() - 1; i > 0; --i) {
        CGLElement* holder = chain[i];
        CGLElement* lower = chain[i - 1];
        if (lower->IsGrouped())
            holder->PointFromParent(p);
        else
            holder->ChildPointFromParent(p, lower);
    }
}

void CGLElement::WorldPointToLocal(CVect3f& p) {
    if (!IsGrouped() && IsDrawable()) {
        PointFromParent(p);
        return;
    }
    ChainPointFromWorld(FrameChain(this), p);
    PointFromParent(p);
}

void CGLElement::WorldPointToLocal2(CVect3f& p, int arg) {
    if (!IsGrouped() && IsDrawable()) {
        ChildPointFromParent2(p, arg);
        return;
    }
    ChainPointFromWorld(FrameChain(this), p);
    ChildPointFromParent2(p, arg);
}

void CGLElement::GetWorldPosition(float* x, float* y, float* z) {
    // A carrier asleep with this element on it (a conveyor cruising) brings it up to date first.
    if (CGLElement* parent = GetParent(); parent && parent->IsAsleep()) parent->WakeUp();
    CVect3f p(m_fPositionX, m_fPositionY, m_fPositionZ);
    if (IsGrouped() && GetGroup()) {
        GetGroup()->PointToWorld(p);
    } else if (!IsDrawable() && GetParent()) {
        GetParent()->ChildPointToWorld(p, this);
    } else {
        *x = m_fPositionX;
        *y = m_fPositionY;
        *z = m_fPositionZ;
        return;
    }
    *x = float(p.x);
    *y = float(p.y);
    *z = float(p.z);
}

// Offset + position, taken through the group's frame while grouped.
static CVect3f WorldOffsetPoint(CGLElement* e, float ox, float oy, float oz) {
    CVect3f p(ox, oy, oz);
    if (e->IsGrouped() && e->GetGroup()) e->GetGroup()->PointToWorld(p);
    return p;
}

float CGLElement::GetWorldX() {
    if (!IsGrouped()) return m_fOffsetX + m_fPositionX;
    return float(WorldOffsetPoint(this, m_fOffsetX + m_fPositionX, m_fOffsetY + m_fPositionY, m_fOffsetZ + m_fPositionZ).x);
}

float CGLElement::GetWorldY() {
    if (!IsGrouped()) return m_fOffsetY + m_fPositionY;
    return float(WorldOffsetPoint(this, m_fOffsetX + m_fPositionX, m_fOffsetY + m_fPositionY, m_fOffsetZ + m_fPositionZ).y);
}

float CGLElement::GetWorldZ() {
    if (!IsGrouped()) return m_fOffsetZ + m_fPositionZ;
    return float(WorldOffsetPoint(this, m_fOffsetX + m_fPositionX, m_fOffsetY + m_fPositionY, m_fOffsetZ + m_fPositionZ).z);
}

// ---- Orientations --------------------------------------------------------------------------------

void CGLElement::LocalToWorldRotation(double ax, double ay, double az, double* o1, double* o2,
                                      double* o3, double* o4, double* o5, double* o6) {
    const std::vector<CGLElement*> chain = FrameChain(this);
    CAxisRotationList list{10};
    for (size_t i = chain.size() - 1; i > 0; --i) {
        AppendOwnRotation(list, chain[i]);
        if (!chain[i - 1]->IsGrouped()) chain[i]->AddChildRotationToWorld(&list, chain[i - 1]);
    }
    AppendOwnRotation(list, this);
    AppendXYZRotations(list, ax, ay, az);
    Decompose(list, o1, o2, o3, o4, o5, o6);
}

// Each element of the chain, from this one upwards, undoes its own rotation (after its hook for
// the child below); the given angles follow.
static void AppendChainFromWorld(const std::vector<CGLElement*>& chain, CAxisRotationList& list) {
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i > 0 && !chain[i - 1]->IsGrouped()) chain[i]->AddChildRotationFromWorld(&list, chain[i - 1]);
        AppendInverseRotation(list, chain[i]);
    }
}

void CGLElement::WorldToLocalRotation(double ax, double ay, double az, double* o1, double* o2,
                                      double* o3, double* o4, double* o5, double* o6) {
    CAxisRotationList list{10};
    AppendChainFromWorld(FrameChain(this), list);
    AppendXYZRotations(list, ax, ay, az);
    Decompose(list, o1, o2, o3, o4, o5, o6);
}

void CGLElement::WorldToLocalRotationFor(int part, double ax, double ay, double az, double* o1,
                                         double* o2, double* o3, double* o4, double* o5,
                                         double* o6) {
    CAxisRotationList list{10};
    AddPartRotation(&list, part);
    AppendChainFromWorld(FrameChain(this), list);
    AppendXYZRotations(list, ax, ay, az);
    Decompose(list, o1, o2, o3, o4, o5, o6);
}

// ---- Groups --------------------------------------------------------------------------------------

int CGLElement::QueryGroupState() {
    if (!IsGrouped() || !GetGroup()) return 0;
    return GetGroup()->QueryGroupState();
}
