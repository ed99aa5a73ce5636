// The Qelvorin shipping site: the shipping controller's work lists read from the order database
// and handed out, the picking-station controller's consignment records, requests and counting,
// the crane controller's retrieval works, their records, sheets, defaults and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "custom/qelvorin/GLCraneControllerForQelvorin.h"
#include "custom/qelvorin/GLPickingControlerForQelvorin.h"
#include "custom/qelvorin/GLShippingControlerForQelvorin.h"
#include "custom/qelvorin/ShippingData.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/ProfileFile.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/GeneralDialog.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {

// An order list of the site: consignment, picking-mode option and its lines' quantities.
struct OrderList {
    const char* consignment;
    // Chooses the work list when the order is read. The tests use "SorterMode" for list 2,
    // "DirectMode" for list 3 and "DIRECTMODE2" for list 4. An empty option leaves the choice
    // between lists 0 and 1 to the quantity and the free upper limit.
    const char* option;
    // One order line is built per entry, and lines are not summed: {2, 5} ends up as two work
    // records of the same consignment, not as one of 7.
    std::vector<int> quantities;
};

class QelvorinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ctrl must be down before the first controller is constructed. With the key up, a
        // constructor takes its size and colours from the stored defaults, so a test could depend
        // on what an earlier one wrote.
        host.SetKeyHeld(UiKey::Control, true);
        doc.SetLogSettings(&logSettings);
        doc.GetLogFiles().Open("", "qelvorin", FALSE);
        // If there is no event log, no listener is set, logLines stays empty and CountLogged
        // returns 0.
        if (CEventLog* log = doc.GetLogFiles().GetEventLog())
            log->SetLineListener([this](const CString& line) { logLines.push_back(line.str()); });
        shipping = Add(new CGLShippingControlerForQelvorin, "CRANE_SHIPPING_MGR_00001");
    }
    // Elements are created with new and handed to the document, so the fixture deletes none of
    // them itself. Closing happens here, while the host, the log settings and the collected lines
    // still exist.
    void TearDown() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* element, const char* name) {
        // The name and the document are set before the element enters the model, so it is already
        // complete when AddElement sees it. The typed pointer is returned to spare the caller a
        // cast.
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    // An order under the key with one AWH section of kind "01" for the device.
    void Order(const char* key, std::vector<OrderList> lists, const char* device = "CRANE_SHIPPING_MGR_00001") {
        // The tree is order, then section, then order lists, then lines. The kind "01" stands on
        // both the order and its section, and the device on the section decides which controller
        // takes the work.
        auto* order = new COrderInfo(key, "shipment", "", "01");
        auto* section = new COrderSection("", "", device, "", "01");
        int n = 0;
        for (const OrderList& item : lists) {
            auto* lines = new CObList;
            for (int q : item.quantities) {
                auto* line = new COrderData;
                line->SetQuantity(q);
                lines->AddTail(line);
            }
            // List ids run L1, L2 and so on, and start again with each order. They serve as the
            // key of the list within the section and as the id of its attributes, so the two must
            // stay equal.
            const CString id = FormatString("L%d", ++n);
            auto* attr = new COrderListAttr(id, "", "");
            attr->SetGroup(item.consignment);
            attr->SetOption(item.option);
            section->AddOrderList(id, lines, attr);
        }
        order->m_listAWH.AddTail(section);
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // without the order.
        ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo(key, order));
    }
    // The consignment and quantity of each record of the mode's list.
    std::vector<std::pair<std::string, int>> Works(int mode) {
        // Modes 0 to 4 select the list. Records come out in list order, so the comparisons in the
        // tests check the sequence as well as the content.
        std::vector<std::pair<std::string, int>> out;
        for (CShippingData* d : *shipping->GetWorkList(mode)) out.emplace_back(d->m_strLot.c_str(), d->m_nQuantity);
        return out;
    }
    CGLPickingControlerForQelvorin* Picker() {
        // Every call creates a further picking controller and registers it with the shipping
        // controller. If the cast fails, the EXPECT records it but a null pointer is still
        // returned to the test.
        auto* picker = DynamicDownCast<CGLPickingControlerForQelvorin>(shipping->CreatePickingController());
        EXPECT_NE(picker, nullptr);
        return picker;
    }
    CGLCraneControllerForQelvorin* CraneController() {
        // Creation also registers the controller, so that GetCraneController and the pickers can
        // find it. It should exist before a picker is stepped in a test that looks at requests.
        auto* crane = DynamicDownCast<CGLCraneControllerForQelvorin>(shipping->CreateCraneController());
        EXPECT_NE(crane, nullptr);
        return crane;
    }
    static std::vector<std::string> Record(CStringArrayObject* r) {
        std::vector<std::string> out;
        // The texts of a consignment record are, in order: consignment, side letter, planned
        // quantity, arrived, requested, departed. {"A", "L", "6", "1", "6", "1"} is thus
        // consignment A on the left, six planned, all six requested, one arrived and one gone.
        for (const CString& t : r->m_texts) out.emplace_back(t.c_str());
        return out;
    }
    std::vector<std::vector<std::string>> Records(CGLPickingControlerForQelvorin* p) {
        std::vector<std::vector<std::string>> out;
        for (CStringArrayObject* r : p->GetRecords()) out.push_back(Record(r));
        return out;
    }
    // The requests the crane controller holds: "id,destination,count".
    static std::vector<std::string> Requests(CGLCraneControllerForQelvorin* c) {
        std::vector<std::string> out;
        for (CMessage* m : c->GetInventoryRequests())
            out.push_back(std::string(m->GetString("SeiriID").c_str()) + "," + m->GetString("Destination").c_str() + "," +
                          std::to_string(m->GetInt("Count")));
        return out;
    }
    bool Shown(const std::string& text) const {
        // Looks through all boxes the host holds and matches part of the text, so a negative check
        // covers everything shown since the start of the test, not just the last call.
        for (const MessageBoxRecord& box : host.MessageBoxes())
            if (std::string(box.text.c_str()).find(text) != std::string::npos) return true;
        return false;
    }
    CGLPallet* Pallet(const char* name, const char* code, const char* destination) {
        auto* pallet = Add(new CGLPallet, name);
        pallet->SetShiwakeCode(code);
        pallet->SetDestination(destination);
        return pallet;
    }
    std::vector<uint8_t> Bytes(CGLElement* element) {
        CArchive ar;
        ar.m_pDocument = &doc;
        // This flag and the document must be set the same way in ReadBack, otherwise the reading
        // side would expect a different layout from the one written here.
        ar.m_bVersionHeader = true;
        element->Serialize(ar);
        return ar.GetBuffer();
    }
    template <class T>
    std::unique_ptr<T> ReadBack(const std::vector<uint8_t>& bytes) {
        // The copy is never added to the document. The unique_ptr owns it, and it is gone at the
        // end of the test without any removal from the model.
        auto element = std::make_unique<T>();
        CArchive ar(bytes);
        ar.m_pDocument = &doc;
        ar.m_bVersionHeader = true;
        element->Serialize(ar);
        return element;
    }

    int CountLogged(const std::string& text) const {
        int n = 0;
        // Counts lines that contain the text, so a line holding it twice still counts once.
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // Declaration order matters for these members. The document is built after the settings, the
    // log lines and the host it works with, and is destroyed before them. The scope needs the host
    // to exist already, and the scratch directory outlives everything else.
    ScratchDir dir;
    CLogOutputSettings logSettings;
    std::vector<std::string> logLines;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    // Borrowed from the document. A test that removes the shipping controller has to reset this
    // pointer itself.
    CGLShippingControlerForQelvorin* shipping = nullptr;
};

