// The straight conveyor's device messages: loads put on it by message, its named variables, the
// replies through the gateway registered in its first named-connection map, and the reports to
// its subscribers, also after the model was saved and opened again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/Message.h"
#include "core/ElementUtil.h"
#include "core/MessageValue.h"

namespace {

// A gateway device as the conveyor sees one: registered under its name, it keeps every message
// delivered to it.
class TestGateway : public CGLElement {
public:
    TestGateway() { SetDeviceNameEx("GATEWAY_1", FALSE); }
    bool IsSteppable() override { return false; }
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
    std::vector<std::unique_ptr<CMessage>> received;
};

// A next device that the conveyor's base step steps and that switches the conveyor off.
class PowerCutter : public CGLElement {
public:
    explicit PowerCutter(CGLElement* victim) : m_victim(victim) {}
    bool IsSteppable() override { return false; }
    BOOL IsSteppedByPrevious() override { return TRUE; }
    BOOL UpdateStep(float, BOOL, CGLElement*) override {
        if (cut) m_victim->SetPower(0);
        return 1;
    }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.0f; }
    bool cut = false;

private:
    CGLElement* m_victim;
};

std::unique_ptr<CMessage> Message(const char* command, const char* gateway = "GATEWAY_1") {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("HOST");
    m->SetDestination("CONV");
    m->SetGateway(gateway);
    return m;
}

std::unique_ptr<CMessage> Subscription(const char* event) {
    auto m = Message("SetReportEvent");
    m->SetReportEventName(event);
    m->SetVariable("ChildCount");
    return m;
}

class ConveyorMessageTest : public ConveyorTest {
protected:
    CGLConveyer* Conveyor(float length = 3.0f) {
        CGLConveyer* c = AddConveyor("CONV", length);
        c->AddNamedLink1(&m_gateway);
        return c;
    }
    // A load at a position of the conveyor.
    TestLoad* LoadAt(CGLConveyer* c, const char* name, float position, float length = 0.4f) {
        TestLoad* load = AddLoad(name, length);
        EXPECT_EQ(c->InsertLoadAt(load, position), 1);
        return load;
    }
    CMessage& Last() { return *m_gateway.received.back(); }
    TestGateway m_gateway;
};

TEST_F(ConveyorMessageTest, GetValueAnswersTheVariablesThroughTheGateway) {
    CGLConveyer* c = Conveyor(3.0f);
    auto ask = [&](const char* name) {
        auto m = Message("GetValue");
        m->SetVariable(name);
        c->ReceiveMessage(std::move(m));
        return m_gateway.received.back()->GetValueObject(name);
    };
    CMessageValue* remain = ask("RemainSpace");
    EXPECT_EQ(remain->GetTypeName(), "FLOAT");
    EXPECT_FLOAT_EQ(float(remain->GetFloat()), 3.0f);
    EXPECT_EQ(ask("ChildHeadDest")->GetTypeName(), "STRING");
    EXPECT_EQ(ask("ChildHeadDest")->GetText(), "");

    TestLoad* front = LoadAt(c, "FRONT", 2.0f, 0.6f);
    front->SetDestination("D7");
    LoadAt(c, "BACK", 0.5f);
    m_gateway.received.clear();

    CMessageValue* count = ask("ChildCount");
    ASSERT_EQ(m_gateway.received.size(), 1u);
    EXPECT_EQ(Last().GetCommand(), "Answer(GetValue)");
    EXPECT_EQ(Last().GetSender(), "CONV");
    EXPECT_EQ(Last().GetDestination(), "CONV");  // left as received
    EXPECT_EQ(count->GetTypeName(), "FLOAT");    // listed as INTEGER, answered as FLOAT
    EXPECT_FLOAT_EQ(float(count->GetFloat()), 2.0f);
    EXPECT_NEAR(ask("RemainSpace")->GetFloat(), 0.7, 1e-6);  // 3 - 2.0 - 0.3
    EXPECT_EQ(ask("ChildHeadDest")->GetText(), "D7");
    EXPECT_EQ(ask("Power")->GetText(), "TRUE");  // a parameter row
    EXPECT_NEAR(ask("EntrySpace")->GetFloat(), c->GetEntrySpace(nullptr, nullptr), 1e-6);

    // A load beyond the end leaves no negative space.
    c->GetHeadLoad()->SetX(2.9f);
    EXPECT_FLOAT_EQ(float(ask("RemainSpace")->GetFloat()), 0.0f);
}

