#include <cmath>
#include <functional>
#include <utility>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "common/DocTestSupport.h"
#include "core/LinkInfo.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/DateTime.h"
#include "logic/jobs/JobRequests.h"

namespace {

class ConveyorStepTest : public ConveyorTest {};

TEST_F(ConveyorStepTest, LoadsGatherAtTheEndKeepingTheGap) {
    CGLConveyer* c = AddConveyor("C1");
    TestLoad* a = AddLoad("A");
    ASSERT_TRUE(c->AcceptLoad(a));
    EXPECT_EQ(a->GetParent(), c);
    EXPECT_FLOAT_EQ(a->GetX(), 0.0f);
    Run(1.0f);
    TestLoad* b = AddLoad("B");
    ASSERT_TRUE(c->AcceptLoad(b));
    Run(9.0f);
    EXPECT_NEAR(a->GetX(), 1.8f, 1e-5);   // front edge at the end
    EXPECT_NEAR(b->GetX(), 1.37f, 1e-5);  // front edge the gap behind the head's rear edge
    EXPECT_NEAR(c->GetEntrySpace(nullptr, nullptr), 1.17f, 1e-5);
    Run(5.0f);
    EXPECT_NEAR(a->GetX(), 1.8f, 1e-5);
}

// Boxes and pallets ride exactly as other loads of their length: a turned one is spaced by its
// footprint along the conveyor, and one held by a group is left where the group puts it.
TEST_F(ConveyorStepTest, BoxesAndPalletsRideExactlyAsOtherLoadsOfTheirLength) {
    using Make = std::function<CGLElement*(const CString& name, float length, float width)>;
    const Make makeBox = [&](const CString& name, float length, float width) -> CGLElement* {
        return new CGLBox(0, 0, 0, name, "", ++m_number, length, 0.2f, width, 1, 0, 0, nullptr);
    };
    const Make makePallet = [&](const CString& name, float length, float width) -> CGLElement* {
        auto* pallet = new CGLPallet(0, 0, 0, name, ++m_number, &m_doc, nullptr);
        pallet->SetLength(length);
        pallet->SetWidth(width);
        return pallet;
    };
    for (const auto& [prefix, make] : {std::pair<const char*, Make>{"B", makeBox}, {"P", makePallet}}) {
        SCOPED_TRACE(prefix);
        const CString p(prefix);
        CGLConveyer* others = AddConveyor(p + "C1", 3.0f);
        CGLConveyer* carriers = AddConveyor(p + "C2", 3.0f);
        CGLConveyer* grouped = AddConveyor(p + "C3", 3.0f);
        auto add = [&](const CString& name, float length, float width) {
            CGLElement* load = make(p + name, length, width);
            load->SetDocument(&m_doc);
            m_doc.AddElement(load, TRUE);
            return load;
        };
        CGLElement* turned = add("T", 0.4f, 0.25f);
        turned->SetDrawable(0);
        turned->SetYRotation(90.0f);
        const float footprint = turned->GetLength();
        ASSERT_LT(footprint, 0.3f);

        std::vector<CGLElement*> expected = {AddLoad(p + "A", 0.4f), AddLoad(p + "B", footprint),
                                             AddLoad(p + "C", 0.4f)};
        std::vector<CGLElement*> actual = {add("LA", 0.4f, 0.3f), turned, add("LC", 0.4f, 0.3f)};
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(others->AcceptLoad(expected[i]));
            ASSERT_TRUE(carriers->AcceptLoad(actual[i]));
            Run(0.6f);
        }
        for (float seconds : {0.6f, 1.0f, 6.0f}) {
            Run(seconds);
            for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i]->GetX(), expected[i]->GetX()) << i;
        }
        EXPECT_NEAR(actual[0]->GetX(), 2.8f, 1e-5);
        EXPECT_NEAR(actual[1]->GetX(), 2.8f - 0.2f - 0.03f - footprint * 0.5f, 1e-5);

        CGLElement* held = add("H", 0.4f, 0.3f);
        ASSERT_TRUE(grouped->AcceptLoad(held));
        Run(0.5f);
        const float x = held->GetX();
        held->SetGrouped(1);
        Run(1.0f);
        EXPECT_EQ(held->GetX(), x);
        held->SetGrouped(0);
        Run(0.5f);
        EXPECT_GT(held->GetX(), x);
    }
}