using Works = std::vector<std::pair<std::string, int>>;

// An order scheduler that counts the notices of finished work it gets.
class CountingScheduler : public CGLOrderScheduler {
public:
    int finished = 0;
    // The base class is not called, so a notice raises the counter and does nothing else.
    void OnSourceFinished(CGLElement* device) override { ++finished; }
};

} // namespace

// ---- The shipping controller ---------------------------------------------------------------------

TEST_F(QelvorinTest, TheOrderIsSortedIntoTheListsByModeAndQuantity) {
    // With the limit at 10, a line without an option goes to list 1 when its quantity is below
    // that (A with 8) and to list 0 when it is above (B with 12). The options of C, D and E
    // override the quantity rule.
    shipping->SetFreeUpperLimit(10);
    Order("o1.xml", {{"A", "", {8}}, {"B", "", {12}}, {"C", "SorterMode", {3}}, {"D", "DIRECTMODE2", {4}},
                     {"E", "DirectMode", {2, 5}}});
    Order("other.xml", {{"X", "", {1}}}, "SOMEONE_ELSE");
    EXPECT_EQ(shipping->ReadDataFile("o1.xml"), 1);
    // The qualified name is needed because inside the fixture plain Works means the member
    // function, which hides the alias.
    EXPECT_EQ(Works(0), (::Works{{"B", 12}}));
    EXPECT_EQ(Works(1), (::Works{{"A", 8}}));
    EXPECT_EQ(Works(2), (::Works{{"C", 3}}));
    EXPECT_EQ(Works(3), (::Works{{"E", 2}, {"E", 5}}));
    EXPECT_EQ(Works(4), (::Works{{"D", 4}}));
    // Read again: the work is there twice.
    shipping->ReadDataFile("o1.xml");
    EXPECT_EQ(Works(1), (::Works{{"A", 8}, {"A", 8}}));
    // Another device's section is not this controller's work; a key the database lacks reads nothing.
    shipping->ReadDataFile("other.xml");
    shipping->ReadDataFile("missing.xml");
    EXPECT_EQ(shipping->GetWorkList(0)->GetCount(), 2);
    EXPECT_EQ(CountLogged("No order under \"missing.xml\""), 1);

    // Without an upper limit every unsorted line is preparation work.
    shipping->ClearWorkLists();
    shipping->SetFreeUpperLimit(0);
    shipping->ReadDataFile("o1.xml");
    EXPECT_EQ(Works(0), (::Works{{"A", 8}, {"B", 12}}));
    EXPECT_TRUE(Works(1).empty());
}

TEST_F(QelvorinTest, PartialTakingHandsOutUpToTheMaximumAndDropsTheEmptiedRecord) {
    // The limit of 20 places A (12) in list 1 and P (30) in list 0, so partial and whole taking
    // can be checked without touching each other's records.
    shipping->SetFreeUpperLimit(20);
    Order("o1.xml", {{"A", "", {12}}, {"P", "", {30}}});
    shipping->ReadDataFile("o1.xml");
    CString lot;
    int count = -1;
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        // The last argument selects list 1. A's 12 go out as 5, 5 and 2: each call reduces the
        // record by what it hands out, and the third one empties and removes it.
        ASSERT_TRUE(shipping->TakePartialWork(5, lot, count, 1));
        EXPECT_EQ(lot, "A");
        counts.push_back(count);
    }
    EXPECT_EQ(counts, (std::vector<int>{5, 5, 2}));
    EXPECT_TRUE(Works(1).empty());
    // A failed take also overwrites its outputs: the lot becomes empty and the count 0, so the
    // values of the previous success do not linger.
    EXPECT_FALSE(shipping->TakePartialWork(5, lot, count, 1));
    EXPECT_EQ(lot, "");
    EXPECT_EQ(count, 0);
    CString quantity;
    // In contrast to partial taking, this hands out the whole preparation record at once and
    // returns the quantity as text.
    ASSERT_TRUE(shipping->TakeWork(lot, quantity));
    EXPECT_EQ(lot, "P");
    EXPECT_EQ(quantity, "30");
    EXPECT_FALSE(shipping->HasWork(0));
}

