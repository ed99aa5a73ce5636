// The decision-point conveyor's stored points (branch point, entry, exit and branch ends) worked out
// from its placement, the position queries, placing it from a picked point through one of its ends,
// and the resize limits.
#include <cmath>

#include "core/GeometryConstants.h"
#include "core/PlacementMatrix.h"
#include "devices/conveyors/BranchedConveyorDimensions.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

namespace {

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

} // namespace

// Splits the length evenly, so the branch point moves to the middle and any uneven split is lost:
// parts of 1 and 3 become 3 and 3 after SetLength(6).
void CGLDecisionPointConveyer::SetLength(float length) {
    m_fStartLength = m_fEndLength = length / 2.0f;
    m_fLength = length;
}

// The total is derived from the two parts and must equal their sum, because the straight main belt
// is drawn from -m_fStartLength over m_fLength.
void CGLDecisionPointConveyer::OnParametersLoaded() { m_fLength = m_fStartLength + m_fEndLength; }

// Works in the element's own frame: the branch point is the origin, the main line runs along +x
// and left is -z. With a branch angle of 90 and a branch length of 2, the first branch ends at z =
// 2, or at z = -2 in the left form.
void CGLDecisionPointConveyer::LocalPoint(int point, float out[3]) const {
    // The same limited angle as in ComputeDrawPieces, so the points stay on the ends of the drawn
    // belts.
    const double a = DegreesToRadians(LimitedBranchAngle(m_fBranchAngle));
    const float c = float(std::cos(a)), s = float(std::sin(a));
    float x = 0.0f, z = 0.0f;
    switch (point) {
    case kEntryPoint: x = -m_fStartLength; break;
    case kExitPoint:
        // The T form's main line turns left at the branch point, so its exit leaves the x axis: an
        // end length of 2 at 90 degrees gives x = 0, z = -2.
        if (m_nRightLeft == kFormT) {
            x = m_fEndLength * c;
            z = -m_fEndLength * s;
        } else {
            x = m_fEndLength;
        }
        break;
    case kBranchEnd1:
        x = m_fBranchLength * c;
        z = m_nRightLeft == kFormLeft ? -m_fBranchLength * s : m_fBranchLength * s;
        break;
    case kBranchEnd2:
        x = m_fBranchLength2 * c;
        z = -m_fBranchLength2 * s;
        break;
    default: break;  // the branch point
    }
    // The old origin lies on the main line's left edge.
    if (m_bOldOrigin) z += m_fWidth / 2.0f;
    out[0] = x;
    out[1] = m_fHeight;
    out[2] = z;
}

// Takes the current placement first, then carries each local point through it into m_vPoints.
void CGLDecisionPointConveyer::UpdateConnectionPoints() {
    CaptureElementWorldFrame(m_localFrame, this);
    for (int i = 0; i < kPointCount; ++i) {
        // Outside the Cross form this slot keeps its former content, so readers must test
        // IsCrossForm() first, as the queries below do.
        if (i == kBranchEnd2 && !IsCrossForm()) continue;
        float local[3];
        LocalPoint(i, local);
        m_localFrame.LocalToWorldF(local[0], local[1], local[2], m_vPoints[i][0], m_vPoints[i][1], m_vPoints[i][2]);
    }
}

// Recomputes the points on every call, so a query never returns a stale position. The pointer
// leads into m_vPoints, whose content the next update overwrites; callers copy it at once.
const float* CGLDecisionPointConveyer::Point(int point) {
    UpdateConnectionPoints();
    return m_vPoints[point];
}

// Moves only the stored points, not the placement. The shift lasts until the next
// UpdateConnectionPoints, which every query through Point() triggers.
void CGLDecisionPointConveyer::ShiftBoundingBox(float dx, float dy, float dz) {
    for (int i : {kEntryPoint, kExitPoint, kBranchEnd1, kBranchEnd2}) {
        m_vPoints[i][0] += dx;
        m_vPoints[i][1] += dy;
        m_vPoints[i][2] += dz;
    }
}

void CGLDecisionPointConveyer::GetPosition(float* x, float* y, float* z) { Copy3(Point(kBranchPoint), x, y, z); }

void CGLDecisionPointConveyer::GetExitPosition(float* x, float* y, float* z) { Copy3(Point(kExitPoint), x, y, z); }

// The "center" reported here is the entry end of the main line; the branch point comes from
// GetPosition.
void CGLDecisionPointConveyer::GetCenterPosition(float* x, float* y, float* z) {
    Copy3(Point(kEntryPoint), x, y, z);
}

float CGLDecisionPointConveyer::GetWorldX() { return Point(kExitPoint)[0]; }

float CGLDecisionPointConveyer::GetWorldY() { return Point(kExitPoint)[1]; }

