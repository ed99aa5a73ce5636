// Worker scripts that ask devices and tell them in no time: product quantities of a
// temporary-placement area, completion reports to job managers, shipping orders to the crane of a
// stock location, the next and the nearest anchor point, a product's stock location, and the
// work times of the job managers' time tables. Run through the worker's real dispatcher with the
// real device, manager and record classes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ObListObject.h"
#include "logic/GLAnchorPoint.h"
#include "logic/jobs/GLKenpinKonpouJM.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Args = std::initializer_list<std::pair<const char*, const char*>>;

// An area that holds 5 outer and 12 loose pieces of every product, and notes what it was asked.
struct StockedKarioki : CGLKarioki {
    std::string asked;
    void CountByWorkType(CString type, int level, CString code, int outer, int bara, int* foundOuter,
                         int* foundBara) override {
        asked = (type + "|" + code).str() + "|" + std::to_string(level) + "|" + std::to_string(outer) + "|" +
                std::to_string(bara);
        *foundOuter = 5;
        *foundBara = 12;
    }
};

// A crane that takes every shipping order and notes that it was the one asked.
struct ShippingCrane : CGLCrane {
    std::vector<std::string>* asked = nullptr;
    int ShipByProductCode(CString exitName, CString, CString code, int outer, int bara, int* shippedOuter,
                          int* shippedBara, int* shortOuter, int* shortBara, CString* palletId) override {
        asked->push_back(GetName().str() + ":" + exitName.str() + ":" + code.str());
        *shippedOuter = outer - 1;
        *shippedBara = bara;
        *shortOuter = 1;
        *shortBara = 0;
        *palletId = "P-7";
        return 1;
    }
    int ShipByBarcode(CString exitName, CString pallet) override {
        asked->push_back(GetName().str() + ":" + exitName.str() + ":" + pallet.str());
        return 1;
    }
};

// A picking manager that notes the completion reports it hears, as "device|barcode|id" for a
// picking and the id for a branch.
class HearingPickingManager : public CGLPickingHojyuuJM {
public:
    int ReportPickingComplete(const CString& device, const CString& barcode, const CString& id) override {
        picking.push_back(device + "|" + barcode + "|" + id);
        return CGLPickingHojyuuJM::ReportPickingComplete(device, barcode, id);
    }
    int ReportBranchComplete(const CString& id) override {
        branches.push_back(id);
        return CGLPickingHojyuuJM::ReportBranchComplete(id);
    }
    std::vector<CString> picking, branches;
};

class DeviceQueryTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;

    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker();
    }
    CParametersOfILM& Vars() { return w->GetParameters(); }
    std::string Value(const char* name) { return Vars().GetValue(name).str(); }
    bool HasVariable(const char* name) {
        CStringList names;
        Vars().GetNames(names);
        for (const CString& n : names)
            if (n == name) return true;
        return false;
    }
    // Queues the instruction alone and dispatches once; true when no device error was raised.
    bool Run(const char* keyword, Args args) {
        boxes.clear();
        Queue(w, keyword, args);
        w->DispatchNextInstruction(1.0f);
        return boxes.empty();
    }
    static std::string Failure(const char* keyword) {
        return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(") + keyword + ")。";
    }
    template <class E>
    E* Named(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    ShippingCrane* AddCrane(const char* name, const char* stock, int firstBank, std::vector<std::string>* asked) {
        auto* crane = Named(new ShippingCrane, name);
        crane->SetJobArea(stock);
        crane->SetBankStartNumber(firstBank);
        crane->asked = asked;
        return crane;
    }
    CGLAnchorPoint* AddAnchor(const char* name, float x, float z, int floor = 0) {
        auto* anchor = Named(new CGLAnchorPoint, name);
        anchor->SetPosition(x, 0.0f, z);
        anchor->SetFloor(floor);
        return anchor;
    }
};