TEST_F(ConveyorMessageTest, SetValueChangesTheFrontLoadAndAnswersUnknownNames) {
    CGLConveyer* c = Conveyor();
    auto set = [&](const char* name, const char* text) {
        auto m = Message("SetValue");
        m->SetString(name, text);
        m->GetValueObject(name)->SetVariable();  // a VARIABLE holding the new value
        c->ReceiveMessage(std::move(m));
    };
    set("ChildHeadBarcode", "Z9");  // empty conveyor: nothing, no answer
    EXPECT_TRUE(m_gateway.received.empty());

    TestLoad* front = LoadAt(c, "FRONT", 2.0f);
    TestLoad* back = LoadAt(c, "BACK", 0.5f);
    set("ChildHeadBarcode", "Z9");
    set("ChildHeadDest", "B2");
    EXPECT_EQ(front->GetBarcode(), "Z9");
    EXPECT_EQ(front->GetDestination(), "B2");
    EXPECT_NE(back->GetBarcode(), "Z9");
    set("Speed", "1.5");
    EXPECT_FLOAT_EQ(c->GetSpeed(), 1.5f);
    EXPECT_TRUE(m_gateway.received.empty());

    set("Foo", "1");
    ASSERT_EQ(m_gateway.received.size(), 1u);
    EXPECT_EQ(Last().GetCommand(), "Answer(SetValue(ERROR))");
    EXPECT_EQ(Last().GetValueObject("Foo")->GetTypeName(), "STRING");
    EXPECT_EQ(Last().GetString("Foo"), "UnknownParameter");
}

// Without an element under the gateway name nothing is delivered (and nothing leaks); unknown
// commands and other event names are dropped.
TEST_F(ConveyorMessageTest, WithoutAGatewayEntryNothingIsDelivered) {
    CGLConveyer* c = Conveyor();
    for (const char* command : {"GetValue", "SetValue", "getvalue", "Frobnicate"}) {
        auto m = Message(command, "NO_SUCH_GATEWAY");
        m->SetVariable("Foo");
        c->ReceiveMessage(std::move(m));
    }
    c->ReceiveMessage(Subscription("Arrived"));
    EXPECT_TRUE(m_gateway.received.empty());
    EXPECT_EQ(c->GetReportEvents().GetCount(), 0);
}

TEST_F(ConveyorMessageTest, TheSchemasListWhatCanBeReadAndSet) {
    CGLConveyer* c = Conveyor();
    int count = 0;
    EXPECT_EQ(c->GetWriteValueSchema(&count), "Speed,FLOAT,Power,BOOL,ChildHeadDest,STRING,ChildHeadBarcode,STRING");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(c->GetReadValueSchema(&count),
              "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER,RemainSpace,FLOAT,ChildHeadDest,STRING,"
              "ChildHeadBarcode,STRING");
    EXPECT_EQ(count, 7);
    // Every readable name is answered.
    for (const char* name : {"Speed", "EntrySpace", "Power", "ChildCount", "RemainSpace", "ChildHeadDest",
                             "ChildHeadBarcode"}) {
        CMessageValue value;
        EXPECT_EQ(c->GetValueByName(name, value), 1) << name;
    }
    CMessageValue value;
    EXPECT_EQ(c->GetValueByName("Foo", value), 0);
}

// "ConditionTrueChange" on ChildCount >= 3 reports once, when the third load arrives, and not
// while the condition stays true.
TEST_F(ConveyorMessageTest, ATrueChangeSubscriptionReportsOnceWhenItsConditionsBecomeTrue) {
    CGLConveyer* c = Conveyor(6.0f);
    auto s = Subscription("ConditionTrueChange");
    s->AddReportCondition(CString("ChildCount"), CString(">="), 3);
    c->ReceiveMessage(std::move(s));
    ASSERT_EQ(c->GetReportEvents().GetCount(), 1);
    std::vector<size_t> reports;
    for (int i = 1; i <= 4; ++i) {
        TestLoad* load = AddLoad(FormatString("L%d", i), 0.4f);
        ASSERT_EQ(c->AcceptLoad(load), 1);
        load->SetX(6.0f - float(i));  // room for the next one
        reports.push_back(m_gateway.received.size());
    }
    EXPECT_EQ(reports, (std::vector<size_t>{0, 0, 1, 1}));
    EXPECT_EQ(Last().GetCommand(), "ReportEvent");
    EXPECT_EQ(Last().GetSender(), "CONV");
    EXPECT_EQ(Last().GetReportEventName(), "ConditionTrueChange");
    EXPECT_FLOAT_EQ(float(Last().GetFloat("ChildCount")), 3.0f);
}

