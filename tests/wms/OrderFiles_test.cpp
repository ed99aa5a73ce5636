// Order files read into the order file database: order lines, sections and lists, the file's
// header, purposes, the shuffled list order, the quantity summaries and look-ups, and the orders
// in the model file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "common/WorkingFolder.h"
#include "core/UserMessageSink.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ObListObject.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "wms/RecordBytes.h"
#include "worker/script/ParametersOfILM.h"

namespace {

// The general box that follows the specific reason when the content of a file is refused. A wrong
// root tag is reported without it.
const char* const kBadFormat = "不能解析格式。";

// An order file: header attributes and the sections' XML as written.
std::string OrderFile(const std::string& infoAttributes, const std::string& sections,
                      const std::string& root = "KWTZ-VemoMivra-OrderFile") {
    // The attributes go in as written, so callers supply the quotes. The root can be replaced to
    // make a file of the wrong kind.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><GeneralInfo Version=\"1.0\"/><OrderFileInfo " +
           infoAttributes + "/>" + sections + "</" + root + ">\n";
}

// An empty orderInfo leaves the OrderInfo element out altogether, which is a different case from
// an element that lacks an attribute.
std::string Section(const std::string& kind, const std::string& orderInfo, const std::string& lists) {
    return "<" + kind + ">" + orderInfo + lists + "</" + kind + ">";
}

// Each string becomes one Order element. {""} therefore gives a list with one order without
// attributes, while {} gives a list with no orders; the loader treats the two differently.
std::string List(const std::string& attributes, const std::vector<std::string>& orders) {
    std::string text = "<OrderList " + attributes + ">";
    for (const std::string& o : orders) text += "<Order " + o + "/>";
    return text + "</OrderList>";
}

// Gives a test an empty database, a scratch folder for its files and a headless host that records
// the message boxes. Load writes a file and reads it into db; Mark and Boxes then tell which
// messages that step caused. The tests of the model file use a document's own database instead of
// db.
struct OrderFiles : ::testing::Test {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    COrderFileDB db;
    // Error boxes of the document's kind are recorded with the host's boxes, in one sequence.
    OrderFiles() { SetUserMessageSink([](const CString& text) { UiMessageBox(text); }); }
    // The sink is set through a free function and outlasts the fixture, so it is taken out again
    // before another test runs.
    ~OrderFiles() override { SetUserMessageSink(nullptr); }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before the database opens it. A second call with the same name overwrites the file. This
    // member hides the global Load, which has to be called as ::Load inside the fixture.
    BOOL Load(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return db.LoadOrderFile(dir.file(name).c_str());
    }
    // Index of the first box that Boxes returns. It starts at 0, so a test that does not call Mark
    // sees the boxes from its beginning.
    size_t mark = 0;
    // The boxes shown since the last mark.
    void Mark() { mark = host.MessageBoxes().size(); }
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (size_t i = mark; i < host.MessageBoxes().size(); ++i) texts.push_back(host.MessageBoxes()[i].text);
        return texts;
    }
    // Keeps the order in which the section hands out its lists, which is what the shuffle test
    // compares.
    static std::vector<CString> IDs(const COrderSection& section) {
        std::vector<CString> ids;
        for (const CString& id : section.GetListIDs()) ids.push_back(id);
        return ids;
    }
    // First line of the list, or null when the section has no such list or the list is empty.
    // Tests that dereference the result rely on the list having loaded.
    static const COrderData* Line(const COrderSection& section, const char* list) {
        const CObList* lines = section.GetOrderLines(list);
        return lines && !lines->IsEmpty() ? static_cast<const COrderData*>(lines->GetHead()) : nullptr;
    }
};

