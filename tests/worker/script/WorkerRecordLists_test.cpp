// Worker scripts that keep delivery, picking and label records in object variables: taking the
// lists apart into plain variables, building report and picking lists, reading fields and counts,
// and passing label and product data to and from the carried pallet, run through the worker's
// real dispatcher with the real record and load classes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GLElementCommands.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/PalletProductsLinkInfo.h"
#include "fw/ObListObject.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "wms/LabelInfoOfOneHome.h"
#include "wms/LabelInfoOfOneLabel.h"
#include "wms/LabelInfoOfOneProduct.h"
#include "wms/ProductAmountInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Args = std::initializer_list<std::pair<const char*, const char*>>;

// A picking record that counts its deletions.
struct CountedPickingInfo : CPickingInfo {
    // Keeps a pointer to the caller's counter, which must therefore outlive the record.
    explicit CountedPickingInfo(int* deleted) : m_pDeleted(deleted) {}
    ~CountedPickingInfo() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

// Runs record-list instructions on one worker and looks at the variables they leave behind.
// Failures come in two kinds that tests must tell apart: a command error, logged as a
// CMD_UNDEFINED event, and a device error, which adds a text to boxes. The variable store owns the
// objects put into it, so pointers a test keeps are valid only while the variable still holds the
// same object.
class RecordListTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;

    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker();
    }
    CParametersOfILM& Vars() { return w->GetParameters(); }
    std::string Value(const char* name) { return Vars().GetValue(name).str(); }
    // Counts over the whole event log, which keeps growing, so callers compare the number before
    // and after an instruction.
    size_t CommandErrors() { return EventsOfKind("CMD_UNDEFINED").size(); }
    // Queues the instruction alone and dispatches once; true when it neither logged a command
    // error nor raised a device error.
    bool Run(const char* keyword, Args args) {
        // Device errors from an earlier call are dropped first, so boxes afterwards holds just
        // what this instruction raised. Command errors cannot be cleared that way and are compared
        // by count.
        boxes.clear();
        const size_t errors = CommandErrors();
        Queue(w, keyword, args);
        w->DispatchNextInstruction(1.0f);
        return boxes.empty() && CommandErrors() == errors;
    }
    static std::string Failure(const char* keyword) {
        // The exact text of a device error from worker W1. It changes with the worker's name, so
        // it fits only the worker that SetUp creates.
        return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(") + keyword + ")。";
    }
    // A new object list in the variable holding the records (the store owns it).
    CObListObject* NewList(const char* name, std::initializer_list<CObject*> records = {}) {
        auto* list = new CObListObject;
        for (CObject* record : records) list->m_objects.AddTail(record);
        Vars().SetObject(name, list);
        return list;
    }
    template <class T>
    std::vector<T*> Records(const char* name) {
        // Returns borrowed pointers in list order, with nullptr for an entry of another class. The
        // result is also empty when the variable holds no list at all, so an empty result alone
        // does not prove that a list exists.
        std::vector<T*> out;
        if (auto* list = DynamicDownCast<CObListObject>(Vars().GetObject(name)))
            for (CObject* o : list->m_objects) out.push_back(DynamicDownCast<T>(o));
        return out;
    }
    static CDeliveryInfo* Delivery(const char* home, const char* product, int shipping, int exist) {
        // The record's field names are neutral; the parameters show their use here: text A is the
        // home, text B the product, value C the shipping count and value D the existing count.
        auto* record = new CDeliveryInfo;
        record->m_strTextA = home;
        record->m_strTextB = product;
        record->m_nValueC = shipping;
        record->m_nValueD = exist;
        return record;
    }
    static CPickingInfo* Picking(const char* location, int count = 0) {
        auto* record = new CPickingInfo;
        record->m_strLocation = location;
        record->m_nPickingCount = count;
        return record;
    }
    static CLabelInfoOfOneProduct* Product(const char* info, std::initializer_list<const char*> shippingNos) {
        auto* product = new CLabelInfoOfOneProduct;
        product->m_strProductInfo = info;
        // The count is the number of labels, and every label gets the type CASE and an amount of
        // 1. Two shipping numbers thus give a count of 2 and two labels.
        product->m_nCount = int(shippingNos.size());
        for (const char* no : shippingNos) product->AddLabel(no, "CASE", 1);
        return product;
    }
    static CLabelInfoOfOneHome* Home(const char* number, std::initializer_list<CLabelInfoOfOneProduct*> products) {
        auto* home = new CLabelInfoOfOneHome;
        home->m_strHomeNo = number;
        // The products become part of the home record, so callers pass fresh objects and do not
        // delete them.
        for (CLabelInfoOfOneProduct* product : products) home->AddProduct(product);
        return home;
    }
    static CPalletProductsLinkInfo* Link(std::initializer_list<std::pair<const char*, int>> amounts) {
        auto* link = new CPalletProductsLinkInfo;
        for (const auto& [code, amount] : amounts) link->AddProductAmount(code, amount);
        return link;
    }
    CGLPalletOfBara* CarryPallet(const char* barcode) {
        // The load is named BULK while its barcode varies, so checks for a pallet ID compare with
        // the barcode.
        auto* pallet = AddLoad<CGLPalletOfBara>("BULK", barcode);
        w->TakeIntoHand(pallet, 1);
        return pallet;
    }
    CGLBoxOfCarton* PutCarton(CGLElement* pallet, const char* code, int items) {
        // The running number keeps the names apart, so several cartons can be put on one pallet.
        auto* carton = AddLoad<CGLBoxOfCarton>((std::string("CARTON") + std::to_string(++number)).c_str());
        carton->SetProductCode(code);
        carton->SetQuantity(items);
        carton->SetParent(pallet);
        // Cartons for the palletize information go into the second child list, not into the one
        // GetChildList returns.
        pallet->GetChildList2()->AddTail(carton);
        return carton;
    }
};

