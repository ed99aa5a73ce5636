// Replenishment for the sorter's shortage: the controller hands the sort lines of the batch it
// starts to the picking-replenishment manager on "ControlConnect5"; arriving cartons and oricons
// are split against them into loose-piece and summarised-case requests.
#include <gtest/gtest.h>

#include <list>

#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "KVTSorterTestSupport.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Links a replenishment manager to the fixture's controller. A test offers a batch, lets loads
// arrive and reads the result as text: Requests for the manager's request lists, ShortageRows for
// what is still short. The cartons standing for oricon contents belong to this class, not to the
// oricons.
class ShortageTest : public KVTSorterFixture {
protected:
    void SetUp() override {
        // The base class comes first, since it provides the controller linked here.
        KVTSorterFixture::SetUp();
        jm = Add(new CGLPickingHojyuuJM, "PICKING_JM");
        ctrl->AddControlLink1("ControlConnect5", jm);
    }
    void TearDown() override {
        // The entries point into stock, which this class owns. They are taken out before the base
        // class clears up, so that no oricon still refers to them by then.
        for (CGLOricon* o : oricons) o->GetStockList().RemoveAll();
        KVTSorterFixture::TearDown();
    }
    // Batch 7 with the sort lines given ("product,pieces,perCase"), offered to the controller.
    void OfferBatch(const std::vector<std::string>& lines) {
        std::vector<std::string> p;
        for (const std::string& l : lines) {
            const size_t a = l.find(','), b = l.find(',', a + 1);
            p.push_back("007,ID,1,1," + l.substr(0, a) + ",K1," + l.substr(a + 1, b - a - 1) + ",KK," + l.substr(b + 1));
        }
        p.push_back("8,ID,1,1,OTHER,K1,9,KK,1");  // another batch: not short here
        WriteBatch("7B30711.txt", {"7,05,K1"}, p, {"7,B1,05,K1,1,2"});
        Offer("E7B30711.txt");
    }
    CGLBoxOfCarton* Carton(const char* product, int pieces) {
        // The counter is shared with Oricon and starts at 1 in each test. The names matter, as the
        // request IDs are built from them: C1_P1 is the first part taken from carton C1.
        const std::string name = "C" + std::to_string(++count);
        auto* c = AddLoad<CGLBoxOfCarton>(name.c_str(), name.c_str());
        c->SetProductCode(product);
        c->SetQuantity(pieces);
        return c;
    }
    CGLOricon* Oricon(const std::vector<std::pair<const char*, int>>& contents) {
        const std::string name = "O" + std::to_string(++count);
        auto* o = AddLoad<CGLOricon>(name.c_str(), name.c_str());
        for (const auto& [product, pieces] : contents) {
            // A std::list keeps its elements in place as it grows, so the pointers handed to the
            // oricons stay valid; a vector could move them.
            stock.emplace_back();
            stock.back().SetProductCode(product);
            stock.back().SetQuantity(pieces);
            o->GetStockList().AddTail(&stock.back());
        }
        oricons.push_back(o);
        return o;
    }
    void Arrive(CGLElement* load) {
        auto* request = new CJobInfo;
        request->m_strRequestDeviceName = "KARIOKI_IN";
        request->m_strRequestLocation = "L1";
        // The load itself is named here, while the requesting device is KARIOKI_IN. Both names
        // come back in the request's record, in columns 20 and 18.
        request->m_strTrueRequestDeviceName = load->GetName();
        request->m_nJobType = 2;
        jm->ReceiveJobRequest(request, 0);
    }
    // k is the manager's own column number; m_nColumnMap turns it into the position in the record,
    // so the checks do not depend on the record's layout.
    CString Col(CStringArrayObject* record, int k) { return record->m_texts[jm->m_nColumnMap[k]]; }
    // "kind/job file:product:quantity:ID/pieces;ID/pieces..." of each request of the list.
    std::vector<std::string> Requests(CObList& list) {
        std::vector<std::string> out;
        for (CObject* o : list) {
            auto* r = static_cast<CJobInfo*>(o);
            std::string text = std::to_string(r->m_nJobDetailType) + "/" + std::to_string(r->m_nJobType) + ":" +
                               r->m_strProductCode.str() + ":" +
                               std::to_string(r->m_nQuantity) + ":";
            std::vector<CStringArrayObject*> records;
            // The single record goes first and those of the list follow. A case filled from two
            // cartons thus reads C1_P2/3;C2_P1/3; in the order of arrival.
            if (r->m_pRecord) records.push_back(r->m_pRecord.get());
            if (r->m_pRecordList)
                for (CObject* x : *r->m_pRecordList) records.push_back(static_cast<CStringArrayObject*>(x));
            for (CStringArrayObject* x : records) text += Col(x, 0).str() + "/" + Col(x, 9).str() + ";";
            out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> ShortageRows() {
        // A row reads batch, product, pieces, pieces per case, pieces allocated so far and pieces
        // in the open case. 007,Q,12,6,7,1 means that 7 of 12 are allocated, one full case of 6
        // and 1 piece in the next.
        std::vector<std::string> out;
        for (CObject* o : jm->m_readerShortage.GetRecordList()) {
            const CStringArray& t = static_cast<CStringArrayObject*>(o)->m_texts;
            std::string row;
            for (int i = 0; i < t.GetSize(); ++i) row += (i ? "," : "") + t[i].str();
            out.push_back(row);
        }
        return out;
    }

    CGLPickingHojyuuJM* jm = nullptr;
    int count = 0;
    std::list<CGLBoxOfCarton> stock;
    std::vector<CGLOricon*> oricons;
};

TEST_F(ShortageTest, CartonsFillLoosePiecesFirstThenSummarisedCases) {
    OfferBatch({"Q,5,1", "Q,12,6"});
    ASSERT_EQ(jm->m_bShortageLoaded, 1);
    EXPECT_EQ(ShortageRows(), (std::vector<std::string>{"007,Q,5,1,0,0", "007,Q,12,6,0,0"}));

    // Of the 8 pieces, 5 fill the loose row, which then leaves the shortage list, and 3 start a
    // case of 6. That case is not full, so its request stays in m_listShortageRequests and is not
    // yet a job.
    Arrive(Carton("Q", 8));
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"0/2:Q:5:C1_P1/5;"}));
    EXPECT_EQ(Requests(jm->m_listShortageRequests), (std::vector<std::string>{"4/2:Q:3:C1_P2/3;"}));
    EXPECT_EQ(ShortageRows(), (std::vector<std::string>{"007,Q,12,6,3,3"}));
    CStringArrayObject* record = static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead())->m_pRecord.get();
    EXPECT_EQ(Col(record, 8), "Q");
    EXPECT_EQ(Col(record, 27), "0");
    EXPECT_EQ(Col(record, 18), "KARIOKI_IN");
    EXPECT_EQ(Col(record, 20), "C1");

    // The second carton fills the open case, which is queued, and opens the next one.
    Arrive(Carton("Q", 4));
    // 3 of the 4 pieces complete the case, 3 + 3 = 6, and 1 opens the next. The quantity in the
    // text stays at the 3 the request was opened with; the pieces are in its records.
    EXPECT_EQ(Requests(jm->m_listJobRequests),
              (std::vector<std::string>{"0/2:Q:5:C1_P1/5;", "4/2:Q:3:C1_P2/3;C2_P1/3;"}));
    EXPECT_EQ(Requests(jm->m_listShortageRequests), (std::vector<std::string>{"4/2:Q:1:C2_P2/1;"}));
    EXPECT_EQ(ShortageRows(), (std::vector<std::string>{"007,Q,12,6,7,1"}));

    // The full case is replenishment work done with the arrival's job file.
    jm->m_listJobCommands2.AddTail("WAIT,1");
    CGLInstructionListMan* w = AddWorker("W1");
    jm->AddControlLink1("WorkerLink", w);
    w->AddControlLink2("WorkerLink", jm);
    jm->AddWorker(w);
    // The tail is the full case, queued after the loose pieces. The keyword WAIT in the worker's
    // queue shows that the commands of m_listJobCommands2 were used.
    ASSERT_TRUE(jm->StartNextJob(w, static_cast<CJobInfo*>(jm->m_listJobRequests.GetTail())));
    EXPECT_EQ(jm->m_strJobDetailType, "4");
    EXPECT_EQ(jm->m_bReplenishJob, 1);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});

    // A product without shortage, and a load that is neither carton nor oricon, make nothing.
    Arrive(Carton("NONE", 3));
    Arrive(ctrl);
    // Still the two requests from before: starting the job has not taken its request off this
    // list, and the last two arrivals added none.
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 2);
}

