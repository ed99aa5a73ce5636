// The shipping controller driven by an order scheduler: order lines become per-device job queues
// (single and double jobs), stock-checked groups are released together, the queues are handed out
// one job per device and step, and the scheduler hears when the last queue ran empty.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/DateTime.h"
#include "fw/ObListObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/GLShippingController.h"
#include "wms/InTrackScheduleInfo.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {

// A crane that keeps the jobs handed to it and reports the job state the test sets.
class JobCrane : public CGLCrane {
public:
    // AddJob moves each message in here and does not call the base class, so the crane owns the
    // job but does not start it. A test can read the job's values after the controller has let go
    // of it, in order of arrival.
    std::vector<std::unique_ptr<CMessage>> jobs;
    // The tests use 0 for a crane that may be given work. While 4 is set the controller leaves the
    // crane's jobs in their queue.
    int state = 0;
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    int GetJobState() override { return state; }
    bool IsSteppable() override { return false; }
};

// A temporary-placement area that holds the given quantity on one load with the given barcode.
class StockArea : public CGLKarioki {
public:
    std::vector<std::unique_ptr<CMessage>> jobs;
    int units = 0;
    CString barcode = "B7";
    // The three texts are ignored, so the area gives the same answer for every product, route and
    // destination. With units above zero it adds one entry such as "AREA,B7-00-00-00", and the
    // barcode in it comes back in the job the controller makes. With zero units the list stays
    // untouched.
    int CountStock(CString, CString, CString, CStringList* list) override {
        if (units > 0 && list) list->AddTail(GetName() + "," + barcode + "-00-00-00");
        return units;
    }
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    bool IsSteppable() override { return false; }
};

// A stock that keeps the jobs handed to it.
class JobStock : public CGLStock {
public:
    std::vector<std::unique_ptr<CMessage>> jobs;
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    bool IsSteppable() override { return false; }
};

// A shuttle warehouse that keeps the jobs handed to it.
class JobTrackSystem : public CGLLinearTrackSystem {
public:
    using CGLLinearTrackSystem::CGLLinearTrackSystem;
    std::vector<std::unique_ptr<CMessage>> jobs;
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    bool IsSteppable() override { return false; }
};

// A pallet holding a fixed number of every product.
class CountedPallet : public CGLPallet {
public:
    int units = 0;
    // Both arguments are ignored, so the product cannot set two pallets apart; in the stock checks
    // below only the route text and the units do.
    int SumChildProducts(CString, CString) override { return units; }
};