TEST_F(DeviceQueryTest, AnAreasProductCountsAndTheRemaindersAreStoredAndTheScriptGoesOn) {
    auto* area = Named(new StockedKarioki, "KARIOKI_1");
    Queue(w, "FIND_BY_SYOUHIN_CODE",
          {{"Device", "KARIOKI_1"}, {"PickingType", "CASE"}, {"ChildLevel", "1"}, {"SyouhinCode", "A-1"},
           {"OuterCount", "3"}, {"BaraCount", "10"}, {"FindOuterCount", "@fo"}, {"FindBaraCount", "@fb"},
           {"RemainOuterCount", "@ro"}, {"RemainBaraCount", "%rb"}});
    Queue(w, "SEARCH_ANCHOR", {{"Device", "@anchor"}});  // done at once as well
    w->DispatchNextInstruction(1.0f);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(area->asked, "CASE|A-1|1|3|10");
    EXPECT_EQ(Value("@fo"), "5");
    EXPECT_EQ(Value("@fb"), "12");
    EXPECT_EQ(Value("@ro"), "-2");
    EXPECT_EQ(Value("%rb"), "-2");
    EXPECT_TRUE(w->GetInstructions().IsEmpty());  // both ran in the one dispatch

    // Anything but a temporary-placement area stops the run.
    AddJobManager("JM");
    for (const char* device : {"JM", "NOBODY", ""}) {
        EXPECT_FALSE(Run("FIND_BY_SYOUHIN_CODE", {{"Device", device}, {"FindOuterCount", "@x"}})) << device;
        EXPECT_EQ(boxes, std::vector<std::string>{Failure("FIND_BY_SYOUHIN_CODE")}) << device;
    }
    EXPECT_EQ(Value("@x"), "");
}

TEST_F(DeviceQueryTest, CompletionReportsReachThePickingManagerAndAPlainManagerIgnoresThem) {
    auto* picking = Named(new HearingPickingManager, "PICK_JM");
    AddJobManager("PLAIN_JM");
    EXPECT_TRUE(Run("REPORT_PICKING_COMPLETE_TO_JM", {{"Device", "PICK_JM"}, {"JobRequestDevice", "TERM_1"},
                                                      {"BarCode", "B9"}, {"RenzokuKubunID", "R1"}}));
    EXPECT_TRUE(Run("REPORT_PICKING_COMPLETE_TO_JM", {{"Device", "PLAIN_JM"}, {"BarCode", "B9"}}));
    EXPECT_TRUE(Run("REPORT_BUNKI_COMPLETE_TO_JM", {{"Device", "PICK_JM"}, {"RenzokuKubunID", "R1"}}));
    EXPECT_EQ(picking->picking, std::vector<CString>{"TERM_1|B9|R1"});
    EXPECT_EQ(picking->branches, std::vector<CString>{"R1"});

    const struct {
        const char* keyword;
        Args args;
    } failing[] = {
        {"REPORT_PICKING_COMPLETE_TO_JM", {{"Device", "W1"}}},
        {"REPORT_BUNKI_COMPLETE_TO_JM", {{"Device", "PICK_JM"}, {"RenzokuKubunID", ""}}},
        {"REPORT_BUNKI_COMPLETE_TO_JM", {{"Device", "PLAIN_JM"}, {"RenzokuKubunID", "R2"}}},
    };
    for (const auto& c : failing) {
        EXPECT_FALSE(Run(c.keyword, c.args)) << c.keyword;
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(c.keyword)}) << c.keyword;
    }
    EXPECT_EQ(picking->branches.size(), 1u);
}

