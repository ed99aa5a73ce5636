// The rack's settings: what applying its sheet rebuilds and refuses, the aisle group's limit, the
// parameter lists, the "Rack" section of the settings file and the refused copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ParameterNames.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/StockLocationFixture.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Tests a rack's settings by driving its property sheet as a user would: a page field is written
// in memory, the sheet is applied, and the rack is asked what became of it. RackWithLoads, Open
// and Loads form the usual path, from a rack holding two pallets, through its open sheet, to a
// count of what its cells still hold. Other tests skip the sheet and reach the same settings
// through setters, parameter texts or the defaults file. The fixture supplies the shared document,
// stock and host, and the host records message boxes so that refusals can be read back.
class RackSheetTest : public StockLocationFixture {
protected:
    // A rack of the stock: 10 bays, 2 levels, spans 3 x 4, with a pallet in two cells.
    CGLRack* RackWithLoads(const char* name) {
        CGLRack* rack = AddRack(name, 1, 1, 10, 2);
        // Applied before the pallets go in, because an apply that makes the cells anew leaves them
        // empty.
        rack->ApplyProperties();
        Store<CGLPallet>(rack, 1, 1);
        Store<CGLPallet>(rack, 10, 2);
        return rack;
    }
    CGeneralDialog* Open(CGLRack* rack) {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. Callers that need the sheet check the pointer themselves.
        EXPECT_EQ(rack->EditProperties(), 1);
        return rack->GetPropertySheet();
    }
    static int Loads(CGLRack* rack) {
        int n = 0;
        // Levels and bays count from 1. A cell without a list is passed over as empty, and with no
        // bays the inner loop never runs, so the result is 0.
        for (int level = 1; level <= rack->GetLevelCount(); ++level)
            for (int bay = 1; bay <= rack->GetBayCount(); ++bay)
                if (CObList* list = rack->GetCellList(bay, level)) n += list->GetCount();
        return n;
    }
};

TEST_F(RackSheetTest, TheSheetShowsTheRacksRowsAndTheLevelPage) {
    CGLRack* rack = RackWithLoads("R1");
    CGeneralDialog* sheet = Open(rack);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), "Rack parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Rack");
    const char* dimensions[] = {"货格长度", "货格高度", "货格宽度", "货架间隔", "柱子的直径", "第1层货架的高度",
                                "货架投放位置"};
    // Page rows count from 1 and the array from 0, hence row - 1.
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row - 1]) << row;
    const char* counts[] = {"档数", "档中的格数", "层数", "列数"};
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[row], counts[row - 1]) << row;
    EXPECT_EQ(sheet->m_parameterPage.m_nParam[4], 10);
    // Row 10 is a text row: its value is read from m_strParam, while the counts above are integers
    // in m_nParam.
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[10], "通路群访问限制");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[10], "0");
    EXPECT_TRUE(FindSheetPage<CEditLevelDlg>(sheet));
    // A second request brings the open sheet forward.
    EXPECT_EQ(rack->EditProperties(), 1);
    EXPECT_EQ(rack->GetPropertySheet(), sheet);
}

