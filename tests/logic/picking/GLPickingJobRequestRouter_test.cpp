// The picking job request router: flag strings, a batch split into destinations, the hand-over
// with the folding containers, batches that wait, completion, the record and the sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/GLPickingJobRequestRouter.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PatternSelectPage1.h"

namespace {

using Router = CGLPickingJobRequestRouter;

CStringList Texts(std::initializer_list<const char*> texts) {
    CStringList list(10);
    for (const char* t : texts) list.AddTail(t);
    return list;
}

// A picking-replenishment manager serving the areas it is given.
class ServingManager : public CGLPickingHojyuuJM {
public:
    // Plain pointers are kept, so the texts must outlive the manager; the tests pass literals.
    std::vector<const char*> areas;
    void GetWorkingAreas(CStringList& out) override {
        for (const char* a : areas) out.AddTail(a);
    }
};

// The first column becomes the container's barcode, the third its shiwake code, and the last is
// the destination. The first part of the location is the area: D1 needs 02, D2 needs 01 and 02,
// and D3 needs 01 on both its lines.
const char* const kBatchLines =
    "B1,x,S1,02-01-01-01,D1\n"
    "B2,x,S2,01-02-01-01,D2\n"
    "B3,x,S3,02-05-01-01,D2\n"
    "B4,x,S4,01-03-01-01,D3\n"
    "B5,x,S5,01-04-02-01,D3\n";

// A document with a router and one linked manager, M1, which serves area 01. The members are
// initialised in the order they stand in: Add needs doc and numbers, and Manager needs a router to
// link to, so router and m1 must stay below them.
struct RouterModel : ::testing::Test {
    CHeadlessUiHost host;
    ScratchDir dir;
    CKorvexDoc doc;
    int numbers = 0;
    Router* router = Add(new Router, "YDQ_JOBREQUEST_ROUTER_00001");
    ServingManager* m1 = Manager("M1", "01", "7");

    template <class T>
    T* Add(T* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++numbers);
        doc.AddElement(e, TRUE);
        return e;
    }
    // The router finds its managers over this link. The job area turns into a flag at that
    // position in a destination's manager string: 7 gives 0000001.
    ServingManager* Manager(const char* name, const char* area, const char* jobArea) {
        auto* m = Add(new ServingManager, name);
        m->areas = {area};
        m->m_strJobArea = jobArea;
        router->AddControlLink1(Router::kRequestLinkName, m);
        return m;
    }
    // With an operator linked, the router holds requests back until a batch has started, and a
    // finished batch is reported to the operator. The two are linked in both directions.
    CGLBatchOperator* Operator() {
        auto* op = Add(new CGLBatchOperator, "BATCH_OPERATOR_00001");
        op->AddControlLink1("ControlConnect1", router);
        router->AddControlLink1("ControlConnect1", op);
        return op;
    }
    // The title matters because the router reads fields out of it: E3KL0107 gives 3, KL and the
    // pattern name 01.
    CString Batch(const char* title, const char* lines = kBatchLines) {
        std::ofstream(dir.file(title), std::ios::binary) << lines;
        return CString(dir.file(title).c_str());
    }
    // A request of a new requester of kind T (a picking cart unless told).
    template <class T = CGLPickingCart>
    T* Request(const char* cartName, int priority = 5) {
        auto* cart = Add(new T, cartName);
        router->RequestJob("", "", 1, cart);
        // RequestJob is given no priority, so it is set afterwards on the entry just added at the
        // tail.
        static_cast<CJobInfo*>(router->m_listJobRequests.GetTail())->m_nJobPriority = priority;
        return cart;
    }
    // An unknown key leaves the text empty, so it can be told from both delivery states.
    CString State(const char* key) {
        CString s;
        router->m_mapDeliverState.Lookup(key, s);
        return s;
    }
    static CString Entry(CMapStringToString& map, const char* key) {
        CString s;
        map.Lookup(key, s);
        return s;
    }
    std::vector<std::string> Destinations() {
        std::vector<std::string> keys;
        for (POSITION p = router->m_destinationList.GetHeadPosition(); p;)
            keys.push_back(router->m_destinationList.GetNext(p).str());
        return keys;
    }
    // A picking cart is itself a kind of CGLOricon, so carts have to be sifted out to leave the
    // containers.
    std::vector<CGLOricon*> Containers() {
        std::vector<CGLOricon*> found;
        for (POSITION p = doc.GetModelList().GetHeadPosition(); p;) {
            auto* e = static_cast<CGLElement*>(doc.GetModelList().GetNext(p));
            auto* o = DynamicDownCast<CGLOricon>(e);
            if (o && !DynamicDownCast<CGLPickingCart>(e)) found.push_back(o);
        }
        return found;
    }
    // Gives 1 when a request was handed to a manager and 0 when none could be.
    int Step() { return router->UpdateStep(0.1f, FALSE, nullptr); }
};

} // namespace