TEST_F(DeviceQueryTest, AShippingOrderGoesToTheCraneOfTheLocationsStockAndAisle) {
    std::vector<std::string> asked;
    AddCrane("CRANE_A", "STOCK03", 1, &asked);  // aisle 1: banks 1 and 2
    AddCrane("CRANE_B", "STOCK03", 3, &asked);  // aisle 2: banks 3 and 4
    AddCrane("CRANE_C", "STOCK04", 1, &asked);
    const struct {
        const char* device;
        const char* location;
        const char* crane;  // null: the instruction fails
    } cases[] = {
        {"", "STOCK03-03-01-01", "CRANE_B"},  {"", "STOCK03-04-02-01", "CRANE_B"},
        {"", "STOCK03-02-01-01", "CRANE_A"},  {"", "STOCK03-00-01-01", "CRANE_A"},
        {"", "STOCK04-01-01-01", "CRANE_C"},  {"", "STOCK03-05-01-01", nullptr},
        {"", "STOCK09-01-01-01", nullptr},    {"CRANE_C", "STOCK03-03-01-01", "CRANE_C"},
        {"W1", "STOCK03-03-01-01", nullptr},  {"", "", nullptr},
    };
    for (const auto& c : cases) {
        asked.clear();
        Vars().SetString("@status", "unset");
        const bool ran = Run("SHIP_BY_SYOUHIN_CODE",
                             {{"Device", c.device}, {"Location", c.location}, {"ExitName", "EXIT_1"},
                              {"SyouhinCode", "A-1"}, {"OuterCount", "4"}, {"BaraCount", "6"},
                              {"ShippingOuterCount", "@so"}, {"ShippingBaraCount", "@sb"},
                              {"FusokuOuterCount", "@fo"}, {"FusokuBaraCount", "@fb"},
                              {"ShippingPalletID", "@pallet"}, {"Status", "@status"}});
        if (!c.crane) {
            EXPECT_FALSE(ran) << c.device << " " << c.location;
            EXPECT_TRUE(asked.empty()) << c.location;
            EXPECT_EQ(Value("@status"), "unset");
            continue;
        }
        EXPECT_TRUE(ran) << c.location;
        EXPECT_EQ(asked, std::vector<std::string>{std::string(c.crane) + ":EXIT_1:A-1"}) << c.location;
        EXPECT_EQ(Value("@status"), "TRUE");
    }
    EXPECT_EQ(Value("@so"), "3");
    EXPECT_EQ(Value("@sb"), "6");
    EXPECT_EQ(Value("@fo"), "1");
    EXPECT_EQ(Value("@fb"), "0");
    EXPECT_EQ(Value("@pallet"), "P-7");

    // The shipping by barcode writes its status into the variable as written.
    asked.clear();
    EXPECT_TRUE(Run("SHIP_BY_BARCODE", {{"Location", "STOCK03-01-01-01"}, {"ExitName", "EXIT_2"},
                                        {"ShippingPalletID", "P-9"}, {"Status", "done"}}));
    EXPECT_EQ(asked, std::vector<std::string>{"CRANE_A:EXIT_2:P-9"});
    EXPECT_EQ(Value("done"), "TRUE");
}