TEST_F(OrderFiles, OrderLinesReadEveryAttributeAndARefusedStyleSkipsOnlyItsList) {
    // The lists pair each odd value with its result: "7pcs" reads as 7 and "x7" as 0, an empty Grp
    // gives way to Group, and a filled Grp wins over it. Style ignores case. The crate list begins
    // with a valid line, to show that the bad second one takes the whole list with it.
    const std::string lists =
        List("ID=\"outer\"", {"Style=\"OUTER\" Quantity=\"7pcs\" Quantity2=\"x7\" Grp=\"\" Group=\"G1\""}) +
        List("ID=\"inner\"", {"Style=\"Inner\" Grp=\"G2\" Group=\"G1\" ColorR=\"0.25\" ColorG=\"1.5\" ColorB=\"-0.2\""}) +
        List("ID=\"crate\"", {"ProductID=\"P0\"", "Style=\"crate\""}) +
        List("ID=\"plain\"", {"Style=\"\" ColorR=\"0.5\" ColorB=\"0.5\" ProductID=\"P1\" ProductIDExt=\"E\" "
                             "Location=\"L\" Location2=\"L2\" Output=\"O\" BranchIn=\"BI\" BranchOut=\"BO\" From=\"F\" "
                             "To=\"T\" Option=\"OP\" TraceCode=\"TC\" BarCode=\"BC\" Destination=\"D\" "
                             "AssortCode=\"AC\" ShippingBarCode=\"SB\" Route=\"R\""}) +
        List("ID=\"timer\"", {"TimerCount=\"12.5\""});
    // The load succeeds although a list is refused; the box below is the sole sign of it.
    ASSERT_TRUE(Load("a.xml", OrderFile("ID=\"A\" Purpose=\"shipment\"",
                                        Section("PickingSection", "<OrderInfo OrderMasterDevice=\"M\"/>", lists))));
    EXPECT_EQ(Boxes(), std::vector<CString>{"crate 是无效的Style。 "});
    const auto* section = static_cast<COrderSection*>(db.FindOrderInfo(dir.file("a.xml").c_str())->m_listPicking.GetHead());
    EXPECT_EQ(IDs(*section), (std::vector<CString>{"outer", "inner", "plain", "timer"}));
    EXPECT_FALSE(section->HasOrderList("crate"));

    const COrderData* outer = Line(*section, "outer");
    EXPECT_EQ(outer->GetStyle(), 2);
    EXPECT_EQ(outer->GetQuantity(), 7);
    EXPECT_EQ(outer->GetQuantity2(), 0);
    EXPECT_EQ(outer->GetGroup(), "G1");
    // The line points back to its section and to the attributes of its list. Both are compared by
    // address, so equal copies would not do.
    EXPECT_EQ(outer->m_pSection, section);
    EXPECT_EQ(outer->m_pListAttr, section->GetListAttr("outer"));

    const COrderData* inner = Line(*section, "inner");
    EXPECT_EQ(inner->GetStyle(), 1);
    EXPECT_EQ(inner->GetGroup(), "G2");
    float r, g, b, timer;
    ASSERT_TRUE(inner->GetColor(r, g, b));
    // Values outside 0 to 1 become 1 at both ends: 1.5 and -0.2 both read as 1, while 0.25 stays.
    EXPECT_EQ(std::vector<float>({r, g, b}), std::vector<float>({0.25f, 1.0f, 1.0f}));
    EXPECT_FALSE(inner->GetTimerCount(timer));

    const COrderData* plain = Line(*section, "plain");
    EXPECT_EQ(plain->GetStyle(), 0);
    // This line has red and blue but no green, and an incomplete colour counts as none.
    EXPECT_FALSE(plain->GetColor(r, g, b));
    // The sixteen values all differ, so two attributes swapped in the reader would show up here.
    const std::vector<CString> texts = {
        plain->GetProductID(), plain->GetProductIDExt(), plain->GetLocation(), plain->GetLocation2(),
        plain->GetOutput(), plain->GetBranchIn(), plain->GetBranchOut(), plain->GetFrom(), plain->GetTo(),
        plain->GetOption(), plain->GetTraceCode(), plain->GetBarCode(), plain->GetDestination(),
        plain->GetAssortCode(), plain->GetShippingBarCode(), plain->GetRoute()};
    EXPECT_EQ(texts, (std::vector<CString>{"P1", "E", "L", "L2", "O", "BI", "BO", "F", "T", "OP", "TC", "BC", "D",
                                           "AC", "SB", "R"}));

    const COrderData* timed = Line(*section, "timer");
    // Just TimerCount was given, yet the line now reports a colour too: the three missing
    // components read as 0.
    ASSERT_TRUE(timed->GetTimerCount(timer));
    EXPECT_EQ(timer, 12.5f);
    ASSERT_TRUE(timed->GetColor(r, g, b));  // the four values hold a black colour
    EXPECT_EQ(std::vector<float>({r, g, b}), std::vector<float>({0, 0, 0}));
}

