#include "devices/conveyors/GLLeftDecisionPointConveyer.h"

#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLLeftDecisionPointConveyer, CGLDecisionPointConveyer, VERSIONABLE_SCHEMA | 6)

static const AddDeviceLeastForm kLeastForm("CGLLeftDecisionPointConveyer");

CGLLeftDecisionPointConveyer::CGLLeftDecisionPointConveyer() {
    // The base has been built as an R device; the L form starts again from the base defaults.
    m_nRightLeft = kFormLeft;
    CGLDecisionPointConveyer::Init();
}
