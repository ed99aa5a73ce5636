/*
 * Plans walking routes around four-cornered obstacles on the floor plane. Obstacles are registered
 * first, SetClearance grows their outlines, SelectNamedParts adds the parts of the opened groups,
 * and PlanRoute answers with a straight line or a shortest path over a graph of mutually visible
 * corners. The calls must come in that order, because named parts take their group's clearance and
 * are dropped again after the plan. The working set, sorted by grown min x, is shared by the
 * scans, the grid and the graph build. A finished graph is taken up again while the outlines stay
 * the same.
 */
#include "worker/motion/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/doc/KorvexDoc.h"

KX_IMPLEMENT_DYNCREATE(CRoutePlanner, CFloorPlannerData)

namespace {

// Coordinates this close count as one, and bounds must overlap by more than this to meet. Snap
// applies the same number to side values, which are distances multiplied by the length of the
// segment.
constexpr double kTolerance = 0.001;

double Distance(const RoutePoint& a, const RoutePoint& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// q moved on by d along p->q; p when the two coincide.
RoutePoint Ext(double d, const RoutePoint& p, const RoutePoint& q) {
    const double l = Distance(p, q);
    // Coinciding points give no direction; the division by l would otherwise yield coordinates
    // that are not numbers.
    if (l == 0.0) return p;
    return {q.x + d * (q.x - p.x) / l, q.z + d * (q.z - p.z) / l};
}

RoutePoint Midpoint(const RoutePoint& a, const RoutePoint& b) { return {(a.x + b.x) / 2, (a.z + b.z) / 2}; }

// A side value this near zero becomes exactly 0. The products in SegmentsCross are then 0 and not
// positive, so an end lying on the other segment's line does not rule out a crossing.
double Snap(double side) { return side >= -kTolerance && side <= kTolerance ? 0.0 : side; }

} // namespace

// ---- Segments -------------------------------------------------------------------------------------

RouteSegment::RouteSegment(const RoutePoint& p_, const RoutePoint& q_)
    : p(p_), q(q_), minX(std::min(p_.x, q_.x)), maxX(std::max(p_.x, q_.x)), minZ(std::min(p_.z, q_.z)),
      maxZ(std::max(p_.z, q_.z)) {}

// Fills the line's fields at the first call and keeps them, so p and q must not change afterwards.
// A line within 0.001 of vertical gets slope and intercept 0, which mean nothing there: ask
// vertical before using them.
void RouteSegment::ComputeLine() {
    if (lineKnown) return;
    lineKnown = true;
    dx = q.x - p.x;
    dz = q.z - p.z;
    vertical = std::fabs(dx) <= kTolerance;
    if (vertical) {
        slope = intercept = 0.0;
        return;
    }
    slope = dz / dx;
    if (std::fabs(slope) <= kTolerance) slope = 0.0;
    intercept = q.z - slope * q.x;
}

// Twice the signed area of the triangle p, q, r: 0 on the line, with opposite signs on its two
// sides. For p (0, 0) and q (10, 0) the point (5, 2) gives -20 and (5, -2) gives 20.
double RouteSegment::SideValue(const RoutePoint& r) const {
    const double a = q.z - p.z, b = p.x - q.x, c = p.z * q.x - q.z * p.x;
    return a * r.x + b * r.z + c;
}

// False for a point on the line itself, and also for a centre on the line, where the outline has
// no width and so no inner side.
bool RouteSegment::IsOnCentreSide(const RoutePoint& point, const RoutePoint& centre) {
    ComputeLine();
    if (vertical) {
        if (std::fabs(centre.x - p.x) <= kTolerance) return false;
        return centre.x > p.x ? point.x > p.x : point.x < p.x;
    }
    return SideValue(point) * SideValue(centre) > 0.0;
}

// Two segments cross when each has its ends on opposite sides of the other's line, or on it.
// Segments sharing an exactly equal end do not count, which lets a sight line start at an
// obstacle's own corner without being blocked by the two sides that meet there.
int SegmentsCross(const RouteSegment& s1, const RouteSegment& s2) {
    if (s1.p == s2.p || s1.p == s2.q || s1.q == s2.p || s1.q == s2.q) return 0;
    if (Snap(s1.SideValue(s2.p)) * Snap(s1.SideValue(s2.q)) > 0.0) return 0;
    return Snap(s2.SideValue(s1.p)) * Snap(s2.SideValue(s1.q)) > 0.0 ? 0 : 1;
}

// Drops the perpendicular onto the whole line through a and b, so the foot may lie beyond either
// end. For the line through (0, 0) and (10, 10) the point (4, 0) gives x = 4 / 2 = 2 and the foot
// (2, 2).
RoutePoint FootOfPerpendicular(const RoutePoint& point, const RoutePoint& a, const RoutePoint& b) {
    RouteSegment line(a, b);
    line.ComputeLine();
    if (line.vertical) return {b.x, point.z};
    const double m = line.slope, k = line.intercept;
    const double x = (point.x - m * (k - point.z)) / (m * m + 1.0);
    return {x, m * x + k};
}

// Goes d from p toward q and does not stop at q. From (0, 0) toward (8, 6) with d = 5 the slope is
// 0.75, t is sqrt(25 / 1.5625) = 4 and the result (4, 3). The negated test also returns p for a
// distance that is not a number.
RoutePoint PointAlongSegment(const RoutePoint& p, const RoutePoint& q, double d) {
    if (!(d > 0.0)) return p;
    RouteSegment line(p, q);
    line.ComputeLine();
    if (line.vertical) return {q.x, line.dz > 0.0 ? p.z + d : p.z - d};
    const double m = line.slope;
    const double t = std::sqrt(d * d / (m * m + 1.0));
    const double x = line.dx > 0.0 ? p.x + t : p.x - t;
    return {x, m * x + line.intercept};
}

void ExtendBeyondEnd(float distance, double px, double pz, double qx, double qz, float* x, float* z) {
    const RoutePoint r = Ext(distance, {px, pz}, {qx, qz});
    *x = float(r.x);
    *z = float(r.z);
}

void ExtendBeyondEndWithOffset(float distance, float side, double px, double pz, double qx, double qz, float* x,
                               float* z, float* sideX, float* sideZ) {
    ExtendBeyondEnd(distance, px, pz, qx, qz, x, z);
    const double dx = qx - px, dz = qz - pz, l = std::hypot(dx, dz);
    // sideX and sideZ are written only past this line: a caller that reads them after a zero side
    // or coinciding points must have set them before.
    if (l == 0.0 || side == 0.0f) return;
    *sideX = float(side * dz / l);
    *sideZ = float(side * dx / l);
    *x += *sideX;
    *z += *sideZ;
}

// ---- Obstacles ------------------------------------------------------------------------------------

RouteObstacle::RouteObstacle(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2,
                             const RoutePoint& c3) {
    Reset(c0, c1, c2, c3);
}

// Gives a used record the state of a new one. The clearance is 0 and the grown outline equals the
// corners until SetClearance runs. The lists of members and named parts are not touched;
// ReleaseRecord empties them before a record is used again.
void RouteObstacle::Reset(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2, const RoutePoint& c3) {
    hiddenMask = 0;
    closedWhenFlagged = closed = 0;
    firstName.Empty();
    secondName.Empty();
    partType = 0;
    corners[0] = c0;
    corners[1] = c1;
    corners[2] = c2;
    corners[3] = c3;
    corners[4] = corners[5] = RoutePoint{};
    minX = std::min({c0.x, c1.x, c2.x, c3.x});
    maxX = std::max({c0.x, c1.x, c2.x, c3.x});
    minZ = std::min({c0.z, c1.z, c2.z, c3.z});
    maxZ = std::max({c0.z, c1.z, c2.z, c3.z});
    clearance = 0.0;
    kind = kPlain;
    openingMode = 0;
    laneFlag = 0;
    for (int i = 0; i < 6; ++i) expanded[i] = corners[i];
    expMinX = minX;
    expMaxX = maxX;
    expMinZ = minZ;
    expMaxZ = maxZ;
}

void RouteObstacle::ComputeExpandedBounds() {
    expMinX = std::min({expanded[0].x, expanded[1].x, expanded[2].x, expanded[3].x});
    expMaxX = std::max({expanded[0].x, expanded[1].x, expanded[2].x, expanded[3].x});
    expMinZ = std::min({expanded[0].z, expanded[1].z, expanded[2].z, expanded[3].z});
    expMaxZ = std::max({expanded[0].z, expanded[1].z, expanded[2].z, expanded[3].z});
}

// Grows the outline in two passes: each corner first moves out along side 0-1 or 2-3, then along
// the other two. Corners (0, 0), (4, 0), (4, 2), (0, 2) with c = 1 give (-1, -1), (5, -1), (5, 3),
// (-1, 3). The sign of c is dropped. The same clearance again returns early unless force is set.
void RouteObstacle::SetClearance(double c, int force) {
    c = std::fabs(c);
    if (c == clearance && !force) return;
    clearance = c;
    const RoutePoint* k = corners;
    const RoutePoint t0 = Ext(c, k[1], k[0]), t1 = Ext(c, k[0], k[1]);
    const RoutePoint t2 = Ext(c, k[3], k[2]), t3 = Ext(c, k[2], k[3]);
    expanded[0] = Ext(c, t3, t0);
    expanded[1] = Ext(c, t2, t1);
    expanded[2] = Ext(c, t1, t2);
    expanded[3] = Ext(c, t0, t3);
    if (laneFlag) {
        expanded[4] = Ext(c, corners[5], corners[4]);
        expanded[5] = Ext(c, corners[4], corners[5]);
    }
    ComputeExpandedBounds();
}

// The axis runs from the middle of side 3-0 (point 4, the entry) to the middle of side 1-2 (point
// 5, the exit), and BuildGraph links it in that direction only. The order of the corners at
// registration therefore decides which way the lane is walked.
void RouteObstacle::ComputeLaneAxis() {
    corners[4] = Midpoint(corners[0], corners[3]);
    corners[5] = Midpoint(corners[1], corners[2]);
    expanded[4] = Ext(clearance, corners[5], corners[4]);
    expanded[5] = Ext(clearance, corners[4], corners[5]);
}

// -1 tells that the obstacle begins at or beyond the segment's greatest x. In a set sorted by
// grown min x no later one can meet the segment either, so scans stop there. 0 is a miss and 1 a
// crossed side, so callers compare with 1 and not with non-zero. A segment wholly inside crosses
// no side and gives 0.
int RouteObstacle::IntersectsSegment(const RouteSegment& seg) const {
    if (expMinX + kTolerance >= seg.maxX) return -1;
    if (expMaxX - kTolerance <= seg.minX || expMinZ + kTolerance >= seg.maxZ || expMaxZ - kTolerance <= seg.minZ)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (SegmentsCross(seg, RouteSegment(expanded[i], expanded[(i + 1) % 4]))) return 1;
    return 0;
}

// True only strictly inside: after the quick test of the bounds, the point must lie on the
// centre's side of all four sides, which works for a convex outline. A point on the edge is
// outside, so obstacles that merely touch do not hide each other's corners.
bool RouteObstacle::Contains(const RoutePoint& point) const {
    if (!(expMinX + kTolerance < point.x && point.x < expMaxX - kTolerance && expMinZ + kTolerance < point.z &&
          point.z < expMaxZ - kTolerance))
        return false;
    const RoutePoint centre = Midpoint(expanded[0], expanded[2]);
    for (int i = 0; i < 4; ++i) {
        RouteSegment side(expanded[i], expanded[(i + 1) % 4]);
        if (!side.IsOnCentreSide(point, centre)) return false;
    }
    return true;
}

// Marks the corners of either outline that lie inside the other; they get no node, since nobody
// can turn there. Both directions are handled, so BuildGraph visits a pair once. -1 means that
// other begins beyond this outline in x, which ends the scan of a sorted set; 0 means only that
// this pair marked nothing new.
int RouteObstacle::MarkHiddenCorners(RouteObstacle& other) {
    if (other.expMinX + kTolerance >= expMaxX) return -1;
    if (other.expMaxX - kTolerance <= expMinX || other.expMinZ + kTolerance >= expMaxZ ||
        other.expMaxZ - kTolerance <= expMinZ)
        return 0;
    int marked = 0;
    for (int i = 0; i < 4; ++i) {
        if (!IsCornerHidden(i) && other.Contains(expanded[i])) {
            hiddenMask |= 1u << i;
            marked = 1;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!other.IsCornerHidden(i) && Contains(other.expanded[i])) {
            other.hiddenMask |= 1u << i;
            marked = 1;
        }
    }
    return marked;
}

// Draws the side nearest to the point inward past it, so that the point ends up outside. In the
// outline (0, 0), (10, 0), (10, 6), (0, 6) the point (5, 1) is nearest to side 0-1: its two
// corners move to (0, 1) and (10, 1), then ShrinkSide takes them on to (0, 1.1) and (10, 1.1). All
// four feet are taken before a corner moves, since each depends on the old outline.
bool RouteObstacle::ExcludePoint(const RoutePoint& p) {
    if (!Contains(p)) return false;
    RoutePoint feet[4];
    int k = 0;
    double nearest = 0.0;
    for (int i = 0; i < 4; ++i) {
        feet[i] = FootOfPerpendicular(p, expanded[i], expanded[(i + 1) % 4]);
        const double d = Distance(p, feet[i]);
        if (i == 0 || d < nearest) {
            nearest = d;
            k = i;
        }
    }
    expanded[(k + 1) % 4] = feet[(k + 1) % 4];
    expanded[k] = feet[(k + 3) % 4];
    ShrinkSide(k);
    ComputeExpandedBounds();
    return true;
}

void RouteObstacle::ShrinkSide(int k) {
    RoutePoint& a = expanded[k];
    RoutePoint& b = expanded[(k + 1) % 4];
    // One step for both corners, taken before either moves. Without it the excluded point would
    // lie exactly on the side.
    const double step = 0.01 * Distance(a, b);
    a = PointAlongSegment(a, expanded[(k + 3) % 4], step);
    b = PointAlongSegment(b, expanded[(k + 2) % 4], step);
}

// Compares how deep start and goal stand behind the entry side (corners 0 and 3). Start 2 and goal
// 5 deep is forward, and so are equal depths; start 5 and goal 2 would go against the lane.
bool RouteObstacle::IsLaneForward(const RoutePoint& start, const RoutePoint& goal) const {
    if (!laneFlag) return true;
    const double goalFromEntry = Distance(goal, FootOfPerpendicular(goal, expanded[0], expanded[3]));
    const double startFromEntry = Distance(start, FootOfPerpendicular(start, expanded[0], expanded[3]));
    return goalFromEntry >= startFromEntry;
}

// closed shuts the part for every plan, closedWhenFlagged only for plans that pass a non-zero
// flag.
int RouteObstacle::IsClosed(int flag) const {
    if (closed) return closed;
    return closedWhenFlagged && flag ? 1 : 0;
}

// The group owns the member: the pointer returned ends with the group's list, which ReleaseRecord
// clears. The member's clearance comes from the group in PrepareObstacles.
RouteObstacle* RouteObstacle::AddMember(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2,
                                        const RoutePoint& c3) {
    members.push_back(std::make_unique<RouteObstacle>(c0, c1, c2, c3));
    members.back()->kind = kMember;
    return members.back().get();
}

RouteObstacle* RouteObstacle::AddNamedPart(const CString& first, const CString& second, int type, int closedValue,
                                           int whenFlagged, const RoutePoint& c0, const RoutePoint& c1,
                                           const RoutePoint& c2, const RoutePoint& c3) {
    namedParts.push_back(std::make_unique<RouteObstacle>(c0, c1, c2, c3));
    RouteObstacle* part = namedParts.back().get();
    part->kind = kNamedPart;
    part->firstName = first;
    part->secondName = second;
    part->partType = type;
    part->closed = closedValue;
    part->closedWhenFlagged = whenFlagged;
    // Only these two types get the middle points 4 and 5. AddPart may switch the lane flag off for
    // one plan and on for another without losing them.
    if (type == 1 || type == 2) {
        part->laneFlag = 1;
        part->ComputeLaneAxis();
    }
    return part;
}

// ---- Graph ----------------------------------------------------------------------------------------

void RouteGraph::Clear() {
    // The nodes are kept for the next plan; only their edges go.
    for (int i = 0; i < m_nUsed; ++i) m_nodes[size_t(i)]->edges.clear();
    m_nUsed = 0;
    m_pStart = m_pGoal = nullptr;
    m_markedEdges.clear();
    m_oneWay = m_markedOneWay = false;
    m_nLandmarks = m_nLandmarkNodes = 0;
    m_landmarksMeasured = false;
}

// Searches the nodes one by one and takes the first within 0.001 on both axes, so touching corners
// of two obstacles share a node.
RouteNode* RouteGraph::FindNode(const RoutePoint& p) const {
    for (int i = 0; i < m_nUsed; ++i) {
        RouteNode* n = m_nodes[size_t(i)].get();
        if (std::fabs(n->x - p.x) <= kTolerance && std::fabs(n->z - p.z) <= kTolerance) return n;
    }
    return nullptr;
}

RouteNode* RouteGraph::NodeAt(const RoutePoint& p) {
    if (RouteNode* n = FindNode(p)) return n;
    if (size_t(m_nUsed) == m_nodes.size()) m_nodes.push_back(std::make_unique<RouteNode>());
    RouteNode* n = m_nodes[size_t(m_nUsed)].get();
    n->index = m_nUsed++;
    n->x = p.x;
    n->z = p.z;
    // A node from the stock may still hold edges of an earlier plan, because RestoreMark lowers
    // m_nUsed without emptying the nodes beyond it.
    n->edges.clear();
    return n;
}

// Remembers how many nodes there are and how many edges each has. AddEdge only appends, so
// RestoreMark gets back here by cutting the lists to these counts; an edge put in or taken out
// elsewhere would break that. Landmarks belong to the graph marked before and are dropped.
void RouteGraph::Mark() {
    m_markedEdges.resize(size_t(m_nUsed));
    for (int i = 0; i < m_nUsed; ++i) m_markedEdges[size_t(i)] = m_nodes[size_t(i)]->edges.size();
    m_markedOneWay = m_oneWay;
    m_nLandmarks = m_nLandmarkNodes = 0;
    m_landmarksMeasured = false;
}

// Takes off the last plan's start and goal together with the links they added to older nodes. The
// landmarks stay, as they were measured on the marked graph.
void RouteGraph::RestoreMark() {
    m_nUsed = int(m_markedEdges.size());
    for (int i = 0; i < m_nUsed; ++i) m_nodes[size_t(i)]->edges.resize(m_markedEdges[size_t(i)]);
    m_oneWay = m_markedOneWay;
    m_pStart = m_pGoal = nullptr;
}

void RouteGraph::AddEdge(RouteNode* from, RouteNode* to) {
    from->edges.push_back({to->index, std::hypot(to->x - from->x, to->z - from->z)});
}

// The flag keeps MeasureLandmarks away from a graph marked with such links: its bounds use every
// way in both directions, which a one-way link does not allow.
void RouteGraph::LinkOneWay(RouteNode* from, RouteNode* to) {
    m_oneWay = true;
    AddEdge(from, to);
}

void RouteGraph::LinkBothWays(RouteNode* a, RouteNode* b) {
    // Corners that share a node need no link between them.
    if (a == b) return;
    AddEdge(a, b);
    AddEdge(b, a);
}

namespace {

// The guided search estimates the way on to the goal at a little less than the straight line, so
// that every link of a way to a node (at least 0.001 long, as nodes closer than that are one) adds
// a thousandth of its length to the margin by which the nodes on that way come first: rounding (of
// the sums and of the estimate) cannot take a node before one that leads to it as short.
// Coordinates far out would eat that margin; their graphs take the full search.
constexpr double kGuideShare = 0.999;
constexpr double kGuideReach = 1e6;

bool IsWithinGuideReach(const RouteNode* n) { return std::fabs(n->x) <= kGuideReach && std::fabs(n->z) <= kGuideReach; }

// The landmarks' ways bound the way on to the goal when they are no longer than this, where the
// rounding of their sums stays far below that thousandth of a link.
constexpr double kLandmarkReach = 1e7;
constexpr int kLandmarks = 6;

} // namespace

// Measures the shortest way from six landmarks to every node with Dijkstra's search, for
// GuideEstimate to use as lower bounds. It needs the graph exactly as marked, before a start or
// goal is connected. The flag is set ahead of the tests, so a graph that fails them is not tried
// again until the next Mark.
void RouteGraph::MeasureLandmarks() {
    if (m_landmarksMeasured) return;
    m_landmarksMeasured = true;
    m_nLandmarks = m_nLandmarkNodes = 0;
    if (m_markedOneWay || m_nUsed < 2 || m_markedEdges.size() != size_t(m_nUsed)) return;
    const size_t count = size_t(m_nUsed);
    // One row of six ways a node, so that the estimate reads all of a node's ways side by side.
    m_landmarkWays.assign(count * kLandmarks, 0.0);
    std::vector<double> way(count), nearest(count, std::numeric_limits<double>::infinity());
    std::vector<std::pair<double, int>> heap;
    auto later = [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first > b.first; };
    // The first landmark is the node farthest from the first node, each next one the node farthest
    // from all before it.
    size_t landmark = 0;
    double farthest = -1.0;
    for (size_t i = 0; i < count; ++i) {
        const double d = std::hypot(m_nodes[i]->x - m_nodes[0]->x, m_nodes[i]->z - m_nodes[0]->z);
        if (d > farthest) {
            farthest = d;
            landmark = i;
        }
    }
    for (int k = 0; k < kLandmarks; ++k) {
        std::fill(way.begin(), way.end(), std::numeric_limits<double>::infinity());
        way[landmark] = 0.0;
        heap.assign(1, {0.0, int(landmark)});
        while (!heap.empty()) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const auto [d, i] = heap.back();
            heap.pop_back();
            // A node reached again by a shorter way is pushed again, and its older entries stay in
            // the heap; they are dropped here.
            if (d > way[size_t(i)]) continue;
            for (const RouteNode::Edge& edge : m_nodes[size_t(i)]->edges) {
                const double next = d + edge.weight;
                if (next < way[size_t(edge.target)]) {
                    way[size_t(edge.target)] = next;
                    heap.push_back({next, edge.target});
                    std::push_heap(heap.begin(), heap.end(), later);
                }
            }
        }
        farthest = -1.0;
        for (size_t i = 0; i < count; ++i) {
            // m_nLandmarks is still 0 at this point, so leaving early means no landmarks at all
            // and the straight line remains as the estimate.
            if (!(way[i] <= kLandmarkReach)) return;  // a part it does not reach, or too far
            m_landmarkWays[i * kLandmarks + size_t(k)] = way[i];
            nearest[i] = std::min(nearest[i], way[i]);
            if (nearest[i] > farthest) {
                farthest = nearest[i];
                landmark = i;
            }
        }
    }
    m_nLandmarks = kLandmarks;
    m_nLandmarkNodes = m_nUsed;
}

