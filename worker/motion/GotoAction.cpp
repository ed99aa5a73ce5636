/*
 * Moves an agent, or the group it leads, along a route of floor points. The start methods fill
 * m_route, and NextRoutePoint takes its front point as the target and aims the turn at it. Advance
 * then spends the frame's time on turning and walking, taking further points as targets are
 * reached. Routes are planned in world coordinates; for an agent inside a group,
 * m_bConversionPending makes the next Advance bring them into the group's frame before it moves.
 * The distance walked is added up per key for the text output and the chart.
 */
#include "worker/motion/GotoAction.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "core/GLElement.h"
#include "core/GeometryUtil.h"
#include "core/Vect3f.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/ui/DialogControl.h"
#include "worker/motion/AgentGroup.h"
#include "worker/motion/RoutePlanner.h"

KX_IMPLEMENT_SERIAL(CGotoAction, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Stores a count followed by x and z for each point; the loading half must read in exactly this
// order.
void SerializeRoute(CArchive& ar, CGotoAction::Route& route) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(route.size()));
        for (const CGotoAction::RoutePoint& p : route) ar << p.x << p.z;
        return;
    }
    uint32_t n = ar.ReadCount();
    // A point takes 16 bytes, two doubles. The count is checked before it is used to reserve
    // memory.
    ar.CheckCount(n, 16);
    // Loading into an action that already has a route replaces it instead of adding to it.
    route.clear();
    route.reserve(n);
    while (n--) {
        CGotoAction::RoutePoint p;
        ar >> p.x >> p.z;
        route.push_back(p);
    }
}

}  // namespace

CGotoAction::~CGotoAction() { ClearDistances(); }

// The order of the fields is the file format, so both halves must change together, and a new field
// needs a higher version and its own test when loading. The distances are not stored.
void CGotoAction::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_fTargetX << m_fTargetZ << m_fSpeed << int32_t(m_bReverse);
        SerializeRoute(ar, m_savedRoute);
        SerializeRoute(ar, m_savedRoute2);
        ar << int32_t(m_bTurnWhileWalking) << int32_t(m_bConversionPending);
        m_turnAction.Serialize(ar);
        SerializeRoute(ar, m_route);
        return;
    }
    // Flags pass through 32-bit locals, which keeps their size in the file independent of the
    // member's type.
    int32_t version = 0, reverse = 0;
    ar >> version >> m_fTargetX >> m_fTargetZ >> m_fSpeed >> reverse;
    m_bReverse = reverse;
    // Older data lacks the later fields: version 3 has both saved routes but neither flag. A
    // missing field keeps the value the object already had, and the version read is not kept.
    if (version > 1) SerializeRoute(ar, m_savedRoute);
    if (version > 2) SerializeRoute(ar, m_savedRoute2);
    if (version > 3) {
        int32_t on = 0;
        ar >> on;
        m_bTurnWhileWalking = on;
    }
    if (version > 4) {
        int32_t pending = 0;
        ar >> pending;
        m_bConversionPending = pending;
    }
    // These two are present in every version but stand last, so they can be read only after all
    // the versioned fields.
    m_turnAction.Serialize(ar);
    SerializeRoute(ar, m_route);
}

// Turns the caller's pose into the one to plan from. An agent leading a group plans from the
// group's own pose. An agent inside a group has its position taken to world coordinates, with its
// heading left as it is, and the flag asks Advance to convert the result back. Without a group
// nothing changes.
void CGotoAction::HandleGroupFrame(float& heading, float& x, float& z) {
    if (CGLElement* lead = LeadingGroup(m_pAgent)) {
        x = lead->GetX();
        z = lead->GetZ();
        heading = lead->GetYRotation();
    } else if (CGLElement* group = FrameGroup(m_pAgent)) {
        CVect3f p(x, 0.0, z);
        group->PointToWorld(p);
        x = float(p.x);
        z = float(p.z);
        m_bConversionPending = 1;
    }
}

int CGotoAction::StartGoTo(CRoutePlanner* planner, float heading, float x, float z, float goalX, float goalZ,
                           float clearance, int closedFlag) {
    HandleGroupFrame(heading, x, z);
    // Passes 0 for useGroup because the pose has already been converted; a second conversion would
    // shift the start again.
    PlanPath(planner, 0, x, z, goalX, goalZ, clearance, closedFlag);
    return NextRoutePoint(heading, x, z);
}

int CGotoAction::StartDirectGoTo(float heading, float x, float z, float goalX, float goalZ) {
    HandleGroupFrame(heading, x, z);
    PlanStraightPath(goalX, goalZ);
    return NextRoutePoint(heading, x, z);
}