// A refused file must leave no trace, even when part of it could be read. Each case is written to
// second.xml and loaded against a database that holds order A, and afterwards that same order
// object must be the only one.
TEST_F(OrderFiles, AFileThatCannotBeReadIsRefusedWithItsReasonAndChangesNothing) {
    const std::string one = Section("PickingSection", "", List("ID=\"L1\"", {"Quantity=\"1\""}));
    // The file's text and the boxes it must cause, in sequence. An empty Time is refused like
    // "noon", although a missing one is accepted. An OrderInfo without OrderMasterDevice is
    // refused, although a section with no OrderInfo loads. In the last case the first section is
    // valid, but the second has no OrderList and the whole file fails.
    struct Case {
        std::string text;
        std::vector<CString> boxes;
    } cases[] = {
        {OrderFile("ID=\"B\" Purpose=\"shipment\"", one, "Orders"), {"路径标签与想定的标签名不同。"}},
        {OrderFile("ID=\"A\" Purpose=\"shipment\"", one), {"下列原因发生了错误。\n\nOrderFileInfo 的 ID(A) 重复。", kBadFormat}},
        {OrderFile("ID=\"B\" Purpose=\"shipment\" Time=\"noon\"", one), {"可以noon格式设定时间。 ", kBadFormat}},
        {OrderFile("ID=\"B\" Purpose=\"shipment\" Time=\"\"", one), {"可以格式设定时间。 ", kBadFormat}},
        {OrderFile("ID=\"B\"", one), {"没有定义属性值[Purpose]。", kBadFormat}},
        {OrderFile("ID=\"B\" Purpose=\"shipment\"", Section("AssortSection", "<OrderInfo OrderKubun=\"01\"/>",
                                                            List("ID=\"L1\"", {"Quantity=\"1\""}))),
         {"没有定义属性值[OrderMasterDevice]。", kBadFormat}},
        {OrderFile("ID=\"B\" Purpose=\"shipment\"", one + Section("KvtSection", "", "")),
         {"没有定义要素标签的[OrderList]。", kBadFormat}},
    };
    ASSERT_TRUE(Load("first.xml", OrderFile("ID=\"A\" Purpose=\"shipment\"", one)));
    // Kept as an address, so the checks below notice if the order was deleted and made again.
    COrderInfo* first = db.FindOrderInfo(dir.file("first.xml").c_str());
    for (const Case& c : cases) {
        // Hides the boxes of the earlier cases, so that the comparison covers this load alone.
        Mark();
        EXPECT_FALSE(Load("second.xml", c.text)) << c.text;
        EXPECT_EQ(Boxes(), c.boxes) << c.text;
        EXPECT_EQ(db.GetOrderInfoCount(), 1);
        EXPECT_EQ(db.FindOrderInfoByID("A"), first);
    }
    // Loaded again, the same file is refused as a second order of its ID.
    Mark();
    // The path is known and the content unchanged, but the ID check still refuses it and the order
    // loaded first stays in place.
    EXPECT_FALSE(Load("first.xml", OrderFile("ID=\"A\" Purpose=\"shipment\"", one)));
    EXPECT_EQ(db.FindOrderInfo(dir.file("first.xml").c_str()), first);
    // An order entered by hand keeps the rule: its ID must be new.
    COrderInfo twin("A", "shipment", "", "");
    // A local object is enough here because a refused order is not kept by the database.
    EXPECT_FALSE(db.AddOrderInfo("other.xml", &twin));
    EXPECT_EQ(db.GetOrderInfoCount(), 1);
}

TEST_F(OrderFiles, TheHeaderIsKeptAndAFileWithoutSectionsHasSeventeenEmptyLists) {
    // The file has a header and no section at all, which is valid and causes no message.
    ASSERT_TRUE(Load("t.xml", OrderFile("ID=\"T\" Purpose=\"Arrival\" Time=\"07:15:00\" SubOrderID=\"S\" "
                                        "ProcessCode=\"PC\"",
                                        "")));
    EXPECT_TRUE(Boxes().empty());
    const COrderInfo* info = db.FindOrderInfoByID("T");
    ASSERT_NE(info, nullptr);
    // A time without a date falls on 30 December 1899, day zero of COleDateTime.
    EXPECT_EQ(info->GetTime().Format("%d.%m.%Y %H:%M:%S"), "30.12.1899 07:15:00");
    EXPECT_EQ(info->GetPurpose(), "Arrival");
    EXPECT_EQ(info->GetSubOrderID(), "S");
    EXPECT_EQ(info->GetFilePath(), dir.file("t.xml").c_str());
    for (int i = 0; i < COrderInfo::kSectionListCount; ++i) EXPECT_TRUE(info->GetSectionList(i).IsEmpty());
    // The order has no lines and so nothing left to deliver, which counts as complete.
    EXPECT_TRUE(db.IsDestinationComplete("T", ""));
    // Filled beforehand so that the result can be told from an untouched variable. A failed
    // look-up clears the text, for an empty ID as for an unknown one; a caller cannot keep a
    // default in it.
    CString code = "old";
    EXPECT_TRUE(db.GetProcessCode("T", code));
    EXPECT_EQ(code, "PC");
    EXPECT_FALSE(db.GetProcessCode("", code));
    EXPECT_EQ(code, "");
    code = "old";
    EXPECT_FALSE(db.GetProcessCode("X", code));
    EXPECT_EQ(code, "");
}