// Fits the landmarks, measured before the goal was linked, to the goal of this plan. False, with
// the straight line left as the estimate, when a node other than the start or goal was added since
// the mark, or when nothing links to the goal and the low bound stays infinite.
bool RouteGraph::PrepareLandmarkBounds() {
    if (m_nLandmarks == 0 || m_nLandmarkNodes > m_nUsed) return false;
    for (int i = m_nLandmarkNodes; i < m_nUsed; ++i)
        if (m_nodes[size_t(i)].get() != m_pStart && m_nodes[size_t(i)].get() != m_pGoal) return false;
    const size_t k = size_t(m_nLandmarks);
    constexpr double kNone = std::numeric_limits<double>::infinity();
    m_goalWayLow.assign(k, kNone);
    m_goalWayHigh.assign(k, -kNone);
    if (m_pGoal->index < m_nLandmarkNodes) {
        const double* goal = &m_landmarkWays[size_t(m_pGoal->index) * k];
        std::copy_n(goal, k, m_goalWayLow.begin());
        std::copy_n(goal, k, m_goalWayHigh.begin());
    }
    // The links added since the mark: those into the goal bound the landmarks' ways to it.
    for (int i = 0; i < m_nLandmarkNodes; ++i) {
        const RouteNode* n = m_nodes[size_t(i)].get();
        const double* ways = &m_landmarkWays[size_t(i) * k];
        for (size_t e = m_markedEdges[size_t(i)]; e < n->edges.size(); ++e) {
            if (n->edges[e].target != m_pGoal->index) continue;
            const double w = n->edges[e].weight;
            // A way from n to the goal ends with one of these links, so it is at least low -
            // ways(n) and at least ways(n) - high. With a link of 3 from a node at 10 and one of 2
            // from a node at 14, low is min(13, 16) = 13 and high is max(7, 12) = 12: a node at 4
            // has at least 9 to go, one at 20 at least 8.
            for (size_t j = 0; j < k; ++j) {
                m_goalWayLow[j] = std::min(m_goalWayLow[j], ways[j] + w);
                m_goalWayHigh[j] = std::max(m_goalWayHigh[j], ways[j] - w);
            }
        }
    }
    for (size_t j = 0; j < k; ++j)
        if (!(m_goalWayLow[j] <= kLandmarkReach && m_goalWayHigh[j] >= -kLandmarkReach)) return false;
    return true;
}

