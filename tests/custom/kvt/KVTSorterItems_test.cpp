// The sorter controller on the road of every item: the hand-over to the next device, the choice of
// sort line, chute and box by priority and by balance, the stamp the terminals read back, and the
// fed-item count of the batch.
#include <gtest/gtest.h>

#include <list>

#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/DWordArrayObject.h"
#include "KVTSorterTestSupport.h"

namespace {

// The device after the controller: it takes items while open and keeps what it took.
class Catcher : public CGLElement {
public:
    // A refusal answers 0 and records nothing, so taken lists exactly the items that were handed
    // over, in their order.
    BOOL AcceptLoad(CGLElement* load) override {
        if (!open) return 0;
        taken.push_back(load);
        return 1;
    }
    // A fixed value that the controller would not produce by itself, so a test can tell that its
    // answer was passed on from the next device.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 1.5f; }
    int open = 1;
    std::vector<CGLElement*> taken;
};

// Feeds items by calling AcceptLoad directly, without starting a run. The tables are filled
// through the controller's own line parsers, so the lines must have the form of the batch files.
class ItemAssignTest : public KVTSorterFixture {
protected:
    void SetUp() override {
        KVTSorterFixture::SetUp();
        next = Add(new Catcher, "NEXT");
        ctrl->SetNextDevice(next);
    }
    void TearDown() override {
        // The stock lists point into the fixture's stock member, so they are emptied before the
        // base class tears the loads down.
        for (CGLOricon* o : oricons) o->GetStockList().RemoveAll();
        KVTSorterFixture::TearDown();
    }
    // The tables as the batch files give them: assignments ("batch,chute,sortKey"), sort lines and
    // boxes in the files' line forms.
    void Tables(const std::string& chuteMode, const std::vector<std::string>& assign,
                const std::vector<std::string>& lines, const std::vector<std::string>& boxes) {
        // Rows are appended to what is already there; a test that fills the tables twice has to
        // call ClearTables first.
        for (const std::string& a : assign) ctrl->GetChuteAssignList().AddTail(ctrl->ParseChuteAssignLine(a.c_str()));
        for (const std::string& l : lines) ctrl->GetSorterDataList().AddTail(ctrl->ParseSorterDataLine(l.c_str()));
        for (const std::string& b : boxes) ctrl->GetBoxList().AddTail(ctrl->ParseBoxLine(b.c_str()));
        // "1" chooses the sort line by priority, "2" by balance.
        ctrl->m_strChuteMode = chuteMode.c_str();
    }
    CGLBoxOfCarton* Carton(const char* product) {
        // The number is shared with Oricon(), so names stay unique within a test and the log texts
        // can be predicted: the first carton is CARTON_1.
        auto* c = AddLoad<CGLBoxOfCarton>(("CARTON_" + std::to_string(++count)).c_str());
        c->SetProductCode(product);
        c->SetQuantity(1);
        return c;
    }
    CGLOricon* Oricon(const char* product, int pieces) {
        auto* o = AddLoad<CGLOricon>(("ORICON_" + std::to_string(++count)).c_str());
        stock.emplace_back();
        stock.back().SetProductCode(product);
        stock.back().SetQuantity(pieces);
        // The list receives the address of the entry, so the entry must stay where it is for as
        // long as the container is used.
        o->GetStockList().AddTail(&stock.back());
        oricons.push_back(o);
        return o;
    }
    static std::vector<int> Counters(CObList& list) {
        std::vector<int> out;
        // Values come in table order, which is the order of the lines given to Tables(), not the
        // order of priority.
        for (CObject* o : list) out.push_back(static_cast<CMessage*>(o)->GetInt("Counter"));
        return out;
    }

