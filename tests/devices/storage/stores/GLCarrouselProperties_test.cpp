// The carrousel's settings: its sheet and what applying it rebuilds, the "Carrousel" section of the
// settings file, the grouped parameter list, its context menu and the arrow display command.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Each test makes its carrousel in the fixture's document, changes its settings by one route (the
// sheet, the settings file, the parameter list or the menu command) and reads the result back
// through the carrousel's getters. Strata, levels and arrows are checked together, because a new
// stratum count has to reach all of them.
class CarrouselSheetTest : public StockLocationFixture {
protected:
    // Sets nothing after construction, so a test sees exactly the settings the constructor chose.
    // The name parameter lets one test keep several carrousels in the document under different
    // names.
    CGLCarrousel* Carrousel(const char* name = "ROTATE_RACK_S") {
        auto* c = new CGLCarrousel(0.0f, 0.0f, 0.0f, name, 80, &doc, nullptr);
        doc.AddElement(c, TRUE);
        return c;
    }
    // Reads the whole file at once. A file that cannot be opened gives an empty string, so the
    // search for the section then fails and the test stops there.
    static std::string SettingsFile() {
        std::ifstream in(GetDefaultParametersPath().str());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(CarrouselSheetTest, TheSheetShowsTheCarrouselsRowsAndApplyingItBuildsTheStrata) {
    // The unit codes come before the sheet is opened, since the numbers expected below are in
    // these units: a width of 4 m reads 4000.
    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    CGLCarrousel* c = Carrousel();
    ASSERT_EQ(c->EditProperties(), 1);
    CGeneralDialog* sheet = c->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Carrousel Parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Carrousel"));
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 30.0f);            // 0.5 m/s in m/min
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 4000.0f);  // the width in mm
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[8], 100.0f);   // the stratum plate
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[3], CString("分段数"));
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[4], CString("段内层数"));
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[3], CString("旋转方向"));
    EXPECT_TRUE(host.MessageBoxes().empty());  // every label was found
    // Asking again while the sheet exists succeeds and keeps the same sheet instead of making a
    // second one.
    ASSERT_EQ(c->EditProperties(), 1);
    EXPECT_EQ(c->GetPropertySheet(), sheet);

    // Stratum 1 turned a little: the new strata take its phase, each with its own arrows.
    c->AdvanceStratum(0.3f, 1);
    // The cases run in order on one carrousel, each starting from the strata the last one left: 0
    // is raised to 1, then the count grows to 2 and 3 and shrinks back to 1.
    const struct {
        int strata;
        int expected;
    } cases[] = {{0, 1}, {2, 2}, {3, 3}, {1, 1}};
    for (const auto& t : cases) {
        sheet->m_parameterPage.m_nParam[3] = t.strata;
        EXPECT_EQ(sheet->OnApplyButton(), 1);
        EXPECT_EQ(c->GetStratumCount(), t.expected) << t.strata;
        // Four levels to a stratum by default, so 3 strata give 12 levels.
        EXPECT_EQ(c->GetLevelCount(), 4 * t.expected);
        EXPECT_EQ(c->GetStratumTableSize(), t.expected);
        EXPECT_EQ(c->GetInArrowCount(), t.expected);
        EXPECT_EQ(c->GetOutArrowCount(), t.expected);
        for (int stratum = 1; stratum <= t.expected; ++stratum) {
            EXPECT_NEAR(c->GetSpanPosition(1, stratum), 0.3f, 1e-5f) << stratum;
            // The last span shows that the pitch of 1.25 is kept as well as the phase: 0.3 + 19 *
            // 1.25 = 24.05, still short of the loop's end at 25, so nothing wraps.
            EXPECT_NEAR(c->GetSpanPosition(20, stratum), 0.3f + 19.0f * 1.25f, 1e-4f) << stratum;
            ASSERT_TRUE(c->GetInArrow(stratum) && c->GetOutArrow(stratum));
            EXPECT_TRUE(doc.GetModelList().Find(c->GetOutArrow(stratum)));
        }
    }
    // The arrows of removed strata left the document: two strata's worth remain.
    int arrows = 0;
    // Counts in the document's own list, not in the carrousel's tables, so an arrow dropped from a
    // table but left in the document would show. The last case leaves one stratum, with one
    // in-arrow and one out-arrow.
    for (CObject* o : doc.GetModelList()) arrows += DynamicDownCast<CGLEditLocationArrow>(o) ? 1 : 0;
    EXPECT_EQ(arrows, 2);
    c->DestroyProperties();
}

