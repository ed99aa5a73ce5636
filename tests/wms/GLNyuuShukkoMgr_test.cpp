// The arrival and shipping manager: routes from the route table or an option section, one route a
// step to a free berth, route bookings of the berth areas, the arrival and shipment counts, the
// berth query, its record and its surface.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/ElementContextMenus.h"
#include "custom/ferrow/GLFRWKarioki.h"
#include "common/DocTestSupport.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/Archive.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/jobs/JobInfo.h"
#include "wms/Denpyou.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/GLShippingMgr.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderSection.h"
#include "wms/RecordBytes.h"

namespace {

// The name a new manager starts with for its route table. The tests write the table under this
// name in the scratch folder, beside the model, where the manager looks for it.
const char* const kTable = "ルート別出荷数テーブル.dat";

// Records the document's control-server messages ("message word").
class ProgressHost : public RecordingHost {
public:
    std::vector<std::string> sent;
    // Keeps the first two texts joined by a space and drops the other three; true tells the caller
    // that the message went out.
    bool SendControlMessage(const CString& message, const CString& word, const CString&, const CString&,
                            const CString&) override {
        sent.push_back((message + " " + word).str());
        return true;
    }
};

// The manager reaches one job manager directly at ControlConnect3 and the relay stock at
// ControlConnect4. The relay stock has a job manager of its own, so a test can tell the manager's
// order ids from the ship requests of the stock.
class ArrivalShippingMgrTest : public StockLocationFixture {
protected:
    void SetUp() override {
        StockLocationFixture::SetUp();
        // The model stands in the scratch folder, apart from the folder the program works in: the
        // files it names without a folder lie beside it.
        doc.SetPathName(scratch.file("model.emu").c_str());
        manager = new CGLNyuuShukkoMgr;
        manager->SetDeviceNameEx("ARRIVAL_SHIPPING_MGR_00001", FALSE);
        doc.AddElement(manager, TRUE);
        jobs = new CGLJobManager;
        jobs->SetDeviceNameEx("JM", FALSE);
        doc.AddElement(jobs, TRUE);
        Link(manager, "ControlConnect3", jobs);
        relayJobs = new CGLJobManager;
        relayJobs->SetDeviceNameEx("RELAY_JM", FALSE);
        doc.AddElement(relayJobs, TRUE);
        // A one-way link: the stock finds its job manager at this port, and the job manager holds
        // no link back. The other links of the fixture are entered at both ends.
        stock->AddControlLink1("JobRequestConnect3", relayJobs);
        Link(manager, "ControlConnect4", stock);
    }
    // Enters the link at both ends under the same port name. The second entry matters for the
    // berths: the free functions that take an area get to the manager from the area's side.
    static void Link(CGLElement* from, const char* port, CGLElement* to) {
        from->AddControlLink1(port, to);
        to->AddControlLink2(port, from);
    }
    // The berths are linked in the order of the calls, and the tests count on it: the one made
    // first gets the first route.
    template <class Area = CGLKarioki>
    Area* Berth(const char* name) {
        auto* area = new Area;
        area->SetDeviceNameEx(name, FALSE);
        doc.AddElement(area, TRUE);
        Link(manager, "ControlConnect2", area);
        return area;
    }
    // Steps the manager directly, without the document's clock, so one call hands out at most one
    // route.
    void Step() { manager->UpdateStep(0.1f, FALSE, nullptr); }
    // Replaces any earlier table. The temporary stream is closed at the end of the statement, so
    // the text is in the file before the manager reads it; binary mode keeps the line ends as
    // given.
    void WriteTable(const std::string& text) { std::ofstream(scratch.file(kTable), std::ios::binary) << text; }
    // The texts shown since the last Forget. Reading them does not move the mark, so a second call
    // gives the same texts again, with newer ones after them.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (size_t i = seen; i < host.MessageBoxes().size(); ++i) texts.push_back(host.MessageBoxes()[i].text.str());
        return texts;
    }
    void Forget() { seen = host.MessageBoxes().size(); }
    static std::vector<std::string> Texts(const CStringList& list) {
        std::vector<std::string> out;
        for (const CString& s : list) out.push_back(s.str());
        return out;
    }
    // The relay stock's ship requests: location and batch text.
    std::vector<std::string> RelayRequests() {
        // An empty batch text still leaves the space after the location, which is why a test
        // expects "01-02-01 " with a blank at its end.
        std::vector<std::string> out;
        for (CObject* o : relayJobs->m_listJobRequests) {
            auto* r = static_cast<CJobInfo*>(o);
            out.push_back((r->m_strRequestLocation + " " + r->m_strBatchID).str());
        }
        return out;
    }
    // A pallet going to the route, stored in the relay stock.
    void StoreForRoute(CGLRack* rack, int bay, const char* route) {
        // The bay is the middle part of the location in the requests: bay 2 of the test's rack
        // comes back as 01-02-01.
        auto* pallet = Store<CGLPallet>(rack, bay, 1);
        pallet->SetDestination(route);
    }

