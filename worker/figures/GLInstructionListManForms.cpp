// Where the worker's form carries a load, the worker's place in and out of a group, its way home
// and the walk context a reset leaves behind.
#include <cmath>

#include "core/CarryPoints.h"
#include "core/Vect3f.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/CarryPosture.h"

namespace {

constexpr double kDegreeToRadian = 0.017453292522222223;
// A held load that cannot be selected sits this far in front of the simple figure.
constexpr double kUnselectableHeldDepth = 0.52;

// Base heights of the forms whose carry height does not follow their figure routine.
double FixedBaseHeight(int form) {
    // The listed heights are all positive, so -1.0 can serve as the mark for "no fixed height",
    // which GetCarryPoint tests with base < 0.0.
    switch (form) {
    case 1: case 2: case 3: case 4: return 0.05;
    case 7: case 8: return 0.02;
    case 100: case 101: return 0.02875;
    case 102: return 0.0275;
    case 103: return 0.0325;
    case 104: return 0.02625;
    default: return -1.0;  // the routine's own height
    }
}

}  // namespace

// Returns the offset from the worker to the load he carries, turned into world directions, not an
// absolute position. The y argument is also an input and must be set before the call; x and z are
// only written.
void CGLInstructionListMan::GetCarryPoint(float* x, float* y, float* z) {
    const float givenHeight = *y;
    const int form = GetForm();
    double px = 0.0, height = 0.0, depth = 0.0;
    // In this mode the box offset is the whole answer: form, scale and fork position play no part.
    // The load's half length and the turn below still apply.
    if (m_bWorkOffsetMode) {
        px = m_fBoxPosX;
        height = m_fBoxPosY - givenHeight;
        depth = m_fBoxPosZ;
    } else {
        // With bit 0x04 set, form 3 is computed with the fork at -90 degrees and no forward reach.
        // Forms 7 and 101 keep their live angle and pass the bit on as 0 instead of 1.
        const bool turret = (m_nExecFlags & 0x04) != 0;
        const float lift = m_fForkLevel, mast = m_fForkHeight;
        switch (form) {
        case 0:
            // The hand point of the pose, not of the arms' swing on the way to it.
            if (!m_pLoad || m_pLoad->CanBeSelected()) {
                const bool raised = (m_nExecFlags & 0x40) != 0;
                ComputeArmReach(&px, &height, &depth, raised ? kCarryArmAngle : kHandArmAngle,
                                raised ? kCarryForearmAngle : kHandForearmAngle);
            } else {
                depth += kUnselectableHeldDepth;
            }
            break;
        case 1: ComputeCarryOffsetUp(&px, &height, &depth, 0.9f, lift, mast); break;
        case 2: ComputeCarryOffsetDown(&px, &height, &depth, 0.5f, lift, mast); break;
        case 3:
            if (turret) ComputeRackForkCarryPoint(&px, &height, &depth, 0.0f, lift, mast, -90.0f, m_fForkSideOffset, 0);
            else ComputeRackForkCarryPoint(&px, &height, &depth, 0.9f, lift, mast, 0.0f, m_fForkSideOffset, 1);
            break;
        case 4: ComputePickingForkCarryPoint(&px, &height, &depth, 0.9f, lift, mast); break;
        case 5: ComputeManualForkCarryPoint(&px, &height, &depth, 1.2f, 0.7f, 0.6f); break;
        case 6: ComputePalletTruckCarryPoint(&px, &height, &depth, 1.2f, 0.5f, 0.6f); break;
        case 7:
            ComputeThreeWayCarryPoint(&px, &height, &depth, 0.9f, lift, mast, m_fForkAngle, m_fForkSideOffset,
                                      turret ? 0 : 1);
            break;
        case 8: ComputeUnmannedCarryPoint(&px, &height, &depth, 0.9f, lift, mast); break;
        case 9: ComputeAGVCarryPoint(&px, &height, &depth, GetScaleX(), GetScaleZ(), GetScaleY()); break;
        case 100: ComputeTexturedReachCarryPoint(&px, &height, &depth, 0.9f, lift, mast); break;
        case 101:
            ComputeTexturedRackCarryPoint(&px, &height, &depth, 0.9f, lift, mast, m_fForkAngle, m_fForkSideOffset,
                                          turret ? 0 : 1);
            break;
        case 102: ComputeTexturedPickingFrontCarryPoint(&px, &height, &depth, 0.9f, lift, mast); break;
        case 103: ComputeTexturedPickingRearCarryPoint(&px, &height, &depth, 0.9f, lift, mast); break;
        case 104: ComputeTexturedForkliftCarryPoint(&px, &height, &depth, 0.9f, lift, mast); break;
        default: break;
        }
        px *= GetScaleX();
        depth *= GetScaleY();
        // A fixed base replaces the height the routine computed, mast included: form 7 at ScaleZ 2
        // gives 0.02 * 2 = 0.04, however high the fork stands.
        const double base = FixedBaseHeight(form);
        height = (base < 0.0 ? height : base) * GetScaleZ();
        // Added after the scaling, so the box offset is in world lengths and does not grow with
        // the figure.
        if (form == 0) {
            px += m_fBoxPosX;
            height += m_fBoxPosY;
            depth += m_fBoxPosZ;
        }
        // For these forms the result is relative to the height passed in: a hand at 1.0 with 0.3
        // given returns 0.7. The other forms return their height unchanged.
        if (form == 0 || form == 5 || form == 6 || form == 9) height -= givenHeight;
    }
    // The held load comes first, then the first child; with neither, no length is added. Half the
    // length moves the point from the load's near end to its middle, 0.6 for a load of 1.2, and is
    // not scaled.
    CGLElement* carried = m_pLoad ? m_pLoad : (m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead()));
    if (carried && form != 9) depth += carried->GetLength() * 0.5;

    if (!IsGrouped()) {
        // At a rotation of 90 degrees a depth of 1 becomes x 1, z 0, and a sideways 1 becomes z
        // -1.
        const double a = GetYRotation() * kDegreeToRadian;
        *x = float(std::sin(a) * depth + std::cos(a) * px);
        *z = float(-std::sin(a) * px + std::cos(a) * depth);
    } else {
        // Subtracting the mapped origin cancels the position and leaves the direction alone, with
        // the turns of the surrounding groups included. The height takes no part in the mapping.
        CVect3f point(px, 0.0, depth), origin(0.0, 0.0, 0.0);
        PointToWorld(point);
        PointToWorld(origin);
        *x = float(point.x - origin.x);
        *z = float(point.z - origin.z);
    }
    *y = float(height);
}

