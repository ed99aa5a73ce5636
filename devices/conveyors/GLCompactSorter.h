#pragma once
// CGLCompactSorter: a piece of a compact (tray) sorter loop. This is its least form: a straight
// piece from its position (its start) along its y rotation for its length, that joins another
// piece with a new one in between and keeps the tray side and the second speed that the tray and
// output dialogs set; the sorter's trays, output parts, loads, drawing and record come with the
// sorter itself.
#include "core/GLElement.h"

class CGLCompactSorter : public CGLElement {
    KX_DECLARE_SERIAL(CGLCompactSorter)
public:
    CGLCompactSorter();
    void Serialize(CArchive& ar) override;
    // A track-like device: its exits take part in the automatic connection.
    bool GetExitInfo(int* a, int* b) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    CGLElement* CreateInstance() override { return new CGLCompactSorter; }
    // The sorter's pop-up of the element context menus; its commands are the document's and the
    // views'.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // Joins this piece's end to the other piece's start with a new piece named "COMPACT_SORTER_"
    // and a number, linked this -> new -> other, added to the document with this piece's speed,
    // width, height and colour. The new piece, or null when there is no other piece or no document.
    CGLCompactSorter* JoinWith(CGLCompactSorter* other);

    // The side the trays ride on relative to the track: -1, 0 (centred) or 1. A side outside -1..1
    // changes nothing and answers 2; otherwise the old side.
    int GetTrayAlignment() const { return m_nAttachSide; }
    int SetTrayAlignment(int side);
    // The speed at which loads slide onto and off the trays, metres per second. A negative speed
    // changes nothing and answers 0; otherwise the old speed.
    double GetSecondSpeed() const { return m_dPuttingSpeed; }
    double SetSecondSpeed(double speed);
    // The length along which trays are laid out, metres.
    virtual float GetTrackLength();
    // 0 straight; the curved and vertical pieces answer their own codes.
    virtual int GetShapeCode() { return 0; }
    BOOL IsCurvedOrVertical() { return GetShapeCode() != 0; }
    // Lays trays of the given width and length at the pitch along the piece from start on (all in
    // metres); with copyAlignment the pieces after the origin take its tray side. The number of
    // trays laid, 0 when refused.
    virtual int GenerateTrays(BOOL copyAlignment, CGLCompactSorter* origin, float start, float pitch, float width,
                              float length);
    // Builds output parts on side 1 and/or side 2, from offset on, gap apart, each size long along
    // the piece and depth deep (metres), turned by angle degrees, count of them, grouped by
    // groupSize when group is set. 0 on failure.
    virtual int GenerateOutputs(BOOL side1, BOOL side2, float offset, float gap, double size, double depth,
                                float angle, BOOL group, int count, int groupSize);

protected:
    int m_nAttachSide = 0;
    double m_dPuttingSpeed = 0.58;

public:
    // ---- Trays (least form: the sorter's own tray handling completes these) ----
    // The device that is to take the load off the tray in this sub-step, or null: this form
    // names none.
    virtual CGLElement* ChooseDischargeTarget(float dt, CGLElement* tray, CGLElement* load);
    // The speed at which trays take loads on and put them down: the second speed.
    virtual float GetTrayPuttingSpeed() { return float(m_dPuttingSpeed); }
    // Clears the hold of every tray the piece carries.
    virtual void ReleaseTrayHolds();
};