TEST_F(RackSheetTest, ApplyingCountsKeepsSpansConsistentAndRebuildsCellsOnlyForNewCounts) {
    // Only one count is typed per case and the others must follow. With 10 bays, 5 spans give 10 /
    // 5 = 2 cells each, and 3 cells per span need 4 spans, the last partly filled. Six bays at 4
    // per span need 2 spans. A typed 0 counts as 1, and a negative bay count becomes 0 bays with
    // one span of one cell.
    const struct {
        const char* what;
        int row;
        int value;
        int spans, perSpan, bays;
        // Both pallets stay while the bay count stays 10. Going to 6 bays loses the pallet in bay
        // 1 too, although that bay still exists, because the whole cell table is made anew.
        int loadsLeft;
    } cases[] = {
        {"span count 3 -> 5", 1, 5, 5, 2, 10, 2},
        {"cells per span 4 -> 3", 2, 3, 4, 3, 10, 2},
        {"bay count 10 -> 6", 4, 6, 2, 4, 6, 0},
        {"typed span count 0", 1, 0, 1, 10, 10, 2},
        {"typed cells per span 0", 2, 0, 10, 1, 10, 2},
        {"bay count -3", 4, -3, 1, 1, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh rack for each case, so that no case starts from the counts another one left.
        const std::string name = "R" + std::to_string(++n);
        CGLRack* rack = RackWithLoads(name.c_str());
        CGeneralDialog* sheet = Open(rack);
        ASSERT_TRUE(sheet) << c.what;
        sheet->m_parameterPage.m_nParam[c.row] = c.value;
        EXPECT_EQ(sheet->OnApplyButton(), 1) << c.what;
        EXPECT_EQ(rack->GetSpanCount(), c.spans) << c.what;
        EXPECT_EQ(rack->GetSpanCellCount(), c.perSpan) << c.what;
        EXPECT_EQ(rack->GetBayCount(), c.bays) << c.what;
        EXPECT_EQ(Loads(rack), c.loadsLeft) << c.what;
        EXPECT_EQ(rack->GetSpanWidths().GetSize(), c.spans) << c.what;
        // One lamp per cell on two levels: 6 bays give 12 entries, and no bays give an empty
        // table.
        EXPECT_EQ(rack->GetLampTableSize(), c.bays * 2) << c.what;
        // Cell length times bays plus one bar diameter: 10 bays give 11.05, and a rack without
        // bays still measures 0.05.
        EXPECT_NEAR(rack->GetLength(), float(c.bays) * 1.1f + 0.05f, 1e-4f) << c.what;
        int bay = 0, level = 0;
        // Two pallets in 20 cells leave room, so the search may fail only when there are no bays.
        EXPECT_EQ(rack->FindFreeCell(&bay, &level) != 0, c.bays > 0) << c.what;
        rack->DestroyProperties();
    }
}

TEST_F(RackSheetTest, ANegativeAisleLimitIsRefusedAndTheLimitReachesTheWholeAisleGroup) {
    CGLRack* first = RackWithLoads("R1");
    CGLRack* second = RackWithLoads("R2");
    CGLRack* other = RackWithLoads("R3");
    // R3 stays outside the group and shows below that the limit does not spread to the rest of the
    // stock.
    for (CGLRack* r : {first, second}) r->SetStreetGroupText("A1");
    CGeneralDialog* sheet = Open(first);
    sheet->m_parameterPage.m_strParam[10] = "-2";
    sheet->m_colorFormPage.m_nForm[1] = 1;  // any row of the sheet
    // Apply still returns 1 after a refusal. The refusal shows only in the message and in the
    // field, which is put back to 0.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, CString("使用通路群限制的值是0以上的整数。\n设为0。"));
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[10], "0");

    sheet->m_parameterPage.m_strParam[10] = "4";
    // This check box carries the fork access limit, which spreads to the group just as the aisle
    // limit does.
    sheet->m_colorFormPage.m_bFormCheck[4] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    // Still the one message from the refused value: an accepted limit raises none.
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
    for (CGLRack* r : {first, second}) {
        EXPECT_EQ(r->GetStreetAccessLimit(), 4) << r->GetName();
        EXPECT_EQ(r->GetForkAccessLimit(), 1) << r->GetName();
    }
    EXPECT_EQ(other->GetStreetAccessLimit(), 0);
    // The rack's own limit first, the stock's when it has none.
    EXPECT_EQ(first->GetGroupAccessLimit("A1"), 4);
    stock->SetStreetAccessLimit(7);
    // R3's own limit is still 0, which counts as having none, so the stock's 7 is the answer.
    EXPECT_EQ(other->GetGroupAccessLimit(""), 7);
}

TEST_F(RackSheetTest, ValidationReplacesValuesOutOfRange) {
    CGLRack* rack = RackWithLoads("R1");
    // Zero is out of range for the input position, the rack count and the level count, while the
    // separation, cell width and bar diameter are tried with negative values.
    rack->SetRackInputPosition(0.0f);
    rack->SetRackSeparation(-1.0f);
    rack->SetCellWidth(-0.5f);
    rack->SetRackBarDiameter(-0.1f);
    rack->SetRackCount(0.0f);
    rack->SetLevelCount(0);
    rack->ValidateParameters();
    EXPECT_FLOAT_EQ(rack->GetRackInputPosition(), 0.6f);
    EXPECT_FLOAT_EQ(rack->GetRackSeparation(), 2.2f);
    EXPECT_FLOAT_EQ(rack->GetCellWidth(), 1.1f);
    EXPECT_FLOAT_EQ(rack->GetRackBarDiameter(), 0.05f);
    EXPECT_FLOAT_EQ(rack->GetRackCount(), 1.0f);
    EXPECT_EQ(rack->GetLevelCount(), 1);
    EXPECT_FLOAT_EQ(rack->GetFloatMember(), 5.0f);
    // An entered separation is kept.
    rack->SetRackSeparation(0.4f);
    rack->ValidateParameters();
    EXPECT_FLOAT_EQ(rack->GetRackSeparation(), 0.4f);
}