    CGLNyuuShukkoMgr* manager = nullptr;
    CGLJobManager* jobs = nullptr;
    CGLJobManager* relayJobs = nullptr;
    size_t seen = 0;
};

// Two berths and three routes: R1 (6 units) holds K1, R2 (0 units) passes through K2 in one step,
// and R3 (4 units) takes K2 in the next. The rack's name R1 has nothing to do with the route R1.
TEST_F(ArrivalShippingMgrTest, RoutesOfTheTableGoToFreeBerthsOneAStep) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 1);
    StoreForRoute(rack, 2, "R2");
    StoreForRoute(rack, 3, "R3");
    CGLKarioki* k1 = Berth("K1");
    CGLKarioki* k2 = Berth("K2");
    WriteTable("R1,6\nR2,0\nR3,4\nR1,9\n");
    EXPECT_EQ(manager->ApplyProperties(), 1);
    EXPECT_EQ(manager->IsFileLoaded(), 1);
    EXPECT_EQ(Texts(manager->GetRouteSequence()), (std::vector<std::string>{"R1", "R2", "R3"}));
    EXPECT_EQ(manager->FindRouteSlip("R1")->GetPlanned("All"), 6);  // the first line of R1

    Step();
    EXPECT_EQ(k1->GetDestination(), CString("R1"));
    EXPECT_EQ(Texts(jobs->GetOrderIds()), (std::vector<std::string>{"R1"}));
    EXPECT_EQ(jobs->GetOrderIdKind(), 1);
    EXPECT_TRUE(RelayRequests().empty());

    // R2 has nothing to ship: the relay stock ships it at once and K2 is free again.
    Step();
    EXPECT_EQ(k2->GetDestination(), CString());
    EXPECT_EQ(RelayRequests(), (std::vector<std::string>{"01-02-01 "}));
    // R2 stays in the list of order ids although its berth is free again: ids are added route by
    // route and not taken out on completion.
    EXPECT_EQ(Texts(jobs->GetOrderIds()), (std::vector<std::string>{"R1", "R2"}));
    Step();
    EXPECT_EQ(k2->GetDestination(), CString("R3"));
    EXPECT_EQ(manager->GetBerthForRoute("R3"), CString("K2"));
    EXPECT_TRUE(Messages().empty());
    // Asking for an unknown route gives an empty name and also shows a message, so the check for
    // no messages has to stand before this call.
    EXPECT_EQ(manager->GetBerthForRoute("R9"), CString());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"此路径( R9 )尚未登记。"}));

    // No berth free: the next route waits; a route given twice is shown and kept by the berth.
    manager->AddRoute("R1", 2, "");
    // K1 still holds R1 and K2 holds R3, so the added route stays in the sequence.
    Step();
    EXPECT_EQ(manager->GetRouteSequence().GetCount(), 1);
    // An empty destination is what makes a berth free again; the next step can then hand the
    // waiting R1 to K1.
    k1->SetDestination(CString());
    Forget();
    Step();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"错误!!月台分配的对吗?"}));
    EXPECT_EQ(k1->GetDestination(), CString("R1"));

    // A second OK does not read the table again; the file reset allows it.
    WriteTable("R4,1\n");
    // Reset leaves the loaded flag set, so the ApplyProperties after it skips the new table and R4
    // stays unknown.
    manager->Reset();
    manager->ApplyProperties();
    EXPECT_EQ(manager->FindRouteSlip("R4"), nullptr);
    // Called for its side effect: asking for the path clears the loaded flag, and the next
    // ApplyProperties reads the table again.
    manager->GetDataFilePath();
    EXPECT_EQ(manager->IsFileLoaded(), 0);
    manager->Reset();
    EXPECT_TRUE(manager->GetRouteSequence().IsEmpty());
    manager->ApplyProperties();
    EXPECT_EQ(Texts(manager->GetRouteSequence()), (std::vector<std::string>{"R4"}));
}

