// The intelligent point's outside services: subscriptions, event reports to gateways, loads routed
// by an outside decision, and their place in the point's record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IntelligentPointModel.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// A gateway that keeps what it is sent.
class Gateway : public CGLElement {
public:
    // Each report the point sends to "G" lands here in arrival order, and the list owns it from
    // then on, so a test can read the fields later by index or through Last().
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    std::vector<std::unique_ptr<CMessage>> received;
};

// The event name goes into the update slot for "SetUpdateEvent" and into the report slot for any
// other command. The gateway name "G" must match the element that SetUp links to the point.
std::unique_ptr<CMessage> Subscription(const char* command, const char* event, const char* filter = "ANY") {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    // Wrapping the command in a CString compares the text; comparing two char pointers would
    // compare addresses.
    if (CString(command) == "SetUpdateEvent") m->SetUpdateEventName(event);
    else m->SetReportEventName(event);
    m->SetString("PreviousDeviceName", filter);
    m->SetGateway("G");
    return m;
}

// The load's name ties a decision to its load: the point looks the load up by that name when it is
// offered or accepted, so the box under test must carry the same name.
std::unique_ptr<CMessage> Decision(const char* load, const char* target, const char* command) {
    auto m = std::make_unique<CMessage>();
    m->SetCommand("ExecUpdateEvent");
    m->SetString("ArrivedElementName", load);
    m->SetString("NextDeviceName", target);
    m->SetString("ExecCommandName", command);
    return m;
}

