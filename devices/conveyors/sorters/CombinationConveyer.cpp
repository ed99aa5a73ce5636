/*
 * Turns a start point and a set of line dimensions into linked conveyors in the document. A
 * running x goes by reference through the infeed, decision-point and outfeed steps and marks where
 * the next conveyor begins, while a tail pointer travels along so that neighbours can be linked in
 * both directions. Branch segments hang off the centre of their decision point, and each later one
 * is placed from the position, length and angle of the segment before it. A stop flag, cleared
 * when a build starts, keeps the outfeed from being made after an unknown branch type.
 */
#include "devices/conveyors/sorters/CombinationConveyer.h"

#include <algorithm>
#include <cmath>

#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "devices/conveyors/decision/GLLeftDecisionPointConveyer.h"
#include "fw/ui/UiHost.h"

namespace {

// Degrees to radians with the factor the layouts have always been computed with.
constexpr double kDegree = 3.141592 / 180.0;

const char kConveyerPrefix[] = "CONVEYER_";
const char kDecisionPointPrefix[] = "DECISION_POINT_CONVEYER_";
const char kSegmentPrefix[] = "STRAIGHT_CONVEYER_";

}  // namespace

// The values are stored as given and the steps interpret them: a first length, last length or
// branch interval of zero or less leaves that conveyor out.
CCombinationConveyer::CCombinationConveyer(CKorvexDoc* document, int branchCount, double branchInterval,
                                           double width, double firstLength, double lastLength, double speed,
                                           double branchLength, int branchType, int connectionCount,
                                           const double* segmentLengths, const double* segmentAngles)
    : m_nBranchCount(branchCount),
      m_nConnectionCount(connectionCount),
      m_nBranchType(branchType),
      m_dBranchInterval(branchInterval),
      m_dWidth(width),
      m_dFirstLength(firstLength),
      m_dLastLength(lastLength),
      m_dSpeed(speed),
      m_dBranchLength(branchLength),
      m_pSegmentLengths(segmentLengths),
      m_pSegmentAngles(segmentAngles),
      m_pDocument(document) {}

CCombinationConveyer::~CCombinationConveyer() = default;

// The parameters are copies, so the steps can advance x through references without changing the
// caller's values. The order is binding, because each step continues from the x and the tail of
// the one before. With a branch count of zero the outfeed is linked straight to the infeed.
void CCombinationConveyer::Build(float x, float y, float z) {
    m_bStopped = false;
    CGLElement* tail = CreateInfeed(x, y, z);
    tail = CreateDecisionPoints(x, y, z, tail);
    // The tail can be a valid element even after a failure, so only the flag tells that the build
    // has ended.
    if (m_bStopped) return;
    CreateOutfeed(x, y, z, tail);
}

CGLConveyer* CCombinationConveyer::CreateInfeed(float& x, float& y, float& z) {
    if (m_dFirstLength <= 0.0) return nullptr;
    CString name;
    const int number = m_pDocument->MakeUniqueName(kConveyerPrefix, name);
    auto* infeed = new CGLConveyer(x, y, z, name, number, m_pDocument);
    infeed->SetWidth(float(m_dWidth));
    infeed->SetLength(float(m_dFirstLength));
    infeed->CycleEntryDirection();
    infeed->SetSpeed(float(m_dSpeed));
    m_pDocument->AddNewElement(infeed);
    // The infeed is centred on the start point, so only half its length is added: a length of 4 at
    // x = 0 ends at 2.
    x += infeed->GetLength() / 2.0f;
    return infeed;
}