// ---- Taking lists apart -------------------------------------------------------------------------

TEST_F(RecordListTest, DeliveryRecordsArePoppedOneASubStepUntilTheEmptyListIsACommandError) {
    // Two records meet three pops, so the third one finds the list empty.
    NewList("@L", {Delivery("H1", "P1", 3, 1), Delivery("H2", "P2", 5, 0)});
    const Args pop = {{"List", "@L"}, {"HomeNo", "@h"}, {"ProductInfo", "@p"}, {"ShippingCount", "@c"},
                      {"ExistCount", "@e"}};
    for (int i = 0; i < 3; ++i) Queue(w, "REMOVE_ONE_ELEMENT_FROM_DELIVERY_INFO_LIST", pop);
    Queue(w, "SET_VALUE", {{"Varname", "@after"}, {"Value", "yes"}});

    struct Step {
        const char* home, *product, *shipping, *exist;
        size_t queued;
    };
    // Four instructions are queued. After the first step three remain and after the second two,
    // which shows that a step handles one pop and does not run on into the next.
    for (const Step& s : {Step{"H1", "P1", "3", "1", 3}, Step{"H2", "P2", "5", "0", 2}}) {
        SCOPED_TRACE(s.home);
        w->UpdateStep(0.25f, FALSE, nullptr);
        EXPECT_EQ(std::vector<std::string>({Value("@h"), Value("@p"), Value("@c"), Value("@e")}),
                  std::vector<std::string>({s.home, s.product, s.shipping, s.exist}));
        EXPECT_EQ(QueuedKeywords(w).size(), s.queued);  // each pop ends the sub-step
    }
    EXPECT_TRUE(Records<CObject>("@L").empty());

    // The third pop: the list still exists but has no head to take.
    w->UpdateStep(0.25f, FALSE, nullptr);
    const std::vector<WorkerEvent> errors = EventsOfKind("CMD_UNDEFINED");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].level, "E");
    EXPECT_EQ(errors[0].source, "W1");
    EXPECT_EQ(errors[0].text, "Command error [REMOVE_ONE_ELEMENT_FROM_DELIVERY_INFO_LIST].");
    // A failed pop must leave the result variables alone, so they still hold the values of the
    // second record.
    EXPECT_EQ(std::vector<std::string>({Value("@h"), Value("@p"), Value("@c"), Value("@e")}),
              std::vector<std::string>({"H2", "P2", "5", "0"}));
    // An empty list is reported in the log alone. It raises no device error, which is why the
    // worker can go on to the next instruction.
    EXPECT_TRUE(boxes.empty());
    // The run goes on with the next instruction.
    w->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(Value("@after"), "yes");
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
}

TEST_F(RecordListTest, TwoValuePopsStoreOnlyIntoReferencesOthersUnderTheArgumentText) {
    // Names with % live in the document's parameters, names with @ in the worker's. The old value
    // is there to show that the pop overwrites it.
    doc.GetParametersOfILM()->SetString("%c", "old");
    NewList("@D", {Delivery("H1", "P1", 3, 1)});
    // The arguments cover the three kinds of target: a plain word, a worker variable and a
    // document variable.
    ASSERT_TRUE(Run("REMOVE_ONE_ELEMENT_FROM_DELIVERY_INFO_LIST",
                    {{"List", "@D"}, {"HomeNo", "home"}, {"ProductInfo", "@p"}, {"ShippingCount", "%c"}}));
    EXPECT_EQ(Value("@p"), "P1");
    EXPECT_EQ(Value("home"), "");  // a literal stores nothing
    EXPECT_EQ(doc.GetParametersOfILM()->GetValue("%c"), "3");

    NewList("@LB", {new CLabelInfoOfOneLabel("S1", "BOX", 4)});
    ASSERT_TRUE(Run("REMOVE_ONE_LABEL_INFO_FROM_PRODUCT_LABEL_INFO_LIST",
                    {{"List", "@LB"}, {"ShippingNo", "@s"}, {"CartonType", "type"}, {"ShippingCount", "@n"}}));
    EXPECT_EQ(Value("@s"), "S1");
    EXPECT_EQ(Value("type"), "");
    EXPECT_EQ(Value("@n"), "4");

    // The other pops store under the argument's own text.
    NewList("@H", {Home("07", {})});
    // Here the plain words "home" and "products" do become variable names, unlike in the two pops
    // above. A script that relies on this would lose its values if the pops were made alike.
    ASSERT_TRUE(Run("REMOVE_ONE_HOME_LABEL_INFO_ELEMENT_FROM_LABEL_INFO_LIST",
                    {{"List", "@H"}, {"HomeNo", "home"}, {"HomeLabelInfoList", "products"}}));
    EXPECT_EQ(Value("home"), "07");
    EXPECT_NE(DynamicDownCast<CObListObject>(Vars().GetObject("products")), nullptr);
}