TEST(PickingRouterFlags, FlagStringsAreBuiltAndCompared) {
    // Character n, counted from 1, is 1 when area n is listed, and the string ends at the highest
    // area: 02 and 05 give 01001. Zero, negative numbers and texts that are not numbers add
    // nothing, and an area given twice counts once. The minus sign written as bytes stands in a
    // literal of its own because the hex escape would otherwise take in the digit 2.
    struct Case {
        std::initializer_list<const char*> texts;
        const char* flags;
    } cases[] = {
        {{"02", "05"}, "01001"}, {{"03", "1"}, "101"}, {{"0", "\xE2\x88\x92" "2", "x"}, ""},
        {{"-2", "0"}, ""},       {{"1", "01"}, "1"},   {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Router::MakeFlagString(Texts(c.texts)), c.flags);
    // Flags 2 and 5 share nothing with flag 3, but they share flag 2 with 0100. The two strings
    // may differ in length.
    EXPECT_FALSE(Router::FlagStringsOverlap("01001", "001"));
    EXPECT_TRUE(Router::FlagStringsOverlap("01001", "0100"));
    EXPECT_FALSE(Router::FlagStringsOverlap("", "1"));
    EXPECT_FALSE(Router::FlagStringsOverlap("101", "01"));  // areas 01 and 03 against area 02
    EXPECT_TRUE(Router::HasSingleFlag("00100"));
    EXPECT_FALSE(Router::HasSingleFlag("101"));
    EXPECT_FALSE(Router::HasSingleFlag(""));
}

TEST_F(RouterModel, ABatchIsSplitIntoDestinationsWithTheirAreasAndManagers) {
    const CString path = Batch("E3KL0107.csv");
    // The title field and the pattern name come from the file name, not from the x and the empty
    // text passed here.
    ASSERT_EQ(router->ParseCommandCode("x", path, "", "07"), 1);
    EXPECT_EQ(router->m_strTitleField1, "3");
    EXPECT_EQ(router->m_strPatternName, "01");
    EXPECT_EQ(router->m_pPatternInfo, nullptr);
    EXPECT_EQ(router->m_bBatchStarted, 1);
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"D1", "D2", "D3"}));
    const char* areas[] = {"01", "11", "1"};
    // M1 serves area 01 and has job area 7. D1 needs only area 02, which nobody serves, so its
    // string is empty; D2 and D3 have a 1 in seventh place.
    const char* managers[] = {"", "0000001", "0000001"};
    const char* keys[] = {"D1", "D2", "D3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Entry(router->m_mapDestinationAreas, keys[i]), areas[i]) << keys[i];
        EXPECT_EQ(Entry(router->m_mapDestinationManagers, keys[i]), managers[i]) << keys[i];
        EXPECT_EQ(State(keys[i]), "NOT DELIVER") << keys[i];
    }
    EXPECT_EQ(Entry(router->m_mapManagerAreas, "M1"), "1");
    // In the start mode the first destination in list order that shares an area wins: D1's 01 has
    // nothing in common with M1's 1, D2's 11 does. Single-area mode passes over D2 for D3, whose
    // only area is M1's.
    EXPECT_EQ(router->SelectDestination("M1"), "D2");
    router->m_nAssignMode = Router::kSingleAreaFirst;
    EXPECT_EQ(router->SelectDestination("M1"), "D3");
    // Without a single-area destination the last overlapping one is taken.
    router->m_mapDeliverState.SetAt("D3", "DELIVER");
    EXPECT_EQ(router->SelectDestination("M1"), "D2");
    // A mode without a rule of its own selects nothing.
    router->m_nAssignMode = 2;
    EXPECT_EQ(router->SelectDestination("M1"), "");
}