// Loading accepts any purpose text; it is ClassifyByPurpose that compares it, ignoring case, and
// reports one it does not know. Such an order joins no purpose list but stays in the database.
TEST_F(OrderFiles, PurposesSortTheOrdersIntoTheirLists) {
    ASSERT_TRUE(Load("s.xml", OrderFile("ID=\"S\" Purpose=\"SHIPMENT\"", "")));
    ASSERT_TRUE(Load("i.xml", OrderFile("ID=\"I\" Purpose=\"Inventory\"", "")));
    ASSERT_TRUE(Load("r.xml", OrderFile("ID=\"R\" Purpose=\"return\"", "")));
    db.ClassifyByPurpose();
    EXPECT_EQ(Boxes(), std::vector<CString>{"当前没有执行目的区分[return]。"});
    ASSERT_EQ(db.GetShipmentList().GetCount(), 1);
    // The purpose list holds the very order of the database, not a copy.
    EXPECT_EQ(db.GetShipmentList().GetHead(), db.FindOrderInfoByID("S"));
    ASSERT_EQ(db.GetInventoryList().GetCount(), 1);
    EXPECT_EQ(db.GetInventoryList().GetHead(), db.FindOrderInfoByID("I"));
    EXPECT_EQ(db.GetArrivalList().GetCount() + db.GetInitializeList().GetCount() + db.GetOptionList().GetCount(), 0);
    EXPECT_NE(db.FindOrderInfoByID("R"), nullptr);
}

TEST_F(OrderFiles, ShuffleKeysRepeatedIdsEmptyListsAndUpperCaseSpellings) {
    // Six lists in plain sequence, used for three sections that differ in their shuffle key alone.
    std::string six;
    for (const char* id : {"L1", "L2", "L3", "L4", "L5", "L6"})
        six += List(std::string("ID=\"") + id + "\"", {"Quantity=\"1\""});
    // "11" and "11x" must shuffle alike, as the number in front counts, and an empty key leaves
    // the order as written. The replenish section tests the list attributes: upper-case names are
    // read, To wins over TO, the second L2 and the list without an ID are reported and dropped,
    // and E, which has no orders, is dropped silently.
    const std::string sections =
        Section("PickingSection", "<OrderInfo OrderMasterDevice=\"M\" ShuffleKey=\"11\"/>", six) +
        Section("PickingSection", "<OrderInfo OrderMasterDevice=\"M\" ShuffleKey=\"11x\"/>", six) +
        Section("PickingSection", "<OrderInfo OrderMasterDevice=\"M\" ShuffleKey=\"\"/>", six) +
        Section("ReplenishSection", "",
                List("ID=\"L1\" TO=\"T1\" FROM=\"F1\" GROUP=\"G\" OPTION=\"O\"", {""}) +
                    List("ID=\"L2\" To=\"T2\" TO=\"X\"", {""}) + List("ID=\"L2\"", {""}) +
                    List("ID=\"E\"", {}) + List("To=\"T\"", {""}));
    // The second round shows that the shuffle depends on the key alone and not on what was loaded
    // before.
    for (int load = 0; load < 2; ++load) {
        // Without this the second round would be refused, because order S would still be in the
        // database.
        db.Reset();
        Mark();
        ASSERT_TRUE(Load("s.xml", OrderFile("ID=\"S\" Purpose=\"shipment\"", sections)));
        EXPECT_EQ(Boxes(), (std::vector<CString>{"OrderListID [L2] 重复。", "没有定义属性值[ID]。"}));
        const COrderInfo* info = db.FindOrderInfoByID("S");
        const std::vector<CString> shuffled = {"L1", "L2", "L3", "L6", "L4", "L5"};
        // CObList has no access by number, so the position is looked up first. The cast is
        // unchecked and relies on these lists holding sections.
        auto section = [&](const CObList& list, int i) { return static_cast<COrderSection*>(list.GetAt(list.FindIndex(i))); };
        EXPECT_EQ(IDs(*section(info->m_listPicking, 0)), shuffled);
        EXPECT_EQ(IDs(*section(info->m_listPicking, 1)), shuffled);
        EXPECT_EQ(IDs(*section(info->m_listPicking, 2)), (std::vector<CString>{"L1", "L2", "L3", "L4", "L5", "L6"}));
        const COrderSection* replenish = section(info->m_listReplenish, 0);
        EXPECT_EQ(IDs(*replenish), (std::vector<CString>{"L1", "L2"}));
        EXPECT_FALSE(replenish->HasOrderList("E"));
        const COrderListAttr* l1 = replenish->GetListAttr("L1");
        EXPECT_EQ((std::vector<CString>{l1->GetTo(), l1->GetFrom(), l1->GetGroup(), l1->GetOption()}),
                  (std::vector<CString>{"T1", "F1", "G", "O"}));
        // Still the value of the first L2; the refused repeat has not changed its attributes.
        EXPECT_EQ(replenish->GetListAttr("L2")->GetTo(), "T2");
        // Without an OrderInfo element the device is simply empty.
        EXPECT_EQ(replenish->GetOrderMasterDevice(), "");
    }
}

