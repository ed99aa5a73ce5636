#pragma once
// CGLDecisionPointCarTrack: the branch point of a car network. Cars run along its main path and,
// at the branch point, keep to it or turn into a branch curve, chosen per car from its load (flag
// text bits, a station bit, the barcode, the destination or a weighted random draw). Only one car
// is on the track at a time; cars may enter and leave backwards. Three car lists hold the cars:
// the main section (child list 1), the branch (child list 2) and, in the three-way form, the
// second branch (child list 3). Two occupancy machines count the cars of the main section and of
// both branches. The four forms: 1 right, 2 left, 3 three-way, 5 Y (this class).
#include <array>
#include <memory>

#include "core/GLElement.h"

class CGLCar;
class CGLInputSection;
class CGLOutputSection;
class CStateTable;
class DrawingView;

class CGLDecisionPointCarTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLDecisionPointCarTrack)
public:
    static constexpr const char* kNamePrefix = "DECISION_POINT_CARTRACK_";
    static constexpr const char* kOnlyOneCarMessage = "Only one car is allowed on the decision point car track.";
    enum Form : int { kFormRight = 1, kFormLeft = 2, kFormThreeWay = 3, kFormY = 5 };
    enum Section : int { kMainSection = 0, kBranchSection = 1, kSecondBranchSection = 2 };
    // Occupancy states: the main machine uses 0-5, the branch machine 6-11 (ids are stored).
    enum Occupancy : int { kEmpty = 0, kOneForward, kOneBackward, kManyForward, kManyBackward, kManyMixed };
    static constexpr int kBranchStateBase = 6;
    // Occupancy events.
    enum OccupancyEvent : int {
        kEnterForward = 0, kEnterBackward, kLeaveBackward, kLeaveForward, kLeaveMiddle, kOneLeft, kReversed,
        kForwardConvoyReversed, kBackwardConvoyReversed, kMixedOnlyForward, kMixedOnlyBackward
    };

    CGLDecisionPointCarTrack();
    ~CGLDecisionPointCarTrack() override;
    CGLDecisionPointCarTrack(const CGLDecisionPointCarTrack&) = delete;
    CGLDecisionPointCarTrack& operator=(const CGLDecisionPointCarTrack&) = delete;
    CGLElement* CreateInstance() override { return new CGLDecisionPointCarTrack; }

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    void DropStaleConnections() override;
    // A track-like device: its exits take part in the automatic connection.
    bool GetExitInfo(int* a, int* b) override;
    void SetCurveAngle(float angle) override { m_fAngle = angle; }
    float GetCurveAngle() override { return m_fAngle; }
    void SetDecisionValue(int form) override { m_nForm = form; }
    int GetDecisionFlags() override { return m_nForm; }
    void SetDecisionValue2(int exit) override { m_nSelectedExit = exit; }
    int GetDecisionValue() override { return m_nSelectedExit; }
    BOOL AcceptLoad(CGLElement* load) override { return AcceptLoadFromPrevious(load); }
    BOOL AcceptLoadFromPrevious(CGLElement* load) override;
    BOOL AcceptLoadFromNext(CGLElement* load) override;
    float GetEntrySpace(CGLElement* a, CGLElement* b) override { return GetFreeSpaceFromHead(a, b); }
    float GetFreeSpaceFromHead(CGLElement* sender, CGLElement* load) override;
    float GetFreeSpaceFromTail(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The attached input or output section of that name (the input section first), or null.
    void* GetConnectionName(CString name) override;
    int AddInputSection(CGLElement* section) override;
    int AddOutputSection(CGLElement* section) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override { return NotifyStatusChanged(load, nullptr); }
    int NotifyStatusChanged(CGLElement* load, CGLElement* other) override;
    CString GetDestination() override;
    int IsStopped() override;
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    void SelectHeldObjects() override;

    // ---- Own operations -----------------------------------------------------------------------
    // Puts a car returning to its start onto a section (0 main, 1 branch, 2 second branch); 0 while
    // the main section counts a car.
    virtual int InsertCar(CGLCar* car, int section);
    virtual int RemoveCar(CGLCar* car);
    // Moves a car of this track to a section's list and sets both machines for one car there.
    virtual int MoveCarToSection(CGLCar* car, int section);
    virtual int GetObeyTrackSpeed() { return m_nObeyTrackSpeed; }
    virtual void SetObeyTrackSpeed(int on) { m_nObeyTrackSpeed = on; }
    virtual float GetTrackSpeed() { return m_fTrackSpeed; }
    virtual void SetTrackSpeed(float speed) { m_fTrackSpeed = speed; }
    virtual float GetBranchPointDistance() { return m_fBranchPointDistance; }
    virtual void SetBranchPointDistance(float d) { m_fBranchPointDistance = d; }
    virtual float GetRadius() { return m_fRadius; }
    virtual void SetRadius(float r) { m_fRadius = r; }
    virtual float GetMainAngle() { return m_fMainAngle; }
    virtual void SetMainAngle(float a) { m_fMainAngle = a; }
    virtual float GetMainRadius() { return m_fMainRadius; }
    virtual void SetMainRadius(float r) { m_fMainRadius = r; }
    virtual float GetBranchArcLength() { return m_fBranchArcLength; }
    virtual void SetBranchArcLength(float a) { m_fBranchArcLength = a; }
    virtual int GetBranchFlag() { return m_nBranchFlag; }
    virtual void SetBranchFlag(int f) { m_nBranchFlag = f; }
    virtual int GetBranchMode() { return m_nBranchMode; }
    virtual void SetBranchMode(int m) { m_nBranchMode = m; }
    virtual int GetBunkiKan() { return m_nBunkiKan; }
    virtual void SetBunkiKan(int k) { m_nBunkiKan = k; }
    virtual int GetStationNumber() { return m_nStation1; }
    virtual void SetStationNumber(int n) { m_nStation1 = n; }

    // The curve angle of the second branch (the main angle).
    float GetSecondCurveAngle() { return GetMainAngle(); }
    void SetSecondCurveAngle(float angle) { SetMainAngle(angle); }
    int GetForm() const { return m_nForm; }
    // Recomputes both arc lengths from the angles and radii.
    void ComputeArcLengths();
    float GetMainArcLength() const { return m_fMainArcLength; }
    // The branch point P and the end E of a section.
    float BranchPoint();
    float SectionEnd(int section);
    int GetMainCarCount() const { return m_nMainCarCount; }
    int GetBranchCarCount() const { return m_nBranchCarCount; }
    int GetMainStateId() const;
    int GetBranchStateId() const;
    // Makes a state current: 0-5 for the main machine, 6-11 for the branch machine.
    void SetMainStateById(int id);
    void SetBranchStateById(int id);
    void SetCarCounts(int main, int branch) { m_nMainCarCount = main, m_nBranchCarCount = branch; }
    CObList& CarList(int section);
    CGLInputSection* GetInputSection() const { return m_pInputSection; }
    CGLOutputSection* GetOutputSection() const { return m_pOutputSection; }
    CStringList& GetDestinationQueue() { return m_lstDestinationQueue; }
    // The branch settings: the end-bit range (1-based), barcodes, destinations, stations (0-based)
    // and the ratios.
    void SetEndBits(int from, int to) { m_nEndBitFrom = from, m_nEndBitTo = to; }
    void SetBarcode1(const CString& text, int pattern) { m_strBarcode1 = text, m_bBarcodeRegex1 = pattern; }
    void SetBarcode2(const CString& text, int pattern) { m_strBarcode2 = text, m_bBarcodeRegex2 = pattern; }
    void SetDestination1(const CString& text, int pattern) { m_strDestination1 = text, m_bDestinationRegex1 = pattern; }
    void SetDestination2(const CString& text, int pattern) { m_strDestination2 = text, m_bDestinationRegex2 = pattern; }
    void SetStation2(int n) { m_nStation2 = n; }
    void SetRatios(int on, float main, float branch, float second) {
        m_bUseRatios = on, m_fMainRatio = main, m_fBranchRatio = branch, m_fSecondRatio = second;
    }

protected:
    void FireMain(int event);
    void FireBranch(int event);
    void PrepareCar(CGLCar* car, float x);
    void RouteCar(CGLCar* car);
    void HandOutQueuedDestination(CGLCar* car);
    CGLElement* FindAGVController();
    bool AnyCar() const;
    // The branch decision for the car at the branch point: 0 main, 1 branch, 2 second branch.
    int DecideBranch(CGLCar* car);
    bool BranchTest(CGLElement* load, int branch);
    bool BarcodeTest(const CString& barcode, int branch);
    bool DestinationTest(const CString& destination, int branch);
    void TurnIntoBranch(CGLCar* car, int section);
    bool StopTest(CGLCar* car, float dt);
    void HandOverAtEnd();
    void StepMainForward(float dt);
    void StepMainBackward(float dt);
    void StepBranchForward(float dt);
    void StepBranchBackward(float dt);
    int BranchCarSection();
    void ShowOnlyOneCar();

    CGLInputSection* m_pInputSection = nullptr;
    CGLOutputSection* m_pOutputSection = nullptr;
    int m_nDecisionVersion = 1;
    int m_nForm = kFormY;
    float m_fAngle = 90.0f;
    float m_fRadius = 1.0f;
    float m_fMainAngle = 90.0f;
    float m_fMainRadius = 1.0f;
    float m_fBranchPointDistance = 0.5f;
    float m_fBranchArcLength = 0.0f;
    float m_fMainArcLength = 0.0f;
    int m_nMainCarCount = 0;
    int m_nBranchCarCount = 0;
    std::array<std::unique_ptr<CStateTable>, 12> m_states;
    CStateTable* m_pMainState = nullptr;
    CStateTable* m_pBranchState = nullptr;
    int m_nObeyTrackSpeed = 0;
    float m_fTrackSpeed = 1.0f;
    CStringList m_lstDestinationQueue;
    int m_nSelectedExit = 0;
    int m_nBranchMode = 0;
    int m_nBunkiKan = 2;
    CString m_strEndBits;
    int m_nEndBitFrom = 0, m_nEndBitTo = 0;
    CString m_strBarcode1 = "barcode001";
    int m_bBarcodeRegex1 = 0;
    CString m_strDestination1;
    int m_bDestinationRegex1 = 0;
    int m_nStation1 = 98;
    CString m_strBarcode2;
    int m_bBarcodeRegex2 = 0;
    CString m_strDestination2;
    int m_bDestinationRegex2 = 0;
    int m_nStation2 = 98;
    int m_bUseRatios = 0;
    float m_fMainRatio = 1.0f, m_fBranchRatio = 1.0f, m_fSecondRatio = 1.0f;
    int m_nBranchFlag = 0;
    int m_nSectionType = 0, m_nSectionTypeValue = 0;
    int m_nReserved1 = 0, m_nReserved2 = 0;

    // ---- The planner's side: parameter lists, sheet, type defaults, pop-up, placement, drawing ----
public:
    // The connection points the drawing records (world coordinates).
    enum ConnectionPoint : int { kEntrySide = 0, kEntryCentre, kMainExit, kBranchExit1, kBranchExit2, kPointCount };
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void SyncDefaultParameters(int store) override;
    void WriteDefaultParameters(const char* section, const char* file);
    void ReadDefaultParameters(const char* section, const char* file);
    // The settings-file section of the form.
    const char* DefaultsSection() const;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int mode, int kind, float value) override;
    int ComputeCurve(int flag, float heading, float* x, float* z, float startX, float startZ) override;
    BOOL GetPositionFor(int exit, float* x, float* y, float* z) override;
    void ShiftBoundingBox(float dx, float dy, float dz) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetConnectionPosition(CGLElement* element, float* x, float* y, float* z) override;
    // Point 0 is the entry centre (answer 1); there is no other point (answer 0, nothing written).
    BOOL GetConnectionPoint(int index, float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    // A branch exit's coordinate: 0 the branch, 1 the second branch (three-way form only); else 0.
    using CGLElement::GetOffsetX;
    using CGLElement::GetOffsetY;
    using CGLElement::GetOffsetZ;
    float GetOffsetX(int exit) { return BranchExitCoordinate(exit, 0); }
    float GetOffsetY(int exit) { return BranchExitCoordinate(exit, 1); }
    float GetOffsetZ(int exit) { return BranchExitCoordinate(exit, 2); }
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A point of the track's frame, and the recorded connection point.
    void LocalConnectionPoint(int point, float out[3]);
    const float* ConnectionPointOf(int point) const { return m_vPoints[point]; }
    // Recomputes the connection points from the placement, without a view.
    void UpdateConnectionPoints();
    const CString& GetEndBitsText() const { return m_strEndBits; }
    void SetEndBitsText(const CString& text) { m_strEndBits = text; }
    int GetEndBitFrom() const { return m_nEndBitFrom; }
    int GetEndBitTo() const { return m_nEndBitTo; }
    float GetRatio(int which) const { return which == 0 ? m_fMainRatio : which == 1 ? m_fBranchRatio : m_fSecondRatio; }
    int GetUseRatios() const { return m_bUseRatios; }
    int GetStation2() const { return m_nStation2; }
    const CString& GetBarcode2() const { return m_strBarcode2; }
    const CString& GetDestination2() const { return m_strDestination2; }

protected:
    float BranchExitCoordinate(int exit, int axis);
    // Reads the end-bit text: 1 when it is empty or a valid range (stored), else 0.
    int ParseEndBits();
    void SyncDefaultKeys(const char* section, const char* file, bool store);
    void ApplyTrackSpeedToCars();
    void DrawCars(DrawingView* view, int showAll, int solid);
    void DrawRightCurve(int solid);
    void DrawLeftCurve(int solid, int second);
    void DrawArrows();
    float m_vPoints[kPointCount][3] = {};
    int m_bPointsMarked = 0;
    int m_nSheetRatios[3] = {0, 0, 0};
};
