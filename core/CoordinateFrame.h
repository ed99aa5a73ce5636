#pragma once
// A placement (origin and rotation relative to the parent) plus an optional chain of extra rotation
// and translation steps, with transforms of points in both directions; and the process-wide global
// frame of the same kind (without steps).
#include "core/Matrix3f.h"
#include "fw/List.h"

// One extra step of a frame: kind 0 turns by the angle (degrees) about the vector as axis, kind 1
// translates by the vector (the angle is not used).
struct CFrameStep {
    enum { rotation = 0, translation = 1 };
    CVect3f m_vVector;
    double m_dAngle = 0.0;
    int m_nKind = rotation;
};

// Forward sense: a translation adds its vector, a rotation turns the point by +angle (right-handed)
// about its axis. The inverse sense undoes it. A step of another kind leaves the point unchanged.
void ApplyFrameStep(const CFrameStep& step, CVect3f& v);
void ApplyFrameStepInverse(const CFrameStep& step, CVect3f& v);

// Rx(a) * Ry(b) * Rz(c) of the rotation (a, b, c) in degrees: the rotation from an element's own
// axes to its parent's when it is placed by rotating about x, then y, then z.
CMatrix3f PlacementRotation(const CVect3f& rotation);

class CCoordinateFrame {
public:
    CCoordinateFrame() = default;
    virtual ~CCoordinateFrame() = default;

    // Places the frame once: origin = position, to-parent rotation = Rx * Ry * Rz of the angles.
    // Answers 1, or 0 without change when the frame is already placed.
    int SetPlacement(CVect3f position, CVect3f rotation);
    // In place, and answers v: the steps from the last added to the first, then the rotation, then
    // the origin.
    CVect3f& ToParent(CVect3f& v) const;
    // In place, and answers v: the exact reverse of ToParent.
    CVect3f& FromParent(CVect3f& v) const;
    void AddTranslationStep(double x, double y, double z);
    void AddRotationStep(double degrees, double axisX, double axisY, double axisZ);

    int m_bPlaced = 0;
    CVect3f m_vOrigin;
    CMatrix3f m_matToLocal = CMatrix3f::Identity();
    CMatrix3f m_matToParent = CMatrix3f::Identity();
    CListT<CFrameStep> m_listSteps{10};
};

// The global frame: placed with SetGlobalFrame (refused with 0 while placed), used, and cleared
// with ResetGlobalFrame within one operation of the user-interface thread.
int SetGlobalFrame(CVect3f position, CVect3f rotation);
// Not placed, origin 0, identity rotations; also resets the global basis.
void ResetGlobalFrame();
// Rotation to the parent, then + origin; in place.
CVect3f& GlobalToParent(CVect3f& v);
// - origin, then rotation to local axes; in place.
CVect3f& GlobalFromParent(CVect3f& v);