TEST_F(RecordListTest, APickingPopConvertsTheLocationCodeAndARejectedCodeLosesTheRecord) {
    struct Case {
        const char* code;
        const char* device, *location;  // nullptr: the instruction fails
    };
    // The code is read in pairs of digits: 03 gives the device STOCK03, and 04, 05, 06 give the
    // location 04-05-06. Refused are a code of zeros, one with zeros after the stock number, and
    // one with seven digits.
    const Case cases[] = {
        {"03040506", "STOCK03", "04-05-06"},
        {"00000000", nullptr, nullptr},
        {"01000000", nullptr, nullptr},
        {"0304050", nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        // Removes the results of the case before, so that empty outputs really mean that this case
        // wrote nothing.
        Vars().Clear();
        std::unique_ptr<CPickingInfo> original(Picking(k.code, 12));
        // The list gets a copy because it owns its records; the original is freed by its own
        // pointer. The second record shows that just the head is taken.
        NewList("@L", {new CPickingInfo(*original), Picking("01010101")});
        const size_t errors = CommandErrors();
        const bool done = Run("REMOVE_ONE_PICKING_INFO_FROM_PICKING_INFO_LIST",
                              {{"List", "@L"}, {"NLocation", "@n"}, {"Device", "@d"}, {"Location", "@l"},
                               {"PickingInfo", "@p"}});
        EXPECT_EQ(done, k.device != nullptr);
        // The raw code is stored before it is checked, so the variable holds it even when the
        // instruction then fails.
        EXPECT_EQ(Value("@n"), k.code);
        EXPECT_EQ(Records<CPickingInfo>("@L").size(), 1u);  // taken off either way
        if (!k.device) {
            // A refused code is a command error. Device, location and record variables stay unset,
            // but the record has already left the list and cannot be popped again.
            EXPECT_EQ(CommandErrors(), errors + 1);
            EXPECT_EQ(Value("@d"), "");
            EXPECT_EQ(Vars().GetObject("@p"), nullptr);
            continue;
        }
        EXPECT_EQ(Value("@d"), k.device);
        EXPECT_EQ(Value("@l"), k.location);
        auto* stored = DynamicDownCast<CPickingInfo>(Vars().GetObject("@p"));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->m_strLocation, k.code);
        EXPECT_EQ(stored->m_nPickingCount, 12);
    }
}

TEST_F(RecordListTest, LabelListsAreTakenApartLevelByLevelIntoIndependentCopies) {
    // Three levels are nested here: homes, their products and the products' labels. Each pop
    // removes the head of one level and stores the level below as a new list, which the next pop
    // works on.
    NewList("@L", {Home("01", {Product("PA", {"S1", "S2"}), Product("PB", {"S3"})}), Home("02", {})});
    ASSERT_TRUE(Run("REMOVE_ONE_HOME_LABEL_INFO_ELEMENT_FROM_LABEL_INFO_LIST",
                    {{"List", "@L"}, {"HomeNo", "@h"}, {"HomeLabelInfoList", "@P"}}));
    EXPECT_EQ(Value("@h"), "01");
    ASSERT_EQ(Records<CLabelInfoOfOneHome>("@L").size(), 1u);
    EXPECT_EQ(Records<CLabelInfoOfOneHome>("@L")[0]->m_strHomeNo, "02");
    std::vector<CLabelInfoOfOneProduct*> products = Records<CLabelInfoOfOneProduct>("@P");
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0]->m_strProductInfo, "PA");
    EXPECT_EQ(products[1]->m_strProductInfo, "PB");
    EXPECT_EQ(products[0]->m_labels.GetCount(), 2);

    // Takes PA out of @P, which then holds PB alone, and puts PA's labels S1 and S2 into @S.
    ASSERT_TRUE(Run("REMOVE_ONE_PRODUCT_LABEL_INFO_FROM_HOME_LABEL_INFO_LIST",
                    {{"List", "@P"}, {"ProductInfo", "@pi"}, {"ProductLabelInfoList", "@S"}}));
    EXPECT_EQ(Value("@pi"), "PA");
    EXPECT_EQ(Records<CLabelInfoOfOneProduct>("@P").size(), 1u);
    std::vector<CLabelInfoOfOneLabel*> labels = Records<CLabelInfoOfOneLabel>("@S");
    ASSERT_EQ(labels.size(), 2u);
    // Changes the label inside the list held by @S. The next pop must return this changed text,
    // since it reads that very list.
    labels[0]->m_strShippingNo = "CHANGED";

    // A pop of the copy list is not touched by the change of another copy, and the labels come in
    // their order.
    for (const char* expected : {"CHANGED", "S2"}) {
        ASSERT_TRUE(Run("REMOVE_ONE_LABEL_INFO_FROM_PRODUCT_LABEL_INFO_LIST",
                        {{"List", "@S"}, {"ShippingNo", "@s"}, {"CartonType", "@t"}, {"ShippingCount", "@n"}}));
        EXPECT_EQ(Value("@s"), expected);
        EXPECT_EQ(Value("@t"), "CASE");
        EXPECT_EQ(Value("@n"), "1");
    }
    // Both labels have been taken, so this pop finds an empty list and fails.
    EXPECT_FALSE(Run("REMOVE_ONE_LABEL_INFO_FROM_PRODUCT_LABEL_INFO_LIST", {{"List", "@S"}, {"ShippingNo", "@s"}}));

    // Popping the same home from a copy of the list gives fresh copies again.
    NewList("@L2", {Home("05", {Product("PC", {"S9"})})});
    // The variable @P still holds PB from before. Afterwards it must hold PC alone, so a pop
    // replaces the old list and does not add to it.
    ASSERT_TRUE(Run("REMOVE_ONE_HOME_LABEL_INFO_ELEMENT_FROM_LABEL_INFO_LIST",
                    {{"List", "@L2"}, {"HomeNo", "@h"}, {"HomeLabelInfoList", "@P"}}));
    products = Records<CLabelInfoOfOneProduct>("@P");
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0]->m_strProductInfo, "PC");
}

