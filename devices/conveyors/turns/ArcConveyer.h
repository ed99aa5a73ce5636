#pragma once
// CArcConveyer: what the curve conveyors share. The belt is a horizontal circular arc of an angle
// and an outer radius that turns left (anticlockwise seen from above) or right and may climb. The
// loads keep the straight conveyor's transport along one travel coordinate x from 0 at the entry to
// the arc length; this class keeps the length equal to the outer arc length and maps x onto the arc
// for the drawing and for the loads' world positions.
//
// Local frame: the origin is the arc's centre, y up. With R the outer radius implied by the length
// and the angle, the belt lies between the radii R - w and R and the loads ride at rho = R - w / 2:
// a left curve from (rho, 0, 0), a right curve from (-rho, 0, 0), both leaving towards -z; the left
// curve then turns towards -x, the right curve towards +x. A right curve is the left one mirrored
// in x.
//
// Files: ArcConveyer.cpp (lengths, geometry, joining, resize, placement, the older curves' record
// and the parameter rows), ArcConveyerDraw.cpp (drawing).
#include "devices/conveyors/turns/LoadPathConveyer.h"

class CParameterSheetBuilder;

class CArcConveyer : public CLoadPathConveyer {
public:
    // Mouse-resize kinds of the radius and the angle.
    enum : int { kKindRadius = 9, kKindAngle = 10 };
    // The segments the drawing divides the arc into.
    static constexpr int kSegments = 13;

    ~CArcConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Brings the angle into 5..180 and the radius to 0.1 or more, re-derives the length, sets the
    // input rotation angle from its choice and marks the end points and display lists for renewal.
    int ApplyProperties() override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int set, int kind, float value) override;
    // The entry end (side 0) or the exit end (side 1) when the arc's centre stands at (otherX,
    // otherZ): x and z answer that end; the conveyor moves there and turns so that the chosen end
    // runs in the heading passed.
    int ComputeCurve(int side, float heading, float* x, float* z, float otherX, float otherZ) override;
    // Stores the angle, brought into 5..180 as the sheet does, and re-derives the length.
    void SetCurveAngle(float angle) override;
    float GetCurveAngle() override { return m_fAngle; }
    // Loads are located on the drawn arc.
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    // Entry and exit points of the centre line, and the arc's centre.
    void UpdateEndPoints(DrawingView* view) override;
    // The arc does not change the straight step.
    bool StepsAsStraightConveyor() const override { return true; }

    // ---- The curve conveyor's own operations ---------------------------------------------------
    virtual float GetRadius() { return m_fRadius; }
    // Stores the radius (at least 0.1, as the sheet keeps it) and re-derives the length.
    virtual void SetRadius(float radius);
    virtual float GetClimb() { return m_fClimb; }
    virtual void SetClimb(float climb) {
        WakeUp();
        m_fClimb = climb;
        m_bModified = 1;
    }

    // The arc length of the radius and angle; the angle and radius are brought into their ranges.
    void RederiveLength();
    // Where a point of the load at travel coordinate x lies in the element's frame.
    CVect3f LoadPathPoint(CVect3f p, float x) const;
    // The slope of the climb in degrees (asin of climb / length, the ratio kept within -1..1).
    float SlopeDegrees() const;
    // The curve turns right (clockwise seen from above).
    bool IsRightHand() const { return ArcSide() < 0; }
    // The display lists wait for a rebuild (set by ApplyProperties).
    bool DisplayListsStale() const { return m_bListsStale; }

protected:
    CArcConveyer() = default;
    // +1 for a left curve, -1 for a right curve.
    virtual int ArcSide() const = 0;
    // The outer radius implied by the length and the angle.
    double ImpliedRadius() const;

    // ---- Drawing (ArcConveyerDraw.cpp) ---------------------------------------------------------
    // The older curves draw 0.03 posts, rollers by the inner radius and wire frames as the solid
    // strips; the turn curve follows its belt level, its legs and rails by the width and draws
    // outlines in wire frame.
    enum class BodyStyle { Older, TurnCurve };
    // The body, loads and recorded end points as the element's draw; the older right curve draws
    // its loads only in the pass that draws its body.
    void DrawArc(DrawingView* view, int showAll, int solid, BodyStyle style, bool loadsWithBody);
    void DrawArcLoads(DrawingView* view, int showAll, int solid);
    void DrawArcBody(int showArrow, int solid, BodyStyle style);
    // Compiles the body into three display lists of the element, deleting the previous three.
    void BuildArcDisplayLists(int showArrow, int solid, BodyStyle style);

    // ---- Shared record and rows ----------------------------------------------------------------
    // The older curves' record: the current layout (the conveyor record, then a versioned block)
    // and the legacy layout of files without the version header.
    void SerializeOlderCurve(CArchive& ar, int& version, int currentVersion);
    // The value-protocol rows after the straight conveyor's.
    void AddCurveParameters(CPtrList* list);
    // "Form", "Legs", "Arrow" and "InputRotation" after them (the right and turn curves).
    void AddCurveFormParameters(CPtrList* list);
    // Opens the property sheet (or activates it when open): its caption, the general page that
    // setGeneralPage makes, then the curve's rows from the speed on. Answers 1.
    int OpenCurveSheet(const CString& caption, void (*setGeneralPage)(CParameterSheetBuilder& b));
    void AddCurveSheetRows(CParameterSheetBuilder& b);
    // The defaults the right and turn curves share: colours, a level 90-degree curve of radius 2.0,
    // width 0.4, height 0.7, speed 0.8 and entry space 0.4, the length re-derived.
    void SetCurveDefaults();
    // The element base's copy, then the speed, the conveyor form, the angle, the climb and the legs.
    void CopyCurveInto(CGLElement* target);

    float m_fAngle = 90.0f;
    float m_fRadius = 2.0f;
    float m_fClimb = 0.0f;
    unsigned m_nFirstDisplayList = 0;
    bool m_bListsStale = false;
};