class IntelligentPointReportsTest : public ::testing::Test {
protected:
    // The rule sends a load from any source to A, so a load that no outside decision claims still
    // has somewhere to go. That is why a positive entry space in these tests means the rules, or a
    // decision, let the load in.
    void SetUp() override {
        gateway = m.Add(new Gateway, "G");
        m.point->AddNamedLink1(gateway);
        conv1 = m.Add(new CGLElement, "CONV_1");
        conv2 = m.Add(new CGLElement, "CONV_2");
        m.point->AddRule("Rule1", MakeRule("ANY", nullptr, {NextTerm("A")}));
    }
    // The name is what filters and decisions match on, and the length feeds the expected entry
    // space of a load deleted at the point, so both are set before the box is offered.
    CGLElement* NamedBox(const char* name, float length = 0.3f) {
        CGLElement* box = m.Box();
        box->SetDeviceNameEx(name, FALSE);
        box->SetLength(length);
        return box;
    }
    void Send(std::unique_ptr<CMessage> message) { m.point->ReceiveMessage(std::move(message)); }
    // Needs at least one received message, since back() on an empty vector is undefined; check the
    // count first.
    const CMessage& Last() { return *gateway->received.back(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Members are built top down and destroyed bottom up, so the UI host is in place before the
    // model exists and outlives it.
    ScopedUiHost scope{ui};
    PointModel m;
    Gateway* gateway = nullptr;
    CGLElement* conv1 = nullptr;
    CGLElement* conv2 = nullptr;
};

TEST_F(IntelligentPointReportsTest, AnOutsideDecisionRoutesOneLoadAndTheSenderWaitsUntilItComes) {
    // The filter names the sender: loads offered by CONV_1 wait for the gateway, while those from
    // CONV_2 pass it by.
    Send(Subscription("SetUpdateEvent", "ArrivedBox", "CONV_1"));
    CGLElement* l5 = NamedBox("L5");
    // The offer does two things at once: it returns 0 so that the sender holds the load, and it
    // sends the request to the gateway.
    EXPECT_EQ(m.point->GetEntrySpace(conv1, l5), 0.0f);
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(Last().GetCommand(), "ReportUpdateEvent");
    EXPECT_EQ(Last().GetSender(), "P");
    EXPECT_EQ(Last().GetString("ArrivedElementName"), "L5");
    // Senders may ask again while they wait. The load still gets 0, but the request is not
    // repeated.
    EXPECT_EQ(m.point->GetEntrySpace(conv1, l5), 0.0f);
    EXPECT_EQ(gateway->received.size(), 1u);
    // Another sender's load is the rules' to decide.
    EXPECT_GT(m.point->GetEntrySpace(conv2, NamedBox("L6")), 0.0f);

    // Deleted at the point: the sender sees the load's length + 10; the decision stays.
    auto deleteHere = Decision("L5", "this", "DeleteBox");
    // A decision can also carry a destination, which is written to the load when it is accepted,
    // even if the load is then deleted here.
    deleteHere->SetString("Destination", "D9");
    Send(std::move(deleteHere));
    // 0.3 + 10 = 10.3, although no next device is involved.
    EXPECT_FLOAT_EQ(m.point->GetEntrySpace(conv1, l5), 10.3f);
    EXPECT_EQ(m.point->AcceptLoad(l5), 1);
    EXPECT_EQ(l5->GetDestination(), "D9");
    EXPECT_TRUE(m.Logged(" Deleted by L5."));
    EXPECT_EQ(m.point->GetExecUpdateMap().GetCount(), 1);

    // Handed to a next device: refused, the decision stays; taken, it is carried out once and
    // forgotten.
    auto* refuser = m.Add(new CGLElement, "R");
    PointModel::Connect(m.point, refuser);
    CGLElement* l7 = NamedBox("L7");
    Send(Decision("L7", "R", "AddBox"));
    // A plain element does not take the load, so the call returns false and the map keeps two
    // decisions, L5's and L7's.
    EXPECT_FALSE(m.point->HandleExecUpdate(l7));
    EXPECT_EQ(m.point->GetExecUpdateMap().GetCount(), 2);
    // A new decision for the same load replaces the old one: the count stays at 2, and L7 now goes
    // to B instead of R.
    Send(Decision("L7", "B", "AddBox"));
    EXPECT_EQ(m.point->GetExecUpdateMap().GetCount(), 2);
    // L7 was never reported to the gateway; a decision that is already there when the load is
    // offered lets it in at once.
    EXPECT_GT(m.point->GetEntrySpace(conv1, l7), 0.0f);
    EXPECT_EQ(m.point->AcceptLoad(l7), 1);
    EXPECT_TRUE(m.Logged("L7 arrived at here."));
    EXPECT_EQ(m.point->GetExecUpdateMap().GetCount(), 1);

    // "No Device": deleted at the point rather than lost.
    CGLElement* l8 = NamedBox("L8", 0.5f);
    Send(Decision("L8", "No Device", "AddBox"));
    EXPECT_FLOAT_EQ(m.point->GetEntrySpace(conv1, l8), 10.5f);
    EXPECT_EQ(m.point->AcceptLoad(l8), 1);
    EXPECT_TRUE(m.Logged(" Deleted by L8."));
}

TEST_F(IntelligentPointReportsTest, OnlyTheFirstQualifyingSubscriptionReportsALoad) {
    m.point->SetDeviceNameEx("7-IP", FALSE);
    auto passReturn = Subscription("SetReportEvent", "PassReturn");
    passReturn->SetString("Destination", "D1");
    for (const char* name : {"CarrierID", "PartID", "PartType"}) passReturn->SetString(name, "");
    passReturn->SetInt("FloorID", 0);
    Send(std::move(passReturn));
    // This one matches the same dispatch but stands second. With destination D2 the first
    // subscription, which asks for D1, sends nothing, and this one does not step in; with D1 the
    // first reports and this one stays silent.
    Send(Subscription("SetReportEvent", "AddBoxToNextDevice"));
    CGLElement* box = NamedBox("BX");
    box->SetDestination("D2");
    EXPECT_EQ(m.point->DispatchReportEvent("AddBoxToNextDevice", box), 0);
    EXPECT_TRUE(gateway->received.empty());
    box->SetDestination("D1");
    EXPECT_EQ(m.point->DispatchReportEvent("AddBoxToNextDevice", box), 1);
    ASSERT_EQ(gateway->received.size(), 1u);
    EXPECT_EQ(Last().GetCommand(), "ReportEvent");
    // The subscription carried 0; the 7 agrees with the number that starts the point's name,
    // "7-IP".
    EXPECT_EQ(Last().GetInt("FloorID"), 7);
    EXPECT_EQ(Last().GetString("CarrierID"), "BX");
    EXPECT_EQ(Last().GetString("PartID"), "BX");

    // The pass-on subscription alone names the load; an arrival subscription for the load's own
    // name reports at its offer.
    Send(std::make_unique<CMessage>());  // an unknown message is dropped
    // Clears both earlier subscriptions, so that the next one is first in line.
    auto reset = std::make_unique<CMessage>();
    reset->SetCommand("ResetMessage");
    Send(std::move(reset));
    Send(Subscription("SetReportEvent", "AddBoxToNextDevice"));
    EXPECT_EQ(m.point->DispatchReportEvent("AddBoxToNextDevice", box), 1);
    EXPECT_EQ(Last().GetString("AddElementName"), "BX");
    Send(Subscription("SetReportEvent", "ArrivedBox", "BX"));
    m.point->GetEntrySpace(conv1, box);
    // Counted after the offer, so that anything the offer itself sent is left out and the two
    // messages expected below come from AcceptLoad alone.
    const size_t offered = gateway->received.size();
    EXPECT_EQ(m.point->AcceptLoad(box), 1);
    // The arrival, then the pass-on to A.
    ASSERT_EQ(gateway->received.size(), offered + 2);
    EXPECT_EQ(gateway->received[offered]->GetString("ArrivedElementName"), "BX");

    // Two update subscriptions that both match: the first reports.
    auto first = Subscription("SetUpdateEvent", "ArrivedBox");
    // The report hands back the subscription's own extra fields, so this tag shows which of the
    // two was used.
    first->SetString("Which", "first");
    Send(std::move(first));
    auto second = Subscription("SetUpdateEvent", "ArrivedBox");
    second->SetString("Which", "second");
    Send(std::move(second));
    const size_t before = gateway->received.size();
    m.point->GetEntrySpace(conv1, NamedBox("L9"));
    ASSERT_EQ(gateway->received.size(), before + 1);
    EXPECT_EQ(Last().GetString("Which"), "first");
}

TEST_F(IntelligentPointReportsTest, ConditionSubscriptionsReportWhenTheirResultTurns) {
    // Each row gives the counter value set at each step and whether that step must report. For
    // "ConditionFalseChange", 4 >= 5 is false and reports, 5 turns it true and stays silent, and 4
    // turns it false and reports again. The first step counts as a turn, though no result came
    // before it.
    const struct {
        const char* event;
        std::vector<int> counter;
        std::vector<bool> reports;
    } cases[] = {
        {"ConditionFalseChange", {4, 5, 4}, {true, false, true}},
        {"ConditionTrueChange", {5, 4, 5}, {true, false, true}},
        {"ConditionChange", {4, 5, 4}, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto reset = std::make_unique<CMessage>();
        // Without the reset, the previous row's subscription would still be listed ahead of this
        // one.
        reset->SetCommand("ResetMessage");
        Send(std::move(reset));
        auto sub = Subscription("SetReportEvent", c.event);
        sub->AddReportCondition("Counter2", ">=", 5);
        Send(std::move(sub));
        for (size_t i = 0; i < c.counter.size(); ++i) {
            m.point->SetCounter(2, c.counter[i]);
            const size_t before = gateway->received.size();
            // All three kinds are dispatched under this one event name, and the subscription's own
            // kind decides which turns count. No load is involved, hence the null.
            m.point->DispatchReportEvent("ConditionChange", nullptr);
            EXPECT_EQ(gateway->received.size(), before + (c.reports[i] ? 1 : 0)) << i;
            if (c.reports[i] && gateway->received.size() > before) {
                EXPECT_EQ(Last().GetBool("ConditionValue"), c.counter[i] >= 5) << i;
            }
        }
    }
}

TEST_F(IntelligentPointReportsTest, AResetForgetsTheSubscriptionsAndTheLoadsThatWaited) {
    Send(Subscription("SetUpdateEvent", "ArrivedBox"));
    Send(Subscription("SetReportEvent", "ArrivedBox"));
    // An unknown event name is not stored, nor is the pass-on event as an update subscription on
    // the next line, so each list ends with one entry.
    Send(Subscription("SetReportEvent", "NoSuchEvent"));
    Send(Subscription("SetUpdateEvent", "AddBoxToNextDevice"));
    EXPECT_EQ(m.point->GetReportEventList().GetCount(), 1);
    EXPECT_EQ(m.point->GetUpdateEventList().GetCount(), 1);
    CGLElement* l5 = NamedBox("L5");
    EXPECT_EQ(m.point->GetEntrySpace(conv1, l5), 0.0f);
    // The waiting load is remembered by name; this entry is what stops a second request, and the
    // reset must clear it along with the lists.
    EXPECT_EQ(m.point->GetReportedLoadMap().GetCount(), 1);
    auto reset = std::make_unique<CMessage>();
    reset->SetCommand("ResetMessage");
    Send(std::move(reset));
    EXPECT_TRUE(m.point->GetReportEventList().IsEmpty());
    EXPECT_TRUE(m.point->GetUpdateEventList().IsEmpty());
    EXPECT_EQ(m.point->GetReportedLoadMap().GetCount(), 0);
    EXPECT_GT(m.point->GetEntrySpace(conv1, l5), 0.0f);  // the rules decide
}

TEST_F(IntelligentPointReportsTest, SubscriptionsAwaitedLoadsAndDecisionsRoundTripByteForByte) {
    Send(Subscription("SetReportEvent", "ArrivedBox"));
    Send(Subscription("SetReportEvent", "PassReturn"));
    Send(Subscription("SetUpdateEvent", "ArrivedBox"));
    // Offering L5 puts it among the awaited loads, so that the saved record has an entry pointing
    // at the update subscription.
    m.point->GetEntrySpace(conv1, NamedBox("L5"));
    Send(Decision("L6", "A", "AddBox"));
    // The gateway is a test class the file cannot hold.
    m.point->RemoveNamedLink1("G");
    m.doc.RemoveElement(gateway, 1);
    const std::vector<uint8_t> file = m.doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(file));
    auto* point = DynamicDownCast<CGLIntelligentPoint>(back.FindElementByName("P"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetReportEventList().GetCount(), 2);
    ASSERT_EQ(point->GetUpdateEventList().GetCount(), 1);
    CObject* waiting = nullptr;
    ASSERT_TRUE(point->GetReportedLoadMap().Lookup("L5", waiting));
    EXPECT_EQ(waiting, point->GetUpdateEventList().GetHead());  // one message, not two
    EXPECT_EQ(point->GetExecUpdateMap().GetCount(), 1);
    // A message's parameters sharing a hash bucket come back in reverse order (as any string map
    // read again): the file is the same size, and the same bytes after a second reading.
    const std::vector<uint8_t> again = back.SaveToBytes();
    EXPECT_EQ(again.size(), file.size());
    CKorvexDoc third;
    ASSERT_TRUE(third.LoadFromBytes(again));
    // Two parameters a, b in one bucket are read back as b, a, and the second reading restores a,
    // b, so the third document matches the first file and not merely its size.
    EXPECT_EQ(third.SaveToBytes(), file);
    third.OnCloseDocument();
    back.OnCloseDocument();
}

}  // namespace