TEST_F(RecordListTest, APopFailsWithoutAListOrWithAHeadOfAnotherClassAndLeavesTheListAlone) {
    const char* const pops[] = {
        "REMOVE_ONE_ELEMENT_FROM_DELIVERY_INFO_LIST",
        "REMOVE_ONE_HOME_LABEL_INFO_ELEMENT_FROM_LABEL_INFO_LIST",
        "REMOVE_ONE_PICKING_INFO_FROM_PICKING_INFO_LIST",
        "REMOVE_ONE_PRODUCT_LABEL_INFO_FROM_HOME_LABEL_INFO_LIST",
        "REMOVE_ONE_LABEL_INFO_FROM_PRODUCT_LABEL_INFO_LIST",
    };
    // The variables below cover the ways a list argument can be wrong: not set, a text, a record
    // that is no list, an empty list, and a list whose head has another class.
    Vars().SetString("@text", "01020304");
    Vars().SetObject("@record", Picking("01020304"));
    NewList("@empty");
    for (const char* keyword : pops) {
        SCOPED_TRACE(keyword);
        // A head of the wrong class: a label list for the delivery pop, a delivery list otherwise.
        const bool delivery = std::string(keyword) == pops[0];
        // Built anew for each pop, so that the size check at the end counts the one record put in
        // here.
        NewList("@wrong", {delivery ? static_cast<CObject*>(new CLabelInfoOfOneLabel("S", "T", 1))
                                    : static_cast<CObject*>(Delivery("H", "P", 1, 1))});
        for (const char* list : {"@none", "@text", "@record", "@empty", "@wrong"}) {
            SCOPED_TRACE(list);
            // One set of arguments serves all the pops: it points their different text results at
            // @out, which must stay empty if a pop fails before it writes.
            EXPECT_FALSE(Run(keyword, {{"List", list}, {"HomeNo", "@out"}, {"NLocation", "@out"}, {"ProductInfo", "@out"},
                                       {"ShippingNo", "@out"}}));
            EXPECT_EQ(Value("@out"), "");
        }
        // The class of the head is checked before it is removed, so a record of the wrong kind
        // stays in the list.
        EXPECT_EQ(Records<CObject>("@wrong").size(), 1u);
    }
    EXPECT_TRUE(boxes.empty());
}

// ---- Report records and data handed to the carried load ------------------------------------------

TEST_F(RecordListTest, TheDeliveryReportListsWhatLeftThePalletPerProductOfTheFirstRecord) {
    const std::string longCode(40, 'X');
    // Shares its first 32 characters with the long code and differs after that. Product codes are
    // matched by these 32 characters, so the two count as the same product.
    std::string sameHead = longCode.substr(0, 32) + "YYYYYYYY";
    Vars().SetObject("@prev", Link({{"A", 10}, {"B", 4}, {longCode.c_str(), 6}}));
    Vars().SetObject("@result", Link({{"A", 7}, {sameHead.c_str(), 2}}));
    ASSERT_TRUE(Run("MAKE_DELIVERY_REPORT_INFO", {{"PalletProductsInfoPrev", "@prev"},
                                                  {"PalletProductsInfoResult", "@result"},
                                                  {"DeliveryReportProductsInfo", "@report"}}));
    std::vector<CProductAmountInfo*> report = Records<CProductAmountInfo>("@report");
    ASSERT_EQ(report.size(), 3u);
    struct Row {
        std::string code;
        int amount, left;
    };
    // Each row holds what is left on the pallet and what has gone: A 10 - 7 = 3, B 4 - 0 = 4 as it
    // is absent from the result, and the long code 6 - 2 = 4. The order is that of the first
    // record.
    const Row rows[] = {{"A", 7, 3}, {"B", 0, 4}, {longCode.substr(0, 32), 2, 4}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(report[i], nullptr);
        EXPECT_EQ(report[i]->m_strProductCode, rows[i].code);
        EXPECT_EQ(report[i]->m_nAmount, rows[i].amount);
        EXPECT_EQ(report[i]->m_nShortfall, rows[i].left);
    }
    // The source records are unchanged.
    EXPECT_EQ(static_cast<CPalletProductsLinkInfo*>(Vars().GetObject("@prev"))->m_listProductAmounts.GetCount(), 3);
}

