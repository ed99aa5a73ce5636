// Where the insert belt puts a load: the plan-view line arithmetic, the crossing of the feeder's
// line with the target's in the target's frame, the insertion point, the room there, taking the
// load, and the points the belt answers to other devices and to the views.
#include <cmath>

#include "core/CoordinateFrame.h"
#include "core/GeometryConstants.h"
#include "core/Vect3f.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLInsertBelt.h"

// ---- Plan-view arithmetic -------------------------------------------------------------------------

CGLInsertBelt::PlanLine CGLInsertBelt::LineThrough(double x1, double z1, double x2, double z2) {
    // Axis-parallel lines are settled first, since the general form divides by x2 - x1 and would
    // fail on a constant x. For (0, 0) and (2, 4) the last branch gives b = (0 - 4) / 2 = -2 and c
    // = -2 * 2 + 4 = 0, that is z - 2x = 0. Two coincident points meet the first test and give the
    // line of constant z through them.
    PlanLine line;
    if (std::fabs(z2 - z1) < GetEpsilon()) {
        line.a = 1.0, line.b = 0.0, line.c = z2;  // constant z
    } else if (std::fabs(x2 - x1) < GetEpsilon()) {
        // Exactly 0.0 is stored, because IntersectLines recognises this kind of line by comparing
        // a with 0.0 without a tolerance.
        line.a = 0.0, line.b = 1.0, line.c = x2;  // constant x
    } else {
        line.a = 1.0;
        line.b = (z1 - z2) / (x2 - x1);
        line.c = line.b * x2 + z2;
    }
    return line;
}

// Lines parallel to an axis are handled before the general elimination, which divides by b. On
// false, x and z stay untouched, so a caller must not read them.
bool CGLInsertBelt::IntersectLines(const PlanLine& l1, const PlanLine& l2, double* x, double* z) {
    if (l1.a == 0.0) {
        if (l2.a == 0.0) return false;
        *x = l1.c;
        *z = (l2.c - l2.b * l1.c) / l2.a;
        return true;
    }
    if (l2.a == 0.0) {
        *x = l2.c;
        *z = (l1.c - l2.c * l1.b) / l1.a;
        return true;
    }
    // Two lines of constant z never give a point, not even when they are the same line.
    if (l1.b == 0.0) {
        if (l2.b == 0.0) return false;
        *x = (l2.c - l2.a * l1.c) / l2.b;
        *z = l1.c;
        return true;
    }
    // From here l1 is oblique, and an l2 with b of 0 supplies z directly because its a is 1.
    // Otherwise x is eliminated: for z - 2x = 0 and z + x = 3, zz = (1 * 0 - 3 * -2) / (1 * 1 - 1
    // * -2) = 2, and then x = (0 - 2) / -2 = 1. Only an exactly equal b counts as parallel.
    double zz;
    if (l2.b == 0.0) zz = l2.c;
    else if (l1.b == l2.b) return false;  // parallel
    else zz = (l2.b * l1.c - l2.c * l1.b) / (l2.b * l1.a - l2.a * l1.b);
    *z = zz;
    *x = (l1.c - zz * l1.a) / l1.b;
    return true;
}

void CGLInsertBelt::PerpendicularFoot(double px, double pz, double x1, double z1, double x2, double z2, double* x,
                                      double* z) {
    if (std::fabs(z1 - z2) < GetEpsilon()) {
        *x = px, *z = z1;
        return;
    }
    if (std::fabs(x1 - x2) < GetEpsilon()) {
        *x = x1, *z = pz;
        return;
    }
    // Both lines are written as x = m * z + k, not in PlanLine form, and m2 is -1 / m1, so m1 - m2
    // cannot be zero. For the point (2, 0) and the line through (0, 0) and (1, 1): m1 = 1, k1 = 0,
    // m2 = -1, k2 = 2, which gives z = 1 and x = 1. The two tests above keep both divisors away
    // from zero.
    const double m1 = (x1 - x2) / (z1 - z2), k1 = x1 - m1 * z1;
    const double m2 = (z2 - z1) / (x1 - x2), k2 = px - m2 * pz;
    *z = (k2 - k1) / (m1 - m2);
    *x = m1 * *z + k1;
}

// ---- The insertion point --------------------------------------------------------------------------

CGLConveyer* CGLInsertBelt::GetTargetConveyor() { return DynamicDownCast<CGLConveyer>(m_pParent); }

bool CGLInsertBelt::ComputeCrossing(CGLElement* feeder, float* localX, float* localY, float* worldX, float* worldZ) {
    CGLConveyer* target = GetTargetConveyor();
    if (!feeder || !target) return false;
    float f1[3], f2[3], t1[3], t2[3];
    feeder->GetCenterPosition(&f1[0], &f1[1], &f1[2]);
    feeder->GetExitPosition(&f2[0], &f2[1], &f2[2]);
    target->GetCenterPosition(&t1[0], &t1[1], &t1[2]);
    target->GetExitPosition(&t2[0], &t2[1], &t2[2]);

    double x = 0.0, z = 0.0;
    // With both points equal the feeder has no direction, so no line can be laid through it and
    // the foot on the target's line stands in for the crossing.
    if (f1[0] == f2[0] && f1[1] == f2[1] && f1[2] == f2[2]) {
        // A feeder that is a point.
        PerpendicularFoot(f1[0], f1[2], t1[0], t1[2], t2[0], t2[2], &x, &z);
    } else if (!IntersectLines(LineThrough(f1[0], f1[2], f2[0], f2[2]), LineThrough(t1[0], t1[2], t2[0], t2[2]), &x,
                               &z)) {
        return false;
    }

    // The crossing in the target's frame: origin at its entry point, turned by its rotations.
    CCoordinateFrame frame;
    // Only in the target's own frame does x measure the distance along the conveyor, whatever way
    // it is turned. The point goes in at height 0, not at the height of the conveyor.
    frame.SetPlacement(CVect3f(t1[0], t1[1], t1[2]),
                       CVect3f(target->GetXRotation(), target->GetYRotation(), target->GetZRotation()));
    CVect3f local(x, 0.0, z);
    frame.FromParent(local);
    *localX = float(local.x);
    *localY = float(local.y);
    *worldX = float(x);
    *worldZ = float(z);
    return true;
}