TEST_F(ShortageTest, WithCasesFirstTheCaseRowIsServedFirst) {
    // Has to be set before the carton arrives, as the pieces are split on arrival.
    jm->m_nKVTInvestPriority = 1;
    OfferBatch({"Q,5,1", "Q,12,6"});
    Arrive(Carton("Q", 8));
    // The 8 pieces fill a case of 6 at once and open another with 2, while the loose row stays at
    // 0. The quantities 8 and 2 are what the carton still held when each case was opened; the
    // pieces put in follow the slash.
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"4/2:Q:8:C1_P1/6;"}));
    EXPECT_EQ(Requests(jm->m_listShortageRequests), (std::vector<std::string>{"4/2:Q:2:C1_P2/2;"}));
    EXPECT_EQ(ShortageRows(), (std::vector<std::string>{"007,Q,5,1,0,0", "007,Q,12,6,8,2"}));
}

TEST_F(ShortageTest, LoosePieceRowsOfAProductAreCondensedAndAnOriconsRequestsMerged) {
    // Two loose-piece rows of A become one of 7; a row of "MatomeCount" 0 is never allocated.
    OfferBatch({"A,3,1", "B,9,1", "A,4,1", "Z,2,0", "Z,5,1"});
    // The joined row stands where the product's first row stood and keeps that row's count per
    // case. Z therefore becomes 2 + 5 = 7 with a count of 0, so its second row is not served
    // either.
    EXPECT_EQ(ShortageRows(), (std::vector<std::string>{"007,A,7,1,0,0", "007,B,9,1,0,0", "007,Z,7,0,0,0"}));
    Arrive(Oricon({{"A", 2}, {"B", 4}, {"Z", 1}}));
    // One request covers the oricon: it names the first product, A, with its 2 pieces, while the
    // record has 2 + 4 = 6. The piece of Z is left out.
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"5/2:A:2:O1_P1/6;"}));
    CStringArrayObject* record = static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead())->m_pRecord.get();
    // This column is 1 for an oricon and 0 for a carton, as the first test shows.
    EXPECT_EQ(Col(record, 27), "1");
    EXPECT_EQ(ShortageRows(), (std::vector<std::string>{"007,A,7,1,2,0", "007,B,9,1,4,0", "007,Z,7,0,0,0"}));
}