CGLElement* CCombinationConveyer::CreateDecisionPoints(float& x, float& y, float& z, CGLElement* tail) {
    const float width = float(m_dWidth), half = float(m_dWidth / 2.0);
    for (int i = 0; i < m_nBranchCount; ++i) {
        const CRuntimeClass* cls = nullptr;
        switch (m_nBranchType) {
        case kBothSides: cls = RUNTIME_CLASS(CGLDecisionPointConveyer3); break;
        case kLeftSide: cls = RUNTIME_CLASS(CGLLeftDecisionPointConveyer); break;
        case kRightSide: cls = RUNTIME_CLASS(CGLDecisionPointConveyer); break;
        default: break;
        }
        if (!cls) {
            // Without a decision point nothing after it can be set or linked: the build ends here.
            UiMessageBox("CombinationConveyer Class ERROR", MB_OK, "ERROR");
            m_bStopped = true;
            return tail;
        }
        CString name;
        const int number = m_pDocument->MakeUniqueName(kDecisionPointPrefix, name);
        // The cast is unchecked, so a class added to the switch must be CGLDecisionPointConveyer
        // or derive from it.
        auto* point = static_cast<CGLDecisionPointConveyer*>(
            CreateElementOfClass(cls, x, y, z, name, number, m_pDocument));
        point->SetWidth(width);
        // The point is square, so its width has to be set first. A width of 1 gives a length of 1,
        // split into a start and an end part of 0.5.
        point->SetLength(point->GetWidth());
        point->SetStartLength(half);
        point->SetEndLength(half);
        point->SetOffsetX(20.0f);
        point->SetBranchLength(float(m_dWidth / 2.0 + m_dBranchLength));
        point->SetBranchLength2(float(m_dWidth / 2.0 + m_dBranchLength));
        // This moves x from the near edge to the centre, which CreateBranches needs; the second
        // half is added after linking. From x = 2, a point of length 1 is centred at 2.5 and ends
        // at 3.
        x += point->GetLength() / 2.0f;
        point->SetXZ(x, z);
        point->SetSpeed(float(m_dSpeed));
        m_pDocument->AddNewElement(point);
        CreateBranches(point, x, y, z);
        // The tail is null only for the first point of a line without an infeed, which then gets
        // no predecessor.
        if (tail) {
            tail->SetNextDevice(point);
            point->SetPreviousDevice(tail);
        }
        x += point->GetLength() / 2.0f;
        tail = point;

        // An interval conveyor stands only between two points, never after the last. It becomes
        // the tail, so the next round links it onwards; without one, neighbouring points are
        // linked directly.
        if (i < m_nBranchCount - 1 && m_dBranchInterval > 0.0) {
            const int intervalNumber = m_pDocument->MakeUniqueName(kConveyerPrefix, name);
            auto* interval = new CGLConveyer(x, y, z, name, intervalNumber, m_pDocument);
            interval->SetWidth(width);
            interval->SetLength(float(m_dBranchInterval));
            x += interval->GetLength() / 2.0f;
            interval->SetXZ(x, z);
            interval->SetSpeed(float(m_dSpeed));
            interval->CycleEntryDirection();
            m_pDocument->AddNewElement(interval);
            point->SetNextDevice(interval);
            interval->SetPreviousDevice(point);
            x += interval->GetLength() / 2.0f;
            tail = interval;
        }
    }
    return tail;
}

void CCombinationConveyer::CreateOutfeed(float& x, float& y, float& z, CGLElement* tail) {
    if (m_dLastLength <= 0.0) return;
    CString name;
    const int number = m_pDocument->MakeUniqueName(kConveyerPrefix, name);
    auto* outfeed = new CGLConveyer(x, y, z, name, number, m_pDocument);
    outfeed->SetWidth(float(m_dWidth));
    outfeed->SetLength(float(m_dLastLength));
    // Unlike the infeed, the outfeed begins at x instead of being centred on it. x is not
    // advanced, since nothing follows.
    outfeed->SetXZ(x + outfeed->GetLength() / 2.0f, z);
    outfeed->SetSpeed(float(m_dSpeed));
    outfeed->CycleEntryDirection();
    m_pDocument->AddNewElement(outfeed);
    if (tail) {
        tail->SetNextDevice(outfeed);
        outfeed->SetPreviousDevice(tail);
    }
}