double RouteGraph::GuideEstimate(const RouteNode* n) const {
    const double dx = m_pGoal->x - n->x, dz = m_pGoal->z - n->z;
    double low = std::sqrt(dx * dx + dz * dz);
    if (m_useLandmarks && n != m_pGoal && n->index < m_nLandmarkNodes) {
        // Every link changes a landmark's way by no more than its length, both ways: the way on
        // to the goal is at least the difference of the landmark's ways to the goal and to n.
        const size_t k = size_t(m_nLandmarks);
        const double* ways = &m_landmarkWays[size_t(n->index) * k];
        for (size_t j = 0; j < k; ++j) low = std::max({low, m_goalWayLow[j] - ways[j], ways[j] - m_goalWayHigh[j]});
    }
    return kGuideShare * low;
}

// Appends the nodes after the start, the goal last, and gives 1. When start and goal share a node
// it gives 1 and appends nothing. When the goal cannot be reached it gives 0 but still appends the
// goal alone.
int RouteGraph::FindPath(CGotoAction::Route& out) {
    if (!m_pStart || !m_pGoal) return 0;
    if (m_pStart == m_pGoal) return 1;
    // The guided search settles far fewer nodes; its route is the full search's unless a node on it
    // was reached as short from two predecessors, which the full search takes in its own order.
    bool found = false, known = false;
    if (ResetSearch()) {
        found = Search(true);
        // Finding nothing is final as well: the search has then taken every node that can be
        // reached from the start.
        known = !found || IsRouteUntied();
    }
    if (!known) {
        ResetSearch();
        found = Search(false);
    }
    if (!found) {
        out.push_back({m_pGoal->x, m_pGoal->z});
        return 0;
    }
    // out may already hold the points of an earlier plan; only the part written here, from the
    // goal back, is turned round.
    const size_t first = out.size();
    for (int n = m_pGoal->index; n != m_pStart->index; n = m_state[size_t(n)].predecessor)
        out.push_back({m_nodes[size_t(n)]->x, m_nodes[size_t(n)]->z});
    std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
    return 1;
}

