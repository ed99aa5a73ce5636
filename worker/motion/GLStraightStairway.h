#pragma once
// CGLStraightStairway: one straight flight of stairs rising from one floor level to a higher one,
// with an optional landing at each end and handrails along both sides. It does nothing while the
// model runs; it is an obstacle on its floor's route planner, the way between floors for walking
// workers (a climb route of points along the chain of stairways joined by their next and previous
// devices) and a drawing.
//
// Local frame: the element's placement (position, then rotation about x, y, z). x runs along the
// run (the slope rises toward +x), y is up, z is across. The slope spans x from -L/2 (y = 0) to
// +L/2 (y = H); the lower landing lies before it, the upper landing after it. The frame is the
// element's placement computed on the CPU, the frame a draw captures, so a run without a view
// climbs and plans exactly as a drawn one.
//
// Side codes name an edge of a landing: 0 front (the outer edge, across the run), 1 right (+z),
// 2 left (-z); -1 no adjacent stairway. Ends: 0 lower, 1 upper.
//
// Files: GLStraightStairway.cpp (members, geometry, record, defaults, parameters, sheet),
// GLStraightStairwayRoute.cpp (the climb route along the chain, the footprint),
// GLStraightStairwayDraw.cpp (drawing).
#include <functional>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/List.h"

class CXYZPointForClimb;
struct ProfileTarget;

class CGLStraightStairway : public CGLElement {
    KX_DECLARE_SERIAL(CGLStraightStairway)
public:
    static constexpr const char* kNamePrefix = "STAIRWAY_";
    static constexpr const char* kDefaultsSection = "StraightStairway parameters";
    enum : int { kNoSide = -1, kFront = 0, kRight = 1, kLeft = 2 };
    enum : int { kLowerEnd = 0, kUpperEnd = 1 };

    CGLStraightStairway();
    ~CGLStraightStairway() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // The XML device-parameter list: the common groups without "Dimention", "Power", "Speed",
    // "BarCode", "Form", "Color2", "Color3", a "Dimention" group first with the seven lengths, then
    // the two landing flags.
    void BuildGroupedParameterList(CPtrList* list) override;
    // The upper end point.
    void GetExitPosition(float* x, float* y, float* z) override;
    // The lower end point.
    void GetCenterPosition(float* x, float* y, float* z) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The upper end point's coordinates.
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    int EditProperties() override;
    int ApplyProperties() override;
    // The element's step; with nothing of its own to do the stairway then sleeps.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The stairway keeps none of the lists the base cleans.
    void RemoveReference(CGLElement* element) override {}
    // The footprint is registered on the planner of the stairway's floor.
    bool HasOutline() override { return true; }
    void DrawOutline(DrawingView* view) override;
    // Mouse-resize limits: length 1-50, width 1-10, height 0-10 (kind 1 length, 2 width, 3 height;
    // flag 0 minimum, 1 maximum); other kinds the base's.
    float GetDimensionForKind(int kind, int flag) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The stairway's own operations ----------------------------------------------------------
    virtual float GetSlopeThickness() { return m_fSlopeThickness; }
    virtual void SetSlopeThickness(float v) { m_fSlopeThickness = v; }
    virtual float GetHandRailThickness() { return m_fHandRailThickness; }
    virtual void SetHandRailThickness(float v) { m_fHandRailThickness = v; }
    virtual float GetHandRailHeight() { return m_fHandRailHeight; }
    virtual void SetHandRailHeight(float v) { m_fHandRailHeight = v; }
    virtual float GetLandingLength() { return m_fLandingLength; }
    virtual void SetLandingLength(float v) { m_fLandingLength = v; }
    virtual int HasLowerLanding() { return m_bLowerLanding; }
    virtual void SetLowerLanding(int on) { m_bLowerLanding = on ? 1 : 0; }
    virtual int HasUpperLanding() { return m_bUpperLanding; }
    virtual void SetUpperLanding(int on) { m_bUpperLanding = on ? 1 : 0; }
    virtual int GetLowerMode() { return m_nLowerMode; }
    virtual void SetLowerMode(int mode) { m_nLowerMode = mode; }
    virtual int GetUpperMode() { return m_nUpperMode; }
    virtual void SetUpperMode(int mode) { m_nUpperMode = mode; }
    // The world image of the lower transfer point toward the previous stairway; nothing is written
    // without a previous stairway.
    virtual void GetLowerJoinPoint(float out[3]);
    // Corrects the dimensions (length and width at least 0.1, rails at least 0.001 thick, slab and
    // rail height at least twice the rail thickness when below it, height at least 0), marks the
    // geometry changed and recomputes the end points.
    virtual void ValidateGeometry();
    // Recomputes the frame from the placement and the two end points from it.
    virtual void ComputeEndPoints();
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString file);
    virtual void ReadDefaults(CString section, CString file);

    // The climb from one floor (0-based) to another along the chain of this stairway: appends the
    // points in walking order, then takes the first one off the list (deleting it) and answers it
    // as the point to walk to on the start floor, with 1. 0 when nothing joins the floors (equal
    // floors, no usable end, or the start end already serves the target floor).
    int GetClimbRoute(int fromFloor, int toFloor, CListT<CXYZPointForClimb*>& list, float v, float* x, float* y,
                      float* z);

    // Side code of a world point in this stairway's frame.
    int ClassifySide(float x, float y, float z);
    CGLStraightStairway* GetNextStairway();
    CGLStraightStairway* GetPreviousStairway();
    int GetNextStairwaySide();
    int GetPreviousStairwaySide();

    // Which end reaches a floor: usable is false when both ends join adjacent stairways.
    struct FloorEnd {
        bool usable = false;
        float y = 0.0f;
        int end = kLowerEnd;
    };
    FloorEnd ChooseEndForFloor(int floor);
    // The stairway of the chain nearest the floor's height: this one, then the previous ones, then
    // the next ones, each at most once. direction 1: the best lies below this one.
    struct FloorStairway {
        CGLStraightStairway* stairway = nullptr;
        int end = kLowerEnd;
        int direction = 0;
    };
    FloorStairway FindStairwayForFloor(int floor);
    // The footprint's four corners (world x, z) as registered on the planner.
    void GetFootprint(double corners[4][2]);
    // The frame of the last computation (the placement's) and the two end points.
    const CLocalMatrixCalculator& GetLocalFrame() const { return m_localFrame; }

