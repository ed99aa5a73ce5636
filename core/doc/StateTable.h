#pragma once
// One state of a device's event-driven state machine. Each state holds its transitions keyed by
// event number (the state to enter and an optional action run on the way); firing an event at the
// current state answers the state that is current afterwards, which the device stores. Device
// classes derive their states from CStateTable and override the hooks.
#include <memory>

class CStateTable;

// Action of a transition: called with the state being left and the event's argument.
using StateAction = void (*)(CStateTable* pState, void* pArg);

// The transitions of one state, in the order they were added.
class CStateTransitionTable {
public:
    struct Entry {
        int nEvent = 0;
        CStateTable* pTarget = nullptr;   // not owned
        StateAction pAction = nullptr;
    };

    CStateTransitionTable() = default;
    virtual ~CStateTransitionTable() = default;
    CStateTransitionTable(const CStateTransitionTable&) = delete;
    CStateTransitionTable& operator=(const CStateTransitionTable&) = delete;

    // Appends an entry (no duplicate check); the storage grows by 6 entries when full.
    virtual void Add(int nEvent, CStateTable* pTarget, StateAction pAction);
    // The first entry for the event, or null.
    virtual Entry* Find(int nEvent);
    // Takes out the first entry for the event (later entries keep their order): its target or null.
    virtual CStateTable* Remove(int nEvent);

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    const Entry& GetAt(int i) const { return m_pEntries[i]; }

private:
    std::unique_ptr<Entry[]> m_pEntries;
    int m_nCount = 0;
    int m_nCapacity = 0;
};

class CStateTable {
public:
    CStateTable() = default;
    virtual ~CStateTable() = default;
    CStateTable(const CStateTable&) = delete;
    CStateTable& operator=(const CStateTable&) = delete;

    // Hooks, all empty here.
    virtual void OnEnter(void* pArg) {}
    virtual void OnExit(void* pArg) {}
    virtual void OnUnhandledEvent(int nEvent, void* pArg) {}
    // The state's own step on a context record of its owning device.
    virtual void Execute(void* pContext) {}

    // Replaces the transition of the event; answers the target it had before, or null.
    CStateTable* SetHandler(int nEvent, CStateTable* pTarget, StateAction pAction);
    // Fires an event: exit hook, action, the target's enter hook; answers the state that is
    // current afterwards (this state when it has no transition for the event).
    CStateTable* ChangeState(int nEvent, void* pArg);

    const CStateTransitionTable& GetTransitions() const { return m_table; }

    CStateTransitionTable m_table;
    // The event most recently fired at this state; an action may change it to redirect the transition.
    int m_nLastEvent = 0;
};