// A batch file the batch operator names relative to the model is read beside the model, not in
// the folder the program was started from.
TEST_F(RouterModel, ABatchNamedRelativeToTheModelIsReadBesideIt) {
    // Only the path name counts, and no model file is written. It has to be set before the batch
    // is parsed.
    doc.SetPathName(dir.file("model.emu").c_str());
    std::filesystem::create_directories(dir.path() / "lots");
    std::ofstream(dir.file("lots/E3KL0107.csv"), std::ios::binary) << kBatchLines;
    ASSERT_EQ(router->ParseCommandCode("x", "lots\\E3KL0107.csv", "", "07"), 1);
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"D1", "D2", "D3"}));
}

TEST_F(RouterModel, TheFirstRequestTakesTheDestinationsContainersIntoItsCart) {
    router->SetAddPriorityLevel(2);
    router->m_bShowShortageColor = 1;
    router->SetColor2(0.7f, 0.6f, 0.5f);
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    ServingManager* m2 = Manager("M2", "05", "8");
    router->LoadBatch(router->m_strBatchFile);  // the new manager's areas join the batch
    CGLPickingCart* cart = Request("CART_1");

    EXPECT_EQ(Step(), 1);
    ASSERT_EQ(m1->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(m1->m_listJobRequests.GetHead())->m_nJobPriority, 7);
    // D2 is the first destination with an area of M1. The cart gets its name as barcode, its
    // manager string as bunki code and its area string as work flags.
    EXPECT_EQ(State("D2"), "DELIVER");
    EXPECT_EQ(cart->GetBarcode(), "D2");
    EXPECT_EQ(cart->GetBunkiCode(), "0000001");
    EXPECT_EQ(cart->GetWorkFlags(), "11");
    std::vector<CGLOricon*> made = Containers();
    // One container is made for each of D2's two lines, B2 and B3.
    ASSERT_EQ(made.size(), 2u);
    const char* barcodes[] = {"B2", "B3"};
    for (int i = 0; i < 2; ++i) {
        CGLOricon* o = made[size_t(i)];
        EXPECT_EQ(o->GetName().Left(7), "ORICON_");
        EXPECT_EQ(o->GetName().GetLength(), 12);
        EXPECT_EQ(o->GetBarcode(), barcodes[i]);
        EXPECT_EQ(o->GetParent(), cart);
        EXPECT_EQ(o->GetShowPendingInRed(), 1);
        EXPECT_EQ(o->GetShowMarkInBlue(), 0);
        EXPECT_FLOAT_EQ(o->GetLength(), router->GetLength());
        EXPECT_FLOAT_EQ(o->GetColor1Green(), 0.1f);
        EXPECT_FLOAT_EQ(o->GetColor2Red(), 0.7f);
    }
    EXPECT_EQ(made[0]->GetShiwakeCode(), "S2");
    EXPECT_EQ(made[1]->GetShiwakeCode(), "S3");

    // M1 is busy now; M2 serves area 05, which no destination needs: it is excluded, the request waits.
    Request("CART_2");
    // A manager that still holds a request is passed over unless routing is forced. A manager for
    // which no destination is found goes onto the excluded list.
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(router->m_mapExcludedNames.Find("M2"));
    EXPECT_EQ(router->m_listJobRequests.GetCount(), 1);
    EXPECT_TRUE(m2->m_listJobRequests.IsEmpty());
    // A new batch lifts the exclusions.
    router->LoadBatch(router->m_strBatchFile);
    EXPECT_FALSE(router->m_mapExcludedNames.Find("M2"));
}

