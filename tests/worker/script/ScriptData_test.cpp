// Script data through the worker's real common table: string and record lists with their position
// handles, picking records, order-line lists (search, filter, field access, grouped commands, the
// order-file fetch), location commands over real stocks and a stock-pallet manager, the settings
// armed for the next pickup, and the stock and picking-list commands.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/GLElementCommands.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingInfo.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "logic/picking/PickingResultInfo.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/Result.h"
#include "worker/WorkerTestSupport.h"
#include "wms/RecordBytes.h"

namespace {

// Gives each test one worker and several ways to run a command on its common table without queue
// or clock. Run parses a comma line, RunNamed fills arguments by name, and both end in RunMessage,
// where a thrown CResult becomes false. Results are then read back from the worker's variables and
// condition flag.
class ScriptDataTest : public WorkerRunFixture {
protected:
    CGLInstructionListMan* w = nullptr;

    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker();
    }
    // Runs one script line through the common table; false when the command failed.
    bool Run(const std::string& line) {
        std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line.c_str());
        EXPECT_NE(m, nullptr) << line;
        // The expectation above does not end the helper, so this return keeps a line that could
        // not be parsed from being dereferenced.
        if (!m) return false;
        return RunMessage(m.get());
    }
    // Naming the arguments lets a test leave one out, which a positional line cannot do in the
    // middle. The message lives on the stack for this one call and never enters the queue.
    bool RunNamed(const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        CMessage m;
        m.SetCommand(keyword);
        for (const auto& [name, value] : args) m.SetString(name, value);
        return RunMessage(&m);
    }
    bool RunMessage(CMessage* m) {
        try {
            EXPECT_TRUE(w->GetCommonCommands().Execute(m->GetCommand(), m));
        } catch (const CResult& result) {
            EXPECT_EQ(result.GetValue(), 3);
            return false;
        }
        return true;
    }
    std::string Value(const char* name) { return w->GetParameters().GetValue(name).str(); }
    bool Flag() { return w->GetConditionFlag() != 0; }
    // A variable that holds no string list gives an empty vector, just as an empty list does.
    // Where the difference matters, a test has to look at the object or the flag instead.
    std::vector<std::string> Strings(const char* name) {
        std::vector<std::string> out;
        auto* list = DynamicDownCast<CStringListObject>(w->GetParameters().GetObject(name));
        if (list)
            for (const CString& s : list->m_texts) out.push_back(s.str());
        return out;
    }
    // The pointer leads into the list object held by the variable, so it must be fetched again
    // after a command gives that variable a new list. It is null when the variable holds something
    // else.
    CObList* Objects(const char* name) {
        auto* list = DynamicDownCast<CObListObject>(w->GetParameters().GetObject(name));
        return list ? &list->m_objects : nullptr;
    }
    // The line comes back as a raw pointer; the caller has to hand it to a list or a variable that
    // will own it.
    static COrderData* Line(const char* product, const char* destination, const char* option = "") {
        auto* line = new COrderData;
        line->SetProductID(product);
        line->SetDestination(destination);
        line->SetOption(option);
        return line;
    }
    // An order-line list in the variable.
    void SetLines(const char* name, std::initializer_list<COrderData*> lines) {
        // The variable takes over the list and its lines. Setting the same name again replaces the
        // earlier list, so pointers to its lines must not be kept.
        auto* list = new CObListObject;
        for (COrderData* line : lines) list->m_objects.AddTail(line);
        w->GetParameters().SetObject(name, list);
    }
    // A stock of one rack of bank 1 (12 bays, 3 levels) in the working area.
    CGLStock* AddStock(const char* name, const char* area = "") {
        auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(stock, TRUE);
        auto* rack = new CGLRack;
        // The name is derived from the stock's, so STOCK_A has RACK_STOCK_A, the text that appears
        // in the walk target of an unloading worker.
        rack->SetDeviceNameEx(CString("RACK_") + name, FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(12);
        rack->SetLevelCount(3);
        rack->SetFirstBayNumber(1);
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(1);
        // The cells come last, once the bay count, the level count and the bank they are addressed
        // by have been set.
        rack->BuildCells();
        // The area is the letter that leads a manager's location: "A-01-04-02" goes to the linked
        // stock whose area is "A".
        stock->SetWorkingArea(area);
        return stock;
    }
    // Creates a load of the wanted class and adds it to the model. It is in no stock or hand yet;
    // the test places it.
    template <class L>
    L* NewLoad(const char* name, const char* barcode) {
        auto* load = new L;
        load->SetDeviceNameEx(name, FALSE);
        load->SetDocument(&doc);
        load->SetBarcode(barcode);
        return Add(load);
    }
};

// ---- Lists and position handles -----------------------------------------------------------------