// The points are expected in world coordinates, like a planned route, since Advance converts them
// for an agent inside a group. An empty route returns 0 and leaves the old target in place.
int CGotoAction::SetRouteFromPoints(float heading, float x, float z, const Route& points) {
    HandleGroupFrame(heading, x, z);
    m_route = points;
    return NextRoutePoint(heading, x, z);
}

int CGotoAction::PlanPathFromCurrent(float heading, float x, float z, float cutDistance) {
    if (!m_bPlanningEnabled) return 0;
    HandleGroupFrame(heading, x, z);
    // NextRoutePoint has already taken the current target out of the route, so it is put back
    // behind the present position; smoothing then sees the whole path still to walk.
    m_route.insert(m_route.begin(), {{double(x), double(z)}, {double(m_fTargetX), double(m_fTargetZ)}});
    CRoutePlanner::SmoothRoute(m_route, cutDistance);
    // The present position was only there for the smoothing and must not become a target. This
    // counts on SmoothRoute keeping the first point.
    m_route.erase(m_route.begin());
    return NextRoutePoint(heading, x, z);
}

// For an agent leading a group the argument is not used: the target becomes the group's own x.
// SetTargetZ does the same for the other axis.
void CGotoAction::SetTargetX(float x) {
    if (CGLElement* lead = LeadingGroup(m_pAgent)) {
        m_fTargetX = lead->GetX();
    } else if (CGLElement* group = FrameGroup(m_pAgent)) {
        CVect3f p(x, 0.0, 0.0);
        group->PointToWorld(p);
        m_fTargetX = float(p.x);
        m_bConversionPending = 1;
    } else {
        m_fTargetX = x;
    }
}

void CGotoAction::SetTargetZ(float z) {
    if (CGLElement* lead = LeadingGroup(m_pAgent)) {
        m_fTargetZ = lead->GetZ();
    } else if (CGLElement* group = FrameGroup(m_pAgent)) {
        CVect3f p(0.0, 0.0, z);
        group->PointToWorld(p);
        m_fTargetZ = float(p.z);
        m_bConversionPending = 1;
    } else {
        m_fTargetZ = z;
    }
}

void CGotoAction::PlanStraightPath(float goalX, float goalZ) {
    m_route.clear();
    m_route.push_back({double(goalX), double(goalZ)});
}

// Returns 0 on an empty route and leaves the target and the turn untouched, which is how Advance
// knows that the walk is over.
int CGotoAction::NextRoutePoint(float heading, float x, float z) {
    if (m_route.empty()) return 0;
    const RoutePoint p = m_route.front();
    m_route.erase(m_route.begin());
    m_fTargetX = float(p.x);
    m_fTargetZ = float(p.z);
    m_turnAction.AimAt(0, heading, x, z, m_fTargetX, m_fTargetZ);
    return 1;
}

// The pending conversion goes with the routes it was meant for. The current target is kept.
void CGotoAction::ClearAllRoutes() {
    m_route.clear();
    m_savedRoute.clear();
    m_savedRoute2.clear();
    m_bConversionPending = 0;
}

// Measures from the given position through the points still in the route; the current target is no
// longer among them. From (0, 0) through (3, 4) and (3, 10) the result is 5 + 6 = 11.
double CGotoAction::GetRouteLength(float x, float z) const {
    double total = 0.0, px = x, pz = z;
    for (const RoutePoint& p : m_route) {
        total += std::sqrt((p.x - px) * (p.x - px) + (p.z - pz) * (p.z - pz));
        px = p.x;
        pz = p.z;
    }
    return total;
}

// The agent's own pose is already in the group's frame and is used as it stands. The target and
// all three routes are converted together so that they stay in one frame, and the turn is aimed
// again because its old goal was worked out from world positions.
void CGotoAction::ConvertIntoGroupFrame(CGLElement* group, float heading, float x, float z) {
    auto toLocal = [group](double& px, double& pz) {
        CVect3f p(px, 0.0, pz);
        group->WorldPointToLocal(p);
        px = p.x;
        pz = p.z;
    };
    double tx = m_fTargetX, tz = m_fTargetZ;
    toLocal(tx, tz);
    m_fTargetX = float(tx);
    m_fTargetZ = float(tz);
    for (Route* route : {&m_route, &m_savedRoute, &m_savedRoute2})
        for (RoutePoint& p : *route) toLocal(p.x, p.z);
    m_turnAction.AimAt(0, heading, x, z, m_fTargetX, m_fTargetZ);
}