TEST_F(RouterModel, TheRequestersCartOrContainerKeepsTheDestinationsAreaFlags) {
    // D1 needs area 02 only, D2 areas 01 and 02: M1 (area 01) is given D2, M2 (area 02) D1.
    router->SetForceRoutingMode(1);
    Manager("M2", "02", "8");
    const CString path = Batch("E3KL0107.csv");
    ASSERT_EQ(router->ParseCommandCode("3", path, "01", "07"), 1);
    struct Case {
        const char* requester;
        std::function<CGLOricon*(RouterModel&, const char*)> request;
    } cases[] = {
        {"CART_1", [](RouterModel& m, const char* n) { return m.Request<CGLPickingCart>(n); }},
        {"ORICON_BOX_00001", [](RouterModel& m, const char* n) { return m.Request<CGLOricon>(n); }},
    };
    for (const Case& c : cases) {
        // Each kind of requester starts from a freshly loaded batch. A manager may still hold the
        // request of the round before, which is why routing is forced above.
        router->LoadBatch(path);
        CGLOricon* requester = c.request(*this, c.requester);
        requester->SetWorkFlags("stale");
        ASSERT_EQ(Step(), 1) << c.requester;
        const CString destination = requester->GetBarcode();
        // The test does not fix which manager is chosen, so it accepts both destinations and
        // compares with the strings of the one it got: 01 for D1, 11 for D2.
        EXPECT_TRUE(destination == "D1" || destination == "D2") << destination.str();
        EXPECT_EQ(requester->GetWorkFlags(), destination == "D1" ? "01" : "11") << c.requester;
        EXPECT_EQ(requester->GetBunkiCode(), Entry(router->m_mapDestinationManagers, destination.c_str()));
    }
}

TEST_F(RouterModel, InSingleAreaModeTheSingleAreaDestinationGoesFirst) {
    router->m_nAssignMode = Router::kSingleAreaFirst;
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    CGLPickingCart* cart = Request("CART_1");
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(cart->GetBarcode(), "D3");
    EXPECT_EQ(Containers().size(), 2u);  // B4 and B5
}

TEST_F(RouterModel, WithEveryDestinationDeliveredTheRequestsWait) {
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    router->SetForceRoutingMode(1);  // M1 stays a candidate while it holds requests
    Request("CART_1");
    Request("CART_2");
    Request("CART_3");
    // D2 goes out in the first step and D3 in the second. D1 is still undelivered, but M1 cannot
    // serve it, so the third request stays with the router.
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Step(), 0);  // D1's area 02 is nobody's
    EXPECT_EQ(router->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(m1->m_listJobRequests.GetCount(), 2);
    EXPECT_TRUE(router->m_mapExcludedNames.Find("M1"));
}

TEST_F(RouterModel, ACartThatIsNotInTheModelGetsNoContainersButTheRequestGoesOn) {
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    // There is no cart to fill, so no container is made, yet D2 is marked as delivered like any
    // other hand-over.
    router->RequestJob("", "", 1, nullptr);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(m1->m_listJobRequests.GetCount(), 1);
    EXPECT_TRUE(Containers().empty());
    EXPECT_EQ(State("D2"), "DELIVER");
}

