#pragma once
// One phase of a section's lift or shuttle car: a state of the section's phase graph with its id
// and the step it runs. A step spends part of the time left and leaves the rest in dt; a step that
// moves the mechanism fires the graph's events, and the section keeps the phase the graph answers.
#include "core/doc/StateTable.h"

// The events of the sections' phase graphs.
enum SectionPhaseEvent : int {
    kPhaseLoadArrived = 0,
    kPhaseLoadHandedOver = 1,
    kPhaseRaiseDone = 2,
    kPhaseLowerDone = 3,
    kPhaseLoweredWithSecondLoad = 4,
    kPhaseNothingToCarry = 5,
};

template <class Section>
class CSectionPhase : public CStateTable {
public:
    using Step = void (Section::*)(float& dt);
    CSectionPhase(int id, Step step) : m_nId(id), m_pStep(step) {}
    int GetId() const { return m_nId; }
    void RunStep(Section& section, float& dt) { (section.*m_pStep)(dt); }

private:
    int m_nId;
    Step m_pStep;
};

// The time left after a movement at `speed` went `overshoot` past its end (none without speed).
inline float PhaseTimeLeft(float overshoot, float speed) { return speed > 0.0f ? overshoot / speed : 0.0f; }

// Moves a lift or car position toward target (up: increasing) at speed for dt. When it arrives it
// stands at target, dt keeps the time left over and the answer is true; otherwise dt is spent.
inline bool MoveToward(float& position, float target, float speed, float& dt, bool up) {
    const float reached = up ? position + dt * speed : position - dt * speed;
    if (up ? reached < target : reached > target) {
        position = reached;
        dt = 0.0f;
        return false;
    }
    position = target;
    dt = PhaseTimeLeft(up ? reached - target : target - reached, speed);
    return true;
}