// A real crane ships from its racks: each order sends one stored pallet not yet ordered out to the
// I/O section the exit names, and the shipped and short counts follow from what that pallet holds.
TEST_F(DeviceQueryTest, AShippingOrderSendsAStoredPalletOfTheProductToTheExitSection) {
    auto* crane = Named(new CGLCrane, "CRANE_1");
    crane->SetJobArea("STOCK01");
    crane->SetBayCount(4);
    crane->SetLevelCount(3);
    crane->UpdateRackLayout();
    auto* exit = Named(new CGLIOSection2, "EXIT_1");
    exit->SetMode(1);
    ASSERT_TRUE(crane->AddIOSection(exit));
    // A pallet of folding containers with four pieces of the product each, stored on a side.
    auto store = [&](const char* name, int side, int bay, int containers) {
        auto* pallet = Named(new CGLPallet, name);
        pallet->SetBankBayLevel(side, bay, 1);
        pallet->SetDimensions(1.0f, 1.0f, 1.0f);
        pallet->SetBarcode(CString("BC_") + name);
        for (int i = 0; i < containers; ++i) {
            auto* oricon = Named(new CGLOricon(0, 0, 0, "ORICON", 2, &doc, nullptr), "ORICON");
            oricon->SetDimensions(0.3f, 0.3f, 0.3f);
            auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
            carton->SetDimensions(0.2f, 0.2f, 0.2f);
            carton->SetProductCode("A-1");
            carton->SetQuantity(4);
            oricon->AcceptLoad(carton);
            EXPECT_TRUE(pallet->AcceptLoad(oricon));
        }
        EXPECT_EQ(side == 1 ? crane->AddPalletToRack1(pallet) : crane->AddPalletToRack2(pallet), 1);
        return pallet;
    };
    CGLPallet* two = store("P2", 1, 2, 2);
    CGLPallet* three = store("P3", 2, 3, 3);
    store("EMPTY", 1, 4, 0);
    auto ship = [&](const char* type, const char* outer, const char* bara) {
        Vars().SetString("@status", "unset");
        EXPECT_TRUE(Run("SHIP_BY_SYOUHIN_CODE",
                        {{"Location", "STOCK01-01-01-01"}, {"ExitName", "EXIT_1"}, {"PickingType", type},
                         {"SyouhinCode", "A-1"}, {"OuterCount", outer}, {"BaraCount", bara},
                         {"ShippingOuterCount", "@so"}, {"ShippingBaraCount", "@sb"}, {"FusokuOuterCount", "@fo"},
                         {"FusokuBaraCount", "@fb"}, {"ShippingPalletID", "@pallet"}, {"Status", "@status"}}));
        return Value("@status") + " " + Value("@so") + "/" + Value("@sb") + " short " + Value("@fo") + "/" +
               Value("@fb") + " " + Value("@pallet");
    };
    // Containers: the pallet with the fewest holding the product; three asked, two there.
    EXPECT_EQ(ship("OUTER_COUNT", "3", "5"), "TRUE 2/0 short 1/5 BC_P2");
    // Pieces: the first pallet is ordered out, the other holds twelve.
    EXPECT_EQ(ship("BARA", "1", "5"), "TRUE 0/5 short 1/0 BC_P3");
    // Nothing left to order: nothing shipped, all short.
    EXPECT_EQ(ship("BARA", "0", "5"), "FALSE 0/0 short 0/5 ");
    EXPECT_EQ(crane->GetWorkList().GetCount(), 2);

    // By barcode: a pallet ordered out already, an unknown exit or barcode ship nothing.
    const struct {
        const char* exit;
        const char* barcode;
        const char* status;
    } byBarcode[] = {{"EXIT_1", "BC_P3", "FALSE"}, {"EXIT_9", "BC_EMPTY", "FALSE"},
                     {"EXIT_1", "BC_NONE", "FALSE"}, {"EXIT_1", "BC_EMPTY", "TRUE"}};
    for (const auto& c : byBarcode) {
        EXPECT_TRUE(Run("SHIP_BY_BARCODE", {{"Device", "CRANE_1"}, {"ExitName", c.exit},
                                            {"ShippingPalletID", c.barcode}, {"Status", "@status"}}));
        EXPECT_EQ(Value("@status"), c.status) << c.exit << " " << c.barcode;
    }
    EXPECT_EQ(crane->GetWorkList().GetCount(), 3);

    // The crane fetches the pallets in order; the first reaches the exit section.
    StartRun(0.25);
    for (int i = 0; i < 2000 && two->GetParent() != exit; ++i) doc.Tick(0.0);
    EXPECT_EQ(two->GetParent(), exit);
    EXPECT_EQ(crane->GetStoredLoadCount(1), 1);
    EXPECT_EQ(three->GetParent(), crane);
}