TEST_F(RouterModel, BatchesWaitForTheRouterAndTheFilterRefusesOthers) {
    CGLBatchOperator* op = Operator();
    Request("CART_1");
    EXPECT_EQ(Step(), 0);  // an operator is linked and no batch has started
    EXPECT_TRUE(m1->m_listJobRequests.IsEmpty());

    const CString first = Batch("E3KL0107.csv");
    const CString second = Batch("E4KL0107.csv", "C1,x,S1,01-01-01-01,E1\n");
    // The operator holds the second batch as waiting; when the router starts it, this entry has to
    // turn to running.
    auto* waiting = new CGLBatchOperatorInfo(second, "4", "KL", "01", "07");
    waiting->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    op->AddBatch(waiting);
    ASSERT_EQ(router->ParseCommandCode("3", first, "01", "07"), 1);
    // A router with a batch in hand queues the next one and returns 0, and the destinations of the
    // running batch stay as they are.
    EXPECT_EQ(router->ParseCommandCode("4", second, "01", "07"), 0);
    EXPECT_EQ(router->m_pendingBatches.GetCount(), 1);
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"D1", "D2", "D3"}));

    // The same file name in another folder does not release the batch: the whole path has to
    // match.
    router->OnMessageHook("elsewhere\\E3KL0107.csv");
    EXPECT_EQ(router->m_strBatchFile, first);
    router->OnMessageHook(first);
    EXPECT_EQ(router->m_strBatchFile, second);
    EXPECT_TRUE(router->m_pendingBatches.IsEmpty());
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"E1"}));
    EXPECT_EQ(waiting->m_nStatus, CGLBatchOperatorInfo::kRunning);  // the operator heard of it
    // The request made before any batch started has waited through all this and now goes out for
    // E1, which needs area 01.
    EXPECT_EQ(Step(), 1);

    Router filtered;
    // The filter is compared with the last argument, not with the title, which ends in 07 in both
    // calls. A refused batch is not queued either.
    filtered.m_strBatchFilter = "T9";
    EXPECT_EQ(filtered.ParseCommandCode("3", first, "01", "07"), 0);
    EXPECT_EQ(filtered.m_strBatchFile, "");
    EXPECT_TRUE(filtered.m_pendingBatches.IsEmpty());
    EXPECT_EQ(filtered.ParseCommandCode("3", first, "01", "T9"), 1);
}

TEST_F(RouterModel, TheLastCompletedDestinationFinishesTheBatchOnce) {
    CGLBatchOperator* op = Operator();
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    // Destinations may finish in any order. An unknown name such as D9 gives 0 and does not count;
    // the batch is finished with the last of D1, D2 and D3.
    EXPECT_EQ(router->ReportDestinationComplete("D3"), 1);
    EXPECT_EQ(router->ReportDestinationComplete("D9"), 0);
    EXPECT_EQ(router->ReportDestinationComplete("D1"), 1);
    EXPECT_TRUE(op->GetFourKeyRequests().empty());
    EXPECT_EQ(router->m_bBatchComplete, 0);
    EXPECT_EQ(router->ReportDestinationComplete("D2"), 1);
    ASSERT_EQ(op->GetFourKeyRequests().size(), 1u);
    const CGLBatchOperator::FourKeyRequest& r = op->GetFourKeyRequests()[0];
    EXPECT_EQ(r.batchId + "|" + r.workingArea + "|" + r.workType + "|" + r.batchProcessId + "|" + r.deviceName,
              "3|KL|01|07|YDQ_JOBREQUEST_ROUTER_00001");
    EXPECT_EQ(router->m_bBatchComplete, 1);
    // D2 has been reported already, so a second report gives 0 like an unknown name and sends the
    // operator no second request.
    EXPECT_EQ(router->ReportDestinationComplete("D2"), 0);
    EXPECT_EQ(op->GetFourKeyRequests().size(), 1u);
}

