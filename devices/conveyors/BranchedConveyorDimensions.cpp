/*
 * Answers resize queries for branched conveyors from two tables, one of limits and one of fields,
 * and leaves whatever they do not cover to the element base.
 */
#include "devices/conveyors/BranchedConveyorDimensions.h"

#include "core/GLElement.h"

float BranchedDimensionLimit(CGLElement& device, int kind, int which, float width, float length,
                             const BranchedDimensionLimits& limits) {
    // The qualified call runs the base version, so an override that forwards here is not entered
    // again.
    if (which != 0 && which != 1) return device.CGLElement::GetDimensionForKind(kind, which);
    const bool low = which == 0;
    switch (kind) {
    case 15:
        // Without a second branch, kind 15 gets the base answer; with one, a width of 0.4 gives
        // 0.4 to 50.
        if (!limits.secondBranch) break;
        [[fallthrough]];
    case 1:
    case 9: return low ? width : 50.0f;
    case 2: return low ? 0.1f : length;
    case 3: return low ? 0.1f : 10.0f;
    case 7:
    case 8: return low ? width : 25.0f;
    case 10: return low ? 10.0f : limits.maxBranchAngle;
    default: break;
    }
    return device.CGLElement::GetDimensionForKind(kind, which);
}

float* BranchedDimensionField(int kind, const BranchedDimensionFields& fields) {
    switch (kind) {
    case 7: return fields.start;
    case 8: return fields.end;
    case 9: return fields.branch;
    case 10: return fields.angle;
    case 15: return fields.branch2;
    default: return nullptr;
    }
}

float ExchangeBranchedDimension(CGLElement& device, int which, int kind, float value, float* field) {
    // This base call takes which before kind, the reverse of GetDimensionForKind.
    if (!field || (which != 0 && which != 1)) return device.CGLElement::GetDimensionForKind2(which, kind, value);
    if (which == 0) return *field;
    *field = value;
    return 0.0f;
}
