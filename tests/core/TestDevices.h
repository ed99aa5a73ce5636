#pragma once
// Test doubles for the element base: a carrier that moves its loads to its end and offers the
// front one to its next device, a receiver that can refuse, and an element that counts its hooks.
#include "core/GLElement.h"

// Moves every load forward at its speed; the front load that reaches the end is offered to the next
// device, and leaves this carrier only when the next device takes it.
class CTestCarrier : public CGLElement {
public:
    BOOL m_bRefuse = FALSE;
    int m_nOffers = 0;

    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override {
        if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
        for (CObject* o : m_lstChildren) {
            auto* load = static_cast<CGLElement*>(o);
            float x = load->GetX() + GetSpeed() * dt;
            load->SetX(x > GetLength() ? GetLength() : x);
        }
        if (m_lstChildren.IsEmpty() || !m_pNextDevice) return 1;
        auto* front = static_cast<CGLElement*>(m_lstChildren.GetHead());
        if (front->GetX() < GetLength()) return 1;
        ++m_nOffers;
        front->SetFlags(front->GetFlags() | FLAG_HANDING_OVER);
        BOOL taken = m_pNextDevice->AcceptLoad(front);
        front->SetFlags(front->GetFlags() & ~FLAG_HANDING_OVER);
        if (taken) m_lstChildren.RemoveHead();
        return 1;
    }

    BOOL AcceptLoad(CGLElement* load) override {
        if (m_bRefuse) return 0;
        m_lstChildren.AddTail(load);
        load->SetParent(this);
        load->SetX(0.0f);
        return 1;
    }
    BOOL CanAcceptLoad(CGLElement*) override { return !m_bRefuse; }

    // Puts a load on the carrier directly (as a source would).
    void Put(CGLElement* load, float x = 0.0f) {
        m_lstChildren.AddTail(load);
        load->SetParent(this);
        load->SetX(x);
    }
    void PutOn2(CGLElement* load) { m_lstChildren2.AddTail(load); load->SetParent(this); }
    CObList& Children() { return m_lstChildren; }
    CObList& Children2() { return m_lstChildren2; }
};

// Counts the base step's hook; answers a set reversal and busy state.
class CCountingElement : public CGLElement {
public:
    int m_nBefore = 0;
    BOOL m_bReversed = FALSE;
    BOOL m_bBusy = FALSE;
    int m_nExclusive = 0;
    void BeforeUpdateStep() override { ++m_nBefore; }
    BOOL IsReversed() override { return m_bReversed; }
    BOOL IsBusy() override { return m_bBusy; }
    int GetStockMember() override { return m_nExclusive; }
};
