#pragma once
// CYRotateAction: turns an agent about the vertical axis toward a goal heading at a turn speed
// (quarter turns per second), within the time of a step. ComputeHeading turns a direction on the
// floor plane into a heading: motion toward +z is the base angle, toward +x the base + 90.
#include "fw/Object.h"

class CArchive;

float ComputeHeading(float base, int reverse, float fallback, float x0, float z0, float x1, float z1);

class CYRotateAction : public CObject {
    KX_DECLARE_SERIAL(CYRotateAction)
public:
    CYRotateAction() = default;

    // int version (2), float goal heading, float turn speed.
    void Serialize(CArchive& ar) override;

    // A speed not above 0 becomes 1.0.
    void SetSpeed(float speed) { m_fSpeed = speed > 0.0f ? speed : 1.0f; }
    float GetSpeed() const { return m_fSpeed; }
    float GetGoal() const { return m_fGoal; }
    void SetGoal(float goal) { m_fGoal = goal; }
    float GetStartHeading() const { return m_fStart; }
    void SetBaseAngle(float angle) { m_fBase = angle; }
    // Goal and start heading both become the heading from (x0, z0) to (x1, z1).
    void AimAt(int reverse, float fallback, float x0, float z0, float x1, float z1);
    // The goal turns by 90 degrees so that the agent ends side-on, on the side of its heading.
    void TurnAside(float heading);
    // Turns the heading toward the goal (plus 180 when reversed): 1 when reached, 0 when the time
    // ran out; the time left and the heading are updated in place.
    int Advance(float& time, float& heading, int reverse);

private:
    float m_fGoal = 0.0f;
    float m_fSpeed = 1.0f;
    float m_fBase = 0.0f;
    float m_fStart = 0.0f;
    int m_nVersion = 2;
};