TEST_F(DeviceQueryTest, TheNextAnchorOfAKeyIsWrittenAndAnEndOfTheRouteWritesNothing) {
    CGLAnchorPoint* first = AddAnchor("ANCHOR_1", 0.0f, 0.0f);
    CGLAnchorPoint* second = AddAnchor("ANCHOR_2", 5.0f, 0.0f);
    first->AddControlLink1("ControlConnect1", second);
    EXPECT_TRUE(Run("QUERY_NEXT_ANCHOR", {{"Device", "ANCHOR_1"}, {"Key", "K"}, {"NextDevice", "@next"}}));
    EXPECT_EQ(Value("@next"), "ANCHOR_2");
    EXPECT_TRUE(Run("QUERY_NEXT_ANCHOR", {{"Device", "ANCHOR_2"}, {"Key", "K"}, {"NextDevice", "@next"}}));
    EXPECT_EQ(Value("@next"), "");

    for (Args args : {Args{{"Device", "ANCHOR_1"}, {"NextDevice", "next"}}, Args{{"Device", "NONE"}, {"NextDevice", "@n"}}}) {
        EXPECT_FALSE(Run("QUERY_NEXT_ANCHOR", args));
        EXPECT_EQ(boxes, std::vector<std::string>{Failure("QUERY_NEXT_ANCHOR")});
    }
}

TEST_F(DeviceQueryTest, TheNearestAnchorOnTheWorkersFloorIsTakenAndMarked) {
    w->SetPosition(10.0f, 0.0f, 0.0f);
    CGLAnchorPoint* upstairs = AddAnchor("ANCHOR_UP", 10.0f, 0.0f, 1);
    Vars().SetString("@anchor", "before");
    EXPECT_TRUE(Run("SEARCH_ANCHOR", {{"Device", "@anchor"}}));
    EXPECT_EQ(Value("@anchor"), "before");  // none on the worker's floor
    EXPECT_EQ(upstairs->IsTaken(), 0);

    CGLAnchorPoint* far = AddAnchor("ANCHOR_FAR", 0.0f, 0.0f);
    CGLAnchorPoint* near = AddAnchor("ANCHOR_NEAR", 12.0f, 3.0f);
    EXPECT_TRUE(Run("SEARCH_ANCHOR", {{"Device", "@anchor"}}));
    EXPECT_EQ(Value("@anchor"), "ANCHOR_NEAR");
    EXPECT_EQ(near->IsTaken(), 1);
    EXPECT_EQ(far->IsTaken(), 0);
    // A taken anchor is found again.
    EXPECT_TRUE(Run("SEARCH_ANCHOR", {{"Device", "%shared"}}));
    EXPECT_EQ(Value("%shared"), "ANCHOR_NEAR");

    EXPECT_FALSE(Run("SEARCH_ANCHOR", {{"Device", "anchor"}}));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("SEARCH_ANCHOR")});
}

