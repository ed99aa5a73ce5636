// Messages handed along a chain of three elements: requests forwarded, answered in place and
// sent back through the gateway header, subscriptions kept by the receiver and reported as
// copies. Run under the address sanitizer, the test shows that every message has exactly one
// owner at a time: nothing leaks and nothing is freed twice.
#include <gtest/gtest.h>

#include <memory>

#include "core/Message.h"
#include "tests/core/TestDevices.h"

namespace {

struct MessageDeliveryChain : ::testing::Test {
    CTestMessageDevice a{"HOST"}, b{"GATEWAY"}, c{"CONVEYER_00001"};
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
    c.m_nValue = 7;
    auto request = Request("GetValue", "CONVEYER_00001");
    request->SetVariable("Value");
    a.Send("GATEWAY", std::move(request));

    ASSERT_EQ(a.m_inbox.size(), 1u);
    CMessage& answer = *a.m_inbox[0];
    EXPECT_EQ(answer.GetCommand(), "Answer(GetValue)");
    EXPECT_EQ(answer.GetSender(), "CONVEYER_00001");
    EXPECT_EQ(answer.GetDestination(), "HOST");
    EXPECT_EQ(answer.GetGateway(), "GATEWAY");
    EXPECT_EQ(answer.GetInt("Value"), 7);
    EXPECT_EQ(b.m_inbox.size() + c.m_inbox.size(), 0u);
}

TEST_F(MessageDeliveryChain, UnknownDestinationIsAnsweredWithAnError) {
    a.Send("GATEWAY", Request("GetValue", "NOBODY"));
    ASSERT_EQ(a.m_inbox.size(), 1u);
    EXPECT_EQ(a.m_inbox[0]->GetCommand(), "Error(GetValue)");
    EXPECT_EQ(a.m_inbox[0]->GetString("ErrorInfo"), "UnknownDevice");
    // Unknown commands and undeliverable replies end where they stop.
    a.Send("GATEWAY", Request("Nonsense", "CONVEYER_00001"));
    EXPECT_EQ(c.m_nDropped, 1);
    a.Send("NOWHERE", Request("GetValue", "CONVEYER_00001"));
    EXPECT_EQ(a.m_nDropped, 1);
}

TEST_F(MessageDeliveryChain, SubscriptionIsKeptAndReportedAsCopies) {
    auto subscribe = Request("SetReportEvent", "CONVEYER_00001");
    subscribe->SetReportEventName("ConditionChange");
    subscribe->AddReportCondition("Value", ">=", 3);
    a.Send("GATEWAY", std::move(subscribe));

    ASSERT_EQ(c.m_subscriptions.size(), 1u);
    ASSERT_EQ(a.m_inbox.size(), 1u);  // the first evaluation reports
    EXPECT_EQ(a.m_inbox.back()->GetBool("ConditionValue"), FALSE);

    for (int v : {1, 2, 3, 4, 1, 5}) {
        c.m_nValue = v;
        c.Changed();
    }
    // Reports on the flips to 3, to 1 and to 5.
    ASSERT_EQ(a.m_inbox.size(), 4u);
    for (auto& report : a.m_inbox) {
        EXPECT_EQ(report->GetCommand(), "ReportEvent");
        EXPECT_EQ(report->GetReportEventName(), "ConditionChange");
        EXPECT_EQ(report->CountConditions(), 1);
    }
    EXPECT_TRUE(a.m_inbox[1]->GetBool("ConditionValue"));
    EXPECT_FALSE(a.m_inbox[2]->GetBool("ConditionValue"));

    // The kept subscription is untouched by the reports sent from it.
    EXPECT_EQ(c.m_subscriptions[0]->GetCommand(), "SetReportEvent");
    EXPECT_EQ(c.m_subscriptions[0]->GetSender(), "HOST");

    a.Send("GATEWAY", Request("ResetMessage", "CONVEYER_00001"));
    EXPECT_TRUE(c.m_subscriptions.empty());
    c.m_nValue = 0;
    c.Changed();
    EXPECT_EQ(a.m_inbox.size(), 4u);
}

TEST_F(MessageDeliveryChain, ManyRoundTripsLeaveOnlyWhatIsKept) {
    for (int i = 0; i < 200; ++i) {
        auto request = Request(i % 3 ? "GetValue" : "Nonsense", i % 5 ? "CONVEYER_00001" : "NOBODY");
        request->SetVariable("Value");
        request->SetSubMessage("Echo", request.get());
        a.Send("GATEWAY", std::move(request));
    }
    EXPECT_EQ(a.m_inbox.size() + size_t(c.m_nDropped), 200u);
    a.m_inbox.clear();
}

} // namespace
