// The flow-rack stock: its values at creation and from the settings file, validation, record, cell
// query, sheet, parameter lists, the empty-pallet deletion it hands to its racks, and its placement
// with the racks added inside it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/storage/racks/FlowRackFixture.h"
#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "common/SettingsFile.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The document and the helpers for racks, managers and pallets come from the base fixture. This
// class adds the flow stock, a headless UI and the means to write a record to bytes and read it
// back.
class FlowStockTest : public FlowRackFixture {
protected:
    void SetUp() override {
        // Control goes down before the base set-up runs, so each test starts with it held. The one
        // test that wants values from the settings file releases it before it constructs a stock.
        ui.SetKeyHeld(UiKey::Control, true);
        FlowRackFixture::SetUp();
    }
    CGLStockOfFlowRack* FlowStock() {
        auto* s = new CGLStockOfFlowRack(0.0f, 0.0f, 0.0f, "PALLET_FLOW_RACK_00009", 9, &doc);
        // The stock goes into the document's model and no test deletes it; the returned pointer is
        // only for reaching it.
        doc.AddElement(s, TRUE);
        return s;
    }
    static std::string Record(CGLStockOfFlowRack& s) {
        CArchive out;
        s.Serialize(out);
        // The string is built from a range, not from a C string, so zero bytes inside the record
        // are kept and two records can be compared byte for byte.
        return std::string(out.GetBuffer().begin(), out.GetBuffer().end());
    }
    static void Load(CGLStockOfFlowRack& s, const std::string& bytes) {
        CArchive in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        s.Serialize(in);
        // A reader that takes fewer bytes than the record holds would leave the archive short of
        // its end, so each load also checks the record's length.
        EXPECT_TRUE(in.IsAtEnd());
    }
    // The stock's part of the record followed by a flow part of the given version and values.
    static std::string WithFlowPart(CGLStockOfFlowRack& s, const std::vector<int32_t>& ints) {
        CArchive base;
        // The qualified call writes only the part of the base class, without the flow part that
        // the override would add. The caller then decides which flow fields follow.
        s.CGLStock::Serialize(base);
        // Each value takes four bytes, so {4, 0, 0} appends twelve bytes and {1} appends a lone
        // version number.
        for (int32_t v : ints) base << v;
        return std::string(base.GetBuffer().begin(), base.GetBuffer().end());
    }