TEST_F(ShortageTest, RequestsArrivingBeforeTheShortageWaitAndARunEndForgetsIt) {
    jm->m_bKVTKarikonJob = 1;
    // The carton comes before the batch is offered, so there is no shortage to split it against
    // yet and its request is parked.
    Arrive(Carton("Q", 2));
    EXPECT_EQ(jm->m_listParkedRequests.GetCount(), 1);
    OfferBatch({"Q,5,1"});
    // Loading the shortage also works off the parked requests, without another arrival: the 2
    // pieces go to the loose row of 5.
    EXPECT_TRUE(jm->m_listParkedRequests.IsEmpty());
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"0/2:Q:2:C1_P1/2;"}));
    jm->ClearShortageData();
    EXPECT_EQ(jm->m_bShortageLoaded, 0);
    EXPECT_TRUE(jm->m_readerShortage.GetRecordList().IsEmpty());
}

TEST_F(ShortageTest, WithAReserveTargetRequestsWaitUntilTheKariokiAreaReserved) {
    auto* karioki = Add(new CGLKarioki, "KARIOKI_1");
    jm->AddControlLink1("TargetDeviceConnect1", karioki);
    jm->m_nKVTReserveTarget = 1;
    OfferBatch({"Q,5,1", "Q,6,6"});
    Arrive(Carton("Q", 11));
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    // The loose pieces were allocated first, as C1_P1 shows, yet the case stands in front of them
    // in the waiting list.
    EXPECT_EQ(Requests(jm->m_listReserveWaiting), (std::vector<std::string>{"4/2:Q:6:C1_P2/6;", "0/2:Q:5:C1_P1/5;"}));
    // The case request needs a case generator for its size: it waits; the loose pieces are reserved.
    jm->ProcessReserveWaiting();
    // The case at the head cannot be reserved, but it does not hold up the request behind it.
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"0/2:Q:5:C1_P1/5;"}));
    EXPECT_EQ(jm->m_listReserveWaiting.GetCount(), 1);
    // A plain element is enough here: what lets the case through is having something linked on
    // "TargetDeviceConnect3".
    auto* generator = Add(new CGLElement, "CASE_GENERATOR");
    jm->AddControlLink1("TargetDeviceConnect3", generator);
    jm->ProcessReserveWaiting();
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"0/2:Q:5:C1_P1/5;", "4/2:Q:6:C1_P2/6;"}));
    EXPECT_TRUE(jm->m_listReserveWaiting.IsEmpty());
    jm->RemoveControlLink1(karioki);
    jm->RemoveControlLink1(generator);
}

TEST_F(ShortageTest, UnderBatchControlReservationsWaitForTheBatchStart) {
    auto* karioki = Add(new CGLKarioki, "KARIOKI_1");
    jm->AddControlLink1("TargetDeviceConnect1", karioki);
    jm->m_nKVTReserveTarget = 1;
    OfferBatch({"Q,5,1"});
    Arrive(Carton("Q", 5));
    // The request is already waiting when the batch operator is linked below, so it is the step
    // and not the arrival that is tested.
    ASSERT_EQ(Requests(jm->m_listReserveWaiting), (std::vector<std::string>{"0/2:Q:5:C1_P1/5;"}));

    auto* op = new CGLBatchOperator;
    op->Init();
    Add(op, "BO");
    op->AddControlLink1("ControlConnect1", jm);
    // Linked from both sides, and both links are removed again at the end of the test.
    jm->AddControlLink2("ControlConnect1", op);
    ASSERT_FALSE(jm->m_bBatchActive);
    // UpdateStep works off the waiting list by itself, where the test above calls
    // ProcessReserveWaiting directly. Linked to an operator and with no active batch, it must
    // leave the list alone.
    jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(jm->m_listReserveWaiting.GetCount(), 1) << "no reservation before the batch has started";
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());

    jm->ActivateBatch();
    // The same step with the batch active reserves the 5 pieces and moves the request to the job
    // list.
    jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(jm->m_listReserveWaiting.IsEmpty());
    EXPECT_EQ(Requests(jm->m_listJobRequests), (std::vector<std::string>{"0/2:Q:5:C1_P1/5;"}));
    jm->RemoveControlLink1(karioki);
    jm->RemoveControlLink2(op);
    op->RemoveControlLink1(jm);
}

}  // namespace