private:
    using PointList = CListT<CXYZPointForClimb*>;
    using Visited = std::vector<CGLStraightStairway*>;

    void SyncDefaultKeys(const ProfileTarget& t);
    // This stairway (direction 0), then its previous ones (1), then its next ones (0), each once.
    void ForEachInChain(const std::function<void(CGLStraightStairway*, int)>& visit);
    void BuildClimbRoute(int fromFloor, int toFloor, PointList& list, float v);
    void RouteFromEndToFloor(int startEnd, int floor, PointList& list, float v);
    void TraverseToTarget(CGLStraightStairway* target, int targetEnd, bool up, PointList& list, float v,
                          Visited& visited);
    void TransferToAdjacent(CGLStraightStairway* target, int targetEnd, bool up, PointList& list, float v,
                            Visited& visited);
    void AddClimbPoint(PointList& list, double x, double y, double z, double horizontal, double vertical);
    void AddLandingPoint(PointList& list, int end, float v);
    void AddExitPoint(PointList& list, int end, float v);
    void AddTransferPoint(PointList& list, int end, float v);
    void AddSlopePoints(PointList& list, bool up, float v);
    void TransferPointLocal(int end, int side, double* x, double* y, double* z);
    void AddFootprintObstacle();
    // Drawing parts (local frame).
    void DrawLanding(bool upper, int mode, int side, int solid);
    void DrawBridge(int solid);
    // The two rails along the long sides of a bridge slab centred at (cx, y, cz), sizeX by sizeZ:
    // along x (at z = cz -/+ sizeZ / 2) or along z (at x = cx -/+ sizeX / 2).
    void DrawBridgeRails(double cx, double y, double cz, double sizeX, double sizeZ, bool alongX, int solid);

    int m_nFormatVersion = 1;
    CLocalMatrixCalculator m_localFrame;
    float m_fSlopeThickness = 0.15f;
    float m_fHandRailThickness = 0.06f;
    float m_fHandRailHeight = 1.2f;
    float m_fLandingLength = 1.2f;
    int m_bLowerLanding = 1;
    int m_bUpperLanding = 1;
    int m_nLowerMode = kLeft;
    int m_nUpperMode = kLeft;
    // World end points: lower and upper.
    float m_fLowerEnd[3] = {};
    float m_fUpperEnd[3] = {};
    int m_bGeometryChanged = 1;
};

// Whether the angle (degrees, normalised into [-180, 180]) lies further than the tolerance from 0.
bool IsAngleOffLevel(float degrees, float tolerance);