TEST_F(RackSheetTest, TheLevelPageDecidesTheLinesWhileTheSheetIsOpen) {
    CGLRack* rack = RackWithLoads("R1");
    CGeneralDialog* sheet = Open(rack);
    auto* page = FindSheetPage<CEditLevelDlg>(sheet);
    ASSERT_TRUE(page);
    // The heights typed below count as edited only with this flag set, and applying hands the flag
    // on to the rack.
    page->m_bEditHeights = 1;
    page->GetLevelHeights() = {0.5f, 2.0f};  // first level at 0.5, level 2 two metres high
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(rack->GetEditLevelHeights(), 1);
    ASSERT_EQ(rack->GetLevelLines().GetSize(), 2);
    EXPECT_NEAR(rack->GetLevelLines()[0], 0.5f, 1e-5f);
    // Each line is the one below plus the level's height plus a bar diameter: 0.5 + 2.0 + 0.05 =
    // 2.55.
    EXPECT_NEAR(rack->GetLevelLines()[1], 2.55f, 1e-5f);
    // From here the rack has no open page to take heights from and must rely on the lines it
    // stored.
    rack->DestroyProperties();
    // Closed, the edited lines are kept and extended by cell heights for a new level.
    rack->SetLevelCount(3);
    rack->ApplyProperties();
    ASSERT_EQ(rack->GetLevelLines().GetSize(), 3);
    EXPECT_NEAR(rack->GetLevelLines()[1], 2.55f, 1e-5f);
    EXPECT_NEAR(rack->GetLevelLines()[2], 2.55f + 1.1f + 0.05f, 1e-5f);
    // The height equals the third line, 2.55 + 1.1 + 0.05 = 3.70, with no cell height added above
    // the top line.
    EXPECT_NEAR(rack->GetHeight(), 3.7f, 1e-5f);
}

TEST_F(RackSheetTest, ParameterListsNameTheRacksSettings) {
    CGLRack* rack = RackWithLoads("R1");
    CPtrList flat{10}, grouped{10};
    rack->BuildParameterList(&flat);
    const std::vector<std::string> tail = {
        "Length", "Height", "Width", "Barrier", "ReverseCellOrder", "RackSeparation", "RackBarDiameter", "RackCount",
        "Rack1stLevelHeight", "RackInputPosition", "SpanCount", "SpanCellCount", "LevelCount", "BayCount", "Bank",
        "StartBayNumber", "StockKubun", "AutoPalletGeneration", "MaxOfAccess", "Floor"};
    const auto names = ParameterNames(&flat);
    ASSERT_GE(names.size(), tail.size());
    // Only the end of the list is compared, so entries ahead of the rack's own may change without
    // failing this test. Order within the tail matters.
    EXPECT_EQ(std::vector<std::string>(names.end() - std::ptrdiff_t(tail.size()), names.end()), tail);
    // rfind with position 0 can match only at the start, which makes this a prefix test: Color3
    // must not begin any name.
    for (const auto& name : names) EXPECT_EQ(name.rfind("Color3", 0), std::string::npos) << name;
    // Setting the bay count by name stores the count only.
    const int rebuilds = rack->GetRebuildCount();
    EXPECT_TRUE(FindParameter(&flat, "BayCount")->SetValueFromText(rack, "7", ""));
    EXPECT_EQ(rack->GetBayCount(), 7);
    // Setting a count by name must not rebuild the rack, so until the settings are applied its
    // count can differ from its built cells.
    EXPECT_EQ(rack->GetRebuildCount(), rebuilds);

    rack->BuildGroupedParameterList(&grouped);
    const auto groups = ParameterNames(&grouped);
    for (const char* gone : {"Speed", "BarCode", "Layer"})
        EXPECT_EQ(std::count(groups.begin(), groups.end(), gone), 0) << gone;
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[0], "Dimention");
    EXPECT_EQ(groups[1], "Dimention-RackCell");
    // Group names are lookup keys and must match letter for letter, "Dimention" included. The bar
    // diameter is "BarDiameter" here but "RackBarDiameter" in the flat list.
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Dimention"))),
              (std::vector<std::string>{"RackSeparation", "BarDiameter", "Rack1stLevelHeight", "RackInputPosition"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Dimention-RackCell"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Location"))),
              (std::vector<std::string>{"SpanCount", "SpanCellCount", "LevelCount", "BayCount"}));
    auto form = std::find(groups.begin(), groups.end(), "Form");
    ASSERT_NE(form, groups.end());
    // Checked before the next entry is read, since Form could be the last group.
    ASSERT_NE(form + 1, groups.end());
    EXPECT_EQ(*(form + 1), "Form2");
    EXPECT_EQ(std::vector<std::string>(groups.end() - 5, groups.end()),
              (std::vector<std::string>{"Barrier", "PalletVisible", "DisableMaxLevel", "ReverseCellOrder",
                                        "ForkAccessLimit"}));
    // Parameters found in a list belong to it, so this comes after their last use.
    DeleteParameterList(&flat);
    DeleteParameterList(&grouped);
}