int CGLInsertBelt::ComputeInsertPoint(CGLElement* feeder, float* p, float* q, int mode) {
    float lx = 0.0f, ly = 0.0f, wx = 0.0f, wz = 0.0f;
    if (!ComputeCrossing(feeder, &lx, &ly, &wx, &wz)) return 0;
    CGLElement* target = m_pParent;
    const float length = target->GetLength();
    float end[3];
    // The limits belong to the ends: lx equal to length is handled here and lx of 0 in the last
    // branch, so both can answer 2. On a target of length 5, a crossing at 6.2 gives p = 5 in mode
    // 1, and one at 2.5 gives p = 2.5 with the answer 1.
    if (lx >= length) {
        if (mode == 1) *p = length, *q = ly;
        else target->GetExitPosition(&end[0], &end[1], &end[2]), *p = end[0], *q = end[2];
        return target->GetNextDevice() ? 1 : 2;
    }
    if (lx > 0.0f) {
        if (mode == 1) *p = lx, *q = ly;
        else *p = wx, *q = wz;
        return 1;
    }
    if (mode == 1) *p = 0.0f, *q = ly;
    else target->GetCenterPosition(&end[0], &end[1], &end[2]), *p = end[0], *q = end[2];
    return target->GetPreviousDevice() ? 1 : 2;
}

// ---- Hand-over ------------------------------------------------------------------------------------

float CGLInsertBelt::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load) return 0.0f;
    CGLConveyer* target = GetTargetConveyor();
    if (!target) return 0.0f;
    float p = 0.0f, q = 0.0f;
    // The feeder is the load's parent, not the sender; AcceptLoad asks in the same way, so both
    // work out the same position as long as the load has not changed its parent.
    if (ComputeInsertPoint(load->GetParent(), &p, &q, 1) == 0) return 0.0f;
    const float room = target->GetHandOverOffset(this, load, p);
    // A tenth of the load's length is demanded on top: a load of 0.5 needs more than 0.55. With
    // less the answer is 0, not the smaller room.
    return load->GetLength() * 1.1f < room ? room : 0.0f;
}

BOOL CGLInsertBelt::AcceptLoad(CGLElement* load) {
    if (!load || !load->GetParent()) return 0;
    float p = 0.0f, q = 0.0f;
    // An answer of 2 (beyond an end with nothing connected there) still puts the load at that end.
    if (ComputeInsertPoint(load->GetParent(), &p, &q, 1) == 0) return 0;
    CGLConveyer* target = GetTargetConveyor();
    return target ? target->InsertLoadAt(load, p) : 0;
}

// ---- Points ---------------------------------------------------------------------------------------

int CGLInsertBelt::ReplaceByInsertPoint(float* x, float* z) {
    // The point queries have no load to go by, so the feeder here is the linked previous device.
    if (!m_pPreviousDevice) return 0;
    float p = 0.0f, q = 0.0f;
    const int answer = ComputeInsertPoint(m_pPreviousDevice, &p, &q, 0);
    if (answer != 0) *x = p, *z = q;
    return answer;
}

void CGLInsertBelt::GetExitPosition(float* x, float* y, float* z) {
    if (!m_pParent) {
        CGLElement::GetPosition(x, y, z);
        return;
    }
    // The parent's point comes first because the replacement touches only x and z: the height
    // stays the parent's, and so does the whole point when there is no crossing.
    m_pParent->GetExitPosition(x, y, z);
    ReplaceByInsertPoint(x, z);
}

void CGLInsertBelt::GetPosition(float* x, float* y, float* z) {
    if (!m_pParent) {
        CGLElement::GetPosition(x, y, z);
        return;
    }
    m_pParent->GetPosition(x, y, z);
    // An answer of 2 has already overwritten x and z with an end of the target, so the parent is
    // asked again to undo that. GetExitPosition keeps the end point in the same case.
    if (ReplaceByInsertPoint(x, z) == 2) m_pParent->GetPosition(x, y, z);
}

void CGLInsertBelt::GetCenterPosition(float* x, float* y, float* z) {
    if (!m_pParent) {
        CGLElement::GetPosition(x, y, z);
        return;
    }
    m_pParent->GetCenterPosition(x, y, z);
    if (ReplaceByInsertPoint(x, z) != 1) return;
    // Half the target's width towards the feeder.
    const CVect3f point(*x, *y, *z);
    // The shift runs in all three axes. With the insertion point at the origin, the feeder at (3,
    // 0, 4) and a width of 1, the distance is 5, the factor 0.5 / 5 = 0.1 and the result (0.3, 0,
    // 0.4).
    const CVect3f towards = CVect3f(m_pPreviousDevice->GetX(), m_pPreviousDevice->GetY(), m_pPreviousDevice->GetZ())
                                .Subtract(point);
    const double distance = towards.Length();
    // A feeder lying on the insertion point gives no direction, and the division below would be by
    // zero; the unshifted point is the answer then.
    if (distance <= 0.0) return;
    const CVect3f moved = point.Add(towards.Scale(double(m_pParent->GetWidth()) / 2.0 / distance));
    *x = float(moved.x), *y = float(moved.y), *z = float(moved.z);
}
