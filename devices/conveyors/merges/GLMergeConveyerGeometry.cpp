// The merge conveyor's geometry: the merge, stop and sensor points of its lines, where its entries
// and exit are (four connection points in world coordinates), aligning it to a partner through one
// of them, and the resize limits.
#include <algorithm>
#include <cmath>

#include "core/GeometryConstants.h"
#include "core/PlacementMatrix.h"
#include "devices/conveyors/BranchedConveyorDimensions.h"
#include "devices/conveyors/LocalPoints.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/loads/LoadSupport.h"

namespace {

// Keeps the lengths, offsets and world points that follow from the merge's dimensions and
// placement. UpdateGeometry derives the line offsets, while the four points are cached in
// m_vPoints and recomputed on a query only when m_bModified is set. The element's origin is the
// merge point, with the main line along x. GetConnectionPoint also records which entry was asked
// for, and ComputeCurve later aligns the element through that entry, so the order of these two
// calls matters.
enum : int { kMainEntry = 0, kExit = 1, kBranchEntry = 2, kBranch2Entry = 3 };

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

} // namespace

// ---- Merge, stop and sensor points ----------------------------------------------------------------

float CGLMergeConveyer::LimitedBranchAngle(float angle) {
    // The negated test also sends a NaN to 1. The lower limit keeps the sine and tangent in
    // UpdateGeometry away from zero; 0.5 gives 1 and 120 gives 90. The stored angle is not
    // changed.
    if (!(angle >= 1.0f)) return 1.0f;
    return std::min(angle, 90.0f);
}

void CGLMergeConveyer::UpdateGeometry() {
    m_fMergeX = m_fStartLength;
    m_fBranchMergeX = m_fBranchLength;
    m_fBranch2MergeX = m_fBranchLength2;
    m_fLength = m_fStartLength + m_fEndLength;
    const float a = 3.141592f * LimitedBranchAngle(m_fBranchAngle) / 180.0f;
    const float w = m_fWidth / 2.0f;
    // The signed distance from the merge point back to where the lines begin to overlap, negative
    // because it lies before that point. With width 1 it is about -0.5 at 90 degrees and about
    // -1.21 at 45 degrees, so a sharper angle needs more room.
    const float d = -(w / std::tan(a) + w / std::sin(a));
    m_fClearance = m_fBranchClearance = d;
    const float stop[3] = {m_fMainStopPosition, m_fBranchStopPosition, m_fBranch2StopPosition};
    const float sensor[3] = {m_fMainSensorPosition, m_fBranchSensorPosition, m_fBranch2SensorPosition};
    for (int l = 0; l < 3; ++l) {
        // Stop positions count forward from the clearance point, and the sensor is held at or
        // behind the stop. With d = -0.5, a stop of 0.1 and a sensor of -0.2 give offsets -0.4 and
        // -0.7; a sensor of 0.3 would give -0.4. A stop of 0.5 or more would reach the merge
        // point, so both offsets fall back to d.
        if (stop[l] < -d) {
            m_fStopOffset[l] = d + stop[l];
            m_fSensorOffset[l] = d + (sensor[l] < stop[l] ? sensor[l] : stop[l]);
        } else {
            m_fStopOffset[l] = m_fSensorOffset[l] = d;
        }
    }
}

// ---- Connection points ----------------------------------------------------------------------------

void CGLMergeConveyer::ComputeConnectionPoints(DrawingView* view) {
    // The drawing transform from the placement chain, also without a graphics context.
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    // The direction from the merge point out to a branch entry. For a right branch of length 2 at
    // 30 degrees this is 150 degrees, which puts the entry at about x = -1.73, z = 1.
    const float a = 3.141592f * (180.0f - LimitedBranchAngle(m_fBranchAngle)) / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    // The element frame's origin is the merge point on the main line's centre line.
    const float local[4][3] = {
        {-m_fStartLength, m_fHeight, 0.0f},
        {m_fEndLength, m_fHeight, 0.0f},
        {m_fBranchLength * c, m_fHeight, (m_nLayout == kLeft ? -1.0f : 1.0f) * m_fBranchLength * s},
        {m_fBranchLength2 * c, m_fHeight, -m_fBranchLength2 * s},
    };
    // All four points are filled in every layout; GetConnectionPoint keeps the second branch entry
    // from being handed out unless the merge is a triple.
    LocalPointsToWorld(m_localFrame, local, m_vPoints);
}