    ScratchDir scratch;
    // scopedUi holds on to ui, so ui must be declared first; members are destroyed in reverse
    // order and the host then outlives its scope.
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

TEST_F(FlowStockTest, ANewStockTakesItsOwnValuesOverTheStocks) {
    CGLStockOfFlowRack* s = FlowStock();
    EXPECT_FLOAT_EQ(s->GetColor1Red(), 0.3f);
    EXPECT_FLOAT_EQ(s->GetColor1Green(), 0.7f);
    EXPECT_FLOAT_EQ(s->GetColor1Blue(), 0.3f);
    EXPECT_FLOAT_EQ(s->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(s->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(s->GetHeight(), 5.0f);
    EXPECT_EQ(s->GetStockKubun(), 1);
    EXPECT_EQ(s->GetStockType(), 1);
    EXPECT_EQ(s->GetBankCount(), 0);
    EXPECT_EQ(s->GetRackDepthCount(), 6);
    EXPECT_FLOAT_EQ(s->GetRackSlopeHeight(), 0.0f);
    EXPECT_EQ(s->GetFlowRackMode(), 1);
    EXPECT_EQ(s->IsFirstInFirstOut(), 0);
    // The current flow version is 4. The test of old records below relies on this number when it
    // looks for the version in a saved record.
    EXPECT_EQ(s->GetFlowVersion(), 4);
}

TEST_F(FlowStockTest, TheOwnSectionReplacesTheStockSectionAndIsWrittenInItsKeyOrder) {
    // With Control up, the constructor takes its values from the settings file, which is what the
    // cases below need.
    ui.SetKeyHeld(UiKey::Control, false);
    const struct {
        const char* ini;
        float cellLength;
        int depth;
    } cases[] = {
        {"[Stock]\r\nRackCellLength=1.400000\r\n[StockOfFlowRack]\r\nRackCellLength=1.300000\r\nRackDepthCount=4\r\n",
         1.3f, 4},
        {"[Stock]\r\nRackCellLength=1.400000\r\n", 1.4f, 6},
    };
    // The file is rewritten before each stock is built. With both sections the own one wins (1.3
    // over 1.4, depth 4); with [Stock] alone the cell length 1.4 comes from there and the depth
    // stays at 6.
    for (const auto& c : cases) {
        WriteBytes(SettingsFile(), c.ini);
        CGLStockOfFlowRack s(0.0f, 0.0f, 0.0f, "PALLET_FLOW_RACK_00002", 2, &doc);
        EXPECT_FLOAT_EQ(s.GetRackCellLength(), c.cellLength) << c.ini;
        EXPECT_EQ(s.GetRackDepthCount(), c.depth) << c.ini;
        EXPECT_EQ(s.GetStockType(), 1) << c.ini;
    }
    // The missing section was written with the values the stock had, in the class's key order.
    const std::string ini = ReadBytes(SettingsFile());
    // The file now on disk is the one of the second case, which had no such section, so finding it
    // here proves that construction added it.
    const size_t section = ini.find("[StockOfFlowRack]");
    ASSERT_NE(section, std::string::npos) << ini;
    const char* keys[] = {"StockCellWidth=",  "StockCellLength=",       "RackSlopeHeight=", "RackCellLength=1.400000",
                          "RackCellHeight=",  "RackCellWidth=",         "RackSeperation=",  "RackBarDiameter=",
                          "EmptyPalletDeleteTime=5\r\n", "RackSpanCount=", "RackSpanCellCount=", "RackLevelCount=",
                          "RackDepthCount=6", "Color_1_Red=",     "Color_1_Green=",   "Color_1_Blue=",
                          "Form_1=1"};
    size_t at = section;
    for (const char* key : keys) {
        // The leading newline makes the key match only at the start of a line. Each search begins
        // where the previous key was found, so a key that stands too early in the section is not
        // found and the order is checked as well.
        const size_t next = ini.find(std::string("\n") + key, at);
        ASSERT_NE(next, std::string::npos) << key << "\n" << ini;
        at = next + 1;
    }
    // The search starts at the own section, so only the text from there to the end must be free of
    // this key.
    EXPECT_EQ(ini.find("RackBayCount", section), std::string::npos);
}

TEST_F(FlowStockTest, DepthAndFirstInFirstOutAreKeptValidOnApplyAndLoad) {
    CGLStockOfFlowRack* s = FlowStock();
    const struct {
        int depth, mode, depthAfter, fifo;
    } cases[] = {{0, 0, 1, 0}, {-3, 1, 1, 0}, {5, 2, 5, 1}, {1, 1, 1, 0}};
    // One stock runs through all the cases, so each also has to undo the one before: mode 2 sets
    // the first-in-first-out flag and the last case, back in mode 1, must clear it. Depths 0 and
    // -3 both rise to 1, while 5 is kept.
    for (const auto& c : cases) {
        s->SetRackDepthCount(c.depth);
        s->SetFlowRackMode(c.mode);
        EXPECT_EQ(s->ApplyProperties(), 1);
        EXPECT_EQ(s->GetRackDepthCount(), c.depthAfter) << c.depth;
        EXPECT_EQ(s->IsFirstInFirstOut(), c.fifo) << c.mode;
    }
    // A stored depth of 0 and a first-in-first-out flag that does not fit mode 2 are mended on load.
    CGLStockOfFlowRack loaded;
    // Together the bytes make five four-byte values, 4, 0, 0, 0 and 2: the version first and the
    // mode last. The length 8 is given because the literal contains zero bytes and would otherwise
    // end at the first one.
    Load(loaded, WithFlowPart(*s, {4, 0, 0}) + std::string("\0\0\0\0\2\0\0\0", 8));
    EXPECT_EQ(loaded.GetRackDepthCount(), 1);
    EXPECT_EQ(loaded.GetFlowRackMode(), 2);
    EXPECT_EQ(loaded.IsFirstInFirstOut(), 1);
}

TEST_F(FlowStockTest, AnOldRecordKeepsTheDefaultsAndARecordReadsBackByteForByte) {
    CGLStockOfFlowRack* s = FlowStock();
    CGLStockOfFlowRack old;
    // The flow part of this record is the version number 1 and nothing more, so depth, slope and
    // mode must keep what the constructor gave them.
    Load(old, WithFlowPart(*s, {1}));
    EXPECT_EQ(old.GetRackDepthCount(), 6);
    EXPECT_FLOAT_EQ(old.GetRackSlopeHeight(), 0.0f);
    EXPECT_EQ(old.GetFlowRackMode(), 1);
    EXPECT_EQ(old.GetFlowVersion(), 1);
    // The flow part is 20 bytes long, five values of four bytes, so its version starts 20 bytes
    // before the end. The low byte comes first. The loaded object still reports version 1, yet it
    // saves as 4.
    EXPECT_EQ(Record(old).substr(Record(old).size() - 20, 4), std::string("\4\0\0\0", 4));  // written as 4

    s->SetRackDepthCount(3);
    s->SetFlowRackMode(2);
    s->SetRackSlopeHeight(0.3f);
    s->SetRemoveEmptyValue(30.0f);
    s->ApplyProperties();
    const std::string first = Record(*s);
    CGLStockOfFlowRack copy;
    Load(copy, first);
    // Comparing whole records also covers the fields that this test does not read back one by one.
    EXPECT_EQ(Record(copy), first);
    EXPECT_EQ(copy.IsFirstInFirstOut(), 1);
}

TEST_F(FlowStockTest, TheCellQueryAnswersOnlyForFlowRacks) {
    CGLStockOfFlowRack* s = FlowStock();
    auto* flow = new CGLFlowRack(0.0f, 0.0f, 0.0f, "FLOW_RACK_00010", 10, &doc, s);
    doc.AddElement(flow, TRUE);
    // Banks are numbered in the order in which the racks join, so the flow rack becomes bank 1 and
    // the ordinary rack bank 2. The locations in the table depend on this.
    ASSERT_EQ(s->AddMember(flow), 1);
    auto* plain = new CGLRack;
    plain->SetDeviceNameEx("ZAIRAI_RACK_00011", FALSE);
    plain->SetDocument(&doc);
    doc.AddElement(plain, TRUE);
    ASSERT_EQ(s->AddMember(plain), 1);
    ASSERT_EQ(flow->GetBank(), 1);
    ASSERT_EQ(plain->GetBank(), 2);
    // The ordinary rack can be found at bank 2, bay 1, so the answer 0 for "2-1-1" is due to the
    // kind of rack and not to a failed search.
    EXPECT_EQ(s->FindRackByBankBay(2, 1), plain);
    const struct {
        int flag;
        const char* location;
        int answer;
    } cases[] = {
        {0, "1-1-1", flow->IsLaneReady(0, 1, 1)}, // an empty lane takes a load
        {1, "1-1-1", 0},                          // and has none to give
        {0, "2-1-1", 0},                          // an ordinary rack
        {0, "1-x-1", 0},                          // unreadable
        {0, "", 0},
    };
    // The first expected answer is computed by the rack itself. Pinning it to 1 keeps that case
    // from passing with 0 on both sides.
    EXPECT_EQ(cases[0].answer, 1);
    for (const auto& c : cases) EXPECT_EQ(s->QueryFlowRackCell(c.flag, c.location), c.answer) << c.location;
}

TEST_F(FlowStockTest, TheSheetShowsItsRowsAndHandsEmptyPalletsToTheirRackForDeletion) {
    CGLStockOfFlowRack* s = FlowStock();
    CGLFlowRack* rack = AddFlowRack(1, 2, 1.2f, 0.0f, 4, 2, false);
    ASSERT_EQ(s->AddMember(rack), 1);
    CGLJobManager* manager = LinkManager("JobRequestConnect5");
    s->AddControlLink1("JobRequestConnect5", manager);

    ASSERT_EQ(s->EditProperties(), 1);
    CGeneralDialog* sheet = s->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), "stock parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Stock Of Flow Rack");
    const char* dimensions[] = {"仓库的宽度", "仓库的长度", "货架前后高度差", "货格长度",      "货格高度",
                                "货格宽度",   "货架间隔",   "柱子的直径",     "空托盘删除时间"};
    // Rows on the page count from 1 and the array from 0, hence row - 1. Row 9, the deletion time,
    // is the one changed further down.
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row - 1]) << row;
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "货架颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[1], "显示");
    const char* parameters[] = {"区域号", "档数", "档内的格数", "货架层数", "货架纵向货位数", "同时访问制限"};
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[row], parameters[row - 1]) << row;
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[9], "作业要求小组");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[10], "作业区域");
    const char* selects[] = {"滑移式货架模式", "空托盘删除模式", "穿过指定"};
    for (int g = 1; g <= 3; ++g) EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[g], selects[g - 1]) << g;
    // Group 1 is the flow rack mode, and it opens on the stock's current mode, 1.
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 1);
    EXPECT_EQ(s->EditProperties(), 1);  // brought to the front
    // A second call must not build another sheet: the pointer stays the same while the first one
    // is open.
    EXPECT_EQ(s->GetPropertySheet(), sheet);

    sheet->m_dimensionPage.m_fDimension[9] = 30.0f;
    sheet->m_parameterPage.m_nSelect[2] = 1;  // 删除
    // Group 2 set to 1 turns on direct deletion and group 1 set to 2 selects the
    // first-in-first-out mode. The stock's values are checked after Apply.
    sheet->m_parameterPage.m_nSelect[1] = 2;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(s->GetRemoveEmptyValue(), 30.0f);
    EXPECT_EQ(s->GetRemoveEmptyDirect(), 1);
    EXPECT_EQ(s->IsFirstInFirstOut(), 1);
    s->DestroyProperties();

    CGLPallet* pallet = NewPallet();
    ASSERT_EQ(rack->EnterLoad(pallet, 1, 1), 1);
    ASSERT_EQ(pallet->GetHoldTime(), 0.0f);
    // The call returns 0 and the pallet is still there afterwards: its cell is marked as held and
    // the pallet is given the 30 set on the sheet as its hold time. With direct deletion the
    // manager receives no job request.
    EXPECT_EQ(s->RemoveEmptyPallet(rack->GetBank(), 1, 1, 0, ""), 0);
    EXPECT_TRUE(rack->GetCellFlags(1, 1) & CGLRack::kCellHeld);
    EXPECT_FLOAT_EQ(pallet->GetHoldTime(), 30.0f);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
}

