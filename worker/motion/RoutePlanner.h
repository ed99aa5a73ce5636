#pragma once
// CRoutePlanner: the walking-route planner of one floor. Elements that stand in the way register
// their footprints as obstacle rectangles (plain obstacles, groups with members and named parts,
// one-way lanes); a plan is the shortest path over the visibility graph of the obstacle corners
// grown by the walker's clearance, from the start to the goal. All coordinates are world x and z.
// The document keeps one planner per floor (GetFloorPlanner below) and registers the obstacles
// anew at the start of every tick and before every redraw.
#include <memory>
#include <vector>

#include "worker/motion/GotoAction.h"

#include "core/doc/FloorPlannerData.h"
#include "fw/String.h"

using RoutePoint = CGotoAction::RoutePoint;

// A segment between two route points, with its bounds and, on demand, its line form.
class RouteSegment {
public:
    RouteSegment(const RoutePoint& p, const RoutePoint& q);

    // The line form: vertical when |dx| <= 0.001, else slope (0 when nearly level) and intercept.
    void ComputeLine();
    // A*x + B*z + C of the point: its side of the segment's line (0 on it).
    double SideValue(const RoutePoint& r) const;
    // The point lies strictly on the same side of the segment's line as the centre.
    bool IsOnCentreSide(const RoutePoint& point, const RoutePoint& centre);

    RoutePoint p, q;
    double minX, maxX, minZ, maxZ;
    bool lineKnown = false;
    double dx = 0, dz = 0;
    bool vertical = false;
    double slope = 0, intercept = 0;
};

// 1 when the segments cross, touch or overlap; 0 when they share an end point exactly.
int SegmentsCross(const RouteSegment& s1, const RouteSegment& s2);
// The foot of the perpendicular from the point on the line through a and b.
RoutePoint FootOfPerpendicular(const RoutePoint& point, const RoutePoint& a, const RoutePoint& b);
// The point at distance d from p toward q (p itself when d is not above 0).
RoutePoint PointAlongSegment(const RoutePoint& p, const RoutePoint& q, double d);
// q moved on by the distance along p->q; p for coincident points.
void ExtendBeyondEnd(float distance, double px, double pz, double qx, double qz, float* x, float* z);
// The same point; unless p and q coincide and when side is not 0, (side*dz/l, side*dx/l) is added
// to it and returned in sideX, sideZ.
void ExtendBeyondEndWithOffset(float distance, float side, double px, double pz, double qx, double qz, float* x,
                               float* z, float* sideX, float* sideZ);

struct RouteNode;

// One obstacle rectangle: its outline as registered and grown by the clearance.
struct RouteObstacle {
    enum Kind : char { kPlain = '0', kGroup = '1', kMember = '2', kNamedPart = '3' };

    RouteObstacle(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2, const RoutePoint& c3);
    // Starts over as a new record of these corners (plain, no lane, clearance 0).
    void Reset(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2, const RoutePoint& c3);

    // Grows the outline by |c|; nothing when the clearance is unchanged and force is not set.
    void SetClearance(double c, int force);
    // The centres of the two short ends (corners 4 and 5) and their grown points.
    void ComputeLaneAxis();
    bool IsLane() const { return laneFlag != 0; }
    int CornerCount() const { return laneFlag ? 6 : 4; }
    bool IsCornerHidden(int i) const { return i < 4 && (hiddenMask & (1u << i)) != 0; }

    // -1 when the obstacle lies wholly beyond the segment in x, 1 when the segment meets the grown
    // outline, 0 otherwise.
    int IntersectsSegment(const RouteSegment& seg) const;
    // The point lies strictly inside the grown outline.
    bool Contains(const RoutePoint& point) const;
    // Marks the grown corners of each obstacle that lie inside the other; -1 when the other lies
    // wholly beyond this one in x, 1 when a corner was marked.
    int MarkHiddenCorners(RouteObstacle& other);
    // Moves the side nearest the point through it and shrinks it a little, so that a point inside
    // lies just outside; true when it did so.
    bool ExcludePoint(const RoutePoint& p);
    void ShrinkSide(int k);
    // True for a non-lane; for a lane, the goal lies at least as far from the entry side as the start.
    bool IsLaneForward(const RoutePoint& start, const RoutePoint& goal) const;
    // A named part's state: closed, or closed when flagged and the flag is given.
    int IsClosed(int flag) const;