// "ConditionChange" on Power reports at its first evaluation and again when the power goes off
// while the base step runs; the next sub-steps of a switched-off conveyor report nothing.
TEST_F(ConveyorMessageTest, AConditionChangeSubscriptionReportsTheFirstEvaluationAndThePowerGoingOff) {
    CGLConveyer* c = Conveyor();
    PowerCutter cutter(c);
    c->SetNextDevice(&cutter);
    auto s = Subscription("ConditionChange");
    s->AddReportConditionBool("Power", "==", TRUE);
    c->ReceiveMessage(std::move(s));

    ASSERT_EQ(c->AcceptLoad(AddLoad("L1")), 1);
    ASSERT_EQ(m_gateway.received.size(), 1u);  // the first evaluation
    EXPECT_EQ(Last().GetBool("ConditionValue"), TRUE);
    c->UpdateStep(0.05f, FALSE, &m_gateway);
    EXPECT_EQ(m_gateway.received.size(), 1u);  // unchanged

    cutter.cut = true;
    EXPECT_EQ(c->UpdateStep(0.05f, FALSE, &m_gateway), 0);
    ASSERT_EQ(m_gateway.received.size(), 2u);
    EXPECT_EQ(Last().GetBool("ConditionValue"), FALSE);
    EXPECT_FLOAT_EQ(c->GetCarryLength(), 0.0f);
    c->UpdateStep(0.05f, FALSE, &m_gateway);
    EXPECT_EQ(m_gateway.received.size(), 2u);
    c->SetNextDevice(nullptr);
}

// A subscription is saved with the model; opened again it reports at its first evaluation.
// "ResetMessage" removes every subscription.
TEST_F(ConveyorMessageTest, SubscriptionsAreSavedWithTheModelAndResetRemovesThem) {
    CGLConveyer* c = Conveyor(6.0f);
    auto s = Subscription("ConditionTrueChange");
    s->AddReportCondition(CString("ChildCount"), CString(">="), 1);
    c->ReceiveMessage(std::move(s));
    c->ReceiveMessage(Subscription("ArrivedBox"));
    const std::vector<uint8_t> bytes = m_doc.SaveToBytes();

    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    auto* reloaded = DynamicDownCast<CGLConveyer>(back.FindElementByName("CONV"));
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->GetReportEvents().GetCount(), 2);
    reloaded->AddNamedLink1(&m_gateway);
    auto loadOf = [&back](const char* name) {
        auto* load = new TestLoad(name, 0.4f);
        load->SetDocument(&back);
        back.AddElement(load, TRUE);
        return load;
    };
    TestLoad* load = loadOf("L1");
    ASSERT_EQ(reloaded->AcceptLoad(load), 1);
    ASSERT_EQ(m_gateway.received.size(), 1u);
    EXPECT_EQ(Last().GetReportEventName(), "ConditionTrueChange");

    reloaded->ReceiveMessage(Message("ResetMessage"));
    EXPECT_EQ(reloaded->GetReportEvents().GetCount(), 0);
    load->SetX(5.0f);
    ASSERT_EQ(reloaded->AcceptLoad(loadOf("L2")), 1);
    EXPECT_EQ(m_gateway.received.size(), 1u);
    reloaded->RemoveNamedLink1("GATEWAY_1");
}