TEST_F(FlowStockTest, TheParameterListsEndWithTheFlowSettings) {
    CGLStockOfFlowRack* s = FlowStock();
    CPtrList list;
    s->BuildParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    // The comparison below steps back four places from the end, which is valid only if the list
    // has at least four names.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"RackSlopeHeight", "FlowRackMode", "RackDepthCount", "EmptyPalletDeleteTime"}));
    // The list holds plain pointers and would not free its entries by itself.
    DeleteParameterList(&list);

    CPtrList grouped;
    s->BuildGroupedParameterList(&grouped);
    CGLElementParamProperty* plate = FindParameter(&grouped, "Dimention");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(ParameterNames(GetGroupMembers(plate)),
              (std::vector<std::string>{"Length", "Width", "RackSeparation", "BarDiameter", "SlopeHeight",
                                        "EmptyPalletDeleteTime"}));
    CGLElementParamProperty* cell = FindParameter(&grouped, "Dimention-RackCell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(ParameterNames(GetGroupMembers(cell)), (std::vector<std::string>{"Length", "Height", "Width"}));
    // These names must not turn up in the grouped list; FindParameter answers null for a name it
    // does not find.
    for (const char* gone : {"Color2", "Color3", "Speed", "BarCode", "PalletVisible"})
        EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    DeleteParameterList(&grouped);
}

// Clicks land at (2, 3) on the floor.
class ClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 2.0f, z = 3.0f;
        return true;
    }
};