TEST_F(ScriptDataTest, StringListEndsAreAddedReadAndRemoved) {
    ASSERT_TRUE(Run("NEW_STRINGLIST,@L"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@L,A"));
    ASSERT_TRUE(Run("ADD_LIST_HEAD,@L,B"));
    EXPECT_EQ(Strings("@L"), (std::vector<std::string>{"B", "A"}));
    // GET copies the end and leaves the list at two elements; REMOVE below stores the same kind of
    // result but also shortens the list.
    ASSERT_TRUE(Run("GET_LIST_HEAD,@L,@E"));
    EXPECT_EQ(Value("@E"), "B");
    EXPECT_EQ(Strings("@L").size(), 2u);
    ASSERT_TRUE(Run("REMOVE_LIST_TAIL,@L,@E"));
    EXPECT_EQ(Value("@E"), "A");
    EXPECT_EQ(Strings("@L"), std::vector<std::string>{"B"});
    ASSERT_TRUE(Run("IS_NOT_EMPTY_LIST,@L"));
    EXPECT_TRUE(Flag());
    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@L,@E"));
    ASSERT_TRUE(Run("IS_EMPTY_LIST,@L"));
    EXPECT_TRUE(Flag());
    // An empty list has no end to take; the element variable is left alone.
    EXPECT_FALSE(Run("GET_LIST_TAIL,@L,@E"));
    EXPECT_EQ(Value("@E"), "B");
}

TEST_F(ScriptDataTest, AVariableWithoutAListIsNeitherEmptyNorNotEmpty) {
    w->GetParameters().SetString("@N", "text");
    for (const char* line : {"IS_EMPTY_LIST,@N", "IS_NOT_EMPTY_LIST,@N", "IS_EMPTY_LIST,@none"}) {
        // The flag is raised first because both commands must lower it. A script therefore cannot
        // take a false IS_EMPTY_LIST as proof that there is a list with elements.
        w->SetConditionFlag(1);
        ASSERT_TRUE(Run(line)) << line;
        EXPECT_FALSE(Flag()) << line;
    }
    // The list commands need a list (and NEW_* a variable reference).
    EXPECT_FALSE(Run("ADD_LIST_TAIL,@N,A"));
    EXPECT_FALSE(Run("NEW_STRINGLIST,L"));
}

TEST_F(ScriptDataTest, APositionWalkVisitsEachElementOnceInOrderBothWays) {
    ASSERT_TRUE(Run("NEW_STRINGLIST,@L"));
    for (const char* e : {"A", "B", "C"}) ASSERT_TRUE(Run(std::string("ADD_LIST_TAIL,@L,") + e));
    for (bool forward : {true, false}) {
        std::vector<std::string> seen;
        ASSERT_TRUE(Run(forward ? "GET_LIST_HEAD_POSITION,@L,@P" : "GET_LIST_TAIL_POSITION,@L,@P"));
        // The bound turns a walk that never ends into a failed comparison instead of a hanging
        // test.
        for (int guard = 0; guard < 10; ++guard) {
            ASSERT_TRUE(Run("IS_POSITION_VALID,@P"));
            if (!Flag()) break;
            // The command does two things: it stores the element at @P and then moves @P on in the
            // walk's direction. After the last element @P is no longer valid, which ends the loop
            // at the next check.
            ASSERT_TRUE(Run(forward ? "GET_LIST_ELEMENT_NEXT,@L,@P,@E" : "GET_LIST_ELEMENT_PREV,@L,@P,@E"));
            seen.push_back(Value("@E"));
        }
        EXPECT_EQ(seen, forward ? (std::vector<std::string>{"A", "B", "C"})
                                : (std::vector<std::string>{"C", "B", "A"}));
    }
    // An empty list gives handle 0: the walk does nothing.
    ASSERT_TRUE(Run("NEW_STRINGLIST,@Z"));
    ASSERT_TRUE(Run("GET_LIST_HEAD_POSITION,@Z,@P"));
    EXPECT_EQ(Value("@P"), "0");
    w->GetParameters().SetString("@E", "kept");
    // Stepping from handle 0 succeeds and writes nothing, while a handle that is not 0 and not
    // known is an error.
    ASSERT_TRUE(Run("GET_LIST_ELEMENT_NEXT,@Z,@P,@E"));
    EXPECT_EQ(Value("@E"), "kept");
}

TEST_F(ScriptDataTest, StaleForeignAndMadeUpPositionHandlesAreCommandErrors) {
    ASSERT_TRUE(Run("NEW_STRINGLIST,@L"));
    ASSERT_TRUE(Run("NEW_STRINGLIST,@M"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@L,A"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@M,X"));
    ASSERT_TRUE(Run("GET_LIST_HEAD_POSITION,@L,@P"));
    // A handle of another list.
    EXPECT_FALSE(Run("GET_LIST_ELEMENT_NEXT,@M,@P,@E"));
    // A handle whose node left the list.
    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@L,@E"));
    // The new element may well be placed in the memory of the removed one. The old handle must
    // still be refused, so it cannot be judged by the node's address alone.
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@L,B"));
    w->GetParameters().SetString("@E", "kept");
    EXPECT_FALSE(Run("GET_LIST_ELEMENT_NEXT,@L,@P,@E"));
    // A handle the table never made, and a list replaced by a new one.
    w->GetParameters().SetInt("@Q", 987654);
    EXPECT_FALSE(Run("GET_LIST_ELEMENT_NEXT,@L,@Q,@E"));
    ASSERT_TRUE(Run("GET_LIST_HEAD_POSITION,@L,@P"));
    // The variable keeps its name but holds a different list, so the handle taken just before
    // belongs to nodes that are gone.
    ASSERT_TRUE(Run("NEW_STRINGLIST,@L"));
    EXPECT_FALSE(Run("GET_LIST_ELEMENT_NEXT,@L,@P,@E"));
    // None of the refused steps since "kept" was stored may have written the element variable.
    EXPECT_EQ(Value("@E"), "kept");
    // Empty Position or Element texts.
    EXPECT_FALSE(RunNamed("GET_LIST_ELEMENT_NEXT", {{"List", "@M"}, {"Position", "@P"}}));
    EXPECT_FALSE(RunNamed("GET_LIST_HEAD_POSITION", {{"List", "@M"}}));
}

// However many handles a long run makes, one whose node is still in its list stays good: an outer
// walk goes on after the inner walks of many jobs, and the handles of lists the variables no longer
// hold are let go without their lists being touched.
TEST_F(ScriptDataTest, AHandleStaysGoodWhileItsNodeIsInTheListHoweverManyFollow) {
    ASSERT_TRUE(Run("NEW_STRINGLIST,@A"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@A,a1"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@A,a2"));
    // This handle is the oldest of the test. The 70000 made later must neither push it out nor
    // reuse its number.
    ASSERT_TRUE(Run("GET_LIST_HEAD_POSITION,@A,@PA"));
    // Handles of a list that goes without a list command: the variables are cleared or the variable
    // is given another object.
    ASSERT_TRUE(Run("NEW_STRINGLIST,@C"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@C,c1"));
    ASSERT_TRUE(Run("GET_LIST_HEAD_POSITION,@C,@PC"));
    // Replacing the object directly bypasses the list commands, so the handle table gets no notice
    // that the nodes behind @PC are gone and has to find out without reading them.
    w->GetParameters().SetObject("@C", new CStringListObject);
    ASSERT_TRUE(Run("NEW_STRINGLIST,@B"));
    // Both messages are built once and run again in each turn, which spares parsing 140000 script
    // lines.
    CMessage add, head;
    add.SetCommand("ADD_LIST_HEAD");
    add.SetString("List", "@B");
    add.SetString("Element", "x");
    head.SetCommand("GET_LIST_HEAD_POSITION");
    head.SetString("List", "@B");
    head.SetString("Position", "@PB");
    // Each turn puts a new node at the head and takes a handle to it. All the nodes stay in @B, so
    // none of these handles may be dropped as stale.
    for (int i = 0; i < 70000; ++i) {
        ASSERT_TRUE(RunMessage(&add));
        ASSERT_TRUE(RunMessage(&head));
    }
    ASSERT_TRUE(Run("GET_LIST_ELEMENT_NEXT,@A,@PA,@E"));
    EXPECT_EQ(Value("@E"), "a1");
    ASSERT_TRUE(Run("GET_LIST_ELEMENT_NEXT,@A,@PA,@E"));
    EXPECT_EQ(Value("@E"), "a2");
    // The step past a2, the last element, leaves 0, the handle that ends a walk.
    EXPECT_EQ(Value("@PA"), "0");
    // The newest handle of the long list walks it from its head.
    ASSERT_TRUE(Run("GET_LIST_ELEMENT_NEXT,@B,@PB,@E"));
    EXPECT_EQ(Value("@E"), "x");
    // After the head has been read the handle has moved to the second of 70000 nodes, so it is not
    // 0.
    EXPECT_NE(Value("@PB"), "0");
}

TEST_F(ScriptDataTest, RecordListsHoldCopiesAndPickingRecordsReadTheirFields) {
    ASSERT_TRUE(RunNamed("NEW_INFO", {{"Info", "@I"}}));
    ASSERT_TRUE(Run("GET_PICKING_INFO_VALUE,@I,KUBUN2,@V"));
    EXPECT_EQ(Value("@V"), "");
    ASSERT_TRUE(Run("GET_PICKING_INFO_VALUE,@I,PICKING_COUNT,@V"));
    EXPECT_EQ(Value("@V"), "0");
    // Three refusals: a field the record does not know, a known field in lower case, since these
    // names are matched exactly, and the return command on a picking record.
    EXPECT_FALSE(Run("GET_PICKING_INFO_VALUE,@I,KUBUN4,@V"));
    EXPECT_FALSE(Run("GET_PICKING_INFO_VALUE,@I,kubun2,@V"));
    EXPECT_FALSE(Run("GET_RETURN_INFO_VALUE,@I,RETURN_COUNT,@V"));

    auto* record = DynamicDownCast<CPickingInfo>(w->GetParameters().GetObject("@I"));
    ASSERT_NE(record, nullptr);
    // Written straight into the record the variable holds, so that the copies made below have a
    // value to carry.
    record->m_strSyouhinCode = "P1";
    ASSERT_TRUE(Run("NEW_LIST,@R"));
    ASSERT_TRUE(Run("ADD_LIST_TAIL,@R,@I"));
    ASSERT_TRUE(Run("ADD_LIST_HEAD,@R,@I"));
    ASSERT_EQ(Objects("@R")->GetCount(), 2);
    EXPECT_NE(Objects("@R")->GetHead(), record);  // a copy
    // The removed record is stored in @J and stays readable there. That it still has "P1" shows
    // that the copy took the field along.
    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@R,@J"));
    ASSERT_TRUE(Run("GET_PICKING_INFO_VALUE,@J,SYOUHIN_CODE,@V"));
    EXPECT_EQ(Value("@V"), "P1");
    // A variable without a record cannot be added; a new list frees the old one with its records
    // (the leak checker of the test build sees any left).
    EXPECT_FALSE(Run("ADD_LIST_TAIL,@R,@none"));
    ASSERT_TRUE(Run("NEW_LIST,@R"));
    EXPECT_EQ(Objects("@R")->GetCount(), 0);
}

// ---- Order lines ------------------------------------------------------------------------------------

TEST_F(ScriptDataTest, OrderLineFieldsAreReadAndWrittenByName) {
    COrderData line;
    line.SetQuantity(42);
    EXPECT_EQ(CInstructionKeywordTable::ReadXmlField(line, "Quantity"), "42");
    struct Case {
        const char* text;
        int style;
        const char* read;
    };
    // The style text is trimmed and read without regard to case: " INNER " is 1 and reads back as
    // "inner". A text it does not know, such as "case", is still accepted, sets 0 and reads back
    // as "bara".
    for (const Case& c : {Case{" INNER ", 1, "inner"}, Case{"outer", 2, "outer"}, Case{"case", 0, "bara"}}) {
        EXPECT_TRUE(CInstructionKeywordTable::WriteXmlField(line, "style", c.text, false));
        EXPECT_EQ(line.GetStyle(), c.style) << c.text;
        EXPECT_EQ(CInstructionKeywordTable::ReadXmlField(line, "STYLE"), c.read);
    }
    // With the last argument true an empty text is refused with false. This is no error, unlike an
    // unknown field name, which throws in both directions.
    EXPECT_FALSE(CInstructionKeywordTable::WriteXmlField(line, "route", "", true));
    EXPECT_THROW(CInstructionKeywordTable::ReadXmlField(line, "colour"), CResult);
    EXPECT_THROW(CInstructionKeywordTable::WriteXmlField(line, "colour", "x", true), CResult);
    for (const char* field : {"from", "location2", "output", "shippingbarcode"}) {
        CInstructionKeywordTable::WriteXmlField(line, field, field, false);
        EXPECT_EQ(CInstructionKeywordTable::ReadXmlField(line, field), field);
    }
}

TEST_F(ScriptDataTest, SelectFiltersByOptionIntoANewList) {
    struct Case {
        const char* field;
        const char* value;
        const char* option;
        bool passes;
    };
    // The bit options work on the digits. "0101" and "0100" share a bit and pass bit_and, "0010"
    // and "0100" share none. With bit_or one set digit on either side is enough, so only all zeros
    // fail. Without an option the texts must be equal, so "101" does not match "0101".
    const Case cases[] = {
        {"0101", "0100", "bit_and", true},  {"0010", "0100", "bit_and", false}, {"0000", "0100", "BIT_OR", true},
        {"0000", "0000", "bit_or", false},  {"0101", "0101", "", true},         {"0101", "101", "", false},
    };
    for (const Case& c : cases) {
        SetLines("@X", {Line("P1", "D", c.field)});
        ASSERT_TRUE(RunNamed("SELECT_XML", {{"XMLList", "@X"}, {"Type", "Option"}, {"Value", c.value},
                                            {"DestList", "@S"}, {"Option", c.option}}));
        // The flag tells whether any line passed. The destination list is created either way, so a
        // script can walk an empty result without a check.
        EXPECT_EQ(Flag(), c.passes) << c.field << " " << c.value << " " << c.option;
        ASSERT_NE(Objects("@S"), nullptr);
        EXPECT_EQ(Objects("@S")->GetCount(), c.passes ? 1 : 0);
    }
    // Errors: an empty value, no list, an empty destination, an unknown field.
    EXPECT_FALSE(RunNamed("SELECT_XML", {{"XMLList", "@X"}, {"Type", "option"}, {"DestList", "@S"}}));
    EXPECT_FALSE(RunNamed("SELECT_XML", {{"XMLList", "@none"}, {"Type", "option"}, {"Value", "1"}, {"DestList", "@S"}}));
    EXPECT_FALSE(RunNamed("SELECT_XML", {{"XMLList", "@X"}, {"Type", "option"}, {"Value", "1"}}));
    EXPECT_FALSE(RunNamed("SELECT_XML", {{"XMLList", "@X"}, {"Type", "size"}, {"Value", "1"}, {"DestList", "@S"}}));
}

TEST_F(ScriptDataTest, SearchStopsAtTheFirstMatchInBothSpellings) {
    for (const char* keyword : {"SEARCH_XML", "SERACH_XML"}) {
        // Two lines carry P2 with different destinations; getting "B" and not "C" shows that the
        // search ended at the first.
        SetLines("@X", {Line("P1", "A"), Line("P2", "B"), Line("P2", "C")});
        ASSERT_TRUE(RunNamed(keyword, {{"XMLList", "@X"}, {"SrcType", "ProductID"}, {"Value", "P2"},
                                       {"DestType", "destination"}, {"Value2", "@D"}}));
        EXPECT_TRUE(Flag());
        EXPECT_EQ(Value("@D"), "B");
        // Finding nothing is a normal outcome: the command succeeds, lowers the flag and leaves
        // the result of the earlier search in @D.
        ASSERT_TRUE(RunNamed(keyword, {{"XMLList", "@X"}, {"SrcType", "productid"}, {"Value", "P9"},
                                       {"DestType", "destination"}, {"Value2", "@D"}}));
        EXPECT_FALSE(Flag());
        EXPECT_EQ(Value("@D"), "B");
    }
}

TEST_F(ScriptDataTest, KindListsAndFieldCommandsOnOrderLines) {
    SetLines("@X", {Line("P1", "A"), Line("P2", "B"), Line("P3", "A")});
    ASSERT_TRUE(Run("GET_ITEM_KIND_LIST_FROM_XML,Destination,@X,@K"));
    // Each destination is listed once, in the order of its first line: A, B, A gives A, B.
    EXPECT_EQ(Strings("@K"), (std::vector<std::string>{"A", "B"}));

    auto* line = Line("P1", "D1");
    line->SetRoute("R1");
    // The variable owns the line from here on. The plain pointer stays good for the checks because
    // no later command gives @O another object.
    w->GetParameters().SetObject("@O", line);
    // The empty Dest is skipped and D1 stays, whereas SET_INFO_TO_XML below writes an empty value
    // and clears the field.
    ASSERT_TRUE(RunNamed("SET_ASSORT_INFO_TO_XML", {{"XMLData", "@O"}, {"Route", "R2"}, {"Dest", ""}}));
    EXPECT_EQ(line->GetRoute(), "R2");
    EXPECT_EQ(line->GetDestination(), "D1");
    ASSERT_TRUE(Run("SET_INFO_TO_XML,@O,destination,"));
    EXPECT_EQ(line->GetDestination(), "");
    ASSERT_TRUE(RunNamed("SET_PRODUCT_INFO_TO_XML", {{"XMLData", "@O"}, {"Style", "outer"}, {"Count", "7"}}));
    // A target that is no variable reference, the "x" here, does not fail the command; the other
    // fields are still delivered.
    ASSERT_TRUE(RunNamed("GET_PRODUCT_INFO_FROM_XML", {{"XMLData", "@O"}, {"ProductID", "@p"}, {"ProductExt", "x"},
                                                      {"Style", "@s"}, {"Count", "@c"}}));
    EXPECT_EQ(Value("@p"), "P1");
    EXPECT_EQ(Value("@s"), "outer");
    EXPECT_EQ(Value("@c"), "7");
    ASSERT_TRUE(Run("GET_INFO_FROM_XML,@O,route,@r"));
    EXPECT_EQ(Value("@r"), "R2");
    EXPECT_FALSE(Run("GET_INFO_FROM_XML,@X,route,@r"));  // a list is no order line

    // A line without group attributes or order information: command errors.
    EXPECT_FALSE(RunNamed("GET_GROUP_INFO_FROM_XML", {{"XMLData", "@O"}, {"From", "@f"}}));
    EXPECT_FALSE(RunNamed("SET_GROUP_INFO_TO_XML", {{"XMLData", "@O"}, {"From", "F"}}));
    EXPECT_FALSE(RunNamed("GET_LOCATION_INFO_FROM_XML", {{"XMLData", "@O"}, {"FromDevice", "@f"}}));
}

TEST_F(ScriptDataTest, OrderFileListsAreFetchedAsCopiesWithTheirGroup) {
    auto* info = new COrderInfo("B1", "picking", "", "01");
    auto* section = new COrderSection;
    auto* lines = new CObList;
    lines->AddTail(Line("P1", "A"));
    lines->AddTail(Line("P2", "B"));
    // The target comes before the source in this constructor; the script reads them back as To
    // "TO1" and From "FROM1".
    auto* attributes = new COrderListAttr("BC1", "TO1", "FROM1");
    ASSERT_TRUE(section->AddOrderList("BC1", lines, attributes));
    for (CObject* o : *lines) {
        // The group commands reach the attributes through the line's own pointer and fail on a
        // line without one, so the links to the attributes and the order are set by hand for each
        // line.
        static_cast<COrderData*>(o)->m_pListAttr = attributes;
        static_cast<COrderData*>(o)->m_pOrderInfo = info;
        static_cast<COrderData*>(o)->SetFrom("SPM");
        static_cast<COrderData*>(o)->SetLocation("01-02-03");
    }
    info->m_listPicking.AddTail(section);
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders.xml", info));

    // The database hands out its own list here, while the script command below must give copies,
    // so that a script can take lines off without changing the order.
    EXPECT_EQ(doc.GetOrderFileDB()->FindOrderLines("B1", "BC1"), lines);
    // An empty batch is allowed: the lines are then found by the barcode alone.
    for (const char* batch : {"B1", ""}) {
        ASSERT_TRUE(RunNamed("GET_XML_DATA", {{"BatchID", batch}, {"BarCode", "BC1"}, {"XMLList", "@X"}})) << batch;
        ASSERT_EQ(Objects("@X")->GetCount(), 2);
        EXPECT_NE(Objects("@X")->GetHead(), lines->GetHead());
    }
    EXPECT_FALSE(Run("GET_XML_DATA,B2,BC1,@X"));
    EXPECT_FALSE(Run("GET_XML_DATA,B1,BC9,@X"));
    EXPECT_FALSE(Run("GET_XML_DATA,B1,BC1,X"));

    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@X,@O"));
    // The line is a copy taken off the script's list, yet it still has its link to the group, so
    // the group can be changed and read through it.
    ASSERT_TRUE(RunNamed("SET_GROUP_INFO_TO_XML", {{"XMLData", "@O"}, {"Group", "G7"}}));
    ASSERT_TRUE(RunNamed("GET_GROUP_INFO_FROM_XML",
                         {{"XMLData", "@O"}, {"From", "@f"}, {"To", "@t"}, {"Group", "@g"}, {"Option", "@o"}}));
    EXPECT_EQ(Value("@f"), "FROM1");
    EXPECT_EQ(Value("@t"), "TO1");
    EXPECT_EQ(Value("@g"), "G7");
    ASSERT_TRUE(RunNamed("GET_LOCATION_INFO_FROM_XML",
                         {{"XMLData", "@O"}, {"FromDevice", "@fd"}, {"FromLocation", "@fl"}}));
    EXPECT_EQ(Value("@fd"), "SPM");
    EXPECT_EQ(Value("@fl"), "01-02-03");
}

TEST_F(ScriptDataTest, DeliveredLinesAreCountedUntilTheirDestinationAndRouteAreComplete) {
    // Order B1's assort section: list L1 (D1 by R1: P1 x 4, P2 x 2; D2 by R1: P1 x 5).
    auto* info = new COrderInfo("B1", "shipment", "", "01");
    auto* section = new COrderSection;
    auto* lines = new CObList;
    // Two destinations share route R1, and P1 is ordered for both. A destination can thus be
    // complete while the route still waits for the rest of that product.
    for (const auto& [product, destination, quantity] :
         {std::tuple{"P1", "D1", 4}, std::tuple{"P2", "D1", 2}, std::tuple{"P1", "D2", 5}}) {
        COrderData* line = Line(product, destination);
        line->SetRoute("R1");
        line->SetQuantity(quantity);
        line->m_pOrderInfo = info;
        lines->AddTail(line);
    }
    ASSERT_TRUE(section->AddOrderList("L1", lines));
    info->m_listAssort.AddTail(section);
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders.xml", info));

    // Both result variables are set to "keep" first, so the returned pair shows that the command
    // wrote each of them. The calls build on each other, as every report adds to the quantities
    // already delivered.
    auto report = [&](const char* variable) {
        w->GetParameters().SetString("@destination", "keep");
        w->GetParameters().SetString("@route", "keep");
        EXPECT_TRUE(RunNamed("REPORT_ASSORT_XML",
                             {{"XMLData", variable}, {"FinishAssort", "@destination"}, {"FinishRoute", "@route"}}));
        return Value("@destination") + "," + Value("@route");
    };
    ASSERT_TRUE(Run("GET_XML_DATA,B1,L1,@X"));
    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@X,@O1"));
    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@X,@O2"));
    ASSERT_TRUE(Run("REMOVE_LIST_HEAD,@X,@O3"));
    // D1 has its 4 of P1 but still lacks the 2 of P2, so neither the destination nor the route is
    // complete.
    EXPECT_EQ(report("@O1"), "FALSE,FALSE");
    EXPECT_EQ(report("@O2"), "TRUE,FALSE");  // R1/P1: ordered 9, done 4
    // P1 now has 4 + 5 = 9 of the 9 ordered on R1, and D2 has its only product, so both are
    // complete.
    EXPECT_EQ(report("@O3"), "TRUE,TRUE");

    // A line of no order held here counts nothing and finds nothing incomplete; the reset forgets
    // the orders, so a line copied before it no longer counts.
    w->GetParameters().SetObject("@HAND", Line("P9", "D9"));
    EXPECT_EQ(report("@HAND"), "TRUE,TRUE");
    doc.GetOrderFileDB()->OnModelReset();
    EXPECT_EQ(report("@O1"), "TRUE,TRUE");

    // The variable must hold an order line; it is named by the instruction's own text.
    w->GetParameters().SetString("@name", "@O1");
    for (const char* variable : {"@X", "@NONE", "@name"})
        EXPECT_FALSE(RunNamed("REPORT_ASSORT_XML",
                              {{"XMLData", variable}, {"FinishAssort", "@destination"}, {"FinishRoute", "@route"}}))
            << variable;
}

// ---- Locations, lights and load texts -----------------------------------------------------------------

TEST_F(ScriptDataTest, DevicesAndLocationsAreReadThroughStocksAndTheirManager) {
    AddStock("STOCK03");
    CString device, location;
    CMessage m;
    // Without a Device the first of four parts picks the stock by name, 03 giving STOCK03, and the
    // location keeps all four parts.
    m.SetString("Location", "03-01-02-03");
    ASSERT_TRUE(w->GetCommonCommands().ReadDeviceAndLocation(&m, device, location, 0));
    EXPECT_EQ(device, "STOCK03");
    EXPECT_EQ(location, "03-01-02-03");

    auto* manager = new CGLStockPalletManager;
    manager->SetDeviceNameEx("SPM", FALSE);
    Add(manager);
    CGLStock* stockA = AddStock("STOCK_A", "A");
    manager->AddControlLink1("ControlConnect1", stockA);
    CMessage free;
    // The manager stands for its stocks. The area letter picks STOCK_A and is cut off, and with
    // the last argument 1 an all-zero cell asks for a free one: 01-01-01 in this empty stock.
    free.SetString("Device", "SPM");
    free.SetString("Location", "A-00-00-00");
    ASSERT_TRUE(w->GetCommonCommands().ReadDeviceAndLocation(&free, device, location, 1));
    EXPECT_EQ(device, "STOCK_A");
    EXPECT_EQ(location, "01-01-01");
    CMessage fixed;
    fixed.SetString("Device", "SPM");
    fixed.SetString("Location", "A-01-04-02");
    ASSERT_TRUE(w->GetCommonCommands().ReadDeviceAndLocation(&fixed, device, location, 0));
    EXPECT_EQ(device, "STOCK_A");
    EXPECT_EQ(location, "01-04-02");
    // No linked stock has area B. This refusal shows no error box, which is why only the two cases
    // below count in boxes.
    fixed.SetString("Location", "B-01-04-02");
    EXPECT_FALSE(w->GetCommonCommands().ReadDeviceAndLocation(&fixed, device, location, 0));

    // No destination, or a device that does not exist: device errors, and false.
    CMessage none;
    EXPECT_FALSE(w->GetCommonCommands().ReadDeviceAndLocation(&none, device, location, 0));
    none.SetString("Location", "07-01-02-03");
    EXPECT_FALSE(w->GetCommonCommands().ReadDeviceAndLocation(&none, device, location, 0));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("没有设定目的地。"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("STOCK07"), std::string::npos) << boxes[1];

    // The four-part form turns its first part into a stock name and passes the rest on as text.
    ASSERT_TRUE(Run("CONV_LOCATION4,01-02-03-04,@D,@O"));
    EXPECT_EQ(Value("@D"), "STOCK01");
    EXPECT_EQ(Value("@O"), "02-03-04");
    // The first of the four parts is dropped and the others become numbers, so 02, 03 and 04 are
    // stored as 2, 3 and 4 and join to "234".
    ASSERT_TRUE(Run("CONV_LOCATION,9-02-03-04,@b,@y,@l"));
    EXPECT_EQ(Value("@b") + Value("@y") + Value("@l"), "234");
    EXPECT_FALSE(Run("CONV_LOCATION,,@b,@y,@l"));
}

TEST_F(ScriptDataTest, LightColourFallsBackToTheWorkersColourAndLightsNeedAStock) {
    w->SetIndicatorColor(0.1f, 0.2f, 0.3f);
    CMessage m;
    m.SetString("ColorR", "1");
    m.SetString("ColorB", "1");
    float r = 0, g = 0, b = 0;
    // ColorG is not set, so the whole colour falls back to the worker's, including the red and
    // blue that were given. Once the green is there, all three come from the message.
    w->GetCommonCommands().ReadLightColor(&m, r, g, b);
    EXPECT_FLOAT_EQ(r, 0.1f);
    EXPECT_FLOAT_EQ(g, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.3f);
    m.SetString("ColorG", "0.5");
    w->GetCommonCommands().ReadLightColor(&m, r, g, b);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(r, 1.0f);

    AddStock("STOCK01");
    EXPECT_TRUE(Run("LIGHT_ON,STOCK01,01-02-03,1,0,0"));
    EXPECT_TRUE(Run("LIGHT_OFF,STOCK01,01-02-03"));
    auto* box = NewLoad<CGLBox>("BOX1", "b");
    (void)box;
    EXPECT_FALSE(Run("LIGHT_OFF,BOX1,01-02-03"));
}

TEST_F(ScriptDataTest, LightsSwitchTheAddressedCellsLamp) {
    CGLStock* stock = AddStock("STOCK01", "A");
    auto* rack = static_cast<CGLRack*>(stock->GetRackList().GetHead());
    // Gives the unlit state a known colour that differs from the red used for lighting, so the
    // checks after switching off can recognise it.
    rack->SetColor3(0.1f, 0.2f, 0.3f);
    rack->SetRackColor(0.1f, 0.2f, 0.3f);
    auto* manager = new CGLStockPalletManager;
    manager->SetDeviceNameEx("SPM", FALSE);
    Add(manager);
    manager->AddControlLink1("ControlConnect1", stock);
    // Compares exactly with 1, 0, 0, the colour the commands below are given, so a cell in the
    // unlit colour never counts.
    auto red = [&](int bay, int level) {
        float rgb[3];
        rack->GetCellLampColor(1, bay, level, rgb);
        return rgb[0] == 1.0f && rgb[1] == 0.0f && rgb[2] == 0.0f;
    };
    // Scans the whole rack, so a lamp lit in a wrong cell shows up too. A cell is coded as bay
    // times 10 plus level: bay 3, level 2 is 32. Levels stay below 10, so no two cells share a
    // code.
    auto litCells = [&] {
        std::vector<int> lit;
        for (int level = 1; level <= 3; ++level)
            for (int bay = 1; bay <= 12; ++bay)
                if (red(bay, level)) lit.push_back(bay * 10 + level);
        return lit;
    };
    struct Case {
        int lampMode;
        bool all;
        std::vector<int> lit;
    } cases[] = {
        {2, false, {32}},  // every level has lamps: bay 3, level 2 alone
        {1, false, {32}},  // the middle level's lamps: level 3 shows on level 2
        {2, true, {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lampMode * 10 + c.all);
        rack->SetLampMode(c.lampMode);
        // In mode 1 level 3 is addressed and the lamp on level 2 is expected; in mode 2 the
        // addressed level and the lamp are the same.
        const char* location = c.lampMode == 1 ? "01-03-03" : "01-03-02";
        if (c.all) {
            // The grouped command takes the place from each order line, here by way of the manager
            // and the area letter, while the single command names the stock itself. Both must end
            // at the same cell.
            COrderData* line = Line("P1", "D");
            line->SetFrom("SPM");
            line->SetLocation(CString("A-") + location);
            SetLines("@X", {line});
            ASSERT_TRUE(RunNamed("LIGHT_ON_ALL", {{"XMLList", "@X"}, {"ColorR", "1"}, {"ColorG", "0"}, {"ColorB", "0"}}));
        } else {
            ASSERT_TRUE(Run(std::string("LIGHT_ON,STOCK01,") + location + ",1,0,0"));
        }
        EXPECT_EQ(litCells(), c.lit);
        // The lamp at the end of the rack follows the cells: red while one is lit, and back to the
        // rack's own colour after the switch-off.
        EXPECT_EQ(rack->GetEndLampColor()[0], 1.0f);
        if (c.all) ASSERT_TRUE(RunNamed("LIGHT_OFF_ALL", {{"XMLList", "@X"}}));
        else ASSERT_TRUE(Run(std::string("LIGHT_OFF,STOCK01,") + location));
        EXPECT_TRUE(litCells().empty());
        float rgb[3];
        rack->GetCellLampColor(1, 3, 2, rgb);
        EXPECT_FLOAT_EQ(rgb[2], 0.3f);  // colour 3, the lamp-off colour
        EXPECT_FLOAT_EQ(rack->GetEndLampColor()[0], 0.1f);
    }
}

TEST_F(ScriptDataTest, LoadTextsAtAStockCellAndOnTheCarriedPallet) {
    CGLStock* stock = AddStock("STOCK01");
    auto* first = NewLoad<CGLBox>("L1", "first");
    auto* second = NewLoad<CGLBox>("L2", "second");
    // Both loads go into the same cell; the order of storing decides which is number 1 and which
    // is number 2.
    ASSERT_TRUE(stock->StoreLoadAtLocation(first, 1, 2, 3));
    ASSERT_TRUE(stock->StoreLoadAtLocation(second, 1, 2, 3));
    ASSERT_TRUE(Run("GET_LOCATION_INFO,STOCK01,01-02-03,barcode,@v,0"));
    EXPECT_EQ(Value("@v"), "first");
    ASSERT_TRUE(Run("GET_LOCATION_INFO,STOCK01,01-02-03,BARCODE,@v,2"));
    EXPECT_EQ(Value("@v"), "second");
    EXPECT_FALSE(Run("GET_LOCATION_INFO,STOCK01,01-02-03,barcode,@v,3"));
    EXPECT_FALSE(Run("GET_LOCATION_INFO,STOCK01,01-02-03,colour,@v,1"));
    // Index 0 means something else when writing: reading with 0 gives the first load, writing with
    // 0 changes every load in the cell. Higher indexes count from 1 and address a single load.
    ASSERT_TRUE(Run("SET_LOCATION_INFO,STOCK01,01-02-03,destination,D9,0"));
    EXPECT_EQ(first->GetDestination(), "D9");
    EXPECT_EQ(second->GetDestination(), "D9");
    ASSERT_TRUE(Run("SET_LOCATION_INFO,STOCK01,01-02-03,destination,D2,2"));
    EXPECT_EQ(first->GetDestination(), "D9");
    EXPECT_EQ(second->GetDestination(), "D2");

    // Nothing carried: the pallet and location commands fail.
    EXPECT_FALSE(Run("GET_INFO_FROM_BOX_ON_PALLET,@d,@b,@s,@p"));
    EXPECT_FALSE(Run("SET_BANKBAYLEVEL_LOCATION,01-02-03"));
    EXPECT_FALSE(Run("GET_BANKBAYLEVEL_LOCATION,@loc,@b,@y,@l"));
    auto* pallet = NewLoad<CGLPallet>("PAL1", "pal");
    w->TakeIntoHand(pallet, 1);
    // The cell can also be given as three numbers. They are stored on the carried pallet and come
    // back joined with two digits each, "04-05-06".
    ASSERT_TRUE(RunNamed("SET_BANKBAYLEVEL_LOCATION", {{"Bank", "4"}, {"Bay", "5"}, {"Level", "6"}}));
    ASSERT_TRUE(Run("GET_BANKBAYLEVEL_LOCATION,@loc,@b,@y,@l"));
    EXPECT_EQ(Value("@loc"), "04-05-06");
    ASSERT_TRUE(Run("GET_INFO_FROM_BOX_ON_PALLET,@d,@b,@s,@p"));  // no boxes: empty texts
    EXPECT_EQ(Value("@b"), "");
}

// ---- Settings armed for the next pickup ----------------------------------------------------------

TEST_F(ScriptDataTest, PickupSettingsApplyToTheNextLoadTakenOnly) {
    ASSERT_TRUE(Run("SET_INFO_AT_PICKUP,BARCODE,::SELF_NAME"));
    // Although it was armed after the setting, the read is done first when the load is taken:
    // @before gets "old" and not the new "BOX_7".
    ASSERT_TRUE(Run("GET_INFO_AT_PICKUP,barcode,@before"));
    auto* box = NewLoad<CGLBox>("BOX_7", "old");
    ASSERT_TRUE(w->AcceptLoad(box));
    EXPECT_EQ(box->GetBarcode(), "BOX_7");
    EXPECT_EQ(Value("@before"), "old");
    // Both masks go back to 0 once a load has been taken, so the next one is not changed unless a
    // script arms the settings again.
    EXPECT_EQ(w->m_nPickupSetMask, 0);
    EXPECT_EQ(w->m_nPickupGetMask, 0);

    // A load refused by the full hand is left as it is; the settings wait for the load taken.
    ASSERT_TRUE(Run("SET_INFO_AT_PICKUP,BARCODE,::SELF_NAME"));
    ASSERT_TRUE(Run("GET_INFO_AT_PICKUP,barcode,@refused"));
    auto* refused = NewLoad<CGLBox>("BOX_R", "kept");
    // The worker still holds BOX_7. The refusal must come before any setting is applied, or the
    // barcode would change and the settings would be used up.
    EXPECT_FALSE(w->AcceptLoad(refused));
    EXPECT_EQ(refused->GetBarcode(), "kept");
    EXPECT_EQ(Value("@refused"), "");
    // Emptying the hand by hand takes two steps: the worker lets go of the load, and the load lets
    // go of its parent.
    w->SetLoad(nullptr);
    box->SetParent(nullptr);
    ASSERT_TRUE(w->AcceptLoad(refused));
    EXPECT_EQ(refused->GetBarcode(), "BOX_R");
    EXPECT_EQ(Value("@refused"), "kept");
    w->SetLoad(nullptr);
    refused->SetParent(nullptr);

    // A variable is read when the load is taken, not when the command ran.
    w->GetParameters().SetString("@B", "early");
    ASSERT_TRUE(Run("SET_INFO_AT_PICKUP,BARCODE,@B"));
    // The area letter in front is skipped, which leaves bank 1, bay 2 and level 3, checked below
    // as 1 * 100 + 2 * 10 + 3 = 123.
    ASSERT_TRUE(Run("SET_INFO_AT_PICKUP,BANK_BAY_LEVEL,A-01-02-03"));
    ASSERT_TRUE(Run("SET_INFO_AT_PICKUP,WORK_SIZE,1.5,@W,0.5"));
    w->GetParameters().SetString("@B", "late");
    // The width was armed as the variable @W, so the value set here, 0.25, is the one the load
    // gets.
    w->GetParameters().SetString("@W", "0.25");
    auto* other = NewLoad<CGLBox>("BOX_8", "x");
    w->TakeIntoHand(other, 1);
    EXPECT_EQ(other->GetBarcode(), "late");
    EXPECT_EQ(other->GetBank() * 100 + other->GetBay() * 10 + other->GetLevel(), 123);
    EXPECT_FLOAT_EQ(other->GetWidth(), 0.25f);

    // The last target is no variable, so the whole command is refused. The mask checked at the end
    // shows that not even the two valid targets were armed.
    EXPECT_FALSE(Run("GET_INFO_AT_PICKUP,WORK_SIZE,@l,@w,h"));
    EXPECT_FALSE(Run("GET_INFO_AT_PICKUP,BARCODE,b"));
    EXPECT_FALSE(Run("SET_INFO_AT_PICKUP,COLOUR,x"));
    EXPECT_EQ(w->m_nPickupGetMask, 0);
}

// ---- Stock and picking-list commands ---------------------------------------------------------------

TEST_F(ScriptDataTest, CheckingOutALocationShipsItsMatchingLoadsForTheOrder) {
    CGLStock* stock = AddStock("STOCK01");
    // All four loads share one cell. Barcode B1 with destination D1 fits the first and the third;
    // the second differs in its barcode and the fourth in its destination.
    const struct {
        const char* barcode;
        const char* destination;
    } loads[] = {{"B1", "D1"}, {"B2", "D1"}, {"B1", "D1"}, {"B1", "D2"}};
    std::vector<CGLElement*> stored;
    for (const auto& l : loads) {
        auto* load = NewLoad<CGLBox>(("L" + std::to_string(number)).c_str(), l.barcode);
        load->SetDestination(l.destination);
        ASSERT_TRUE(stock->StoreLoadAtLocation(load, 1, 2, 3));
        stored.push_back(load);
    }
    // Without a manager on the shipping port nothing leaves.
    EXPECT_TRUE(Run("CHECKOUT_LOCATION,STOCK01,01-02-03,B1,D1"));
    auto* manager = Add(new CGLJobManager);
    manager->SetDeviceNameEx("JM7", FALSE);
    stock->AddControlLink1("JobRequestConnect7", manager);
    // The worker's current order travels with each request as its batch.
    w->m_strOrderId = "ORDER9";
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    EXPECT_TRUE(Run("CHECKOUT_LOCATION,STOCK01,01-02-03,B1,D1"));
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 2);
    // The requests must come in the order in which the loads were stored.
    CGLElement* expected[] = {stored[0], stored[2]};
    int i = 0;
    for (CObject* o : manager->m_listJobRequests) {
        auto* request = static_cast<CJobInfo*>(o);
        EXPECT_EQ(request->m_strRequestLocation, CString("01-02-03"));
        EXPECT_EQ(request->m_strTrueRequestDeviceName, expected[i++]->GetName());
        EXPECT_EQ(request->m_strBatchID, CString("ORDER9"));
    }
    // Without a destination every load of the barcode goes.
    EXPECT_EQ(stock->CheckOutLocation(1, 2, 3, "O", "B1", "", ""), 3);
}

TEST_F(ScriptDataTest, PickingListRecordsAreSplitIntoTheirFields) {
    // Records start after a "*" and their fields end at ":". The text before the first "*" is no
    // record. The first record has 15 fields, among them "C9" as the ninth and "L2" as the last.
    const std::string text = "head*X1:b:s:0105060708:G1:1.0:2.5:3.0:C9:4:0:k1:k2:k3:L2:*X2:b:s:L:G:1:2:3:C:5:0:a:b:c:M:";
    w->GetParameters().SetString("@P", text.c_str());
    // Index 0 and index 1 both mean the first record; the second is reached with 2.
    for (const char* index : {"0", "1"}) {
        ASSERT_TRUE(Run(std::string("GET_PICKING_LIST,@P,") + index +
                        ",@ID,x,x,@LOC,x,x,x,x,@C,x,x,x,x,x,@L2"));
        EXPECT_TRUE(Flag());
        EXPECT_EQ(Value("@ID") + Value("@C") + Value("@L2"), "X1C9L2") << index;
    }
    ASSERT_TRUE(Run("GET_PICKING_LIST,@P,2,@ID"));
    EXPECT_EQ(Value("@ID"), "X2");
    // A list without records and a record with too few fields give a lowered flag, not a failed
    // command, and the earlier @ID is kept.
    for (const char* list : {"NULL", "*a:b:"}) {
        w->GetParameters().SetString("@Q", list);
        ASSERT_TRUE(Run("GET_PICKING_LIST,@Q,1,@ID"));
        EXPECT_FALSE(Flag()) << list;
        EXPECT_EQ(Value("@ID"), "X2");
    }

    // The picking data needs the worker's home manager.
    EXPECT_FALSE(Run("GET_PICKING_DATA,@P,@D,@LOC,@N,@T"));
    AddJobManager("JM1");
    w->SetOwnerManagerName("JM1");
    // The ten-digit location is split: its first two digits name STOCK01 and the remaining
    // "05060708" is the location. The count 4 and the time text 2.5 are the tenth and the seventh
    // field of the first record.
    ASSERT_TRUE(Run("GET_PICKING_DATA,@P,@D,@LOC,@N,@T"));
    EXPECT_TRUE(Flag());
    EXPECT_EQ(Value("@D"), "STOCK01");
    EXPECT_EQ(Value("@LOC"), "05060708");
    EXPECT_EQ(Value("@N"), "4");
    EXPECT_EQ(Value("@T"), "2.5");
}

TEST_F(ScriptDataTest, PickCountsTakeOneUnitOfTheProductAtATime) {
    auto* product = new CProductMaster;
    // Only style 2, "outer", gets a unit count, 12. The "case" line further down therefore finds
    // no unit to take.
    product->SetUnitCount(2, 12);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", product));
    w->GetParameters().SetInt("@C", 30);
    struct Step {
        bool flag;
        const char* pick;
        const char* left;
    };
    // Each call takes at most one unit off @C: 30 gives 12, 12 and a last 6. With nothing left the
    // flag drops and @K keeps the 6, so a script must look at the flag and not at the count.
    for (const Step& s : {Step{true, "12", "18"}, Step{true, "12", "6"}, Step{true, "6", "0"}, Step{false, "6", "0"}}) {
        ASSERT_TRUE(Run("CALC_PICKCOUNT_FROM_PRODUCT,@C,P1,OUTER,@K"));
        EXPECT_EQ(Flag(), s.flag);
        EXPECT_EQ(Value("@K"), s.pick);
        EXPECT_EQ(Value("@C"), s.left);
    }
    w->GetParameters().SetInt("@C", 5);
    // An unknown product and a style without a unit both lower the flag and take nothing, and the
    // command still succeeds.
    for (const char* line : {"CALC_PICKCOUNT_FROM_PRODUCT,@C,P2,outer,@K", "CALC_PICKCOUNT_FROM_PRODUCT,@C,P1,case,@K"}) {
        ASSERT_TRUE(Run(line));
        EXPECT_FALSE(Flag()) << line;
        EXPECT_EQ(Value("@C"), "5");
    }
}

TEST_F(ScriptDataTest, StockCellsAreCountedAndFreeLocationsFound) {
    CGLStock* stock = AddStock("STOCK01");
    // The number after the cell is the wanted minimum. An empty cell holds 0, which satisfies 0
    // but not 1.
    ASSERT_TRUE(Run("CHECK_STOCK_ZAIKO,STOCK01,01-02-03,0,@n,@f"));
    EXPECT_EQ(Value("@n"), "0");
    EXPECT_EQ(Value("@f"), "TRUE");
    ASSERT_TRUE(Run("CHECK_STOCK_ZAIKO,STOCK01,01-02-03,1,@n,@f"));
    EXPECT_EQ(Value("@f"), "FALSE");
    EXPECT_FALSE(Run("CHECK_STOCK_ZAIKO,NOWHERE,01-02-03,1,@n,@f"));

    ASSERT_TRUE(Run("GET_EMPTY_LOCATION,STOCK01,@loc"));
    // A location already in the variable limits the question to that cell. The answer overwrites
    // it with the numbers padded by blanks, " 1- 2- 3".
    w->GetParameters().SetString("@loc", "01-02-03");
    ASSERT_TRUE(Run("GET_EMPTY_LOCATION,STOCK01,@loc"));
    EXPECT_TRUE(Flag());
    EXPECT_EQ(Value("@loc"), " 1- 2- 3");
    // With the named cell taken the flag drops, although the rest of the rack is free.
    ASSERT_TRUE(stock->StoreLoadAtLocation(NewLoad<CGLBox>("L1", "b"), 1, 2, 3));
    w->GetParameters().SetString("@loc", "01-02-03");
    ASSERT_TRUE(Run("GET_EMPTY_LOCATION,STOCK01,@loc"));
    EXPECT_FALSE(Flag());
    EXPECT_FALSE(Run("GET_EMPTY_LOCATION,L1,@loc"));

    // The general checkout fails on a stock with no job manager linked, while the checkout of a
    // location succeeds without sending anything.
    EXPECT_FALSE(Run("CHECKOUT,STOCK01,b,d,s"));
    EXPECT_TRUE(Run("CHECKOUT_LOCATION,STOCK01,01-02-03,b,d"));
}

// ---- Instruction targets and picking results ------------------------------------------------------

TEST_F(ScriptDataTest, InstructionTargetsAreReadAsTheCommandsReadDeviceAndLocation) {
    auto* manager = new CGLStockPalletManager;
    manager->SetDeviceNameEx("SPM", FALSE);
    Add(manager);
    CGLStock* stockA = AddStock("STOCK_A", "A");
    manager->AddControlLink1("ControlConnect1", stockA);
    // The second case names these variables instead of the texts and must resolve to the same
    // stock and cell.
    w->GetParameters().SetString("@dev", "SPM");
    w->GetParameters().SetString("@loc", "A-01-04-02");
    struct Case {
        const char* device;
        const char* location;
        int mode;
        const char* target;  // "" when the instruction cannot start
        const char* cell;
    };
    const Case cases[] = {
        {"SPM", "A-01-04-02", 0, "STOCK_A", "01-04-02"},
        {"@dev", "@loc", 0, "STOCK_A", "01-04-02"},
        {"SPM", "A-00-00-00", 1, "STOCK_A", "01-01-01"},  // unloading: a free cell of the stock
        {"SPM", "B-01-04-02", 0, "", ""},                 // the manager has no such stock
        {"STOCK_A.P1", "", 0, "STOCK_A", "00-00-00"},     // a point of the device after the dot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.location);
        // One worker serves all the cases, so state and target are put back first. Otherwise a
        // refused instruction would still show the target of the case before.
        w->m_nState = 0;
        w->m_pTargetDevice = nullptr;
        CMessage m;
        m.SetString("Device", c.device);
        m.SetString("Location", c.location);
        CGLElement* target = w->ResolveTargetDevice(&m, c.mode);
        if (!*c.target) {
            EXPECT_EQ(target, nullptr);
            // A refusal leaves the worker in state 0, ready for another instruction; a resolved
            // target moves it to 1.
            EXPECT_EQ(w->m_nState, 0);
            continue;
        }
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->GetName(), c.target);
        EXPECT_EQ(w->m_pTargetDevice, target);
        EXPECT_EQ(w->m_strTargetName, c.target);
        EXPECT_EQ(w->m_strCommandArg4, c.cell);
        EXPECT_EQ(w->m_nState, 1);
    }
    EXPECT_TRUE(boxes.empty());

    // An unloading instruction lets the manager choose the cell; the worker walks there.
    w->m_nState = 0;
    // An unloading instruction needs something to unload, so the worker is given a load first.
    w->TakeIntoHand(NewLoad<CGLBox>("L1", "b"), 1);
    Queue(w, "UNLOAD_LOCATION", {{"Device", "SPM"}, {"Location", "A-00-00-00"}});
    ASSERT_EQ(w->DispatchNextInstruction(1.0f), 1);
    EXPECT_EQ(w->m_strTargetName, "STOCK_A");
    // A cell of the manager's choice, the one the walk goes to.
    const std::string cell = std::to_string(w->GetBank()) + "-" + std::to_string(w->GetBay()) + "-" +
                             std::to_string(w->GetLevel());
    EXPECT_EQ(w->GetBank(), 1);
    EXPECT_GT(w->GetBay(), 0);
    EXPECT_EQ(w->m_nState, 2);
    // The cell is read from the worker and not written out, because the choice is the manager's.
    // The walk text must name that same cell, without leading zeros.
    EXPECT_EQ(w->m_strWalkTargetText, cell + "|RACK_STOCK_A|RACK_STOCK_A");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptDataTest, PickingResultsKeepEveryValueThroughTheWorkersVariables) {
    auto* result = new CPickingResultInfo;
    // The four counts are given as 10, 4, 6, 2 but stored in another order, so a test with equal
    // numbers would miss a swap.
    result->SetValues("01-02-03", "P1", 10, 4, 6, 2, "CASE7");
    // The second count (10) comes last.
    const auto bytes =
        Bytes().Int(1).Text("01-02-03").Text("P1").Int(4).Int(6).Int(2).Text("CASE7").Int(10).data;
    EXPECT_EQ(Store(*result), bytes);
    CPickingResultInfo read;
    // Reading into a fresh record and storing it again must give the same bytes, which covers the
    // fields without naming each one.
    Load(read, bytes);
    EXPECT_EQ(Store(read), bytes);

    // Saved and read back with the worker's variables, in a list as the picking commands leave them.
    auto* list = new CObListObject;
    // The list takes over the record and the variable takes over the list, so the test deletes
    // neither.
    list->m_objects.AddTail(result);
    w->GetParameters().SetObject("@results", list);
    CArchive out;
    w->GetParameters().Serialize(out);
    CParametersOfILM back;
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    // Reading must use up exactly what was written; a field skipped on one side would leave bytes
    // over or shift what follows.
    EXPECT_TRUE(in.IsAtEnd());
    auto* readList = DynamicDownCast<CObListObject>(back.GetObject("@results"));
    ASSERT_NE(readList, nullptr);
    ASSERT_EQ(readList->m_objects.GetCount(), 1);
    auto* copy = DynamicDownCast<CPickingResultInfo>(readList->m_objects.GetHead());
    ASSERT_NE(copy, nullptr);
    CString text1, text2, text3;
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    copy->GetValues(text1, text2, c1, c2, c3, c4, text3);
    EXPECT_EQ(text1 + "," + text2 + "," + text3, "01-02-03,P1,CASE7");
    // The version, 1, is the first number in the stored bytes. The counts come back in the order
    // of SetValues, not in the stored order.
    EXPECT_EQ((std::vector<int>{copy->m_nDataVersion, c1, c2, c3, c4}), (std::vector<int>{1, 10, 4, 6, 2}));
}

}  // namespace