TEST_F(ConveyorStepTest, OneLoadReachesTheEndAfterTwoSeconds) {
    CGLConveyer* c = AddConveyor("C1");
    TestLoad* a = AddLoad("A");
    c->AcceptLoad(a);
    Run(2.0f, 0.1f);
    EXPECT_NEAR(a->GetX(), 1.6f, 1e-5);
    Run(0.5f, 0.1f);
    EXPECT_NEAR(a->GetX(), 1.8f, 1e-5);
}

TEST_F(ConveyorStepTest, AcceptLoadNeedsRoomBehindTheTail) {
    CGLConveyer* c = AddConveyor("C1");
    EXPECT_FALSE(c->AcceptLoad(AddLoad("LONG", 4.0f)));  // half its length is the conveyor's length
    ASSERT_TRUE(c->AcceptLoad(AddLoad("A")));
    EXPECT_FALSE(c->AcceptLoad(AddLoad("B")));  // the tail's rear edge is at -0.2
    Run(0.55f);                                 // 0.44 travelled: rear edge at 0.24
    EXPECT_TRUE(c->AcceptLoad(AddLoad("C")));
}

TEST_F(ConveyorStepTest, OverTravelIsCarriedIntoTheNextConveyorAtItsSpeed) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2", 2.0f, 0.4f);
    c1->SetNextDevice(c2);
    TestLoad* a = AddLoad("A");
    c1->AcceptLoad(a);
    a->SetX(1.9f);
    c1->UpdateStep(0.25f, FALSE, nullptr);  // the centre would reach 2.1: 0.1 beyond the end
    ASSERT_EQ(a->GetParent(), c2);
    EXPECT_TRUE(Loads(c1).empty());
    EXPECT_NEAR(a->GetX(), 0.05f, 1e-5);
    EXPECT_EQ(a->GetFlags() & CGLElement::FLAG_HANDING_OVER, 0);
    EXPECT_NEAR(c2->GetCarryLength(), 0.05f + 0.1f, 1e-5);
    // Moved once in that sub-step, although the receiving conveyor steps after the sender.
    c2->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_NEAR(a->GetX(), 0.05f, 1e-5);
    m_doc.SetStepParity(1 - m_doc.GetStepParity());
    SubStep(0.25f);
    EXPECT_NEAR(a->GetX(), 0.15f, 1e-5);
}

TEST_F(ConveyorStepTest, SeveralLoadsReachingTheEndInOneSubStepAreAllHandedOver) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2", 10.0f);
    c1->SetNextDevice(c2);
    TestLoad* a = AddLoad("A", 0.2f);
    TestLoad* b = AddLoad("B", 0.2f);
    c1->AcceptLoad(a);
    a->SetX(1.95f);
    c1->AcceptLoad(b);
    b->SetX(1.7f);
    // Both would pass the end in this sub-step; the tail follows the head over.
    SubStep(0.5f);
    EXPECT_EQ(a->GetParent(), c2);
    EXPECT_EQ(b->GetParent(), c2);
    EXPECT_TRUE(Loads(c1).empty());
}

TEST_F(ConveyorStepTest, CutLengthHoldsTheHeadAndPlacesItBehindTheNextLastLoad) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2", 4.0f);
    c1->SetNextDevice(c2);
    c1->SetCutLength(0.5f);
    TestLoad* blocker = AddLoad("BLOCK");
    c2->AcceptLoad(blocker);
    blocker->SetX(0.5f);  // next entry space: its rear edge, 0.3
    TestLoad* a = AddLoad("A");
    c1->AcceptLoad(a);
    // Only C1 steps: the blocker stands still.
    auto stepC1 = [&](int n) {
        for (int i = 0; i < n; ++i) {
            c1->UpdateStep(0.05f, FALSE, nullptr);
            m_doc.SetStepParity(1 - m_doc.GetStepParity());
        }
    };
    stepC1(100);
    EXPECT_EQ(a->GetParent(), c1);
    EXPECT_NEAR(a->GetX(), 1.8f, 1e-5);  // front edge exactly at the end
    EXPECT_TRUE(c1->IsHeldByCutLength());
    blocker->SetX(0.8f);  // entry space 0.6: the cut length fits now
    stepC1(6);            // the centre passes the end
    ASSERT_EQ(a->GetParent(), c2);
    EXPECT_NEAR(a->GetX(), 0.6f - 0.5f - 0.2f, 1e-5);
    EXPECT_FALSE(c1->IsHeldByCutLength());
}

