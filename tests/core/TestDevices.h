#pragma once
// Test doubles for the element base: a carrier that moves its loads to its end and offers the
// front one to its next device, a receiver that can refuse, an element that counts its hooks, and
// a device that handles messages.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GLElement.h"
#include "core/Message.h"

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

// A device on a message chain: linked to other devices by name, it forwards requests that are not
// its own, answers "GetValue", keeps "SetReportEvent" subscriptions (reporting copies of them when
// its value changes) and drops everything else.
class CTestMessageDevice : public CGLElement {
public:
    explicit CTestMessageDevice(const char* name) { m_strName = name; }

    int m_nValue = 0;
    std::map<std::string, CTestMessageDevice*> m_links;
    std::vector<std::unique_ptr<CMessage>> m_subscriptions;  // kept "SetReportEvent" messages
    std::vector<std::unique_ptr<CMessage>> m_inbox;          // answers and reports that reached us
    int m_nDropped = 0;

    void Link(CTestMessageDevice& other) {
        m_links[other.GetName().str()] = &other;
        other.m_links[GetName().str()] = this;
    }

    // Hands the message to the linked device of that name; an unknown name ends the message.
    void DeliverTo(const CString& target, std::unique_ptr<CMessage> message) {
        auto it = m_links.find(target.str());
        if (it == m_links.end()) {
            ++m_nDropped;
            return;
        }
        it->second->ReceiveMessage(std::move(message));
    }

    // A new request of our own.
    void Send(const CString& via, std::unique_ptr<CMessage> message) {
        message->SetSender(GetName());
        message->SetGateway(GetName());
        DeliverTo(via, std::move(message));
    }

    // Rewrites the message into a reply and sends it back the way it came.
    void Answer(std::unique_ptr<CMessage> message, const CString& reply) {
        message->SetCommand(reply);
        message->SetDestination(message->GetSender());
        message->SetSender(GetName());
        CString gateway = message->GetGateway();
        DeliverTo(gateway, std::move(message));
    }

    int GetValueByName(CString name, CMessageValue& value) override {
        if (name != "Value") return 0;
        value.SetInt(m_nValue);
        return 1;
    }

    void ReceiveMessage(std::unique_ptr<CMessage> message) override {
        if (message->GetDestination() != GetName()) {
            if (m_links.count(message->GetDestination().str())) {
                message->SetGateway(GetName());
                CString destination = message->GetDestination();
                DeliverTo(destination, std::move(message));
            } else {
                CString failed = message->GetCommand();
                message->SetString("ErrorInfo", "UnknownDevice");
                Answer(std::move(message), "Error(" + failed + ")");
            }
            return;
        }
        const CString command = message->GetCommand();
        if (command == "GetValue") {
            if (CMessageValue* v = message->GetValueObject("Value")) GetValueByName("Value", *v);
            Answer(std::move(message), "Answer(GetValue)");
        } else if (command == "SetReportEvent") {
            m_subscriptions.push_back(std::move(message));
            Changed();  // a new subscription is evaluated at once
        } else if (command == "ResetMessage") {
            m_subscriptions.clear();
        } else if (command.Find("Answer") == 0 || command == "ReportEvent" || command.Find("Error") == 0) {
            m_inbox.push_back(std::move(message));
        } else {
            ++m_nDropped;  // unknown commands are deleted unread
        }
    }

    // Our state changed: every subscription whose outcome flips gets a report, a copy of it.
    void Changed() {
        for (auto& subscription : m_subscriptions) {
            subscription->FillValuesFrom(*this);
            BOOL allMet, report;
            subscription->EvaluateReportConditions(allMet, report);
            if (!report) continue;
            Answer(subscription->Copy(), "ReportEvent");
        }
    }
};
