#pragma once
// CCurveCompactSorter: what the curve pieces of a compact sorter share (no runtime class of its
// own). A curve piece works like a straight one along its arc, whose length is the piece's length:
// tray positions, the step, the hand-over, loading and unloading are the straight piece's. Only
// the geometry, the drawing, the sheet, the parameter list and the record differ.
#include <vector>

#include "devices/conveyors/sorters/GLCompactSorter.h"

class CCurveCompactSorter : public CGLCompactSorter {
public:
    enum Bend : int { kLeft, kRight, kDown, kUp };

    // The arc length in single precision: angle x (1/180) x pi x radius.
    static float ArcLength(float angleDegrees, float radius);
    // The next multiple of 5 degrees of |a|, 5 when that is 0, at most 180.
    static float RoundAngle(float a);

    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The argument is ignored: the length becomes the arc length.
    void SetLength(float v) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void Copy(CGLElement* target) override;
    void SetCurveAngle(float angle) override { m_fArcAngle = RoundAngle(angle); }
    float GetCurveAngle() override { return m_fArcAngle; }
    int GetShapeCode() override { return m_eBend == kLeft ? 2 : m_eBend == kRight ? 3 : m_eBend == kUp ? 4 : 5; }
    void ComputeEndPoints() override;

    // Store the value unchanged; the length follows only through SetLength or the sheet.
    virtual void SetArcAngle(float degrees) { m_fArcAngle = degrees; }
    virtual float GetArcRadius() { return m_fArcRadius; }
    virtual void SetArcRadius(float radius) { m_fArcRadius = radius; }

    // The end of the arc in the piece's frame.
    void GetArcEnd(float out[3]) const;
    // The angle (degrees) by which a tray at arc position x is turned: a = x A / S.
    float GetTrayTurn(float x);
    Bend GetBend() const { return m_eBend; }
    // The up-curve's track pieces for an angle and an arc length S: n = (int)(angle / 5) turns, a
    // first and a last piece S / (2n) long and n - 1 pieces S / n between them (none when n is 0).
    static std::vector<float> RisingTrackPieces(float angle, float arcLength);

protected:
    explicit CCurveCompactSorter(Bend bend);
    void DrawArcTrack(int solid);
    // The up-curve's track: the pieces of RisingTrackPieces, turning by angle / n about z after
    // each but the last.
    void DrawRisingTrack(int solid);
    void DrawCurveTrays(DrawingView* view, int showAll, int solid);

    Bend m_eBend;
    int m_nCurveFormat = 1;
    float m_fArcAngle = 90.0f;
    float m_fArcRadius = 2.0f;
};