// A line without a comma has no units. Each such line gives one message of its own, and its route
// is still registered, with a plan of 0.
TEST_F(ArrivalShippingMgrTest, TableLinesWithoutUnitsAreShownAndPlanNothing) {
    WriteTable("R7\nR8\n");
    Forget();
    manager->ApplyProperties();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"管理桌面不正确。\n", "管理桌面不正确。\n"}));
    for (const char* route : {"R7", "R8"}) {
        ASSERT_NE(manager->FindRouteSlip(route), nullptr) << route;
        EXPECT_EQ(manager->FindRouteSlip(route)->GetPlanned("All"), 0) << route;
    }
}

// Plan 6: booking 4 leaves 2 and returns false; booking 2 more leaves 0, returns true, asks the
// area for its release and sends the relay stock's pallet for R1 out with the batch text RELAY.
// One unit more makes 7 of 6, which is warned about and still counts as complete.
TEST_F(ArrivalShippingMgrTest, TheBookingThatCompletesARouteHasTheAreaAndTheRelayStocksShipIt) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 1);
    StoreForRoute(rack, 1, "R1");
    auto* area = Berth<CGLFRWKarioki>("FRW1");
    manager->AddRoute("R1", 6, "RELAY");
    EXPECT_FALSE(manager->BookRoute("R1", 4, area));
    EXPECT_EQ(GetNyuuShukkoRemaining(area, "R1"), 2);
    EXPECT_TRUE(RelayRequests().empty());
    EXPECT_FALSE(area->IsReleaseRequested());
    EXPECT_TRUE(manager->BookRoute("R1", 2, area));
    EXPECT_TRUE(area->IsReleaseRequested());
    EXPECT_EQ(RelayRequests(), (std::vector<std::string>{"01-01-01 RELAY"}));
    Forget();
    BookNyuuShukkoRoute(area, "R1", 1);  // past the plan: warned and complete again
    EXPECT_EQ(Messages(), (std::vector<std::string>{"有可能数据不整合。"}));
    EXPECT_TRUE(area->IsReleaseRequested());
    EXPECT_FALSE(manager->BookRoute("R9", 1, area));

    auto* alone = new CGLKarioki;
    doc.AddElement(alone, TRUE);
    // An area without any linked manager gives -1, which keeps it apart from a route with nothing
    // left.
    EXPECT_EQ(GetNyuuShukkoRemaining(alone, "R1"), -1);
    auto* shipping = new CGLShippingMgr;
    doc.AddElement(shipping, TRUE);
    // The order of these two links is the point of the check: the shipping manager has to be the
    // area's first linker. The lookup stops there and gives 0, though the right manager is linked
    // second.
    Link(shipping, "ControlConnect2", alone);
    Link(manager, "ControlConnect2", alone);
    EXPECT_EQ(GetNyuuShukkoRemaining(alone, "R1"), 0);  // the first linker is no such manager
}

