// Messages handed along a chain of three devices: requests forwarded, answered in place and
// sent back through the gateway header, subscriptions kept by the receiver and reported as
// copies. Run under the address sanitizer, the test shows that every message has exactly one
// owner at a time: nothing leaks and nothing is freed twice.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/Message.h"

namespace {

// A minimal device: a name, its links to other devices by name, and the message handling that
// devices share (forward, answer, keep subscriptions, drop the rest).
struct CTestDevice {
    explicit CTestDevice(const char* deviceName) : name(deviceName) {}

    CString name;
    std::map<std::string, CTestDevice*> links;
    int value = 0;
    std::vector<std::unique_ptr<CMessage>> subscriptions;  // kept "SetReportEvent" messages
    std::vector<std::unique_ptr<CMessage>> inbox;          // answers and reports that reached us
    int dropped = 0;

    void Link(CTestDevice& other) {
        links[other.name.str()] = &other;
        other.links[name.str()] = this;
    }

    // Hands the message to the linked device of that name; an unknown name ends the message.
    void DeliverTo(const CString& target, std::unique_ptr<CMessage> message) {
        auto it = links.find(target.str());
        if (it == links.end()) {
            ++dropped;
            return;
        }
        it->second->ReceiveMessage(std::move(message));
    }

    // A new request of our own.
    void Send(const CString& via, std::unique_ptr<CMessage> message) {
        message->SetSender(name);
        message->SetGateway(name);
        DeliverTo(via, std::move(message));
    }

    // Rewrites the message into a reply and sends it back the way it came.
    void Answer(std::unique_ptr<CMessage> message, const CString& reply) {
        message->SetCommand(reply);
        message->SetDestination(message->GetSender());
        message->SetSender(name);
        CString gateway = message->GetGateway();
        DeliverTo(gateway, std::move(message));
    }

    void ReceiveMessage(std::unique_ptr<CMessage> message) {
        if (message->GetDestination() != name) {
            if (links.count(message->GetDestination().str())) {
                message->SetGateway(name);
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
            if (CMessageValue* v = message->GetValueObject("Value")) v->SetInt(value);
            Answer(std::move(message), "Answer(GetValue)");
        } else if (command == "SetReportEvent") {
            subscriptions.push_back(std::move(message));
            Changed();  // a new subscription is evaluated at once
        } else if (command == "ResetMessage") {
            subscriptions.clear();
        } else if (command.Find("Answer") == 0 || command == "ReportEvent" || command.Find("Error") == 0) {
            inbox.push_back(std::move(message));
        } else {
            ++dropped;  // unknown commands are deleted unread
        }
    }

    // Our state changed: every subscription whose outcome flips gets a report, a copy of it.
    void Changed() {
        for (auto& subscription : subscriptions) {
            subscription->FillValuesFrom([this](const CString& variable, CMessageValue& v) -> BOOL {
                if (variable != "Value") return FALSE;
                v.SetInt(value);
                return TRUE;
            });
            BOOL allMet, report;
            subscription->EvaluateReportConditions(allMet, report);
            if (!report) continue;
            auto copy = subscription->Copy();
            Answer(std::move(copy), "ReportEvent");
        }
    }
};

struct MessageDeliveryChain : ::testing::Test {
    CTestDevice a{"HOST"}, b{"GATEWAY"}, c{"CONVEYER_00001"};
    MessageDeliveryChain() {
        a.Link(b);
        b.Link(c);
    }
    std::unique_ptr<CMessage> Request(const char* command, const char* destination) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        m->SetDestination(destination);
        return m;
    }
};

TEST_F(MessageDeliveryChain, RequestIsForwardedAnsweredAndReturned) {
    c.value = 7;
    auto request = Request("GetValue", "CONVEYER_00001");
    request->SetVariable("Value");
    a.Send("GATEWAY", std::move(request));

    ASSERT_EQ(a.inbox.size(), 1u);
    CMessage& answer = *a.inbox[0];
    EXPECT_EQ(answer.GetCommand(), "Answer(GetValue)");
    EXPECT_EQ(answer.GetSender(), "CONVEYER_00001");
    EXPECT_EQ(answer.GetDestination(), "HOST");
    EXPECT_EQ(answer.GetGateway(), "GATEWAY");
    EXPECT_EQ(answer.GetInt("Value"), 7);
    EXPECT_EQ(b.inbox.size() + c.inbox.size(), 0u);
}

TEST_F(MessageDeliveryChain, UnknownDestinationIsAnsweredWithAnError) {
    a.Send("GATEWAY", Request("GetValue", "NOBODY"));
    ASSERT_EQ(a.inbox.size(), 1u);
    EXPECT_EQ(a.inbox[0]->GetCommand(), "Error(GetValue)");
    EXPECT_EQ(a.inbox[0]->GetString("ErrorInfo"), "UnknownDevice");
    // Unknown commands and undeliverable replies end where they stop.
    a.Send("GATEWAY", Request("Nonsense", "CONVEYER_00001"));
    EXPECT_EQ(c.dropped, 1);
    a.Send("NOWHERE", Request("GetValue", "CONVEYER_00001"));
    EXPECT_EQ(a.dropped, 1);
}

TEST_F(MessageDeliveryChain, SubscriptionIsKeptAndReportedAsCopies) {
    auto subscribe = Request("SetReportEvent", "CONVEYER_00001");
    subscribe->SetReportEventName("ConditionChange");
    subscribe->AddReportCondition("Value", ">=", 3);
    a.Send("GATEWAY", std::move(subscribe));

    ASSERT_EQ(c.subscriptions.size(), 1u);
    ASSERT_EQ(a.inbox.size(), 1u);  // the first evaluation reports
    EXPECT_EQ(a.inbox.back()->GetBool("ConditionValue"), FALSE);

    for (int v : {1, 2, 3, 4, 1, 5}) {
        c.value = v;
        c.Changed();
    }
    // Reports on the flips to 3, to 1 and to 5.
    ASSERT_EQ(a.inbox.size(), 4u);
    for (auto& report : a.inbox) {
        EXPECT_EQ(report->GetCommand(), "ReportEvent");
        EXPECT_EQ(report->GetReportEventName(), "ConditionChange");
        EXPECT_EQ(report->CountConditions(), 1);
    }
    EXPECT_TRUE(a.inbox[1]->GetBool("ConditionValue"));
    EXPECT_FALSE(a.inbox[2]->GetBool("ConditionValue"));

    // The kept subscription is untouched by the reports sent from it.
    EXPECT_EQ(c.subscriptions[0]->GetCommand(), "SetReportEvent");
    EXPECT_EQ(c.subscriptions[0]->GetSender(), "HOST");

    a.Send("GATEWAY", Request("ResetMessage", "CONVEYER_00001"));
    EXPECT_TRUE(c.subscriptions.empty());
    c.value = 0;
    c.Changed();
    EXPECT_EQ(a.inbox.size(), 4u);
}

TEST_F(MessageDeliveryChain, ManyRoundTripsLeaveOnlyWhatIsKept) {
    for (int i = 0; i < 200; ++i) {
        auto request = Request(i % 3 ? "GetValue" : "Nonsense", i % 5 ? "CONVEYER_00001" : "NOBODY");
        request->SetVariable("Value");
        request->SetSubMessage("Echo", request.get());
        a.Send("GATEWAY", std::move(request));
    }
    EXPECT_EQ(a.inbox.size() + size_t(c.dropped), 200u);
    a.inbox.clear();
}

} // namespace