void CCombinationConveyer::CreateBranches(CGLDecisionPointConveyer* point, double x, double y, double z) {
    const bool left = m_nBranchType == kBothSides || m_nBranchType == kLeftSide;
    const bool right = m_nBranchType == kBothSides || m_nBranchType == kRightSide;
    // Measured from the centre of the point, so that a segment never begins inside half the
    // point's width.
    const double reach = std::max(double(point->GetBranchLength()), double(point->GetWidth() / 2.0f));
    // Indexed by Side. Round 0 fills the entry of each side in use, and later rounds rely on it
    // being set.
    CGLElement* last[2] = {nullptr, nullptr};
    // The arrays are read up to this count, so they need that many entries. A count of zero or
    // less makes no segments and reads neither array.
    const int count = std::min(m_nConnectionCount, 3);
    for (int k = 0; k < count; ++k) {
        for (Side side : {kLeft, kRight}) {
            if ((side == kLeft && !left) || (side == kRight && !right)) continue;
            CString name;
            const int number = m_pDocument->MakeUniqueName(kSegmentPrefix, name);
            auto* segment = new CGLConveyer(float(x), float(y), float(z), name, number, m_pDocument);
            const double length = m_pSegmentLengths[k], angle = m_pSegmentAngles[k];
            if (k == 0) {
                segment->SetLength(float(length));
                // A tilted segment covers only length times cosine sideways, and its centre lies
                // half of that beyond the reach. Reach 1, length 2 and 60 degrees give 1 + 0.5 =
                // 1.5, subtracted from the point's z on the left and added on the right.
                const double offset = reach + segment->GetLength() * std::cos(angle * kDegree) / 2.0;
                const double segmentZ = side == kLeft ? point->GetZ() - offset : point->GetZ() + offset;
                // The previous angle of 0 cancels the point's own length, so the segment starts
                // level with the point's top.
                PlaceSegment(segment, segmentZ, SegmentY(point, segment, 0.0, angle), angle, m_dWidth, m_dSpeed, side);
                if (side == kLeft) {
                    point->SetBranchNextDevice2(segment);
                    segment->SetPreviousBranchDevice2(point);
                } else {
                    point->SetBranchNextDevice(segment);
                    segment->SetPreviousBranchDevice(point);
                }
                m_pDocument->AddNewElement(segment);
            } else {
                AttachSegment(last[side], segment, length, m_pSegmentAngles[k - 1], angle, side);
            }
            last[side] = segment;
        }
    }
}

void CCombinationConveyer::AttachSegment(CGLElement* previous, CGLElement* segment, double length,
                                         double previousAngle, double angle, Side side) {
    // Both position formulas read the length back from the segment, so it must be set before them.
    segment->SetLength(float(length));
    const double z = SegmentZ(previous, segment, previousAngle, angle, side);
    const double y = SegmentY(previous, segment, previousAngle, angle);
    PlaceSegment(segment, z, y, angle, m_dWidth, m_dSpeed, side);
    previous->SetNextDevice(segment);
    segment->SetPreviousDevice(previous);
    m_pDocument->AddNewElement(segment);
}

// x is left alone: a segment keeps the one it was constructed with, so a whole branch line stays
// at the centre of its decision point.
void CCombinationConveyer::PlaceSegment(CGLElement* segment, double z, double y, double angle, double width,
                                        double speed, Side side) {
    // With no height, a segment's y alone counts as its top when SegmentY places the next one.
    segment->SetHeight(0.0f);
    static_cast<CGLConveyer*>(segment)->SetLegs(0);
    segment->SetY(float(y));
    segment->SetZ(float(z));
    segment->SetWidth(float(width));
    segment->SetSpeed(float(speed));
    if (side == kLeft) {
        segment->SetYRotation(90.0f);
        segment->SetXRotation(float(-angle));
    } else {
        segment->SetYRotation(270.0f);
        segment->SetXRotation(float(angle));
    }
}

// For two segments of length 2 at 30 degrees each half drop is 0.5, so the new centre lies 1 below
// the previous one.
double CCombinationConveyer::SegmentY(CGLElement* previous, CGLElement* segment, double previousAngle,
                                      double angle) {
    // The previous element's top at its outer end, then half the new segment's drop.
    return double(previous->GetY() + previous->GetHeight()) -
           previous->GetLength() * std::sin(std::fabs(previousAngle) * kDegree) / 2.0 -
           segment->GetLength() * std::sin(std::fabs(angle) * kDegree) / 2.0;
}

double CCombinationConveyer::SegmentZ(CGLElement* previous, CGLElement* segment, double previousAngle, double angle,
                                      Side side) {
    // On the right side both angles turn by half a circle, so the steps run towards +z.
    if (side == kRight) {
        previousAngle += 180.0;
        angle += 180.0;
    }
    // On the left, a previous segment at z = -1.5 with length 2 and 60 degrees, followed by one of
    // length 1 at 0 degrees, gives -1.5 - 0.5 - 0.5 = -2.5. On the right the half turn flips both
    // cosines, and 1.5 becomes 2.5.
    return double(previous->GetZ()) - previous->GetLength() * std::cos(previousAngle * kDegree) / 2.0 -
           segment->GetLength() * std::cos(angle * kDegree) / 2.0;
}
