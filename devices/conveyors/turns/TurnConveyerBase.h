#pragma once
// CTurnConveyerBase: what the left and right L-shaped turn conveyors share. A first straight
// section runs from the entry to the turning point, where a second section leaves at a right angle
// (to the left or to the right). The loads keep the straight conveyor's transport along one travel
// coordinate x from 0 at the entry to L1 + L2 at the exit; the turning point at L1 is the straight
// conveyor's turn point (delay, section hold, heading turn). This class maps x onto the L for the
// drawing and for the loads' world positions, and keeps the two section lengths.
//
// Local frame: x along the first section, y up, z across; the origin lies at floor height on the
// side edge z = 0 of the first section, level with the turning point. The load path runs along
// z = w / 2 from (-L1, w / 2) to the turning point (0, w / 2), then along -z (left) or +z (right).
//
// Files: TurnConveyerBase.cpp (construction defaults, geometry, transport hooks, resize, placement,
// record, defaults, parameter lists), TurnConveyerDraw.cpp (drawing), TurnConveyerProperties.cpp
// (the property sheet).
#include "devices/conveyors/turns/LoadPathConveyer.h"

class CTurnConveyerBase : public CLoadPathConveyer {
public:
    // Data version of the turn conveyor's own record fields.
    static constexpr int kTurnVersion = 2;
    // Mouse-resize kinds of the two sections.
    enum : int { kKindFirstSection = 7, kKindSecondSection = 8 };

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int set, int kind, float value) override;
    int ComputeCurve(int side, float heading, float* x, float* z, float otherX, float otherZ) override;
    void SyncDefaultParameters(int write) override;
    void WriteDefaultParameters(const char* section, const char* file) override;
    void ReadDefaultParameters(const char* section, const char* file) override;
    // A load handed over with a carried-over position while the turning point delays loads still
    // stops at the turning point.
    void OnCarriedLoadAccepted(CGLElement* load) override;
    // Entry (-L1, h, w / 2), exit (0, h, w / 2 -/+ L2) and the origin.
    void UpdateEndPoints(DrawingView* view) override;
    // The turn conveyors' pop-up of the element context menus.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- The turn conveyor's own operations ----------------------------------------------------
    virtual float GetLength1() { return m_fLength1; }
    virtual void SetLength1(float length);
    virtual float GetLength2() { return m_fLength2; }
    virtual void SetLength2(float length);
    // Records the body into a display list of the element's own (the drawing does not use it).
    virtual void BuildTurnDisplayList(int showArrow, int solid);
    virtual int GetTurningPointRotation() { return m_nTurnPointRotation; }
    virtual void SetTurningPointRotation(int choice) { m_nTurnPointRotation = choice; }

    // The turning point at L1; in the section corner form both sections are half the width.
    void RederiveGeometry();
    // Where the load at travel coordinate x rides, in the element's frame, and whether it is past
    // the turning point (then turned by the turn of the second section).
    CVect3f LoadPathPoint(CVect3f p, float x) const;
    int GetTurnVersion() const { return m_nTurnVersion; }
    int GetDisplayList() const { return m_nTurnDisplayList; }

protected:
    CTurnConveyerBase() = default;
    ~CTurnConveyerBase() override;
    // A new conveyor's place, name, number and document (the constructors that place one).
    void PlaceNewTurn(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    // +1 when the second section turns right (along +z), -1 when it turns left.
    virtual int TurnSide() const = 0;
    // Settings-file section and the sheet's caption and class texts.
    virtual const char* DefaultsSection() const = 0;
    virtual UINT CaptionStringId() const = 0;
    virtual UINT ClassStringId() const = 0;
    // Height of the load path above the belt.
    float LoadRaise() const { return TurnSide() > 0 ? kLoadRaise : 0.02f; }
    void SyncTurnKeys(const ProfileTarget& target);
    void DrawTurnLoads(DrawingView* view, int showAll, int solid);
    void DrawTurnBody(int showArrow, int solid);

    float m_fLength1 = 1.0f;
    float m_fLength2 = 0.5f;
    int m_nTurnVersion = kTurnVersion;
    unsigned m_nTurnDisplayList = 0;
};