TEST_F(OrderFiles, DeliveriesCountAgainstTheAssortSummariesAndShipmentsSumByTarget) {
    // Three lines on one route. By destination D1 needs 4 of P1 and 2 of P2, and D2 needs 5 of P1.
    // By route R1 needs 4 + 5 = 9 of P1 and 2 of P2.
    const std::string assort = Section(
        "AssortSection", "",
        List("ID=\"A1\"", {"Destination=\"D1\" Route=\"R1\" ProductID=\"P1\" Quantity=\"4\"",
                           "Destination=\"D1\" Route=\"R1\" ProductID=\"P2\" Quantity=\"2\"",
                           "Destination=\"D2\" Route=\"R1\" ProductID=\"P1\" Quantity=\"5\""}));
    const std::string kvt = Section("KvtSection", "", List("ID=\"K1\"", {"Quantity=\"1\""}));
    // Builds a Man-Out section for the given sub device, which is what SumShipmentQuantity filters
    // by.
    auto shipment = [](const char* device, const std::string& lists) {
        return Section("Man-OutOrderSection", std::string("<OrderInfo OrderMasterDevice=\"M\" OrderSubDevice=\"") +
                                                  device + "\"/>",
                       lists);
    };
    ASSERT_TRUE(Load("a.xml", OrderFile("ID=\"A\" Purpose=\"shipment\"",
                                        assort + kvt + shipment("S1", List("ID=\"X1\" To=\"T1\"", {"Quantity=\"3\"", "Quantity=\"4\""}) +
                                                                          List("ID=\"X2\" To=\"T2\"", {"Quantity=\"9\""})))));
    ASSERT_TRUE(Load("b.xml", OrderFile("ID=\"B\" Purpose=\"Shipment\"",
                                        shipment("S2", List("ID=\"Y1\" To=\"T1\"", {"Quantity=\"5\""})))));
    ASSERT_TRUE(Load("c.xml", OrderFile("ID=\"C\" Purpose=\"arrival\"",
                                        shipment("S1", List("ID=\"Z1\" To=\"T1\"", {"Quantity=\"6\""})))));
    db.ClassifyByPurpose();
    // For T1 on S1 the two lines of X1 give 3 + 4 = 7. X2 goes to T2, Y1 belongs to S2, and Z1
    // matches both but sits in an arrival.
    EXPECT_EQ(db.SumShipmentQuantity("T1", "S1"), 7);
    // An empty device matches them all, so the 5 of order B is added: 7 + 5 = 12.
    EXPECT_EQ(db.SumShipmentQuantity("T1", ""), 12);
    EXPECT_EQ(db.SumShipmentQuantity("T9", ""), 0);

    CObList* lines = db.FindOrderLines("A", "A1");
    ASSERT_NE(lines, nullptr);
    // An empty order ID searches the orders for the list; a given one restricts the search to that
    // order, so B does not find it.
    EXPECT_EQ(db.FindOrderLines("", "A1"), lines);
    EXPECT_EQ(db.FindOrderLines("B", "A1"), nullptr);
    EXPECT_EQ(db.FindSectionOfList("A", "K1"), nullptr);  // Kvt sections are not searched
    EXPECT_EQ(db.FindOrderLines("", "K1"), nullptr);
    // Neither 0 nor 1, so a result that was not written would be noticed.
    int destination = -1, route = -1;
    auto line = [&](int i) { return static_cast<COrderData*>(lines->GetAt(lines->FindIndex(i))); };
    // Delivers 4 of P1. D1 still waits for P2, and R1 for 5 of P1 and for P2, so neither is
    // complete.
    db.RecordDelivery(line(0), &destination, &route);
    EXPECT_EQ(destination, 0);
    EXPECT_EQ(route, 0);
    // The 2 of P2 are the last for D1, which completes the destination but not the route.
    db.RecordDelivery(line(1), &destination, &route);
    EXPECT_EQ(destination, 1);
    EXPECT_EQ(route, 0);  // R1/P1: ordered 9, done 4
    // The last 5 bring P1 on R1 to 9 of 9, and P2 was done before, so the route is complete.
    db.RecordDelivery(line(2), &destination, &route);
    EXPECT_EQ(route, 1);
    // A destination that the order does not have, or an order that does not exist, has nothing
    // outstanding and counts as complete.
    EXPECT_TRUE(db.IsDestinationComplete("A", "D9"));
    EXPECT_TRUE(db.IsRouteComplete("Z", "R1"));

    CParametersOfILM store;
    // A list that is not found leaves the variable unset; it does not store an empty list.
    EXPECT_FALSE(db.CopyOrderLines("A", "NONE", &store, "V"));
    EXPECT_EQ(store.GetObject("V"), nullptr);
    ASSERT_TRUE(db.CopyOrderLines("A", "A1", &store, "V"));
    auto* copies = DynamicDownCast<CObListObject>(store.GetObject("V"));
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(copies->m_objects.GetCount(), 3);
    auto* copy = static_cast<COrderData*>(copies->m_objects.GetHead());
    // The lines are new objects, but they keep pointing to the order, section and list attributes
    // of the originals. That link lets a delivery of a copy be counted against the order.
    EXPECT_NE(copy, line(0));
    EXPECT_EQ(copy->GetProductID(), "P1");
    EXPECT_EQ(copy->m_pOrderInfo, db.FindOrderInfoByID("A"));
    EXPECT_EQ(copy->m_pSection, line(0)->m_pSection);
    EXPECT_EQ(copy->m_pListAttr, line(0)->m_pListAttr);

    // A copied line whose order has gone counts nothing.
    db.Reset();
    // The copy belongs to the store and outlives the reset, although the order it points to does
    // not. Both results stay at 1.
    db.RecordDelivery(copy, &destination, &route);
    EXPECT_EQ(destination, 1);
    EXPECT_EQ(route, 1);
}

