// The stairway's climb route along its chain, its chain neighbours and the footprint it registers on
// its floor's route planner.
//
// Every search and traversal along the chain visits each stairway at most once: a chain that loops
// back on itself (B -> C -> B) ends the walk at the first repeat.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/doc/KorvexDoc.h"
#include "worker/motion/GLStraightStairway.h"
#include "worker/motion/RoutePlanner.h"
#include "worker/motion/XYZPointForClimb.h"

namespace {

bool Seen(const std::vector<CGLStraightStairway*>& visited, CGLStraightStairway* s) {
    return std::find(visited.begin(), visited.end(), s) != visited.end();
}

// The height of a floor's level; an index outside the floors is brought to the first or last floor.
double FloorHeight(CKorvexDoc* doc, int floor) {
    if (!doc) return 0.0;
    const int count = doc->GetFloorCount();
    // Clamping needs at least one floor: with a count of 0 the upper bound would be -1, below the
    // lower one.
    if (count <= 0) return 0.0;
    return doc->GetFloorElevation(std::clamp(floor, 0, count - 1));
}

} // namespace

// ---- Chain neighbours ----------------------------------------------------------------------------

CGLStraightStairway* CGLStraightStairway::GetNextStairway() {
    // A neighbour of another device type gives null, so the chain ends there.
    auto* next = dynamic_cast<CGLStraightStairway*>(GetNextDevice());
    return next != this ? next : nullptr;
}

CGLStraightStairway* CGLStraightStairway::GetPreviousStairway() {
    auto* previous = dynamic_cast<CGLStraightStairway*>(GetPreviousDevice());
    return previous != this ? previous : nullptr;
}

// Only the position across the width decides; x and height play no part. With a width of 1.2, a
// local z of -0.7 is left, 0.7 is right, and anything between, edges included, is front. The
// answer depends on m_localFrame being up to date.
int CGLStraightStairway::ClassifySide(float x, float y, float z) {
    float lx = 0, ly = 0, lz = 0;
    m_localFrame.WorldToLocalF(x, y, z, lx, ly, lz);
    if (lz < -m_fWidth / 2.0f) return kLeft;
    if (lz > m_fWidth / 2.0f) return kRight;
    return kFront;
}

int CGLStraightStairway::GetNextStairwaySide() {
    CGLStraightStairway* next = GetNextStairway();
    if (!next) return kNoSide;
    float x = 0, y = 0, z = 0;
    next->GetCenterPosition(&x, &y, &z);
    return ClassifySide(x, y, z);
}

// Measured from where the previous stairway is left, while the next stairway's side is measured
// from its centre.
int CGLStraightStairway::GetPreviousStairwaySide() {
    CGLStraightStairway* previous = GetPreviousStairway();
    if (!previous) return kNoSide;
    float x = 0, y = 0, z = 0;
    previous->GetExitPosition(&x, &y, &z);
    return ClassifySide(x, y, z);
}

// Visits this stairway first, then the previous ones from near to far with direction 1, then the
// next ones with direction 0. Both walks share one visited list, so in a ring the second walk
// stops at whatever the first has already met. FindStairwayForFloor relies on this order to settle
// ties.
void CGLStraightStairway::ForEachInChain(const std::function<void(CGLStraightStairway*, int)>& visit) {
    Visited visited{this};
    visit(this, 0);
    for (CGLStraightStairway* s = GetPreviousStairway(); s && !Seen(visited, s); s = s->GetPreviousStairway()) {
        visited.push_back(s);
        visit(s, 1);
    }
    for (CGLStraightStairway* s = GetNextStairway(); s && !Seen(visited, s); s = s->GetNextStairway()) {
        visited.push_back(s);
        visit(s, 0);
    }
}

// ---- Ends and floors -----------------------------------------------------------------------------

