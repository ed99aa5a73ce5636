// The ship schedule: its file, berths for due trucks, bookings of the loads that leave the model at
// the linked sinks, and its record in the model file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "view/GL3DText.h"
#include "wms/Denpyou.h"
#include "wms/GLShippingMgr.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "wms/RecordBytes.h"
#include "wms/TrackInfoDB.h"
#include "wms/TrackScheduleData.h"

namespace {

// Times share one day, the same as in the XML texts below, so tests differ by hour and minute
// alone.
COleDateTime At(int hour, int minute) { return COleDateTime(1998, 1, 1, hour, minute, 0); }

// Copies the list into a vector, so a test can compare content and order in one expectation.
std::vector<std::string> Texts(const CStringList& list) {
    std::vector<std::string> texts;
    for (const CString& text : list) texts.push_back(text.str());
    return texts;
}

// Holds one document with its schedule and a headless user interface that records message boxes.
// Tests add trucks directly or by file, place berths and sinks when they need them, and then
// either call the manager's step themselves or let the document's clock run.
class ShipScheduleTest : public ::testing::Test {
protected:
    ShipScheduleTest() { ui.SetKeyHeld(UiKey::Control, true); }
    // The body runs before the members are destroyed, so the document closes while the user
    // interface host is still installed.
    ~ShipScheduleTest() override { doc.OnCloseDocument(); }

    CTrackInfoDB& Schedule() { return *doc.GetTrackInfoDB(); }
    std::string Write(const char* name, const std::string& xml) {
        const std::string path = dir.file(name);
        WriteBytes(path, xml);
        return path;
    }
    // The message boxes shown since the mark.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (size_t i = mark; i < ui.MessageBoxes().size(); ++i) texts.push_back(ui.MessageBoxes()[i].text.str());
        return texts;
    }
    // The host's list keeps growing during a test; moving the mark hides the earlier boxes from
    // Boxes().
    void Mark() { mark = ui.MessageBoxes().size(); }
    // The index counts from 0 in schedule order, which is by ship time and not by insertion. It
    // must be below the entry count, as the position found is used unchecked.
    CTrackScheduleData* Entry(int index) {
        return static_cast<CTrackScheduleData*>(Schedule().GetEntries().GetAt(Schedule().GetEntries().FindIndex(index)));
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (CObject* o : Schedule().GetEntries()) ids.push_back(static_cast<CTrackScheduleData*>(o)->m_strId.str());
        return ids;
    }
    // A truck of the route due at the time, planning the products.
    CTrackScheduleData* Truck(const char* id, const char* route, COleDateTime time,
                              const std::vector<std::pair<const char*, int>>& products = {},
                              const std::vector<const char*>& orders = {}, const char* berth = "") {
        auto* entry = new CTrackScheduleData;
        entry->m_strId = id;
        entry->m_strRoute = route;
        entry->m_strBerth = berth;
        entry->m_dtShipTime = time;
        for (const char* order : orders) entry->m_listOrderFileIds.AddTail(order);
        // A slip comes into being with the first product, so a truck without products has none at
        // all.
        for (const auto& [key, quantity] : products) entry->GetOrCreateSlip()->AddItem(key, quantity);
        // The time must be set before this call, because it decides the entry's place. The
        // returned pointer serves for later checks; the schedule holds the entry.
        Schedule().InsertByShipTime(entry);
        return entry;
    }
    template <class T>
    T* Add(T* element, const char* name) {
        // The element is named before it joins the document, and comes back with its own type so
        // that callers need no cast.
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    // A berth area with one 3D text showing its route.
    CGLKarioki* Berth(const char* name, CGL3DText** shown) {
        // The running number gives each area a different one.
        auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, name, ++number, &doc), name);
        *shown = Add(new CGL3DText, (std::string(name) + "_TEXT").c_str());
        // Through this link the area's display text reaches the 3D text, which is why tests read
        // the shown route from text1 and text2.
        area->AddControlLink1("ControlConnect1", *shown);
        return area;
    }
    // Berth areas K1 and K2 with their texts, both linked to a shipping manager.
    void PlaceBerthsAndManager() {
        // K1 is created and linked before K2. The berth tests count on that order: the earliest
        // truck gets K1, the next one K2.
        k1 = Berth("K1", &text1);
        k2 = Berth("K2", &text2);
        manager = Add(new CGLShippingMgr, "SHIPPING_MGR_00001");
        Link(manager, "ControlConnect2", k1);
        Link(manager, "ControlConnect2", k2);
    }
    // The manager links the element on its port, as the view's port command does.
    static void Link(CGLElement* manager, const char* port, CGLElement* element) {
        // The link is recorded on both ends under the same port name: as link 1 at the manager and
        // as link 2 at the element.
        manager->AddControlLink1(port, element);
        element->AddControlLink2(port, manager);
    }
    void SetClock(COleDateTime time) {
        // Setting the start alone is not enough for the tests: the reset brings the clock to the
        // new start time.
        doc.SetStartDateTime(time);
        doc.ResetClock();
    }
    // Route, product and quantity are what a booking goes by: the route leads to the truck, the
    // product to the slip line, and the quantity is added there.
    CGLBoxOfCarton* Carton(const char* route, const char* product, int count) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetRouteText(route);
        carton->SetProductCode(product);
        carton->SetQuantity(count);
        return carton;
    }
    // Call it once per code: the product master refuses a second record for the same code and
    // leaves it with the caller.
    void KnowProduct(const char* code) {
        auto* record = new CProductMaster;
        record->SetCategory(CString(code) + "-name");
        doc.GetProductMasterDB()->AddProductMaster(code, record);
    }

    // The order of the members matters. The host comes before the scope that refers to it, and
    // both before the document, so destruction in reverse order removes the document first.
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    int number = 0;
    size_t mark = 0;
    CGLKarioki *k1 = nullptr, *k2 = nullptr;
    CGL3DText *text1 = nullptr, *text2 = nullptr;
    CGLShippingMgr* manager = nullptr;
};