TEST_F(ArrivalShippingMgrTest, ArrivalsAndShipmentsAreCountedAgainstTheReportTargets) {
    ProgressHost progress;
    // The host is a local of this test and dies before the fixture's document, so the document
    // must let go of it at the end.
    doc.SetHost(&progress);
    doc.SetProgressTarget(0, 7, 100);
    CGLRack* rack = AddRack("R1", 1, 1, 4, 1);
    // SetUp links the stock at ControlConnect4 as the relay stock; here it is linked at
    // ControlConnect1 too, before the pallet is stored and counted as an arrival.
    Link(manager, "ControlConnect1", stock);
    auto* bara = new CGLPalletOfBara;
    bara->SetDocument(&doc);
    doc.AddElement(bara, TRUE);
    bara->SetHeight(1.0f);
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    carton->SetProductCode("A");
    carton->SetQuantity(7);
    bara->AddCartonToStock(carton);
    // The counts go by the units on the pallet, not by loads: one carton of 7 makes 7 arrived and
    // later 7 shipped.
    ASSERT_EQ(bara->CountContents(), 7);
    int merged = 0;
    ASSERT_EQ(rack->StoreLoad(bara, 1, 1, &merged), 1);
    EXPECT_EQ(manager->GetArrivedCount(), 7);
    EXPECT_EQ(progress.sent, (std::vector<std::string>{"MSG01 arrival", "MSG02 0000"}));

    auto* sink = new CGLKarioki;
    doc.AddElement(sink, TRUE);
    Link(manager, "ControlConnect2", sink);
    // The berth passes the pallet on to the manager it is linked to, so the link above must stand
    // before this call.
    NotifyNyuuShukkoMgrShipment(sink, bara);
    EXPECT_EQ(manager->GetShippedCount(), 7);
    manager->Reset();
    EXPECT_EQ(manager->GetArrivedCount(), 0);
    EXPECT_EQ(manager->GetShippedCount(), 0);
    doc.SetHost(nullptr);
}

// The order file plans 3 + 4 = 7 for R5 and -2 for R6. The section names R5, R6 and R5 again: R6
// is refused with a message, while R5 enters the sequence twice and its plan stays 7, not 14.
TEST_F(ArrivalShippingMgrTest, AnOptionSectionReplacesTheRoutesWithTheirShipmentQuantities) {
    std::ofstream(scratch.file("orders.xml"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1.0\"/>"
           "<OrderFileInfo ID=\"A\" Purpose=\"shipment\"/><Man-OutOrderSection><OrderInfo OrderMasterDevice=\"M\" "
           "OrderSubDevice=\"S1\"/><OrderList ID=\"X1\" To=\"R5\"><Order Quantity=\"3\"/><Order Quantity=\"4\"/>"
           "</OrderList><OrderList ID=\"X2\" To=\"R6\"><Order Quantity=\"-2\"/></OrderList></Man-OutOrderSection>"
           "</KWTZ-VemoMivra-OrderFile>\n";
    COrderFileDB* orders = doc.GetOrderFileDB();
    ASSERT_TRUE(orders->LoadOrderFile(scratch.file("orders.xml").c_str()));
    orders->ClassifyByPurpose();
    manager->AddRoute("OLD", 1, "");

    COrderSection section;
    auto line = [](const char* option) {
        auto* data = new COrderData;
        data->SetOption(option);
        return data;
    };
    auto* sequence = new CObList;
    for (const char* option : {"R5,RELAY9", "R6", "R5"}) sequence->AddTail(line(option));
    ASSERT_TRUE(section.AddOrderList("RootSequence", sequence));
    // A list under another name is left alone: R7 shows up neither in the sequence nor in a
    // message.
    auto* other = new CObList;
    other->AddTail(line("R7"));
    ASSERT_TRUE(section.AddOrderList("Other", other));
    Forget();
    // The first argument picks the orders of the sub-device S1 in the order file; the section
    // supplies the routes and, after the comma, their relay texts.
    manager->ApplyOptionSection("S1", &section);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"不存在指定路径R6的数据。"}));
    EXPECT_EQ(Texts(manager->GetRouteSequence()), (std::vector<std::string>{"R5", "R5"}));
    EXPECT_EQ(manager->FindRouteSlip("R5")->GetPlanned("All"), 7);
    EXPECT_EQ(manager->GetRelayText("R5"), CString());  // the later line without relay text
    EXPECT_EQ(manager->FindRouteSlip("OLD"), nullptr);
}

