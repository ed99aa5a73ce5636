#pragma once
// CCurveCarTrack: what the left and right curve car tracks share. A curve is a car track whose
// centre line is a circular arc of its angle (degrees) and radius; it moves its cars exactly as the
// straight track does, along x from 0 to its length, and only bends their drawing onto the arc. The
// length is the arc length, derived from the angle and the radius when the sheet is applied (and at
// creation); the parameter lists, the settings file and the mouse resizing store the angle and the
// radius as they are and leave the length alone.
//
// Local frame: the origin is the entry point on the centre line, +x the entry direction, y up. The
// centre of the arc lies at (0, 0, -R) for a left curve and (0, 0, +R) for a right curve; the band
// of the track spans the radii R - width / 2 to R + width / 2.
//
// Files: GLCurveCarTrack.cpp (construction, record, lists, defaults, sheet, resize, placement),
// GLCurveCarTrackDraw.cpp (drawing).
#include "devices/vehicles/GLCarTrackBase.h"

class CCurveCarTrack : public CGLCarTrackBase {
public:
    static constexpr int kCurveVersion = 2;
    static constexpr int kCurvePopup = 175;
    // Mouse-resize kinds of the radius and the angle.
    enum : int { kKindRadius = 9, kKindAngle = 10 };
    // The angles at which the drawing samples the band.
    static constexpr int kBandSamples = 14;
    enum Turn : int { kLeft = -1, kRight = 1 };

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    float GetDimensionForKind2(int mode, int kind, float value) override;
    // Flag 1: turns the track so that its exit heading is the heading given, puts its entry on
    // the start point (unless grouped) and answers the exit point; flag 0 answers the start.
    int ComputeCurve(int useAngle, float heading, float* exitX, float* exitZ, float startX, float startZ) override;
    void SetCurveAngle(float angle) override { m_fAngle = angle; }
    float GetCurveAngle() override { return m_fAngle; }
    // The exit point on the centre line at the track's height (kind 0; any other kind answers the
    // position and 0).
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void SyncDefaultParameters(int write) override;
    void WriteDefaultParameters(const char* section, const char* file) override;
    void ReadDefaultParameters(const char* section, const char* file) override;

    // ---- The curve's own operations ------------------------------------------------------------
    virtual float GetRadius() { return m_fRadius; }
    virtual void SetRadius(float radius) { m_fRadius = radius; }

    // The arc length of an angle in degrees and a radius, in single precision as it is stored.
    static float ArcLength(float angle, float radius);
    Turn GetTurn() const { return m_eTurn; }
    // The settings-file section of the type.
    const char* GetDefaultsSection() const { return m_pSection; }

protected:
    CCurveCarTrack(Turn turn, const char* section);
    // "Angle", "Radius", "Track", "Arrow": the entries both flat lists append.
    void AddCurveParameters(CPtrList* list);
    // A point of the band at radius r, turn t (radians) and height y, in the local frame.
    void BandPoint(float r, float t, float y, float out[3]) const;
    void DrawBand(float length, int solid);
    void DrawBentCars(DrawingView* view, int showAll, int solid, float length);

    float m_fAngle = 90.0f;
    float m_fRadius = 2.0f;
    int m_nCurveVersion = kCurveVersion;

private:
    void SyncCurveKeys(const ProfileTarget& t);

    Turn m_eTurn;
    const char* m_pSection;
};