int CGotoAction::Advance(float& time, float& x, float& z, float& heading, const CString& key) {
    // Must come before any movement, as the target and the agent's position would otherwise be in
    // different frames. The flag is cleared even if the agent is in no group by now, so the
    // conversion happens at most once.
    if (m_bConversionPending) {
        if (CGLElement* group = FrameGroup(m_pAgent)) ConvertIntoGroupFrame(group, heading, x, z);
        m_bConversionPending = 0;
    }
    CGLElement* lead = LeadingGroup(m_pAgent);
    float groupX = 0.0f, groupZ = 0.0f, groupHeading = 0.0f;
    if (lead) {
        groupX = lead->GetX();
        groupZ = lead->GetZ();
        groupHeading = lead->GetYRotation();
    }
    // These references choose what is moved. With a leading group its pose is advanced in the
    // local copies and written back after the loop, and the caller's x, z and heading stay
    // unchanged.
    float& px = lead ? groupX : x;
    float& pz = lead ? groupZ : z;
    float& ph = lead ? groupHeading : heading;
    int reached = 0;
    // Time left over at one target is spent on the way to the next. At speed 1 with time 3 and no
    // turning, a target 1 away and a second 4 further on, the call covers the first leg and 2 of
    // the second, then returns 0. It returns 1 only once the last point is reached.
    for (;;) {
        reached = StepTowardsTarget(time, px, pz, ph, key);
        if (!reached || !NextRoutePoint(ph, px, pz)) break;
    }
    if (lead) {
        lead->SetX(groupX);
        lead->SetZ(groupZ);
        lead->SetYRotation(groupHeading);
    }
    return reached;
}

int CGotoAction::StepTowardsTarget(float& time, float& x, float& z, float& heading, const CString& key) {
    float left = time;
    // The turn takes the time it needs out of left, so what remains is available for walking.
    m_turnAction.Advance(left, heading, m_bReverse);
    if (!m_bTurnWhileWalking) {
        time = left;
    } else {
        const float used = time - left;
        // While turning on the move only half of the turning time is lost: with time 1 and 0.4
        // spent turning, 0.8 is left for walking.
        if (used > 0.0f) time -= used * 0.5f;
    }
    if (m_fTargetX == x && m_fTargetZ == z) return 1;
    const float dx = m_fTargetX - x, dz = m_fTargetZ - z;
    const float f = std::sqrt(dx * dx + dz * dz);
    const float h = time * m_fSpeed;
    // The target is out of reach in this step, so the move is scaled to h: dx 3, dz 4 and h 2.5
    // give f 5 and a move of 1.5 and 2. With a speed of 0, h is 0 and the step ends here for any f
    // above 0, before the division by the speed.
    if (f > h) {
        x += dx / f * h;
        z += dz / f * h;
        time = 0.0f;
        AddDistance(key, h);
        return 0;
    }
    time -= f / m_fSpeed;
    // Rounding in the division can take slightly more than the time there was.
    if (time < 0.0f) time = 0.0f;
    // Copies the target exactly instead of adding the offset, so the equality test at the start of
    // the next step holds.
    x = m_fTargetX;
    z = m_fTargetZ;
    AddDistance(key, f);
    return 1;
}

namespace {
void WorldToGroup(CGLElement* group, float& x, float& z) {
    CVect3f p(x, 0.0, z);
    group->WorldPointToLocal(p);
    x = float(p.x);
    z = float(p.z);
}
} // namespace

// The target is given in world coordinates. An agent inside a group has its own position in the
// group's frame, so the target is brought there; a leading group is in world coordinates already,
// and its pose replaces the agent's.
void CGotoAction::StartTurnTowards(float heading, float x, float z, float targetX, float targetZ) {
    if (CGLElement* lead = LeadingGroup(m_pAgent)) {
        heading = lead->GetYRotation();
        x = lead->GetX();
        z = lead->GetZ();
    } else if (CGLElement* group = FrameGroup(m_pAgent)) {
        WorldToGroup(group, targetX, targetZ);
    }
    m_turnAction.AimAt(m_bReverse, heading, x, z, targetX, targetZ);
}

