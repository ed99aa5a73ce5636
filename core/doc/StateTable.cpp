/*
 * Looks up a fired event in the current state's transitions, runs the hooks and action, and
 * answers the next state. The caller must store that answer, since no machine object here tracks
 * the current state. Targets are borrowed pointers.
 */
#include "core/doc/StateTable.h"

#include <algorithm>

void CStateTransitionTable::Add(int nEvent, CStateTable* pTarget, StateAction pAction) {
    if (m_nCount == m_nCapacity) {
        // Capacity goes 0, 6, 12 and so on; growing moves the entries, so pointers from Find
        // become invalid.
        int capacity = m_nCapacity + 6;
        std::unique_ptr<Entry[]> grown(new Entry[capacity]);
        std::copy(m_pEntries.get(), m_pEntries.get() + m_nCount, grown.get());
        m_pEntries = std::move(grown);
        m_nCapacity = capacity;
    }
    m_pEntries[m_nCount++] = Entry{nEvent, pTarget, pAction};
}

CStateTransitionTable::Entry* CStateTransitionTable::Find(int nEvent) {
    for (int i = 0; i < m_nCount; ++i)
        if (m_pEntries[i].nEvent == nEvent) return &m_pEntries[i];
    return nullptr;
}

CStateTable* CStateTransitionTable::Remove(int nEvent) {
    Entry* e = Find(nEvent);
    if (!e) return nullptr;
    CStateTable* target = e->pTarget;
    // Closes the gap by copying forward, which is valid for this overlap because the destination
    // starts before the source.
    std::copy(e + 1, m_pEntries.get() + m_nCount, e);
    --m_nCount;
    return target;
}

CStateTable* CStateTable::SetHandler(int nEvent, CStateTable* pTarget, StateAction pAction) {
    // Removing first keeps one entry per event. Null can also mean that the old transition had no
    // target.
    CStateTable* previous = m_table.Find(nEvent) ? m_table.Remove(nEvent) : nullptr;
    m_table.Add(nEvent, pTarget, pAction);
    return previous;
}

CStateTable* CStateTable::ChangeState(int nEvent, void* pArg) {
    m_nLastEvent = nEvent;
    CStateTransitionTable::Entry* e = m_table.Find(nEvent);
    if (!e) {
        OnUnhandledEvent(nEvent, pArg);
        return this;
    }
    // Copy the transition: an action may change this state's table.
    CStateTransitionTable::Entry chosen = *e;
    OnExit(pArg);
    if (chosen.pAction) chosen.pAction(this, pArg);
    // If event 3's action sets m_nLastEvent to 5, the target of 5 is entered without running 5's
    // action. With no entry for 5, the target of 3 stands.
    if (m_nLastEvent != nEvent)
        if (CStateTransitionTable::Entry* redirected = m_table.Find(m_nLastEvent)) chosen = *redirected;
    // A transition without a target state keeps the machine in this state.
    if (!chosen.pTarget) return this;
    chosen.pTarget->OnEnter(pArg);
    return chosen.pTarget;
}
