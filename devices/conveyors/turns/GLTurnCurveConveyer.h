#pragma once
// CGLTurnCurveConveyer: the curve conveyor a planner lays, of any angle and radius, turning right
// or left (`m_bRightTurn`) and maybe climbing. The arc, its length, the load mapping and the
// joining are CArcConveyer's; this class adds its direction, its per-type defaults (one section per
// direction), its record, the reversal that turns it end for end, the approach points of walking
// workers and its own drawing of the body.
//
// Files: GLTurnCurveConveyer.cpp (construction, direction, approach points, reversal, copy,
// record, defaults), GLTurnCurveConveyerProperties.cpp (parameter lists and the property sheet).
#include "devices/conveyors/turns/ArcConveyer.h"

struct ProfileTarget;

class CGLTurnCurveConveyer : public CArcConveyer {
    KX_DECLARE_SERIAL(CGLTurnCurveConveyer)
public:
    static constexpr int kClassVersion = 1;
    // Settings-file sections of the per-type defaults.
    static constexpr const char* kRightSection = "RightTurnCurveConveyer";
    static constexpr const char* kLeftSection = "LeftTurnCurveConveyer";

    // A right curve until loading or the creator sets the direction.
    CGLTurnCurveConveyer();
    // The curve with its centre at (x, y, z); the per-type defaults are those of its direction.
    CGLTurnCurveConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document, int rightTurn);

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    // The device-parameter file's groups: the common ones with the curve's own "Dimention" group
    // in front, then "Arrow" and "Legs".
    void BuildGroupedParameterList(CPtrList* list) override;
    // One centre-line radius beyond the recorded entry along its travel, and one before the
    // recorded exit against it: where walking workers approach the curve.
    void GetPositionAt(CString input, float* x, float* y, float* z) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A curve of the same direction at the origin, in no document, named "RIGHT_CONVEYER_" and
    // the shared count.
    CGLElement* CreateInstance() override;
    int EditProperties() override;
    // The element base's copy, then the speed, the conveyor form, the angle, the climb, the legs
    // and the direction (not the radius).
    void Copy(CGLElement* target) override;
    void SyncDefaultParameters(int write) override;
    void WriteDefaultParameters(const char* section, const char* file) override;
    void ReadDefaultParameters(const char* section, const char* file) override;
    // Values read from the device-parameter file: the angle and radius into their ranges, the
    // length re-derived.
    void OnParametersLoaded() override { RederiveLength(); }
    // Turns the curve end for end over the same arc: a right curve becomes a left one and back,
    // the climb is gained the other way and the loads keep their places, their list reversed.
    void SetReversed(int flag) override;

    // ---- Own operations ------------------------------------------------------------------------
    // Maps a point of one of the loads (travel coordinate x) onto the arc, into the world.
    virtual void MapLoadPoint(CVect3f& p, CGLElement* load);
    virtual void SetRightTurn(int right);
    virtual BOOL IsLeftTurn() { return m_bRightTurn == 0; }
    virtual bool IsRightTurn() { return m_bRightTurn != 0; }
    // Compiles the body into three display lists of the element (the drawing does not use them).
    virtual void RebuildDisplayLists(int showArrow, int solid) {
        BuildArcDisplayLists(showArrow, solid, BodyStyle::TurnCurve);
    }
    virtual void SetStopMode(int mode) { m_nTurnPointMode = mode; }
    // The direction, as the connection directions ask it.
    BOOL TurnsRight() const { return m_bRightTurn; }
    const char* DefaultsSection() const { return m_bRightTurn ? kRightSection : kLeftSection; }

protected:
    int ArcSide() const override { return m_bRightTurn ? -1 : 1; }

private:
    void SyncCurveKeys(const ProfileTarget& target);

    int m_nClassVersion = kClassVersion;
    int m_bRightTurn = 1;
};