TEST_F(ConveyorStepTest, RefusedOfferEndsThePassAndTheHeadIsOfferedAgain) {
    CGLConveyer* c = AddConveyor("C1");
    RefusingDevice next;
    c->SetNextDevice(&next);
    TestLoad* a = AddLoad("A");
    TestLoad* b = AddLoad("B");
    c->AcceptLoad(a);
    a->SetX(1.9f);
    c->AcceptLoad(b);
    b->SetX(1.2f);
    SubStep(0.25f);  // returns although every offer is refused
    EXPECT_EQ(next.offers, 1);
    EXPECT_EQ(a->GetParent(), c);
    EXPECT_FLOAT_EQ(a->GetX(), 1.9f);  // at its own place, not the one computed for the next device
    EXPECT_NEAR(b->GetX(), 1.4f, 1e-5);  // the others still follow
    // Offered in every sub-step once its centre would pass the end; it never passes it here.
    Run(2.0f);
    EXPECT_GT(next.offers, 35);
    EXPECT_LT(a->GetX(), 2.0f);
    EXPECT_NEAR(b->GetX(), a->GetX() - 0.4f - 0.03f, 1e-5);
    c->SetNextDevice(nullptr);
}

TEST_F(ConveyorStepTest, NoCarryOverWithoutForwardSpeed) {
    CGLConveyer* c1 = AddConveyor("C1", 2.0f, 0.0f);
    CGLConveyer* c2 = AddConveyor("C2");
    c1->SetNextDevice(c2);
    TestLoad* a = AddLoad("A");
    c1->InsertLoadAt(a, 2.1f);  // put beyond the end by hand
    c1->UpdateStep(0.05f, FALSE, nullptr);
    ASSERT_EQ(a->GetParent(), c2);
    EXPECT_TRUE(std::isfinite(a->GetX()));
    EXPECT_FLOAT_EQ(a->GetX(), 0.0f);
}

TEST_F(ConveyorStepTest, BeltTypeStopsEveryLoadWithTheHead) {
    CGLConveyer* c = AddConveyor("C1");
    c->SetBeltType(1);
    TestLoad* a = AddLoad("A");
    TestLoad* b = AddLoad("B");
    c->AcceptLoad(a);
    a->SetX(1.75f);
    c->AcceptLoad(b);
    b->SetX(0.5f);
    SubStep(0.1f);  // the head may move 0.05 only
    EXPECT_NEAR(a->GetX(), 1.8f, 1e-5);
    EXPECT_NEAR(b->GetX(), 0.55f, 1e-5);
    SubStep(0.1f);
    EXPECT_NEAR(b->GetX(), 0.55f, 1e-5);
}

TEST_F(ConveyorStepTest, SectionModeHoldsOneLoadAtTheMiddle) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2");
    c1->SetNextDevice(c2);
    c1->SetBoxCountFlag(1);
    TestLoad* a = AddLoad("A");
    c1->AcceptLoad(a);
    EXPECT_FLOAT_EQ(c1->GetEntrySpace(nullptr, nullptr), 0.0f);
    TestLoad* blocker = AddLoad("BLOCK", 1.8f);
    c2->AcceptLoad(blocker);  // next entry space -0.9: no room for a load and the gap
    c2->SetPower(0);
    Run(3.0f);
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    c2->SetPower(1);
    c2->RemoveReference(blocker);
    Run(3.0f);
    EXPECT_EQ(a->GetParent(), c2);
    EXPECT_FLOAT_EQ(c1->GetEntrySpace(nullptr, nullptr), 2.0f);
}