    RouteObstacle* AddMember(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2, const RoutePoint& c3);
    RouteObstacle* AddNamedPart(const CString& firstName, const CString& secondName, int type, int closed,
                                int closedWhenFlagged, const RoutePoint& c0, const RoutePoint& c1,
                                const RoutePoint& c2, const RoutePoint& c3);
    void ComputeExpandedBounds();

    unsigned hiddenMask = 0;
    int closedWhenFlagged = 0;
    int closed = 0;
    CString firstName, secondName;
    int partType = 0;
    RoutePoint corners[6];
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    double clearance = 0;
    double expMinX = 0, expMaxX = 0, expMinZ = 0, expMaxZ = 0;
    std::vector<std::unique_ptr<RouteObstacle>> namedParts;
    char kind = kPlain;
    int openingMode = 0;
    std::vector<std::unique_ptr<RouteObstacle>> members;
    unsigned char laneFlag = 0;
    RoutePoint expanded[6];
    RouteNode* nodes[6] = {};  // the graph nodes at the grown corners, while a graph is built
};

// A node of the walking graph: a point and its links (the search keeps its state by index).
struct RouteNode {
    struct Edge {
        int target;  // the node's index in the graph
        double weight;
    };
    double x = 0, z = 0;
    int index = 0;  // its place in the graph
    std::vector<Edge> edges;
};

// The visibility graph of one plan.
class RouteGraph {
public:
    void Clear();
    // The node within 0.001 on both axes (the first made), or null.
    RouteNode* FindNode(const RoutePoint& p) const;
    // That node, made when missing.
    RouteNode* NodeAt(const RoutePoint& p);
    void LinkOneWay(RouteNode* from, RouteNode* to);
    void LinkBothWays(RouteNode* a, RouteNode* b);
    void SetStart(const RoutePoint& p) { m_pStart = FindNode(p); }
    void SetGoal(const RoutePoint& p) { m_pGoal = FindNode(p); }
    // The shortest path from the start node to the goal node, written without the start: 1 when
    // found (nothing for start = goal), 0 with the goal alone when the goal is not reached, 0 with
    // nothing when either node is missing.
    int FindPath(CGotoAction::Route& out);
    int GetNodeCount() const { return m_nUsed; }
    // Remembers the graph as it stands as the one to go back to (RestoreMark): the node count and
    // each node's edge count.
    void Mark();
    // Drops the nodes and edges added since Mark.
    void RestoreMark();
    // Measures the way from a few nodes far apart (landmarks) to every node of the graph as marked,
    // once a mark: the guided search then bounds the way on to the goal by the differences of
    // those ways where they say more than the straight line. Nothing for a graph with one-way links
    // or parts that a landmark does not reach.
    void MeasureLandmarks();
    int GetLandmarkCount() const { return m_nLandmarks; }

private:
    // Resets the search state of the nodes; false when a node lies too far out for the guided search.
    bool ResetSearch();
    // Searches from the start until the goal is settled. Guided, the nodes are taken in order of
    // distance plus a little less than the straight line on to the goal; otherwise in order of
    // distance alone, of those equally near the first opened.
    bool Search(bool guided);
    // The guided search found the route the full search finds: no node on it had two predecessors
    // giving the same distance (the full search takes the first of those in its own order).
    bool IsRouteUntied() const;
    // Ready to bound the way on to this plan's goal by the landmarks: the graph is the one measured
    // with no more than the start and the goal added, and the goal is reached from it.
    bool PrepareLandmarkBounds();
    // A little less than a low bound of the way from the node on to the goal.
    double GuideEstimate(const RouteNode* n) const;
    void AddEdge(RouteNode* from, RouteNode* to);