// Has to run before each Search, the second one of a plan included, as a search leaves its
// distances and settled marks behind. The result tells whether the guide may be used: a single
// node beyond 1e6 on either axis rules it out.
bool RouteGraph::ResetSearch() {
    bool guidable = IsWithinGuideReach(m_pGoal);
    for (int i = 0; i < m_nUsed; ++i) guidable = guidable && IsWithinGuideReach(m_nodes[size_t(i)].get());
    m_state.assign(size_t(m_nUsed), SearchState{});
    m_settled.assign(size_t(m_nUsed), 0);
    SearchState& start = m_state[size_t(m_pStart->index)];
    start.distance = 0.0;
    start.predecessor = m_pStart->index;
    m_settled[size_t(m_pStart->index)] = 1;
    return guidable;
}

bool RouteGraph::IsRouteUntied() const {
    for (int n = m_pGoal->index; n != m_pStart->index; n = m_state[size_t(n)].predecessor)
        if (m_state[size_t(n)].tied) return false;
    return true;
}

// Between equal keys the node opened first goes first, so the same graph gives the same route
// among equally short ones.
bool RouteGraph::OpensBefore(int a, int b) const {
    const SearchState& x = m_state[size_t(a)];
    const SearchState& y = m_state[size_t(b)];
    return x.key < y.key || (x.key == y.key && x.openOrder < y.openOrder);
}

// Moves an entry up while it comes before its parent, shifting the parents down and writing the
// entry once at the end. Each shift also updates openIndex, through which Search finds a node in
// the heap when its key falls.
void RouteGraph::RaiseOpen(size_t i) {
    const int n = m_open[i];
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!OpensBefore(n, m_open[parent])) break;
        m_open[i] = m_open[parent];
        m_state[size_t(m_open[i])].openIndex = int(i);
        i = parent;
    }
    m_open[i] = n;
    m_state[size_t(n)].openIndex = int(i);
}

// The counterpart of RaiseOpen: an entry put at the front sinks while the earlier of its two
// children comes before it.
void RouteGraph::LowerOpen(size_t i) {
    const int n = m_open[i];
    const size_t size = m_open.size();
    for (;;) {
        size_t child = 2 * i + 1;
        if (child >= size) break;
        if (child + 1 < size && OpensBefore(m_open[child + 1], m_open[child])) ++child;
        if (!OpensBefore(m_open[child], n)) break;
        m_open[i] = m_open[child];
        m_state[size_t(m_open[i])].openIndex = int(i);
        i = child;
    }
    m_open[i] = n;
    m_state[size_t(n)].openIndex = int(i);
}

// Takes nodes in order of key until the goal is taken. Unguided, the remaining part is 0 and this
// is Dijkstra's search; guided, it is an A* search. The estimate is made once, when a node opens,
// since it depends on the node alone; a shorter way found later changes only the distance part of
// the key.
bool RouteGraph::Search(bool guided) {
    m_open.clear();
    int opened = 0;
    m_useLandmarks = guided && PrepareLandmarkBounds();
    const int goal = m_pGoal->index;
    int current = m_pStart->index;
    for (;;) {
        // Tested when the goal is taken, not when it is first reached: a shorter way to it may
        // still turn up in between.
        if (current == goal) return true;
        const double base = m_state[size_t(current)].distance;
        for (const RouteNode::Edge& edge : m_nodes[size_t(current)]->edges) {
            const size_t target = size_t(edge.target);
            if (m_settled[target]) continue;
            SearchState& n = m_state[target];
            const double d = base + edge.weight;
            bool nearer = false;
            if (n.predecessor < 0 || d < n.distance) {
                n.distance = d;
                n.predecessor = current;
                n.tied = false;
                nearer = true;
            } else if (guided && d == n.distance) {
                // The full search, which takes the nodes in order of distance, keeps the nearer of
                // two predecessors that give the same distance, and the first opened of two equally
                // near ones: the latter this search cannot tell.
                const double before = m_state[size_t(n.predecessor)].distance;
                if (base < before) {
                    n.predecessor = current;
                    n.tied = false;
                } else if (base == before && current != n.predecessor) {
                    n.tied = true;
                }
            }
            if (!n.open) {
                n.open = true;
                n.openOrder = opened++;
                n.remaining = guided ? GuideEstimate(m_nodes[target].get()) : 0.0;
                n.key = n.distance + n.remaining;
                m_open.push_back(int(target));
                RaiseOpen(m_open.size() - 1);
            } else if (nearer) {
                n.key = n.distance + n.remaining;
                RaiseOpen(size_t(n.openIndex));
            }
        }
        m_settled[size_t(current)] = 1;
        m_state[size_t(current)].open = false;
        if (m_open.empty()) return false;
        current = m_open.front();
        m_open.front() = m_open.back();
        m_open.pop_back();
        // The last entry took the freed front and sinks to its place. With a single entry the heap
        // is now empty and there is no front to read.
        if (!m_open.empty()) LowerOpen(0);
    }
}

// ---- Grid of the obstacles ------------------------------------------------------------------------

void RouteObstacleGrid::Build(const std::vector<RouteObstacle*>& obstacles) {
    // Files the index of each obstacle under every cell its grown bounds touch. The indices follow
    // the vector given, so the grid serves only while the working set keeps that order. The grid
    // is made usable at the very end: an early return leaves the work to the scan in FindBlocker.
    Forget();
    const size_t n = obstacles.size();
    if (n == 0) return;
    double minX = obstacles[0]->expMinX, maxX = obstacles[0]->expMaxX;
    double minZ = obstacles[0]->expMinZ, maxZ = obstacles[0]->expMaxZ;
    for (const RouteObstacle* o : obstacles) {
        if (!std::isfinite(o->expMinX) || !std::isfinite(o->expMaxX) || !std::isfinite(o->expMinZ) ||
            !std::isfinite(o->expMaxZ))
            return;
        minX = std::min(minX, o->expMinX);
        maxX = std::max(maxX, o->expMaxX);
        minZ = std::min(minZ, o->expMinZ);
        maxZ = std::max(maxZ, o->expMaxZ);
    }
    // About one obstacle a cell: at most 3n + 1 cells.
    const double w = maxX - minX, h = maxZ - minZ, count = double(n);
    // 100 obstacles over 200 by 50 give cells of sqrt(10000 / 100) = 10, so 21 columns and 6 rows.
    // The second term holds a long thin area to about n columns, and the third keeps the size
    // above zero when the bounds have no extent.
    const double cell = std::max({std::sqrt(w * h / count), std::max(w, h) / count, 1e-6});
    if (!std::isfinite(cell)) return;
    m_x0 = minX;
    m_z0 = minZ;
    m_cell = cell;
    m_nx = int(std::min(w / cell, count)) + 1;
    m_nz = int(std::min(h / cell, count)) + 1;
    size_t entries = 0;
    for (const RouteObstacle* o : obstacles)
        entries += size_t(CellX(o->expMaxX) - CellX(o->expMinX) + 1) * size_t(CellZ(o->expMaxZ) - CellZ(o->expMinZ) + 1);
    // Outlines that overlap a great deal are scanned instead.
    if (entries > 16 * n + 1024) return;
    const size_t cells = size_t(m_nx) * size_t(m_nz);
    m_first.assign(cells + 1, 0);
    auto forCells = [this](const RouteObstacle* o, auto&& visit) {
        for (int cz = CellZ(o->expMinZ); cz <= CellZ(o->expMaxZ); ++cz)
            for (int cx = CellX(o->expMinX); cx <= CellX(o->expMaxX); ++cx) visit(size_t(cz) * size_t(m_nx) + size_t(cx));
    };
    // A counting sort: cell c is counted in m_first[c + 1], and the running sum turns counts into
    // starts. Counts 2, 0 and 3 become 0, 2, 2, 5, where each cell ends at the start of the next.
    // Filling then moves every start to its cell's end.
    for (const RouteObstacle* o : obstacles) forCells(o, [this](size_t c) { ++m_first[c + 1]; });
    for (size_t c = 0; c < cells; ++c) m_first[c + 1] += m_first[c];
    m_entries.resize(entries);
    for (size_t k = 0; k < n; ++k) forCells(obstacles[k], [this, k](size_t c) { m_entries[size_t(m_first[c]++)] = int(k); });
    // m_first[c] now holds the end of cell c, the start of cell c + 1.
    for (size_t c = cells; c > 0; --c) m_first[c] = m_first[c - 1];
    m_first[0] = 0;
    m_seen.assign(n, 0);
    m_query = 0;
    JoinSpans(obstacles, &RouteObstacle::expMinX, &RouteObstacle::expMaxX, m_reachedX);
    JoinSpans(obstacles, &RouteObstacle::expMinZ, &RouteObstacle::expMaxZ, m_reachedZ);
    m_usable = m_built = true;
}