TEST_F(ConveyorStepTest, CallIntervalSendsJobRequestsOnEveryNthArrival) {
    struct Case {
        int mode;
        std::vector<std::string> expected;
    } cases[] = {{0, {"L1", "L4", "L7"}}, {1, {"L3", "L6", "L9"}}};
    for (const Case& k : cases) {
        CGLConveyer* c = AddConveyor("C");
        TestJobManager manager;
        c->AddControlLink1("JobRequestConnect1", &manager);
        c->SetCallCount(3);
        c->SetCallCountMode(k.mode);
        c->SetJobRequestGroup("G1");
        c->Reset();
        for (int i = 1; i <= 9; ++i) {
            TestLoad* load = AddLoad(FormatString("L%d", i));
            ASSERT_TRUE(c->AcceptLoad(load));
            c->RemoveReference(load);
        }
        EXPECT_EQ(manager.loads, k.expected) << "mode " << k.mode;
        EXPECT_EQ(manager.groups, std::vector<std::string>(3, "G1"));
        c->RemoveControlLink1(&manager);
    }
}

TEST_F(ConveyorStepTest, AJobRequestLinkWhoseElementIsGoneDoesNotStopTheOthers) {
    CGLConveyer* c = AddConveyor("C");
    TestJobManager first, second;
    c->AddControlLink1("JobRequestConnect1", &first);
    c->AddControlLink1("JobRequestConnect1", nullptr);
    c->AddControlLink1("JobRequestConnect1", &second);
    TestLoad* load = AddLoad("L1");
    EXPECT_EQ(SendJobRequestToManagers("JobRequestConnect1", c, load, 0, "G1", TRUE), 2);
    EXPECT_EQ(first.loads, std::vector<std::string>{"L1"});
    EXPECT_EQ(second.loads, std::vector<std::string>{"L1"});
    c->RemoveControlLink1(&first);
    c->RemoveControlLink1(&second);
}

TEST_F(ConveyorStepTest, PassControlHoldsLoadsThatDoNotPass) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2", 10.0f);
    c1->SetNextDevice(c2);
    c1->SetPassControl(1);
    c1->AddPassCondition("USE_DEST", "A*", "一致的时侯，通过");
    TestLoad* pass = AddLoad("P");
    pass->SetDestination("A12");
    c1->AcceptLoad(pass);
    Run(4.0f);
    EXPECT_EQ(pass->GetParent(), c2);
    TestLoad* wait = AddLoad("W");
    wait->SetDestination("B1");
    c1->AcceptLoad(wait);
    Run(4.0f);
    EXPECT_EQ(wait->GetParent(), c1);
    EXPECT_NEAR(wait->GetX(), 2.0f - 0.03f - 0.2f, 1e-5);  // the gap short of the end: no room offered
}

TEST_F(ConveyorStepTest, PassConditionsAnyOrAll) {
    CGLConveyer* c = AddConveyor("C1");
    TestLoad* load = AddLoad("A");
    load->SetDestination("A12");
    load->SetBarcode("X-1");
    c->SetPassControl(1);
    c->AddPassCondition("USE_DEST", "A*", "一致的时侯，通过");
    EXPECT_TRUE(c->PassesConditions(load));
    c->AddPassCondition("USE_BARCODE", "Y.*", "一致的时侯，通过");  // fails
    EXPECT_FALSE(c->PassesConditions(load));
    c->SetPassControl(1 | 2);
    EXPECT_TRUE(c->PassesConditions(load));
    c->ClearPassConditions();
    EXPECT_FALSE(c->PassesConditions(load));  // "any" with an empty table
    c->SetPassControl(1);
    EXPECT_TRUE(c->PassesConditions(load));
    c->AddPassCondition("USE_BARCODE", "Y.*", "other");  // passes when it does not match
    EXPECT_TRUE(c->PassesConditions(load));
}

TEST_F(ConveyorStepTest, RefusedPassSwitchesThePowerOffAtTheEnd) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2");
    c1->SetNextDevice(c2);
    c1->SetPassControl(1 | 4);
    c1->AddPassCondition("USE_DEST", "A.*", "一致的时侯，通过");
    TestLoad* wait = AddLoad("W");
    wait->SetDestination("B1");
    c1->AcceptLoad(wait);
    Run(4.0f);
    EXPECT_EQ(c1->GetPower(), 0);
    EXPECT_EQ(wait->GetParent(), c1);
    EXPECT_FLOAT_EQ(c1->GetEntrySpace(nullptr, nullptr), 0.0f);
}