TEST_F(RouterModel, TheManagersBranchReportReachesTheRouterAndNoOperatorIsNeeded) {
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    // The manager needs a link of its own back to the router; the one made in Manager leads the
    // other way.
    m1->AddControlLink1(Router::kRequestLinkName, router);
    for (const char* key : {"D2", "D1", "D3"}) m1->ReportBranchComplete(key);
    EXPECT_TRUE(router->m_destinationList.IsEmpty());
    EXPECT_EQ(router->m_bBatchComplete, 1);
    // Released without an operator: the next batch starts all the same.
    const CString next = Batch("E5KL0107.csv", "C1,x,S1,01-01-01-01,E1\n");
    // A completed batch still occupies the router: the next one is queued, with 0 as the result,
    // until the message naming the current file frees it.
    EXPECT_EQ(router->ParseCommandCode("5", next, "01", "07"), 0);
    router->OnMessageHook(router->m_strBatchFile);
    EXPECT_EQ(router->m_strBatchFile, next);
}

TEST_F(RouterModel, TheRecordKeepsABatchInTheMiddleAndOlderVersionsStopEarly) {
    // A router of its own: the model's links would be written with it.
    Router standalone;
    // Hides the fixture's router, so the lines below work on the standalone one.
    Router* router = &standalone;
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    EXPECT_EQ(router->ParseCommandCode("4", "d\\E4KL0107.csv", "01", "07"), 0);
    router->m_mapDeliverState.SetAt("D2", "DELIVER");
    auto* pattern = new CPickingPatternInfo;
    pattern->SetName("01");
    router->m_pPatternInfo = pattern;
    router->m_nAssignMode = 1;
    router->m_bShowReplenishedColor = 1;
    router->m_strBatchFilter = "07";
    router->m_columnMap[27] = 3;
    CArchive out;
    router->Serialize(out);

    Router back;
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_EQ(back.m_strBatchFile, router->m_strBatchFile);
    EXPECT_EQ(back.m_pendingBatches.GetCount(), 1);
    EXPECT_EQ(back.m_batchReader.GetRecordCount(), 5);
    ASSERT_NE(back.m_pPatternInfo, nullptr);
    EXPECT_EQ(back.m_pPatternInfo->GetName(), "01");
    EXPECT_EQ(back.m_columnMap[27], 3);
    CArchive again;
    back.Serialize(again);
    // Equal bytes also cover fields that have no check of their own above, among them the delivery
    // state set for D2.
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    // Version 4: no area maps, mode, manager map, pattern or column map.
    Router plain;
    CArchive v4;
    // The qualified call writes the base class part only. Its bytes are copied here, before more
    // is added, because the schema 1 check below needs them alone.
    plain.CGLJobRequestRouter::Serialize(v4);
    const std::vector<uint8_t> baseBytes = v4.GetBuffer();
    CStringList keys = Texts({"D1"}), pending = Texts({"p\\E9KL0107.csv"});
    CMapStringToString states(10), spare(10);
    states.SetAt("D1", "NOT DELIVER");
    CMapStringToOb objects(10);
    CBatchFileReader reader;
    // The order must be the one the loader reads: version, title field, batch file, pattern name
    // and two numbers, then the destination list, three maps, the batch reader, two switches, the
    // waiting batches and the filter.
    v4 << int32_t(4) << CString("9") << CString("b\\E9KL0107.csv") << CString("01") << int32_t(1) << int32_t(0);
    SerializeStringList(v4, keys);
    SerializeStringToStringMap(v4, states);
    SerializeStringToStringMap(v4, spare);
    SerializeStringToObMap(v4, objects);
    reader.Serialize(v4);
    v4 << int32_t(1) << int32_t(1);
    SerializeStringList(v4, pending);
    v4 << CString("T9");
    Router old;
    // These members are filled before loading because version 4 does not carry them; the checks
    // below show that the load leaves them as they were.
    old.m_nAssignMode = 1;
    old.m_mapDestinationManagers.SetAt("K", "1");
    old.m_mapDestinationAreas.SetAt("K", "1");
    old.m_pPatternInfo = new CPickingPatternInfo;
    old.m_columnMap[0] = 9;
    CArchive v4in(v4.GetBuffer());
    old.Serialize(v4in);
    EXPECT_EQ(old.m_strBatchFile, "b\\E9KL0107.csv");
    EXPECT_EQ(old.m_strBatchFilter, "T9");
    EXPECT_EQ(old.m_bShowShortageColor, 1);
    EXPECT_EQ(old.m_pendingBatches.GetHead(), "p\\E9KL0107.csv");
    EXPECT_EQ(old.m_destinationList.GetHead(), "D1");
    EXPECT_EQ(old.m_nAssignMode, 1);
    EXPECT_EQ(Entry(old.m_mapDestinationManagers, "K"), "1");
    EXPECT_EQ(Entry(old.m_mapDestinationAreas, "K"), "1");
    EXPECT_NE(old.m_pPatternInfo, nullptr);
    EXPECT_EQ(old.m_columnMap[0], 9);

    // Object schema 1: the router's part only.
    Router first;
    // The archive ends after the base class part, so the load has to stop there and leave this
    // name alone.
    first.m_strBatchFile = "kept";
    CArchive schema1(baseBytes);
    schema1.SetObjectSchema(1);
    first.Serialize(schema1);
    EXPECT_EQ(first.m_strBatchFile, "kept");
}