// The manager filled its stocks from its data file; the search names the first cell of its stocks
// holding the count of the product (its id and extension joined, as the data file's line joins its
// product parts) in the data file's location form. A search that finds none, or an area device
// that is no manager, fails the instruction and leaves the variable.
TEST_F(DeviceQueryTest, AProductLocationSearchNamesTheFirstCellHoldingTheCount) {
    auto* manager = Named(new CGLStockPalletManager, "SPM");
    CGLStock* stock = AddRackStock("STOCK_03", 12, 3);
    manager->AddControlLink1("ControlConnect1", stock);
    const std::string path = scratch.file("stock.dat");
    std::ofstream(path, std::ios::binary) << "03-01-02-01,PB0,1,A,1,,,,,2,,,\r\n"
                                             "03-01-04-03,PB1,1,A,1,,,,,5,,,\r\n"
                                             "03-01-05-01,PB2,1,B,2,,,,,9,,,\r\n";
    manager->SetStockDataFile(path.c_str());
    ASSERT_EQ(manager->LoadAndPlace(), 1);
    struct Case {
        const char* product;
        const char* extension;
        const char* count;
        const char* location;  // nullptr: nothing found
    };
    const Case cases[] = {{"A", "1", "2", "03-01-02-01"}, {"A", "1", "3", "03-01-04-03"},
                          {"B", "2", "0", "03-01-05-01"}, {"A", "1", "6", nullptr}, {"A", "", "1", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + c.extension + " x" + c.count);
        Vars().SetString("@loc", "kept");
        const bool ran = Run("SEARCH_PRODUCT_LOCATION", {{"AreaDevice", "SPM"}, {"ProductID", c.product},
                                                         {"Extension", c.extension}, {"Count", c.count},
                                                         {"Location", "@loc"}});
        EXPECT_EQ(ran, c.location != nullptr);
        EXPECT_EQ(Value("@loc"), c.location ? c.location : "kept");
    }
    Vars().SetString("@loc", "kept");
    EXPECT_FALSE(Run("SEARCH_PRODUCT_LOCATION",
                     {{"AreaDevice", "W1"}, {"ProductID", "A"}, {"Extension", "1"}, {"Count", "1"}, {"Location", "@loc"}}));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("SEARCH_PRODUCT_LOCATION")});
    EXPECT_EQ(Value("@loc"), "kept");
}

// ---- Job times ----------------------------------------------------------------------------------

class JobTimeTest : public DeviceQueryTest {
protected:
    CGLPickingHojyuuJM* manager = nullptr;

    void SetUp() override {
        DeviceQueryTest::SetUp();
        manager = Named(new CGLPickingHojyuuJM, "PICK_JM");
        // Key, then (time, flag) per time type.
        LoadTable(1, "pickingtime.dat", "01,2.5,0,7,1\r\n1,3,1,x,y\r\n02,1.25,1,x,y\r\n"
                                        "01,99,1,9,1\r\n");  // a second row of a key is not used
        LoadTable(2, "kenpinkonpoutime.dat", "01,2.5,1\r\n");
        LoadTable(3, "hojyuutime.dat", "00,0.5,0\r\n");
    }
    void LoadTable(int type, const char* name, const char* text) {
        const std::string path = scratch.file(name);
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(manager->LoadDataFile(type, path.c_str()), 1) << name;
    }
    // Runs the instruction with "Time" := @t and answers the text stored ("none" when nothing).
    std::string Time(const char* keyword, Args args) {
        Vars().SetString("@t", "none");
        Queue(w, keyword, args)->SetString("Time", "@t");
        boxes.clear();
        w->DispatchNextInstruction(1.0f);
        return boxes.empty() ? Value("@t") : "failed";
    }
    static void Put(CGLElement* carrier, CGLElement* load, bool second = false) {
        load->SetParent(carrier);
        (second ? carrier->GetChildList2() : carrier->GetChildList())->AddTail(load);
    }
    CGLBoxOfCarton* Carton(const char* kubun, int pieces) {
        auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
        carton->SetKubunText(1, kubun);
        carton->SetQuantity(pieces);
        return carton;
    }
};

