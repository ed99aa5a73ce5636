#pragma once
// CGLRightTurnCurveConveyer: the older curve conveyor that turns only right (clockwise seen from
// above); no command creates it any more, models that hold it load, draw, edit and save it. Its arc
// is the left curve's mirrored (CArcConveyer); its record has the versioned and the legacy layouts
// of the left curve, and new ones take the straight conveyor's per-type defaults. Its loads answer
// their world positions on the arc, where they are drawn, as on the newer curves (so a worker walks
// to the belt, not to a point off it).
#include "devices/conveyors/turns/ArcConveyer.h"

class CGLRightTurnCurveConveyer : public CArcConveyer {
    KX_DECLARE_SERIAL(CGLRightTurnCurveConveyer)
public:
    static constexpr int kCurveVersion = 4;

    CGLRightTurnCurveConveyer();
    CGLRightTurnCurveConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);

    // ---- Element operations --------------------------------------------------------------------
    // A right curve at the origin, in no document, named "RIGHT_CONVEYER_" and the shared count.
    CGLElement* CreateInstance() override;
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    void Copy(CGLElement* target) override { CopyCurveInto(target); }

    // ---- Own operations ------------------------------------------------------------------------
    // Compiles the body into three display lists of the element (the drawing does not use them).
    virtual void RebuildDisplayLists(int showArrow, int solid) { BuildArcDisplayLists(showArrow, solid, BodyStyle::Older); }

    int GetClassVersion() const { return m_nClassVersion; }

protected:
    int ArcSide() const override { return -1; }

private:
    int m_nClassVersion = kCurveVersion;
};
