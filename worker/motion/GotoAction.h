#pragma once
// CGotoAction: walks one agent over the floor plane along a route of points at a constant speed,
// turning at each point toward the next one with its turn action, and totals the distance walked
// per key. Routes are given point by point, straight to a goal or planned by the route planner of
// the agent's floor.
//
// Positions are world x and z, except for an agent in a group that does not lead it: its own
// coordinates are in the group's frame, its starts are converted to world for planning, and the
// route and target are converted into the group's frame once, at the next Advance. A group that
// leads its agent walks and turns in the agent's place (its position and heading replace the ones
// given, and results go back to the group).
#include <iosfwd>
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "worker/motion/YRotateAction.h"

class CArchive;
class CGLElement;
struct ControlPicture;
class CRoutePlanner;

class CGotoAction : public CObject {
    KX_DECLARE_SERIAL(CGotoAction)
public:
    struct RoutePoint {
        double x = 0, z = 0;
        bool operator==(const RoutePoint&) const = default;
    };
    using Route = std::vector<RoutePoint>;

    CGotoAction() = default;
    ~CGotoAction() override;
    CGotoAction(const CGotoAction&) = delete;
    CGotoAction& operator=(const CGotoAction&) = delete;

    // int version (5), target x, z, speed, reverse flag, the saved route, the second saved route,
    // the turn-while-walking flag, the conversion-pending flag, the turn action, the route. A
    // route is a count and 16 bytes a point (x, z as doubles).
    void Serialize(CArchive& ar) override;

    virtual int IsTurningWhileWalking() { return m_bTurnWhileWalking; }
    virtual void SetTurningWhileWalking(int on) { m_bTurnWhileWalking = on; }
    virtual int IsPlanningEnabled() { return m_bPlanningEnabled; }
    virtual void SetPlanningEnabled(int on) { m_bPlanningEnabled = on; }
    // A lead group's own coordinate is stored instead; for another grouped agent the value is
    // converted to world (as the point (x, 0, 0) or (0, 0, z)) and converted back at the next Advance.
    virtual void SetTargetX(float x);
    virtual void SetTargetZ(float z);

    void SetAgent(CGLElement* agent) { m_pAgent = agent; }
    CGLElement* GetAgent() const { return m_pAgent; }
    // A speed not above 0 becomes 1.0.
    void SetSpeed(float speed) { m_fSpeed = speed > 0.0f ? speed : 1.0f; }
    float GetSpeed() const { return m_fSpeed; }
    void SetReverse(int reverse) { m_bReverse = reverse; }
    int GetReverse() const { return m_bReverse; }
    float GetTargetX() const { return m_fTargetX; }
    float GetTargetZ() const { return m_fTargetZ; }
    CYRotateAction& GetTurnAction() { return m_turnAction; }

    // The starts handle the group frame, then take the first route point: 1 when one was taken.
    // StartGoTo plans the route from the start to the goal on the planner.
    int StartGoTo(CRoutePlanner* planner, float heading, float x, float z, float goalX, float goalZ,
                  float clearance, int closedFlag);
    // The route becomes the goal alone.
    int StartDirectGoTo(float heading, float x, float z, float goalX, float goalZ);
    // The route becomes a copy of the points.
    int SetRouteFromPoints(float heading, float x, float z, const Route& points);
    // Rounds the corner at the current target from the position: position, target and the rest of
    // the route are smoothed at the cut distance, and the walk goes on from the position. Nothing
    // when planning is disabled (0).
    int PlanPathFromCurrent(float heading, float x, float z, float cutDistance);
    // A straight route: emptied, then the goal alone.
    void PlanStraightPath(float goalX, float goalZ);
    void AddRoutePoint(double x, double z) { m_route.push_back({x, z}); }
    void AppendRoutePoints(const Route& points) { m_route.insert(m_route.end(), points.begin(), points.end()); }
    // The first route point becomes the target and the turn is aimed at it; 0 for an empty route.
    int NextRoutePoint(float heading, float x, float z);

