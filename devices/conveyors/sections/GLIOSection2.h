#pragma once
// CGLIOSection2: the in/out section between a conveyor line and the stacker crane it belongs to
// (its parent). In the input direction it takes loads from the conveyor before it, sends the crane
// a storing work message and hands the loads over once the crane stands at it; in the output
// direction it takes the loads the crane delivers, lets them rest for its wait time and hands them
// on to its next device. It may face backwards on its parent. This form runs the plain table kind
// in the fixed input and output modes and keeps the section's whole record; the lifting table, the
// car, the short conveyor, the automatic change of direction, its sheet and drawing come with the
// in/out sections' further work.
#include "core/Timer.h"
#include "devices/conveyors/sections/InOutputSectionCommon.h"

class CMessage;

class CGLIOSection2 : public CInOutputSectionCommon {
    KX_DECLARE_SERIAL(CGLIOSection2)
public:
    CGLIOSection2();
    ~CGLIOSection2() override;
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

    // The section faces backwards on its parent.
    BOOL IsReversed() override { return m_bReversed; }
    void SetReversed(BOOL reversed) { m_bReversed = reversed; }
    // A worker may take the section's loads now (the section's own transfers decide it; until
    // they exist the section is ready).
    virtual int IsReadyForWorker() { return m_bReadyForWorker; }
    void SetReadyForWorker(int ready) { m_bReadyForWorker = ready; }
    // The loads standing on the section, first arrived first.
    CObList& GetLoadList() { return m_lstChildren; }
    // The load with the barcode (the first load for an empty text) while the section offers its
    // loads to workers; null otherwise.
    CGLElement* FindOfferedLoad(const CString& barcode);
    // A worker's product take: pieces of the product in the pack unit (0 bara, 1 inner, 2 outer)
    // from the first pallet of loose goods the section offers; null when none gives any.
    CGLElement* TakeProduct(CString code, CString ticket, int unit, int count, int& taken) override;
    // The section's direction as its users name it: a worker takes from a section in mode 0 at its
    // put-in side and gives to a section in mode 1 at its take-out side; an owner holding sections
    // on two sides places an input (0) or output (1) section by it.
    virtual int GetDirectionMode() { return m_nDirection; }
    void SetDirectionMode(int mode) { SetDirection(mode); }
    int GetIOMode() { return m_nIOMode == 1 ? 1 : 0; }
    void SetIOMode(int mode) { m_nIOMode = mode; }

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
    int GetState() const { return m_nState; }
    void SetState(int state) { if (state >= 0 && state < kStateCount) m_nState = state; }
    // Fires an event at the current state: the state its table names, or no change.
    void RaiseEvent(int event);
    int GetSectionKind() const { return m_nAction; }
    // Form 3 conveyor, 4 lifter, 5 car, any other the plain table.
    void UpdateSectionKind();
    // The wait time is kept in the element's hold time, which the element record saves.
    float GetWaitTime() const { return GetHoldTime(); }
    void SetWaitTime(float seconds) { SetHoldTime(seconds); }
    float GetWaitClock() const { return m_fTimerElapsed; }
    int GetInputPriority() const { return m_nInputPriority; }
    void SetInputPriority(int priority) { m_nInputPriority = priority; }
    int GetDeliveryReserved() const { return m_bDeliveryReserved; }
    void SetDeliveryReserved(int reserved) { m_bDeliveryReserved = reserved; }
    int GetInputRotateFrom() const { return m_nInputRotateFrom; }
    void SetInputRotateFrom(int v) { m_nInputRotateFrom = v; }
    int GetOutputRotateFrom() const { return m_nOutputRotateFrom; }
    void SetOutputRotateFrom(int v) { m_nOutputRotateFrom = v; }
    // 0 without a crane parent; else by the crane's alternation and the input priority.
    int GetEffectivePriority();

    // The distance along the crane's travel from the section's centre to where load `index` of a
    // load of that size stands.
    float GetTransferOffset(int index, float loadSize);
    // The storing work message of every load on the section (null: all of them) or of one load.
    std::unique_ptr<CMessage> BuildWorkMessage(CGLElement* load);
    // Adds the section's z and hands the message to the parent's work list.
    void SendWorkMessage(std::unique_ptr<CMessage> message);
    // A crane (or another crane-like parent) gets the work of all loads.
    void SendWorkToCrane();
    // The parent stands stopped at this section.
    bool IsCraneHere();
    // The "PalletSize" of a load: its extent across the crane's aisle on this section.
    float GetPalletSize(CGLElement* load);

private:
    void StepState(float& time);
    void StepWaitTransfer(float& time);
    void StepHandToCrane(float& time);
    void StepHandToNext(float& time);
    void StepWaitCrane(float& time);
    // True when the load list is empty; then 6 is raised (except in Idle).
    bool EmptyGuard();
    BOOL AcceptInputLoad(CGLElement* load);
    BOOL AcceptOutputLoad(CGLElement* load);
    float GetInputEntrySpace(CGLElement* sender);
    float GetOutputEntrySpace(CGLElement* sender);
    void PlaceStateAnew();
    void ApplyEntryRule(CGLElement* sender, CGLElement* load);
    void ApplyTimeoutRule();
    void TurnLoad(CGLElement* load, int rotateFrom);
    CGLElement* RemoveHeadLoad();
    CGLElement* RemoveTailLoad();
    // The load's point in world coordinates for the work message.
    void LoadWorldPosition(CGLElement* load, bool first, float& x, float& y, float& z);

    BOOL m_bReversed = 0;
    int m_bReadyForWorker = 1;
    int m_nIOMode = 0;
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