void RouteObstacleGrid::JoinSpans(const std::vector<RouteObstacle*>& obstacles, double RouteObstacle::*low,
                                  double RouteObstacle::*high, std::vector<Span>& out) {
    // An obstacle can meet a segment only where its range, less the tolerance, overlaps the
    // segment's (as IntersectsSegment tests it).
    out.clear();
    for (const RouteObstacle* o : obstacles) out.push_back({o->*low + kTolerance, o->*high - kTolerance});
    std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    size_t joined = 0;
    // Overlapping spans are joined in place; spans that only touch stay apart. 0 to 4, 3 to 6 and
    // 8 to 9 become 0 to 6 and 8 to 9, so a segment reaching from 6 to 8 lies in a free band.
    for (const Span& span : out) {
        if (joined > 0 && span.from < out[joined - 1].to)
            out[joined - 1].to = std::max(out[joined - 1].to, span.to);
        else
            out[joined++] = span;
    }
    out.resize(joined);
}

bool RouteObstacleGrid::IsInFreeBand(const RouteSegment& seg) const {
    // Free when the first span that ends beyond the segment's low end starts at or beyond its high
    // end (the spans are disjoint and in order of both ends).
    auto free = [](const std::vector<Span>& spans, double low, double high) {
        const auto it = std::upper_bound(spans.begin(), spans.end(), low,
                                         [](double v, const Span& span) { return v < span.to; });
        return it == spans.end() || !(it->from < high);
    };
    // A gap on one axis is enough, as an obstacle must overlap the segment on both to meet it.
    return free(m_reachedX, seg.minX, seg.maxX) || free(m_reachedZ, seg.minZ, seg.maxZ);
}

// Positions outside the grid go to the border column, so a start beyond all obstacles still has a
// cell. The negated test also sends a value that is not a number to 0 before the conversion to
// int.
int RouteObstacleGrid::CellX(double x) const {
    const double t = (x - m_x0) / m_cell;
    if (!(t > 0.0)) return 0;
    return t >= double(m_nx - 1) ? m_nx - 1 : int(t);
}

int RouteObstacleGrid::CellZ(double z) const {
    const double t = (z - m_z0) / m_cell;
    if (!(t > 0.0)) return 0;
    return t >= double(m_nz - 1) ? m_nz - 1 : int(t);
}

// An obstacle filed in several cells is stamped with the query's number when first met and skipped
// from then on, so the test runs at most once on each, also when its answer was no.
template <class Blocks>
bool RouteObstacleGrid::AnyInCell(int cx, int cz, Blocks& blocks) {
    const size_t c = size_t(cz) * size_t(m_nx) + size_t(cx);
    for (int i = m_first[c]; i < m_first[c + 1]; ++i) {
        const int k = m_entries[size_t(i)];
        if (m_seen[size_t(k)] == m_query) continue;
        m_seen[size_t(k)] = m_query;
        if (blocks(size_t(k))) return true;
    }
    return false;
}

// The walk along the segment is a shortcut to a likely hit, and which blocker is found first
// depends on it. Whether there is one does not: unless the walk ran from end to end within one row
// or column, the whole rectangle of the segment's bounds is checked after it.
template <class Blocks>
bool RouteObstacleGrid::AnyBlocks(const RouteSegment& seg, Blocks&& blocks) {
    // 0 is the stamp of obstacles not yet met. When the counter wraps round, the stamps are wiped
    // and counting restarts at 1; old stamps could otherwise match a new query and hide obstacles
    // from it.
    if (++m_query == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0u);
        m_query = 1;
    }
    // The cells the segment passes through, from p on: a blocker is most often near the start.
    const RoutePoint& p = seg.p;
    const double dx = seg.q.x - p.x, dz = seg.q.z - p.z;
    int cx = CellX(p.x), cz = CellZ(p.z);
    const int endX = CellX(seg.q.x), endZ = CellZ(seg.q.z);
    const int stepX = dx > 0.0 ? 1 : -1, stepZ = dz > 0.0 ? 1 : -1;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // nextX and nextZ tell at which part of the segment, 0 at p and 1 at q, the next column or row
    // begins. With cells of 10 from 0, p at x = 4 and dx = 20, nextX is (10 - 4) / 20 = 0.3 and
    // deltaX 0.5. An axis without movement gets infinity.
    double nextX = dx != 0.0 ? (m_x0 + (cx + (stepX > 0 ? 1 : 0)) * m_cell - p.x) / dx : kNever;
    double nextZ = dz != 0.0 ? (m_z0 + (cz + (stepZ > 0 ? 1 : 0)) * m_cell - p.z) / dz : kNever;
    const double deltaX = dx != 0.0 ? m_cell / std::fabs(dx) : kNever;
    const double deltaZ = dz != 0.0 ? m_cell / std::fabs(dz) : kNever;
    bool walked = false;
    // A walk that misses its end cell through rounding is stopped by this count or by the border
    // of the grid, and walked then stays false.
    for (int steps = m_nx + m_nz;; --steps) {
        if (AnyInCell(cx, cz, blocks)) return true;
        walked = cx == endX && cz == endZ;
        if (walked || steps == 0) break;
        if (nextX < nextZ) {
            cx += stepX;
            nextX += deltaX;
        } else {
            cz += stepZ;
            nextZ += deltaZ;
        }
        if (cx < 0 || cx >= m_nx || cz < 0 || cz >= m_nz) break;
    }
    // Then the rest of the segment's bounds, which hold every obstacle that can meet it; a walk from
    // end to end within one column or one row of cells has been through all of them.
    const int x0 = CellX(seg.minX), x1 = CellX(seg.maxX), z0 = CellZ(seg.minZ), z1 = CellZ(seg.maxZ);
    if (walked && (x0 == x1 || z0 == z1)) return false;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (AnyInCell(x, z, blocks)) return true;
    return false;
}

// ---- Planner: registration ------------------------------------------------------------------------

CRoutePlanner::~CRoutePlanner() = default;

// Hands out a released record before making a new one. The caller owns the result and must put it
// in an owning list at once, as AddObstacle and AddObstacleGroup do.
RouteObstacle* CRoutePlanner::TakeRecord(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2,
                                         const RoutePoint& c3) {
    if (m_spare.empty()) return new RouteObstacle(c0, c1, c2, c3);
    RouteObstacle* record = m_spare.back().release();
    m_spare.pop_back();
    record->Reset(c0, c1, c2, c3);
    return record;
}

// Deletes the members and named parts, so no list may go on pointing to them. The record itself
// lives on in m_spare, and a pointer kept to it would later show a different obstacle.
void CRoutePlanner::ReleaseRecord(std::unique_ptr<RouteObstacle> record) {
    record->members.clear();
    record->namedParts.clear();
    m_spare.push_back(std::move(record));
}