TEST_F(QelvorinTest, TakingTheLastPalletTellsTheSchedulersOnce) {
    auto* scheduler = Add(new CountingScheduler, "XML_SCHEDULER_00001");
    // The connection is entered on both ends under the same name, as link 1 of the scheduler and
    // link 2 of the shipping controller.
    scheduler->AddControlLink1("ControlConnect1", shipping);
    shipping->AddControlLink2("ControlConnect1", scheduler);
    shipping->SetFreeUpperLimit(10);
    Order("o1.xml", {{"A", "", {4}}, {"B", "", {20}}});
    shipping->ReadDataFile("o1.xml");
    CString lot, quantity;
    int count = 0;
    // A holds 4, so this leaves 1 in list 1. Taking B next empties list 0, but the notice must
    // wait because that one pallet is still open.
    ASSERT_TRUE(shipping->TakePartialWork(3, lot, count, 1));
    ASSERT_TRUE(shipping->TakeWork(lot, quantity));
    EXPECT_EQ(scheduler->finished, 0);
    // Asks for 3 and gets the remaining 1, which empties the last list and triggers the notice.
    // The failing take that follows finds nothing and must not send a second one.
    ASSERT_TRUE(shipping->TakePartialWork(3, lot, count, 1));
    EXPECT_EQ(scheduler->finished, 1);
    EXPECT_FALSE(shipping->TakePartialWork(3, lot, count, 1));
    EXPECT_EQ(scheduler->finished, 1);
}

TEST_F(QelvorinTest, TheShippingRecordIsByteExactAndReloadedRecordsArePassedOver) {
    shipping->SetFreeUpperLimit(7);
    const std::vector<uint8_t> bare = Bytes(shipping);
    // After the element record: version 5, the preparation list, the limit and four lists.
    CArchive tail;
    // The field order is part of the file format: version, count of list 0, limit, then the counts
    // of lists 1 to 4. List 0 stands before the limit and apart from the others, so reordering the
    // fields would break saved models.
    tail << int32_t(5);
    tail.WriteCount(0);
    tail << int32_t(7);
    for (int i = 0; i < 4; ++i) tail.WriteCount(0);
    const std::vector<uint8_t>& t = tail.GetBuffer();
    // Guards the next line, where subtracting more than the buffer holds would point before its
    // beginning. Comparing the end alone keeps the test independent of the element record in
    // front.
    ASSERT_GE(bare.size(), t.size());
    EXPECT_TRUE(std::equal(t.begin(), t.end(), bare.end() - t.size()));
    // A record is its class alone.
    CArchive one, none;
    CShippingData d("A", 6, 0), empty;
    one.WriteObject(&d);
    none.WriteObject(&empty);
    EXPECT_EQ(one.GetBuffer(), none.GetBuffer());

    // Both quantities exceed the limit of 7, so both records land in list 0.
    Order("o1.xml", {{"A", "", {16}}, {"B", "", {13}}});
    shipping->ReadDataFile("o1.xml");
    const std::vector<uint8_t> bytes = Bytes(shipping);
    auto copy = ReadBack<CGLShippingControlerForQelvorin>(bytes);
    // One line reports both records together. The number of records survives the round trip while
    // consignment and quantity do not, and saving the copy again gives the same bytes.
    EXPECT_EQ(CountLogged("2 shipping work records were saved without their consignments"), 1);
    EXPECT_EQ(copy->GetFreeUpperLimit(), 7);
    EXPECT_EQ(copy->GetWorkList(0)->GetCount(), 2);
    EXPECT_EQ(Bytes(copy.get()), bytes);
    // Nothing is handed out of such records: they go.
    CString lot, quantity;
    // The list still has two entries here, yet there is no work, since a record without its
    // consignment does not count. The take that follows clears both of them out.
    EXPECT_FALSE(copy->HasWork(0));
    EXPECT_FALSE(copy->TakeWork(lot, quantity));
    EXPECT_EQ(copy->GetWorkList(0)->GetCount(), 0);
}

TEST_F(QelvorinTest, RegistrationTakesOnlyTheSiteControllers) {
    CGLPickingControlerForQelvorin* picker = Picker();
    CGLCraneControllerForQelvorin* crane = CraneController();
    EXPECT_EQ(picker->GetName().Left(12), "PICKING_CTL_");
    EXPECT_EQ(crane->GetName().Left(10), "CRANE_CTL_");
    EXPECT_EQ(shipping->GetCraneController(), crane);
    // The picker was created before the crane controller, so this shows that a partner registered
    // later still reaches it.
    EXPECT_EQ(picker->FindCraneController(), crane);
    CGLPallet* pallet = Pallet("P1", "A", "");
    // Returns 0 for an element that is neither of the two site controllers.
    EXPECT_EQ(shipping->RegisterController(pallet), 0);
    // The links run from the shipping controller, which holds end 1, to its partner, which holds
    // end 2. "WorkerLink" leads to the picker and "ControlConnect1" to the crane controller.
    EXPECT_NE(shipping->FindControlLink1("WorkerLink"), nullptr);
    EXPECT_NE(picker->FindControlLink2("WorkerLink"), nullptr);
    EXPECT_NE(shipping->FindControlLink1("ControlConnect1"), nullptr);
    EXPECT_NE(crane->FindControlLink2("ControlConnect1"), nullptr);

    // Two pickers with the same identifier: the second is named when the order is read.
    CGLPickingControlerForQelvorin* second = Picker();
    // Renaming identifier 1 leaves identifier 0 at its default, which the first picker also has.
    // One shared identifier is enough for the report, and the picker registered first is not named
    // in it.
    second->SetConveyorIdentifier(1, "Elsewhere");
    Order("o1.xml", {{"A", "", {1}}});
    shipping->ReadDataFile("o1.xml");
    EXPECT_TRUE(Shown("拣选控制器(" + std::string(second->GetName().c_str()) + ")里设置的出库识别符在其它设备里重复登记。"));
    EXPECT_FALSE(Shown(picker->GetName().c_str()));
}

