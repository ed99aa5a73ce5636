// Where the section conveyor's entries and exits are (six connection points in world coordinates,
// refreshed by the mode's updater) and placing a section by one of its connection points.
#include <cmath>

#include "core/GeometryConstants.h"
#include "core/PlacementMatrix.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/LoadSupport.h"

namespace {

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

// Which side a point lies on: -x, +x, +z, -z; none.
enum Side { kNone, kMinusX, kPlusX, kPlusZ, kMinusZ };

// The sides of the main entry, the first exit, side entry 1, side entry 2 and side exit 1 by mode.
const Side kPointSides[9][5] = {
    {kMinusX, kPlusX, kPlusZ, kNone, kMinusZ},   // cross 1
    {kMinusX, kPlusZ, kPlusX, kNone, kMinusZ},   // cross 2
    {kMinusX, kPlusX, kPlusZ, kNone, kNone},     // right merge
    {kMinusX, kPlusX, kMinusZ, kNone, kNone},    // left merge
    {kMinusX, kPlusZ, kPlusX, kNone, kNone},     // left-right merge
    {kMinusX, kPlusX, kPlusZ, kMinusZ, kNone},   // triple merge
    {kMinusX, kPlusX, kNone, kNone, kMinusZ},    // left branch
    {kMinusX, kPlusX, kNone, kNone, kPlusZ},     // right branch
    {kMinusX, kMinusZ, kNone, kNone, kPlusZ},    // T branch
};

} // namespace

// Returns false and leaves x and z untouched for a mode outside the table, a point beyond side
// exit 1, or a side the mode lacks. The point code indexes the table's columns directly, so the
// codes must keep the column order. Points on the z axis lie half the length from the centre too,
// not half the width: with m_fLength 4, side entry 1 of the right merge is at x 0, z 2.
bool CGLSectionConveyer::GetLocalPoint(int mode, int point, float* x, float* z) const {
    if (mode < 0 || mode >= kModeCount || point < kPointMainEntry || point > kPointSideExit1) return false;
    const float h = m_fLength * 0.5f;
    switch (kPointSides[mode][point]) {
    case kMinusX: *x = -h, *z = 0.0f; return true;
    case kPlusX: *x = h, *z = 0.0f; return true;
    case kPlusZ: *x = 0.0f, *z = h; return true;
    case kMinusZ: *x = 0.0f, *z = -h; return true;
    default: return false;
    }
}

// ---- Connection points ----------------------------------------------------------------------------

void CGLSectionConveyer::UpdatePoints(int mode, DrawingView* view) {
    // The drawing transform from the placement chain, also without a graphics context.
    CaptureElementMatrix(m_localFrame, this, GetViewCameraMatrices(view));
    // A point the mode lacks is not written, so its m_vPoints entry keeps what it held before.
    for (int p = kPointMainEntry; p <= kPointSideExit1; ++p) {
        float x = 0.0f, z = 0.0f;
        if (GetLocalPoint(mode, p, &x, &z))
            m_localFrame.LocalToWorldF(x, m_fHeight, z, m_vPoints[p][0], m_vPoints[p][1], m_vPoints[p][2]);
    }
}

void CGLSectionConveyer::UpdatePointsTBranch(DrawingView* view) { UpdatePoints(kTBranch, view); }
void CGLSectionConveyer::UpdatePointsLeftBranch(DrawingView* view) { UpdatePoints(kLeftBranch, view); }
void CGLSectionConveyer::UpdatePointsRightBranch(DrawingView* view) { UpdatePoints(kRightBranch, view); }
void CGLSectionConveyer::UpdatePointsCross1(DrawingView* view) { UpdatePoints(kCross1, view); }
void CGLSectionConveyer::UpdatePointsCross2(DrawingView* view) { UpdatePoints(kCross2, view); }
void CGLSectionConveyer::UpdatePointsRightMerge(DrawingView* view) { UpdatePoints(kRightMerge, view); }
void CGLSectionConveyer::UpdatePointsLeftMerge(DrawingView* view) { UpdatePoints(kLeftMerge, view); }
void CGLSectionConveyer::UpdatePointsLeftRightMerge(DrawingView* view) { UpdatePoints(kLeftRightMerge, view); }
void CGLSectionConveyer::UpdatePointsTripleMerge(DrawingView* view) { UpdatePoints(kTripleMerge, view); }

// The number comes from m_pMode, not from m_nForm, so a changed form shows here once ApplyMode has
// run. If there is still no mode after ApplyMode, the value -1 reaches the default case and the
// points stay as they are.
void CGLSectionConveyer::UpdatePointsForMode(DrawingView* view) {
    if (!m_pMode) ApplyMode();
    switch (m_pMode ? m_pMode->GetNumber() : -1) {
    case kCross1: UpdatePointsCross1(view); break;
    case kCross2: UpdatePointsCross2(view); break;
    case kRightMerge: UpdatePointsRightMerge(view); break;
    case kLeftMerge: UpdatePointsLeftMerge(view); break;
    case kLeftRightMerge: UpdatePointsLeftRightMerge(view); break;
    case kTripleMerge: UpdatePointsTripleMerge(view); break;
    case kLeftBranch: UpdatePointsLeftBranch(view); break;
    case kRightBranch: UpdatePointsRightBranch(view); break;
    case kTBranch: UpdatePointsTBranch(view); break;
    default: break;
    }
}

// m_bModified is the dirty flag of the cached points: the getters below call this first, and the
// points are worked out again only when the flag is set. Code that moves, resizes or reforms the
// section has to set it, or the getters go on returning the old positions.
void CGLSectionConveyer::RefreshConnectionPoints() {
    if (!m_bModified) return;
    m_bModified = 0;
    UpdatePointsForMode(nullptr);
}