    Catcher* next = nullptr;
    int count = 0;
    // A std::list keeps its elements in place as it grows; a vector could move them and leave the
    // containers with dangling pointers.
    std::list<CGLBoxOfCarton> stock;
    std::vector<CGLOricon*> oricons;
};

TEST_F(ItemAssignTest, PriorityFillsTheLineWithTheSmallestNumberFirstAndStampsTheItem) {
    // Lines of product P at chutes 03 and 01 (priority 3 and 1), two pieces each; boxes of 1 and 2.
    Tables("1", {"9,03,K3", "9,01,K1"},
           {"9,L3,1,1,P,K3,2,KEN3,1", "9,L1,1,1,P,K1,2,KEN1,1"},
           {"9,BX1,01,K1,1,1,4", "9,BX2,01,K1,2,1,5", "9,BX3,03,K3,1,2,6"});
    // Must happen before the items pass, because the route is copied into the stamp. The other two
    // boxes keep an empty route.
    static_cast<CMessage*>(ctrl->GetBoxList().GetTail())->SetString("Route", "R3");
    std::vector<CGLBoxOfCarton*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Carton("P"));
        // All four items pass before the first check, so the stamps must also survive the
        // assignment of later items.
        ASSERT_EQ(ctrl->AcceptLoad(items.back()), 1);
    }
    // BX1 and BX2 hold one piece each, so items 1 and 2 each complete a box, but only the second
    // completes chute 01. BX3 holds two: item 3 leaves it open, item 4 completes both the box and
    // chute 03.
    const struct {
        const char *chute, *id, *kenpin, *work, *route;
        int boxDone, chuteLast;
    } want[] = {
        {"01", "BX1", "KEN1", "4", "", 1, 0},
        {"01", "BX2", "KEN1", "5", "", 1, 1},
        {"03", "BX3", "KEN3", "6", "R3", 0, 0},
        {"03", "BX3", "KEN3", "6", "R3", 1, 1},
    };
    for (int i = 0; i < 4; ++i) {
        CGLBoxOfCarton* c = items[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c->GetDestination(), want[i].chute);
        EXPECT_EQ(c->GetItemID(), want[i].id);
        EXPECT_EQ(c->GetKubunText(2), want[i].kenpin);
        EXPECT_EQ(c->GetWorkKubun(2), want[i].work);
        EXPECT_EQ(c->GetRouteText(), want[i].route);
        EXPECT_EQ(c->GetShiwakeCode(), i < 2 ? "K1" : "K3");
        EXPECT_EQ(c->GetPickState(), want[i].boxDone);
        EXPECT_EQ(c->IsBatchLast(), want[i].chuteLast);
    }
    EXPECT_EQ(next->taken.size(), 4u);
    // Both lines have reached their quantity of 2, which is what leaves the fifth carton without a
    // line.
    EXPECT_EQ(Counters(ctrl->GetSorterDataList()), (std::vector<int>{2, 2}));
    std::vector<WorkerEvent> events = EventsOfKind("SYSTEM_MSG");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].text, " Assign ID CARTON_1.");
    EXPECT_EQ(events[0].level, "S");

    // Every line is full: the item passes unstamped and is logged as unknown.
    CGLBoxOfCarton* extra = Carton("P");
    // The destination is compared with its earlier value, so the test does not depend on what a
    // new carton carries.
    const CString unstamped = extra->GetDestination();
    // An item without a line is still handed on, so it does not block the conveyor; the error
    // entry is the trace it leaves.
    EXPECT_EQ(ctrl->AcceptLoad(extra), 1);
    EXPECT_EQ(extra->GetDestination(), unstamped);
    EXPECT_EQ(extra->GetItemID(), "");
    events = EventsOfKind("SYSTEM_MSG");
    EXPECT_EQ(events.back().text, " Unknown CARTON_5.");
    EXPECT_EQ(events.back().level, "E");
}

TEST_F(ItemAssignTest, BalancePicksTheLeastCountedLineThenTheSmallerPriority) {
    // Both lines allow 9 pieces, so neither is full in any case below, and without boxes the chute
    // comes from the line alone.
    Tables("2", {"9,03,K3", "9,01,K1"}, {"9,L3,1,2,P,K3,9,KEN3,1", "9,L1,1,2,P,K1,9,KEN1,1"}, {});
    const struct {
        int counter3, counter1;
        // With 4 and 2 the line of chute 01 wins, with 2 and 4 that of chute 03; at 3 and 3 the
        // tie goes to the smaller priority, chute 01.
        const char* chute;
    } cases[] = {{4, 2, "01"}, {2, 4, "03"}, {3, 3, "01"}};
    for (const auto& c : cases) {
        // Both counters are set anew in each round, because the accepted carton adds its own piece
        // to the chosen line.
        static_cast<CMessage*>(ctrl->GetSorterDataList().GetHead())->SetInt("Counter", c.counter3);
        static_cast<CMessage*>(ctrl->GetSorterDataList().GetTail())->SetInt("Counter", c.counter1);
        CGLBoxOfCarton* item = Carton("P");
        ASSERT_EQ(ctrl->AcceptLoad(item), 1);
        EXPECT_EQ(item->GetDestination(), c.chute) << c.counter3 << "/" << c.counter1;
    }
}