TEST_F(QelvorinTest, ADeletedControllerIsForgottenByTheShippingController) {
    CGLElement* picker = Picker();
    auto* controller = CraneController();
    CGLElement* crane = controller;
    // The crane controller forgets a removed crane of its own.
    CGLElement* served = Add(new CGLCrane, "1");
    // The crane is put into the list by hand, as the controller's served cranes are kept there.
    // Removal from the document must take it out again, or a dangling pointer would remain.
    controller->GetLinkList1().AddTail(served);
    RemoveElementFromDocument(&doc, served);
    EXPECT_TRUE(controller->GetLinkList1().IsEmpty());
    RemoveElementFromDocument(&doc, picker);
    RemoveElementFromDocument(&doc, crane);
    EXPECT_TRUE(shipping->GetLinkList1().IsEmpty());
    EXPECT_TRUE(shipping->GetLinkList2().IsEmpty());
    EXPECT_EQ(shipping->GetCraneController(), nullptr);
    EXPECT_EQ(shipping->FindControlLink1("WorkerLink"), nullptr);
    Order("o1.xml", {{"A", "", {1}}});
    // Reading an order goes through the registered partners to check their identifiers. With both
    // deleted it must still succeed, which it could not do reliably over stale pointers.
    EXPECT_EQ(shipping->ReadDataFile("o1.xml"), 1);
}

TEST_F(QelvorinTest, TheMenuCommandsPutControllersBesideTheShippingController) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The commands act on the selected element, so the selection has to be made before they are
    // executed.
    doc.SelectElement(shipping);
    const int before = doc.GetModelList().GetCount();
    commands.Execute(33142);
    commands.Execute(33706);
    ASSERT_EQ(doc.GetModelList().GetCount(), before + 2);
    POSITION pos = shipping->FindControlLink1("WorkerLink");
    auto* picker = DynamicDownCast<CGLPickingControlerForQelvorin>(shipping->GetNextControlLinkElement("WorkerLink", pos));
    auto* crane = DynamicDownCast<CGLCraneControllerForQelvorin>(shipping->GetCraneController());
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(picker->FindCraneController(), crane);
    // The names are copied now because the picker is deleted further down, and because the
    // reopened document holds other objects that can be matched by name only.
    const CString pickerName = picker->GetName(), craneName = crane->GetName();

    std::vector<UINT> ids;
    for (const MenuItem& item : LoadElementPopup(CGLShippingControlerForQelvorin::kPopup).items)
        ids.push_back(item.kind == MenuItem::Kind::Separator ? 0 : item.id);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], 33142u);
    EXPECT_EQ(ids[1], 33706u);

    // The saved model reopens with the partners bound again.
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes()));
    auto* p2 = DynamicDownCast<CGLPickingControlerForQelvorin>(reopened.FindElementByName(pickerName));
    ASSERT_NE(p2, nullptr);
    // Compares with the object found in the reopened document. A partner pointer leading back to
    // the original model would fail here.
    EXPECT_EQ(p2->FindCraneController(), reopened.FindElementByName(craneName));
    reopened.OnCloseDocument();

    // Deleting the shipping controller deletes its picking controller.
    CGLElement* s = shipping;
    RemoveElementFromDocument(&doc, s);
    // The controller is gone with its removal, so the fixture's pointer must not be used any more.
    // TearDown gets by with the document alone.
    shipping = nullptr;
    EXPECT_EQ(doc.FindElementByName(pickerName), nullptr);
    EXPECT_NE(doc.FindElementByName(craneName), nullptr);
}

// ---- The picking-station controller --------------------------------------------------------------

TEST_F(QelvorinTest, PreparationModeTakesOneConsignmentASideAndRequestsUpToTheLimits) {
    CGLPickingControlerForQelvorin* picker = Picker();
    CGLCraneControllerForQelvorin* crane = CraneController();
    Order("o1.xml", {{"A", "", {6}}, {"B", "", {3}}});
    shipping->ReadDataFile("o1.xml");
    // One step serves both sides. The left limit is 5, so 5 of A's 6 are requested; the right
    // limit is 4, so B's 3 fit completely.
    picker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Records(picker), (std::vector<std::vector<std::string>>{{"A", "L", "6", "0", "5", "0"},
                                                                       {"B", "R", "3", "0", "3", "0"}}));
    EXPECT_EQ(Requests(crane), (std::vector<std::string>{"A,Left,5", "B,Right,3"}));
    // Another step asks nothing more.
    picker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(crane->GetInventoryRequests().GetCount(), 2);

    // The first A pallet arrives and leaves: the sixth is asked for.
    CGLPallet* pallet = Pallet("P1", "A", "Left");
    picker->OnLoadArrived(pallet, 0);
    CString attr;
    EXPECT_TRUE(pallet->LookupAttribute("行き先", attr));
    EXPECT_EQ(attr, "Left");
    EXPECT_EQ(Record(picker->GetRecords().GetHead())[3], "1");
    // Departure makes room: 5 requested less 1 departed leaves 4 against the limit of 5, and 6 - 5
    // = 1 is still unrequested, so exactly one more is asked for. The pallet's code is replaced so
    // that it no longer counts as stock of A.
    picker->OnLoadLeft(pallet);
    EXPECT_EQ(pallet->GetShiwakeCode(), "配送終了");
    EXPECT_FALSE(pallet->LookupAttribute("行き先", attr));
    EXPECT_EQ(Requests(crane).back(), "A,Left,1");
    EXPECT_EQ(Record(picker->GetRecords().GetHead()), (std::vector<std::string>{"A", "L", "6", "1", "6", "1"}));

    // A pallet of a consignment without record is reported and may not be picked.
    CGLPallet* stranger = Pallet("P2", "Z", "Left");
    // Set to 1 beforehand so that the 0 expected after the arrival can only come from the picker
    // refusing the pallet.
    stranger->SetPickState(1);
    picker->OnLoadArrived(stranger, 0);
    EXPECT_TRUE(Shown("到达计划外的托盘。"));
    EXPECT_EQ(stranger->GetPickState(), 0);

    // Reset forgets the records, keeps the settings.
    picker->Reset();
    EXPECT_TRUE(picker->GetRecords().IsEmpty());
    EXPECT_EQ(picker->GetConveyorLimit(0), 5);
}