RouteObstacle* CRoutePlanner::AddObstacle(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2,
                                          const RoutePoint& c3) {
    // m_plain owns the obstacle and m_working only points to it. Its clearance is 0 until
    // SetClearance next runs, so obstacles are registered before that call.
    m_bMayHoldObstacles = true;
    m_plain.emplace_back(TakeRecord(c0, c1, c2, c3));
    m_working.push_back(m_plain.back().get());
    return m_plain.back().get();
}

RouteObstacle* CRoutePlanner::AddObstacleGroup(int openingMode, const RoutePoint& c0, const RoutePoint& c1,
                                               const RoutePoint& c2, const RoutePoint& c3) {
    // The group does not enter the working set here: whether it stands as one outline or as its
    // members and parts is decided for each plan by IsGroupOpened.
    m_bMayHoldObstacles = true;
    m_groups.emplace_back(TakeRecord(c0, c1, c2, c3));
    RouteObstacle* group = m_groups.back().get();
    group->kind = RouteObstacle::kGroup;
    group->openingMode = openingMode;
    return group;
}

void CRoutePlanner::RemovePlain(RouteObstacle* obstacle) {
    m_working.erase(std::remove(m_working.begin(), m_working.end(), obstacle), m_working.end());
    m_lanes.erase(std::remove(m_lanes.begin(), m_lanes.end(), obstacle), m_lanes.end());
    for (auto it = m_plain.begin(); it != m_plain.end(); ++it) {
        if (it->get() == obstacle) {
            // Moved out before the erase, which would otherwise delete the record instead of
            // leaving it for further use.
            std::unique_ptr<RouteObstacle> record = std::move(*it);
            m_plain.erase(it);
            ReleaseRecord(std::move(record));
            return;
        }
    }
}

void CRoutePlanner::ClearObstacles() {
    m_bMayHoldObstacles = false;
    // A floor without obstacles (most floors, every tick) has nothing to let go of.
    if (m_working.empty() && m_lanes.empty() && m_plain.empty() && m_groups.empty() && m_areas.empty()) return;
    DropObstacles();
}

// Not inlined: the check above would otherwise pay this part's register saves on every call.
[[gnu::noinline]] void CRoutePlanner::DropObstacles() {
    m_working.clear();
    m_lanes.clear();
    for (auto& record : m_plain) ReleaseRecord(std::move(record));
    for (auto& record : m_groups) ReleaseRecord(std::move(record));
    m_plain.clear();
    m_groups.clear();
    m_areas.clear();
}

// Registers an area under its name or replaces the one there: the old obstacle is removed and a
// new one made, again with clearance 0 until SetClearance. Mode 0 keeps the area's entry without
// an obstacle, so FindAreaObstacle still finds it. All three coordinates are stored, but the
// obstacle uses only x and z.
void CRoutePlanner::AddAreaObstacle(const float corners[4][3], int mode, const CString& name) {
    AreaObstacle* area = nullptr;
    for (AreaObstacle& existing : m_areas)
        if (existing.name == name) area = &existing;
    m_bMayHoldObstacles = true;
    if (!area) {
        m_areas.emplace_back();
        area = &m_areas.back();
        area->name = name;
    }
    area->mode = mode;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) area->corners[i][k] = corners[i][k];
    if (area->obstacle) {
        RemovePlain(area->obstacle);
        area->obstacle = nullptr;
    }
    // An area that may be walked through is no obstacle.
    if (mode == 0) return;
    const RoutePoint c[4] = {{corners[0][0], corners[0][2]},
                             {corners[1][0], corners[1][2]},
                             {corners[2][0], corners[2][2]},
                             {corners[3][0], corners[3][2]}};
    area->obstacle = AddObstacle(c[0], c[1], c[2], c[3]);
}

// The result points into m_areas: adding another area or clearing the obstacles may end it.
const CRoutePlanner::AreaObstacle* CRoutePlanner::FindAreaObstacle(const CString& name) const {
    for (const AreaObstacle& area : m_areas)
        if (area.name == name) return &area;
    return nullptr;
}

// ---- Planner: named parts ------------------------------------------------------------------------

void CRoutePlanner::SetClearance(float clearance) {
    // Reaches the plain obstacles and the groups. Members take over the group's clearance in
    // PrepareObstacles and named parts in AddPart, so this has to run before SelectNamedParts and
    // PlanRoute.
    m_fClearance = clearance;
    for (RouteObstacle* o : m_working)
        if (o->kind == RouteObstacle::kPlain) o->SetClearance(clearance, 0);
    for (auto& group : m_groups) group->SetClearance(clearance, 0);
}

// An opened group is replaced by its members and parts; any other blocks with its whole outline.
// Mode 0 is open for every plan, and mode 1 opens when the straight line from start to goal
// crosses the outline. Whatever the mode, a group opens when start or goal stands inside it.
bool CRoutePlanner::IsGroupOpened(const RouteObstacle& group, const RoutePoint& start, const RoutePoint& goal) const {
    if (group.openingMode == 0) return true;
    if (group.openingMode == 1 && group.IntersectsSegment(RouteSegment(start, goal)) == 1) return true;
    return group.Contains(start) || group.Contains(goal);
}

void CRoutePlanner::AddPart(RouteObstacle& part, const RouteObstacle& group, int laneFlag, bool keepLane) {
    if (!keepLane) part.laneFlag = (unsigned char)laneFlag;
    // Forced because the lane flag may have just changed while the clearance has not, and the ends
    // 4 and 5 are grown only while the flag is set.
    part.SetClearance(group.clearance, 1);
    m_bMayHoldObstacles = true;
    m_working.push_back(&part);
}

// A closed part blocks even if its type makes it a lane. Otherwise type 0 blocks, types 1 and 2
// serve as lanes, type 3 is not added and so blocks nothing, and other types keep the lane flag
// they have.
void CRoutePlanner::AddPartByRule(RouteObstacle& part, const RouteObstacle& group, int flag) {
    if (part.IsClosed(flag)) {
        AddPart(part, group, 0, false);
        return;
    }
    switch (part.partType) {
    case 0: AddPart(part, group, 0, false); break;
    case 1:
    case 2: AddPart(part, group, 1, false); break;
    case 3: break;  // an open passage
    default: AddPart(part, group, 0, true); break;
    }
}

// A part whose two names match one of the pairs blocks whatever its type; the others go by their
// own rule. With pairs 0 the names are not read and every part goes by its rule.
void CRoutePlanner::AddPartsForcingPairs(const CString* names, int pairs, int flag) {
    for (RouteObstacle* group : m_opened) {
        for (auto& part : group->namedParts) {
            bool forced = false;
            for (int i = 0; i < pairs && !forced; ++i)
                forced = part->firstName == names[2 * i] && part->secondName == names[2 * i + 1];
            if (forced)
                AddPart(*part, *group, 0, false);
            else
                AddPartByRule(*part, *group, flag);
        }
    }
}

// Adds the lanes of this name pair and nothing else: the other parts of the opened groups are left
// out and do not block.
void CRoutePlanner::AddOnlyLanePair(const CString& a, const CString& b) {
    for (RouteObstacle* group : m_opened)
        for (auto& part : group->namedParts)
            if (part->firstName == a && part->secondName == b && (part->partType == 1 || part->partType == 2))
                AddPart(*part, *group, 1, false);
}

// Needs the same start and goal as the PlanRoute that follows. Both ask IsGroupOpened, and with
// differing answers a group's parts would stand beside its closed outline. Modes 1, 4 and 5 block
// the second name pair, the first, or both; modes 2 and 6 leave only the lanes of the second pair
// and mode 3 those of the first; other modes follow the parts' own rules.
void CRoutePlanner::SelectNamedParts(float startX, float startZ, float goalX, float goalZ, int selectionMode,
                                     const CString& name1, const CString& name2, const CString& name3,
                                     const CString& name4, int closedFlag) {
    const RoutePoint start{startX, startZ}, goal{goalX, goalZ};
    m_opened.clear();
    for (auto& group : m_groups)
        if (IsGroupOpened(*group, start, goal)) m_opened.push_back(group.get());
    const CString names[4] = {name1, name2, name3, name4};
    switch (selectionMode) {
    case 1: AddPartsForcingPairs(names + 2, 1, closedFlag); break;
    case 4: AddPartsForcingPairs(names, 1, closedFlag); break;
    case 5: AddPartsForcingPairs(names, 2, closedFlag); break;
    case 2:
    case 6: AddOnlyLanePair(name3, name4); break;
    case 3: AddOnlyLanePair(name1, name2); break;
    default: AddPartsForcingPairs(names, 0, closedFlag); break;
    }
}

// ---- Planner: planning ----------------------------------------------------------------------------