TEST_F(RecordListTest, TheDeliveryReportNeedsBothLinkRecordsAndTouchesNothingWithoutThem) {
    Vars().SetObject("@prev", Link({{"A", 10}}));
    Vars().SetObject("@picking", Picking("01010101"));
    // A text is stored in the report variable beforehand, so any write to it would show, even one
    // that stored an empty list.
    Vars().SetString("@report", "kept");
    struct Case {
        const char* prev, *result;
    };
    // Each argument is tried once as a variable that is not set and once as a record of another
    // class, with a valid record on the other side.
    for (const Case& k : {Case{"@prev", "@none"}, Case{"@none", "@prev"}, Case{"@prev", "@picking"},
                          Case{"@picking", "@prev"}}) {
        SCOPED_TRACE(std::string(k.prev) + " " + k.result);
        EXPECT_FALSE(Run("MAKE_DELIVERY_REPORT_INFO", {{"PalletProductsInfoPrev", k.prev},
                                                       {"PalletProductsInfoResult", k.result},
                                                       {"DeliveryReportProductsInfo", "@report"}}));
        EXPECT_EQ(Vars().GetObject("@report"), nullptr);
        EXPECT_EQ(Value("@report"), "kept");
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RecordListTest, BarcodeAndDestinationGoToTheCarriedLoadAndFailWithNothingCarried) {
    // The destination is passed as a variable reference, so the load must receive 3F and not the
    // text @floor. The later call with the literal 2F shows that plain texts work too.
    Vars().SetString("@floor", "3F");
    for (const char* keyword : {"SET_BARCODE_TO_ORICON", "SET_DESTINATION_TO_PALLET"})
        EXPECT_FALSE(Run(keyword, {{"ShippingNo", "S1"}, {"Floor", "@floor"}})) << keyword;
    // Both refusals are command errors in the log, one for each instruction.
    EXPECT_EQ(CommandErrors(), 2u);

    // The head of the first carried list when the hand is empty.
    auto* box = AddLoad<CGLBox>("BOX", "OLD");
    box->SetParent(w);
    // The box is carried but not in the hand, which is the state in which the instructions fall
    // back to the child list.
    w->GetChildList()->AddTail(box);
    EXPECT_TRUE(Run("SET_BARCODE_TO_ORICON", {{"ShippingNo", "S1"}}));
    EXPECT_TRUE(Run("SET_DESTINATION_TO_PALLET", {{"Floor", "@floor"}}));
    EXPECT_EQ(box->GetBarcode(), "S1");
    EXPECT_EQ(box->GetDestination(), "3F");

    // The load in hand comes first.
    CGLPalletOfBara* pallet = CarryPallet("PB");
    EXPECT_TRUE(Run("SET_DESTINATION_TO_PALLET", {{"Floor", "2F"}}));
    EXPECT_EQ(pallet->GetDestination(), "2F");
    // The box is still in the child list but keeps its destination, so the load in hand replaces
    // the fallback and is not served in addition to it.
    EXPECT_EQ(box->GetDestination(), "3F");
}

TEST_F(RecordListTest, LabelListsPassBetweenVariableAndPalletAsCopiesOnly) {
    EXPECT_FALSE(Run("SET_LABEL_INFO_LIST_TO_PALLET", {{"Info", "@L"}}));  // nothing carried
    CGLPalletOfBara* pallet = CarryPallet("PB");
    // Keeps a pointer to the list so that it can be changed after it was handed to the pallet.
    CObListObject* given = NewList("@L", {Home("01", {Product("PA", {"S1"})}), Home("02", {})});
    ASSERT_TRUE(Run("SET_LABEL_INFO_LIST_TO_PALLET", {{"Info", "@L"}}));
    // If the pallet had kept the same objects, this change would show up in the list read back
    // below, which must still say 01.
    static_cast<CLabelInfoOfOneHome*>(given->m_objects.GetHead())->m_strHomeNo = "CHANGED";

    ASSERT_TRUE(Run("GET_LABEL_INFO_LIST_FROM_PALLET", {{"Info", "@back"}}));
    std::vector<CLabelInfoOfOneHome*> back = Records<CLabelInfoOfOneHome>("@back");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_strHomeNo, "01");
    EXPECT_EQ(back[1]->m_strHomeNo, "02");
    ASSERT_EQ(back[0]->m_products.GetCount(), 1);
    // The same check in the other direction and one level deeper: changing a product in the
    // fetched list must not reach the pallet, which is read directly below and must still say PA.
    static_cast<CLabelInfoOfOneProduct*>(back[0]->m_products.GetHead())->m_strProductInfo = "CHANGED";

    // GetLabelInfos fills the list with copies that belong to the caller. The list does not free
    // them, so they are deleted by hand, and RemoveAll then drops the dead pointers before the
    // list is used again.
    CObList held;
    pallet->GetLabelInfos(&held);
    ASSERT_EQ(held.GetCount(), 2);
    auto* first = static_cast<CLabelInfoOfOneHome*>(held.GetHead());
    EXPECT_EQ(first->m_strHomeNo, "01");
    EXPECT_EQ(static_cast<CLabelInfoOfOneProduct*>(first->m_products.GetHead())->m_strProductInfo, "PA");
    for (CObject* o : held) delete o;
    held.RemoveAll();

    // No list to give, or not a pallet of loose goods in hand: nothing changes.
    EXPECT_FALSE(Run("SET_LABEL_INFO_LIST_TO_PALLET", {{"Info", "@none"}}));
    pallet->GetLabelInfos(&held);
    // Two homes again: the refused instruction has not emptied the pallet's list, and deleting the
    // copies fetched earlier has not harmed it.
    EXPECT_EQ(held.GetCount(), 2);
    for (CObject* o : held) delete o;
    held.RemoveAll();
    w->TakeIntoHand(AddLoad<CGLBox>("BOX"), 1);
    EXPECT_FALSE(Run("SET_LABEL_INFO_LIST_TO_PALLET", {{"Info", "@L"}}));
    EXPECT_FALSE(Run("GET_LABEL_INFO_LIST_FROM_PALLET", {{"Info", "@other"}}));
    // Run empties boxes before each instruction, so this one text comes from the reading
    // instruction, which fails with a device error.
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("GET_LABEL_INFO_LIST_FROM_PALLET")});
    EXPECT_EQ(Vars().GetObject("@other"), nullptr);
}

TEST_F(RecordListTest, SetPickingInfoSetsOnlyTheTwoNamedCounts) {
    auto* record = Picking("01010101");
    // A value that must stay 5 in every case. It shows that the other counts are left alone and
    // that naming OUTER_COUNT changes nothing, although the record has such a field.
    record->m_nOuterCount = 5;
    Vars().SetObject("@PI", record);
    Vars().SetString("@v", "11");
    struct Case {
        const char* info, *item, *value;
        bool done;
        int picking, stock;
    };
    // The cases share one record, so the expected counts carry over: 9 stays from the first case
    // and 11 from the second. In the second the value is a variable, which is resolved to 11. Item
    // names must match exactly, including their case.
    const Case cases[] = {
        {"@PI", "PICKING_COUNT", "9", true, 9, 0},
        {"@PI", "STOCK_COUNT", "@v", true, 9, 11},
        {"@PI", "OUTER_COUNT", "7", false, 9, 11},
        {"@PI", "picking_count", "7", false, 9, 11},
        {"@v", "PICKING_COUNT", "7", false, 9, 11},
        {"@none", "PICKING_COUNT", "7", false, 9, 11},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.info) + " " + k.item);
        EXPECT_EQ(Run("SET_PICKING_INFO", {{"Info", k.info}, {"Item", k.item}, {"Value", k.value}}), k.done);
        EXPECT_EQ(record->m_nPickingCount, k.picking);
        EXPECT_EQ(record->m_nStockCount, k.stock);
        EXPECT_EQ(record->m_nOuterCount, 5);
    }
}