TEST_F(QelvorinTest, TheLastDepartureOfAConsignmentRemovesItsRecord) {
    CGLPickingControlerForQelvorin* picker = Picker();
    CraneController();
    Order("o1.xml", {{"B", "", {2}}});
    shipping->ReadDataFile("o1.xml");
    picker->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(picker->GetRecords().GetCount(), 1);
    // B has two pallets. After the first departure the record must stay, and when the second
    // brings the departed count to the planned 2 it is removed.
    for (const char* name : {"P1", "P2"}) {
        CGLPallet* pallet = Pallet(name, "B", "Left");
        picker->OnLoadArrived(pallet, 0);
        picker->OnLoadLeft(pallet);
    }
    EXPECT_TRUE(picker->GetRecords().IsEmpty());
    // A pallet whose destination names no side of the station keeps its code.
    CGLPallet* other = Pallet("P3", "B", "Elsewhere");
    picker->OnLoadLeft(other);
    EXPECT_EQ(other->GetShiwakeCode(), "B");
}

TEST_F(QelvorinTest, FreeModePlansUpToTheLimitFromThePartialWork) {
    CGLPickingControlerForQelvorin* picker = Picker();
    CGLCraneControllerForQelvorin* crane = CraneController();
    picker->SetMode(1);
    // A limit of 0 closes the right side, so all planning happens on the left with its limit of 5.
    picker->SetConveyorLimit(1, 0);
    shipping->SetFreeUpperLimit(10);
    Order("o1.xml", {{"F1", "", {3}}, {"F2", "", {4}}});
    shipping->ReadDataFile("o1.xml");
    // Free mode plans one consignment per step. F1 takes 3 of the 5 places first; the next step
    // has 5 - 3 = 2 places left and takes 2 of F2's 4, leaving a record of 2 in the work list.
    picker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Records(picker), (std::vector<std::vector<std::string>>{{"F1", "L", "3", "0", "3", "0"}}));
    picker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Records(picker), (std::vector<std::vector<std::string>>{{"F1", "L", "3", "0", "3", "0"},
                                                                       {"F2", "L", "2", "0", "2", "0"}}));
    EXPECT_EQ(Works(1), (::Works{{"F2", 2}}));
    EXPECT_EQ(Requests(crane), (std::vector<std::string>{"F1,Left,3", "F2,Left,2"}));
    // In free mode every arriving pallet may be picked.
    CGLPallet* pallet = Pallet("P1", "F1", "Left");
    picker->OnLoadArrived(pallet, 0);
    EXPECT_EQ(pallet->GetPickState(), 1);
}

TEST_F(QelvorinTest, AConveyorReportsArrivalsAndDeparturesToTheLinkedPicker) {
    CGLPickingControlerForQelvorin* picker = Picker();
    CraneController();
    Order("o1.xml", {{"A", "", {6}}});
    shipping->ReadDataFile("o1.xml");
    picker->UpdateStep(0.1f, FALSE, nullptr);
    auto* counting = Add(new CGLPallet, "COUNTING");  // any element can carry the links
    auto* handover = Add(new CGLPallet, "HANDOVER");
    // The link name decides the role: an element linked by "ControlConnect1" reports arrivals to
    // be counted, one linked by "ControlConnect2" is where pallets are handed over and leave.
    counting->AddControlLink2("ControlConnect1", picker);
    handover->AddControlLink2("ControlConnect2", picker);
    CGLPallet* pallet = Pallet("P1", "A", "Left");
    pallet->SetAreaName("AREA9");
    NotifyControllersOfArrival(counting, pallet);
    EXPECT_EQ(Record(picker->GetRecords().GetHead())[3], "1");
    // Arrival at the handover replaces the destination "Left" with the pallet's area name. The
    // departure is nevertheless counted in A's record afterwards.
    NotifyControllersOfArrival(handover, pallet);
    EXPECT_EQ(pallet->GetDestination(), "AREA9");
    NotifyControllersOfDeparture(handover, pallet);
    EXPECT_EQ(Record(picker->GetRecords().GetHead())[5], "1");
}