void CRoutePlanner::PrepareObstacles(const RoutePoint& start, const RoutePoint& goal) {
    for (auto& group : m_groups) {
        if (!IsGroupOpened(*group, start, goal)) {
            m_working.push_back(group.get());
            continue;
        }
        // Only the members are added here, since SelectNamedParts has already put in the named
        // parts of the opened groups.
        for (auto& member : group->members) {
            member->SetClearance(group->clearance, 0);
            m_working.push_back(member.get());
        }
    }
}

// Stops at the first -1, so it relies on the order by grown min x that PlanRoute sets up.
bool CRoutePlanner::IsPathBlocked(const RoutePoint& start, const RoutePoint& goal) const {
    const RouteSegment seg(start, goal);
    for (const RouteObstacle* o : m_working) {
        const int r = o->IntersectsSegment(seg);
        if (r < 0) break;
        if (r > 0) return true;
    }
    return false;
}

// Gives an obstacle that blocks the segment, not necessarily the first in order, or null. a, b and
// c are passed over because the caller has tested them itself; a null among them matches nothing.
// The grid answers with indices into m_working, so it may be used only for the set it was built
// from.
const RouteObstacle* CRoutePlanner::FindBlocker(const RouteSegment& seg, const RouteObstacle* a,
                                                const RouteObstacle* b, const RouteObstacle* c) {
    auto skipped = [&](const RouteObstacle* other) { return other == a || other == b || other == c; };
    if (m_grid.IsUsable() && std::isfinite(seg.minX) && std::isfinite(seg.maxX) && std::isfinite(seg.minZ) &&
        std::isfinite(seg.maxZ)) {
        if (m_grid.IsInFreeBand(seg)) return nullptr;
        const RouteObstacle* blocker = nullptr;
        m_grid.AnyBlocks(seg, [&](size_t k) {
            const RouteObstacle* other = m_working[k];
            if (skipped(other) || other->IntersectsSegment(seg) != 1) return false;
            blocker = other;
            return true;
        });
        return blocker;
    }
    // The working set in order of grown min x: the scan ends at the first obstacle wholly beyond.
    for (size_t k = FirstReaching(seg.minX); k < m_working.size(); ++k) {
        const RouteObstacle* other = m_working[k];
        if (skipped(other)) continue;
        const int r = other->IntersectsSegment(seg);
        if (r < 0) break;
        if (r > 0) return other;
    }
    return nullptr;
}

bool CRoutePlanner::IsSegmentBlocked(const RouteObstacle* o, const RoutePoint& p, const RoutePoint& q) {
    const RouteSegment seg(p, q);
    return o->IntersectsSegment(seg) == 1 || FindBlocker(seg, o, nullptr, nullptr);
}

void CRoutePlanner::TryConnect(const RouteObstacle* o, const RoutePoint& p, const RoutePoint& q) {
    if (IsSegmentBlocked(o, p, q)) return;
    m_pGraph->LinkBothWays(m_pGraph->NodeAt(p), m_pGraph->NodeAt(q));
}

// Both corners must be visible, as a hidden one has a null node. last carries the latest blocker
// from call to call: it is tried before the search and replaced only when another one is found.
void CRoutePlanner::TryConnectCached(const RouteObstacle* o, const RouteObstacle* q, int i, int j,
                                     const RouteObstacle*& last) {
    const RouteSegment seg(o->expanded[i], q->expanded[j]);
    if (o->IntersectsSegment(seg) == 1 || q->IntersectsSegment(seg) == 1) return;
    if (last && last->IntersectsSegment(seg) == 1) return;
    if (const RouteObstacle* blocker = FindBlocker(seg, o, q, last)) {
        last = blocker;
        return;
    }
    m_pGraph->LinkBothWays(o->nodes[i], q->nodes[j]);
}

// Links the obstacle's own sides, then its corners with those of later obstacles only. The links
// go both ways, so each pair needs just one test.
void CRoutePlanner::AddObstacleEdges(size_t index) {
    RouteObstacle* o = m_working[index];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (!o->IsCornerHidden(i) && !o->IsCornerHidden(j)) TryConnect(o, o->expanded[i], o->expanded[j]);
    }
    if (o->IsLane()) {
        // The lane's ends link to the corners of their sides, hidden or not, without a test.
        m_pGraph->LinkBothWays(o->nodes[4], m_pGraph->NodeAt(o->expanded[0]));
        m_pGraph->LinkBothWays(o->nodes[4], m_pGraph->NodeAt(o->expanded[3]));
        m_pGraph->LinkBothWays(o->nodes[5], m_pGraph->NodeAt(o->expanded[1]));
        m_pGraph->LinkBothWays(o->nodes[5], m_pGraph->NodeAt(o->expanded[2]));
    }
    const RouteObstacle* last = nullptr;
    for (size_t k = index + 1; k < m_working.size(); ++k) {
        const RouteObstacle* q = m_working[k];
        for (int i = 0; i < o->CornerCount(); ++i) {
            if (o->IsCornerHidden(i)) continue;
            for (int j = 0; j < q->CornerCount(); ++j)
                if (!q->IsCornerHidden(j)) TryConnectCached(o, q, i, j, last);
        }
    }
}

// m_reach holds the running maximum of the grown max x, which makes it sorted and fit for a binary
// search. Max x of 5, 3 and 9 give 5, 5, 9: a segment from x = 6 on starts its scan at index 2, as
// the first two obstacles end before it.
size_t CRoutePlanner::FirstReaching(double minX) const {
    if (m_reach.size() != m_working.size()) return 0;
    // An obstacle whose grown max x is at most minX + 0.001 answers 0 for the segment.
    return size_t(std::upper_bound(m_reach.begin(), m_reach.end(), minX + kTolerance) - m_reach.begin());
}

// The steps build on each other: m_reach serves the scans of the build, the hidden corners decide
// which nodes exist, and the edges use those nodes. The lanes' one-way links come before Mark
// because they belong to the graph that is kept. With keep set, everything ReuseGraph compares and
// hands back is stored at the end.
void CRoutePlanner::BuildGraph(bool keep) {
    ++m_nGraphBuilds;
    m_pGraph->Clear();
    m_reach.clear();
    for (const RouteObstacle* o : m_working)
        m_reach.push_back(m_reach.empty() ? o->expMaxX : std::max(m_reach.back(), o->expMaxX));
    // The build scans in order of x: its segments run between corners, mostly blocked next to their
    // first end by the obstacle that blocked the one before, and a visible one along an aisle meets
    // the obstacles of two columns only. The grid serves the start and the goal after it.
    m_grid.Forget();
    for (RouteObstacle* o : m_working) o->hiddenMask = 0;
    for (size_t i = 0; i < m_working.size(); ++i)
        for (size_t k = i + 1; k < m_working.size(); ++k)
            if (m_working[i]->MarkHiddenCorners(*m_working[k]) < 0) break;
    // Every corner's node is made once, in the order of the obstacles; the links then use them.
    for (RouteObstacle* o : m_working)
        for (int i = 0; i < o->CornerCount(); ++i)
            o->nodes[i] = o->IsCornerHidden(i) ? nullptr : m_pGraph->NodeAt(o->expanded[i]);
    for (size_t i = 0; i < m_working.size(); ++i) AddObstacleEdges(i);
    for (RouteObstacle* lane : m_lanes) {
        RouteNode* entry = m_pGraph->FindNode(lane->expanded[4]);
        RouteNode* exit = m_pGraph->FindNode(lane->expanded[5]);
        if (entry && exit) m_pGraph->LinkOneWay(entry, exit);
    }
    FileWorkingSet();
    m_gridServesGraph = keep;
    if (!keep) return;
    m_pGraph->Mark();
    DescribeWorkingSet(m_graphOutlines);
    m_graphHidden.clear();
    m_graphCorners.clear();
    for (const RouteObstacle* o : m_working) {
        m_graphHidden.push_back(o->hiddenMask);
        m_graphCorners.insert(m_graphCorners.end(), o->nodes, o->nodes + 6);
    }
}

// Writes 17 numbers an obstacle: the lane flag, six grown points and four bounds. The graph is
// built from these, so a changed clearance shows through them without being listed.
void CRoutePlanner::DescribeWorkingSet(std::vector<double>& out) const {
    out.clear();
    for (const RouteObstacle* o : m_working) {
        out.push_back(double(o->laneFlag));
        for (const RoutePoint& p : o->expanded) {
            out.push_back(p.x);
            out.push_back(p.z);
        }
        out.insert(out.end(), {o->expMinX, o->expMaxX, o->expMinZ, o->expMaxZ});
    }
}