TEST_F(FlowStockTest, PlacedByItsCommandItsFlowRacksCopyItsSettingsWhenBuilt) {
    ClickHost clicks;
    doc.SetHost(&clicks);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    const AddDeviceRow* row = FindAddDeviceRow(33286);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->prefix, "PALLET_FLOW_RACK_");
    ASSERT_TRUE(commands.Update(33286).m_bEnabled);
    // This is taken before the command runs, so the later checks can tell that it was the
    // placement that made undo possible.
    const bool couldUndo = doc.CanUndo();
    commands.Execute(33286);
    // The command alone does not give a position; the click does, and the new stock is then the
    // last element in the model, at the (2, 3) that the host reports.
    doc.OnPlacementClick();
    auto* s = DynamicDownCast<CGLStockOfFlowRack>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(s, nullptr);
    // A copy of the name is needed because the stock is looked up by it after Undo has taken the
    // stock out of the model.
    const CString name = s->GetName();
    EXPECT_EQ(name, FormatString("PALLET_FLOW_RACK_%05d", s->GetElementNumber()));
    EXPECT_FLOAT_EQ(s->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(s->GetZ(), 3.0f);
    EXPECT_FALSE(couldUndo);
    EXPECT_TRUE(doc.CanUndo());

    s->SetRackDepthCount(4);
    s->SetFlowRackMode(2);
    s->SetRackSlopeHeight(0.3f);
    s->ApplyProperties();
    // The rack command works on the selected stock, so the selection has to come before the
    // command is queried and executed.
    doc.SelectElement(s);
    ASSERT_TRUE(commands.Update(33287).m_bEnabled);
    commands.Execute(33287);
    ASSERT_EQ(s->GetRackList().GetCount(), 1);
    auto* rack = DynamicDownCast<CGLFlowRack>(static_cast<CGLElement*>(s->GetRackList().GetHead()));
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetName(), FormatString("FLOW_RACK_%05d", rack->GetElementNumber()));
    EXPECT_TRUE(doc.IsInModel(rack));
    EXPECT_EQ(rack->GetParent(), s);
    EXPECT_EQ(rack->GetRackDepthCount(), 4);
    EXPECT_EQ(rack->GetFlowRackMode(), 2);
    EXPECT_EQ(rack->IsTakeAtEntry(), 1);
    EXPECT_FLOAT_EQ(rack->GetRackSlopeHeight(), 0.3f);
    // A rack takes the settings once, when it is built. Changing the stock from depth 4 to 2 and
    // from mode 2 to 0 must leave the existing rack as it is.
    s->SetRackDepthCount(2);
    s->SetFlowRackMode(0);
    s->ApplyProperties();
    EXPECT_EQ(rack->GetRackDepthCount(), 4);
    EXPECT_EQ(rack->GetFlowRackMode(), 2);

    // Undoing the rack, then the stock, leaves the model as it was.
    EXPECT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.FindElementByName(rack->GetName()), nullptr);
    EXPECT_EQ(doc.Undo(), 1);
    EXPECT_EQ(doc.FindElementByName(name), nullptr);
    EXPECT_FALSE(doc.CanUndo());
    // The host is a local of this test while the document belongs to the fixture and lives longer,
    // so it must let go of the host here.
    doc.SetHost(nullptr);
}

TEST_F(FlowStockTest, ThePlateIsDrawnInTheRackColour) {
    KX_REQUIRE_GL();
    CGLStockOfFlowRack* s = FlowStock();
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(10.0);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s->Draw(nullptr, 1, 1);
    const auto at = gl->Project(3.0, 0.02, 3.0);
    const auto p = gl->ReadPixel(int(at[0]), int(at[1]));
    // The colour 0.3, 0.7, 0.3 times 255 gives 76.5, 178.5 and 76.5. The tolerance of 1 allows for
    // rounding either way.
    const int expected[3] = {77, 179, 77};
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(int(p[size_t(c)]) - expected[c]), 1) << c;
}

} // namespace