CGLStraightStairway::FloorEnd CGLStraightStairway::ChooseEndForFloor(int floor) {
    // Picks the end where the chain can be entered or left. An end is joined when its landing
    // opens towards its neighbour. One joined end forces the other, however far it is from the
    // floor; with neither joined the nearer end wins, and a tie goes to the lower. Ends at 0 and 3
    // with a floor at 2 give distances 2 and 1, hence the upper end.
    const double fh = FloorHeight(m_pDocument, floor);
    const double dUp = std::fabs(m_fUpperEnd[1] - fh);
    const double dLow = std::fabs(m_fLowerEnd[1] - fh);
    const bool lowerJoined = m_bLowerLanding && GetPreviousStairwaySide() == m_nLowerMode;
    const bool upperJoined = m_bUpperLanding && GetNextStairwaySide() == m_nUpperMode;
    FloorEnd result;
    // A stairway joined at both ends is a middle link; callers must test usable before reading the
    // end or its height.
    if (lowerJoined && upperJoined) return result;
    const bool upper = lowerJoined || (!upperJoined && dUp < dLow);
    result.usable = true;
    result.end = upper ? kUpperEnd : kLowerEnd;
    result.y = upper ? m_fUpperEnd[1] : m_fLowerEnd[1];
    return result;
}

// Finds the free end in the whole chain whose height is closest to the floor. The stairway stays
// null when no end is usable, and the direction tells on which side of this stairway the result
// lies.
CGLStraightStairway::FloorStairway CGLStraightStairway::FindStairwayForFloor(int floor) {
    const double fh = FloorHeight(m_pDocument, floor);
    FloorStairway best;
    double bestDistance = 0.0;
    auto consider = [&](CGLStraightStairway* candidate, int direction) {
        const FloorEnd end = candidate->ChooseEndForFloor(floor);
        if (!end.usable) return;
        const double d = std::fabs(fh - end.y);
        // An equal distance does not replace the earlier find, so this stairway wins over its
        // neighbours. The first usable candidate is taken whatever its distance.
        if (best.stairway && d >= bestDistance) return;
        best.stairway = candidate;
        best.end = end.end;
        best.direction = direction;
        bestDistance = d;
    };
    ForEachInChain(consider);
    return best;
}

// ---- The climb route -----------------------------------------------------------------------------

int CGLStraightStairway::GetClimbRoute(int fromFloor, int toFloor, PointList& list, float v, float* x, float* y,
                                       float* z) {
    // Every stairway of the chain takes its frame from its placement as it stands now.
    ForEachInChain([](CGLStraightStairway* s, int) { s->ComputeEndPoints(); });
    // The points are added to the end of the caller's list, so the list should come in empty for
    // its head to be the start of this route. A result of 0 leaves x, y and z untouched.
    BuildClimbRoute(fromFloor, toFloor, list, v);
    if (list.IsEmpty() || !list.GetHead()) return 0;
    CXYZPointForClimb* first = list.RemoveHead();
    *x = float(first->m_dX);
    *y = float(first->m_dY);
    *z = float(first->m_dZ);
    // The list holds plain pointers, so the point taken off it is freed here; the remaining ones
    // stay in the list for the caller to free.
    delete first;
    return 1;
}

// Adds nothing when the floors are equal or the chain has no usable end. The route is built by the
// stairway nearest the starting floor, which need not be this one.
void CGLStraightStairway::BuildClimbRoute(int fromFloor, int toFloor, PointList& list, float v) {
    if (fromFloor == toFloor) return;
    const FloorStairway start = FindStairwayForFloor(fromFloor);
    if (start.stairway) start.stairway->RouteFromEndToFloor(start.end, toFloor, list, v);
}

void CGLStraightStairway::RouteFromEndToFloor(int startEnd, int floor, PointList& list, float v) {
    // Searched again from the starting stairway, because the direction must be relative to it and
    // not to the stairway that was asked for the route.
    const FloorStairway target = FindStairwayForFloor(floor);
    // When both floors resolve to the same end there is nothing to climb, and the list stays as it
    // was.
    if (!target.stairway || (target.stairway == this && target.end == startEnd)) return;
    AddExitPoint(list, startEnd, v);
    AddLandingPoint(list, startEnd, v);
    Visited visited;
    if (target.stairway == this) {
        // Within one stairway the two ends differ here, so starting at the lower one means going
        // up.
        TraverseToTarget(target.stairway, target.end, startEnd == kLowerEnd, list, v, visited);
    } else if (target.direction == 1) {
        // Direction 1 leads down through the previous stairways. Starting at the lower end, this
        // slope lies the wrong way and is skipped by crossing straight over; starting at the upper
        // end, it has to be walked down first. The other branch mirrors this for going up.
        if (startEnd == kLowerEnd)
            TransferToAdjacent(target.stairway, target.end, false, list, v, visited);
        else
            TraverseToTarget(target.stairway, target.end, false, list, v, visited);
    } else {
        if (startEnd == kUpperEnd)
            TransferToAdjacent(target.stairway, target.end, true, list, v, visited);
        else
            TraverseToTarget(target.stairway, target.end, true, list, v, visited);
    }
}