TEST_F(OrderFiles, AnOrderIsFoundWithEitherSeparatorAndAReloadedPathReplacesItsOrder) {
    // Load does not create folders, so the stream could not open the file without this.
    std::filesystem::create_directory(dir.path() / "orders");
    ASSERT_TRUE(Load("orders/A.xml", OrderFile("ID=\"A\" Purpose=\"shipment\"", "")));
    db.ClassifyByPurpose();
    const CString slashed = dir.file("orders/A.xml").c_str();
    CString backslashed = slashed;
    backslashed.Replace('/', '\\');
    // Two failed look-ups would compare equal as well, so the next check makes sure that the order
    // was found.
    EXPECT_EQ(db.FindOrderInfo(backslashed), db.FindOrderInfo(slashed));
    EXPECT_NE(db.FindOrderInfo(slashed), nullptr);
    EXPECT_EQ(db.FindOrderInfo("orders/B.xml"), nullptr);
    // The file now carries another ID: the old order goes, from the purpose lists as well.
    ASSERT_TRUE(Load("orders/A.xml", OrderFile("ID=\"A2\" Purpose=\"shipment\"", "")));
    EXPECT_EQ(db.GetOrderInfoCount(), 1);
    EXPECT_EQ(db.FindOrderInfo(slashed)->GetID(), "A2");
    // The new order is a shipment too, but it joins the list when ClassifyByPurpose runs again.
    // Until then the list must not hold the order that was removed.
    EXPECT_TRUE(db.GetShipmentList().IsEmpty());
}

