#pragma once
// CGLLeftTurnCurveConveyer: an accumulating conveyor along a circular arc turning to the left
// (anticlockwise seen from above) by its angle, which may climb. The loads keep the straight
// conveyor's transport along one travel coordinate x from 0 at the entry to the arc length; this
// class maps x onto the arc for the drawing and for the loads' world positions.
//
// Local frame: the origin is the arc's centre, y up. The belt lies between the radii r - w and r;
// the loads ride at rho = r - w / 2 from the entry point (rho, 0, 0) turning from +x towards -z.
//
// Files: GLLeftTurnCurveConveyer.cpp (construction, geometry, resize, placement, record, parameter
// list, sheet), GLLeftTurnCurveConveyerDraw.cpp (drawing).
#include "devices/conveyors/turns/LoadPathConveyer.h"

class CGLLeftTurnCurveConveyer : public CLoadPathConveyer {
    KX_DECLARE_SERIAL(CGLLeftTurnCurveConveyer)
public:
    static constexpr int kCurveVersion = 4;
    // Mouse-resize kinds of the radius and the angle.
    enum : int { kKindRadius = 9, kKindAngle = 10 };
    // The segments the drawing divides the arc into.
    static constexpr int kSegments = 13;

    CGLLeftTurnCurveConveyer();
    ~CGLLeftTurnCurveConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    CGLElement* CreateInstance() override { return new CGLLeftTurnCurveConveyer; }
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int set, int kind, float value) override;
    int ComputeCurve(int side, float heading, float* x, float* z, float otherX, float otherZ) override;
    // Stores the angle, brought into 5..180 as the sheet does, and re-derives the length.
    void SetCurveAngle(float angle) override;
    float GetCurveAngle() override { return m_fAngle; }
    // Loads are located on the drawn arc.
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    // Entry and exit points of the arc.
    void UpdateEndPoints(DrawingView* view) override;
    // The loads' own path: it stays awake (the arc does not change the straight step, but the tilt
    // of its loads is set while drawing).
    bool StepsAsStraightConveyor() const override { return true; }

    // ---- The curve conveyor's own operations ---------------------------------------------------
    virtual float GetRadius() { return m_fRadius; }
    // Stores the radius (at least 0.1, as the sheet keeps it) and re-derives the length.
    virtual void SetRadius(float radius);
    virtual float GetClimb() { return m_fClimb; }
    virtual void SetClimb(float climb) { m_fClimb = climb; }
    virtual int QueryDisplayFlag3() { return GetDisplayFlag3(); }
    // Compiles the body into three display lists of the element (the drawing does not use them).
    virtual void BuildCurveDisplayLists(int showArrow, int solid);

    // The arc length of the radius and angle; the angle and radius are brought into their ranges.
    void RederiveLength();
    // Where a point of the load at travel coordinate x lies in the element's frame.
    CVect3f LoadPathPoint(CVect3f p, float x) const;
    // The slope of the climb in degrees (asin of climb / length, the ratio kept within -1..1).
    float SlopeDegrees() const;
    int GetCurveVersion() const { return m_nCurveVersion; }

private:
    void DrawCurveLoads(DrawingView* view, int showAll, int solid);
    void DrawCurveBody(int showArrow, int solid);

    float m_fAngle = 90.0f;
    float m_fRadius = 2.0f;
    float m_fClimb = 0.0f;
    int m_nCurveVersion = kCurveVersion;
    unsigned m_nFirstDisplayList = 0;
};
