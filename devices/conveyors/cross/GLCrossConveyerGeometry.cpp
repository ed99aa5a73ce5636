// Where the cross conveyors' entries and exits are (six connection points in world coordinates),
// placing a crossing by one of its arm ends, the resize limits, and connecting through a new
// straight conveyor.
#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "core/GeometryConstants.h"
#include "core/GeometryUtil.h"
#include "core/PlacementMatrix.h"
#include "devices/conveyors/LocalPoints.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/loads/LoadSupport.h"

namespace {

// Keeps the crossing's connection points in world coordinates and answers the queries for them.
// Changes elsewhere set m_bModified, and the next query recomputes the points once from the
// placement frame and the arm lengths. A query by kind also leaves its kind in m_nQueriedPort,
// which the following ComputeCurve reads to pick the main or the crossing line and PlaceByEnd then
// resets. A link to another device starts at the exit point and runs to the point the other device
// answers.
enum : int { kEntry = 0, kExit = 1, kSecondEntry = 2, kSecondExit = 3, kSpareEntry = 4, kSpareExit = 5 };

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

} // namespace

// ---- Connection points ----------------------------------------------------------------------------

void CGLCrossConveyer::ComputeConnectionPoints(DrawingView* view) {
    // The drawing transform from the placement chain, also without a graphics context.
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    const float halfLength = m_fLength * 0.5f, halfBranch = m_fBranchLength * 0.5f;
    const LaneRoles r = GetLaneRoles();
    // The crossing: merge 2 at +z, branch 1 at +x; the head-on crossing: merge 2 at +x, branch 1
    // at +z.
    const bool headOn = r.entry2 == 1;
    // The rows stand in the order of the index constants above, from kEntry to kSecondExit. Both
    // forms share the first and last row, the entry at -x and the second exit at -z. With a length
    // of 4 and a branch length of 2 these lie at x = -2 and z = -1 from the crossing centre.
    const float local[4][3] = {
        {-halfLength, m_fHeight, 0.0f},
        {headOn ? 0.0f : halfLength, m_fHeight, headOn ? halfBranch : 0.0f},
        {headOn ? halfLength : 0.0f, m_fHeight, headOn ? 0.0f : halfBranch},
        {0.0f, m_fHeight, -halfBranch},
    };
    LocalPointsToWorld(m_localFrame, local, m_vPoints);
}

// Code that changes a dimension has to set m_bModified, as ApplyProperties does, or the queries go
// on answering the old points.
void CGLCrossConveyer::RefreshConnectionPoints() {
    if (!m_bModified) return;
    m_bModified = 0;
    ComputeConnectionPoints(nullptr);
}

// Moves the stored points along with a pure translation, without a recomputation. It leaves
// m_bModified alone, so a pending recomputation still replaces the shifted values.
void CGLCrossConveyer::ShiftBoundingBox(float dx, float dy, float dz) {
    for (float* p : m_vPoints) p[0] += dx, p[1] += dy, p[2] += dz;
}

// Answers the main entry, not the middle of the crossing; callers use it as the point where a
// feeding conveyor ends.
void CGLCrossConveyer::GetCenterPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kEntry], x, y, z);
}

void CGLCrossConveyer::GetExitPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kExit], x, y, z);
}

float CGLCrossConveyer::GetWorldX() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][0];
}

float CGLCrossConveyer::GetWorldY() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][1];
}

float CGLCrossConveyer::GetWorldZ() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][2];
}

BOOL CGLCrossConveyer::AnswerPointOfKind(int kind, const int points[3], float* x, float* y, float* z) {
    // The kind is stored before the range check, so a refused query changes it too. On refusal x,
    // y and z stay untouched.
    m_nQueriedPort = kind;
    if (kind < 0 || kind > 2) return 0;
    RefreshConnectionPoints();
    Copy3(m_vPoints[points[kind]], x, y, z);
    return 1;
}

BOOL CGLCrossConveyer::GetConnectionPoint(int kind, float* x, float* y, float* z) {
    static const int kPoints[3] = {kEntry, kSecondEntry, kSpareEntry};
    return AnswerPointOfKind(kind, kPoints, x, y, z);
}