TEST_F(QelvorinTest, ThePickerRecordIsByteExactAndReadsBack) {
    auto* alone = Add(new CGLPickingControlerForQelvorin, "PICKING_CTL_00099");
    alone->SetMode(3);
    alone->SetConveyorLimit(0, 7);
    const std::vector<uint8_t> bare = Bytes(alone);
    CArchive tail;
    // Version and mode come first, then the two identifiers, the records (none here) and the two
    // limits. Only limit 0 was changed, so the second one shows its default of 4.
    tail << int32_t(1) << int32_t(3);
    tail.WriteCount(2);
    tail << CString("Left") << CString("Right");
    tail.WriteCount(0);
    tail.WriteCount(2);
    tail << int32_t(7) << int32_t(4);
    const std::vector<uint8_t>& t = tail.GetBuffer();
    ASSERT_GE(bare.size(), t.size());
    EXPECT_TRUE(std::equal(t.begin(), t.end(), bare.end() - t.size()));

    CGLPickingControlerForQelvorin* picker = Picker();
    CGLCraneControllerForQelvorin* crane = CraneController();
    crane->SetOutMode(1);
    Order("o1.xml", {{"A", "", {6}}});
    shipping->ReadDataFile("o1.xml");
    picker->UpdateStep(0.1f, FALSE, nullptr);
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(doc.SaveToBytes()));
    auto* copy = DynamicDownCast<CGLPickingControlerForQelvorin>(reopened.FindElementByName(picker->GetName()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Records(copy), Records(picker));
    auto* craneCopy = DynamicDownCast<CGLCraneControllerForQelvorin>(reopened.FindElementByName(crane->GetName()));
    ASSERT_NE(craneCopy, nullptr);
    EXPECT_EQ(craneCopy->GetOutMode(), 1);
    // The request was not yet processed when the model was saved, so it has to travel with the
    // crane controller. Otherwise the picker's record would claim five requested pallets that
    // nobody fetches.
    EXPECT_EQ(Requests(craneCopy), (std::vector<std::string>{"A,Left,5"}));
    EXPECT_EQ(reopened.SaveToBytes(), doc.SaveToBytes());
    reopened.OnCloseDocument();
}

// ---- The crane controller ------------------------------------------------------------------------

namespace {

// A crane of banks 1 and 2 (4 bays, 3 levels), number 1, in area "AS".
class CraneSite : public QelvorinTest {
protected:
    template <class T = CGLCrane>
    T* Crane(const char* name, int number, int firstBank) {
        auto* crane = Add(new T, name);
        crane->SetJobArea("AS");
        crane->SetCraneNo(number);
        crane->SetBankStartNumber(firstBank);
        crane->SetBayCount(4);
        crane->SetLevelCount(3);
        // Must follow the bay and level counts, since the layout is built from them, and must
        // precede the storing of pallets in cells.
        crane->UpdateRackLayout();
        // Entering the crane here is what makes the controller search its cells and give it work.
        controller->GetLinkList1().AddTail(crane);
        return crane;
    }
    // A pallet of the code in the crane's cell (its own bank number, from 1).
    void Store(CGLCrane* crane, const char* name, const char* code, int bank, int bay, int level) {
        CGLPallet* pallet = Pallet(name, code, "");
        pallet->SetBankBayLevel(bank, bay, level);
        // The pallet and the cell are told the same position, in the crane's own numbering, so
        // that both sides agree.
        crane->SetCellLoad(bank, bay, level, pallet);
    }
    CObList& Queue(const char* key) {
        static CObList none;
        CObject* object = nullptr;
        // The shared empty list stands in for a queue that does not exist, so a test can ask for
        // its count without a null check. It is static because a reference is returned, and
        // nothing may be added to it.
        if (!controller->GetDeviceQueues().Lookup(key, object)) return none;
        return static_cast<CObListObject*>(object)->m_objects;
    }
    void Request(const char* id, const char* destination, int count) {
        auto m = std::make_unique<CMessage>();
        m->SetString("SeiriID", id);
        m->SetString("Destination", destination);
        m->SetInt("Count", count);
        // The message is moved into the controller, which owns it from then on.
        controller->AddJob(std::move(m));
    }
    void SetUp() override {
        // The base part comes first because it creates the shipping controller, on which
        // CraneController depends.
        QelvorinTest::SetUp();
        controller = CraneController();
    }
    CGLCraneControllerForQelvorin* controller = nullptr;
};

} // namespace

TEST_F(CraneSite, ARequestReservesTheFirstLocationsAndQueuesAWorkForEach) {
    CGLCrane* crane = Crane("1", 1, 1);
    Store(crane, "P1", "A", 2, 1, 1);
    Store(crane, "P2", "A", 1, 3, 2);
    Store(crane, "P3", "A", 1, 2, 2);
    Store(crane, "P4", "A", 1, 4, 1);
    Store(crane, "P5", "A", 2, 2, 3);
    Store(crane, "Q1", "B", 1, 1, 1);
    // The search goes by bank, then level, then bay: bank 1 gives level 1 bay 4 (P4), then level 2
    // with bays 2 and 3 (P3, P2). P1 and P5 in bank 2 are left over, and Q1 is passed by for its
    // code. This call queues the works without dispatching them.
    ASSERT_TRUE(controller->ProcessInventoryRequest("A", 3, "Left"));
    CObList& queue = Queue("1");
    ASSERT_EQ(queue.GetCount(), 3);
    const int expected[3][3] = {{1, 4, 1}, {1, 2, 2}, {1, 3, 2}};  // bank, bay, level
    int i = 0;
    for (CObject* o : queue) {
        auto* work = static_cast<CMessage*>(o);
        EXPECT_EQ(work->GetInt("m_nMessageType"), 6);
        EXPECT_EQ(work->GetInt("m_nCraneBankDestination"), expected[i][0]);
        EXPECT_EQ(work->GetInt("m_nCraneBayDestination"), expected[i][1]);
        EXPECT_EQ(work->GetInt("m_nCraneLevelDestination"), expected[i][2]);
        EXPECT_EQ(work->GetString("m_strIOSecitionName"), "CMD:ROUND_ROBIN");
        EXPECT_EQ(work->GetString("m_strDestination"), "Left");
        EXPECT_EQ(work->GetInt("m_nNyuSyukoMode"), 3);
        // Bit 0x04 of the cell status marks the reservation. It is tested with a mask because the
        // other bits of the status are of no interest here.
        EXPECT_EQ(crane->GetCellStatus(expected[i][0], expected[i][1], expected[i][2]) & 0x04, 0x04);
        ++i;
    }
    // The reserved cells are not found again.
    ASSERT_TRUE(controller->ProcessInventoryRequest("A", 2, "Right"));
    // The two remaining pallets both lie in bank 2, and this request uses them up, so asking for a
    // single further one fails.
    EXPECT_EQ(static_cast<CMessage*>(Queue("1").GetTail())->GetInt("m_nCraneBankDestination"), 2);
    EXPECT_FALSE(controller->ProcessInventoryRequest("A", 1, "Right"));
}

