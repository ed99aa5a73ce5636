#pragma once
// CGLLeftTurnCurveConveyer: an accumulating conveyor along a circular arc turning to the left
// (anticlockwise seen from above) by its angle, which may climb (CArcConveyer holds the arc). Its
// loads ride at rho = r - w / 2 from the entry point (rho, 0, 0) turning from +x towards -z.
#include "devices/conveyors/turns/ArcConveyer.h"

class CGLLeftTurnCurveConveyer : public CArcConveyer {
    KX_DECLARE_SERIAL(CGLLeftTurnCurveConveyer)
public:
    static constexpr int kCurveVersion = 4;

    CGLLeftTurnCurveConveyer();

    // ---- Element operations --------------------------------------------------------------------
    CGLElement* CreateInstance() override { return new CGLLeftTurnCurveConveyer; }
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;

    // ---- The curve conveyor's own operations ---------------------------------------------------
    virtual int QueryDisplayFlag3() { return GetDisplayFlag3(); }
    // Compiles the body into three display lists of the element (the drawing does not use them).
    virtual void BuildCurveDisplayLists(int showArrow, int solid) { BuildArcDisplayLists(showArrow, solid, BodyStyle::Older); }

    int GetCurveVersion() const { return m_nCurveVersion; }

protected:
    int ArcSide() const override { return 1; }

private:
    int m_nCurveVersion = kCurveVersion;
};