TEST_F(ArrivalShippingMgrTest, TheRecordKeepsTheRunAndAVersionOneRecordHoldsOnlyTheElement) {
    WriteTable("R1,6\nR2,3\n");
    // A manager of its own, without links, for the record's bytes, in the model.
    CGLNyuuShukkoMgr own;
    own.SetDocument(&doc);
    own.ApplyProperties();
    CGLKarioki* k1 = Berth("K1");
    // Takes R1 off the sequence and books K1 for it, so the saved record holds a waiting route, a
    // booked berth and, after the next call, a slip with 2 of 6 done.
    own.AssignRouteToBerth(k1);
    ASSERT_EQ(k1->GetDestination(), CString("R1"));
    ASSERT_FALSE(own.BookRoute("R1", 2, k1));
    // The fixture inherits a Store of its own that puts loads into racks; the leading colons pick
    // the one that gives a record's bytes.
    const std::vector<uint8_t> bytes = ::Store(own);

    CGLNyuuShukkoMgr read;
    ::Load(read, bytes);
    EXPECT_EQ(read.IsFileLoaded(), 1);
    EXPECT_EQ(Texts(read.GetRouteSequence()), (std::vector<std::string>{"R2"}));
    EXPECT_EQ(read.GetRouteRemaining("R1"), 4);
    // The table's two lines come back from the record itself; no table file is read here.
    EXPECT_EQ(read.GetTableReader().GetRecordCount(), 2);
    EXPECT_EQ(read.GetBerthForRoute("R1"), CString("K1"));
    EXPECT_EQ(::Store(read), bytes);

    // Version 1: the element part only.
    CGLNyuuShukkoMgr fresh;
    fresh.GetDataFileName("DataFile", "t.dat");
    const std::vector<uint8_t> plain = ::Store(fresh);
    CArchive probe;
    // The qualified call runs the element base's Serialize alone, so the buffer size tells where
    // the manager's own part begins.
    static_cast<CGLElement&>(fresh).CGLElement::Serialize(probe);
    const size_t elementSize = probe.GetBuffer().size();
    // After the element: version, arrived, shipped, file name, loaded flag, no routes, the empty
    // table, no berths, no slips.
    CBatchFileReader emptyTable;
    Bytes tail = Bytes().Int(2).Int(0).Int(0).Text("t.dat").Int(0).Word(0);
    const std::vector<uint8_t> table = ::Store(emptyTable);
    tail.data.insert(tail.data.end(), table.begin(), table.end());
    tail.Word(0).Word(0);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + elementSize, plain.end()), tail.data);
    std::vector<uint8_t> old(plain.begin(), plain.begin() + elementSize);
    const auto v1 = Bytes().Int(1).data;
    // The element part followed by the version number 1 is a whole old record; the reader must
    // stop right there and ask for nothing more.
    old.insert(old.end(), v1.begin(), v1.end());
    CGLNyuuShukkoMgr oldRead;
    CArchive in(old);
    oldRead.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_TRUE(oldRead.GetRouteSequence().IsEmpty());

    manager->ApplyProperties();
    Step();
    ASSERT_FALSE(manager->BookRoute("R1", 2, k1));
    const std::vector<uint8_t> model = doc.SaveToBytes();
    CKorvexDoc loaded;
    // The same check through a whole model: the manager is found again by name, still has 6 - 2 =
    // 4 units to go for R1, and the document saves to equal bytes.
    ASSERT_TRUE(loaded.LoadFromBytes(model));
    auto* again = DynamicDownCast<CGLNyuuShukkoMgr>(loaded.FindElementByName("ARRIVAL_SHIPPING_MGR_00001"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRouteRemaining("R1"), 4);
    EXPECT_EQ(loaded.SaveToBytes(), model);
    loaded.OnCloseDocument();
}

TEST_F(ArrivalShippingMgrTest, PopUpAndSheet) {
    EXPECT_FLOAT_EQ(manager->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetColor1Red(), 0.7f);
    EXPECT_EQ(manager->GetDataFileNameText(), CString(kTable));
    // The first argument is a key: the name given is taken for "DataFile" and ignored for any
    // other text tried here, so the default remains.
    manager->GetDataFileName("Other", "x.dat");
    EXPECT_EQ(manager->GetDataFileNameText(), CString(kTable));
    manager->GetDataFileName("DataFile", "routes.dat");
    EXPECT_EQ(manager->GetDataFileNameText(), CString("routes.dat"));

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    manager->GetContextMenu(nullptr, 0, 0);
    // The former host goes back before the checks: a failing ASSERT leaves the test at once and
    // would otherwise leave a pointer to the local host behind.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{33136, 33137, 33159, 33160, 33000, 32778, 32793, 32794,
                                                            32830, 32781, 32837, 33685, 32777}));
    ASSERT_EQ(manager->EditProperties(), 1);
    // A second call while the sheet is open succeeds as well; the sheet is then closed by hand.
    EXPECT_EQ(manager->EditProperties(), 1);
    manager->DestroyProperties();
}

}  // namespace