// ---- The file ------------------------------------------------------------------------------------

TEST_F(ShipScheduleTest, EntriesSortByShipTimeInFileOrderAndTheirProductsFormOneSlip) {
    // T1 spreads its products over two ShipmentInfo elements, repeats P and nests Q in a Box. T2
    // has no time, T3 repeats its route at a deeper level, and T4 follows a readable time with an
    // unreadable one.
    const std::string first = Write("a.xml", R"(<?xml version="1.0"?>
<ShipSchedule>
  <ShipData ID="T1"><ShipTime>1998/01/01 09:00:00</ShipTime><Route>R1</Route>
    <OrderFileInfoID>O1</OrderFileInfoID><OrderFileInfoID>O2</OrderFileInfoID>
    <ShipmentInfo><ProductData ProductID="P" Quantity="3"/><ProductData ProductID="P" Quantity="4"/></ShipmentInfo>
    <ShipmentInfo><Box><ProductData ProductID="Q" Quantity="1"/></Box></ShipmentInfo>
  </ShipData>
  <ShipData ID="T2"><Route>R2</Route><Berth>K9</Berth></ShipData>
  <ShipData ID="T3"><ShipTime>1998/01/01 09:00:00</ShipTime><Info><Route>R0</Route><Route>R3</Route></Info></ShipData>
  <ShipData ID="T4"><ShipTime>1998/01/01 07:00:00</ShipTime><ShipTime>later</ShipTime><Route>R4</Route></ShipData>
</ShipSchedule>
)");
    ASSERT_TRUE(Schedule().LoadFile(first.c_str(), At(8, 0)));
    const std::string second = Write("b.xml", R"(<ShipSchedule><ShipData ID="T5"><ShipTime>1998/01/01 09:00:00</ShipTime><Route>R5</Route></ShipData></ShipSchedule>)");
    // The second file adds to the entries of the first. T5 has its own time, so the default of
    // 10:00 is not used, and at 09:00 it goes behind T1 and T3, which were there before it.
    ASSERT_TRUE(Schedule().LoadFile(second.c_str(), At(10, 0)));
    EXPECT_TRUE(Boxes().empty());

    // No time and a second time that does not read both take the default 08:00.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"T2", "T4", "T1", "T3", "T5"}));
    EXPECT_EQ(Entry(0)->m_dtShipTime, At(8, 0));
    // The unreadable second time does not leave the earlier 07:00 in place. With 07:00, T4 would
    // stand ahead of T2 instead of behind it.
    EXPECT_EQ(Entry(1)->m_dtShipTime, At(8, 0));
    EXPECT_EQ(Entry(2)->m_dtShipTime, At(9, 0));
    EXPECT_EQ(Entry(4)->m_dtShipTime, At(9, 0));

    CTrackScheduleData* t1 = Entry(2);
    EXPECT_EQ(t1->m_strRoute, "R1");
    EXPECT_EQ(t1->m_strBerth, "");
    EXPECT_EQ(t1->m_nFlags, 0);
    EXPECT_EQ(Texts(t1->m_listOrderFileIds),
              (std::vector<std::string>{"O1", "O2"}));
    ASSERT_EQ(t1->GetSlipCount(), 1);
    // Equal products are added up: 3 + 4 = 7 on one line of the slip.
    EXPECT_EQ(t1->GetSlip()->GetPlanned("P"), 7);
    EXPECT_EQ(t1->GetSlip()->GetPlanned("Q"), 1);
    EXPECT_EQ(Entry(0)->m_strBerth, "K9");
    EXPECT_EQ(Entry(0)->GetSlipCount(), 0);
    EXPECT_EQ(Entry(3)->m_strRoute, "R3");  // the last "Route" wins, however deep

    // A truck without a slip books nothing.
    CString berth = "x";
    // The output starts as "x", so the empty text afterwards shows that a refused booking clears
    // it.
    EXPECT_FALSE(Schedule().BookForRoute("R2", "P", 1, berth));
    EXPECT_EQ(berth, "");
}

