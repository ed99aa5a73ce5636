// The sorter controller's tables from an order file of the document's order database: chute layout
// and container count from the option and KVT sections, one sort line per group and product, the
// groups split into boxes, the batch records and the batch's progress entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "fw/DWordArrayObject.h"
#include "KVTSorterTestSupport.h"
#include "wms/OrderFileDB.h"

namespace {

// The kind becomes the tag name and the lists are pasted in unescaped, so callers pass finished
// XML made with List.
std::string Section(const std::string& kind, const std::string& lists) { return "<" + kind + ">" + lists + "</" + kind + ">"; }
// Each entry of orders is the raw attribute text of one Order element, quotes included. The rows
// keep the order given, which matters because a later row can replace an earlier one.
std::string List(const std::string& id, const std::vector<std::string>& orders) {
    std::string text = "<OrderList ID=\"" + id + "\">";
    for (const std::string& o : orders) text += "<Order " + o + "/>";
    return text + "</OrderList>";
}

class OrderTableTest : public KVTSorterFixture {
protected:
    // The order file of ID 9 with the sections given, loaded into the document's order database.
    CString LoadOrder(const std::string& sections) {
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile>"
                                 "<GeneralInfo Version=\"1.0\"/><OrderFileInfo ID=\"9\" Purpose=\"shipment\"/>" +
                                 sections + "</KWTZ-VemoMivra-OrderFile>\n";
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before LoadOrderFile opens the file.
        std::ofstream(scratch.file("order9.xml"), std::ios::binary) << text;
        const CString path(scratch.file("order9.xml").c_str());
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which a method
        // returning CString does not allow.
        EXPECT_TRUE(doc.GetOrderFileDB()->LoadOrderFile(path));
        return path;
    }
    // "a|b|..." of the named fields of each record, sorted (map order is no promise).
    static std::vector<std::string> Rows(CObList& list, const std::vector<const char*>& fields) {
        std::vector<std::string> out;
        for (CObject* o : list) {
            auto* m = static_cast<CMessage*>(o);
            std::string row;
            for (const char* f : fields) {
                // Compares the pointers, not the texts, to leave out the bar before the first
                // field.
                if (f != fields.front()) row += "|";
                // A missing field shows as a dash and an empty text as nothing, so the rows keep
                // the two cases apart.
                row += m->GetValueObject(f) ? m->GetString(f).str() : std::string("-");
            }
            out.push_back(row);
        }
        // Sorted as text, and equal rows stay: two boxes with the same contents give two rows.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(OrderTableTest, AnOrderGivesSortLinesBoxesOfTheContainerCountAndBatchRecords) {
    const std::string option = Section(
        "OptionSection",
        List("KVT_CHUTE_MODE", {"Option=\"1\""}) + List("ORICON_COUNT", {"Option=\"4\"", "Option=\"10\""}) +
            List("CHUTE_TABLE", {"Destination=\"G1\" Option=\"03\" Route=\"OLD\" BarCode=\"OLD\"",
                                 "Destination=\"G1\" Option=\"05\" Route=\"RT\" BarCode=\"BC\"",
                                 "Option=\"07\" Route=\"R7\" BarCode=\"B7\""}) +
            List("PRODUCT_TABLE", {"Grp=\"G1\" ProductID=\"P\" Quantity=\"3\"",
                                   "Group=\"G1\" ProductID=\"P\" Quantity=\"4\"",
                                   "Grp=\"G1\" ProductID=\"Q\" Quantity=\"18\""}));
    const std::string kvt = Section("KvtSection", List("PRODUCT_TABLE", {"Destination=\"07\" ProductID=\"R\" Quantity=\"5\"",
                                                                        "Destination=\"G2\" ProductID=\"S\" Quantity=\"0\""}));
    const CString path = LoadOrder(option + kvt);
    // The unknown path in the next test returns -1 as well, so the result does not tell whether an
    // order was loaded. The state and the tables have to show it.
    EXPECT_EQ(ctrl->ReadDataFile(path), -1);

    EXPECT_TRUE(ui.MessageBoxes().empty());
    // ORICON_COUNT has the rows 4 and 10, and the later one counts.
    EXPECT_EQ(ctrl->m_nOriconCount, 10);
    EXPECT_EQ(ctrl->m_strChuteMode, "1");
    EXPECT_EQ(ctrl->GetOperationModeText(), "3");
    EXPECT_EQ(ctrl->m_strBatchKey, "9");
    EXPECT_EQ(ctrl->m_strBatchSource, path);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
    // G1 is listed with 03 and then with 05, and keeps 05 with route RT and bar code BC. The row
    // without a Destination uses its Option, 07, as the group too.
    EXPECT_EQ(Rows(ctrl->GetChuteAssignList(), {"BatchNo", "ShiwakeKubun", "ChuteNo"}),
              (std::vector<std::string>{"9|07|07", "9|G1|05"}));
    // Grp, Group and Destination are all accepted as the group's name. The two rows of P in G1 are
    // added up, 3 + 4 = 7, into one line. G2 has no chute row, so the line of S lacks both ChuteNo
    // and YusenBangou.
    EXPECT_EQ(Rows(ctrl->GetSorterDataList(),
                   {"BatchNo", "ID", "UntenMode", "ChuteMode", "SyouhinCode", "ShiwakeKubun", "Suryou",
                    "KenpinKonpouKubun", "MatomeCount", "ChuteNo", "YusenBangou"}),
              (std::vector<std::string>{"9|hogehoge|3|1|P|G1|7|1|1|05|5", "9|hogehoge|3|1|Q|G1|18|1|1|05|5",
                                        "9|hogehoge|3|1|R|07|5|1|1|07|7", "9|hogehoge|3|1|S|G2|0|1|1|-|-"}));
    // Group G1 (25 pieces) in boxes of 10, 10 and 5; group 07 in one box; group G2 has none.
    EXPECT_EQ(Rows(ctrl->GetBoxList(), {"BatchNo", "ID", "Route", "ChuteNo", "ShiwakeKubun", "HakoBunkatsuBangou",
                                        "Suryou", "SagyoKubun"}),
              (std::vector<std::string>{"9|B7|R7|07|07|1|5|1", "9|BC|RT|05|G1|1|10|1", "9|BC|RT|05|G1|1|10|1",
                                        "9|BC|RT|05|G1|1|5|1"}));
    // Suryou counts boxes here, not pieces: three for chute 05 and one for chute 07.
    EXPECT_EQ(Rows(ctrl->GetBatchDataList(), {"BatchNo", "AreaNo", "Pick", "Term", "ChuteNo", "Suryou"}),
              (std::vector<std::string>{"9|00|P1|A2|05|3", "9|00|P1|A2|07|1"}));
    CObject* entry = nullptr;
    ASSERT_TRUE(ctrl->m_BatchProgress.Lookup("9", entry));
    const CDWordArray& progress = static_cast<CDWordArrayObject*>(entry)->m_values;
    // 30 is the sum of the pieces over all sort lines, 7 + 18 + 5 + 0.
    EXPECT_EQ(std::vector<uint32_t>({progress[0], progress[1], progress[2]}), (std::vector<uint32_t>{30, 0, 0}));
    // The sums per product and group are needed only while loading; both maps must be empty again
    // afterwards.
    EXPECT_TRUE(ctrl->m_ProductGroupCounts.IsEmpty());
    EXPECT_TRUE(ctrl->m_ProductGroupTotals.IsEmpty());
}

TEST_F(OrderTableTest, WithoutAContainerCountEveryPieceIsABoxAndAnUnknownOrderLoadsNothing) {
    const CString path = LoadOrder(Section("KvtSection", List("PRODUCT_TABLE", {"Destination=\"G\" ProductID=\"P\" Quantity=\"2\""})));
    ctrl->SetStopperType(0);
    // The added x gives a path the order database does not hold. The result is one event of level
    // E and no message box; the single box counted further down comes from the second load.
    EXPECT_EQ(ctrl->ReadDataFile(path + "x"), -1);
    EXPECT_TRUE(ctrl->GetSorterDataList().IsEmpty());
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kIdle);
    std::vector<WorkerEvent> events = EventsOfKind("");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, "E");

    EXPECT_EQ(ctrl->ReadDataFile(path), -1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "没有正确设定KvtSection: ORICON_COUNT 。");
    // Loading goes on after the message: 2 pieces become two boxes of 1. Without a chute row the
    // boxes carry an empty ChuteNo, not a missing one.
    EXPECT_EQ(Rows(ctrl->GetBoxList(), {"ChuteNo", "Suryou"}), (std::vector<std::string>{"|1", "|1"}));
}

}  // namespace