void CGotoAction::StartTurnTowardsOffset(float heading, float x, float z, float offsetX, float offsetZ,
                                         float targetX, float targetZ) {
    if (CGLElement* lead = LeadingGroup(m_pAgent)) {
        heading = lead->GetYRotation();
        x = lead->GetX() + offsetX;
        z = lead->GetZ() + offsetZ;
    } else if (CGLElement* group = FrameGroup(m_pAgent)) {
        // The offset is meant along the world axes. The position goes out to world coordinates,
        // takes the offset there and comes back, so a rotated group does not rotate the offset.
        CVect3f p(x, 0.0, z);
        group->PointToWorld(p);
        x = float(p.x) + offsetX;
        z = float(p.z) + offsetZ;
        WorldToGroup(group, x, z);
        WorldToGroup(group, targetX, targetZ);
    } else {
        x += offsetX;
        z += offsetZ;
    }
    m_turnAction.AimAt(m_bReverse, heading, x, z, targetX, targetZ);
}

// With a leading group the group turns and the caller's heading is left as it is; the time is used
// up either way.
int CGotoAction::AdvanceTurn(float& time, float& heading) {
    CGLElement* lead = LeadingGroup(m_pAgent);
    if (!lead) return m_turnAction.Advance(time, heading, 0);
    float groupHeading = lead->GetYRotation();
    const int done = m_turnAction.Advance(time, groupHeading, 0);
    lead->SetYRotation(groupHeading);
    return done;
}

int CGotoAction::ClassifyTurnAngle() {
    // Normalising comes first so that a turn across the full circle is not misjudged: from 300 to
    // 0 the plain difference is -300, but the turn is 60 and gives 0.
    const float d = NormalizeAngle180(m_turnAction.GetGoal() - m_turnAction.GetStartHeading());
    if (d > 45.0f) return 0;
    return d == 45.0f ? 2 : 1;
}

// An empty key means the walk is not counted. The map holds pointers to totals that this object
// allocates on first use and owns.
void CGotoAction::AddDistance(const CString& key, double distance) {
    if (key.IsEmpty()) return;
    double* total = nullptr;
    if (!m_mapDistances.Lookup(key, total)) {
        total = new double(0.0);
        m_mapDistances.SetAt(key, total);
    }
    *total += distance;
}

// The map frees only its pointers, so each total is deleted before RemoveAll. GetNextAssoc has
// already moved the position on by then.
void CGotoAction::ClearDistances() {
    for (POSITION p = m_mapDistances.GetStartPosition(); p;) {
        CString key;
        double* total = nullptr;
        m_mapDistances.GetNextAssoc(p, key, total);
        delete total;
    }
    m_mapDistances.RemoveAll();
}

double CGotoAction::GetDistance(const CString& key) const {
    double* total = nullptr;
    return m_mapDistances.Lookup(key, total) ? *total : 0.0;
}

// Starts from 0, so an action without distances gives 0, which DrawDistanceChart accepts as a
// maximum.
double CGotoAction::GetMaxDistance() const {
    double largest = 0.0;
    for (POSITION p = m_mapDistances.GetStartPosition(); p;) {
        CString key;
        double* total = nullptr;
        m_mapDistances.GetNextAssoc(p, key, total);
        if (*total > largest) largest = *total;
    }
    return largest;
}

// Writes one line per key in the map's own order, with six decimals, such as
// "owner,key,12.500000". The line ends are written out in full.
void CGotoAction::WriteDistances(const CString& ownerName, std::ostream& file) const {
    for (POSITION p = m_mapDistances.GetStartPosition(); p;) {
        CString key;
        double* total = nullptr;
        m_mapDistances.GetNextAssoc(p, key, total);
        const CString line = FormatString("%s,%s,%f", ownerName.c_str(), key.c_str(), *total);
        file << fw::ToSystem(line.view()) << "\r\n";
    }
}

// Shows seven significant digits without an exponent by moving the decimal point within the digit
// string: 12.5 becomes "12.50000", 0.05 becomes "0.05000000" and 1500000000 keeps its length
// through added zeros. The sign is dropped.
CString CGotoAction::FormatChartDistance(double value) {
    // The seven digits and the exponent of "d.dddddde+x", rounded as the C runtime rounds.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(value));
    std::string digits;
    digits += buffer[0];
    digits.append(buffer + 2, 6);
    // The exponent starts at index 9 with its sign, after one digit, the point, six digits and the
    // "e". Adding 1 gives the number of digits before the decimal point. Zero is set apart so that
    // it takes the "0." branch and becomes "0.0000000".
    const int point = value == 0.0 ? 0 : std::atoi(buffer + 9) + 1;
    std::string text;
    if (point <= 0) {
        text = "0." + std::string(size_t(-point), '0') + digits;
    } else if (size_t(point) < digits.size()) {
        text = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    } else {
        text = digits + std::string(size_t(point) - digits.size(), '0');
    }
    return CString(text);
}