// Works on m_pGraph, which must be m_graph by now. The obstacle records may have changed since the
// build, so hidden marks and node pointers are handed to the present ones by position. The
// pointers still hold because the graph keeps its nodes. On false nothing of the kept graph has
// been touched.
bool CRoutePlanner::ReuseGraph() {
    if (m_graphOutlines.empty()) return false;
    DescribeWorkingSet(m_outlinesScratch);
    // Compared bit for bit: an outline moved by any amount makes another graph.
    if (m_outlinesScratch.size() != m_graphOutlines.size() ||
        std::memcmp(m_outlinesScratch.data(), m_graphOutlines.data(), m_graphOutlines.size() * sizeof(double)) != 0)
        return false;
    m_reach.clear();
    for (size_t i = 0; i < m_working.size(); ++i) {
        RouteObstacle* o = m_working[i];
        m_reach.push_back(m_reach.empty() ? o->expMaxX : std::max(m_reach.back(), o->expMaxX));
        o->hiddenMask = m_graphHidden[i];
        std::copy_n(m_graphCorners.begin() + std::ptrdiff_t(6 * i), 6, o->nodes);
    }
    // The working set is the one the graph was built for: so is the grid, unless a plan that
    // narrowed an outline filed its own since.
    if (m_gridServesGraph) {
        m_grid.Resume();
    } else {
        FileWorkingSet();
        m_gridServesGraph = true;
    }
    m_pGraph->RestoreMark();
    // A graph taken up again is likely to serve more plans: worth its landmarks.
    m_pGraph->MeasureLandmarks();
    return true;
}

// Links the point to every corner in sight. A direct link from start to goal is not tried, as
// PlanRoute comes here only when the straight line is blocked or runs against a lane.
void CRoutePlanner::ConnectPoint(const RoutePoint& p) {
    // The point's node is found (or made) at its first link, as often as it is linked; a visible
    // corner's node is the one the graph was built with.
    RouteNode* node = nullptr;
    auto pointNode = [&] { return node ? node : (node = m_pGraph->NodeAt(p)); };
    const RouteObstacle* last = nullptr;
    for (RouteObstacle* o : m_working) {
        // Inside a lane the point follows the lane's direction: it is reached from the entry and
        // left toward the exit, and gets no link to that lane's corners.
        if (o->IsLane() && o->Contains(p)) {
            RouteNode* n = pointNode();
            m_pGraph->LinkOneWay(m_pGraph->NodeAt(o->expanded[4]), n);
            m_pGraph->LinkOneWay(n, m_pGraph->NodeAt(o->expanded[5]));
            continue;
        }
        for (int i = 0; i < o->CornerCount(); ++i) {
            if (o->IsCornerHidden(i)) continue;
            // The obstacle that blocked the last sight line, most often beside the point, is tried
            // first.
            const RouteSegment seg(p, o->expanded[i]);
            if (o->IntersectsSegment(seg) == 1 || (last && last->IntersectsSegment(seg) == 1)) continue;
            if (const RouteObstacle* blocker = FindBlocker(seg, o, last, nullptr)) {
                last = blocker;
                continue;
            }
            m_pGraph->LinkBothWays(pointNode(), o->nodes[i]);
        }
    }
}

// Narrowing an outline can change its grown min x after the sort, so the order is checked again.
// Only a set in order gets a grid; any other is left to the scan.
void CRoutePlanner::FileWorkingSet() {
    const bool ordered = std::is_sorted(m_working.begin(), m_working.end(), [](const RouteObstacle* a, const RouteObstacle* b) {
        return a->expMinX < b->expMinX;
    });
    if (ordered)
        m_grid.Build(m_working);
    else
        m_grid.Forget();
}

// Leaves only the plain obstacles, since groups, members and parts are chosen anew for each plan.
// The grid holds indices into the working set, which this removal shifts, so it is suspended until
// the same set is back.
void CRoutePlanner::RemoveTemporaryObstacles() {
    m_reach.clear();
    m_grid.Suspend();
    m_working.erase(std::remove_if(m_working.begin(), m_working.end(),
                                   [](const RouteObstacle* o) { return o->kind != RouteObstacle::kPlain; }),
                    m_working.end());
}

// Appends the route without the start and with the goal last. It tries the straight way along a
// lane that holds both points, the plain straight line, the straight line after narrowing, and
// then the graph. Each way out calls RemoveTemporaryObstacles; groups left behind would be in the
// working set twice at the next plan.
void CRoutePlanner::PlanRoute(float startX, float startZ, float goalX, float goalZ, CGotoAction::Route& out) {
    const RoutePoint start{startX, startZ}, goal{goalX, goalZ};
    PrepareObstacles(start, goal);
    // The scans end at the first obstacle that begins beyond their range, which is right only in
    // this order.
    std::sort(m_working.begin(), m_working.end(),
              [](const RouteObstacle* a, const RouteObstacle* b) { return a->expMinX < b->expMinX; });
    m_lanes.clear();
    bool backwards = false;
    for (RouteObstacle* o : m_working) {
        if (!o->IsLane()) continue;
        m_lanes.push_back(o);
        if (!o->Contains(start) || !o->Contains(goal)) continue;
        if (o->IsLaneForward(start, goal)) {
            out.push_back(goal);
            RemoveTemporaryObstacles();
            return;
        }
        // A segment wholly inside the lane crosses none of its sides, so IsPathBlocked would let a
        // walk against the lane pass. The flag forces the way through the graph.
        backwards = true;
    }
    if (!backwards && !IsPathBlocked(start, goal)) {
        out.push_back(goal);
        RemoveTemporaryObstacles();
        return;
    }
    bool narrowed = false;
    for (RouteObstacle* o : m_working) {
        // A point inside a lane is allowed and is linked by ConnectPoint. Inside any other grown
        // outline, lines leading out would cross a side and count as blocked, so the outline is
        // drawn back past the point.
        if (o->IsLane()) continue;
        narrowed |= o->ExcludePoint(start);
        narrowed |= o->ExcludePoint(goal);
    }
    // Asked again, as the narrowing may have opened the straight line.
    if (backwards || IsPathBlocked(start, goal)) {
        // The graph of the obstacles as registered is kept for the plans to come; a plan that
        // narrowed an outline for its start or goal builds a graph of its own.
        if (narrowed) {
            m_pGraph = &m_narrowedGraph;
            BuildGraph(false);
        } else {
            m_pGraph = &m_graph;
            if (!ReuseGraph()) BuildGraph(true);
        }
        ConnectPoint(start);
        ConnectPoint(goal);
        m_pGraph->SetStart(start);
        m_pGraph->SetGoal(goal);
        m_pGraph->FindPath(out);
    } else {
        out.push_back(goal);
    }
    RemoveTemporaryObstacles();
}

// Cuts each inner corner at the distance cut along both legs. (0, 0), (10, 0), (10, 10) with a cut
// of 2 becomes (0, 0), (8, 0), (10, 2), (10, 10). The first and last points stay, and a route of
// fewer than three points has no corner to cut.
void CRoutePlanner::SmoothRoute(CGotoAction::Route& route, float cut) {
    if (route.size() < 3) return;
    const double b = cut;
    RoutePoint s = route[0];
    size_t r = 1;
    double dPrev = Distance(s, route[r]);
    while (r + 1 < route.size()) {
        // Copies, not references: the erase and insert below move the elements of the route.
        const RoutePoint corner = route[r], p = route[r + 1];
        const double dNext = Distance(corner, p);
        size_t next = r + 1;
        // A leg shorter than the cut gets no point of its own. With a leg of 1 before the corner,
        // 10 after it and a cut of 2, only the point 2 beyond the corner remains. When both legs
        // are too short the corner goes and s stays, so the next corner is measured from the same
        // point.
        if (b > dPrev && b <= dNext) {
            route[r] = PointAlongSegment(corner, p, b);
            s = route[r];
        } else if (b > dPrev) {
            route.erase(route.begin() + std::ptrdiff_t(r));
            next = r;
        } else if (b > dNext) {
            route[r] = PointAlongSegment(corner, s, b);
            s = route[r];
        } else {
            route[r] = PointAlongSegment(corner, s, b);
            route.insert(route.begin() + std::ptrdiff_t(r + 1), PointAlongSegment(corner, p, b));
            s = route[r + 1];
            // Two points now stand for the corner, so the next one to cut lies one place further
            // on.
            next = r + 2;
        }
        r = next;
        dPrev = Distance(s, route[r]);
    }
}

CRoutePlanner* GetFloorPlanner(CKorvexDoc* document, int floor) {
    // The cast is unchecked: what the document keeps as a floor's planner has to be a
    // CRoutePlanner. Without a document the result is null, and callers must allow for that.
    return document ? static_cast<CRoutePlanner*>(document->GetRoutePlanner(floor)) : nullptr;
}