TEST_F(RouterModel, ResetEmptiesTheBatchButKeepsTheSettings) {
    router->m_nAssignMode = 1;
    router->m_strBatchFilter = "07";
    ASSERT_EQ(router->ParseCommandCode("3", Batch("E3KL0107.csv"), "01", "07"), 1);
    Request("CART_1");
    // Reset drops the batch file, the destinations, the requests and the records. D2's manager
    // string and the started flag stay, so neither of them shows that a batch is loaded.
    EXPECT_EQ(router->Reset(), 1);
    EXPECT_EQ(router->m_strBatchFile, "");
    EXPECT_TRUE(router->m_destinationList.IsEmpty());
    EXPECT_TRUE(router->m_listJobRequests.IsEmpty());
    EXPECT_EQ(router->m_batchReader.GetRecordCount(), 0);
    EXPECT_EQ(Entry(router->m_mapDestinationManagers, "D2"), "0000001");
    EXPECT_EQ(router->m_nAssignMode, 1);
    EXPECT_EQ(router->m_strBatchFilter, "07");
    EXPECT_EQ(router->m_strTitleField1, "3");
    EXPECT_EQ(router->m_bBatchStarted, 1);
}

TEST_F(RouterModel, TheSheetSetsTheModeAndTheColourSwitches) {
    EXPECT_FLOAT_EQ(router->GetColor1Green(), 0.1f);
    EXPECT_FLOAT_EQ(router->GetColor1Blue(), 0.4f);
    ASSERT_EQ(router->EditProperties(), 1);
    CGeneralDialog* sheet = router->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "JobRequest Router parameters");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], "批量处理ID比较");
    CPatternSelectPage1& page = sheet->m_patternSelectPage;
    EXPECT_EQ(page.m_strGroupCaption[2], "作业分配路径");
    // Finds a choice by its label, so the test does not depend on the order of the choices. A
    // label that is not found leaves the selection as it was.
    auto choose = [&page](int group, const char* text) {
        for (int c = 0; c < CPatternSelectPage1::kChoiceCount; ++c)
            if (page.m_strChoiceLabel[group][c] == text) page.m_nSelection[group] = c;
    };
    // Group 2 holds the assignment mode, where this label stands for mode 1; groups 0 and 1 are
    // the two colour switches.
    choose(2, "1区域TM1区域优先");
    choose(0, "做");
    choose(1, "做");
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(router->m_nAssignMode, 1);
    EXPECT_EQ(router->m_bShowShortageColor, 1);
    EXPECT_EQ(router->m_bShowReplenishedColor, 1);
    // Opening again while the sheet exists gives the same one back; no second sheet is made.
    EXPECT_EQ(router->EditProperties(), 1);
    EXPECT_EQ(router->GetPropertySheet(), sheet);
    router->DestroyProperties();
}
