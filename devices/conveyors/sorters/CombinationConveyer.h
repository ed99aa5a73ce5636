#pragma once
// CCombinationConveyer: lays out a whole sorting line from one point. An infeed conveyor, a row of
// decision-point conveyors with interval conveyors between them and an outfeed conveyor run along
// +x; at every decision point one or two branch lines of up to three straight segments leave
// sideways (left towards -z, right towards +z) and slope downwards. Every element is an ordinary
// device of the document, added as soon as it is complete; the builder keeps none of them.
//
// The builder serves one build: the document's sorting-line placement makes it from the kept
// wizard values, calls Build once at the clicked point and deletes it. The two arrays of segment
// lengths and angles belong to the caller and must live until Build returns.
class CGLElement;
class CGLConveyer;
class CGLDecisionPointConveyer;
class CKorvexDoc;

class CCombinationConveyer {
public:
    // Branch types: which decision-point class is made and which branch lines it gets.
    enum : int { kBothSides = 1, kLeftSide = 2, kRightSide = 3 };
    enum Side : int { kLeft = 0, kRight = 1 };

    CCombinationConveyer(CKorvexDoc* document, int branchCount, double branchInterval, double width,
                         double firstLength, double lastLength, double speed, double branchLength, int branchType,
                         int connectionCount, const double* segmentLengths, const double* segmentAngles);
    virtual ~CCombinationConveyer();

    // Builds the line from the point: infeed, decision points (with their branches and interval
    // conveyors), outfeed. A branch type other than 1 to 3 is reported and ends the build; what was
    // made before stays in the document.
    void Build(float x, float y, float z);

    // The steps share one running x; y and z are not changed.
    CGLConveyer* CreateInfeed(float& x, float& y, float& z);
    // The new tail: the last decision point or interval conveyor made, or the given tail.
    CGLElement* CreateDecisionPoints(float& x, float& y, float& z, CGLElement* tail);
    void CreateOutfeed(float& x, float& y, float& z, CGLElement* tail);
    // Both branch lines of one decision point with its centre.
    void CreateBranches(CGLDecisionPointConveyer* point, double x, double y, double z);
    // Segments 2 and 3: set after the previous segment of the same side.
    void AttachSegment(CGLElement* previous, CGLElement* segment, double length, double previousAngle, double angle,
                       Side side);
    void PlaceSegment(CGLElement* segment, double z, double y, double angle, double width, double speed, Side side);
    double SegmentY(CGLElement* previous, CGLElement* segment, double previousAngle, double angle);
    double SegmentZ(CGLElement* previous, CGLElement* segment, double previousAngle, double angle, Side side);

    // Set when a build was stopped by an unknown branch type.
    bool IsStopped() const { return m_bStopped; }

private:
    int m_nBranchCount;
    int m_nConnectionCount;
    int m_nBranchType;
    double m_dBranchInterval;
    double m_dWidth;
    double m_dFirstLength;
    double m_dLastLength;
    double m_dSpeed;
    double m_dBranchLength;
    const double* m_pSegmentLengths;
    const double* m_pSegmentAngles;
    CKorvexDoc* m_pDocument;
    bool m_bStopped = false;
};