TEST_F(CraneSite, WorksGoToIdleCranesOneAtATime) {
    CGLCrane* crane = Crane("1", 1, 1);
    CGLCrane* second = Crane("2", 2, 3);
    Store(crane, "P1", "A", 1, 1, 1);
    Store(crane, "P2", "A", 1, 2, 1);
    Store(second, "P3", "A", 1, 1, 1);
    ASSERT_TRUE(controller->ProcessInventoryRequest("A", 3, "Left"));
    EXPECT_EQ(Queue("2").GetCount(), 1);
    // The second crane starts at bank 3, yet its work says bank 1: positions in a work are counted
    // within the crane, not across the site.
    EXPECT_EQ(static_cast<CMessage*>(Queue("2").GetHead())->GetInt("m_nCraneBankDestination"), 1);
    // Each idle crane receives one work per dispatch, so queue 1 goes from 2 to 1 and queue 2 from
    // 1 to 0.
    controller->DispatchCraneWork(0.1f);
    EXPECT_EQ(Queue("1").GetCount(), 1);
    EXPECT_EQ(Queue("2").GetCount(), 0);
}

TEST_F(CraneSite, ADoubleForkCraneTakesTwoWorksMergedInOutModeOne) {
    auto* crane = Crane<CGLBrelMultiCrane>("1", 1, 1);
    // Merging needs both a crane with a double fork and out mode 1 on the controller.
    crane->SetDoubleFork(1);
    controller->SetOutMode(1);
    for (int bay = 1; bay <= 3; ++bay) Store(crane, FormatString("P%d", bay).c_str(), "A", 1, bay, 1);
    ASSERT_TRUE(controller->ProcessInventoryRequest("A", 3, "Left"));
    controller->DispatchCraneWork(0.1f);
    ASSERT_EQ(Queue("1").GetCount(), 1);
    ASSERT_EQ(crane->GetJobList().GetCount(), 1);
    auto* merged = static_cast<CMessage*>(crane->GetJobList().GetHead());
    // The first two works become one message. Fields ending in 2 carry the second work (bay 2),
    // the plain ones keep the first (bay 1), and the mode changes from 3 to 7.
    EXPECT_EQ(merged->GetInt("m_nNyuSyukoMode"), 7);
    EXPECT_EQ(merged->GetInt("m_nMessageType2"), 6);
    EXPECT_EQ(merged->GetInt("m_nCraneBayDestination"), 1);
    EXPECT_EQ(merged->GetInt("m_nCraneBayDestination2"), 2);
    EXPECT_EQ(merged->GetString("m_strDestination2"), "Left");
    EXPECT_EQ(merged->GetString("m_strIOSecitionName2"), "CMD:ROUND_ROBIN");
    // One work remains and has no partner, so it is handed over unmerged with mode 3. No step was
    // run in between, which is why the merged job is still in the list and the count is 2.
    controller->DispatchCraneWork(0.1f);
    ASSERT_EQ(crane->GetJobList().GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(crane->GetJobList().GetTail())->GetInt("m_nNyuSyukoMode"), 3);
}

TEST_F(CraneSite, AShortageStopsTheRunAndKeepsTheRequestUntilStockIsThere) {
    CGLCrane* crane = Crane("1", 1, 1);
    for (int bay = 1; bay <= 3; ++bay) Store(crane, FormatString("P%d", bay).c_str(), "K9", 1, bay, 1);
    Request("K9", "Left", 4);
    controller->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(Shown("指示された整理番号(K9)について、指定された個数(4)の在庫が見つかりませんでした。\n見つかった個数(3)"));
    EXPECT_EQ(controller->GetInventoryRequests().GetCount(), 1);
    // A shortage queues nothing, not even for the three pallets that were found. Their
    // reservations must not stay either, or the next try would find just P4 instead of all four.
    EXPECT_EQ(Queue("1").GetCount(), 0);
    Store(crane, "P4", "K9", 1, 4, 1);
    controller->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(controller->GetInventoryRequests().IsEmpty());
    for (int bay = 1; bay <= 4; ++bay) EXPECT_EQ(crane->GetCellStatus(1, bay, 1) & 0x04, 0x04) << bay;
    EXPECT_EQ(Queue("1").GetCount(), 3);  // the fourth went to the idle crane
}

TEST_F(CraneSite, AQueueWithoutItsCraneIsDroppedAndRequestsWaitForBusyCranes) {
    CGLCrane* crane = Crane("1", 1, 1);
    Store(crane, "P1", "A", 1, 1, 1);
    ASSERT_TRUE(controller->ProcessInventoryRequest("A", 1, "Left"));
    // The crane keeps its number 1 and changes its name alone. The queue "1" then finds no crane,
    // so queues are matched by device name.
    crane->SetDeviceNameEx("RENAMED", FALSE);
    controller->DispatchCraneWork(0.1f);
    EXPECT_TRUE(Shown("该自动立体仓库编号一致的自动立体仓库不存在。"));
    CObject* dropped = nullptr;
    EXPECT_FALSE(controller->GetDeviceQueues().Lookup("1", dropped));

    crane->SetColorMode(9);
    // P1 is still reserved from the first request, so a count of 0 is used: it needs no stock, and
    // the request can be held back only by the crane, which counts as busy in colour mode 9.
    Request("A", "Left", 0);
    controller->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(controller->GetInventoryRequests().GetCount(), 1);
    crane->SetColorMode(0);
    controller->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(controller->GetInventoryRequests().IsEmpty());
}

