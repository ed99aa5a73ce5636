#pragma once
// CGLIOSection2: the in/out section between a conveyor line and the stacker crane it belongs to
// (its parent; also a traverser, a lift buffer store or a linear track system). In the input
// direction it takes loads from the conveyor before it, gathers the crane's work, sends the crane a
// storing work message and hands the loads over once the crane stands at it; in the output
// direction it takes the loads the crane delivers, asks a job manager about each, lets them rest
// for its wait time and hands them on to its next device. Its mode fixes the direction or lets it
// change by a time-out and the input priority. It is built as a plain table, a short conveyor, a
// lifting table or a car on a rail; the four kinds share one twelve-state machine.
#include "core/Timer.h"
#include "devices/conveyors/sections/InOutputSectionCommon.h"

class CMessage;

class CGLIOSection2 : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLIOSection2)
public:
    static constexpr const char* kNamePrefix = "IOSECTION_";
    static constexpr const char* kDefaultsSection = "IOSection2";
    // The section's pop-ups of the element context menus: an output section of a crane or a lift
    // store, and every other section.
    static constexpr int kOutputPopup = 148;
    static constexpr int kSectionPopup = 94;

    CGLIOSection2();
    // A section of the document at the point, with its name and running number.
    CGLIOSection2(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLIOSection2() override;
    CGLIOSection2(const CGLIOSection2&) = delete;
    CGLIOSection2& operator=(const CGLIOSection2&) = delete;
    CGLElement* CreateInstance() override { return new CGLIOSection2; }

    static constexpr int kClassVersion = 11;

    // The states, by their stored index.
    enum State {
        Idle = 0,
        WaitTransfer,
        HandToCrane,
        HandToNext,
        ConveyIn,
        ConveyOut,
        LiftUp,
        LiftDown,
        CarOut,
        CarBack,
        ReadyAtCrane,
        WaitCrane,
        kStateCount
    };

    // An output section faces backwards: its loads leave at its entry end.
    BOOL IsReversed() override { return m_nDirection == 1; }
    // A worker may take a load now (the states in which the section gives loads away).
    int IsReadyForWorker() { return m_nState == Idle || m_nState == HandToNext || m_nState == ReadyAtCrane; }
    // The loads standing on the section, head first.
    CObList& GetLoadList() { return m_lstChildren; }
    // The load with the barcode (the first load for an empty text) while the section shows its
    // loads to workers; null otherwise.
    CGLElement* FindOfferedLoad(const CString& barcode) { return FindChildForKind(barcode, 1); }
    // The first non-null product take of the pallets on the section.
    CGLElement* TakeProduct(CString code, CString ticket, int unit, int count, int& taken) override;
    // The section's direction as its users name it: a worker takes from a section in mode 0 at its
    // put-in side and gives to a section in mode 1 at its take-out side.
    virtual int GetDirectionMode() { return m_nDirection; }
    void SetDirectionMode(int mode) { SetDirection(mode); }

    // Only in Idle, HandToNext and ReadyAtCrane: the load of that barcode (the first for an empty
    // text) leaves the section; the last one ends the hand-over.
    bool TakeChildByBarcode(CGLElement** out, CString barcode) override;
    // Only while the section shows its loads (Idle, WaitTransfer, HandToNext, ConveyOut, LiftUp,
    // CarBack, ReadyAtCrane): the load of that barcode; else null.
    CGLElement* FindChildForKind(CString barcode, int kind) override;
    bool GetEntryInfo(int* a, int* b) override;
    BOOL IsHighlighted() override { return 1; }
    // Only an output section opens its view.
    BOOL OpenView() override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    int GetLoadCount() override { return m_lstChildren.GetCount(); }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The element height, with the lifting table's travel for the lifter kind.
    float GetHeight() override;
    float GetEntrySpaceOfNext(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;
    int ApplyProperties() override;
    float GetDimensionForKind(int kind, int flag) override;
    void SyncDefaultParameters(int write) override;
    // The make-default command stores this kind's parameters.
    int HasDefaultParameters() override { return 1; }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The kind again; an output section that its crane does not place turns by 180 degrees.
    void OnParametersLoaded() override;
    // The section's loads leave at its entry end in the output direction.
    bool AreReferencePointsReversed() override { return m_nDirection == 1; }

    // The hand-over points along the section (the rail for the car kind), at its height: flag 0
    // answers 1 with the point and the heading about y; any other flag answers 0.
    using CInOutputSectionCommon::GetEntryPoint;
    using CInOutputSectionCommon::GetExitPoint;
    virtual int GetExitPoint(int flag, double* x, double* y, double* z, int* outFlag, double* rx, double* ry, double* rz);
    virtual int GetEntryPoint(int flag, double* x, double* y, double* z, int* outFlag, double* rx, double* ry, double* rz);
    virtual int IsHandingToNext() { return m_nState == HandToNext; }

    int Init() override;
    // The section base's record, then the class version (11) and the section's settings and run
    // state; older versions read what they held.
    void Serialize(CArchive& ar) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Input direction: the load joins the section; output direction: a delivery of the crane. Any
    // other direction refuses it.
    BOOL AcceptLoad(CGLElement* load) override;
    // 0 once the work count is reached; else the input or output direction's room.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // Carried loads leave the document; state Idle, timers stopped, the stored mode placed again.
    BOOL Reset() override;
    void RemoveReference(CGLElement* element) override;
    // The direction: 0 input, 1 output.
    int GetIOSectionValue() override { return m_nDirection; }
    int GetWorkCount() { return m_nWorkCount; }
    void SetWorkCount(int count) { m_nWorkCount = count; }
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;

    int GetDirection() const { return m_nDirection; }
    // 0 input, any other value output; a change places the state anew.
    void SetDirection(int direction);
    int GetMode() const { return m_nMode; }
    // 0 and 1 set that direction; 2 turns an empty section to output; the mode is kept in any case.
    void SetMode(int mode);
    // A powered section under a crane takes the direction; others keep theirs.
    void SetDirectionIfCrane(int direction);
    int GetState() const { return m_nState; }
    void SetState(int state) {
        if (state < 0 || state >= kStateCount) return;
        WakeUp();
        m_nState = state;
    }
    // Fires an event at the current state: the state its table names, or no change.
    void RaiseEvent(int event);
    int GetSectionKind() const { return m_nAction; }
    // Form 3 conveyor, 4 lifter, 5 car, any other the plain table.
    void UpdateSectionKind();
    // The wait time is kept in the element's hold time, which the element record saves.
    float GetWaitTime() const { return GetHoldTime(); }
    void SetWaitTime(float seconds) { SetHoldTime(seconds); }
    float GetWaitClock() const { return m_fTimerElapsed; }
    void SetWaitClock(float seconds) { m_fTimerElapsed = seconds; }
    int GetInputPriority() const { return m_nInputPriority; }
    void SetInputPriority(int priority) { m_nInputPriority = priority; }
    int GetDeliveryReserved() const { return m_bDeliveryReserved; }
    void SetDeliveryReserved(int reserved) { m_bDeliveryReserved = reserved; }
    int GetInputRotateFrom() { return m_nInputRotateFrom; }
    void SetInputRotateFrom(int v) { m_nInputRotateFrom = v; }
    int GetOutputRotateFrom() { return m_nOutputRotateFrom; }
    void SetOutputRotateFrom(int v) { m_nOutputRotateFrom = v; }
    float GetTimeoutTimer() { return m_fTimeoutTimer; }
    void SetTimeoutTimer(float seconds) { m_fTimeoutTimer = seconds; }
    CString GetDefDestination() { return m_strDefDestination; }
    void SetDefDestination(CString text) { m_strDefDestination = text; }
    CString GetEmptyDestination() { return m_strEmptyDestination; }
    void SetEmptyDestination(CString text) { m_strEmptyDestination = text; }
    CString GetNextDestination() { return m_strNextDestination; }
    void SetNextDestination(CString text) { m_strNextDestination = text; }
    CString GetAutoDestinationGroup() const { return m_strAutoDestinationGroup; }
    void SetAutoDestinationGroup(CString text) { m_strAutoDestinationGroup = text; }
    float GetMultiInTimeout() const { return m_fMultiInTimeout; }
    void SetMultiInTimeout(float seconds) { m_fMultiInTimeout = seconds; }
    int GetMultiInTimeoutUsed() const { return m_bMultiInTimeout; }
    void SetMultiInTimeoutUsed(int used) { m_bMultiInTimeout = used; }
    int GetArrowFlag() { return m_bDisplayFlag2; }
    CTimer& GetTimeoutClock() { return m_TimeoutTimer; }
    CTimer& GetMultiInClock() { return m_MultiInTimer; }
    // Asked by a crane choosing its next section: the fixed mode; else the effective priority when
    // it is not negative; 1 in the output direction; the load count; else whether the time-out was
    // running (it is started when it was not).
    int PollAutoMode();
    // 0 without a crane parent; else by the crane's alternation and the input priority.
    int GetEffectivePriority();

    // The distance along the crane's travel from the section's centre to where load `index` of a
    // load of that size stands.
    float GetTransferOffset(int index, float loadSize);
    // The storing work message of every load on the section (null: all of them) or of one load.
    virtual std::unique_ptr<CMessage> BuildWorkMessage(CGLElement* load);
    // Adds the section's z and hands the message to the parent's work list.
    void SendWorkMessage(std::unique_ptr<CMessage> message);
    // A crane (or another crane-like parent) gets the work of all loads.
    void SendWorkToCrane();
    // The parent stands stopped at this section.
    virtual bool IsCraneHere();
    // The "PalletSize" of a load: its extent across the crane's aisle on this section.
    float GetPalletSize(CGLElement* load);
    // The product quantity of the pallet of loose goods with the barcode; null for none.
    CGLElement* QueryPalletProduct(CString barcode, CString code, CString unit, int count, int& taken);

    // The per-type defaults: the text read as a number, a number as the settings file writes it,
    // and the keys of the section written or read.
    virtual float TextToFloat(CString text);
    virtual CString FloatToText(float value);
    virtual void WriteDefaults(const char* section, const char* file);
    virtual void ReadDefaults(const char* section, const char* file);

    // The states' steps: each uses part of the time and leaves the rest in it.
    void StepIdle(float& time);
    void StepWaitTransfer(float& time);
    virtual void StepHandToCrane(float& time);
    virtual void StepHandToNext(float& time);
    virtual void StepConveyIn(float& time);
    virtual void StepConveyOut(float& time);
    void StepLiftUp(float& time);
    void StepLiftDown(float& time);
    void StepCarOut(float& time);
    void StepCarBack(float& time);
    void StepReadyAtCrane(float& time);
    virtual void StepWaitCrane(float& time);

protected:
    // The entry space counts the loads waiting at the tail while the section runs: it is kept as
    // read and does not follow the length.
    bool KeepsSavedEntrySpace() override { return true; }
    // The property sheet; the reduced one (a linear track system's section) leaves out the rail,
    // lifter and car rows, the work count, the multi-in time-out and the input priority.
    int OpenPropertySheet(bool reduced);
    void StepState(float& time);
    // True when the load list is empty; then 6 is raised (except in Idle).
    bool EmptyGuard();
    virtual BOOL AcceptInputLoad(CGLElement* load);
    virtual BOOL AcceptOutputLoad(CGLElement* load);
    virtual float GetInputEntrySpace(CGLElement* sender);
    virtual float GetOutputEntrySpace(CGLElement* sender);
    void PlaceStateAnew();
    // The automatic mode's entry rule; false when the asker gets no room at once.
    bool ApplyEntryRule(CGLElement* sender, CGLElement* load);
    void ApplyTimeoutRule();
    void TurnLoad(CGLElement* load, int rotateFrom);
    // An arriving load is logged, turned by the rotate-from setting and joins the list (at its head
    // or tail) with the section as its parent.
    void JoinLoad(CGLElement* load, int rotateFrom, bool atTail);
    // The job request for a delivered load, by its load kind.
    void SendJobRequest(CGLElement* load);
    // Moves the lifting table or the car towards the target at the speed: true on arrival, with the
    // time beyond it left in time; else the time is used up.
    bool MoveCarriage(float& time, float speed, float target);
    // The offset of the second and later loads behind the head under a double-fork crane.
    float MultiLoadX(CGLElement* load, int count);
    void SyncDefaultKeys(const struct ProfileTarget& t);
    CGLElement* RemoveHeadLoad();
    CGLElement* RemoveTailLoad();
    // The load's point in world coordinates for the work message.
    void LoadWorldPosition(CGLElement* load, bool first, float& x, float& y, float& z);

    // The step bound cut a sub-step short (logged once).
    int m_bStepBoundLogged = 0;
    int m_nClassVersion = kClassVersion;
    int m_nWorkCount = 1;
    CString m_strDefDestination, m_strEmptyDestination, m_strNextDestination;
    int m_nDirection = 0;
    int m_nState = Idle;
    int m_nInputRotateFrom = 0, m_nOutputRotateFrom = 0;
    float m_fTimeoutTimer = 5.0f;
    CTimer m_TimeoutTimer;
    int m_nMode = 0;
    int m_nPrevDirection = 0;
    CString m_strAutoDestinationGroup;
    float m_fMultiInTimeout = 10.0f;
    int m_bMultiInTimeout = 0;
    CTimer m_MultiInTimer;
    int m_nInputPriority = 0;
    int m_bDeliveryReserved = 0;
    int m_nLoadedPriority = 0;
    int m_bMultiInFired = 0;
    int m_bConveyWaiting = 0;
};
