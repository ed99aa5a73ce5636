#pragma once
// CGLDecisionPointCarTrack: a car track that branches at a decision point. This is its least
// form: the branch layout (decision flags), the chosen side (decision value) and the curve angles
// of its two branches, which decide the direction of its exits; its cars, drawing, record and
// dialogs come with the decision-point tracks.
#include "core/GLElement.h"

class CGLDecisionPointCarTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLDecisionPointCarTrack)
public:
    CGLDecisionPointCarTrack() = default;
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLDecisionPointCarTrack; }
    // A track-like device: its exits take part in the automatic connection.
    bool GetExitInfo(int* a, int* b) override;
    void SetCurveAngle(float angle) override { m_fCurveAngle = angle; }
    float GetCurveAngle() override { return m_fCurveAngle; }
    void SetDecisionValue(int flags) override { m_nDecisionFlags = flags; }
    int GetDecisionFlags() override { return m_nDecisionFlags; }
    void SetDecisionValue2(int value) override { m_nDecisionValue = value; }
    int GetDecisionValue() override { return m_nDecisionValue; }
    // The curve angle of the second branch.
    float GetSecondCurveAngle() const { return m_fSecondCurveAngle; }
    void SetSecondCurveAngle(float angle) { m_fSecondCurveAngle = angle; }

protected:
    float m_fCurveAngle = 90.0f;
    float m_fSecondCurveAngle = 90.0f;
    int m_nDecisionFlags = 0;
    int m_nDecisionValue = 0;
};
