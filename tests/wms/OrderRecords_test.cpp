// Order lines and the order lists of a section: the line's colour and the list attributes that the
// section keeps for each list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "wms/OrderData.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "wms/RecordBytes.h"

namespace {

TEST(OrderData, AColourComponentOutsideZeroToOneBecomesOne) {
    struct Case {
        float r, g, b;
        float er, eg, eb;
    } cases[] = {{0.5f, 2.0f, -1.0f, 0.5f, 1.0f, 1.0f},
                 {0.0f, 1.0f, 0.25f, 0.0f, 1.0f, 0.25f},
                 {NAN, 0.3f, 0.3f, 1.0f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        COrderData line;
        float r = -1, g = -1, b = -1;
        EXPECT_FALSE(line.GetColor(r, g, b));
        line.SetColor(c.r, c.g, c.b);
        ASSERT_TRUE(line.GetColor(r, g, b));
        EXPECT_FLOAT_EQ(r, c.er);
        EXPECT_FLOAT_EQ(g, c.eg);
        EXPECT_FLOAT_EQ(b, c.eb);
    }
}

TEST(OrderSection, AListKeepsItsAttributesAndItsLinesPointAtThem) {
    COrderSection section;
    auto* lines = new CObList;
    auto* line = new COrderData;
    lines->AddTail(line);
    auto* attributes = new COrderListAttr("L1", "MANAGER", "03");
    ASSERT_TRUE(section.AddOrderList("L1", lines, attributes));
    EXPECT_EQ(section.GetListAttr("L1"), attributes);
    EXPECT_EQ(line->m_pListAttr, attributes);
    EXPECT_EQ(line->m_pSection, &section);
    EXPECT_EQ(section.GetListAttr("L1")->GetTo(), CString("MANAGER"));
    EXPECT_EQ(section.GetListAttr("L1")->GetFrom(), CString("03"));

    // A repeated ID takes nothing over: the caller keeps the list and the attributes.
    auto* again = new CObList;
    COrderListAttr other("L1", "X", "01");
    EXPECT_FALSE(section.AddOrderList("L1", again, &other));
    EXPECT_EQ(section.GetListAttr("L1"), attributes);
    delete again;

    // A list without attributes has none; the section deletes what it owns (leak-checked).
    ASSERT_TRUE(section.AddOrderList("L2", new CObList));
    EXPECT_EQ(section.GetListAttr("L2"), nullptr);
    EXPECT_EQ(section.GetOrderLineMap().GetCount(), 2);
}

// The record of an order line with every field set, up to its owner references.
Bytes LineRecordHead() {
    Bytes b;
    b.Int(1).Text("P").Int(12).Text("L").Text("O").Int(2).Text("BI").Text("BO").Text("F").Text("T").Text("OP");
    b.Text("G").Text("TC").Text("BC").Text("D").Text("AC").Text("SB").Int(-3);
    b.Word(4).Int(0x3F000000).Int(0x3F800000).Int(0).Int(0x41F00000);  // 0.5, 1, 0, 30
    return b;
}

void FillLine(COrderData& line) {
    line.SetProductID("P");
    line.SetQuantity(12);
    line.SetLocation("L");
    line.SetOutput("O");
    line.SetStyle(2);
    line.SetFrom("F");
    line.SetTo("T");
    line.SetOption("OP");
    line.SetGroup("G");
    line.SetTraceCode("TC");
    line.SetBarCode("BC");
    line.SetDestination("D");
    line.SetAssortCode("AC");
    line.SetShippingBarCode("SB");
    line.SetQuantity2(-3);
    line.SetColor(0.5f, 7.0f, 0.0f);
    line.SetTimerCount(30.0f);
    line.SetLocation2("L2");
    line.SetProductIDExt("X");
    line.SetRoute("R");
}

TEST(OrderRecords, ListAttributesAndALineWithoutOwnersWriteTheirFieldsInRecordOrder) {
    COrderListAttr attributes("ID", "T", "F");
    attributes.SetGroup("G");
    attributes.SetOption("O");
    const Bytes expected = Bytes().Int(1).Text("F").Text("G").Text("ID").Text("T").Text("O");
    EXPECT_EQ(Store(attributes), expected.data);
    COrderListAttr back;
    Load(back, expected.data);
    EXPECT_EQ((std::vector<CString>{back.GetID(), back.GetTo(), back.GetFrom(), back.GetGroup(), back.GetOption()}),
              (std::vector<CString>{"ID", "T", "F", "G", "O"}));

    COrderData line;
    FillLine(line);
    // BranchIn and BranchOut have no setters: they come from the record.
    Bytes record = LineRecordHead();
    record.Word(0).Word(0).Word(0).Text("L2").Text("X").Text("R");
    COrderData read;
    Load(read, record.data);
    EXPECT_EQ(read.GetBranchIn(), "BI");
    EXPECT_EQ(read.GetBranchOut(), "BO");
    EXPECT_EQ(read.GetQuantity2(), -3);
    float timer = 0;
    ASSERT_TRUE(read.GetTimerCount(timer));
    EXPECT_EQ(timer, 30.0f);
    EXPECT_EQ(Store(read), record.data);
    // A copy writes the same record.
    COrderData copy(read);
    EXPECT_EQ(Store(copy), record.data);
}

TEST(OrderRecords, AnOrderInfoWritesItsSectionsListsAndLinesWithOwnersAsReferences) {
    COrderInfo info("ID", COleDateTime(2024, 5, 6, 8, 0, 0), "shipment", "SUB", "PC");
    auto* section = new COrderSection("", "", "M", "S", "01");
    auto* lines = new CObList;
    auto* line = new COrderData;
    FillLine(*line);
    lines->AddTail(line);
    ASSERT_TRUE(section->AddOrderList("L1", lines, new COrderListAttr("L1", "T", "F")));
    line->m_pOrderInfo = &info;
    info.m_listAssort.AddTail(section);
    info.SetFilePath("a.xml");

    CArchive out;
    out.WriteObject(&info);
    CArchive time;
    time << info.GetTime();
    Bytes expected;
    expected.NewClass("COrderInfo", 1).Int(1).Text("").Text("ID");  // class 1, object 2
    expected.data.insert(expected.data.end(), time.GetBuffer().begin(), time.GetBuffer().end());
    expected.Text("shipment").Text("SUB").Text("a.xml").Text("PC");
    for (int list = 0; list < COrderInfo::kSectionListCount; ++list) {
        if (list != 10) {
            expected.Word(0);
            continue;
        }
        expected.Word(1).NewClass("COrderSection", 1);  // class 3, object 4
        expected.Int(1).Text("").Text("").Text("M").Text("01").Text("S");
        expected.Word(1).Text("L1").NewClass("CObList", 0).Word(1);  // class 5, object 6
        expected.NewClass("COrderData", 1);  // class 7, object 8
        // This line's BranchIn and BranchOut are empty.
        Bytes line;
        line.Int(1).Text("P").Int(12).Text("L").Text("O").Int(2).Text("").Text("").Text("F").Text("T").Text("OP");
        line.Text("G").Text("TC").Text("BC").Text("D").Text("AC").Text("SB").Int(-3);
        line.Word(4).Int(0x3F000000).Int(0x3F800000).Int(0).Int(0x41F00000);
        expected.data.insert(expected.data.end(), line.data.begin(), line.data.end());
        expected.Word(2).Word(4).NewClass("COrderListAttr", 1);  // class 9, object 10
        expected.Int(1).Text("F").Text("").Text("L1").Text("T").Text("");
        expected.Text("L2").Text("X").Text("R");
        expected.Word(1).Text("L1");                 // the ID list
        expected.Word(1).Text("L1").Word(10);        // the list-attributes map
    }
    EXPECT_EQ(std::vector<uint8_t>(out.GetBuffer().begin(), out.GetBuffer().end()), expected.data);

    CArchive in(expected.data);
    std::unique_ptr<COrderInfo> back(static_cast<COrderInfo*>(in.ReadObject(RUNTIME_CLASS(COrderInfo))));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTime(), info.GetTime());
    COrderSection* readSection = back->FindSectionByListID("L1");
    ASSERT_NE(readSection, nullptr);
    auto* readLine = static_cast<COrderData*>(readSection->GetOrderLines("L1")->GetHead());
    EXPECT_EQ(readLine->m_pOrderInfo, back.get());
    EXPECT_EQ(readLine->m_pSection, readSection);
    EXPECT_EQ(readLine->m_pListAttr, readSection->GetListAttr("L1"));
    CArchive again;
    again.WriteObject(back.get());
    EXPECT_EQ(std::vector<uint8_t>(again.GetBuffer().begin(), again.GetBuffer().end()), expected.data);
}

// Fault mended: a section whose record breaks off, wherever it does, keeps none of the order lines
// it read (the stand-in list owns none of what it holds): the read fails, and the leak checker of
// the sanitizer build sees that every line read so far was freed. Read whole, the record gives
// every line back.
TEST(OrderRecords, ASectionWhoseRecordBreaksOffLeavesNoOrderLineBehind) {
    COrderSection section("", "", "M", "S", "01");
    for (const char* id : {"L1", "L2"}) {
        auto* lines = new CObList;
        for (int i = 0; i < 3; ++i) {
            auto* line = new COrderData;
            FillLine(*line);
            lines->AddTail(line);
        }
        ASSERT_TRUE(section.AddOrderList(id, lines));
    }
    CArchive out;
    out.WriteObject(&section);
    const std::vector<uint8_t> whole(out.GetBuffer().begin(), out.GetBuffer().end());
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        CArchive in(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(delete in.ReadObject(RUNTIME_CLASS(COrderSection)), CArchiveException) << cut;
    }
    CArchive in(whole);
    std::unique_ptr<COrderSection> back(static_cast<COrderSection*>(in.ReadObject(RUNTIME_CLASS(COrderSection))));
    ASSERT_NE(back, nullptr);
    for (const char* id : {"L1", "L2"}) {
        ASSERT_NE(back->GetOrderLines(id), nullptr);
        EXPECT_EQ(back->GetOrderLines(id)->GetCount(), 3);
    }
}

// A list that holds an object other than an order line, or a line another list took already, is
// refused; the lines that list held and the section did not take go with the read.
TEST(OrderRecords, AListOfTheWrongRecordsIsRefusedWithTheLinesItHeld) {
    struct Case {
        const char* name;
        bool shared;  // the second list names the first list's line again, else the section itself
    };
    for (const Case& k : {Case{"a line taken twice", true}, Case{"not an order line", false}}) {
        SCOPED_TRACE(k.name);
        COrderSection section("", "", "M", "S", "01");
        auto* first = new COrderData;
        auto* firstLines = new CObList;
        firstLines->AddTail(first);
        ASSERT_TRUE(section.AddOrderList("L1", firstLines));
        auto* second = new CObList;
        second->AddTail(new COrderData);
        second->AddTail(k.shared ? static_cast<CObject*>(first) : &section);
        second->AddTail(new COrderData);
        ASSERT_TRUE(section.AddOrderList("L2", second));
        CArchive out;
        out.WriteObject(&section);
        // The section deletes neither the shared line twice nor itself.
        second->RemoveAt(second->FindIndex(1));
        CArchive in(std::vector<uint8_t>(out.GetBuffer().begin(), out.GetBuffer().end()));
        EXPECT_THROW(delete in.ReadObject(RUNTIME_CLASS(COrderSection)), CArchiveException);
    }
}

// A line's links may bring records into the archive: good files name a list's attributes first
// there, and the section takes them after its lists. A read that breaks off anywhere frees what
// the links brought; records that no owner holds when the section's read ends (attributes of no
// list, an order the section is not read under) make the read fail and are freed. The leak
// checker of the sanitizer build sees every one go.
TEST(OrderRecords, RecordsThatALinesLinksBroughtAreHeldByTheirOwnersOrFreed) {
    COrderSection section("", "", "M", "S", "01");
    auto* attributes = new COrderListAttr("L1", "", "");
    auto* lines = new CObList;
    for (int i = 0; i < 2; ++i) {
        auto* line = new COrderData;
        FillLine(*line);
        lines->AddTail(line);
    }
    ASSERT_TRUE(section.AddOrderList("L1", lines, attributes));
    CArchive out;
    out.WriteObject(&section);
    const std::vector<uint8_t> whole(out.GetBuffer().begin(), out.GetBuffer().end());
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        CArchive in(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(delete in.ReadObject(RUNTIME_CLASS(COrderSection)), CArchiveException) << cut;
    }
    CArchive in(whole);
    std::unique_ptr<COrderSection> back(static_cast<COrderSection*>(in.ReadObject(RUNTIME_CLASS(COrderSection))));
    ASSERT_NE(back, nullptr);
    for (CObject* o : *back->GetOrderLines("L1")) {
        EXPECT_EQ(static_cast<COrderData*>(o)->m_pListAttr, back->GetListAttr("L1"));
        EXPECT_EQ(static_cast<COrderData*>(o)->m_pSection, back.get());
    }

    struct Case {
        const char* name;
        bool strayAttributes, strayOrder;
    };
    for (const Case& k : {Case{"attributes of no list", true, false}, Case{"an order not read around it", false, true}}) {
        SCOPED_TRACE(k.name);
        COrderSection damaged("", "", "M", "S", "01");
        COrderListAttr stray("L9", "", "");
        COrderInfo order("O1", "shipment", "", "01");
        auto* own = new COrderListAttr("L1", "", "");
        auto* list = new CObList;
        for (int i = 0; i < 2; ++i) {
            auto* line = new COrderData;
            FillLine(*line);
            list->AddTail(line);
        }
        ASSERT_TRUE(damaged.AddOrderList("L1", list, own));
        for (CObject* o : *list) {
            auto* line = static_cast<COrderData*>(o);
            if (k.strayAttributes) line->m_pListAttr = &stray;
            if (k.strayOrder) line->m_pOrderInfo = &order;
        }
        CArchive written;
        written.WriteObject(&damaged);
        CArchive read(std::vector<uint8_t>(written.GetBuffer().begin(), written.GetBuffer().end()));
        EXPECT_THROW(delete read.ReadObject(RUNTIME_CLASS(COrderSection)), CArchiveException);
    }
}

} // namespace