TEST_F(RecordListTest, ProductInfoGoesToEveryProductOfEveryHomeOnlyInAListOfHomes) {
    NewList("@L", {Home("01", {Product("PA", {}), Product("PB", {})}), Home("02", {Product("PC", {})})});
    Vars().SetString("@info", "NEW");
    ASSERT_TRUE(Run("SET_PRODUCT_INFO_TO_LABEL_INFO_LIST", {{"ProductInfo", "@info"}, {"LabelInfoList", "@L"}}));
    for (CLabelInfoOfOneHome* home : Records<CLabelInfoOfOneHome>("@L"))
        for (CObject* o : home->m_products) EXPECT_EQ(static_cast<CLabelInfoOfOneProduct*>(o)->m_strProductInfo, "NEW");

    // A list of other records, or a record that is no list: the instruction fails and changes nothing.
    NewList("@mixed", {Home("03", {Product("PD", {})}), Picking("01010101")});
    // A home on its own has the right record class but is no list, so it is refused too and its
    // product keeps PE.
    Vars().SetObject("@home", Home("04", {Product("PE", {})}));
    for (const char* list : {"@mixed", "@home", "@none"}) {
        SCOPED_TRACE(list);
        EXPECT_FALSE(Run("SET_PRODUCT_INFO_TO_LABEL_INFO_LIST", {{"ProductInfo", "X"}, {"LabelInfoList", list}}));
    }
    auto* mixedHome = Records<CLabelInfoOfOneHome>("@mixed")[0];
    EXPECT_EQ(static_cast<CLabelInfoOfOneProduct*>(mixedHome->m_products.GetHead())->m_strProductInfo, "PD");
    auto* home = static_cast<CLabelInfoOfOneHome*>(Vars().GetObject("@home"));
    EXPECT_EQ(static_cast<CLabelInfoOfOneProduct*>(home->m_products.GetHead())->m_strProductInfo, "PE");
    EXPECT_TRUE(boxes.empty());
}

// ---- Picking, result and label lists -------------------------------------------------------------

TEST_F(RecordListTest, AddingToAListPutsIndependentCopiesThereAndTheNextInstructionFollowsAtOnce) {
    auto* record = Picking("01010101", 3);
    Vars().SetObject("@PI", record);
    NewList("@L", {Picking("09090909")});
    // The same record is added twice, so that two entries come from one source. They must be two
    // separate objects, since the list frees each of its records.
    Queue(w, "ADD_HEAD_TO_PICKING_INFO_LIST", {{"PickingInfoList", "@L"}, {"PickingInfo", "@PI"}});
    Queue(w, "ADD_HEAD_TO_PICKING_INFO_LIST", {{"PickingInfoList", "@L"}, {"PickingInfo", "@PI"}});
    Queue(w, "SET_VALUE", {{"Varname", "@after"}, {"Value", "yes"}});
    w->DispatchNextInstruction(1.0f);
    EXPECT_EQ(Value("@after"), "yes");  // the same sub-step
    // Changed after the additions: the copies in the list must keep the count 3 they were made
    // with.
    record->m_nPickingCount = 99;
    std::vector<CPickingInfo*> list = Records<CPickingInfo>("@L");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[0], list[1]);
    EXPECT_NE(list[0], record);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list[i]->m_strLocation, "01010101");
        EXPECT_EQ(list[i]->m_nPickingCount, 3);
    }
    // The record that was there first is now last, because each addition goes to the head.
    EXPECT_EQ(list[2]->m_strLocation, "09090909");

    // Label records: a home into a list (deep), a product into a home.
    auto* product = Product("PA", {"S1"});
    Vars().SetObject("@prod", product);
    Queue(w, "NEW_LABEL_INFO_OF_ONE_HOME", {{"LabelInfoOfOneHome", "@H"}});
    // Dispatched on its own, because creating a home ends the sub-step. The next dispatch can run
    // two instructions, since adding a product lets the following one run at once.
    w->DispatchNextInstruction(1.0f);
    Queue(w, "ADD_LABEL_INFO_OF_ONE_HOME_ONE_PRODUCT_TO_LABEL_INFO_OF_ONE_HOME",
          {{"LabelInfoOfOneHome", "@H"}, {"ProductLabelInfo", "@prod"}});
    Queue(w, "NEW_LABEL_INFO_LIST", {{"LabelInfoList", "@LL"}});
    w->DispatchNextInstruction(1.0f);
    Queue(w, "ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST", {{"LabelInfoList", "@LL"}, {"LabelInfoOfOneHome", "@H"}});
    Queue(w, "ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST", {{"LabelInfoList", "@LL"}, {"LabelInfoOfOneHome", "@H"}});
    w->DispatchNextInstruction(1.0f);
    // Three stages are kept apart here. The original product becomes CHANGED and the one in the
    // home becomes HOME, while the two homes in the list must both still say PA with one label
    // each.
    product->m_strProductInfo = "CHANGED";
    auto* home = static_cast<CLabelInfoOfOneHome*>(Vars().GetObject("@H"));
    ASSERT_EQ(home->m_products.GetCount(), 1);
    auto* inHome = static_cast<CLabelInfoOfOneProduct*>(home->m_products.GetHead());
    EXPECT_EQ(inHome->m_strProductInfo, "PA");
    inHome->m_strProductInfo = "HOME";
    std::vector<CLabelInfoOfOneHome*> homes = Records<CLabelInfoOfOneHome>("@LL");
    ASSERT_EQ(homes.size(), 2u);
    EXPECT_NE(homes[0], homes[1]);
    for (CLabelInfoOfOneHome* h : homes) {
        ASSERT_EQ(h->m_products.GetCount(), 1);
        auto* p = static_cast<CLabelInfoOfOneProduct*>(h->m_products.GetHead());
        // Comparing the pointers shows that the product inside was copied as well. A copy of the
        // home alone would share it and free it twice.
        EXPECT_NE(p, inHome);
        EXPECT_EQ(p->m_strProductInfo, "PA");
        EXPECT_EQ(p->m_labels.GetCount(), 1);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CommandErrors(), 0u);
}