TEST_F(ConveyorStepTest, InsertAndPutAtPosition) {
    CGLConveyer* c = AddConveyor("C1");
    TestLoad* a = AddLoad("A");
    TestLoad* b = AddLoad("B");
    TestLoad* m = AddLoad("M");
    ASSERT_TRUE(c->InsertLoadAt(a, 1.5f));
    ASSERT_TRUE(c->InsertLoadAt(b, 0.3f));
    ASSERT_TRUE(c->InsertLoadAt(m, 0.9f));
    EXPECT_EQ(Loads(c), (std::vector<CGLElement*>{a, m, b}));
    // Free room at 1.2 between A (rear 1.3) and M (front 1.1): 2 * min(0.1, 0.1) - 0.1 * 0.4.
    EXPECT_NEAR(c->GetHandOverOffset(nullptr, m, 1.2f), 0.16f, 1e-5);
    EXPECT_NEAR(c->GetHandOverOffset(nullptr, nullptr, 1.9f), 1.9f - 1.5f - 0.2f, 1e-5);  // only behind

    CGLConveyer* put = AddConveyor("C2");
    TestLoad* p = AddLoad("P");
    ASSERT_TRUE(put->AcceptLoadAt(p, 1.0));
    EXPECT_FLOAT_EQ(p->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(p->GetYRotation(), 90.0f);
    put->SetPower(0);
    EXPECT_FALSE(put->AcceptLoadAt(AddLoad("Q"), 0.5));
}

}  // namespace