// Three files share the name A.xml, and the ID tells which one was read: W in the working folder
// is the decoy, M lies beside the model, D in the user data folder.
TEST_F(OrderFiles, ARelativeNameIsTheModelsFileNeverOneInTheWorkingFolder) {
    CKorvexDoc doc;
    COrderFileDB& orders = *doc.GetOrderFileDB();
    const std::string text = OrderFile("ID=\"W\" Purpose=\"shipment\"", "");
    std::ofstream(WorkingFolder() / "A.xml", std::ios::binary) << text;
    // One state of the document and the folder where a relative name must then be looked for.
    struct Case {
        const char* what;
        std::string model;  // empty: not saved yet
        std::string folder;
        const char* id;
    };
    const Case cases[] = {
        {"a saved model", dir.file("model.emu"), dir.path().string(), "M"},
        {"a model not yet saved", "", fw::GetUserDataFolder().str(), "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the base for relative names; the second case clears it again on the same document.
        doc.SetPathName(CString(c.model.c_str()));
        std::filesystem::create_directories(c.folder);
        std::ofstream(std::filesystem::path(c.folder) / "A.xml", std::ios::binary)
            << OrderFile(std::string("ID=\"") + c.id + "\" Purpose=\"shipment\"", "");
        ASSERT_TRUE(orders.LoadOrderFile("A.xml"));
        ASSERT_NE(orders.FindOrderInfo("A.xml"), nullptr);
        EXPECT_EQ(orders.FindOrderInfo("A.xml")->GetID(), c.id);
        // The user data folder is not part of the scratch folder, so nothing else would remove
        // this file.
        std::filesystem::remove(std::filesystem::path(c.folder) / "A.xml");
    }
    std::filesystem::remove(WorkingFolder() / "A.xml");
    // With the decoy gone the folder must be empty, which shows that loading left nothing there.
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

// Saves a document with three orders and one recorded delivery, then checks in a second document
// that the orders, the links between objects, the purpose lists and the delivered quantities have
// survived. A third one is loaded and saved untouched to compare the bytes.
TEST_F(OrderFiles, OrdersTravelInTheModelFile) {
    CKorvexDoc doc;
    COrderFileDB& orders = *doc.GetOrderFileDB();
    const std::string assort = Section(
        "AssortSection", "<OrderInfo OrderMasterDevice=\"M\" OrderKubun=\"01\" OrderSubDevice=\"S\"/>",
        List("ID=\"A1\" To=\"T\"", {"Destination=\"D1\" Route=\"R1\" ProductID=\"P1\" Quantity=\"4\" ColorR=\"1\" "
                                    "ColorG=\"0\" ColorB=\"0\" TimerCount=\"3\"",
                                    "Destination=\"D1\" Route=\"R1\" ProductID=\"P2\" Quantity=\"2\""}));
    // "a" and "r" share a bucket of the maps keyed by order ID.
    for (const char* name : {"a.xml", "b.xml", "r.xml"}) {
        // The order ID is the first letter of the file name, so a.xml holds order a.
        std::ofstream(dir.file(name)) << OrderFile(std::string("ID=\"") + name[0] + "\" Purpose=\"shipment\" "
                                                   "Time=\"2024/05/06 08:00:00\" ProcessCode=\"PC\"",
                                                   assort + Section("PickingSection", "", List("ID=\"P\"", {""})));
        ASSERT_TRUE(orders.LoadOrderFile(dir.file(name).c_str()));
    }
    orders.ClassifyByPurpose();
    CObList* lines = orders.FindOrderLines("a", "A1");
    int destination, route;
    // Delivers the 4 of P1 in order a before saving, so that the file has a count to carry. The
    // two results are not of interest here.
    orders.RecordDelivery(static_cast<COrderData*>(lines->GetHead()), &destination, &route);

    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    COrderFileDB& read = *back.GetOrderFileDB();
    EXPECT_EQ(read.GetOrderInfoCount(), 3);
    for (const char* id : {"a", "b"}) {
        COrderInfo* info = read.FindOrderInfoByID(id);
        ASSERT_NE(info, nullptr);
        // The look-ups by path and by ID must lead to the same object after loading.
        EXPECT_EQ(read.FindOrderInfo(info->GetFilePath()), info);
        EXPECT_EQ(info->GetTime().Format("%Y-%m-%d %H:%M"), "2024-05-06 08:00");
        CObList* found = read.FindOrderLines(id, "A1");
        ASSERT_NE(found, nullptr);
        auto* line = static_cast<COrderData*>(found->GetHead());
        // The links must point into the loaded database, not to separate copies made while
        // reading.
        EXPECT_EQ(line->m_pOrderInfo, info);
        EXPECT_EQ(line->m_pSection, read.FindSectionOfList(id, "A1"));
        EXPECT_EQ(line->m_pListAttr, line->m_pSection->GetListAttr("A1"));
        EXPECT_EQ(line->m_pListAttr->GetTo(), "T");
        float r, g, b, timer;
        ASSERT_TRUE(line->GetColor(r, g, b));
        EXPECT_EQ(std::vector<float>({r, g, b}), std::vector<float>({1, 0, 0}));
        ASSERT_TRUE(line->GetTimerCount(timer));
        EXPECT_EQ(timer, 3.0f);
    }
    // The purpose lists are stored with the orders; ClassifyByPurpose is not called on the loaded
    // document.
    EXPECT_EQ(read.GetShipmentList().GetCount(), 3);
    for (CObject* info : read.GetShipmentList())
        EXPECT_EQ(read.FindOrderInfoByID(static_cast<COrderInfo*>(info)->GetID()), info);
    // The done count of a/P1 came along: P2 is the only one left for D1.
    EXPECT_FALSE(read.IsDestinationComplete("a", "D1"));
    CObList* readLines = read.FindOrderLines("a", "A1");
    // Delivers the 2 of P2, the last open item. D1 is complete only if the 4 of P1 were restored
    // from the file.
    read.RecordDelivery(static_cast<COrderData*>(readLines->GetAt(readLines->FindIndex(1))), &destination, &route);
    EXPECT_EQ(destination, 1);
    // Order b has the same lines but no delivery, so its counts must be separate from those of a.
    EXPECT_FALSE(read.IsDestinationComplete("b", "D1"));
    // Saved again unchanged, the orders write the same bytes (also the two IDs of one bucket).
    CKorvexDoc again;
    // Loaded afresh because the delivery just recorded has changed the counts in back.
    ASSERT_TRUE(again.LoadFromBytes(saved));
    EXPECT_EQ(again.SaveToBytes(), saved);
    again.OnCloseDocument();
    back.OnCloseDocument();
    doc.OnCloseDocument();
}

// Builds the record by hand and compares it byte by byte, so a change of order or width in the
// stored form fails here. The bytes are then read and stored again to show that reading loses
// nothing.
TEST_F(OrderFiles, TheDatabaseRecordListsSummariesOrdersAndPurposeListsInItsOrder) {
    ASSERT_TRUE(Load("a.xml", OrderFile("ID=\"A\" Purpose=\"shipment\" Time=\"07:15:00\"", "")));
    db.ClassifyByPurpose();
    const CString path = dir.file("a.xml").c_str();
    CArchive time;
    // The time is written by its own operator, so the test does not depend on how a date is
    // stored.
    time << db.FindOrderInfoByID("A")->GetTime();

    Bytes expected;
    // Classes and objects share one running number in the archive, starting at 1. CObArray takes 1
    // and its array 2, then COrderInfo 3 and the order 4. That is why the shipment list at the end
    // can name the order by the word 4 and need not store it again.
    expected.Int(1).Word(0);                                                  // version, arrival list
    // The array stored under order A has three entries, all null because the file has no sections.
    expected.Word(1).Text("A").NewClass("CObArray", 0).Word(3).Word(0).Word(0).Word(0);  // class 1, object 2
    expected.Word(1).Text(path.c_str()).NewClass("COrderInfo", 1);          // class 3, object 4
    expected.Int(1).Text("").Text("A");
    expected.data.insert(expected.data.end(), time.GetBuffer().begin(), time.GetBuffer().end());
    expected.Text("shipment").Text("").Text(path.c_str()).Text("");
    // A zero count for each section list of the order.
    for (int i = 0; i < COrderInfo::kSectionListCount; ++i) expected.Word(0);
    expected.Word(0).Word(0).Word(0);  // initialize, inventory and option lists
    expected.Word(1).Word(4);          // the shipment list refers to the order of the map
    EXPECT_EQ(Store(db), expected.data);

    COrderFileDB back;
    ::Load(back, expected.data);
    ASSERT_EQ(back.GetShipmentList().GetCount(), 1);
    // The number in the shipment list has to resolve to the order in the map; a second object with
    // the same content would fail here.
    EXPECT_EQ(back.GetShipmentList().GetHead(), back.FindOrderInfo(path));
    EXPECT_EQ(Store(back), expected.data);
}

} // namespace