TEST_F(CarrouselSheetTest, TheCarrouselSectionHoldsItsDefaults) {
    CGLCarrousel* c = Carrousel();
    c->SetSpeed(0.25f);
    c->SetWidth(5.0f);
    c->SetStratumCount(2);
    c->SetColor3(0.2f, 0.4f, 0.6f);
    c->SetArrowVisible(1);
    c->SyncDefaultParameters(1);
    const std::string file = SettingsFile();
    const size_t section = file.find("[Carrousel]");
    ASSERT_NE(section, std::string::npos) << file;
    // Speed is written per minute (0.25 * 60 = 15) and a colour part as 0 to 255 (0.2 * 255 = 51),
    // while the width stays 5. Lines the test never set, such as SpanCount=20, must be there too.
    // The search starts at the section's heading, so a match in an earlier section does not count.
    for (const char* line : {"Speed=15.000000", "Width=5.000000", "Rack1stLevelHeight=0.050000", "SpanCount=20",
                             "StratumCount=2", "HAcceleration=0.400000", "Color_3_Red=51", "Color_3_Blue=153",
                             "PalletVisible=TRUE", "Arrow=TRUE", "ReverseCellOrder=FALSE", "AutoArrow=TRUE"})
        EXPECT_NE(file.find(line, section), std::string::npos) << line;

    // A new carrousel takes them; with Ctrl held it keeps the built-in defaults.
    CGLCarrousel* read = Carrousel("ROTATE_RACK_R");
    EXPECT_FLOAT_EQ(read->GetSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(read->GetWidth(), 5.0f);
    // Two strata of four levels. The arrows counted next exist without any call to apply the
    // settings, so construction alone has to build the strata.
    EXPECT_EQ(read->GetLevelCount(), 8);
    EXPECT_EQ(read->GetInArrowCount(), 2);
    EXPECT_EQ(read->GetArrowVisible(), 1);
    // The key is held only while the carrousel is made, which is when the defaults are chosen.
    host.SetKeyHeld(UiKey::Control, true);
    CGLCarrousel* plain = Carrousel("ROTATE_RACK_P");
    host.SetKeyHeld(UiKey::Control, false);
    EXPECT_FLOAT_EQ(plain->GetSpeed(), 0.5f);
    EXPECT_EQ(plain->GetStratumCount(), 1);
    EXPECT_EQ(plain->GetArrowVisible(), 0);
    // Its location-master lines give location type 1.
    EXPECT_EQ(plain->GetLocationMasterValue1(), 1);
    EXPECT_EQ(read->GetLocationMasterValue1(), 1);
}

TEST_F(CarrouselSheetTest, TheGroupedParameterListNamesTheCarrouselsSettings) {
    CGLCarrousel* c = Carrousel();
    CPtrList grouped{10};
    c->BuildGroupedParameterList(&grouped);
    const struct {
        const char* group;
        // Width stands in two groups, so a member is looked up inside its own group's list. The
        // group names are lookup keys and must match letter for letter.
        std::vector<const char*> members;
    } groups[] = {
        {"Dimention", {"Width", "BarDiameter", "Rack1stLevelHeight", "SpanPartition", "StratumPartition"}},
        {"Dimention-RackCell", {"Length", "Height", "Width"}},
        {"Location", {"SpanCount", "SpanCellCount", "StratumCount", "StratumLevelCount"}},
    };
    for (const auto& g : groups) {
        CPtrList* members = GetGroupMembers(FindParameter(&grouped, g.group));
        ASSERT_TRUE(members) << g.group;
        for (const char* name : g.members) EXPECT_TRUE(FindParameter(members, name)) << g.group << " " << name;
    }
    // These settings belong to no group and are found in the outer list itself.
    for (const char* name : {"PalletVisible", "Arrow", "ReverseCellOrder", "AutoArrow"})
        EXPECT_TRUE(FindParameter(&grouped, name)) << name;
    for (const char* name : {"BarCode", "Visible", "Form", "Layer"}) EXPECT_FALSE(FindParameter(&grouped, name)) << name;
    // The dimension group leads, its cell group right after it.
    auto* first = static_cast<CGLElementParamProperty*>(grouped.GetHead());
    EXPECT_EQ(first->GetName(), CString("Dimention"));
    auto* second = static_cast<CGLElementParamProperty*>(grouped.GetAt(grouped.FindIndex(1)));
    EXPECT_EQ(second->GetName(), CString("Dimention-RackCell"));
    // Setting the stratum count through the list and finishing the load builds the stratum.
    CGLElementParamProperty* strata = FindParameter(GetGroupMembers(FindParameter(&grouped, "Location")), "StratumCount");
    ASSERT_TRUE(strata);
    strata->SetValueFromText(c, "2", "");
    // The text only sets the count; the arrows and levels are checked after this call, which
    // brings them into line with it.
    c->OnParametersLoaded();
    EXPECT_EQ(c->GetInArrowCount(), 2);
    EXPECT_EQ(c->GetLevelCount(), 8);
    DeleteParameterList(&grouped);
}

TEST_F(CarrouselSheetTest, TheMenuCommandShowsAndHidesTheArrows) {
    CGLCarrousel* c = Carrousel();
    const MenuItem popup = LoadElementPopup(106);
    // Stops the test before items[10] is read from a shorter menu.
    ASSERT_EQ(popup.items.size(), 11u);
    EXPECT_EQ(popup.items[0].id, 32778u);
    EXPECT_EQ(popup.items[10].id, 33650u);
    EXPECT_EQ(popup.items[10].text, CString("箭头的显示/不显示"));
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // Nothing is selected yet, and the command is enabled all the same.
    EXPECT_TRUE(commands.Update(33650).m_bEnabled);
    doc.SelectElement(c);
    // The flag starts at 0 and each run flips it. The odd number of runs leaves it at 1, which the
    // last check relies on.
    for (int expected : {1, 0, 1}) {
        ASSERT_TRUE(commands.Execute(33650));
        EXPECT_EQ(c->GetArrowVisible(), expected);
    }
    // Another element under the mouse: nothing changes.
    doc.ClearSelection();
    doc.SelectElement(stock);
    // The command still counts as carried out although the selected element is no carrousel; only
    // the flag shows that nothing happened.
    EXPECT_TRUE(commands.Execute(33650));
    EXPECT_EQ(c->GetArrowVisible(), 1);
}

} // namespace