TEST_F(ShipScheduleTest, AFileThatDoesNotParseIsShownAndKeepsTheEntriesReadBefore) {
    const std::string good = R"(<ShipData ID="OK"><Route>R</Route></ShipData>)";
    struct Case {
        const char* what;
        std::string body;  // inside the root
        // Messages run from the innermost cause outwards: the missing item, then the parse
        // failure, then the read failure.
        std::vector<std::string> messages;
        int kept;
    };
    // The first text says that the truck information file's format cannot be parsed, the second
    // that the file cannot be read.
    const std::string parse = "不能解析到车信息文件格式。", read = "不能读取到车信息文件。";
    // A quantity of 0 is reported just like a missing one. Cases that begin with the good entry
    // expect 1 kept entry; the others have nothing valid before the error and expect 0.
    const Case cases[] = {
        {"quantity 0", good + R"(<ShipData ID="B"><Route>R</Route><ShipmentInfo><ProductData ProductID="P" Quantity="0"/></ShipmentInfo></ShipData>)",
         {"没有定义属性值[Quantity]。", parse, read}, 1},
        {"no quantity", good + R"(<ShipData ID="B"><Route>R</Route><ShipmentInfo><ProductData ProductID="P"/></ShipmentInfo></ShipData>)",
         {"没有定义属性值[Quantity]。", parse, read}, 1},
        {"no product ID", R"(<ShipData ID="B"><Route>R</Route><ShipmentInfo><ProductData Quantity="2"/></ShipmentInfo></ShipData>)",
         {"没有定义属性值[ProductID]。", parse, read}, 0},
        {"no product line", good + R"(<ShipData ID="B"><Route>R</Route><ShipmentInfo/></ShipData>)",
         {"没有定义要素标签的[ProductData]。", parse, read}, 1},
        {"no ID", R"(<ShipData><Route>R</Route></ShipData>)", {"没有定义属性值[ID]。", parse, read}, 0},
        {"no route", good + R"(<ShipData ID="B"/>)", {"没有定义要素标签的[Route]。", parse, read}, 1},
        {"no ship data", "<Other/>", {"不包含卡车出库信息文件。", parse, read}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading adds to what is there, so without this the kept counts would include entries of
        // earlier cases.
        Schedule().Clear();
        Mark();
        const std::string path = Write("s.xml", "<ShipSchedule>" + c.body + "</ShipSchedule>");
        EXPECT_FALSE(Schedule().LoadFile(path.c_str(), At(8, 0)));
        EXPECT_EQ(Boxes(), c.messages);
        // A failed load is not rolled back: OK stays although the call returned false, while the
        // entry that caused the error is not added.
        EXPECT_EQ(Schedule().GetEntryCount(), c.kept);
    }

    // Another root says only that the file does not parse; a file that is not XML is the loader's.
    Mark();
    EXPECT_FALSE(Schedule().LoadFile(Write("r.xml", "<Schedule/>").c_str(), At(8, 0)));
    // There is no message for a particular item here, as the root is already wrong.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{parse, read}));
    Mark();
    EXPECT_FALSE(Schedule().LoadFile(Write("x.xml", "<ShipSchedule>").c_str(), At(8, 0)));
    ASSERT_EQ(Boxes().size(), 2u);
    // The rest of the loader's message is not compared; finding the text at position 0 means that
    // the message begins with it. The parse message is absent, since the loader fails before the
    // schedule's own checks.
    EXPECT_EQ(Boxes()[0].rfind("XML Read Error!", 0), 0u);
    EXPECT_EQ(Boxes()[1], read);
}

// ---- Berths --------------------------------------------------------------------------------------

TEST_F(ShipScheduleTest, TheEarliestDueTrucksGetTheFreeBerthsAndTheJobManagersTheirOrderFiles) {
    PlaceBerthsAndManager();
    // The job manager is added to the document without a link to the shipping manager, and still
    // receives the order files.
    auto* jobs = Add(new CGLJobManager, "JM1");
    // The trucks are inserted out of time order, so K1 going to T1 shows that the ship time
    // decides. O2 is on two trucks on purpose.
    auto* t3 = Truck("T3", "R3", At(8, 20), {}, {"O4"});
    auto* t1 = Truck("T1", "R1", At(8, 0), {}, {"O1", "O2"});
    auto* t2 = Truck("T2", "R2", At(8, 10), {}, {"O2", "O3"});
    auto* later = Truck("T4", "R4", At(12, 0));

    // Nothing is due before the clock reaches a ship time.
    SetClock(At(7, 0));
    // The step still returns TRUE when no truck is due; a caller cannot tell from it whether a
    // berth was given.
    EXPECT_FALSE(manager->HasDueSchedule());
    EXPECT_TRUE(manager->UpdateStep(0.1f, FALSE, nullptr));
    EXPECT_FALSE(k1->HasDisplayText());

    SetClock(At(9, 0));
    // At 09:00 three trucks are due and T4 is not. With two berths, T1 and T2 are served and T3 is
    // left over.
    EXPECT_TRUE(manager->HasDueSchedule());
    EXPECT_TRUE(manager->UpdateStep(0.1f, FALSE, nullptr));
    EXPECT_EQ(t1->m_strBerth, "K1");
    EXPECT_EQ(t2->m_strBerth, "K2");
    EXPECT_TRUE(t1->IsDispatched() && t2->IsDispatched());
    EXPECT_FALSE(t3->IsDispatched());
    EXPECT_EQ(t3->m_strBerth, "");
    EXPECT_FALSE(later->IsDispatched());
    EXPECT_EQ(text1->GetText(), "R1");
    EXPECT_EQ(text2->GetText(), "R2");
    // O2 appears once although both trucks name it, and O4 is missing because T3 has no berth yet:
    // order files are handed over with the berth, not at the ship time.
    EXPECT_EQ(Texts(jobs->GetOrderIds()),
              (std::vector<std::string>{"O1", "O2", "O3"}));
    EXPECT_EQ(jobs->GetOrderIdKind(), 2);
    EXPECT_EQ(manager->GetBerthForRoute("R2"), "K2");
    // A route that no truck has gives an empty text.
    EXPECT_EQ(manager->GetBerthForRoute("R9"), "");

    // No free berth: the third waits.
    CStringList free;
    // The areas count as taken because they show a route; the return value tells whether a free
    // one was found.
    EXPECT_FALSE(manager->CollectFreeBerths(free));
    EXPECT_TRUE(manager->UpdateStep(0.1f, FALSE, nullptr));
    EXPECT_FALSE(t3->IsDispatched());
}

TEST_F(ShipScheduleTest, ATruckWhoseBerthIsBusyWaitsWhileLaterTrucksAreServed) {
    PlaceBerthsAndManager();
    k1->SetDisplayText("OTHER");  // showing a route: not offered
    // T1 is the earlier truck but is bound to K1, which is occupied. It must neither take K2
    // instead nor hold up T2.
    auto* named = Truck("T1", "R1", At(8, 0), {}, {}, "K1");
    auto* free = Truck("T2", "R2", At(8, 10));
    SetClock(At(9, 0));

    CStringList berths;
    ASSERT_TRUE(manager->CollectFreeBerths(berths));
    // K1 is left out because of its display text alone; no truck in the schedule was assigned to
    // it.
    EXPECT_EQ(Texts(berths), std::vector<std::string>{"K2"});
    manager->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_FALSE(named->IsDispatched());
    EXPECT_EQ(free->m_strBerth, "K2");
    EXPECT_EQ(text1->GetText(), "OTHER");

    // Once its berth is free, the waiting truck takes it.
    k1->ClearDisplayText();
    // A truck passed over in one step stays a candidate, so the next step serves it without any
    // new call to the schedule.
    manager->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(named->IsDispatched());
    EXPECT_EQ(text1->GetText(), "R1");

    // An empty list changes nothing.
    auto* third = Truck("T3", "R3", At(8, 30));
    // The truck is due at 08:30 and the clock stands at 09:00, so the missing berth is the one
    // reason it stays undispatched.
    Schedule().AssignBerths(CStringList());
    EXPECT_FALSE(third->IsDispatched());
}

TEST_F(ShipScheduleTest, InARunTheManagerSleepsWithoutWaitingTrucksAndANewScheduleWakesIt) {
    PlaceBerthsAndManager();
    doc.SetStartDateTime(At(7, 30));
    doc.ResetClock();
    // With a fixed interval each tick moves the clock by the set step, whatever elapsed time is
    // passed, which is why the ticks below can pass 0.0.
    doc.OnFixedInterval();
    doc.SetFixedStep(60.0);
    // The call switches between running and stopped, so the check keeps it from stopping a run
    // already under way.
    if (!doc.IsRunning()) doc.OnStartStop();
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    // The schedule is empty, so the manager has nothing to wait for.
    EXPECT_TRUE(manager->IsAsleep());

    const std::string path = Write("s.xml", R"(<ShipSchedule><ShipData ID="T1"><ShipTime>1998/01/01 07:40:00</ShipTime><Route>R1</Route></ShipData></ShipSchedule>)");
    ASSERT_TRUE(Schedule().LoadFile(path.c_str(), At(8, 0)));
    // Loading wakes the manager at once, before another tick. Asleep, it would miss the truck when
    // 07:40 comes.
    EXPECT_FALSE(manager->IsAsleep());
    // At one minute a step, 07:40 lies about ten steps after the start and three are used already,
    // so 15 more are ample. The limit ends the test if the berth is never given.
    for (int i = 0; i < 15 && !k1->HasDisplayText(); ++i) doc.Tick(0.0);
    EXPECT_EQ(text1->GetText(), "R1");
    EXPECT_GE(doc.GetSimulationTime(), At(7, 40));
    // T1 was the one waiting truck; once it is served, one further step sends the manager back to
    // sleep.
    doc.Tick(0.0);
    EXPECT_TRUE(manager->IsAsleep());
}

// ---- Bookings ------------------------------------------------------------------------------------

TEST_F(ShipScheduleTest, ALoadReachingALinkedSinkIsBookedAndTheCompletingLoadFreesItsBerth) {
    KnowProduct("P");
    PlaceBerthsAndManager();
    auto* sink = Add(new CGLPartSink, "SINK");
    // Sinks go on the first port and berths on the second; the port decides which part the element
    // plays for the manager.
    Link(manager, "ControlConnect1", sink);
    // Eight pieces take two cartons of 4, so completion falls on the second. T2 occupies K2, which
    // leaves T3 waiting for K1.
    auto* t1 = Truck("T1", "R1", At(8, 0), {{"P", 8}});
    Truck("T2", "R2", At(8, 10), {{"P", 1}});
    auto* t3 = Truck("T3", "R3", At(8, 20), {{"P", 1}});
    SetClock(At(9, 0));
    manager->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(t1->m_strBerth, "K1");

    sink->AcceptLoad(Carton("R1", "P", 4));
    EXPECT_EQ(t1->GetSlip()->GetBooked("P"), 4);
    // With 4 of 8 booked the slip is still open, and the berth keeps its route.
    EXPECT_EQ(text1->GetText(), "R1");

    // A load without a route books nothing.
    sink->AcceptLoad(Carton("", "P", 4));
    EXPECT_EQ(t1->GetSlip()->GetBooked("P"), 4);

    // The booking that completes the slip frees K1; the third truck gets it in the next step.
    sink->AcceptLoad(Carton("R1", "P", 4));
    EXPECT_EQ(t1->GetSlip()->GetBooked("P"), 8);
    // The berth is released while the load is being accepted, before any manager step. K2 keeps
    // R2, as T2's slip is still open.
    EXPECT_FALSE(k1->HasDisplayText());
    EXPECT_EQ(text1->GetText(), "        ");
    EXPECT_EQ(text2->GetText(), "R2");
    // Releasing the berth does not hand it on; that takes a manager step, which now finds K1 free.
    manager->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(t3->m_strBerth, "K1");
    EXPECT_EQ(text1->GetText(), "R3");
    EXPECT_TRUE(Boxes().empty());

    // A late load over the plan is warned about but does not free the berth the third truck holds.
    sink->AcceptLoad(Carton("R1", "P", 1));
    // The warning says that the data may be inconsistent. The piece is counted all the same,
    // giving 9 against a plan of 8.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"有可能数据不整合。"});
    EXPECT_EQ(t1->GetSlip()->GetBooked("P"), 9);
    // K1 now shows T3's route. Clearing it for the completed T1 would take the berth from a truck
    // still being loaded.
    EXPECT_EQ(text1->GetText(), "R3");
}

TEST_F(ShipScheduleTest, ASinkLinkedByTwoManagersBooksEachLoadTwiceOnTheOneSchedule) {
    KnowProduct("P");
    auto* sink = Add(new CGLPartSink, "SINK");
    auto* first = Add(new CGLShippingMgr, "SHIPPING_MGR_00001");
    auto* second = Add(new CGLShippingMgr, "SHIPPING_MGR_00002");
    Link(first, "ControlConnect1", sink);
    Link(second, "ControlConnect1", sink);
    // Another port books nothing.
    auto* third = Add(new CGLShippingMgr, "SHIPPING_MGR_00003");
    Link(third, "ControlConnect2", sink);
    auto* truck = Truck("T1", "R1", At(8, 0), {{"P", 8}});
    sink->AcceptLoad(Carton("R1", "P", 2));
    // Both managers linked on the first port book the carton's 2 pieces, making 4. A booking by
    // the third would make 6. The plan of 8 leaves room for either result.
    EXPECT_EQ(truck->GetSlip()->GetBooked("P"), 4);
}

// ---- Record --------------------------------------------------------------------------------------

TEST_F(ShipScheduleTest, AnEntryRecordHoldsItsFieldsInOrder) {
    CTrackScheduleData entry;
    entry.m_strRoute = "R1";
    entry.m_strId = "T1";
    entry.m_strBerth = "K1";
    entry.m_nFlags = 1;
    entry.m_dtShipTime = At(9, 0);
    entry.m_listOrderFileIds.AddTail("O1");
    entry.GetOrCreateSlip()->AddItem("P", 3);
    Bytes expected;
    // The route comes before the ID. The 0 after the flags is the status of the date, which is
    // stored ahead of its value.
    expected.Int(1).Text("R1").Text("T1").Text("K1").Int(1).Int(0);
    const double time = At(9, 0).m_dt;
    uint8_t raw[8];
    // The time is copied as the raw bytes of the double, so this part follows the machine's byte
    // order, whereas Int and Word fix theirs by shifting.
    std::memcpy(raw, &time, 8);
    expected.data.insert(expected.data.end(), raw, raw + 8);
    expected.Word(1).Text("O1").Word(1).Text("R1").NewClass("CDenpyou", 1);
    // The slip follows as an object with its class tag, and its product P holds a word array of
    // two: 3, the planned quantity, and 0, as nothing is booked.
    expected.Int(1).Text("").Int(1).Word(1).Text("P").NewClass("CWordArray", 0).Word(2).Word(3).Word(0);
    EXPECT_EQ(Store(entry), expected.data);

    CTrackScheduleData back;
    // Reading starts from the bytes built by hand and not from stored ones, so an error made alike
    // in writing and reading would not go unnoticed.
    CArchive in(expected.data);
    back.Serialize(in);
    // Reaching the end shows that reading takes exactly as many bytes as writing puts out; a
    // difference would shift whatever follows the entry in a model file.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.m_dtShipTime, At(9, 0));
    ASSERT_NE(back.GetSlip(), nullptr);
    EXPECT_EQ(back.GetSlip()->GetPlanned("P"), 3);
    EXPECT_EQ(Store(back), expected.data);
}

TEST_F(ShipScheduleTest, TheModelCarriesTheScheduleAndSavesItAgainToTheSameBytes) {
    KnowProduct("P");
    // T2 is inserted first but T1 must be at the head after loading, as the earlier ship time puts
    // it there.
    Truck("T2", "R2", At(8, 10), {{"P", 2}, {"Q", 1}}, {"O2"});
    auto* t1 = Truck("T1", "R1", At(8, 0), {{"P", 5}}, {"O1", "O3"}, "K1");
    t1->m_nFlags = 1;
    BOOL itemComplete = FALSE;
    // Booking 2 of 5 gives the slip a state beyond its plan, so the loaded model must bring back
    // progress as well.
    t1->GetSlip()->Book("P", 2, itemComplete);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    CTrackInfoDB* read = loaded.GetTrackInfoDB();
    ASSERT_EQ(read->GetEntryCount(), 2);
    // The schedule must refer to the document it was loaded into, not to the one that saved it.
    EXPECT_EQ(read->GetDocument(), &loaded);
    auto* first = static_cast<CTrackScheduleData*>(read->GetEntries().GetHead());
    EXPECT_EQ(first->m_strId, "T1");
    EXPECT_EQ(first->m_strBerth, "K1");
    EXPECT_TRUE(first->IsDispatched());
    EXPECT_EQ(first->m_dtShipTime, At(8, 0));
    EXPECT_EQ(first->m_listOrderFileIds.GetCount(), 2);
    EXPECT_EQ(first->GetSlip()->GetBooked("P"), 2);
    EXPECT_EQ(read->GetBerthForRoute("R1"), "K1");
    // Equal bytes also cover fields not checked one by one. This has to come before the reset,
    // which empties the schedule.
    EXPECT_EQ(loaded.SaveToBytes(), bytes);

    // The reset of a new run empties the schedule.
    loaded.OnReset();
    // The pointer taken before the reset is still used here: the schedule object stays and loses
    // its entries.
    EXPECT_EQ(read->GetEntryCount(), 0);
    // The fixture closes its own document alone, so the second one is closed here.
    loaded.OnCloseDocument();
}

}  // namespace