namespace {

class ConveyorTickTest : public ConveyorTest {};

// Sub-steps of the document's tick until the predicate holds; answers the seconds taken (or -1).
template <class Pred>
float TickUntil(CKorvexDoc& doc, Pred pred, float limit) {
    float seconds = 0.0f;
    while (seconds < limit) {
        doc.Tick(0.0);
        seconds += 0.05f;
        if (pred()) return seconds;
    }
    return -1.0f;
}

TEST_F(ConveyorTickTest, TheTurnPointDelayHoldsTheLoadForTheDelayTime) {
    struct Case { int delay; float held; };
    for (Case k : {Case{1, 1.0f}, Case{0, 0.0f}}) {
        SCOPED_TRACE(k.delay);
        CGLConveyer* c = AddConveyor(k.delay ? "C1" : "C2", 4.0f);
        c->SetTurnPoint(1, 1, 2.0f, 90.0f, k.delay);
        c->SetFloatMember(1.0f);  // the delay time
        TestLoad* a = AddLoad(k.delay ? "A" : "B");
        ASSERT_TRUE(c->AcceptLoad(a));
        Tick(0.05f);
        const float atStop = TickUntil(m_doc, [&] { return a->GetX() >= 2.0f - 1e-4f; }, 10.0f);
        ASSERT_GT(atStop, 0.0f);
        const float held = TickUntil(m_doc, [&] { return a->GetX() > 2.0f + 1e-4f; }, 10.0f);
        ASSERT_GT(held, 0.0f);
        // Held for the delay (within one sub-step), then turned by the turn point's angle.
        EXPECT_NEAR(held, k.held, 0.05f + 1e-3f);
        EXPECT_FLOAT_EQ(a->GetYRotation(), 90.0f);
        c->RemoveReference(a);
    }
}

TEST_F(ConveyorTickTest, AFullConveyorRequestsAJobEveryInterval) {
    CGLConveyer* c = AddConveyor("C1");
    TestJobManager manager;
    TestJobManager second;
    c->AddControlLink1("JobRequestConnect2", &manager);
    c->AddControlLink1("JobRequestConnect2", &second);
    c->SetFullCount(2);
    c->SetFullCountCheck(1, 1.0f);
    ASSERT_TRUE(c->AcceptLoad(AddLoad("A")));
    Tick(2.0f);  // one load: not full
    EXPECT_TRUE(manager.loads.empty());
    TestLoad* b = AddLoad("B");
    Tick(0.6f);
    ASSERT_TRUE(c->AcceptLoad(b));
    Tick(0.9f);
    EXPECT_TRUE(manager.loads.empty());
    Tick(0.2f);
    ASSERT_EQ(manager.loads.size(), 1u);
    EXPECT_EQ(manager.loads[0], "");  // no load goes with the request
    Tick(1.1f);
    EXPECT_EQ(manager.loads.size(), 2u);
    EXPECT_TRUE(second.loads.empty());  // only the first manager is asked
    c->RemoveControlLink1(&manager);
    c->RemoveControlLink1(&second);
}

TEST_F(ConveyorTickTest, ABeltConveyorFollowsTheDownstreamBeltAndLogsItsLoads) {
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2");
    c1->SetBeltType(1);
    c2->SetBeltType(1);
    c1->SetNextDevice(c2);
    TestLoad* a = AddLoad("A");
    TestLoad* b = AddLoad("B");
    ASSERT_TRUE(c1->AcceptLoad(a));
    a->SetX(0.5f);
    ASSERT_TRUE(c2->AcceptLoad(b));
    b->SetX(1.8f);  // held at the end of C2: its belt stands
    Tick(1.0f);
    EXPECT_NEAR(a->GetX(), 0.54f, 1e-4);  // one sub-step before C2 stood still, then not at all
    c2->RemoveReference(b);               // C2 empty: no limit
    Tick(1.0f);
    EXPECT_NEAR(a->GetX(), 1.34f, 1e-4);
    Tick(1.0f);
    EXPECT_EQ(a->GetParent(), c2);
}

// The model's event log, open under a fixed clock while it lives; Close answers each line it
// wrote as its level, device and text ("I,C1,A arrived at here.").
class ConveyorEventLog {
public:
    explicit ConveyorEventLog(CKorvexDoc& doc) : m_doc(doc) {
        m_doc.SetLogSettings(&m_settings);
        m_doc.GetLogFiles().Open("", "model", TRUE);
    }
    std::vector<std::string> Close() {
        m_doc.GetLogFiles().Close();
        std::vector<std::string> events;
        for (const std::string& line : ReadLogLines("model_071402.LOG")) {
            // The first field and what follows the fifth comma.
            size_t pos = 0;
            for (int i = 0; i < 5 && pos != std::string::npos; ++i) pos = line.find(',', pos) + 1;
            events.push_back(line.substr(0, 1) + "," + line.substr(pos));
        }
        return events;
    }

private:
    fw::ManualClock m_clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock m_scopedClock{m_clock};
    CLogOutputSettings m_settings;
    CKorvexDoc& m_doc;
};

TEST_F(ConveyorTickTest, ArrivalsAndDeliveriesAreLoggedUnderTheConveyorsName) {
    ConveyorEventLog log(m_doc);
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2");
    c1->SetNextDevice(c2);
    TestLoad* a = AddLoad("A");
    ASSERT_TRUE(c1->AcceptLoad(a));
    Tick(3.0f);
    ASSERT_EQ(a->GetParent(), c2);
    std::vector<std::string> events;
    for (const std::string& event : log.Close())
        if (event.find("arrived at here.") != std::string::npos || event.find("is delivered.") != std::string::npos)
            events.push_back(event);
    // The receiver logs the arrival while it takes the load; the sender the delivery after.
    EXPECT_EQ(events, (std::vector<std::string>{"I,C1,A arrived at here.", "I,C2,A arrived at here.",
                                                "I,C1,A is delivered."}));
}

// A warehouse host and a job manager that write each report they are handed into the model's
// event log, under their own names, so that the log shows in which order the conveyor tells them.
class LoggingWarehouseHost : public CGLAutoWareHouseSIM {
public:
    int ReportShippingToSTConveyer(int, const CString& conveyor, const CString& barcode) override {
        m_pDocument->LogElementEvent(0, 1, this, "arrival " + conveyor + " " + barcode);
        return 1;
    }
    void ReleaseShkoConveyor(int, const CString& conveyor, const CString& barcode) override {
        m_pDocument->LogElementEvent(0, 1, this, "departure " + conveyor + " " + barcode);
    }
};
class LoggingJobManager : public TestJobManager {
public:
    void ReceiveJobRequest(CObject* request, int atHead) override {
        m_pDocument->LogElementEvent(0, 1, this, "job request");
        TestJobManager::ReceiveJobRequest(request, atHead);
    }
};

TEST_F(ConveyorTickTest, TheWarehouseHostHearsOfAnArrivalBeforeTheManagersAndOfADeliveryAfterItsLogLine) {
    ConveyorEventLog log(m_doc);
    CGLConveyer* c1 = AddConveyor("C1");
    CGLConveyer* c2 = AddConveyor("C2");
    c1->SetNextDevice(c2);
    auto* host = new LoggingWarehouseHost;
    host->SetDeviceNameEx("HOST", FALSE);
    host->SetDocument(&m_doc);
    m_doc.AddElement(host, TRUE);
    auto* manager = new LoggingJobManager;
    manager->SetDeviceNameEx("JM", FALSE);
    manager->SetDocument(&m_doc);
    m_doc.AddElement(manager, TRUE);
    c1->AddControlLink2("ControlConnect4", host);
    c1->AddControlLink1("JobRequestConnect1", manager);
    CGLBox* a = AddBox("A", 0.4f, "P1");
    ASSERT_TRUE(c1->AcceptLoad(a));
    Tick(3.0f);
    ASSERT_EQ(a->GetParent(), c2);
    std::vector<std::string> events;
    for (const std::string& event : log.Close())
        if (event.find(",C1,") == 1 || event.find(",HOST,") == 1 || event.find(",JM,") == 1) events.push_back(event);
    EXPECT_EQ(events, (std::vector<std::string>{"I,C1,A arrived at here.", "I,HOST,arrival C1 P1", "I,JM,job request",
                                                "I,C1,A is delivered.", "I,HOST,departure C1 P1"}));
}

} // namespace

