#pragma once
// CGLConveyer: the straight accumulating conveyor. It carries its loads from the entry end
// (position 0) to the exit end (position = length) at its speed, keeps a gap between them, holds
// them by the section, turn-point and pass rules, and hands the front load with its over-travel to
// the next device. It is the base of the block, turning, curved and chute conveyors.
//
// Files: GLConveyer.cpp (construction, accessors, small answers), GLConveyerRecord.cpp (model-file
// record), GLConveyerDefaults.cpp (per-type defaults in "Vemo.ini"), GLConveyerStep.cpp (the
// transport step and the hand-over), GLConveyerLoads.cpp (taking, inserting and placing loads,
// entry space, pass conditions, job requests), GLConveyerGeometry.cpp (end points, coordinate
// queries, reversal), GLConveyerDraw.cpp (drawing).
#include <array>
#include <cstdint>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "core/Timer.h"

class CConveyerPassCtrlDlg;
class CGeneralDialog;
class CParameterSheetBuilder;
struct ProfileTarget;
enum class PlainLoad;

class CGLConveyer : public CGLElement {
    KX_DECLARE_SERIAL(CGLConveyer)
public:
    // Version of the class record written after the element base record.
    static constexpr int kRecordVersion = 22;
    // Settings-file section of the per-type defaults.
    static constexpr const char* kDefaultsSection = "Conveyer";
    // String-table texts of the pass conditions: "passes when the flag is 0", "passes on a match".
    static constexpr UINT kStringPassWhenZero = 12139;
    static constexpr UINT kStringPassWhenMatch = 12141;