// Enters at the lower end when going up and at the upper end when going down, then hands over to
// the neighbour until the target is reached. Going up from A through B to C's upper end, A and B
// each add their slope and a transfer point, and C adds its slope, landing and exit.
void CGLStraightStairway::TraverseToTarget(CGLStraightStairway* target, int targetEnd, bool up, PointList& list,
                                           float v, Visited& visited) {
    // A repeat ends the route here and keeps the points added so far.
    if (Seen(visited, this)) return;
    visited.push_back(this);
    const int start = up ? kLowerEnd : kUpperEnd;
    AddLandingPoint(list, start, v);
    // The wanted end is the one just entered, so the route leaves without using the slope.
    if (this == target && targetEnd == start) {
        AddExitPoint(list, targetEnd, v);
        return;
    }
    AddSlopePoints(list, up, v);
    if (this != target) {
        TransferToAdjacent(target, targetEnd, up, list, v, visited);
        return;
    }
    AddLandingPoint(list, targetEnd, v);
    AddExitPoint(list, targetEnd, v);
}

// Together with TraverseToTarget this forms the recursion along the chain. Without a neighbour in
// that direction, the transfer point is the last one of the route.
void CGLStraightStairway::TransferToAdjacent(CGLStraightStairway* target, int targetEnd, bool up, PointList& list,
                                             float v, Visited& visited) {
    AddTransferPoint(list, up ? kUpperEnd : kLowerEnd, v);
    if (CGLStraightStairway* adjacent = up ? GetNextStairway() : GetPreviousStairway())
        adjacent->TraverseToTarget(target, targetEnd, up, list, v, visited);
}

// ---- Points --------------------------------------------------------------------------------------

void CGLStraightStairway::AddClimbPoint(PointList& list, double x, double y, double z, double horizontal,
                                        double vertical) {
    // Points are converted in single precision, as the walker's positions are kept.
    float wx = 0, wy = 0, wz = 0;
    m_localFrame.LocalToWorldF(x, y, z, wx, wy, wz);
    // Each point is allocated here and belongs to whoever empties the list.
    list.AddTail(new CXYZPointForClimb(wx, wy, wz, horizontal, vertical));
}

// The middle of the landing: L 4 and LL 1 give x = -2.5 at the lower end and 2.5 at the upper.
// Level walking uses 0.6 of v with no vertical part.
void CGLStraightStairway::AddLandingPoint(PointList& list, int end, float v) {
    const double along = (double(m_fLength) + m_fLandingLength) / 2.0;
    if (end == kLowerEnd)
        AddClimbPoint(list, -along, 0.0, 0.0, 0.6 * v, 0.0);
    else
        AddClimbPoint(list, along, m_fHeight, 0.0, 0.6 * v, 0.0);
}

// A point clear of the stairway on the landing's open side. With L 4 and LL 1, a front exit is at
// 3.5, half a landing past the edge at 3. A side exit is beside the landing's middle at a full W
// from the centre line, half a width past the edge.
void CGLStraightStairway::AddExitPoint(PointList& list, int end, float v) {
    const double L = m_fLength, LL = m_fLandingLength, W = m_fWidth;
    const bool landing = end == kLowerEnd ? m_bLowerLanding : m_bUpperLanding;
    const int mode = end == kLowerEnd ? m_nLowerMode : m_nUpperMode;
    double x = 0.0, z = 0.0;
    if (!landing) {
        x = L / 2.0 + LL;
    } else if (mode == kRight || mode == kLeft) {
        x = (L + LL) / 2.0;
        z = mode == kRight ? W : -W;
    } else {
        x = L / 2.0 + 1.5 * LL;
    }
    // Only x is mirrored for the lower end; z keeps its sign, so right means positive z at both
    // ends, as in ClassifySide.
    if (end == kLowerEnd)
        AddClimbPoint(list, -x, 0.0, z, 0.6 * v, 0.0);
    else
        AddClimbPoint(list, x, m_fHeight, z, 0.6 * v, 0.0);
}