// "ArrivedBox" and "AddBoxToNextDevice" are served for the devices that report them: the load's
// attributes the subscription asks for and its name.
TEST_F(ConveyorMessageTest, LoadEventsReportTheLoad) {
    CGLConveyer* c = Conveyor();
    auto arrived = Subscription("ArrivedBox");
    arrived->SetString("BarCode", "");
    arrived->SetFloat("BoxLength", 0.0f);
    c->ReceiveMessage(std::move(arrived));
    c->ReceiveMessage(Subscription("AddBoxToNextDevice"));
    TestLoad* load = AddLoad("L1", 0.5f);
    load->SetBarcode("P7");

    EXPECT_EQ(c->ReportEvent("ArrivedBox", load), 1);
    ASSERT_EQ(m_gateway.received.size(), 1u);
    EXPECT_EQ(Last().GetCommand(), "ReportEvent");
    EXPECT_EQ(Last().GetString("ArrivedElementName"), "L1");
    EXPECT_EQ(Last().GetString("BarCode"), "P7");
    EXPECT_FLOAT_EQ(float(Last().GetFloat("BoxLength")), 0.5f);
    EXPECT_EQ(c->ReportEvent("AddBoxToNextDevice", load), 1);
    EXPECT_EQ(Last().GetString("AddElementName"), "L1");
    EXPECT_EQ(c->ReportEvent("FinishBranch", load), 0);
    EXPECT_EQ(m_gateway.received.size(), 2u);
}

// A receiver that resets the subscriptions while a report is delivered ends the reporting cleanly.
TEST_F(ConveyorMessageTest, AReceiverMayResetTheSubscriptionsDuringAReport) {
    class ResettingGateway : public TestGateway {
    public:
        CGLConveyer* conveyor = nullptr;
        void ReceiveMessage(std::unique_ptr<CMessage> message) override {
            auto reset = std::make_unique<CMessage>();
            reset->SetCommand("ResetMessage");
            conveyor->ReceiveMessage(std::move(reset));
            TestGateway::ReceiveMessage(std::move(message));
        }
    } gateway;
    CGLConveyer* c = AddConveyor("CONV2");
    gateway.conveyor = c;
    c->AddNamedLink1(&gateway);
    c->ReceiveMessage(Subscription("ConditionChange"));
    c->ReceiveMessage(Subscription("ConditionChange"));
    c->ReportEvent("ConditionChange", nullptr);
    EXPECT_EQ(gateway.received.size(), 1u);
    EXPECT_EQ(c->GetReportEvents().GetCount(), 0);
    c->RemoveNamedLink1("GATEWAY_1");
}

// "AddBox" and "AddPallet" make a load of the message's attributes on the conveyor; a refused one
// is gone after the tick. A switched-off conveyor with room takes it.
TEST_F(ConveyorMessageTest, AddBoxAndAddPalletPutLoadsOnTheConveyor) {
    CGLConveyer* c = Conveyor();
    c->SetPower(0);
    auto add = Message("AddBox");
    add->SetFloat("BoxLength", 0.5f);
    add->SetString("BarCode", "B-1");
    c->ReceiveMessage(std::move(add));
    ASSERT_EQ(c->GetChildList()->GetCount(), 1);
    CGLElement* box = c->GetHeadLoad();
    EXPECT_EQ(box->GetBarcode(), "B-1");
    EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
    EXPECT_EQ(box->GetParent(), c);
    c->SetPower(1);

    // The first box still stands at the entry: the next one is refused and deleted with the tick.
    const int elements = m_doc.GetModelList().GetCount();
    c->ReceiveMessage(Message("AddPallet"));
    EXPECT_EQ(c->GetChildList()->GetCount(), 1);
    Tick(0.05f);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), elements);

    // Room again: a pallet is taken.
    Tick(2.0f);
    c->ReceiveMessage(Message("AddPallet"));
    ASSERT_EQ(c->GetChildList()->GetCount(), 2);
    EXPECT_TRUE(IsKindOfClassNamed(static_cast<CGLElement*>(c->GetChildList()->GetTail()), "CGLPallet"));
}

// Reset points the named connections at the document's elements of those names again and drops
// the names the document no longer holds.
TEST_F(ConveyorMessageTest, ResetResolvesTheNamedConnections) {
    CGLConveyer* c = AddConveyor("CONV");
    CGLConveyer* target = AddConveyor("TARGET");
    TestLoad stale("TARGET", 0.4f);  // a stale entry under a name the document holds
    TestLoad gone("GONE", 0.4f);     // a name the document does not hold
    c->AddNamedLink1(&stale);
    c->AddNamedLink2(&gone);
    c->Reset();
    void* value = nullptr;
    ASSERT_TRUE(c->GetNamedLinks1().Lookup("TARGET", value));
    EXPECT_EQ(value, target);
    EXPECT_FALSE(c->GetNamedLinks2().Lookup("GONE", value));
    EXPECT_EQ(c->GetNamedLinks2().GetCount(), 0);
}

} // namespace