    CGLConveyer();
    CGLConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    // A conveyor whose carrying surface runs from (sx, sy, sz) to (ex, ey, ez); width, height and
    // speed come from the source element.
    CGLConveyer(CGLElement* source, float sx, float sy, float sz, float ex, float ey, float ez, CString name,
                int number, CKorvexDoc* document);
    ~CGLConveyer() override;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int IsDirectionShown() override { return m_bSidePoints; }
    void ShowDirection(BOOL on) override { m_bSidePoints = on; }
    int FindInElementList(CGLElement* element, int* index) override;
    BOOL IsReversed() override { return m_bReversed; }
    int GetTypeCodeEx() override { return 134; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Conveyors are linked to each other through a new straight conveyor, from either end.
    BOOL QueryFlag124() override { return 1; }
    BOOL QueryFlag125() override { return 1; }
    int IsBeltType() override { return m_bBeltType; }
    float GetCarryLength() override {
        CatchUpLoads();
        return m_fCarryDistance;
    }
    bool GetEntryInfo(int* a, int* b) override;
    bool IsConveyorKind() override { return true; }
    int IsStraightConveyer() override { return 1; }
    bool IsConveyorKind2() override { return true; }
    CString GetLocationText() override { return m_strWorkArea; }
    float GetLoadPosition(CGLElement* load) override;
    int Init() override;
    BOOL Reset() override;
    BOOL AcceptLoad(CGLElement* load) override;
    BOOL AddLoadByName(CGLElement* load, CString barcode) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CString GetJobText() override { return m_strJobRequestGroup; }
    // Parameter rows (GLConveyerParameters.cpp).
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // Device messages and the value protocol (GLConveyerMessages.cpp): a name is offered to the
    // parameter rows first, then to the conveyor's own variables "EntrySpace", "ChildCount",
    // "RemainSpace", "ChildHeadDest" and "ChildHeadBarcode".
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    // The variables that can be read (7) and those that can be set (4).
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    // "AddBox", "AddPallet", "GetValue", "SetValue", "SetReportEvent" and "ResetMessage"; any
    // other command is dropped. Replies go to the element the first named-connection map holds
    // under the message's gateway name.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // Property sheet (GLConveyerProperties.cpp).
    int EditProperties() override;
    int ApplyProperties() override;
    // Removes the pass-control page from the sheet and deletes it, then the sheet.
    void DestroyProperties() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Cruising: a conveyor whose loads travel unobstructed sleeps until its head comes within
    // hand-over reach; on waking it replays the slept sub-steps exactly as its step would have run
    // them. Whatever reads its loads (their positions, the entry space, the carry distance, the
    // list itself) wakes it first.
    void CatchUpIdleSteps(float dt, long long passes) override;
    void OnWokenFromSleep() override;
    bool IsCruising() const { return m_bCruising; }
    // Whether the conveyor's step, hand-over and entry space are the straight conveyor's own, so
    // that it may cruise: the straight conveyor itself; a derived class that changes none of them
    // says so.
    virtual bool StepsAsStraightConveyor() const;
    CGLElement* GetLastLoad(CGLElement* sender) override;
    CObList* GetChildList() override;
    void SetSpeed(float speed) override;
    void SetLength(float length) override;
    // The head's moves depend on the device after the conveyor.
    void DisconnectNextDevice(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;
    void OnLoadsMoved() override;
    float GetDimensionForKind(int kind, int flag) override;
    int IsTransportDevice() override { return 1; }
    BOOL AcceptLoadAt(CGLElement* load, double position) override;
    // A load handed over already placed (a paste): it joins the load list at its position along
    // the conveyor (brought onto the nearest end when off it), in order; FALSE for a load the
    // conveyor cannot carry (half its length reaches the conveyor's length).
    int TakeChildLoad(CGLElement* load) override;
    float GetHandOverOffset(CGLElement* requester, CGLElement* load, float position) override;
    int IsConveyorKind3() override { return 1; }
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // End points, coordinate queries and drawing (GLConveyerGeometry.cpp, GLConveyerDraw.cpp). The
    // points are those of the last recomputation (see UpdateEndPoints).
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    int ChildPointFromParent(CVect3f& p, CGLElement* child) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // Kind 0 (the main exit): the exit point and 1; any other kind 0.
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    // The entry point of a connection kind: kind 0 (the main entry) the entry point and 1; else 0.
    BOOL GetConnectionPoint(int index, float* x, float* y, float* z) override;
    void GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    int ComputeCurve(int side, float angle, float* x, float* z, float otherX, float otherZ) override;
    void Draw(DrawingView* view, int showAll, int solid) override;

    // ---- The conveyor's own operations ---------------------------------------------------------
    virtual bool CycleEntryDirection();
    virtual bool CycleExitDirection();
    virtual CGLElement* GetHeadLoad();
    virtual CString GetRecordedLoadCode() { return m_strLoadCode; }
    virtual CString GetRecordedLoadCode2() { return m_strLoadCode; }
    // Serves the stored "SetReportEvent" subscriptions for the event: "ConditionChange" evaluates
    // the condition subscriptions, "ArrivedBox" and "AddBoxToNextDevice" report the load to their
    // subscribers. 1 when an "ArrivedBox" or "AddBoxToNextDevice" report was sent.
    virtual int ReportEvent(CString eventName, CGLElement* load);
    // "ConditionChange" after a load arrived or was put on: served only when a subscription is
    // kept, so that an arrival builds no event name nobody asked for.
    void ReportConditionChange() {
        if (!m_lstReportEvents.IsEmpty()) ReportEvent("ConditionChange", nullptr);
    }
    virtual int GetLegs() { return m_bLegs; }
    virtual void SetLegs(int legs) { m_bLegs = legs; }
    virtual int GetAuxFlag() { return m_nAuxFlag; }
    virtual void SetAuxFlag(int flag) { m_nAuxFlag = flag; }
    // Grants the reservation to the element: 1 when it holds it now, 0 when another holds it.
    virtual int Reserve(CGLElement* element);
    virtual void ReleaseReservation(CGLElement* element);
    // Puts the element into the second load list when that list is empty; 1 when it was put there.
    virtual int HoldLoad(CGLElement* element);
    // Puts a load between the loads around the position, without a space test or arrival processing.
    virtual int InsertLoadAt(CGLElement* load, float position);
    virtual void SetChuteNo(CString text) { m_strChuteNo = text; }
    virtual CString GetChuteNo() { return m_strChuteNo; }
    virtual void SetCarryDistance(float distance) {
        CatchUpLoads();
        m_fCarryDistance = distance;
    }
    virtual void SetJobRequestGroup(CString group) { m_strJobRequestGroup = group; }
    virtual CString GetJobRequestGroup() { return m_strJobRequestGroup; }
    virtual int GetCutLengthMode() { return m_nCutLengthMode; }
    virtual void SetCutLengthMode(int mode) {
        WakeUp();
        m_nCutLengthMode = mode;
    }
    virtual int GetInputRotation() { return m_nInputRotation; }
    virtual void SetInputRotation(int rotation) { m_nInputRotation = rotation; }
    virtual float GetInputRotationAngle() { return m_fInputRotationAngle; }
    virtual void SetInputRotationAngle(float angle) { m_fInputRotationAngle = angle; }
    // The element's log switch: the periodic log line carries the box count.
    virtual int GetBoxCountLogFlag() { return GetChildCountLogFlag(); }
    virtual void SetBoxCountLogFlag(int on) {
        WakeUp();
        SetChildCountLogFlag(on);
    }
    virtual int GetBoxCountFlag() { return m_bBoxCountFlag; }
    virtual void SetBoxCountFlag(int flag) {
        WakeUp();
        m_bBoxCountFlag = flag;
    }
    virtual int GetBoxCountDef() { return m_nBoxCountDef; }
    virtual void SetBoxCountDef(int count) {
        WakeUp();
        m_nBoxCountDef = count;
    }
    virtual int GetGroupNo() { return m_nGroupNo; }
    virtual void SetGroupNo(int group) { m_nGroupNo = group; }
    virtual int GetFullCount() { return m_nFullCount; }
    virtual void SetFullCount(int count) { m_nFullCount = count; }
    virtual float GetCutLength() { return m_fCutLength; }
    virtual void SetCutLength(float length) {
        WakeUp();
        m_fCutLength = length;
    }
    virtual int GetForm2() { return m_nForm2; }
    virtual void SetForm2(int form) { m_nForm2 = form; }
    virtual int GetForm3() { return m_nForm3; }
    virtual void SetForm3(int form) { m_nForm3 = form; }
    virtual int GetArrow() { return GetDisplayFlag2(); }
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    // The section's keys in their order, read or written (core/ProfileDefaults.h).
    void SyncDefaultKeys(const ProfileTarget& target);
    // Called when a load arrives with its position carried over from the sender; nothing here.
    virtual void OnCarriedLoadAccepted(CGLElement* load) {}
    // Keeps the code of an arriving carton or folding container.
    virtual void RecordLoadCode(CGLElement* load);
    // Turns the conveyor end for end (nothing when the flag is the current one): the rotation
    // about y grows by 180 degrees, the one about z changes sign, and the loads keep their places
    // in the world, their list reversed.
    virtual void SetReversed(int flag);

    // ---- Geometry ------------------------------------------------------------------------------
    // Load coordinates: x from the entry end, on the carrying surface raised by 1/75.
    static constexpr float kLoadRaise = 0.013333333333333334f;
    // How far a side entry or exit lies from the end and from the centre line, per metre of width.
    static constexpr float kSideOffsetFactor = 0.53333336f;
    // Recomputes the entry, exit and reference points in world coordinates from the conveyor's
    // placement chain as the view draws it (null view: the world frame itself). The draw runs it
    // while the conveyor is selected or its geometry is marked; a query runs it while the mark is
    // still set, so a run without drawing sees the same points.
    virtual void UpdateEndPoints(DrawingView* view);
    int GetEntryDirection() const { return m_nEntryDirection; }
    int GetExitDirection() const { return m_nExitDirection; }

    // ---- Plain accessors used by the derived conveyors and the tests ---------------------------
    int GetPassControl() const { return m_nPassControl; }
    void SetPassControl(int bits) {
        WakeUp();
        m_nPassControl = bits;
    }
    // Appends a pass condition (kind, value, condition text); the table owns it.
    void AddPassCondition(const CString& kind, const CString& value, const CString& condition);
    CObList& GetPassConditions() { return m_lstPassConditions; }
    void ClearPassConditions();
    float GetGap() const { return m_fGap; }
    void SetGap(float gap) {
        WakeUp();
        m_fGap = gap;
    }
    void SetBeltType(int on) {
        WakeUp();
        m_bBeltType = on;
    }
    int GetCallCount() const { return m_nCallCount; }
    float GetTurnPointPosition() const { return m_fTurnPointPosition; }
    // The turn-point stop as the turning conveyors set it up: on, stop mode (1: at the position,
    // turning the load by the angle), and whether a load waits there for the time value.
    void SetTurnPoint(int on, int mode, float position, float rotationAngle, int delay) {
        WakeUp();
        m_bTurnPoint = on, m_nTurnPointMode = mode, m_fTurnPointPosition = position;
        m_fTurnPointRotationAngle = rotationAngle, m_bDelay = delay;
    }
    const CTimer& GetFullCountTimer() const { return m_fullCountCheckTimer; }
    void SetCallCount(int count) { m_nCallCount = count; }
    int GetCallCounter() const { return m_nCallCounter; }
    int GetCallCountMode() const { return m_nCallCountMode; }
    void SetCallCountMode(int mode) { m_nCallCountMode = mode; }
    int IsHeldByCutLength() const { return m_bHeldByCutLength; }
    CString GetLoadCode() const { return m_strLoadCode; }
    int GetRecordVersion() const { return m_nRecordVersion; }
    void SetFullCountCheck(int on, float interval);
    // The call-interval rows of the property sheet.
    virtual void AddCallCountParameters(CParameterSheetBuilder& builder);
    // Makes the pass-control page, adds it to the sheet and fills it from the pass-control bits
    // and the condition table.
    void AddPassControlPage(CGeneralDialog* sheet);
    // Rebuilds the pass-control bits and the condition table from the sheet's pass-control page.
    void ApplyPassControlPage();
    CConveyerPassCtrlDlg* GetPassControlPage() const { return m_pPassControlPage.get(); }
    // The call counter starts as the call-interval rows set it.
    void ResetCallCounter();
    void SetStationController(CGLElement* controller) { m_pStationController = controller; }
    CObList& GetReportEvents() { return m_lstReportEvents; }
    CObList& GetSecondMessages() { return m_lstSecondMessages; }
    // Free length ahead of the front load: the length when empty, else length - the front load's
    // position - half its length, at least 0.
    float GetRemainSpace();
    // The full-load count is reached and the next device is full.
    bool IsFullCountReached();
    // A load passes the pass-control table.
    bool PassesConditions(CGLElement* load);
    // The conveyor's own record (after the element base record).
    void SerializeOwnRecord(CArchive& ar);

protected:
    // ---- Step parts (GLConveyerStep.cpp) -------------------------------------------------------
    // An empty conveyor sleeps until a load or an edit wakes it; a family with more to step says no.
    virtual bool SleepsWhenEmpty() const { return true; }
    // Free length the next device offers this load (0 when the load does not pass the conditions).
    float NextEntrySpace(CGLElement* load);
    // The room ahead as the head's move reads it: a cruising conveyor ahead is asked only when the
    // room it is known to offer does not already let the head move a full step short of the end.
    float RoomAheadOfHead(CGLElement* head, float half, float x, float step);
    // The least entry space the element offers while it stays asleep: a cruising straight
    // conveyor's loads only move away from its entry. False for any other element.
    static bool CruisingRoomOf(CGLElement* element, float* room);
    // The element as a conveyor of any class; null when it is none.
    static CGLConveyer* AsConveyor(CGLElement* element);
    // The element as a cruising conveyor; null when it is none.
    static CGLConveyer* AsCruiser(CGLElement* element);
    // Whether an awake device before this one leaves this one's room unasked in its next sub-steps:
    // a straight conveyor feeding this one whose head (if any) is more than two steps short of
    // needing more than the room given.
    // A load the feeder is handing over now (leaving) is not counted as its head.
    bool LeavesRoomUnasked(CGLElement* previous, float room, float dt, const CGLElement* leaving = nullptr) const;
    // Whether the devices before this one let it cruise offering that room: none cruises towards
    // it, and none awake will ask its room soon (LeavesRoomUnasked; the device stepping now may be
    // the one putting a load on, and a conveyor handing `leaving` over is judged without it).
    bool FeedersLeaveRoomUnasked(float room, float dt, const CGLElement* leaving);
    // A cruising conveyor catches up before its loads or what its step sets are read; an empty
    // sleeper has nothing to catch up. A cruise always sleeps with a wake timer, whose bit lies in
    // the object's first cache line: most conveyors asked are told apart without reading the
    // cruise flag, far into the object.
    void CatchUpLoads() {
        if ((m_nSleepState & SLEEP_TIMER) && m_bCruising) WakeUp();
    }
    // What every move of a pass reads of the conveyor: the sub-step parity, the stop a load may
    // cross (the turn point or the middle) and whether the pass conditions are checked at the
    // end. Nothing a move sets off changes them.
    struct MoveRules {
        int parity;
        float stop;
        bool stopHolds;
        bool checksEnd;
        // Whether a move from x crosses the stop, where the stop holds loads.
        bool CrossesStop(float x, float move) const { return stopHolds && stop >= x && x + move > stop; }
        // A move from x that crosses no stop and ends where nothing is checked: it only marks and
        // moves the load.
        bool IsPlain(float x, float move) const { return !checksEnd && !CrossesStop(x, move); }
    };
    MoveRules ReadMoveRules() const;
    // Moves the loads behind the head (from pos on) after the head, whose rear edge is at rear and
    // which moved by headMove in this sub-step.
    void MoveFollowers(float dt, POSITION pos, float rear, float headMove, float step, const MoveRules& rules);
    // At the end of a sub-step whose head moved by a full step: sleeps while the head would go on
    // moving by full steps without coming within hand-over reach, when nothing else in the step
    // can happen.
    void CruiseIfClear(const MoveRules& rules, CGLElement* head, float half, float step, float dt);
    // A conveyor that slept empty and has just been given its one load (linked in, not yet moved):
    // stays asleep cruising from the load's place when its coming steps would only move it by full
    // steps, as CruiseIfClear after a step. False when it must wake.
    bool CruiseWithTakenLoad(CGLElement* load);
    // The cruise fields of a cruise of `passes` sub-steps of the head from x (lastX before the last
    // move), the sub-step before the first of them having step parity `parity`.
    void SetCruise(const MoveRules& rules, int parity, float x, float lastX, long long passes, float entrySpace);
    // Whether nothing in the step but the loads' moves can happen (no count timer, hold, cut
    // length, pass conditions or belt coupling), so that a cruise may replay it.
    bool StepsOnlyMoveLoads() const {
        return !m_bFullCountCheck && !m_bBoxCountFlag && !(m_fCutLength > 0.001f) && m_nPassControl == 0 &&
               !m_bBeltType;
    }
    // The least free length the next device can offer while this conveyor cruises: false when it
    // is not known (a device whose room may shrink without waking this conveyor).
    bool LeastRoomAhead(float* room);
    // The sub-steps from now on (at most `most`) in which a head of half-length half at x moves by
    // the full step and stays short of the hand-over, with at least the room ahead; *lastX is where
    // the head stands before the last of them.
    long long CruisingSubSteps(float x, float half, float step, float room, long long most, float* lastX) const;
    // The sub-steps from now on in which no load crosses a turn point that turns or holds loads
    // (unlimited without one): the conveyor is awake when a load reaches it.
    long long SubStepsBeforeTurnPoint(const MoveRules& rules, float step);
    // The cruise of a head of half-length half at x (CruisingSubSteps with the least room ahead and
    // up to the turn point); 0 when the room ahead is not known.
    long long CountCruise(const MoveRules& rules, float x, float half, float step, float* lastX);
    // Replays the slept sub-steps from `from` on (every load unmoved in it) while the loads are
    // plain boxes and pallets that no stop holds; answers the first sub-step left to replay.
    long long ReplayPlainSubSteps(const MoveRules& rules, float step, long long from, long long passes);
    // Moves a load of the given class (PlainLoadOf) once a sub-step.
    void MoveLoad(float dt, CGLElement* load, float move, const MoveRules& rules, PlainLoad kind);
    // A move that may cross the turn point or the middle stop, or end where the pass conditions
    // are checked (the rest of MoveLoad).
    void MoveLoadAtStop(float dt, CGLElement* load, float move, const MoveRules& rules);
    float LimitByBeltDownstream(float move);
    // 1 taken; 0 refused by the next device; -1 refused by the station check.
    int HandOverHead(CGLElement* head, float overTravel);
    BOOL PushToNext(CGLElement* load, float overTravel);
    void CheckFullCountTimer(float dt);
    void MarkMoved(CGLElement* load);
    // Marks a load put on from elsewhere as not moved in the conveyor's next step.
    void MarkUnmoved(CGLElement* load);

    // ---- Taking loads (GLConveyerLoads.cpp) ----------------------------------------------------
    void TakeLoad(CGLElement* load);
    void TakeLoadRotated(CGLElement* load, float position);
    void OnLoadArrived(CGLElement* load);
    bool TickCallCounter();
    // The first load ahead of a position and the load right behind it, walking from the tail.
    void FindNeighbours(float position, CGLElement*& ahead, CGLElement*& behind, POSITION& aheadPos,
                        POSITION& behindPos);
    // The text is made only when the document logs events of the kind.
    void LogConveyorEvent(int level, int eventType, void (*makeText)(CString& out, const CString& name), CGLElement* load);
    // Links the load into the list between the neighbours FindNeighbours gave.
    void LinkLoadBetween(CGLElement* load, POSITION aheadPos, POSITION behindPos);

    // ---- Drawing parts (GLConveyerDraw.cpp) ----------------------------------------------------
    void DrawLoads(DrawingView* view, int showAll, int solid);
    void DrawBody(int arrows, int solid);
    void DrawFrame(int solid);
    void DrawSideArrows();
    // Runs UpdateEndPoints while the geometry mark is set, and clears the mark.
    void RefreshEndPoints(DrawingView* view);

    // ---- Members -------------------------------------------------------------------------------
    // What a step, a wake and an arrival read come first, right after the element's own sleep
    // fields: a pallet handed from one sleeping conveyor to the next then touches two or three
    // cache lines of each conveyor's own part instead of seven.
    // Asleep with loads on it (cruising), and the step parity of the sub-step it fell asleep in.
    bool m_bCruising = false;
    // Whether a move of the cruise crosses the middle stop (which only clears the waiting time).
    bool m_bCruiseCrossesStop = false;
    int m_nCruiseParity = 0;
    // The entry space when it fell asleep cruising: the least it offers until it wakes.
    float m_fCruiseEntrySpace = 0.0f;
    // Where the head stood when it fell asleep and where the head stands before the last of the
    // cruise's sub-steps: a conveyor woken by its timer puts a lone load there without replaying
    // the moves.
    float m_fCruiseStartX = 0.0f;
    float m_fCruiseLastX = 0.0f;
    // The cruise's sub-steps; 0 when the lone load cannot be put at its place directly.
    long long m_nCruisePasses = 0;
    // The last cruise counted (CruisingSubSteps) and what it was counted from (the floats as their
    // bits): the loads of a line enter where the one before entered, and cruise alike.
    struct CruiseCount {
        std::array<std::uint32_t, 6> from{};  // x, half, step, room, gap, length
        long long most = -1;
        bool next = false;
        long long passes = 0;
        float lastX = 0.0f;
    };
    mutable CruiseCount m_lastCruiseCount;
    int m_nPassControl = 0;
    int m_bFullCountCheck = 0;
    int m_bBoxCountFlag = 0;
    int m_nBoxCountDef = 0;
    float m_fCutLength = 0.0f;
    int m_nCutLengthMode = 0;
    int m_bBeltType = 0;
    float m_fGap = 0.03f;
    float m_fCarryDistance = 2.0f;
    int m_bHeldByCutLength = 0;
    int m_nTurnPointMode = 0;
    int m_bTurnPoint = 0;
    float m_fTurnPointPosition = 1.0f;
    float m_fTurnPointRotationAngle = 0.0f;
    int m_bDelay = 0;
    float m_fDelayElapsed = 0.0f;
    int m_nInputRotation = 0;
    int m_nCallCounter = 1;
    int m_nCallCount = 1;
    // The merge group's controller, which every hand-over asks (most conveyors have none).
    CGLElement* m_pStationController = nullptr;
    // The stored "SetReportEvent" messages (owned CMessage objects).
    CObList m_lstReportEvents{10};
    // The rest, read by edits, records, drawing and the less common steps.
    CObList m_lstPassConditions{10};  // owned CStringArrayObject entries of three texts
    int m_bLegs = 1;
    CLocalMatrixCalculator m_localFrame;
    int m_bReversed = 0;
    float m_fFullCountCheckInterval = 10.0f;
    CTimer m_fullCountCheckTimer;
    CString m_strWorkArea;
    int m_bSidePoints = 0;
    float m_vSideExitPoint[3] = {0, 0, 0};
    int m_nEntryDirection = 0;
    int m_nExitDirection = 0;
    int m_nCallCountMode = 0;
    CString m_strJobRequestGroup;
    int m_nRecordVersion = kRecordVersion;
    int m_nAuxFlag = 0;
    float m_fInputRotationAngle = 0.0f;
    int m_nTurnPointRotation = 0;
    CGLElement* m_pReservedBy = nullptr;
    CString m_strChuteNo;
    int m_nFullCount = 0;
    CString m_strLoadCode;
    int m_nForm2 = 0;
    int m_nForm3 = 0;
    int m_nGroupNo = 0;
    // The second message list (owned CMessage objects).
    CObList m_lstSecondMessages{10};
    // World points of the last recomputation: where loads enter, where they leave, and the entry
    // reference (the origin at floor level for an end entry, else the centre-line point level
    // with the side entry).
    float m_vEntryPoint[3] = {0, 0, 0};
    float m_vExitPoint[3] = {0, 0, 0};
    float m_vEntryReference[3] = {0, 0, 0};
    // The sheet's pass-control page while the sheet is open.
    std::unique_ptr<CConveyerPassCtrlDlg> m_pPassControlPage;

private:
    void ApplyTwoPointGeometry(CGLElement* source, float sx, float sy, float sz, float ex, float ey, float ez);
    void DeleteMessages();

public:
    // ---- The last box on the conveyor (GLConveyerLastBox.cpp) ----------------------------------
    // The product code of the load that came on last among those the conveyor carries: a carton's
    // product code, an oricon's first product; empty for any other load or an empty conveyor.
    virtual CString GetLastSyouhinCode();
    // The information of the last box; on the plain conveyor its product code.
    virtual CString GetLastBoxInfo();
};