// The fixture drives the controller through two calls: ReadDataFile turns an order registered by
// Order() into queued messages, and Step() hands them out. Queue() and Queued() look at the state
// in between, and the recording devices show what arrived.
class ShippingOrdersTest : public ::testing::Test {
protected:
    // The controller has to exist before the helpers run, because Crane() and Area() append their
    // device to its first link list.
    void SetUp() override {
        host.SetKeyHeld(UiKey::Control, true);
        controller = Add(new CGLShippingController, "SHIPPING_CONTROLLER_00001");
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // Name and document are set before the element enters the document. The element comes back
    // with its own type, so a helper can go on with the setters of the derived class.
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    // The crane serves two banks counted from firstBank in warehouse numbers. With firstBank 3 it
    // covers banks 3 and 4, and a job for warehouse bank 4 carries 4 - 3 + 1 = 2, the crane's own
    // number.
    JobCrane* Crane(const char* name, const char* area, int firstBank) {
        auto* crane = Add(new JobCrane, name);
        crane->SetJobArea(area);
        crane->SetBankStartNumber(firstBank);
        crane->SetBankCount(2);
        controller->GetLinkList1().AddTail(crane);
        return crane;
    }
    StockArea* Area(const char* name, int units) {
        auto* area = Add(new StockArea, name);
        area->units = units;
        controller->GetLinkList1().AddTail(area);
        return area;
    }
    // Only the values that most tests share are filled in, with a quantity of one; a test
    // overrides the rest before it passes the line to Order(). The line is then held through the
    // order's list, and the test does not delete it.
    static COrderData* Line(const CString& location, const CString& option = "") {
        auto* line = new COrderData;
        line->SetLocation(location);
        line->SetOption(option);
        line->SetQuantity(1);
        return line;
    }
    // An order under the path (ID "O1" unless given) with one AWH section of the kind holding the
    // lines as list "L9".
    void Order(const char* path, const char* kind, std::vector<COrderData*> lines, const char* group = "",
               const char* id = "O1") {
        // The path serves as a key: ReadDataFile finds the order under it although no such file is
        // written. The ID comes back as "BatchID" of the jobs and the list name "L9" as "SeqID".
        auto* order = new COrderInfo(id, "shipment", "", "01");
        auto* section = new COrderSection("", "", "", "", kind);
        auto* list = new CObList;
        for (COrderData* line : lines) list->AddTail(line);
        auto* attr = new COrderListAttr("L9", "", "");
        attr->SetGroup(group);
        section->AddOrderList("L9", list, attr);
        order->m_listAWH.AddTail(section);
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test would run on without its order.
        ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo(path, order));
    }
    // A device without a queue yields the shared empty list, so a count of 0 does not tell a
    // missing queue from an empty one. Tests that care about the difference ask
    // GetDeviceQueues().Lookup themselves. The shared list must not be added to, as later calls
    // return it again.
    CObList& Queue(const char* device) {
        CObject* object = nullptr;
        static CObList none;
        if (!controller->GetDeviceQueues().Lookup(device, object)) return none;
        return static_cast<CObListObject*>(object)->m_objects;
    }
    // An index past the end gives null, so the tests assert the queue's count before they use the
    // result.
    CMessage* Queued(const char* device, int index) {
        POSITION pos = Queue(device).FindIndex(index);
        return pos ? static_cast<CMessage*>(Queue(device).GetAt(pos)) : nullptr;
    }
    // One step stands for one second. Step(30) therefore uses up a re-check interval of 30
    // exactly, and the check itself runs in the step after that.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) controller->DispatchQueues(1.0f);
    }
    // The search covers every box shown since the test began and matches part of a text, so it
    // cannot tell which of several reads brought the message up.
    bool Shown(const std::string& text) const {
        for (const MessageBoxRecord& box : host.MessageBoxes())
            if (std::string(box.text.c_str()).find(text) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order: the document goes first, while the UI host is still
    // installed, then the scope that refers to the host, then the host itself. Moving doc above
    // them would break that.
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLShippingController* controller = nullptr;
};

TEST_F(ShippingOrdersTest, AnOrderLineBecomesACraneJobWithTheLineAndListTexts) {
    JobCrane* crane = Crane("CRANE_00002", "AS1", 3);
    // A location reads area, bank, bay, level. Bank 4 on a crane that starts at bank 3 becomes its
    // own bank 2, while bay 5 and level 2 pass through unchanged.
    COrderData* line = Line("AS1-04-05-02", " Replenish ");
    line->SetOutput("IO_2");
    line->SetBarCode("B1");
    line->SetDestination("D1");
    line->SetAssortCode("S1");
    line->SetQuantity(12);
    line->SetTimerCount(45.0f);
    Order("orders\\o1.xml", "01", {line}, "GR");

    // The result is 1 as soon as the read has queued something, and -1 when the order produced no
    // job.
    EXPECT_EQ(controller->ReadDataFile("orders\\o1.xml"), 1);

    ASSERT_EQ(Queue("CRANE_00002").GetCount(), 1);
    CMessage* job = Queued("CRANE_00002", 0);
    // Crane jobs carry no command and are described by their message type; stocks and shuttle
    // warehouses get "SHIP_PALLET" instead.
    EXPECT_EQ(job->GetCommand(), "");
    EXPECT_EQ(job->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(job->GetInt("m_nPriority"), 0);
    EXPECT_EQ(job->GetInt("m_nCraneBankDestination"), 2);
    EXPECT_EQ(job->GetInt("m_nCraneBayDestination"), 5);
    EXPECT_EQ(job->GetInt("m_nCraneLevelDestination"), 2);
    EXPECT_EQ(job->GetString("BatchID"), "O1");
    EXPECT_EQ(job->GetString("SeqID"), "L9");
    EXPECT_EQ(job->GetString("m_strIOSecitionName"), "IO_2");
    EXPECT_EQ(job->GetString("m_strBarcode"), "B1");
    EXPECT_EQ(job->GetString("m_strPalletDestination"), "D1");
    EXPECT_EQ(job->GetString("m_strShiwakeCode"), "S1");
    EXPECT_EQ(job->GetInt("m_nDepalltizeCount"), 12);
    EXPECT_EQ(job->GetString("m_strGroup"), "GR");
    EXPECT_EQ(job->GetInt("m_nPurpose"), 4);
    EXPECT_FLOAT_EQ(float(job->GetFloat("m_fPowerOffTimer")), 45.0f);
    // Mode 3 marks a job with a single load; a job that pairs two lines carries 7.
    EXPECT_EQ(job->GetInt("m_nNyuSyukoMode"), 3);
    // The order has one line, so its first job is also its last and carries the batch flag.
    EXPECT_TRUE(job->GetBool("bBatchLast"));
    // Reading only fills the queues. A device receives nothing until DispatchQueues runs.
    EXPECT_TRUE(crane->jobs.empty());
}

TEST_F(ShippingOrdersTest, TheOptionTextGivesThePurpose) {
    Crane("CRANE_00002", "AS1", 1);
    const struct {
        const char* option;
        // The table covers blanks around the word, upper and lower case, an unknown word and no
        // word at all. The first two must not matter, and the last two must leave the job without
        // a purpose.
        int purpose;  // -1: none set
    } cases[] = {{" Picking ", 2}, {"REPLENISH", 4}, {"depalletize", 8}, {"other", -1}, {"", -1}};
    std::vector<COrderData*> lines;
    for (const auto& c : cases) lines.push_back(Line("AS1-01-01-01", c.option));
    Order("orders\\o1.xml", "01", lines);
    controller->ReadDataFile("orders\\o1.xml");
    ASSERT_EQ(Queue("CRANE_00002").GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CMessage* job = Queued("CRANE_00002", i);
        // For an unknown or empty option the value has to be absent, not zero, hence the test for
        // a null value object. The braceless if and else around the EXPECT macros work because
        // gtest guards them against a dangling else.
        if (cases[i].purpose < 0)
            EXPECT_EQ(job->GetValueObject("m_nPurpose"), nullptr) << cases[i].option;
        else
            EXPECT_EQ(job->GetInt("m_nPurpose"), cases[i].purpose) << cases[i].option;
        // Five lines make five single jobs, and only the fifth may close the batch.
        EXPECT_EQ(job->GetBool("bBatchLast"), i == 4);
    }
}

TEST_F(ShippingOrdersTest, TwoLoadsAJobPairTheLinesIntoDoubleJobs) {
    Crane("CRANE_00002", "AS1", 1);
    // The load count must be set before the order is read, because the pairing is already done
    // when the jobs enter the queue.
    controller->SetLoadsPerJob(2);
    std::vector<COrderData*> lines;
    // Line i gets bay i, exit IO_i and quantity 10 * i, so each value in a job shows which line it
    // came from. Odd lines are picking and even ones depalletize, which puts purpose 8 on the
    // second half of each pair.
    for (int i = 1; i <= 4; ++i) {
        COrderData* line = Line(CString(FormatString("AS1-02-%02d-03", i)), i % 2 ? "picking" : "depalletize");
        line->SetOutput(FormatString("IO_%d", i));
        line->SetQuantity(i * 10);
        lines.push_back(line);
    }
    Order("orders\\o1.xml", "01", lines);
    controller->ReadDataFile("orders\\o1.xml");

    ASSERT_EQ(Queue("CRANE_00002").GetCount(), 2);
    for (int j = 0; j < 2; ++j) {
        CMessage* job = Queued("CRANE_00002", j);
        const int first = 2 * j + 1, second = 2 * j + 2;
        EXPECT_EQ(job->GetInt("m_nNyuSyukoMode"), 7);
        EXPECT_EQ(job->GetInt("m_nMessageType2"), 6);
        EXPECT_EQ(job->GetInt("m_nCraneBayDestination"), first);
        EXPECT_EQ(job->GetInt("m_nCraneBankDestination2"), 2);
        EXPECT_EQ(job->GetInt("m_nCraneBayDestination2"), second);
        EXPECT_EQ(job->GetInt("m_nCraneLevelDestination2"), 3);
        EXPECT_EQ(job->GetString("m_strIOSecitionName2"), FormatString("IO_%d", second));
        EXPECT_EQ(job->GetInt("m_nDepalltizeCount2"), second * 10);
        EXPECT_EQ(job->GetInt("m_nPurpose2"), 8);
        EXPECT_EQ(job->GetString("SeqID2"), "L9");
        EXPECT_EQ(job->GetString("BatchID2"), "O1");
        // The flag belongs to the double job that contains the order's last line, so the first
        // pair must not carry it.
        EXPECT_EQ(job->GetBool("bBatchLast"), j == 1);
    }
}

TEST_F(ShippingOrdersTest, ThreeLinesAtTwoLoadsAJobLeaveTheLastOneSingle) {
    Crane("CRANE_00002", "AS1", 1);
    controller->SetLoadsPerJob(2);
    Order("orders\\o1.xml", "01", {Line("AS1-01-01-01"), Line("AS1-01-02-01"), Line("AS1-01-03-01")});
    controller->ReadDataFile("orders\\o1.xml");
    // Lines one and two fill a double job, mode 7. The third finds no partner and is still queued,
    // as a single job with mode 3, and it takes the batch flag with it.
    ASSERT_EQ(Queue("CRANE_00002").GetCount(), 2);
    EXPECT_EQ(Queued("CRANE_00002", 0)->GetInt("m_nNyuSyukoMode"), 7);
    EXPECT_FALSE(Queued("CRANE_00002", 0)->GetBool("bBatchLast"));
    EXPECT_EQ(Queued("CRANE_00002", 1)->GetInt("m_nNyuSyukoMode"), 3);
    EXPECT_TRUE(Queued("CRANE_00002", 1)->GetBool("bBatchLast"));
}

TEST_F(ShippingOrdersTest, AnOrderThatQueuesNothingIsFinishedAtOnce) {
    Crane("CRANE_00002", "AS1", 3);
    // No order is registered under this path, which gives the same -1 as an order whose lines
    // yield no job.
    EXPECT_EQ(controller->ReadDataFile("orders\\unknown.xml"), -1);
    // The location is one the crane does serve, so it is the section kind "05" that keeps the line
    // from becoming a job.
    Order("orders\\o1.xml", "05", {Line("AS1-03-01-01")});
    EXPECT_EQ(controller->ReadDataFile("orders\\o1.xml"), -1);
    EXPECT_TRUE(controller->AreQueuesEmpty());
}

TEST_F(ShippingOrdersTest, LinesNoDeviceServesAreShownAndSkipped) {
    Crane("CRANE_00002", "AS1", 3);
    Area("AREA", 0);
    // Kind "03" looks for its pallet by the shipping barcode, so the location stays empty. No
    // linked device holds a pallet "X", and the order ends with -1 and a message box.
    COrderData* unknownPallet = Line("");
    unknownPallet->SetShippingBarCode("X");
    Order("orders\\o3.xml", "03", {unknownPallet});
    EXPECT_EQ(controller->ReadDataFile("orders\\o3.xml"), -1);
    EXPECT_TRUE(Shown("与该ID(X)相同的托盘不存在。"));

    // Bank 5 lies beyond the crane's two banks; "AS2" names nothing; neither holds a comma.
    Order("orders\\o1.xml", "01", {Line("AS1-05-01-01"), Line("AS2-03-01-01"), Line("AS1-03-01-01")}, "", "O2");
    // Two of the three lines fail, yet the result is 1, because a bad line is skipped and the rest
    // of the order is still queued.
    EXPECT_EQ(controller->ReadDataFile("orders\\o1.xml"), 1);
    EXPECT_TRUE(Shown("该编号一致的自动立体仓库不存在。"));
    EXPECT_TRUE(Shown("Abnormal data"));
    EXPECT_EQ(Queue("CRANE_00002").GetCount(), 1);
}

TEST_F(ShippingOrdersTest, AnIdleCraneTakesOneJobAStepAndAQueueWithoutItsDeviceIsDropped) {
    JobCrane* crane = Crane("CRANE_00002", "AS1", 1);
    // While the crane reports 4, three steps must not take a job from its queue.
    crane->state = 4;
    Order("orders\\o1.xml", "01", {Line("AS1-01-01-01"), Line("AS1-01-02-01")});
    controller->ReadDataFile("orders\\o1.xml");
    auto orphan = std::make_unique<CMessage>();
    // The queue is keyed by name only, so a job can be queued for a device that does not exist.
    // The mismatch shows when the queue is dispatched: a message appears and the queue goes, along
    // with its job.
    controller->QueueJob("GONE", std::move(orphan));

    Step(3);
    EXPECT_TRUE(crane->jobs.empty());
    EXPECT_TRUE(Shown("该自动立体仓库编号一致的自动立体仓库不存在。"));
    EXPECT_EQ(Queue("GONE").GetCount(), 0);
    CObject* none = nullptr;
    // The count above would be 0 for an empty queue too; the failed lookup shows that the entry
    // itself has been removed.
    EXPECT_FALSE(controller->GetDeviceQueues().Lookup("GONE", none));

    crane->state = 0;
    // Each step hands over at most one job per device. The first step must bring bay 1, the
    // order's first line, and the second step the line that closes the batch.
    Step();
    ASSERT_EQ(crane->jobs.size(), 1u);
    EXPECT_EQ(crane->jobs[0]->GetInt("m_nCraneBayDestination"), 1);
    Step();
    ASSERT_EQ(crane->jobs.size(), 2u);
    EXPECT_TRUE(crane->jobs[1]->GetBool("bBatchLast"));
    EXPECT_TRUE(controller->AreQueuesEmpty());
}

// The last line of an order reaches the crane flagged last of its batch; the crane's start of the
// job passes the flag on to the pallet it fetches, and only to that one.
TEST_F(ShippingOrdersTest, TheCraneMarksThePalletOfTheOrdersLastLineLastOfItsBatch) {
    // A plain CGLCrane is needed here. JobCrane only stores its jobs, so the job would not start
    // and no pallet would be marked.
    auto* crane = Add(new CGLCrane, "CRANE_00002");
    crane->SetJobArea("AS1");
    crane->SetBankStartNumber(1);
    // Bay and level counts come before UpdateRackLayout, and the pallets are stored only after it,
    // at bays 1 and 2 of level 1.
    crane->SetBayCount(5);
    crane->SetLevelCount(3);
    crane->UpdateRackLayout();
    controller->GetLinkList1().AddTail(crane);
    auto* section = Add(new CGLIOSection2, "IO_2");
    section->SetMode(1);
    ASSERT_EQ(crane->AddIOSection(section), 1);
    CGLPallet* pallets[2] = {};
    for (int i = 0; i < 2; ++i) {
        pallets[i] = Add(new CGLPallet, i ? "PB" : "PA");
        // Pallet i lies where order line i points: PA at AS1-01-01-01 and PB at AS1-01-02-01.
        pallets[i]->SetBankBayLevel(1, i + 1, 1);
        ASSERT_EQ(crane->AddPalletToRack1(pallets[i]), 1);
    }
    COrderData* lines[2] = {Line("AS1-01-01-01"), Line("AS1-01-02-01")};
    for (COrderData* line : lines) line->SetOutput("IO_2");
    Order("orders\\o1.xml", "01", {lines[0], lines[1]});
    ASSERT_EQ(controller->ReadDataFile("orders\\o1.xml"), 1);

    for (int i = 0; i < 2; ++i) {
        Step();
        ASSERT_EQ(crane->GetWorkList().GetCount(), 1) << i;
        // The dispatch only puts the job on the crane's work list; this short step makes the crane
        // begin it. State 13 confirms the start, which is the moment the flag reaches the pallet.
        crane->UpdateStep(0.0625f, FALSE, nullptr);
        ASSERT_EQ(crane->GetJobState(), 13) << i;
        EXPECT_EQ(pallets[i]->IsBatchLast(), i == 1) << i;
        crane->Reset();  // frees the crane for the next job
    }
    // Asked again after the second job, since starting that one must not mark the pallet of the
    // first.
    EXPECT_EQ(pallets[0]->IsBatchLast(), 0);
}

TEST_F(ShippingOrdersTest, AStockCheckWaitsUntilTheLinkedDevicesHoldEnoughThenReleasesAllItsJobs) {
    StockArea* first = Area("AREA", 6);
    // A barcode of its own lets the test tell the first area's job from the second one's, which
    // keeps the default "B7".
    first->barcode = "B6";
    StockArea* second = Area("AREA2", 3);
    COrderData* line = Line("");
    line->SetProductID("P");
    line->SetRoute("R");
    line->SetDestination("D");
    line->SetQuantity(10);
    Order("orders\\o2.xml", "02", {line});
    EXPECT_EQ(controller->ReadDataFile("orders\\o2.xml"), 1);
    // A stock check is itself a queued message, filed under the controller's own name until it
    // succeeds.
    ASSERT_EQ(Queue("SHIPPING_CONTROLLER_00001").GetCount(), 1);

    Step();  // the first check fails: 9 of 10
    EXPECT_FLOAT_EQ(float(Queued("SHIPPING_CONTROLLER_00001", 0)->GetFloat("m_fCheakInterval")), 30.0f);
    // The total is now 6 + 4 = 10, but a change in stock does not cut the wait short. The check
    // looks again only after the interval has run out.
    second->units = 4;
    Step(30);  // the re-check interval counts down to 0
    EXPECT_TRUE(first->jobs.empty());
    EXPECT_EQ(Queue("AREA").GetCount(), 0);
    Step();  // the check runs again and queues both jobs, which leave in the same step
    CObject* checks = nullptr;
    // A check that succeeds leaves no queue behind, and each area gets a job of its own because
    // neither holds ten units alone.
    EXPECT_FALSE(controller->GetDeviceQueues().Lookup("SHIPPING_CONTROLLER_00001", checks));
    ASSERT_EQ(first->jobs.size(), 1u);
    ASSERT_EQ(second->jobs.size(), 1u);
    EXPECT_EQ(first->jobs[0]->GetCommand(), "CHECKOUT_PALLET");
    EXPECT_EQ(first->jobs[0]->GetString("Barcode"), "B6");
    EXPECT_EQ(second->jobs[0]->GetString("Barcode"), "B7");
    EXPECT_EQ(second->jobs[0]->GetInt("m_nNyuSyukoMode"), 3);
    EXPECT_TRUE(controller->AreQueuesEmpty());
}

// A simulation master that keeps the run replaces the order file database and its lines while a
// stock check waits: the check goes on with what it read and releases once the stock is there.
TEST_F(ShippingOrdersTest, AWaitingStockCheckOutlivesAMasterThatKeepsTheRun) {
    StockArea* area = Area("AREA", 0);
    COrderData* line = Line("");
    line->SetProductID("P");
    line->SetRoute("R");
    line->SetDestination("D");
    line->SetQuantity(4);
    Order("orders\\o2.xml", "02", {line});
    ASSERT_EQ(controller->ReadDataFile("orders\\o2.xml"), 1);
    // The first check finds 0 of 4 and starts its wait, so the plan below is read in the middle of
    // a countdown.
    Step();  // nothing in stock yet
    ASSERT_EQ(Queue("SHIPPING_CONTROLLER_00001").GetCount(), 1);

    doc.SetPathName(dir.file("model.emu").c_str());
    // The plan names the master file without a folder, so model path, plan and master all lie in
    // the scratch folder. Both files must be written before the definition is read.
    std::ofstream(dir.file("products.xml"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProductMasterList><productMaster><product name=\"P1\"/>"
           "<data style=\"bara\"><size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><simulation/></data>"
           "</productMaster></ProductMasterList>\n";
    std::ofstream(dir.file("plan.xml"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SimulationMasterInfo><initialize reset=\"None\"/>"
           "<file type=\"master\" path=\"products.xml\"/></SimulationMasterInfo>\n";
    ASSERT_TRUE(doc.ReadSimulationDefinition(dir.file("plan.xml").c_str()));
    // The empty database shows that the order has gone, so the waiting check must not depend on
    // the order's own lines any more.
    ASSERT_EQ(doc.GetOrderFileDB()->GetOrderInfoCount(), 0);
    ASSERT_EQ(Queue("SHIPPING_CONTROLLER_00001").GetCount(), 1);

    Step(31);  // the re-check interval runs down; still short
    EXPECT_TRUE(area->jobs.empty());
    area->units = 4;
    // The previous check failed and set the interval anew. Thirty steps count it down and the
    // thirty-first finds 4 of 4.
    Step(31);
    ASSERT_EQ(area->jobs.size(), 1u);
    EXPECT_EQ(area->jobs[0]->GetCommand(), "CHECKOUT_PALLET");
    EXPECT_TRUE(controller->AreQueuesEmpty());
}

TEST_F(ShippingOrdersTest, TwoRoutesOfOneSectionAreCheckedApart) {
    Area("AREA", 5);
    auto line = [](const char* route) {
        COrderData* l = Line("");
        l->SetProductID("P");
        l->SetRoute(route);
        l->SetQuantity(5);
        return l;
    };
    // The two R1 lines are not neighbours and must still share a check; R2 gets its own. That
    // makes two checks for three lines.
    Order("orders\\o2.xml", "02", {line("R1"), line("R2"), line("R1")});
    controller->ReadDataFile("orders\\o2.xml");
    ASSERT_EQ(Queue("SHIPPING_CONTROLLER_00001").GetCount(), 2);
    int lines = 0;
    for (CObject* o : Queue("SHIPPING_CONTROLLER_00001")) {
        auto* check = static_cast<CMessage*>(o);
        EXPECT_EQ(check->GetCommand(), "CHECK_ZAIKO");
        // Summing the lists over both checks shows that the grouping neither loses a line nor
        // enters one twice.
        lines += static_cast<CObListObject*>(check->GetNamedObject("OrderList"))->m_objects.GetCount();
    }
    EXPECT_EQ(lines, 3);
}

TEST_F(ShippingOrdersTest, TheSchedulerHearsWhenTheLastQueueRanEmpty) {
    JobCrane* crane = Crane("CRANE_00002", "AS1", 1);
    auto* scheduler = Add(new CGLOrderScheduler, "XML_SCHEDULER_00003");
    // The link is made from both ends under the same name: the scheduler reaches the controller
    // through its first list, and the controller reaches back through its second one.
    scheduler->AddControlLink1("ControlConnect1", controller);
    controller->AddControlLink2("ControlConnect1", scheduler);
    Order("orders\\o1.xml", "01", {Line("AS1-01-01-01"), Line("AS1-01-02-01")});
    doc.SetStartDateTime(COleDateTime(1998, 1, 1, 8, 0, 0));
    doc.ResetClock();
    // The entry is due at the very time the clock starts from, so the order is read at the
    // beginning of the run.
    scheduler->AddScheduleEntry(COleDateTime(1998, 1, 1, 8, 0, 0), "orders\\o1.xml", controller->GetName());
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    doc.SetMaxStep(1.0);
    // OnStartStop switches the run on or off, so calling it on a running document would stop it.
    if (!doc.IsRunning()) doc.OnStartStop();
    // The loop ends as soon as both jobs have arrived. The bound of six ticks keeps a missing job
    // from hanging the test.
    for (int i = 0; i < 6 && crane->jobs.size() < 2; ++i) doc.Tick(0.0);
    ASSERT_EQ(crane->jobs.size(), 2u);
    ASSERT_NE(scheduler->GetEntry(controller->GetName(), 0), nullptr);
    EXPECT_EQ(scheduler->GetEntry(controller->GetName(), 0)->m_nState, CInTrackScheduleInfo::kFinished);
    EXPECT_EQ(crane->jobs[0]->GetInt("m_nMessageType"), 6);

    // The saved model keeps the finished entry and the controller's links.
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes()));
    auto* savedScheduler = dynamic_cast<CGLOrderScheduler*>(reopened.FindElementByName("XML_SCHEDULER_00003"));
    auto* savedController =
        dynamic_cast<CGLShippingController*>(reopened.FindElementByName("SHIPPING_CONTROLLER_00001"));
    ASSERT_NE(savedScheduler, nullptr);
    ASSERT_NE(savedController, nullptr);
    ASSERT_NE(savedScheduler->GetEntry("SHIPPING_CONTROLLER_00001", 0), nullptr);
    EXPECT_EQ(savedScheduler->GetEntry("SHIPPING_CONTROLLER_00001", 0)->m_nState, CInTrackScheduleInfo::kFinished);
    EXPECT_TRUE(savedController->IsDrivenByOrderScheduler());
    EXPECT_NE(savedController->FindLinkedElementByName("CRANE_00002"), nullptr);
    // TearDown closes only the fixture's document, so this second one has to be closed here.
    reopened.OnCloseDocument();
}

TEST_F(ShippingOrdersTest, TheCranesRacksAnswerStockChecksAndPalletLookUps) {
    JobCrane* crane = Crane("CRANE_00002", "AS1", 3);
    // P1 and P2 together hold exactly the 9 units ordered on route R, so both are needed. P3 has
    // 50 units but another route, and would cover the order alone if the route were ignored.
    const struct {
        int bank, bay, level, units;
        const char* route;
        const char* barcode;
    } pallets[] = {{3, 4, 1, 4, "R", "P1"}, {4, 6, 2, 5, "R", "P2"}, {3, 1, 1, 50, "OTHER", "P3"}};
    for (const auto& p : pallets) {
        auto* pallet = Add(new CountedPallet, p.barcode);
        pallet->units = p.units;
        pallet->SetRouteText(p.route);
        pallet->SetBarcode(p.barcode);
        int bank = p.bank - 2, bay = p.bay, level = p.level;  // the crane's own banks 1 and 2
        // No other call ties the pallet to its cell, so the cells expected below rest on this one.
        // It takes the crane's own numbers: warehouse bank 4 goes in as 2.
        ASSERT_TRUE(crane->GetLocationCode(pallet, &bank, &bay, &level)) << p.barcode;
    }
    COrderData* line = Line("");
    line->SetProductID("P");
    line->SetRoute("R");
    line->SetQuantity(9);
    Order("orders\\o2.xml", "02", {line});
    COrderData* byPallet = Line("");
    byPallet->SetShippingBarCode("P2");
    Order("orders\\o3.xml", "03", {byPallet}, "", "O3");

    EXPECT_EQ(controller->ReadDataFile("orders\\o2.xml"), 1);
    Step();  // 4 + 5 of route R: both pallets are fetched
    // The second order is read after the check has queued its two jobs, so its own job comes
    // third.
    EXPECT_EQ(controller->ReadDataFile("orders\\o3.xml"), 1);
    Step(3);
    ASSERT_EQ(crane->jobs.size(), 3u);
    std::vector<std::vector<int>> cells;
    for (const auto& job : crane->jobs) {
        EXPECT_EQ(job->GetInt("m_nMessageType"), 6);
        EXPECT_EQ(job->GetInt("m_nNyuSyukoMode"), 3);
        cells.push_back({job->GetInt("m_nCraneBankDestination"), job->GetInt("m_nCraneBayDestination"),
                         job->GetInt("m_nCraneLevelDestination")});
    }
    EXPECT_EQ(cells[0], (std::vector<int>{1, 4, 1}));
    EXPECT_EQ(cells[1], (std::vector<int>{2, 6, 2}));
    // Pallet P2 is fetched twice: the recording crane does not carry out the first job, so the
    // pallet is still in its rack when the barcode order looks for it. "BatchID" tells the two
    // jobs apart.
    EXPECT_EQ(cells[2], (std::vector<int>{2, 6, 2}));
    EXPECT_EQ(crane->jobs[2]->GetString("BatchID"), "O3");
}

TEST_F(ShippingOrdersTest, AStocksRacksAnswerStockChecksAndItGetsShipPalletJobs) {
    auto* stock = Add(new JobStock, "STOCK_00002");
    stock->SetWorkingArea("ST");
    controller->GetLinkList1().AddTail(stock);
    // The rack is set up by hand and not through Add(), so that its cells are built from the bay
    // and level counts before it enters the document.
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_00003", FALSE);
    rack->SetDocument(&doc);
    rack->SetBayCount(4);
    rack->SetLevelCount(2);
    rack->SetFirstBayNumber(1);
    rack->BuildCells();
    doc.AddElement(rack, TRUE);
    stock->AddMember(rack);
    rack->SetBank(7);
    // The pallet's own bank, bay and level are set to the same cell it is placed in. An ASSERT
    // that fails in here ends the lambda only, not the test.
    auto store = [&](const char* barcode, int bay, int level, int units) {
        auto* pallet = Add(new CountedPallet, barcode);
        pallet->units = units;
        pallet->SetRouteText("R");
        pallet->SetBarcode(barcode);
        pallet->SetBankBayLevel(7, bay, level);
        ASSERT_EQ(rack->PlaceLoadAt(pallet, bay, level, INT_MAX, INT_MAX), 1) << barcode;
    };
    // The order for 10 units needs 6 from S1 and 4 from S2.
    store("S1", 2, 1, 6);
    store("S2", 3, 2, 4);

    COrderData* line = Line("");
    line->SetProductID("P");
    line->SetRoute("R");
    line->SetQuantity(10);
    Order("orders\\o2.xml", "02", {line});
    COrderData* byPallet = Line("");
    byPallet->SetShippingBarCode("S2");
    Order("orders\\o3.xml", "03", {byPallet}, "", "O3");
    Order("orders\\o1.xml", "01", {Line("ST-08-01-01")}, "", "O4");  // bank 8: no rack

    EXPECT_EQ(controller->ReadDataFile("orders\\o2.xml"), 1);
    EXPECT_EQ(controller->ReadDataFile("orders\\o3.xml"), 1);
    EXPECT_EQ(controller->ReadDataFile("orders\\o1.xml"), -1);
    EXPECT_TRUE(Shown("该编号一致的自动立体仓库不存在。"));
    Step(4);
    ASSERT_EQ(stock->jobs.size(), 3u);
    std::vector<std::vector<int>> cells;
    for (const auto& job : stock->jobs) {
        EXPECT_EQ(job->GetCommand(), "SHIP_PALLET");
        cells.push_back({job->GetInt("Bank"), job->GetInt("Bay"), job->GetInt("Level")});
    }
    // The order line's job was queued first; the stock check's two follow.
    EXPECT_EQ(cells[0], (std::vector<int>{7, 3, 2}));
    EXPECT_EQ(stock->jobs[0]->GetString("BatchID"), "O3");
    // The stock's jobs keep the rack's bank number 7 as it stands, unlike crane jobs, which count
    // from the crane's first bank.
    EXPECT_EQ(cells[1], (std::vector<int>{7, 2, 1}));
    EXPECT_EQ(cells[2], (std::vector<int>{7, 3, 2}));
}

}  // namespace

// A pallet shipped by its barcode carries the name of what the first linked Brel crane holds at its
// cell, the crane asked in its own bank numbering.
TEST_F(ShippingOrdersTest, AShippedPalletCarriesTheWorkNameOfTheBrelCranesElementAtItsCell) {
    JobCrane* crane = Crane("CRANE_00002", "AS1", 3);
    auto* brel = Add(new CGLBrelMultiCrane, "BREL_00004");
    // Brel crane and crane start at the same warehouse bank. The pallet's bank 4 becomes 4 - 3 + 1
    // = 2 for the look-up, which finds WORK_A; asking with 4 would find the decoy WORK_B.
    brel->SetBankStartNumber(3);
    controller->GetLinkList1().AddTail(brel);
    auto* pallet = Add(new CountedPallet, "P2");
    pallet->SetBarcode("P2");
    int bank = 2, bay = 6, level = 2;  // the crane's own bank 2: bank 4 of the warehouse
    ASSERT_TRUE(crane->GetLocationCode(pallet, &bank, &bay, &level));
    // What the Brel crane stores at its bank 2, and a decoy at its bank 4 (the warehouse's number).
    auto* work = Add(new CGLPallet, "WORK_A");
    work->SetBankBayLevel(2, 6, 2);
    brel->GetRackSide(1).AddTail(work);
    auto* decoy = Add(new CGLPallet, "WORK_B");
    decoy->SetBankBayLevel(4, 6, 2);
    brel->GetRackSide(2).AddTail(decoy);

    COrderData* byPallet = Line("");
    byPallet->SetShippingBarCode("P2");
    Order("orders\\o3.xml", "03", {byPallet});
    EXPECT_EQ(controller->ReadDataFile("orders\\o3.xml"), 1);
    ASSERT_EQ(Queue("CRANE_00002").GetCount(), 1);
    EXPECT_EQ(Queued("CRANE_00002", 0)->GetString("m_strWorkName"), "WORK_A");

    // Nothing at the cell: no work name.
    brel->GetRackSide(1).RemoveAll();
    brel->GetRackSide(2).RemoveAll();
    COrderData* again = Line("");
    again->SetShippingBarCode("P2");
    // The same pallet is ordered again under a new path and ID. Nothing has been dispatched, so
    // the first job still heads the queue and the new one is at index 1.
    Order("orders\\o4.xml", "03", {again}, "", "O4");
    EXPECT_EQ(controller->ReadDataFile("orders\\o4.xml"), 1);
    ASSERT_EQ(Queue("CRANE_00002").GetCount(), 2);
    EXPECT_EQ(Queued("CRANE_00002", 1)->GetValueObject("m_strWorkName"), nullptr);
}

// A shuttle warehouse gets "SHIP_PALLET" jobs in its own bank numbering, one a step while the
// shuttle of the job's level is free.
TEST_F(ShippingOrdersTest, AShuttleWarehouseTakesShipPalletJobsOneAStepWhileItsLevelsShuttleIsFree) {
    auto* system = Add(new JobTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00003", 3, &doc), "SYSTEM_STREAMER_00003");
    system->SetJobArea("LT");
    // With bank 5 as the first one, LT-06 becomes bank 2 and LT-05 bank 1. Bay and level stay as
    // written.
    system->SetBankStartNumber(5);
    controller->GetLinkList1().AddTail(system);
    auto* track = Add(new CGLLinearTrack, "Linear_Track_1");
    ASSERT_TRUE(system->AttachLinearTrack(track));
    Order("orders\\o1.xml", "01", {Line("LT-06-03-01"), Line("LT-05-02-01")});
    EXPECT_EQ(controller->ReadDataFile("orders\\o1.xml"), 1);
    ASSERT_EQ(Queue("SYSTEM_STREAMER_00003").GetCount(), 2);
    const int expected[2][3] = {{2, 3, 1}, {1, 2, 1}};
    for (int i = 0; i < 2; ++i) {
        CMessage* job = Queued("SYSTEM_STREAMER_00003", i);
        EXPECT_EQ(job->GetCommand(), "SHIP_PALLET");
        EXPECT_EQ(job->GetInt("Bank"), expected[i][0]);
        EXPECT_EQ(job->GetInt("Bay"), expected[i][1]);
        EXPECT_EQ(job->GetInt("Level"), expected[i][2]);
        EXPECT_EQ(job->GetInt("m_nNyuSyukoMode"), 3);
    }

    // Both jobs are for level 1, so this one shuttle decides whether either of them may leave.
    CGLLinearTrack* shuttle = system->GetServingTrack(1);
    ASSERT_NE(shuttle, nullptr);
    shuttle->SetState(1);
    Step(2);
    EXPECT_TRUE(system->jobs.empty());
    shuttle->SetState(0);
    Step();
    ASSERT_EQ(system->jobs.size(), 1u);
    // Bay 3 belongs to the line read first: the wait has not changed the order of the queue.
    EXPECT_EQ(system->jobs[0]->GetInt("Bay"), 3);
    Step();
    ASSERT_EQ(system->jobs.size(), 2u);
    EXPECT_TRUE(controller->AreQueuesEmpty());
}