TEST_F(JobTimeTest, AKeysTimeIsPerPieceWithFlagZeroAndOncePerJobOtherwise) {
    const struct {
        const char* table;
        const char* timeType;
        const char* kubun;
        const char* count;
        const char* expected;
    } cases[] = {
        {"1", "1", "01", "4", "10.000000"},  // flag 0: per piece
        {"2", "1", "01", "4", "2.500000"},   // flag 1: once
        {"1", "2", "01", "4", "7.000000"},   // the second time type
        {"1", "1", "1", "4", "3.000000"},    // looked up as written, not as "01"
        {"1", "2", "02", "4", "0.000000"},   // a time that is no number; a flag that is none is 0
        {"1", "3", "01", "4", "0.000000"},   // beyond the row
        {"2", "2", "01", "4", "0.000000"},   // the row has no second pair
        {"1", "1", "09", "4", "0.000000"},   // no row
        {"4", "1", "01", "4", "0.000000"},   // no such table
        {"0", "1", "01", "4", "0.000000"},
        {"1", "0", "01", "4", "0.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Time("QUERY_JOB_TIME_BY_KUBUN", {{"JobManager", "PICK_JM"}, {"TableType", c.table},
                                                    {"TimeType", c.timeType}, {"Kubun", c.kubun}, {"Count", c.count}}),
                  c.expected)
            << c.table << "/" << c.timeType << "/" << c.kubun;
    // Another kind of manager, or none by that name, gives 0; an empty name fails.
    AddJobManager("PLAIN");
    for (const char* name : {"PLAIN", "NOBODY"})
        EXPECT_EQ(Time("QUERY_JOB_TIME_BY_KUBUN", {{"JobManager", name}, {"TableType", "1"}, {"TimeType", "1"},
                                                    {"Kubun", "01"}, {"Count", "4"}}),
                  "0.000000");
    EXPECT_EQ(Time("QUERY_JOB_TIME_BY_KUBUN", {{"TableType", "1"}}), "failed");
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("QUERY_JOB_TIME_BY_KUBUN")});
}

TEST_F(JobTimeTest, APlainTimeWordStoresNothingAndTheInstructionStillSucceeds) {
    Queue(w, "QUERY_JOB_TIME_BY_KUBUN",
          {{"JobManager", "PICK_JM"}, {"TableType", "1"}, {"TimeType", "1"}, {"Kubun", "01"}, {"Count", "4"},
           {"Time", "Time"}});
    Queue(w, "QUERY_JOB_TIME_FOR_UNPACK", {{"JobManager", "PICK_JM"}, {"Time", "@t"}});
    w->DispatchNextInstruction(1.0f);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(HasVariable("Time"));
    EXPECT_EQ(Value("@t"), "0.000000");  // the next one ran in the same dispatch
}

TEST_F(JobTimeTest, CartonsInHandAndOnTheListsAreLookedUpWithTwoDigitsTheSecondHeldAsWritten) {
    // Table 1 files "01" at 2.5 per piece and "1" at 3 once.
    Put(w, Carton("1", 4));                 // "01": 2.5 x 4
    Put(w, Carton("1", 2), true);           // "01": 2.5 x 2
    w->TakeIntoHand(Carton("1", 1), 1);     // "01": 2.5 x 1
    CGLBoxOfCarton* second = Carton("1", 3);  // "1": 3 once
    second->SetParent(w);
    w->NotifyConnection(second, 0, 3, 0, 0, 0.0, nullptr);
    ASSERT_EQ(w->GetLoad2(), second);
    EXPECT_EQ(Time("QUERY_JOB_TIME_BY_CHILDREN",
                   {{"JobManager", "PICK_JM"}, {"TableType", "1"}, {"TimeType", "1"}, {"ChildLevel", "0"}}),
              "20.500000");  // 3 + 2.5 + 10 + 5

    // A load at the level holds the cartons; no load there, or another manager, fails. The hand is
    // searched first at level 1, so it is emptied for the list's load to be found.
    w->SetLoad(nullptr);
    auto* outer = AddLoad<CGLBoxOfCarton>("OUTER");
    Put(outer, Carton("", 8));   // "00": no row in table 1
    Put(outer, Carton("2", 8));  // "02": 1.25 once
    w->GetChildList()->AddHead(outer);
    outer->SetParent(w);
    EXPECT_EQ(Time("QUERY_JOB_TIME_BY_CHILDREN",
                   {{"JobManager", "PICK_JM"}, {"TableType", "1"}, {"TimeType", "1"}, {"ChildLevel", "1"}}),
              "1.250000");
    AddJobManager("PLAIN");
    for (Args args : {Args{{"JobManager", "PICK_JM"}, {"TableType", "1"}, {"ChildLevel", "3"}},
                      Args{{"JobManager", "PLAIN"}, {"TableType", "1"}}, Args{{"TableType", "1"}}})
        EXPECT_EQ(Time("QUERY_JOB_TIME_BY_CHILDREN", args), "failed");
}