    std::vector<std::unique_ptr<RouteNode>> m_nodes;  // the first m_nUsed are this plan's
    int m_nUsed = 0;
    std::vector<size_t> m_markedEdges;  // the edge count of each node at the mark
    bool m_oneWay = false;        // a one-way link was made
    bool m_markedOneWay = false;  // ... before the mark
    // The landmarks' ways to the first m_nLandmarkNodes nodes, node by node; for the plan under way,
    // each landmark's bounds of its way to the goal (the least through a link into the goal, and
    // the most less that link), and whether the search uses them.
    int m_nLandmarks = 0;
    int m_nLandmarkNodes = 0;
    std::vector<double> m_landmarkWays;
    std::vector<double> m_goalWayLow, m_goalWayHigh;
    bool m_useLandmarks = false;
    bool m_landmarksMeasured = false;  // since the mark
    // The search's state of each node, by index, kept apart from the nodes so that a search
    // reads little memory beside the links.
    struct SearchState {
        double distance = -1.0;
        double remaining = 0.0;  // the low estimate of the way on to the goal
        double key = 0.0;        // distance + remaining: the search's order
        int openOrder = 0;       // when the search opened it
        int openIndex = 0;       // its place in the heap while open
        int predecessor = -1;    // -1 while unreached
        bool open = false;
        bool tied = false;       // another predecessor gave the same distance
    };
    std::vector<SearchState> m_state;
    std::vector<unsigned char> m_settled;
    // The search's order: the lower key first, of two equal keys the first opened.
    bool OpensBefore(int a, int b) const;
    // The open nodes of the search as a heap, lowest key first and, of equal keys, the first opened;
    // a node brought nearer moves up in place.
    void RaiseOpen(size_t i);
    void LowerOpen(size_t i);
    std::vector<int> m_open;
    RouteNode* m_pStart = nullptr;
    RouteNode* m_pGoal = nullptr;
};

// The obstacles of a working set filed by the cells of a uniform grid over their grown bounds, so
// that a segment is tested against the obstacles near it rather than against every one.
class RouteObstacleGrid {
public:
    // Files the grown bounds of the obstacles (by their index). The grid stays unusable when a bound
    // is not finite or the obstacles would fill too many cells.
    void Build(const std::vector<RouteObstacle*>& obstacles);
    void Forget() { m_usable = m_built = false; }
    // Out of use until Resume, which takes up the obstacles filed last again.
    void Suspend() { m_usable = false; }
    void Resume() { m_usable = m_built; }
    bool IsUsable() const { return m_usable; }
    // Calls blocks(index) once for every obstacle whose grown bounds share a cell with the
    // segment's bounds (every obstacle that the segment can meet), those in the cells the segment
    // passes through from its first end on first; true as soon as one call answers true.
    template <class Blocks>
    bool AnyBlocks(const RouteSegment& seg, Blocks&& blocks);
    // The segment's bounds lie in a band across the whole working set, along x or along z, that
    // no obstacle's grown bounds reach into: no obstacle can meet it.
    bool IsInFreeBand(const RouteSegment& seg) const;

private:
    int CellX(double x) const;
    int CellZ(double z) const;
    template <class Blocks>
    bool AnyInCell(int cx, int cz, Blocks& blocks);

    bool m_usable = false;
    bool m_built = false;
    double m_x0 = 0, m_z0 = 0, m_cell = 1;
    int m_nx = 0, m_nz = 0;
    std::vector<int> m_first;    // the first entry of each cell in m_entries, and one past the last
    std::vector<int> m_entries;  // the obstacle indices, cell by cell
    std::vector<unsigned> m_seen;  // the query that last tested each obstacle
    // The x and z ranges that the grown bounds reach into (less the tolerance at both ends), joined
    // where they overlap, in order.
    struct Span {
        double from, to;
    };
    std::vector<Span> m_reachedX, m_reachedZ;
    static void JoinSpans(const std::vector<RouteObstacle*>& obstacles, double RouteObstacle::*low,
                          double RouteObstacle::*high, std::vector<Span>& out);
    unsigned m_query = 0;
};