BOOL CGLCrossConveyer::GetPositionFor(int kind, float* x, float* y, float* z) {
    static const int kPoints[3] = {kExit, kSecondExit, kSpareExit};
    return AnswerPointOfKind(kind, kPoints, x, y, z);
}

// ---- Placement ------------------------------------------------------------------------------------

int CGLCrossConveyer::ComputeCurve(int end, float angle, float* x, float* z, float px, float pz) {
    // For the crossing line the given angle is that of the branch arm, so the body's own rotation
    // is 90 degrees less: an arm at 90 degrees gives a body at 0.
    float adjusted = angle;
    float half = m_fLength * 0.5f;
    if (m_nQueriedPort == 1) {
        // The crossing line's connection was asked last.
        adjusted = angle - 90.0f;
        half = m_fBranchLength * 0.5f;
    }
    return PlaceByEnd(end, angle, adjusted, half, x, z, px, pz);
}

// The point (px, pz) is the crossing centre and x, z receive the arm end. With px = 10, half = 2
// and an angle of 0, end 0 gives x = 8 and the other end x = 12. The unadjusted angle serves for
// the arm, the adjusted one for the body.
int CGLCrossConveyer::PlaceByEnd(int end, float angle, float adjusted, float half, float* x, float* z, float px,
                                 float pz) {
    const double a = DegreesToRadians(angle);
    if (end == 0) {
        *x = float(px - std::cos(a) * half);
        *z = float(pz + std::sin(a) * half);
    } else {
        *x = float(px + std::cos(a) * half);
        *z = float(pz - std::sin(a) * half);
    }
    m_nQueriedPort = 0;
    // A grouped crossing is not moved here, but the caller still gets the arm end.
    if (!IsGrouped()) {
        SetXZ(px, pz);
        SetYRotation(adjusted);
    }
    return 1;
}

// ---- Resizing -------------------------------------------------------------------------------------

float CGLCrossConveyer::GetDimensionForKind(int kind, int which) {
    // For these kinds, which = 0 asks for the lower limit and another value for the upper one.
    // Kinds 1 and 9 may not go below the width, the same rule ApplyProperties enforces on both
    // lengths.
    switch (kind) {
    case 1: return which == 0 ? m_fWidth : 50.0f;
    case 2: return which == 0 ? 0.1f : m_fLength;
    case 3: return which == 0 ? 0.1f : 10.0f;
    case 9: return which == 0 ? m_fWidth : 50.0f;
    default: return CGLElement::GetDimensionForKind(kind, which);
    }
}

// The arguments come in the order which, kind, the reverse of GetDimensionForKind. For kind 9,
// which = 0 reads the branch length and which = 1 stores value and returns 0.
float CGLCrossConveyer::GetDimensionForKind2(int which, int kind, float value) {
    if (kind == 9 && which == 0) return m_fBranchLength;
    if (kind == 9 && which == 1) {
        m_fBranchLength = value;
        return 0.0f;
    }
    return CGLElement::GetDimensionForKind2(which, kind, value);
}

// ---- Connecting through a straight conveyor -------------------------------------------------------

CGLElement* CGLCrossConveyer::ConnectThroughStraightConveyor(CGLElement* other) {
    // The new conveyor belongs to the document: without one nothing would own it.
    if (!other || !m_pDocument) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName("STRAIGHT_CONVEYER_", name);
    float sx, sy, sz, ex, ey, ez;
    GetExitPosition(&sx, &sy, &sz);
    other->GetCenterPosition(&ex, &ey, &ez);
    auto* conveyor = new CGLConveyer(this, sx, sy, sz, ex, ey, ez, name, number, m_pDocument);
    // The chain is linked in both directions, this crossing to the new conveyor to the other
    // device, so that each neighbour names the conveyor and not the far device.
    conveyor->SetNextDevice(other);
    conveyor->SetPreviousDevice(this);
    SetNextDevice(conveyor);
    other->SetPreviousDevice(conveyor);
    m_pDocument->AddNewElement(conveyor);
    conveyor->ChangeSpeed(GetSpeed());
    m_pDocument->RecordCreation(conveyor);
    return conveyor;
}