TEST_F(JobTimeTest, PickingAndDeliveryListsAddTheirRecordsTimes) {
    auto* picking = new CObListObject;
    for (auto [kubun, count] : {std::pair{"1", 4}, std::pair{"2", 3}, std::pair{"", 5}}) {
        auto* record = new CPickingInfo;
        record->m_strKubun1 = kubun;
        record->m_strKubun3 = "0";
        record->m_nPickingCount = count;
        picking->m_objects.AddTail(record);
    }
    Vars().SetObject("@picks", picking);
    auto* deliveries = new CObListObject;
    auto* delivery = new CDeliveryInfo;
    delivery->m_strTextJ = "1";  // table type 2
    delivery->m_nValueC = 6;
    deliveries->m_objects.AddTail(delivery);
    Vars().SetObject("@deliveries", deliveries);
    Vars().SetObject("@empty", new CObListObject);

    auto picks = [&](const char* manager, const char* table) {
        return Time("QUERY_JOB_TIME_BY_PICKING_INFO_LIST",
                    {{"JobManager", manager}, {"TableType", table}, {"TimeType", "1"}, {"PickingInfoList", "@picks"}});
    };
    EXPECT_EQ(picks("PICK_JM", "1"), "11.250000");  // "01" 2.5 x 4, "02" 1.25 once, "00" none
    EXPECT_EQ(picks("PICK_JM", "3"), "6.000000");   // "00" 0.5 x (4 + 3 + 5)
    EXPECT_EQ(picks("PICK_JM", "4"), "failed");
    AddJobManager("PLAIN");
    EXPECT_EQ(picks("PLAIN", "4"), "0.000000");
    EXPECT_EQ(Time("QUERY_JOB_TIME_BY_DELIVER_INFO_LIST", {{"JobManager", "PICK_JM"}, {"TableType", "2"},
                                                            {"TimeType", "1"}, {"DeliverInfoList", "@deliveries"}}),
              "2.500000");
    EXPECT_EQ(Time("QUERY_JOB_TIME_BY_PICKING_INFO_LIST",
                   {{"JobManager", "PICK_JM"}, {"TableType", "9"}, {"TimeType", "1"}, {"PickingInfoList", "@empty"}}),
              "0.000000");
    Vars().SetString("@text", "x");
    for (const char* list : {"@text", "@missing"})
        EXPECT_EQ(Time("QUERY_JOB_TIME_BY_DELIVER_INFO_LIST", {{"JobManager", "PICK_JM"}, {"TableType", "1"},
                                                                {"TimeType", "1"}, {"DeliverInfoList", list}}),
                  "failed");
}

TEST_F(JobTimeTest, TheUnpackTimeOfALoadTypeIsPerPieceOnlyWithTheFlagTextZero) {
    auto* kenpin = Named(new CGLKenpinKonpouJM, "KENPIN_JM");
    kenpin->AddUnpackRow("CASE,a,b,1.5,0");
    kenpin->AddUnpackRow("BOX,a,b,2,00");
    kenpin->AddUnpackRow("BAG,a,b,2");
    const struct {
        const char* manager;
        const char* type;
        const char* expected;
    } cases[] = {
        {"KENPIN_JM", "CASE", "6.000000"}, {"KENPIN_JM", "BOX", "2.000000"}, {"KENPIN_JM", "BAG", "2.000000"},
        {"KENPIN_JM", "NONE", "0.000000"}, {"PICK_JM", "CASE", "0.000000"},  {"", "CASE", "failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Time("QUERY_JOB_TIME_FOR_UNPACK", {{"JobManager", c.manager}, {"Type", c.type}, {"Count", "4"}}),
                  c.expected)
            << c.manager << " " << c.type;
}

}  // namespace