void CGLInstructionListMan::GetExitPosition(float* x, float* y, float* z) {
    // Both the grouped flag and the group pointer are needed for the mapping; if either is
    // missing, the stored position is returned as it is.
    if (!IsGrouped() || !GetGroup()) {
        GetPosition(x, y, z);
        return;
    }
    CVect3f origin(0.0, 0.0, 0.0);
    PointToWorld(origin);
    *x = float(origin.x), *y = float(origin.y), *z = float(origin.z);
}

void CGLInstructionListMan::ReturnToHomePosition() {
    CGLElement* group = IsGrouped() ? GetGroup() : nullptr;
    if (!group) {
        SetPosition(m_fHomeX, m_fHomeY, m_fHomeZ);
        return;
    }
    // The home point is read in the group's frame: home x 2 in an unturned, unscaled group
    // standing at x 10 gives x 12.
    CVect3f home(m_fHomeX, m_fHomeY, m_fHomeZ);
    group->PointToWorld(home);
    SetPosition(float(home.x), float(home.y), float(home.z));
}

// Target text, routes and both walk flags are cleared together, so the next walk cannot combine a
// new target with an old route. Moving the worker home is left to ReturnToHomePosition.
void CGLInstructionListMan::ClearWalkContext() {
    m_strWalkTargetText.Empty();
    m_gotoAction.ClearAllRoutes();
    m_strMovableStockName.Empty();
    m_strSavedKeyword.Empty();
    m_bFirstWalk = m_bSecondWalk = 0;
}