TEST_F(RecordListTest, ReadingInstructionsLetTheNextInstructionFollowInTheNextSubStep) {
    NewList("@L", {Picking("01020304", 4), Picking("05060708")});
    struct Case {
        const char* keyword;
        Args args;
    };
    // The order matters: the head record stored by GET_HEAD_PICKING_INFO_LIST is the input of the
    // last case.
    const Case cases[] = {
        {"NEW_LABEL_INFO_LIST", {{"LabelInfoList", "@A"}}},
        {"NEW_PICKING_RESULT_LIST", {{"PickingResultList", "@B"}}},
        {"NEW_LABEL_INFO_OF_ONE_HOME", {{"LabelInfoOfOneHome", "@C"}}},
        {"GET_HEAD_PICKING_INFO_LIST", {{"PickingInfoList", "@L"}, {"PickingInfo", "@head"}}},
        {"GET_LIST_COUNT", {{"List", "@L"}, {"Count", "@n"}}},
        {"GET_ITEM_FROM_PICKING_INFO", {{"Item", "PickingCount"}, {"PickingInfo", "@head"}, {"ItemValue", "@v"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        // Emptied before every case, since the case before has left "yes" in it.
        Vars().SetString("@after", "");
        Queue(w, k.keyword, k.args);
        Queue(w, "SET_VALUE", {{"Varname", "@after"}, {"Value", "yes"}});
        // The first dispatch runs the instruction under test and stops, so the marker is still
        // empty. The second one sets it. The list additions in the test above run on within one
        // dispatch.
        w->DispatchNextInstruction(1.0f);
        EXPECT_EQ(Value("@after"), "");
        w->DispatchNextInstruction(1.0f);
        EXPECT_EQ(Value("@after"), "yes");
    }
    EXPECT_TRUE(Records<CObject>("@A").empty());
    EXPECT_TRUE(Records<CObject>("@B").empty());
    EXPECT_NE(DynamicDownCast<CLabelInfoOfOneHome>(Vars().GetObject("@C")), nullptr);
    auto* head = DynamicDownCast<CPickingInfo>(Vars().GetObject("@head"));
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head, Records<CPickingInfo>("@L")[0]);  // a copy; the list keeps its records
    EXPECT_EQ(Records<CPickingInfo>("@L").size(), 2u);
    EXPECT_EQ(head->m_strLocation, "01020304");
    EXPECT_EQ(Value("@n"), "2");
    // This is the picking count of the first record, read through the stored head.
    EXPECT_EQ(Value("@v"), "4");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RecordListTest, ANewListFreesTheListTheVariableHeldWithEveryRecord) {
    int deleted = 0;
    // All three records report to one counter, so a total of 3 means that each was freed; a leak
    // would give less and a double deletion more.
    NewList("@R", {new CountedPickingInfo(&deleted), new CountedPickingInfo(&deleted), new CountedPickingInfo(&deleted)});
    ASSERT_TRUE(Run("NEW_PICKING_RESULT_LIST", {{"PickingResultList", "@R"}}));
    EXPECT_EQ(deleted, 3);
    EXPECT_NE(DynamicDownCast<CObListObject>(Vars().GetObject("@R")), nullptr);
    EXPECT_TRUE(Records<CObject>("@R").empty());
}

TEST_F(RecordListTest, FieldsOfAPickingRecordAreReadByTheirExactNames) {
    auto* record = Picking("01020304", 6);
    record->m_strSyouhinCode = "PROD";
    record->m_nStockCount = 40;
    Vars().SetObject("@PI", record);
    struct Case {
        const char* item, *value;  // nullptr: fails
    };
    // The names are written in mixed case here, unlike PICKING_COUNT in SET_PICKING_INFO. The two
    // instructions do not share their names, and that spelling fails when reading.
    const Case cases[] = {
        {"NLocation", "01020304"}, {"ProductInfo", "PROD"}, {"PickingCount", "6"}, {"StockCount", "40"},
        {"picking_count", nullptr}, {"PICKING_COUNT", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        // Marks the variable so that a failed read can be seen to leave it untouched.
        Vars().SetString("@v", "unset");
        EXPECT_EQ(Run("GET_ITEM_FROM_PICKING_INFO", {{"Item", k.item}, {"PickingInfo", "@PI"}, {"ItemValue", "@v"}}),
                  k.value != nullptr);
        EXPECT_EQ(Value("@v"), k.value ? k.value : "unset");
        if (!k.value) {
            // An unknown item raises a device error with the instruction's keyword, not a command
            // error in the log.
            EXPECT_EQ(boxes, std::vector<std::string>{Failure("GET_ITEM_FROM_PICKING_INFO")});
        }
    }
    // A literal result argument stores nothing.
    EXPECT_TRUE(Run("GET_ITEM_FROM_PICKING_INFO", {{"Item", "PickingCount"}, {"PickingInfo", "@PI"}, {"ItemValue", "v"}}));
    EXPECT_EQ(Value("v"), "");
}

TEST_F(RecordListTest, FailingListInstructionsStopTheRunWithTheirKeyword) {
    NewList("@empty");
    NewList("@deliveries", {Delivery("H", "P", 1, 1)});
    Vars().SetObject("@PI", Picking("01010101"));
    Vars().SetObject("@H", Home("01", {}));
    Vars().SetString("@text", "x");
    struct Case {
        const char* keyword;
        Args args;
    };
    // The cases give each instruction an argument that is missing, a text, or a record of the
    // wrong class. The last one fails for another reason: the worker carries no pallet.
    const Case cases[] = {
        {"GET_HEAD_PICKING_INFO_LIST", {{"PickingInfoList", "@empty"}, {"PickingInfo", "@out"}}},
        {"GET_HEAD_PICKING_INFO_LIST", {{"PickingInfoList", "@deliveries"}, {"PickingInfo", "@out"}}},
        {"GET_HEAD_PICKING_INFO_LIST", {{"PickingInfoList", "@PI"}, {"PickingInfo", "@out"}}},
        {"GET_LIST_COUNT", {{"List", "@text"}, {"Count", "@out"}}},
        {"GET_LIST_COUNT", {{"List", "@PI"}, {"Count", "@out"}}},
        {"ADD_HEAD_TO_PICKING_INFO_LIST", {{"PickingInfoList", "@none"}, {"PickingInfo", "@PI"}}},
        {"ADD_HEAD_TO_PICKING_INFO_LIST", {{"PickingInfoList", "@empty"}, {"PickingInfo", "@H"}}},
        {"ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST", {{"LabelInfoList", "@empty"}, {"LabelInfoOfOneHome", "@PI"}}},
        {"ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST", {{"LabelInfoList", "@H"}, {"LabelInfoOfOneHome", "@H"}}},
        {"ADD_LABEL_INFO_OF_ONE_HOME_ONE_PRODUCT_TO_LABEL_INFO_OF_ONE_HOME",
         {{"LabelInfoOfOneHome", "@H"}, {"ProductLabelInfo", "@PI"}}},
        {"ADD_LABEL_INFO_OF_ONE_HOME_ONE_PRODUCT_TO_LABEL_INFO_OF_ONE_HOME",
         {{"LabelInfoOfOneHome", "@text"}, {"ProductLabelInfo", "@H"}}},
        {"GET_ITEM_FROM_PICKING_INFO", {{"Item", "PickingCount"}, {"PickingInfo", "@H"}, {"ItemValue", "@out"}}},
        {"GET_PALLETIZE_INFO_FROM_PALLET", {{"Info", "@out"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        Queue(w, k.keyword, k.args);
        Queue(w, "SET_VALUE", {{"Varname", "@after"}, {"Value", "yes"}});
        // Cleared by hand because this test does not go through Run, which would queue the
        // instruction alone.
        boxes.clear();
        w->DispatchNextInstruction(1.0f);
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(k.keyword)});
        EXPECT_EQ(Value("@out"), "");
        EXPECT_EQ(Vars().GetObject("@out"), nullptr);
        // The instruction queued behind the failing one must not run in the same dispatch. What is
        // left in the queue is then deleted, so that it does not run in the next case.
        EXPECT_EQ(Value("@after"), "");
        while (!w->GetInstructions().IsEmpty()) delete w->GetInstructions().RemoveHead();
    }
    // The additions aimed at this list and at the home were refused for their argument's class, so
    // both must be as empty as at the start.
    EXPECT_TRUE(Records<CObject>("@empty").empty());
    EXPECT_EQ(static_cast<CLabelInfoOfOneHome*>(Vars().GetObject("@H"))->m_products.GetCount(), 0);
}

TEST_F(RecordListTest, PalletizeInfoListsEachCartonOfThePalletUnsummedAndRefusesOtherContents) {
    CGLPalletOfBara* pallet = CarryPallet("PB");
    // A pallet without cartons is not a failure: the record is still made, with the pallet's
    // barcode as its ID and no amounts.
    ASSERT_TRUE(Run("GET_PALLETIZE_INFO_FROM_PALLET", {{"Info", "@empty"}}));
    auto* empty = DynamicDownCast<CPalletProductsLinkInfo>(Vars().GetObject("@empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_strPalletID, "PB");
    EXPECT_EQ(empty->m_strText2, "0");
    EXPECT_TRUE(empty->m_listProductAmounts.IsEmpty());

    // Two cartons of the same product give two entries, 6 and 4, in the order they were put on the
    // pallet. They are not added up to 10, so a reader that needs totals per product has to sum
    // them itself.
    PutCarton(pallet, "C1", 6);
    PutCarton(pallet, "C1", 4);
    ASSERT_TRUE(Run("GET_PALLETIZE_INFO_FROM_PALLET", {{"Info", "@i"}}));
    auto* info = DynamicDownCast<CPalletProductsLinkInfo>(Vars().GetObject("@i"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->m_strPalletID, "PB");
    EXPECT_EQ(info->m_strText2, "0");
    std::vector<std::pair<std::string, int>> amounts;
    for (CObject* o : info->m_listProductAmounts) {
        auto* amount = static_cast<CProductAmountInfo*>(o);
        amounts.emplace_back(amount->m_strProductCode.str(), amount->m_nAmount);
    }
    EXPECT_EQ(amounts, (std::vector<std::pair<std::string, int>>{{"C1", 6}, {"C1", 4}}));

    // One plain box among the cartons is enough to refuse the whole pallet; no partial record with
    // the two cartons is stored.
    auto* box = AddLoad<CGLBox>("BOX");
    box->SetParent(pallet);
    pallet->GetChildList2()->AddTail(box);
    EXPECT_FALSE(Run("GET_PALLETIZE_INFO_FROM_PALLET", {{"Info", "@j"}}));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("GET_PALLETIZE_INFO_FROM_PALLET")});
    EXPECT_EQ(Vars().GetObject("@j"), nullptr);
    // The record made before the box was added is still the same object, so the failed instruction
    // has not disturbed earlier results.
    EXPECT_EQ(Vars().GetObject("@i"), info);
}

}  // namespace