TEST_F(ItemAssignTest, AnOverfilledBoxIsCompleteByPriorityButCarriesItsExcessByBalance) {
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        ctrl->ClearTables();
        // Box B1 of 10 holds 8; the oricon brings 3 pieces of its first product.
        Tables(mode, {"9,01,K1"}, {"9,L,1,1,P,K1,20,KEN,3", "9,L6,1,1,P,K1,20,KEN,6"},
               {"9,B1,01,K1,1,10", "9,OTHER,02,K2,1,5", "9,B2,01,K1,2,10"});
        // 8 pieces plus the 3 arriving make 11, one more than box B1 holds.
        static_cast<CMessage*>(ctrl->GetBoxList().GetHead())->SetInt("Counter", 8);
        CGLOricon* item = Oricon("P", 3);
        ASSERT_EQ(ctrl->AcceptLoad(item), 1);
        EXPECT_EQ(item->GetItemID(), "B1");
        EXPECT_EQ(item->GetKubunText(2), "KEN");
        if (std::string(mode) == "1") {
            // By priority the extra piece stays in B1: it counts 11, is complete, and B2 is
            // untouched.
            EXPECT_EQ(Counters(ctrl->GetBoxList()), (std::vector<int>{11, 0, 0}));
            EXPECT_EQ(item->GetPickState(), 1);
        } else {
            // By balance the piece beyond 10 is counted into B2 as well, the next box of the same
            // chute and sort key; OTHER belongs to chute 02 and is passed over. The item is not
            // marked as completing its box.
            EXPECT_EQ(Counters(ctrl->GetBoxList()), (std::vector<int>{11, 0, 1}));
            EXPECT_EQ(item->GetPickState(), 0);
        }
        // Only the line of the matching unit count took the pieces.
        EXPECT_EQ(Counters(ctrl->GetSorterDataList()), (std::vector<int>{3, 0}));
    }
    // A folding container of 6 pieces matches only the line of 6.
    CGLOricon* six = Oricon("P", 6);
    // A null list is accepted and assigns nothing; the counters checked below contain the six
    // pieces of the real list only.
    ctrl->AssignLoads(nullptr);
    CObList items;
    items.AddTail(six);
    ctrl->AssignLoads(&items);
    EXPECT_EQ(Counters(ctrl->GetSorterDataList()), (std::vector<int>{3, 6}));
    // The two items are those accepted in the two rounds of the loop.
    EXPECT_TRUE(next->taken.size() == 2u);  // AssignLoads hands nothing over
}

TEST_F(ItemAssignTest, ARefusedItemLeavesTheTablesAndAFedItemCountsOnlyWhileTheBatchFeeds) {
    Tables("1", {"9,01,K1"}, {"9,L,1,1,P,K1,5,KEN,1"}, {"9,B1,01,K1,1,5"});
    auto* progress = new CDWordArrayObject;
    // The first value is the batch's 2 items; the other two start at 0 and are followed below.
    progress->m_values.Add(2);
    progress->m_values.Add(0);
    progress->m_values.Add(0);
    ctrl->m_BatchProgress.SetAt("9", progress);
    // No batch file is offered here, so the key that leads to the progress record is set by hand.
    ctrl->m_strBatchKey = "9";

    next->open = 0;
    CGLBoxOfCarton* item = Carton("P");
    const CString unstamped = item->GetDestination();
    EXPECT_EQ(ctrl->AcceptLoad(item), 0);
    // The refusal leaves no count and no stamp, so the same item can be offered again later, as it
    // is below.
    EXPECT_EQ(Counters(ctrl->GetSorterDataList()), (std::vector<int>{0}));
    EXPECT_EQ(item->GetDestination(), unstamped);
    ctrl->SetNextDevice(nullptr);
    EXPECT_EQ(ctrl->AcceptLoad(item), 0);
    // Without a next device there is no space to report, whatever the item.
    EXPECT_FLOAT_EQ(ctrl->GetEntrySpace(nullptr, item), 0.0f);
    ctrl->SetNextDevice(next);
    EXPECT_FLOAT_EQ(ctrl->GetEntrySpace(nullptr, item), 1.5f);
    next->open = 1;

    // Batch state 2: assigned, not counted. State 3: counted; the second item completes the batch.
    ctrl->m_nBatchState = CGLKVTSorterController::kStarted;
    EXPECT_EQ(ctrl->AcceptLoad(item), 1);
    // Takes a copy of the values at this moment; the record itself goes on changing through the
    // same pointer.
    const std::vector<uint32_t> start{progress->m_values[0], progress->m_values[1], progress->m_values[2]};
    EXPECT_EQ(start, (std::vector<uint32_t>{2, 0, 0}));
    ctrl->m_nBatchState = CGLKVTSorterController::kFeeding;
    EXPECT_EQ(ctrl->AcceptLoad(Carton("P")), 1);
    EXPECT_EQ(progress->m_values[1], 1u);
    EXPECT_EQ(progress->m_values[2], 1u);
    EXPECT_EQ(ctrl->AcceptLoad(Carton("P")), 1);
    EXPECT_EQ(progress->m_values[1], 2u);
    EXPECT_EQ(progress->m_values[2], 2u);
    int n = 0;
    ASSERT_TRUE(ctrl->m_OperationRate.GetStateCount("稼働率", n));
    // Three items were accepted in this test, but the first passed before the feed began, so the
    // count is 2.
    EXPECT_EQ(n, 2);
}

}  // namespace
