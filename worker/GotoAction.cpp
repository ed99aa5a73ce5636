/*
 * Moves a walker over the floor in slices of time. StartDirectGoTo, SetRouteFromPoints and
 * PlanPath fill m_route; NextRoutePoint takes its first point as the target and aims the turn;
 * Advance then repeats StepTowardsTarget until the time is spent or the route has ended. The
 * caller keeps the position, heading and time and passes them in by reference, while the action
 * holds the target, the speed and the points still to come. The distance walked is summed per key
 * in a map whose doubles the action owns.
 */
#include "worker/GotoAction.h"

#include <cmath>

#include "core/GeometryUtil.h"
#include "fw/Archive.h"
#include "worker/RoutePlanner.h"

KX_IMPLEMENT_SERIAL(CGotoAction, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

void SerializeRoute(CArchive& ar, CGotoAction::Route& route) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(route.size()));
        for (const CGotoAction::RoutePoint& p : route) ar << p.x << p.z;
        return;
    }
    uint32_t n = ar.ReadCount();
    // A point is two doubles, 16 bytes. The count is checked before the reserve below, which
    // allocates whatever number the stream gave.
    ar.CheckCount(n, 16);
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
    int32_t version = 0, reverse = 0;
    ar >> version >> m_fTargetX >> m_fTargetZ >> m_fSpeed >> reverse;
    m_bReverse = reverse;
    // Each test admits what a stream holds from that version on: a version 3 stream has both saved
    // routes but neither flag, and members it lacks keep their present values. Storing writes
    // every field, so m_nVersion must be above 4 for its stream to be read back in step.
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
    m_turnAction.Serialize(ar);
    SerializeRoute(ar, m_route);
}

int CGotoAction::StartDirectGoTo(float heading, float x, float z, float goalX, float goalZ) {
    PlanStraightPath(goalX, goalZ);
    return NextRoutePoint(heading, x, z);
}

int CGotoAction::SetRouteFromPoints(float heading, float x, float z, const Route& points) {
    m_route = points;
    return NextRoutePoint(heading, x, z);
}

void CGotoAction::PlanStraightPath(float goalX, float goalZ) {
    m_route.clear();
    m_route.push_back({double(goalX), double(goalZ)});
}

// The point leaves the route as it becomes the target, so m_route holds only what comes after it.
// An empty route answers 0 and leaves the old target and turn in place.
int CGotoAction::NextRoutePoint(float heading, float x, float z) {
    if (m_route.empty()) return 0;
    const RoutePoint p = m_route.front();
    m_route.erase(m_route.begin());
    m_fTargetX = float(p.x);
    m_fTargetZ = float(p.z);
    m_turnAction.AimAt(0, heading, x, z, m_fTargetX, m_fTargetZ);
    return 1;
}

// The current target is not touched, so an Advance after this still walks to it.
void CGotoAction::ClearAllRoutes() {
    m_route.clear();
    m_savedRoute.clear();
    m_savedRoute2.clear();
    m_bConversionPending = 0;
}

// Sums the legs from the given position through the queued points: from (0, 0) over (3, 4) and (3,
// 10) it is 5 + 6 = 11. A target already taken by NextRoutePoint is no longer counted as a stop.
double CGotoAction::GetRouteLength(float x, float z) const {
    double total = 0.0, px = x, pz = z;
    for (const RoutePoint& p : m_route) {
        total += std::sqrt((p.x - px) * (p.x - px) + (p.z - pz) * (p.z - pz));
        px = p.x;
        pz = p.z;
    }
    return total;
}

// Answers 0 when the time ran out on the way and 1 when the last point is reached, with the unused
// time left in the parameter. The loop ends because each further pass uses up one route point.
int CGotoAction::Advance(float& time, float& x, float& z, float& heading, const CString& key) {
    for (;;) {
        const int reached = StepTowardsTarget(time, x, z, heading, key);
        if (!reached || !NextRoutePoint(heading, x, z)) return reached;
    }
}

int CGotoAction::StepTowardsTarget(float& time, float& x, float& z, float& heading, const CString& key) {
    float left = time;
    m_turnAction.Advance(left, heading, m_bReverse);
    if (!m_bTurnWhileWalking) {
        time = left;
    } else {
        const float used = time - left;
        // A turn made while walking costs half its time: of 2 seconds, a turn of 0.8 leaves 1.6
        // for the walk, against 1.2 when the walker stands to turn.
        if (used > 0.0f) time -= used * 0.5f;
    }
    // The exact comparison works because an arrival copies the target into x and z unchanged. It
    // also keeps a zero distance out of the divisions below.
    if (m_fTargetX == x && m_fTargetZ == z) return 1;
    const float dx = m_fTargetX - x, dz = m_fTargetZ - z;
    const float f = std::sqrt(dx * dx + dz * dz);
    const float h = time * m_fSpeed;
    // At speed 2 with 1 second left, h is 2: a target 5 away is approached by 2/5 of dx and dz,
    // one at distance 1 is reached with half a second to spare.
    if (f > h) {
        x += dx / f * h;
        z += dz / f * h;
        time = 0.0f;
        AddDistance(key, h);
        return 0;
    }
    time -= f / m_fSpeed;
    // Rounding in the division can take the time slightly below zero.
    if (time < 0.0f) time = 0.0f;
    x = m_fTargetX;
    z = m_fTargetZ;
    AddDistance(key, f);
    return 1;
}

void CGotoAction::StartTurnTowards(float heading, float x, float z, float targetX, float targetZ) {
    m_turnAction.AimAt(m_bReverse, heading, x, z, targetX, targetZ);
}

void CGotoAction::StartTurnTowardsWithOffset(float heading, float x, float z, float offsetX, float offsetZ,
                                             float targetX, float targetZ) {
    m_turnAction.AimAt(m_bReverse, heading, x + offsetX, z + offsetZ, targetX, targetZ);
}

// The difference keeps its sign: 60 gives 0, exactly 45 gives 2, and 30 as well as -90 give 1.
int CGotoAction::ClassifyTurnAngle() {
    const float d = NormalizeAngle180(m_turnAction.GetGoal() - m_turnAction.GetStartHeading());
    if (d > 45.0f) return 0;
    return d == 45.0f ? 2 : 1;
}

void CGotoAction::AddDistance(const CString& key, double distance) {
    // Walks without a key move the walker but are not recorded.
    if (key.IsEmpty()) return;
    double* total = nullptr;
    if (!m_mapDistances.Lookup(key, total)) {
        total = new double(0.0);
        m_mapDistances.SetAt(key, total);
    }
    *total += distance;
}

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

int CGotoAction::PlanPath(CRoutePlanner* planner, int /*useGroup*/, float startX, float startZ, float goalX,
                          float goalZ, float clearance, int closedFlag) {
    // PlanRoute appends to the list, so the old route has to go first; without a planner the route
    // stays empty. The new route's first point becomes the target only when NextRoutePoint is
    // called.
    m_route.clear();
    if (!planner) return 0;
    planner->SetClearance(clearance);
    planner->SelectNamedParts(startX, startZ, goalX, goalZ, m_nSelectionMode, m_strSelectName[0], m_strSelectName[1],
                              m_strSelectName[2], m_strSelectName[3], closedFlag);
    planner->PlanRoute(startX, startZ, goalX, goalZ, m_route);
    return m_route.empty() ? 0 : 1;
}