namespace {

// A load put on a conveyor from elsewhere (here by an element's step) moves in the conveyor's next
// step, whichever sub-step marker its earlier ride left on it and whether the conveyor steps before
// or after the element in the pass. A marker older than the last sub-step once made the load wait a
// sub-step by the marker's age.
TEST_F(ConveyorStepTest, ALoadPutOnFromElsewhereMovesInTheConveyorsNextStepWhateverMarkerItBrought) {
    constexpr float kStep = 0.05f;  // one sub-step a tick
    Tick(kStep);
    int number = 0;
    for (bool placerFirst : {true, false}) {
        for (int ride : {0, 1}) {
            SCOPED_TRACE(FormatString("placer %s the conveyor, marker of a ride in a pass of parity %d",
                                      placerFirst ? "before" : "after", ride)
                             .str());
            const CString suffix = FormatString("%d", ++number);
            auto* placer = new ScriptedElement("P" + suffix, 1000 + number);
            CGLConveyer* conveyor = nullptr;
            if (placerFirst) m_doc.AddElement(placer, TRUE);
            conveyor = AddConveyor("C" + suffix);
            if (!placerFirst) m_doc.AddElement(placer, TRUE);
            TestLoad* load = AddLoad("L" + suffix);
            bool put = false;
            placer->onStep = [&](ScriptedElement&, float, BOOL) {
                if (put) return;
                put = true;
                load->RefreshStepMarkerIn(&m_doc, ride);
                ASSERT_TRUE(conveyor->AcceptLoad(load));
            };
            // The load's place as the conveyor shows it (a cruising conveyor catches its loads up).
            auto x = [&] {
                conveyor->WakeUp();
                return load->GetX();
            };
            Tick(kStep);
            ASSERT_TRUE(put);
            // Moved in this pass when the conveyor steps after the placer, else not yet.
            EXPECT_NEAR(x(), placerFirst ? 0.8f * kStep : 0.0f, 1e-6);
            Tick(kStep);
            EXPECT_NEAR(x(), (placerFirst ? 2 : 1) * 0.8f * kStep, 1e-6);
            placer->onStep = nullptr;
        }
    }
}

}  // namespace