void CGLMergeConveyer::RefreshConnectionPoints() {
    // Repeated queries cost nothing until something sets the flag again. It is cleared before the
    // computation, so a query arriving meanwhile returns at once instead of starting another one.
    if (!m_bModified) return;
    m_bModified = 0;
    ComputeConnectionPoints(nullptr);
}

// Moves the cached world points without a recomputation and leaves m_bModified alone. If the flag
// is already set, the next query replaces the shifted values.
void CGLMergeConveyer::ShiftBoundingBox(float dx, float dy, float dz) {
    for (float* p : m_vPoints) p[0] += dx, p[1] += dy, p[2] += dz;
}

// The position given is the main entry, not the middle of the element.
void CGLMergeConveyer::GetCenterPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kMainEntry], x, y, z);
}

void CGLMergeConveyer::GetExitPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kExit], x, y, z);
}

float CGLMergeConveyer::GetWorldX() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][0];
}

float CGLMergeConveyer::GetWorldY() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][1];
}

float CGLMergeConveyer::GetWorldZ() {
    RefreshConnectionPoints();
    return m_vPoints[kExit][2];
}

BOOL CGLMergeConveyer::GetConnectionPoint(int kind, float* x, float* y, float* z) {
    // Recorded before the range check, so even a refused kind replaces the earlier choice that
    // ComputeCurve reads.
    m_nPickedPart = kind;
    // A merge with one branch has no second branch entry.
    if (kind < 0 || kind > (m_nLayout == kTriple ? 2 : 1)) return 0;
    RefreshConnectionPoints();
    // Kinds number the entries only, whereas the exit sits at index 1 of the points. Kind 1
    // therefore maps to index 2 and kind 2 to index 3.
    static const int kPoints[3] = {kMainEntry, kBranchEntry, kBranch2Entry};
    Copy3(m_vPoints[kPoints[kind]], x, y, z);
    return 1;
}

void CGLMergeConveyer::GetEntryPosition(int j, float* x, float* y, float* z) {
    if (!GetConnectionPoint(j, x, y, z)) CGLElement::GetEntryPosition(j, x, y, z);
}

BOOL CGLMergeConveyer::GetPositionFor(int kind, float* x, float* y, float* z) {
    // Asked without an element (kind 0): the exit.
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

// ---- Placement ------------------------------------------------------------------------------------

int CGLMergeConveyer::ComputeCurve(int mode, float angle, float* x, float* z, float refX, float refZ) {
    // The offsets to x and z use the angle as passed in, which is the heading of the line being
    // aligned, not the element's adjusted rotation. A right merge at 30 degrees joined through its
    // branch at heading 90 is turned to 60, while x and z lie one branch length back along heading
    // 90.
    const double a = DegreesToRadians(angle);
    if (mode == 1) m_nPickedPart = 0;
    float adjusted = angle;
    if (mode == 0) {
        // Aligned through an entry: the branch entries turn the element by the branch angle.
        if (m_nPickedPart == 1)
            adjusted = m_nLayout == kLeft ? angle + m_fBranchAngle : angle - m_fBranchAngle;
        else if (m_nPickedPart == 2 && m_nLayout == kTriple)
            adjusted = angle + m_fBranchAngle;
        const float length = m_nPickedPart == 0                              ? m_fStartLength
                             : (m_nPickedPart == 2 && m_nLayout == kTriple) ? m_fBranchLength2
                                                                             : m_fBranchLength;
        *x = float(refX - std::cos(a) * length);
        *z = float(refZ + std::sin(a) * length);
    } else {
        *x = float(refX + std::cos(a) * m_fEndLength);
        *z = float(refZ - std::sin(a) * m_fEndLength);
    }
    // A grouped element keeps its placement, but x and z are still returned. The reference point
    // becomes the element's own position, since its origin is the merge point.
    if (!IsGrouped()) {
        SetXZ(refX, refZ);
        SetYRotation(adjusted);
    }
    return 1;
}

// ---- Resizing -------------------------------------------------------------------------------------

float CGLMergeConveyer::GetDimensionForKind(int kind, int which) {
    return BranchedDimensionLimit(*this, kind, which, m_fWidth, m_fLength, {90.0f, true});
}

// The which and kind arguments come in the opposite order from GetDimensionForKind, and both are
// int, so a swapped call would still compile.
float CGLMergeConveyer::GetDimensionForKind2(int which, int kind, float value) {
    float* field = BranchedDimensionField(
        kind, {&m_fStartLength, &m_fEndLength, &m_fBranchLength, &m_fBranchAngle, &m_fBranchLength2});
    return ExchangeBranchedDimension(*this, which, kind, value, field);
}