float CGLDecisionPointConveyer::GetWorldZ() { return Point(kExitPoint)[2]; }

// An index without a branch, such as 1 outside the Cross form, gives zeros and returns 0.
int CGLDecisionPointConveyer::GetBranchEnd(int index, float* x, float* y, float* z) {
    if (index == 0) {
        Copy3(Point(kBranchEnd1), x, y, z);
        return 1;
    }
    if (index == 1 && IsCrossForm()) {
        Copy3(Point(kBranchEnd2), x, y, z);
        return 1;
    }
    *x = *y = *z = 0.0f;
    return 0;
}

// The null tests keep a null element from matching an unset branch device. Anything that is not a
// branch's next device gets the main exit.
void CGLDecisionPointConveyer::GetConnectionPosition(CGLElement* element, float* x, float* y, float* z) {
    if (element && element == m_pBranchNextDevice) Copy3(Point(kBranchEnd1), x, y, z);
    else if (element && IsCrossForm() && element == m_pBranchNextDevice2) Copy3(Point(kBranchEnd2), x, y, z);
    else Copy3(Point(kExitPoint), x, y, z);
}

// Remembers the index even when it is refused, because ComputeCurve later reads it to know which
// end is being joined. A refused index leaves x, y and z untouched.
BOOL CGLDecisionPointConveyer::GetPositionFor(int index, float* x, float* y, float* z) {
    m_nConnectionSelector = index;
    const int point = index == 0 ? kExitPoint : index == 1 ? kBranchEnd1 : index == 2 && IsCrossForm() ? kBranchEnd2 : -1;
    if (point < 0) return 0;
    Copy3(Point(point), x, y, z);
    return 1;
}

BOOL CGLDecisionPointConveyer::GetConnectionPoint(int index, float* x, float* y, float* z) {
    if (index != 0) return 0;
    Copy3(Point(kEntryPoint), x, y, z);
    return 1;
}

// Puts the branch point at (refX, refZ) and returns the chosen end in x and z. The heading is that
// of the arm leading to this end, not always the element's own. For the entry with heading 90,
// start length 2 and reference (5, 5), the result is (5, 7).
int CGLDecisionPointConveyer::ComputeCurve(int end, float heading, float* x, float* z, float refX, float refZ) {
    const double t = DegreesToRadians(heading);
    const float branchAngle = LimitedBranchAngle(m_fBranchAngle);
    float turned = heading;
    float length = m_fStartLength;
    if (end == 0) {
        m_nConnectionSelector = 0;
        *x = float(refX - length * std::cos(t));
        *z = float(refZ + length * std::sin(t));
    } else {
        if (m_nConnectionSelector == 1) {
            // The element's rotation is the arm's heading less the arm's own turn. A right branch
            // at 90 degrees with heading 0 needs a rotation of 90, since the branch then points to
            // 90 - 90 = 0.
            turned = m_nRightLeft == kFormLeft ? heading - branchAngle : heading + branchAngle;
            length = m_fBranchLength;
        } else if (m_nConnectionSelector == 2 && IsCrossForm()) {
            turned = heading - branchAngle;
            length = m_fBranchLength2;
        } else {
            if (m_nRightLeft == kFormT) turned = heading - branchAngle;
            length = m_fEndLength;
        }
        *x = float(refX + length * std::cos(t));
        *z = float(refZ - length * std::sin(t));
    }
    // A grouped element is not moved on its own, yet x and z are still filled in.
    if (!IsGrouped()) {
        SetXZ(refX, refZ);
        SetYRotation(turned);
    }
    return 1;
}

float CGLDecisionPointConveyer::GetDimensionForKind(int kind, int which) {
    return BranchedDimensionLimit(*this, kind, which, m_fWidth, m_fLength, {90.0f, true});
}

// Here the argument order is which, then kind, the reverse of GetDimensionForKind. A which of 0
// reads and 1 writes; other values go to the base class. Writing kind 1 passes through SetLength
// and so evens out both main-line parts.
float CGLDecisionPointConveyer::GetDimensionForKind2(int which, int kind, float value) {
    if (which != 0 && which != 1) return CGLElement::GetDimensionForKind2(which, kind, value);
    const bool read = which == 0;
    switch (kind) {
    case 1:
        if (read) return GetLength();
        SetLength(value);
        return 0.0f;
    case 2:
        if (read) return GetWidth();
        SetWidth(value);
        return 0.0f;
    case 3:
        if (read) return GetHeight();
        SetHeight(value);
        return 0.0f;
    default: break;
    }
    float* field = BranchedDimensionField(
        kind, {&m_fStartLength, &m_fEndLength, &m_fBranchLength, &m_fBranchAngle, &m_fBranchLength2});
    return ExchangeBranchedDimension(*this, which, kind, value, field);
}