    void BackupRoute() { m_savedRoute = m_route; }
    void BackupRouteSecond() { m_savedRoute2 = m_route; }
    void RestoreRoute() { m_route = m_savedRoute; }
    void ShiftSecondBackup() { m_savedRoute = m_savedRoute2; }
    void ClearRoute() { m_route.clear(); }
    void ClearBackup() { m_savedRoute.clear(); }
    void ClearSecondBackup() { m_savedRoute2.clear(); }
    void ClearAllRoutes();
    // The route kind and the two name pairs (device name, aisle group) that every plan hands to the
    // planner to choose the named parts the route may use; names left unset are empty.
    void SetRouteKind(int kind) { m_nSelectionMode = kind; }
    int GetRouteKind() const { return m_nSelectionMode; }
    // index 0..3: the first pair's device name and group, the second pair's device name and group.
    void SetRouteName(int index, const CString& name) {
        if (index >= 0 && index < 4) m_strSelectName[index] = name;
    }
    CString GetRouteName(int index) const { return index >= 0 && index < 4 ? m_strSelectName[index] : CString(); }
    // Plans the route from the start to the goal on the planner (the route is emptied first): its
    // clearance, the named parts of the route kind and names, then the route. The goal is world;
    // useGroup hands the start through the group frame first. Non-zero when the planner gave a
    // route; 0 without a planner.
    int PlanPath(CRoutePlanner* planner, int useGroup, float startX, float startZ, float goalX, float goalZ,
                 float clearance, int closedFlag);
    // The same plan, appended to the route.
    int AppendPlannedPath(CRoutePlanner* planner, int useGroup, float startX, float startZ, float goalX,
                          float goalZ, float clearance, int closedFlag);
    // The distance from (x, z) through every route point in order.
    double GetRouteLength(float x, float z) const;
    const Route& GetRoute() const { return m_route; }
    const Route& GetSavedRoute() const { return m_savedRoute; }

    // Walks for the time given (reduced in place): 1 when the agent stands on the last point of its
    // route, 0 when the time ran out first. x, z and heading are the agent's, updated in place.
    int Advance(float& time, float& x, float& z, float& heading, const CString& key);
    // Aims the turn from (x, z) at the (world) target.
    void StartTurnTowards(float heading, float x, float z, float targetX, float targetZ);
    // Aims the turn at the target as seen from (x, z) moved by the offset in world.
    void StartTurnTowardsOffset(float heading, float x, float z, float offsetX, float offsetZ, float targetX,
                                float targetZ);
    // Turns for the time given: 1 when the turn is complete (a lead group turns in its place).
    int AdvanceTurn(float& time, float& heading);
    // The final turn against 45 degrees (goal minus start heading, normalised, signed): 0 larger,
    // 2 equal, 1 otherwise.
    int ClassifyTurnAngle();

    void AddDistance(const CString& key, double distance);
    void ClearDistances();
    double GetDistance(const CString& key) const;
    // The largest total (0 without any) and the number of keys.
    double GetMaxDistance() const;
    int GetDistanceCount() const { return int(m_mapDistances.GetCount()); }
    // One line "owner,key,total" ("%f") a key, as a text file takes it: system code page, CR LF.
    void WriteDistances(const CString& ownerName, std::ostream& file) const;
    // One 30-pixel row a key from row top y on (advanced past the rows) in a chart w pixels wide:
    // the owner, the key, the total and its bar, scaled to the maximum, dark red where its text is
    // the maximum's and red otherwise. Texts are in the picture's font.
    void DrawDistanceChart(ControlPicture& dc, int& y, const CString& ownerName, double maximum, int w) const;
    // A total as the chart writes it: seven significant digits with the point placed by the
    // exponent and a "0" before a value below 1 ("5.500000", "0.2500000").
    static CString FormatChartDistance(double value);

    int IsConversionPending() const { return m_bConversionPending; }

private:
    // The group frame of a start: a lead group's position and heading replace the given ones;
    // another group's agent has its point converted to world and the conversion set pending.
    void HandleGroupFrame(float& heading, float& x, float& z);
    // The three planner calls of a plan into the list.
    void PlanInto(CRoutePlanner* planner, float startX, float startZ, float goalX, float goalZ, float clearance,
                  int closedFlag, Route& out);
    void ConvertIntoGroupFrame(CGLElement* group, float heading, float x, float z);
    int StepTowardsTarget(float& time, float& x, float& z, float& heading, const CString& key);

    CGLElement* m_pAgent = nullptr;
    float m_fTargetX = 0.0f, m_fTargetZ = 0.0f;
    float m_fSpeed = 1.0f;
    int m_bReverse = 0;
    CYRotateAction m_turnAction;
    Route m_route;
    Route m_savedRoute;
    Route m_savedRoute2;
    CMapStringT<double*> m_mapDistances{10};
    int m_nSelectionMode = 0;
    CString m_strSelectName[4];
    int m_bPlanningEnabled = 1;
    int m_bTurnWhileWalking = 1;
    int m_bConversionPending = 0;
    int m_nVersion = 5;
};