// ---- Sheets, defaults and drawing ----------------------------------------------------------------

TEST_F(QelvorinTest, TheSheetsWriteTheirChoicesBack) {
    CGLPickingControlerForQelvorin* picker = Picker();
    ASSERT_EQ(picker->EditProperties(), 1);
    CGeneralDialog* sheet = picker->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Picking Stn Ctrl");
    EXPECT_EQ(sheet->m_parameterPage.m_strChoiceLabel[8], "自由模式");
    // The choice lives on the sheet until Apply writes it to the controller.
    sheet->m_parameterPage.m_nSelect[3] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(picker->GetMode(), 1);
    EXPECT_EQ(picker->EditProperties(), 1);
    // Asking for the properties again while the sheet is open returns the same sheet instead of
    // building a second one.
    EXPECT_EQ(picker->GetPropertySheet(), sheet);
    picker->DestroyProperties();

    CGLCraneControllerForQelvorin* crane = CraneController();
    ASSERT_EQ(crane->EditProperties(), 1);
    CGeneralDialog* craneSheet = crane->GetPropertySheet();
    EXPECT_EQ(craneSheet->m_parameterPage.m_strChoiceLabel[2], "如可能出库2个");
    craneSheet->m_parameterPage.m_nSelect[1] = 1;
    EXPECT_EQ(craneSheet->OnApplyButton(), 1);
    EXPECT_EQ(crane->GetOutMode(), 1);
    crane->DestroyProperties();

    ASSERT_EQ(shipping->EditProperties(), 1);
    EXPECT_EQ(shipping->GetPropertySheet()->m_parameterPage.m_strParamLabel[1], "Free Mode 的上限制");
    shipping->DestroyProperties();
}

// Sleeping never changes a run: a mode chosen on the sheet while the station sleeps acts at the
// next step.
TEST_F(QelvorinTest, AModeChosenOnTheSheetOfASleepingStationActsAtTheNextStep) {
    CGLPickingControlerForQelvorin* picker = Picker();
    CraneController();
    // With 3 below the limit of 10, F1 goes to list 1, which preparation mode does not look at.
    // The station therefore has nothing to do and falls asleep.
    shipping->SetFreeUpperLimit(10);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.5);
    // Start and stop share one command, so it is issued only when the document is not yet running.
    if (!doc.IsRunning()) doc.OnStartStop();
    Order("o1.xml", {{"F1", "", {3}}});
    ASSERT_EQ(shipping->ReadDataFile("o1.xml"), 1);
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    ASSERT_TRUE(picker->IsAsleep());  // preparation mode finds no work
    ASSERT_TRUE(picker->GetRecords().IsEmpty());

    ASSERT_EQ(picker->EditProperties(), 1);
    CGeneralDialog* sheet = picker->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    sheet->m_parameterPage.m_nSelect[3] = 1;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    // Apply itself has to wake the station; a sleeping one would not be stepped and would never
    // see its new mode. A single tick then suffices to plan F1.
    EXPECT_FALSE(picker->IsAsleep());
    doc.Tick(0.0);
    EXPECT_EQ(Records(picker), (std::vector<std::vector<std::string>>{{"F1", "L", "3", "0", "3", "0"}}));
    picker->DestroyProperties();
}

TEST_F(QelvorinTest, TheDefaultsAreWrittenAndReadUnlessCtrlIsHeld) {
    shipping->SetDimensions(0.5f, 0.3f, 1.2f);
    shipping->SetColor1(1.0f, 0.5f, 0.0f);
    CCommandTable commands;
    doc.AddEditCommands(commands);
    doc.SelectElement(shipping);
    ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS));
    auto value = [](const char* key) { return fw::ReadProfileString(SettingsFile(), "Crane Shipping Mgr", key, "?"); };
    EXPECT_EQ(value("Length"), "0.500000");
    EXPECT_EQ(value("Color_1_Red"), "255");
    // Colours are stored as whole numbers from 0 to 255 and cut off, not rounded: 0.5 * 255 =
    // 127.5 becomes 127. Reading back therefore gives 127 / 255, slightly less than 0.5.
    EXPECT_EQ(value("Color_1_Green"), "127");
    EXPECT_EQ(value("Color_1_Blue"), "0");
    host.SetKeyHeld(UiKey::Control, false);
    // The stored defaults are read in the constructor, so the key has to be released before this
    // line. Changing it later has no effect on an existing object.
    CGLShippingControlerForQelvorin fresh;
    EXPECT_FLOAT_EQ(fresh.GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(fresh.GetColor1Green(), 127.0f / 255.0f);
    host.SetKeyHeld(UiKey::Control, true);
    CGLShippingControlerForQelvorin held;
    EXPECT_FLOAT_EQ(held.GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(held.GetColor1Red(), 0.8f);
}

TEST_F(QelvorinTest, ThePickerBoxIsDrawnInTheColourOfItsMode) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLPickingControlerForQelvorin picker;
    picker.SetDimensions(1.0f, 1.0f, 0.5f);
    picker.SetColor1(1.0f, 0.0f, 0.0f);
    picker.SetColor2(0.0f, 1.0f, 0.0f);
    picker.SetColor3(0.0f, 0.0f, 1.0f);
    const std::array<int, 3> expected[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 255}};
    // Modes 0 and 1 have a colour of their own, while 3 and 4 share the third one.
    const int modes[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        picker.SetMode(modes[i]);
        top_down_gl::Clear();
        picker.Draw(nullptr, 1, 1);
        EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), expected[i]) << modes[i];
        // This point lies outside the box and must stay black, which shows that the colour comes
        // from the box and not from a filled background.
        EXPECT_EQ(top_down_gl::ColourAt(1.2f, 1.2f), (std::array<int, 3>{0, 0, 0}));
    }
    top_down_gl::End();
}