// Draws one row per key and moves y down by 30 each time, so the caller can go on below the last
// row. The columns scale with w while the silver fields end at a fixed 589. At w 1000 the bar
// column starts at 680, so it gets no field and the key text no limit; at w 800 it starts at 544
// and gets both.
void CGotoAction::DrawDistanceChart(ControlPicture& dc, int& y, const CString& ownerName, double maximum,
                                    int w) const {
    constexpr int kRowHeight = 30, kBarHeight = 20, kFieldRight = 589;
    constexpr COLORREF kSilver = RGB(192, 192, 192);
    const CString maximumText = FormatChartDistance(maximum);
    const int keyLeft = int(w * 0.4), barLeft = int(w * 0.68);
    const double barRoom = w * 0.994 - w * 0.68;
    for (POSITION p = m_mapDistances.GetStartPosition(); p;) {
        CString key;
        double* total = nullptr;
        m_mapDistances.GetNextAssoc(p, key, total);
        ControlPicture::Line rule{int(w * 0.01), y - 5, int(w * 0.994), y - 5, RGB(150, 150, 150), true};
        dc.lines.push_back(rule);
        // Each silver field covers what the column before it wrote past its start.
        dc.TextOut(int(w * 0.02), y, ownerName, RGB(0, 0, 0), keyLeft < kFieldRight ? keyLeft : 0x7fffffff);
        if (keyLeft < kFieldRight) dc.fills.push_back({UiRect{keyLeft, y, kFieldRight, y + kBarHeight}, kSilver});
        dc.TextOut(keyLeft, y, key, RGB(0, 0, 0), barLeft < kFieldRight ? barLeft : 0x7fffffff);
        const CString totalText = FormatChartDistance(*total);
        if (barLeft < kFieldRight) dc.fills.push_back({UiRect{barLeft, y, kFieldRight, y + kBarHeight}, kSilver});
        // Without a positive maximum there is nothing to scale a bar to.
        const int length = maximum > 0.0 ? int(barRoom * *total / maximum) : 0;
        // Compared as shown text, so each total that reads the same as the maximum gets the darker
        // bar.
        const COLORREF barColor = totalText == maximumText ? RGB(150, 0, 0) : RGB(220, 0, 0);
        dc.fills.push_back({UiRect{barLeft, y, barLeft + length, y + kBarHeight}, barColor});
        // Comes after the bar so that the white figures lie on top of it.
        dc.TextOut(int(w * 0.7), y, totalText, RGB(255, 255, 255));
        y += kRowHeight;
    }
}

// The clearance and the selected parts are settings kept in the planner, so they must be in place
// before PlanRoute runs.
void CGotoAction::PlanInto(CRoutePlanner* planner, float startX, float startZ, float goalX, float goalZ,
                           float clearance, int closedFlag, Route& out) {
    planner->SetClearance(clearance);
    planner->SelectNamedParts(startX, startZ, goalX, goalZ, m_nSelectionMode, m_strSelectName[0], m_strSelectName[1],
                              m_strSelectName[2], m_strSelectName[3], closedFlag);
    planner->PlanRoute(startX, startZ, goalX, goalZ, out);
}

int CGotoAction::PlanPath(CRoutePlanner* planner, int useGroup, float startX, float startZ, float goalX,
                          float goalZ, float clearance, int closedFlag) {
    float heading = 0.0f;
    if (useGroup) HandleGroupFrame(heading, startX, startZ);
    // Cleared before the planner is tested, so a null planner leaves an empty route and not the
    // old one. The first point is not made the target here; StartGoTo does that through
    // NextRoutePoint.
    m_route.clear();
    if (!planner) return 0;
    PlanInto(planner, startX, startZ, goalX, goalZ, clearance, closedFlag, m_route);
    return m_route.empty() ? 0 : 1;
}

int CGotoAction::AppendPlannedPath(CRoutePlanner* planner, int useGroup, float startX, float startZ, float goalX,
                                   float goalZ, float clearance, int closedFlag) {
    float heading = 0.0f;
    if (useGroup) HandleGroupFrame(heading, startX, startZ);
    if (!planner) return 0;
    // Planned into a separate route so that the result tells whether this plan found anything,
    // whatever m_route already holds. A null planner leaves m_route as it was, unlike PlanPath.
    Route planned;
    PlanInto(planner, startX, startZ, goalX, goalZ, clearance, closedFlag, planned);
    AppendRoutePoints(planned);
    return planned.empty() ? 0 : 1;
}