// Moves the cached points by hand, including those the current mode does not use, and leaves
// m_bModified alone. If a refresh is still pending, the next getter recomputes the points and the
// shift made here is overwritten.
void CGLSectionConveyer::ShiftBoundingBox(float dx, float dy, float dz) {
    for (float* p : m_vPoints) p[0] += dx, p[1] += dy, p[2] += dz;
}

// The position handed out is the main entry, not the middle of the section.
void CGLSectionConveyer::GetCenterPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kPointMainEntry], x, y, z);
}

void CGLSectionConveyer::GetExitPosition(float* x, float* y, float* z) {
    RefreshConnectionPoints();
    Copy3(m_vPoints[kPointFirstExit], x, y, z);
}

// This and the two methods after it return the coordinates of the first exit, not those of the
// section's origin.
float CGLSectionConveyer::GetWorldX() {
    RefreshConnectionPoints();
    return m_vPoints[kPointFirstExit][0];
}

float CGLSectionConveyer::GetWorldY() {
    RefreshConnectionPoints();
    return m_vPoints[kPointFirstExit][1];
}

float CGLSectionConveyer::GetWorldZ() {
    RefreshConnectionPoints();
    return m_vPoints[kPointFirstExit][2];
}

// The kind is stored before it is checked, so a refused kind also changes m_nPickedPart.
// ComputeCurve reads that member to decide how to rotate the section, so the point has to be
// picked before the section is placed. On a return of 0 the output values are untouched.
BOOL CGLSectionConveyer::GetConnectionPoint(int kind, float* x, float* y, float* z) {
    m_nPickedPart = kind;
    static const int kPoints[3] = {kPointMainEntry, kPointSideEntry1, kPointSideEntry2};
    if (kind < 0 || kind > 2) return 0;
    RefreshConnectionPoints();
    Copy3(m_vPoints[kPoints[kind]], x, y, z);
    return 1;
}

// The exit counterpart of GetConnectionPoint. Both write the same m_nPickedPart, so the later of
// the two calls decides what ComputeCurve works with.
BOOL CGLSectionConveyer::GetPositionFor(int kind, float* x, float* y, float* z) {
    m_nPickedPart = kind;
    static const int kPoints[3] = {kPointFirstExit, kPointSideExit1, kPointSideExit2};
    if (kind < 0 || kind > 2) return 0;
    RefreshConnectionPoints();
    Copy3(m_vPoints[kPoints[kind]], x, y, z);
    return 1;
}

// ---- Placement ------------------------------------------------------------------------------------

int CGLSectionConveyer::ComputeCurve(int flag, float heading, float* a, float* b, float refA, float refB) {
    // The half-length offset below follows the heading as passed in; the quarter turns go into
    // adjusted and affect just the section's own rotation.
    const double t = DegreesToRadians(heading);
    float adjusted = heading;
    // Part 0 is the main entry, or the first exit when flag is set. The main entry lies on -x in
    // every mode and needs no turn. The first exit lies on +z in cross 2 and the left-right merge
    // and on -z in the T branch, so a quarter turn points it along the heading: 30 becomes 120 for
    // cross 2 and -60 for the T branch.
    if (m_nPickedPart == 0) {
        if ((m_nForm == kCross2 || m_nForm == kLeftRightMerge) && flag) adjusted += 90.0f;
        else if (m_nForm == kTBranch && flag) adjusted -= 90.0f;
    } else {
        // For a side part the section is turned until that side lies where the straight entry or
        // exit would be. The angles follow from kPointSides and must change with it: side entry 1
        // of cross 1 is on +z, and -90 brings it to the rear end, while side exit 1 on -z comes to
        // the front end with the same -90.
        switch (m_nForm) {
        case kCross1: adjusted -= 90.0f; break;
        // Side entry 1 of cross 2 is on +x, opposite the main entry, hence the half turn; its side
        // exit on -z needs a quarter.
        case kCross2: adjusted -= flag ? 90.0f : 180.0f; break;
        case kRightMerge: adjusted -= 90.0f; break;
        case kLeftMerge: adjusted += 90.0f; break;
        case kLeftRightMerge:
            if (!flag) adjusted -= 180.0f;
            break;
        case kTripleMerge:
            if (!flag) adjusted += m_nPickedPart == 1 ? -90.0f : 90.0f;
            break;
        case kLeftBranch:
            if (flag && m_nPickedPart == 1) adjusted -= 90.0f;
            break;
        case kRightBranch:
            if (flag && m_nPickedPart == 1) adjusted += 90.0f;
            break;
        case kTBranch:
            if (flag) adjusted += 90.0f;
            break;
        default: break;
        }
    }
    const float half = m_fLength * 0.5f;
    // The results are the point half a length from the reference, ahead of it for an exit and
    // behind it for an entry. With length 4, heading 0 and reference (10, 5), an exit gives (12,
    // 5) and an entry (8, 5). At heading 90 the exit gives (10, 3), since a positive heading runs
    // towards -z.
    if (flag) {
        *a = float(refA + std::cos(t) * half);
        *b = float(refB - std::sin(t) * half);
    } else {
        *a = float(refA - std::cos(t) * half);
        *b = float(refB + std::sin(t) * half);
    }
    // A grouped section still gets its point returned in a and b, but its own position and
    // rotation are left alone.
    if (!IsGrouped()) {
        SetXZ(refA, refB);
        SetYRotation(adjusted);
    }
    return 1;
}
