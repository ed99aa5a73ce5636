#include "devices/conveyors/decision/GLLeftDecisionPointConveyer.h"


KX_IMPLEMENT_SERIAL(CGLLeftDecisionPointConveyer, CGLDecisionPointConveyer, VERSIONABLE_SCHEMA | 6)

CGLLeftDecisionPointConveyer::CGLLeftDecisionPointConveyer() {
    // The base has been built as an R device; the L form starts again from the base defaults.
    m_nRightLeft = kFormLeft;
    CGLDecisionPointConveyer::Init();
}
