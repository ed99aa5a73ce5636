#include "devices/vehicles/GLDecisionPointCarTrack.h"

#include "core/ClassQueries.h"
#include "core/doc/AddDeviceTable.h"

KX_IMPLEMENT_SERIAL(CGLDecisionPointCarTrack, CGLElement, VERSIONABLE_SCHEMA | 1)

// A least form: its add-device command stays disabled until the track is built.
static const AddDeviceLeastForm kLeastForm("CGLDecisionPointCarTrack");

namespace {
double SecondCurveAngle(CGLElement* element, double fallback) {
    auto* track = DynamicDownCast<CGLDecisionPointCarTrack>(element);
    return track ? track->GetSecondCurveAngle() : fallback;
}
[[maybe_unused]] const bool g_queryRegistered = (SetClassQuery(kQuerySecondCurveAngle, &SecondCurveAngle), true);
}  // namespace

void CGLDecisionPointCarTrack::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }

bool CGLDecisionPointCarTrack::GetExitInfo(int* a, int* b) {
    *a = 0;
    *b = 2;
    return true;
}