// The middle of the landing edge that faces the neighbour. With L 4, LL 1 and W 1.2, the upper end
// gives x 2.5 and z 0.6 for the right side, and x 3 and z 0 for the front. Having no neighbour
// counts as front.
void CGLStraightStairway::TransferPointLocal(int end, int side, double* x, double* y, double* z) {
    const double L = m_fLength, LL = m_fLandingLength, W = m_fWidth;
    double along = L / 2.0 + LL, across = 0.0;
    if (side == kRight || side == kLeft) {
        along = (L + LL) / 2.0;
        across = side == kRight ? W / 2.0 : -W / 2.0;
    }
    *x = end == kLowerEnd ? -along : along;
    *y = end == kLowerEnd ? 0.0 : double(m_fHeight);
    *z = across;
}

void CGLStraightStairway::AddTransferPoint(PointList& list, int end, float v) {
    const int side = end == kUpperEnd ? GetNextStairwaySide() : GetPreviousStairwaySide();
    double x = 0, y = 0, z = 0;
    TransferPointLocal(end, side, &x, &y, &z);
    AddClimbPoint(list, x, y, z, 0.6 * v, 0.0);
}

// The first point brings the walker to the near end of the slope at level pace; the second carries
// the slope's values, 0.5 of v split by the angle. With L 4, H 3 and v 1 that is 0.4 horizontal
// and 0.3 vertical, positive both up and down.
void CGLStraightStairway::AddSlopePoints(PointList& list, bool up, float v) {
    const double a = std::atan2(double(m_fHeight), double(m_fLength));
    const double horizontal = 0.5 * v * std::cos(a), vertical = 0.5 * v * std::sin(a);
    const double half = m_fLength / 2.0;
    if (up) {
        AddClimbPoint(list, -half, 0.0, 0.0, 0.6 * v, 0.0);
        AddClimbPoint(list, half, m_fHeight, 0.0, horizontal, vertical);
    } else {
        AddClimbPoint(list, half, m_fHeight, 0.0, 0.6 * v, 0.0);
        AddClimbPoint(list, -half, 0.0, 0.0, horizontal, vertical);
    }
}

// Leaves the array alone when there is no previous stairway, so the caller must fill it
// beforehand, as DrawBridge does.
void CGLStraightStairway::GetLowerJoinPoint(float out[3]) {
    if (!GetPreviousStairway()) return;
    double x = 0, y = 0, z = 0;
    TransferPointLocal(kLowerEnd, GetPreviousStairwaySide(), &x, &y, &z);
    m_localFrame.LocalToWorldF(x, y, z, out[0], out[1], out[2]);
}

// ---- Footprint -----------------------------------------------------------------------------------

void CGLStraightStairway::GetFootprint(double corners[4][2]) {
    // A landing lengthens the rectangle only at the end that has one: L 4, LL 1 and an upper
    // landing alone give x from -2 to 3.
    const double x0 = -m_fLength / 2.0 - (m_bLowerLanding ? m_fLandingLength : 0.0f);
    const double x1 = m_fLength / 2.0 + (m_bUpperLanding ? m_fLandingLength : 0.0f);
    const double z0 = -m_fWidth / 2.0, z1 = m_fWidth / 2.0;
    // The corners go round the rectangle in order, and AddFootprintObstacle passes them on in that
    // order.
    const double local[4][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    for (int i = 0; i < 4; ++i) {
        double y = 0.0;
        // The planner works in the floor plane, so the height is dropped.
        m_localFrame.LocalToWorld(local[i][0], 0.0, local[i][1], corners[i][0], y, corners[i][1]);
    }
}

void CGLStraightStairway::AddFootprintObstacle() {
    CRoutePlanner* planner = m_pDocument ? GetFloorPlanner(m_pDocument, GetFloor()) : nullptr;
    if (!planner) return;
    // The local frame must match the present placement before the corners are turned into world
    // coordinates.
    ComputeEndPoints();
    double c[4][2];
    GetFootprint(c);
    planner->AddObstacle({c[0][0], c[0][1]}, {c[1][0], c[1][1]}, {c[2][0], c[2][1]}, {c[3][0], c[3][1]});
}

// Draws nothing: the outline pass is used to register the stairway as an obstacle.
void CGLStraightStairway::DrawOutline(DrawingView* /*view*/) { AddFootprintObstacle(); }
