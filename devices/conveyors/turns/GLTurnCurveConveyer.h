#pragma once
// CGLTurnCurveConveyer: a curved conveyor that turns right or left by its curve angle. This is its
// least form: the curve angle and the turn side, which decide the directions of its ends; its
// loads, drawing, record and dialogs come with the curve conveyors.
#include "core/GLElement.h"

class CGLTurnCurveConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLTurnCurveConveyer)
public:
    CGLTurnCurveConveyer() = default;
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLTurnCurveConveyer; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void SetCurveAngle(float angle) override { m_fCurveAngle = angle; }
    float GetCurveAngle() override { return m_fCurveAngle; }
    // The conveyor turns right (else left).
    BOOL TurnsRight() const { return m_bTurnRight; }
    void SetTurnsRight(BOOL right) { m_bTurnRight = right; }

protected:
    float m_fCurveAngle = 90.0f;
    BOOL m_bTurnRight = 1;
};
