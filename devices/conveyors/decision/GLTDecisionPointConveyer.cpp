#include "devices/conveyors/decision/GLTDecisionPointConveyer.h"

KX_IMPLEMENT_SERIAL(CGLTDecisionPointConveyer, CGLDecisionPointConveyer, VERSIONABLE_SCHEMA | 6)

CGLTDecisionPointConveyer::CGLTDecisionPointConveyer() {
    // The base has been built with kind 1; the T device starts again from the base defaults.
    m_nRightLeft = kFormT;
    CGLDecisionPointConveyer::Init();
}