TEST_F(RackSheetTest, ARackAndItsStockOnTheSecondFloorStayThereThroughTheirParameterTexts) {
    CGLRack* rack = RackWithLoads("R1");
    // The casts give both elements one type, which a braced list in a range-for needs.
    for (CGLElement* e : {static_cast<CGLElement*>(rack), static_cast<CGLElement*>(stock)}) {
        SCOPED_TRACE(e->GetName().c_str());
        e->SetFloor(1);
        CPtrList flat{10};
        e->BuildParameterList(&flat);
        CGLElementParamProperty* floor = FindParameter(&flat, "Floor");
        ASSERT_NE(floor, nullptr);
        const CString text = floor->GetValueText(e, -1);
        EXPECT_EQ(text, "2");  // counted from 1
        // Moved away first, so that the floor checked below can only have come from the text. An
        // offset applied in just one direction would shift the floor at every round trip: 1 is
        // written as "2" and must be read back as 1.
        e->SetFloor(0);
        EXPECT_TRUE(floor->SetValueFromText(e, text, ""));
        EXPECT_EQ(e->GetFloor(), 1);
        DeleteParameterList(&flat);
    }
}

TEST_F(RackSheetTest, TheRackSectionOfTheSettingsFileHoldsTheRacksDefaults) {
    CGLRack* rack = RackWithLoads("R1");
    // Colours are written as whole numbers out of 255 with the fraction cut off: 0.3 gives 76.5
    // and is stored as 76, and 0.9 is stored as 229.
    rack->SetColor2(0.3f, 0.6f, 0.9f);
    rack->SetLampMode(2);
    rack->SetBarrier(0);
    rack->SyncDefaultParameters(1);
    std::ifstream in(GetDefaultParametersPath().str());
    ASSERT_TRUE(in) << GetDefaultParametersPath().str();
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    const size_t section = file.find("[Rack]");
    ASSERT_NE(section, std::string::npos) << file;
    for (const char* line : {"Barrier=FALSE", "Color_2_Red=76", "Color_2_Green=153", "Color_2_Blue=229", "Form_2=3",
                             "Form_1=1", "PalletVisible=TRUE", "ReverseCellOrder=FALSE"})
        EXPECT_NE(file.find(line, section), std::string::npos) << line;

    // A new rack reads them; holding Ctrl keeps the built-in defaults.
    auto* read = new CGLRack;
    doc.AddElement(read, TRUE);
    EXPECT_EQ(read->GetBarrier(), 0);
    EXPECT_EQ(read->GetLampMode(), 2);
    // The colour comes back as 229 / 255, about 0.898, and not as the 0.9 that was set.
    EXPECT_NEAR(read->GetColor2Blue(), 229.0f / 255.0f, 1e-4f);
    // Held only while the constructor runs, which is where the defaults are read. Adding the rack
    // to the document afterwards, with the key released, must not bring the file's values in.
    host.SetKeyHeld(UiKey::Control, true);
    auto* plain = new CGLRack;
    host.SetKeyHeld(UiKey::Control, false);
    doc.AddElement(plain, TRUE);
    EXPECT_EQ(plain->GetBarrier(), 1);
    EXPECT_EQ(plain->GetLampMode(), 0);
}

TEST_F(RackSheetTest, CopyingARackByItselfIsRefusedWithAMessage) {
    CGLRack* rack = RackWithLoads("R1");
    CGLRack other;
    rack->Copy(&other);
    // CreateInstance announces itself as Create() in its message and returns null, so a caller has
    // to check the result.
    EXPECT_EQ(rack->CreateInstance(), nullptr);
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, CString("CGLRack::Copy() not implemented!"));
    EXPECT_EQ(host.MessageBoxes()[1].text, CString("CGLRack::Create() not implemented!"));
}

} // namespace