class CRoutePlanner : public CFloorPlannerData {
    KX_DECLARE_DYNCREATE(CRoutePlanner)
public:
    // An obstacle registered under an element's name: four corners (x, y, z) in world coordinates,
    // walking through it 0 allowed, 1 usual, 2 forbidden. Areas that may not be walked through
    // stand in the way as plain obstacles.
    struct AreaObstacle {
        CString name;
        int mode = 1;
        float corners[4][3] = {};
        RouteObstacle* obstacle = nullptr;
    };

    CRoutePlanner() = default;
    ~CRoutePlanner() override;

    void SetDocument(CKorvexDoc* doc) override { m_pDoc = doc; }

    // Registers the area; an area of the same name registered before is replaced.
    void AddAreaObstacle(const float corners[4][3], int mode, const CString& name);
    const std::vector<AreaObstacle>& GetAreaObstacles() const { return m_areas; }
    // The area of that name, or null.
    const AreaObstacle* FindAreaObstacle(const CString& name) const;

    // A plain obstacle (corners in cyclic order); set its lane flag and call ComputeLaneAxis to make
    // it a one-way lane walked from its c0-c3 end to its c1-c2 end.
    RouteObstacle* AddObstacle(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2,
                               const RoutePoint& c3);
    // A group: opened for a walk always (mode 0), when the straight walk meets it (1), or when the
    // start or the goal lies in it (any non-zero mode); a closed group is one solid obstacle.
    RouteObstacle* AddObstacleGroup(int openingMode, const RoutePoint& c0, const RoutePoint& c1,
                                    const RoutePoint& c2, const RoutePoint& c3);
    // Forgets every obstacle and area (their records are kept for the next registration).
    void ClearObstacles() override;
    int GetObstacleCount() const { return int(m_working.size()); }
    int GetGroupCount() const { return int(m_groups.size()); }
    // The registered obstacles and groups by index (in registration order).
    const RouteObstacle* GetObstacle(int index) const { return m_working.at(size_t(index)); }
    const RouteObstacle* GetGroup(int index) const { return m_groups.at(size_t(index)).get(); }

    // The three steps of every plan: the walker's clearance, the named parts that the route may
    // use (selection mode and two pairs of device name and aisle group), then the route from the
    // start to the goal, appended to the list (the start itself is never part of it).
    virtual void SetClearance(float clearance);
    virtual void SelectNamedParts(float startX, float startZ, float goalX, float goalZ, int selectionMode,
                                  const CString& name1, const CString& name2, const CString& name3,
                                  const CString& name4, int closedFlag);
    virtual void PlanRoute(float startX, float startZ, float goalX, float goalZ, CGotoAction::Route& out);
    float GetClearance() const { return m_fClearance; }

    // Cuts the interior corners of the route at the distance b from each corner.
    static void SmoothRoute(CGotoAction::Route& route, float b);

    // The graph of the last plan that built or took up one.
    const RouteGraph& GetGraph() const { return *m_pGraph; }
    // How often a plan built the graph anew (a plan whose obstacles are those of the graph before
    // takes that graph up again).
    int GetGraphBuildCount() const { return m_nGraphBuilds; }

private:
    RouteObstacle* TakeRecord(const RoutePoint& c0, const RoutePoint& c1, const RoutePoint& c2,
                              const RoutePoint& c3);
    void ReleaseRecord(std::unique_ptr<RouteObstacle> record);
    // ClearObstacles' work on a floor that holds something (kept apart so that the check of an
    // empty floor, every tick on most floors, stays a few instructions).
    void DropObstacles();
    void RemovePlain(RouteObstacle* obstacle);
    bool IsGroupOpened(const RouteObstacle& group, const RoutePoint& start, const RoutePoint& goal) const;
    void PrepareObstacles(const RoutePoint& start, const RoutePoint& goal);
    void AddPart(RouteObstacle& part, const RouteObstacle& group, int laneFlag, bool keepLane);
    void AddPartByRule(RouteObstacle& part, const RouteObstacle& group, int flag);
    void AddPartsForcingPairs(const CString* names, int pairs, int flag);
    void AddOnlyLanePair(const CString& a, const CString& b);
    bool IsPathBlocked(const RoutePoint& start, const RoutePoint& goal) const;
    // The first obstacle other than a, b and c that the segment meets, or null.
    const RouteObstacle* FindBlocker(const RouteSegment& seg, const RouteObstacle* a, const RouteObstacle* b,
                                     const RouteObstacle* c);
    bool IsSegmentBlocked(const RouteObstacle* o, const RoutePoint& p, const RoutePoint& q);
    void TryConnect(const RouteObstacle* o, const RoutePoint& p, const RoutePoint& q);
    // Links corner i of o with corner j of q unless the segment is blocked: o, q and the last blocker
    // are tried first; a blocker found by the scan becomes the last blocker.
    void TryConnectCached(const RouteObstacle* o, const RouteObstacle* q, int i, int j, const RouteObstacle*& last);
    // Builds the graph of the working set; with keep, remembers it for ReuseGraph.
    void BuildGraph(bool keep);
    // The grown outlines of the working set in its order: what the graph of the obstacles is made of.
    void DescribeWorkingSet(std::vector<double>& out) const;
    // Takes up the graph of the last build again when the working set is the one it was built for
    // (the same outlines in the same order): the obstacles get its hidden corners and nodes back and
    // the graph loses what the last plan's start and goal added. False when it must be built anew.
    bool ReuseGraph();
    // Files the working set in m_grid when it is in order of grown min x.
    void FileWorkingSet();
    void AddObstacleEdges(size_t index);
    void ConnectPoint(const RoutePoint& p);
    void RemoveTemporaryObstacles();
    // The first obstacle of the working set that can meet a segment starting at minX: those before it
    // all end at or before minX (valid while a graph is built).
    size_t FirstReaching(double minX) const;

    CKorvexDoc* m_pDoc = nullptr;
    std::vector<RouteObstacle*> m_lanes;
    std::vector<RouteObstacle*> m_opened;  // the groups that the walk being selected for opens
    std::vector<double> m_reach;  // the largest grown max x of the working set up to each index
    // The working set by cells while a plan's start and goal are connected to the graph: only when
    // the working set is in order of grown min x (an outline narrowed for a plan can leave it out of
    // order; the scan then keeps to that order).
    RouteObstacleGrid m_grid;
    bool m_gridServesGraph = false;  // m_grid holds the working set of the kept graph
    RouteGraph m_graph;           // the graph of the obstacles as registered
    RouteGraph m_narrowedGraph;   // the graph of a plan that narrowed an outline
    RouteGraph* m_pGraph = &m_graph;
    // What the graph was last built for (DescribeWorkingSet), with the hidden corners and the corner
    // nodes (six an obstacle) it gave the working set; empty while there is no graph to reuse.
    std::vector<double> m_graphOutlines;
    std::vector<double> m_outlinesScratch;
    std::vector<unsigned> m_graphHidden;
    std::vector<RouteNode*> m_graphCorners;
    int m_nGraphBuilds = 0;
    // Plain obstacles between plans; borrowed groups, members and named parts during a plan.
    std::vector<RouteObstacle*> m_working;
    std::vector<std::unique_ptr<RouteObstacle>> m_plain;   // the plain obstacles, owned
    std::vector<std::unique_ptr<RouteObstacle>> m_groups;
    std::vector<std::unique_ptr<RouteObstacle>> m_spare;   // records to reuse
    std::vector<AreaObstacle> m_areas;
    float m_fClearance = 0.0f;
};

// The planner of a document's floor (made on first use), or null.
CRoutePlanner* GetFloorPlanner(CKorvexDoc* document, int floor);
