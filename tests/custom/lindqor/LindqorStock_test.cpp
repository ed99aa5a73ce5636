// The forklift rack stock: the location order and store, geometry and the forklift's aisle points
// in any placement, the flow-rack lanes through the sheet and the parameter file, the record, the
// parameter lists, the "Shelf" defaults, the obstacle and the drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TopDownGlView.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "worker/motion/RoutePlanner.h"

namespace {

// Bank, bay and level count from 1. The defaulted comparison matches member by member, which lets
// one EXPECT_EQ check a whole location.
struct Location {
    int bank, bay, level;
    bool operator==(const Location&) const = default;
};

// GoogleTest finds this by argument-dependent lookup because it sits in the same namespace as
// Location; a failed comparison then prints "(1, 7, 3)" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Location& l) {
    return os << "(" << l.bank << ", " << l.bay << ", " << l.level << ")";
}

// Reads the numbers the element itself carries, not the stock's table. Tests that need both sides
// to agree also compare GetLocationEntry with the element.
Location Where(CGLElement* e) { return {e->GetBank(), e->GetBay(), e->GetLevel()}; }

// Each test gets a fresh document with one floor, a headless host in place of real dialogs, and a
// scratch folder. The stock's constructor looks at the Ctrl key to choose its defaults, so the
// fixture's constructor sets the key before a test can create a stock.
class LindqorStockTest : public ::testing::Test {
protected:
    LindqorStockTest() {
        host.SetKeyHeld(UiKey::Control, true);  // built-in defaults unless a test asks
        doc.SetFloorCount(1);
    }
    // Closing the document in the destructor body runs before the members are destroyed, so the
    // scoped host is still installed while the elements go.
    ~LindqorStockTest() override { doc.OnCloseDocument(); }

    // Name, position and turn are set before the stock joins the document, so it enters the model
    // already placed. With turn 0 the position is the corner the racks grow from, towards +x and
    // +z, not the centre of the footprint.
    CLindqorStock* AddStock(const char* name, float x = 0.0f, float turn = 0.0f) {
        auto* s = new CLindqorStock;
        s->SetDeviceNameEx(name, FALSE);
        s->SetPosition(x, 0.0f, 0.0f);
        s->SetYRotation(turn);
        s->SetDocument(&doc);
        doc.AddElement(s, TRUE);
        return s;
    }
    CGLElement* Box() { return doc.CreateBox(); }
    // Counts conveyors in the whole model, not those of one stock: two flow racks of default size
    // give 72. A lane left behind by its stock would be counted as well, which is how the tests
    // notice orphans.
    int CountLanes() {
        int lanes = 0;
        for (CObject* o : doc.GetModelList())
            if (o->IsKindOf(RUNTIME_CLASS(CGLConveyer))) ++lanes;
        return lanes;
    }
    // Applies the form through the stock's sheet.
    void ApplyForm(CLindqorStock* s, int form) {
        // A fatal assertion leaves only this helper; the calling test carries on. The checks that
        // follow a call therefore have to fail by themselves if the form was not applied.
        ASSERT_EQ(s->EditProperties(), 1);
        CGeneralDialog* sheet = s->GetPropertySheet();
        sheet->m_colorFormPage.m_nForm[1] = form;
        EXPECT_EQ(sheet->OnApplyButton(), 1);
        s->DestroyProperties();
    }

    // The declaration order matters: the host must exist before the scope that installs it, and
    // the document comes last so that it is destroyed first, with host and scratch folder still
    // there.
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
};

// ---- Locations -----------------------------------------------------------------------------------

TEST_F(LindqorStockTest, LocationsAreHandedOutLevelByLevelFromTheCursorAndWrapOnce) {
    CLindqorStock* s = AddStock("SHELF_00001");
    // 1 rack x 12 bays x 3 levels, the 12 bays being 3 spans of 4 cells.
    ASSERT_EQ(s->GetLocationCount(), 36);
    std::vector<CGLElement*> stored;
    // The first entry names its type so that the list's element type can be deduced; the others
    // follow it. The level runs fastest: after (1, 1, 3) comes bay 2 at level 1.
    for (const Location& expected : {Location{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}}) {
        CGLElement* box = Box();
        ASSERT_TRUE(s->AcceptLoad(box));
        EXPECT_EQ(Where(box), expected);
        EXPECT_EQ(box->GetParent(), s);
        EXPECT_EQ(s->GetLocationEntry(expected.bank, expected.bay, expected.level), box);
        stored.push_back(box);
    }
    EXPECT_EQ(s->GetFirstStoredLoad(), stored[0]);

    // (1, 1, 2) emptied, the cursor at index 20: the search goes on to the end before it wraps.
    EXPECT_EQ(s->TakeLoadAt(1, 1, 2), stored[1]);
    EXPECT_EQ(s->GetLocationEntry(1, 1, 2), nullptr);
    // With three levels per bay, index 20 is bay 20 / 3 + 1 = 7 and level 20 % 3 + 1 = 3, hence
    // (1, 7, 3) below. Index 1, just emptied, lies behind the cursor.
    s->SetSearchCursor(20);
    CGLElement* box = Box();
    ASSERT_TRUE(s->AcceptLoad(box));
    EXPECT_EQ(Where(box), (Location{1, 7, 3}));
    // Fills indexes 21 to 35, so the next load can only be placed by wrapping to the start. There
    // index 0 is taken and index 1, which is (1, 1, 2), is the first free one.
    for (int i = 21; i < 36; ++i) ASSERT_TRUE(s->AcceptLoad(Box())) << i;
    box = Box();
    ASSERT_TRUE(s->AcceptLoad(box));
    EXPECT_EQ(Where(box), (Location{1, 1, 2}));
    // Indexes 2 and 3 are still held from the start, so the search steps over them and continues
    // at 4. After index 19 all 36 locations are taken.
    for (int i = 4; i < 20; ++i) {
        ASSERT_TRUE(s->AcceptLoad(box = Box())) << i;
        EXPECT_EQ(s->GetLocationIndex(box->GetBank(), box->GetBay(), box->GetLevel()), i);
    }

    // Full: refused, the outputs untouched.
    CGLElement* refused = Box();
    EXPECT_FALSE(s->AcceptLoad(refused));
    EXPECT_EQ(refused->GetParent(), nullptr);
    // The value -5 cannot be a real location number, so a write by the failing search would show.
    int bank = -5, bay = -5, level = -5;
    EXPECT_EQ(s->FindFreeLocation(&bank, &bay, &level), 0);
    EXPECT_EQ(bank, -5);
}

// A stock taken out of the model takes what it holds along.
TEST_F(LindqorStockTest, ARemovedStockTakesItsContentsOutOfTheModel) {
    CLindqorStock* s = AddStock("SHELF_00001");
    // Names are kept rather than pointers, so that the checks after the removal don't touch an
    // element that may be gone.
    std::vector<CString> names;
    for (int i = 0; i < 3; ++i) {
        CGLElement* box = Box();
        ASSERT_TRUE(s->AcceptLoad(box));
        names.push_back(box->GetName());
    }
    doc.RemoveElement(s, 0);
    EXPECT_EQ(doc.FindElementByName("SHELF_00001"), nullptr);
    for (const CString& name : names) EXPECT_EQ(doc.FindElementByName(name), nullptr) << name.c_str();
}

TEST_F(LindqorStockTest, StoringAtAnElementsOwnNumbersAndTakingItBack) {
    CLindqorStock* s = AddStock("SHELF_00001");
    CGLElement* first = Box();
    // StoreLoad takes the location from the element's own numbers, unlike AcceptLoad, which
    // searches for a free one and writes its numbers into the element.
    first->SetBankBayLevel(1, 5, 2);
    EXPECT_EQ(s->StoreLoad(first), 1);
    EXPECT_EQ(s->GetLocationEntry(1, 5, 2), first);

    const struct {
        const char* what;
        // One occupied location and three outside the ranges of a default stock: bays start at 1,
        // there is a single bank, and levels end at 3. A refusal must leave the element without a
        // parent and the load count at 1.
        Location at;
    } refused[] = {{"taken", {1, 5, 2}}, {"bay 0", {1, 0, 2}}, {"second bank", {2, 1, 1}}, {"level 4", {1, 1, 4}}};
    for (const auto& r : refused) {
        CGLElement* box = Box();
        box->SetBankBayLevel(r.at.bank, r.at.bay, r.at.level);
        EXPECT_EQ(s->StoreLoad(box), 0) << r.what;
        EXPECT_EQ(box->GetParent(), nullptr) << r.what;
    }
    EXPECT_EQ(s->GetLoadCount(), 1);

    // Found only under its own numbers; its entry goes with it.
    EXPECT_EQ(s->TakeLoadAt(1, 5, 1), nullptr);
    EXPECT_EQ(s->TakeLoadAt(1, 5, 2), first);
    EXPECT_EQ(s->GetLocationEntry(1, 5, 2), nullptr);
    EXPECT_EQ(s->GetFirstStoredLoad(), nullptr);

    // An element forgotten by reference frees its location, whatever numbers it carries by then.
    CGLElement* second = Box();
    ASSERT_TRUE(s->AcceptLoad(second));
    // Level 9 does not exist in this stock, so a lookup by the element's current numbers would
    // miss the entry. RemoveReference has to find the element by its pointer, or the table would
    // keep pointing at it.
    second->SetBankBayLevel(1, 9, 9);
    s->RemoveReference(second);
    EXPECT_EQ(s->GetLoadCount(), 0);
    EXPECT_EQ(s->GetLocationEntry(1, 1, 1), nullptr);

    // Without power the stock takes no load and reports no entry space. With power the space
    // equals the stock's full length, 13.25, and a null first argument gives 0 even then.
    s->SetPower(0);
    EXPECT_FALSE(s->AcceptLoad(Box()));
    EXPECT_FLOAT_EQ(s->GetEntrySpace(s, nullptr), 0.0f);
    s->SetPower(1);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(s, nullptr), 13.25f);
    EXPECT_FLOAT_EQ(s->GetEntrySpace(nullptr, nullptr), 0.0f);
}

// ---- Geometry and the forklift's points ----------------------------------------------------------

TEST_F(LindqorStockTest, DefaultGeometry) {
    CLindqorStock* s = AddStock("SHELF_00001");
    // 12 bays x 1.1 plus one bar diameter of 0.05 makes 13.25. The height is that of the top
    // level: 0.275 for the first, then 1.15 (cell height plus bar) for each further one, 0.275 + 2
    // x 1.15 = 2.575.
    EXPECT_FLOAT_EQ(s->GetLength(), 13.25f);
    EXPECT_FLOAT_EQ(s->GetWidth(), 1.1f);
    EXPECT_FLOAT_EQ(s->GetHeight(), 2.575f);
    ASSERT_EQ(s->GetLevelHeights().GetSize(), 3);
    const float heights[] = {0.275f, 1.425f, 2.575f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s->GetLevelHeights()[i], heights[i], 1e-6) << i;
    // A span is 4 cells of 1.1; the bar diameter is not part of it.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s->GetSpanLengths()[i], 4.4f, 1e-6) << i;
    // The nearer aisle end is chosen by comparing z with the middle of the bays, 12 x 1.1 / 2 =
    // 6.6. Both ends lie one cell length outside the rack: at -1.1 and at 13.2 + 1.1 = 14.3.
    // Positions beyond the rack get the end on their side.
    EXPECT_FLOAT_EQ(s->GetAisleEndZ(6.59f), -1.1f);
    EXPECT_FLOAT_EQ(s->GetAisleEndZ(6.61f), 14.3f);
    EXPECT_FLOAT_EQ(s->GetAisleEndZ(-5.0f), -1.1f);
    EXPECT_FLOAT_EQ(s->GetAisleEndZ(20.0f), 14.3f);
    // From the rack's centre to the aisle's centre: half a rack width, 0.55, plus half the
    // separation, 1.1. The sign is opposite for bank 2 because its aisle lies on the side of
    // smaller x.
    EXPECT_FLOAT_EQ(s->GetAisleOffset(1), 1.65f);
    EXPECT_FLOAT_EQ(s->GetAisleOffset(2), -1.65f);
    float x = 0, y = 0, z = 0;
    s->GetPosition(&x, &y, &z);
    // The stock was placed at (0, 0), yet the position read back is the centre of the footprint:
    // half the width, and half of the 13.2 covered by bays, without the bar diameter.
    EXPECT_NEAR(x, 0.55f, 1e-5);
    EXPECT_NEAR(z, 6.6f, 1e-5);
    // Gives the centre of the cell in x and z and the level's height in y. Bay 3 is centred at (3
    // - 0.5) x 1.1 = 2.75, and level 2 stands at 0.275 + 1.15 = 1.425.
    EXPECT_EQ(s->SetLocationLoad(1, 3, 2, &x, &y, &z), 1);
    EXPECT_NEAR(x, 0.55f, 1e-5);
    EXPECT_NEAR(y, 1.425f, 1e-5);
    EXPECT_NEAR(z, 2.75f, 1e-5);
}

// A length of exactly 0 stays as it is, whereas negative sizes return to their defaults. Counts
// below 1 become 1, not the default 3, and the bays per rack are derived from the corrected span
// count: 1 x 4 = 4.
TEST_F(LindqorStockTest, ValidationReplacesOnlyNegativeSizesAndEmptyCounts) {
    CLindqorStock* s = AddStock("SHELF_00001");
    s->SetCellLength(0.0f);
    s->SetCellWidth(-1.0f);
    s->SetRackSeparation(-3.0f);
    s->SetBarDiameter(-0.1f);
    s->SetSpanCount(0);
    s->SetLevelCount(-2);
    s->SetRackCount(0.0f);
    s->Validate();
    EXPECT_FLOAT_EQ(s->GetCellLength(), 0.0f);
    EXPECT_FLOAT_EQ(s->GetCellWidth(), 1.1f);
    EXPECT_FLOAT_EQ(s->GetRackSeparation(), 2.2f);
    EXPECT_FLOAT_EQ(s->GetBarDiameter(), 0.05f);
    EXPECT_EQ(s->GetSpanCount(), 1);
    EXPECT_EQ(s->GetLevelCount(), 1);
    EXPECT_FLOAT_EQ(s->GetRackCount(), 1.0f);
    EXPECT_EQ(s->GetBaysPerRack(), 4);
}

using Route = CLindqorStock::RouteList;

// The size is asserted first because the loop indexes both lists by the route's length; with a
// shorter expected list it would read past the end.
void ExpectRoute(const Route& route, const std::vector<std::pair<double, double>>& expected, const char* what) {
    ASSERT_EQ(route.size(), expected.size()) << what;
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(route[i].x, expected[i].first, 1e-4) << what << " point " << i;
        EXPECT_NEAR(route[i].z, expected[i].second, 1e-4) << what << " point " << i;
    }
}

TEST_F(LindqorStockTest, AisleRoutesFollowTheStockWhereverItStands) {
    // The stock at the origin; the same moved by 20 in x; the same turned half round (its stock
    // frame then runs along -x and -z of the model).
    const struct {
        const char* what;
        float x, turn;
        // A half turn about the vertical axis negates both x and z, so two signs and an offset
        // describe each of the three placements.
        float sx, sz;  // model = (sx * local x + x, sz * local z)
    } placements[] = {{"origin", 0.0f, 0.0f, 1.0f, 1.0f}, {"moved", 20.0f, 0.0f, 1.0f, 1.0f},
                      {"turned", 0.0f, 180.0f, -1.0f, -1.0f}};
    int n = 0;
    for (const auto& p : placements) {
        // The stocks of earlier rounds stay in the document, so each round needs its own name.
        const CString name = CString("SHELF_") + CString(std::to_string(++n).c_str());
        CLindqorStock* s = AddStock(name.c_str(), p.x, p.turn);
        auto model = [&](double lx, double lz) { return std::pair<double, double>{p.sx * lx + p.x, p.sz * lz}; };
        const auto forklift = model(-3.0, 5.0);
        Route route;
        s->BuildAisleRoute(float(forklift.first), float(forklift.second), 1, 3, route);
        // The forklift at local z 5 is below the middle, 6.6, so it goes round the near end: along
        // its own x to z -1.1, across to the aisle's centre line at 1.1 + 1.1 = 2.2, then in to
        // bay 3. For the stock moved by 20 the points are (17, -1.1), (22.2, -1.1) and (22.2,
        // 2.75).
        ExpectRoute(route, {model(-3.0, -1.1), model(2.2, -1.1), model(2.2, 2.75)}, p.what);
        route.clear();
        const auto inAisle = model(2.5, 9.0);
        s->BuildAisleRoute(float(inAisle.first), float(inAisle.second), 1, 3, route);
        // Already between the racks at local x 2.5, the forklift needs no way round the end: the
        // single point is on the centre line, level with the bay.
        ExpectRoute(route, {model(2.2, 2.75)}, p.what);

        // Entry: from the aisle end for a forklift short of the aisle's centre line, else level
        // with the bay.
        float x = 0, z = 0;
        s->GetAisleEntryPoint(float(forklift.first), float(forklift.second), 1, 3, &x, &z);
        EXPECT_NEAR(x, model(2.2, -1.1).first, 1e-4) << p.what;
        EXPECT_NEAR(z, model(2.2, -1.1).second, 1e-4) << p.what;
        const auto beyond = model(5.0, 9.0);
        s->GetAisleEntryPoint(float(beyond.first), float(beyond.second), 1, 3, &x, &z);
        EXPECT_NEAR(x, model(2.2, 2.75).first, 1e-4) << p.what;
        EXPECT_NEAR(z, model(2.2, 2.75).second, 1e-4) << p.what;

        // Exit: by the aisle end towards a target within the first rack's depth, else level with
        // the bay.
        const auto at = model(2.2, 9.0);
        auto target = model(-3.0, 0.0);
        // The target is passed in and replaced by the exit point, so it has to be set again before
        // the second call. The aisle end follows from where the forklift stands: its z of 9 gives
        // 14.3, while the target's z of 0 would have given -1.1.
        float tx = float(target.first), tz = float(target.second);
        s->GetAisleExitPoint(float(at.first), float(at.second), &tx, &tz, 3);
        EXPECT_NEAR(tx, model(2.2, 14.3).first, 1e-4) << p.what;
        EXPECT_NEAR(tz, model(2.2, 14.3).second, 1e-4) << p.what;
        target = model(6.0, 0.0);
        tx = float(target.first), tz = float(target.second);
        s->GetAisleExitPoint(float(at.first), float(at.second), &tx, &tz, 3);
        EXPECT_NEAR(tx, model(2.2, 2.75).first, 1e-4) << p.what;
        EXPECT_NEAR(tz, model(2.2, 2.75).second, 1e-4) << p.what;
    }
}

TEST_F(LindqorStockTest, BanksBeyondTheFirstAisle) {
    CLindqorStock* s = AddStock("SHELF_00001");
    s->SetRackCount(4.0f);
    s->Validate();
    // The table is rebuilt after the rack count has changed and been validated: 4 racks x 12 bays
    // x 3 levels make 144 locations.
    s->RebuildLocationArray();
    EXPECT_EQ(s->GetLocationCount(), 144);
    // Rack centres and aisle edges: 1 | aisle | 2 3 | aisle | 4.
    const float centres[] = {0.55f, 3.85f, 4.95f, 8.25f};
    const float edges[] = {1.1f, 1.1f, 5.5f, 5.5f};
    for (int b = 1; b <= 4; ++b) {
        EXPECT_NEAR(s->GetRackCentreX(b), centres[b - 1], 1e-5) << b;
        EXPECT_NEAR(s->GetAisleEdgeX(b), edges[b - 1], 1e-5) << b;
        // Centre plus offset must land on the same line as edge plus half the separation. Banks 3
        // and 4 share one aisle: 4.95 + 1.65 and 8.25 - 1.65 are both 6.6.
        EXPECT_NEAR(s->GetRackCentreX(b) + s->GetAisleOffset(b), s->GetAisleEdgeX(b) + 1.1f, 1e-5) << b;
    }
    int bank = 0, bay = 0, level = 0;
    // Encoding and decoding must be inverse for a bank other than the first, where a wrong stride
    // would show.
    s->DecodeLocationIndex(s->GetLocationIndex(3, 7, 2), &bank, &bay, &level);
    EXPECT_EQ((Location{bank, bay, level}), (Location{3, 7, 2}));
    Route route;
    // At z 20 the forklift is already past the far end at 14.3, so the route has no first leg out
    // of the rack's depth. It goes straight to the aisle end and then to bay 2, centred at 1.5 x
    // 1.1 = 1.65.
    s->BuildAisleRoute(4.95f, 20.0f, 4, 2, route);  // behind rack 3, beyond the rack end
    ExpectRoute(route, {{6.6, 14.3}, {6.6, 1.65}}, "bank 4");
}

TEST_F(LindqorStockTest, TheFootprintIsAnObstacleOnItsFloorUnderItsName) {
    AddStock("SHELF_00001", 20.0f);
    doc.RegisterRouteObstacles();
    CRoutePlanner* planner = GetFloorPlanner(&doc, 0);
    ASSERT_NE(planner, nullptr);
    EXPECT_EQ(planner->GetObstacleCount(), 1);
    // The planner walks around it: a straight way across the footprint is not taken.
    CGotoAction::Route way;
    // The stock covers x from 20 to 21.1, and the line from 19 to 22 at z 6.6 cuts through the
    // middle of it. A way of one point would lead straight to the target.
    planner->PlanRoute(19.0f, 6.6f, 22.0f, 6.6f, way);
    EXPECT_GT(way.size(), 1u);
}

// ---- Sheet and step ------------------------------------------------------------------------------

TEST_F(LindqorStockTest, TheSheetShowsTheStocksRowsAndAppliesTheGeometry) {
    CLindqorStock* s = AddStock("SHELF_00001");
    ASSERT_EQ(s->EditProperties(), 1);
    CGeneralDialog* sheet = s->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "stock parameters");
    const char* dimensions[] = {"货格长度", "货格高度", "货格宽度", "", "柱子的直径", "第1层货架的高度"};
    // Rows in the sheet's arrays count from 1, the expected labels from 0. Row 4 is expected to
    // have an empty label.
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row - 1]) << row;
    const char* parameters[] = {"档数", "档中的格数", "层数"};
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[row], parameters[row - 1]) << row;
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(sheet->m_colorFormPage.m_formItems.GetCount(), 3);
    EXPECT_TRUE(host.MessageBoxes().empty()) << "every label was found";
    // Two spans of 4 cells give 8 bays, and with 5 levels 40 locations. Applying must also renew
    // the derived sizes: the length becomes 8 x 1.1 + 0.05 = 8.85.
    sheet->m_parameterPage.m_nParam[1] = 2;  // spans
    sheet->m_parameterPage.m_nParam[3] = 5;  // levels
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(s->GetBaysPerRack(), 8);
    EXPECT_EQ(s->GetLocationCount(), 40);
    EXPECT_NEAR(s->GetHeight(), 0.275f + 4 * 1.15f, 1e-5);
    EXPECT_NEAR(s->GetLength(), 8.85f, 1e-5);
    s->DestroyProperties();
}

TEST_F(LindqorStockTest, TheStepAnswersEveryFiveSecondsAndAFlowRackWithANextDeviceStepsItsLanes) {
    CLindqorStock* s = AddStock("SHELF_00001");
    std::vector<BOOL> answers;
    // The steps add up and the sum starts again after each answer, so one-second steps answer at
    // the fifth and the tenth. Without power even a single step of five seconds answers 0.
    for (int i = 0; i < 10; ++i) answers.push_back(s->UpdateStep(1.0f, FALSE, nullptr));
    EXPECT_EQ(answers, (std::vector<BOOL>{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    s->SetPower(0);
    EXPECT_EQ(s->UpdateStep(5.0f, FALSE, nullptr), 0);
    s->SetPower(1);

    ApplyForm(s, CLindqorStock::kFormFlowRack);
    auto* lane = static_cast<CGLConveyer*>(doc.FindElementByName("FLOWRACK0101011"));
    ASSERT_NE(lane, nullptr);
    // The box goes onto the lane itself, not into the stock, so its x shows whether the stock
    // passed the step on. With a next device set it moves 0.5 s x 0.8 = 0.4.
    CGLElement* box = Box();
    ASSERT_TRUE(lane->AcceptLoad(box));
    const float start = box->GetX();
    s->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(box->GetX(), start) << "no next device: the lanes are left alone";
    CLindqorStock* next = AddStock("SHELF_00002", 10.0f);
    s->SetNextDevice(next);
    s->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_NEAR(box->GetX(), start + 0.4f, 1e-4);
}

// ---- Flow rack -----------------------------------------------------------------------------------

TEST_F(LindqorStockTest, TheFlowRackFormBuildsANamedLaneAtEveryLocation) {
    CLindqorStock* s = AddStock("SHELF_00001");
    CGLElement* load = Box();
    ASSERT_TRUE(s->AcceptLoad(load));
    const CString loadName = load->GetName();
    ApplyForm(s, CLindqorStock::kFormFlowRack);
    EXPECT_EQ(doc.FindElementByName(loadName), nullptr) << "stored loads go when the form changes";
    EXPECT_EQ(CountLanes(), 36);
    // Lanes are stored like loads, one per location, so a flow rack with its lanes built counts as
    // full.
    EXPECT_EQ(s->GetLoadCount(), 36);
    for (int level = 1; level <= 3; ++level)
        for (int bay = 1; bay <= 12; ++bay) {
            CString name;
            // The name is made of two digits each for bank, bay and level and then the stock's set
            // number: bay 2 at level 1 in set 1 gives FLOWRACK0102011. The tests find lanes by
            // this name, and the barcode carries the same digits.
            name.Format("FLOWRACK01%02d%02d1", bay, level);
            CGLElement* lane = doc.FindElementByName(name);
            ASSERT_NE(lane, nullptr) << name.c_str();
            EXPECT_EQ(s->GetLocationEntry(1, bay, level), lane) << name.c_str();
            EXPECT_EQ(lane->GetParent(), s);
        }
    CGLElement* lane = doc.FindElementByName("FLOWRACK0102011");
    EXPECT_EQ(Where(lane), (Location{1, 2, 1}));
    EXPECT_FLOAT_EQ(lane->GetLength(), 1.1f);
    EXPECT_FLOAT_EQ(lane->GetWidth(), 1.1f);
    EXPECT_EQ(lane->GetBarcode(), "bar0102011");
    EXPECT_FLOAT_EQ(lane->GetSpeed(), 0.8f);
    EXPECT_EQ(lane->GetForm(), 2);
    // 180 and -180 are the same turn, so only the size of the angle is checked.
    EXPECT_FLOAT_EQ(std::fabs(lane->GetYRotation()), 180.0f);
    EXPECT_FLOAT_EQ(lane->GetZRotation(), -15.0f);
    EXPECT_FLOAT_EQ(lane->GetY(), 0.0f);  // stored at its cell's origin

    // A second flow-rack stock takes set 2.
    CLindqorStock* other = AddStock("SHELF_00002", 10.0f);
    ApplyForm(other, CLindqorStock::kFormFlowRack);
    EXPECT_EQ(CountLanes(), 72);
    ASSERT_NE(doc.FindElementByName("FLOWRACK0101012"), nullptr);
    EXPECT_EQ(doc.FindElementByName("FLOWRACK0101012")->GetParent(), other);

    // Back to the normal form: the lanes go.
    ApplyForm(s, CLindqorStock::kFormNormal);
    // Only this stock's lanes go; the 36 that remain in the model belong to the other stock.
    EXPECT_EQ(s->GetLoadCount(), 0);
    EXPECT_EQ(doc.FindElementByName("FLOWRACK0101011"), nullptr);
    EXPECT_EQ(CountLanes(), 36);
    EXPECT_EQ(s->GetLocationEntry(1, 1, 1), nullptr);
}

TEST_F(LindqorStockTest, AParameterFileLoadReplacesTheLanesInsteadOfAddingOrphans) {
    CLindqorStock* s = AddStock("SHELF_00001");
    ApplyForm(s, CLindqorStock::kFormFlowRack);
    ASSERT_EQ(CountLanes(), 36);
    const CString path = scratch.file("DeviceParameter.xml").c_str();
    // The answer is given again before the load, so that saving and loading each find a file name
    // waiting.
    host.AnswerFile(path);
    SaveDeviceParameterFile(&doc);
    host.AnswerFile(path);
    LoadDeviceParameterFile(&doc);
    EXPECT_EQ(CountLanes(), 36);
    EXPECT_EQ(s->GetLoadCount(), 36);
    // The last location's lane must be back under set number 1, and the table must point at the
    // lane that is in the model now, not at a replaced one.
    ASSERT_NE(doc.FindElementByName("FLOWRACK0112031"), nullptr);
    EXPECT_EQ(s->GetLocationEntry(1, 12, 3), doc.FindElementByName("FLOWRACK0112031"));
}

TEST_F(LindqorStockTest, ANewFlowRackStockBuildsItsLanesOnceItIsPlaced) {
    auto* s = new CLindqorStock;
    s->SetForm(CLindqorStock::kFormFlowRack);
    s->AfterCreate();  // no document yet: nothing is built
    EXPECT_EQ(s->GetLoadCount(), 0);
    s->SetDeviceNameEx("SHELF_00001", FALSE);
    s->SetDocument(&doc);
    doc.AddElement(s, TRUE);
    // The second call finds a document and builds one lane per location. A total of 36 shows that
    // neither the call without a document nor the placement left extra ones.
    s->AfterCreate();
    EXPECT_EQ(CountLanes(), 36);
}

// ---- Record --------------------------------------------------------------------------------------

std::vector<uint8_t> Save(CLindqorStock& s) {
    CArchive out;
    s.Serialize(out);
    return out.TakeBuffer();
}

// Appends the value's bytes in the machine's own order. Callers name the type explicitly because
// its size decides the width of the field in the record.
template <class T>
void Put(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// The expected record is put together by hand, field by field, so a change of order or width in
// Serialize shows up even if reading and writing still agree with each other.
TEST_F(LindqorStockTest, TheRecordOfVersion6ReadsBackByteForByte) {
    CLindqorStock* s = AddStock("SHELF_00001", 3.0f);
    s->SetSpanCount(2);
    s->SetLevelCount(4);
    s->ApplyProperties();
    const std::vector<uint8_t> bytes = Save(*s);

    CArchive base;
    s->CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.TakeBuffer();
    Put<int32_t>(expected, 6);
    for (float f : {1.1f, 1.1f, 1.1f, 2.2f, 0.05f, 0.275f, 1.0f}) Put<float>(expected, f);
    // Spans, cells per span, levels and the derived bays per rack, 2 x 4 = 8.
    for (int32_t i : {2, 4, 4, 8}) Put<int32_t>(expected, i);
    CLocalMatrixCalculator frame;
    CaptureElementWorldFrame(frame, s);
    CArchive frameRecord;
    frame.Serialize(frameRecord);
    const std::vector<uint8_t> frameBytes = frameRecord.TakeBuffer();
    expected.insert(expected.end(), frameBytes.begin(), frameBytes.end());
    // Each table is preceded by a 16-bit count: four level heights, then two span lengths.
    Put<uint16_t>(expected, 4);
    for (float f : s->GetLevelHeights()) Put<float>(expected, f);
    Put<uint16_t>(expected, 2);
    for (float f : s->GetSpanLengths()) Put<float>(expected, f);
    // The last form, then the snapshot: a normal stock keeps the one it was created with.
    for (int32_t i : {0, 3, 3, 4, 0}) Put<int32_t>(expected, i);
    for (float f : {1.1f, 1.1f, 1.1f}) Put<float>(expected, f);
    Put<uint16_t>(expected, 0);
    EXPECT_EQ(bytes, expected);

    CLindqorStock back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Save(back), bytes);
    // The location count is worked out again after reading: 1 rack x 8 bays x 4 levels.
    EXPECT_EQ(back.GetLocationCount(), 32);
}

// Counts the cells are built from that overflow or would take gigabytes refuse the record before
// anything is computed from them.
TEST_F(LindqorStockTest, ARecordWithWildCountsIsRefused) {
    struct Case {
        int32_t spans, spanCells, levels;
        const char* error;
    } cases[] = {
        {33554176, 1124076800, 2, "stock count"},  // spans x span cells overflows int
        {30000, 30000, 2, "stock bay count"},
        {2, 3, 40000, "stock count"},
    };
    CLindqorStock* s = AddStock("SHELF_00001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        CArchive record;
        // The part before the counts comes from a valid stock, so that reading gets as far as the
        // counts.
        s->CGLElement::Serialize(record);
        std::vector<uint8_t> bytes = record.TakeBuffer();
        Put<int32_t>(bytes, 6);
        for (float f : {1.1f, 1.1f, 1.1f, 2.2f, 0.05f, 0.275f, 1.0f}) Put<float>(bytes, f);
        for (int32_t i : {c.spans, c.spanCells, c.levels, 8}) Put<int32_t>(bytes, i);
        CLindqorStock back;
        CArchive in(bytes);
        try {
            back.Serialize(in);
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            // "stock count" does not occur within "stock bay count", so the search tells the two
            // refusals apart.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST_F(LindqorStockTest, AVersion3RecordTakesTheBarColourFromTheRackColourAndRebuildsItsTables) {
    CLindqorStock* s = AddStock("SHELF_00001");
    s->SetColor1(1.0f, 0.0f, 0.0f);
    s->SetColor2(0.0f, 0.0f, 1.0f);
    CArchive record;
    s->CGLElement::Serialize(record);
    std::vector<uint8_t> bytes = record.TakeBuffer();
    Put<int32_t>(bytes, 3);
    // Values that differ from the defaults, so that a field left unread or read in the wrong place
    // changes the results below.
    for (float f : {1.0f, 0.5f, 1.2f, 2.0f, 0.1f, 0.3f, 1.0f}) Put<float>(bytes, f);
    for (int32_t i : {2, 3, 2, 6}) Put<int32_t>(bytes, i);
    CArchive frameRecord;
    CLocalMatrixCalculator().Serialize(frameRecord);
    const std::vector<uint8_t> frameBytes = frameRecord.TakeBuffer();
    bytes.insert(bytes.end(), frameBytes.begin(), frameBytes.end());
    Put<uint16_t>(bytes, 0);  // the spare list

    CLindqorStock back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The base part was saved with a blue second colour, but at version 3 the first colour, red,
    // has to replace it.
    EXPECT_FLOAT_EQ(back.GetColor2Red(), 1.0f);
    EXPECT_FLOAT_EQ(back.GetColor2Blue(), 0.0f);
    ASSERT_EQ(back.GetLevelHeights().GetSize(), 2);
    // This record carries no tables, so they come from the sizes: the second level is at 0.3 +
    // (0.1 + 0.5) = 0.9, a span is 3 x 1.0, and the length is 6 x 1.0 + 0.1.
    EXPECT_NEAR(back.GetLevelHeights()[1], 0.3f + 0.1f + 0.5f, 1e-6);
    ASSERT_EQ(back.GetSpanLengths().GetSize(), 2);
    EXPECT_NEAR(back.GetSpanLengths()[1], 3.0f, 1e-6);
    EXPECT_EQ(back.GetLocationCount(), 12);
    EXPECT_NEAR(back.GetLength(), 6.1f, 1e-5);
}

// ---- Parameter lists and defaults ----------------------------------------------------------------

std::vector<std::string> Names(const CPtrList& list) {
    std::vector<std::string> names;
    // The list holds untyped pointers; the cast is valid only for lists whose entries are all
    // parameter properties.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    return names;
}

TEST_F(LindqorStockTest, TheParameterListAndTheGroupTree) {
    CLindqorStock* s = AddStock("SHELF_00001");
    CPtrList list;
    s->BuildParameterList(&list);
    std::vector<std::string> names = Names(list);
    for (const char* gone : {"Color3R", "Color3G", "Color3B"}) EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    EXPECT_EQ(std::vector<std::string>(names.end() - 6, names.end()),
              (std::vector<std::string>{"RackSeperation", "RackBarDiameter", "Rack1stLevelHeight", "SpanCount",
                                        "SpanCellCount", "LevelCount"}));
    // Releases the entries before the list is used again. The checks by index below rely on it
    // starting empty.
    DeleteParameterList(&list);

    s->BuildGroupedParameterList(&list);
    names = Names(list);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Dimention-RackCell");
    EXPECT_EQ(names[1], "Dimention");
    EXPECT_EQ(names.back(), "Location");
    for (const char* gone : {"Color3", "Speed", "BarCode"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    // Steps from the head to the i-th group and returns the names of its members, so groups can be
    // checked by their place in the tree.
    auto members = [&](size_t i) {
        auto it = list.begin();
        for (size_t k = 0; k < i; ++k) ++it;
        return Names(*GetGroupMembers(static_cast<CGLElementParamProperty*>(*it)));
    };
    EXPECT_EQ(members(0), (std::vector<std::string>{"Length", "Height", "Width"}));
    EXPECT_EQ(members(1), (std::vector<std::string>{"RackBarDiameter", "Rack1stLevelHeight"}));
    EXPECT_EQ(members(names.size() - 1), (std::vector<std::string>{"SpanCount", "CellCount", "LevelCount"}));
    DeleteParameterList(&list);
}

TEST_F(LindqorStockTest, TheShelfDefaultsAreWrittenAtPlacementReadUnlessCtrlAndSavedByCommand) {
    // The settings file in the scratch folder for the test.
    struct SettingsFile {
        CString previous = GetDefaultParametersPath();
        explicit SettingsFile(const std::string& path) { SetDefaultParametersPath(path.c_str()); }
        ~SettingsFile() { SetDefaultParametersPath(previous); }
    } settingsFile(scratch.file("Vemo.ini"));
    // Releases the key the fixture holds down, since with Ctrl held the constructor would ignore
    // the file.
    host.SetKeyHeld(UiKey::Control, false);
    delete new CLindqorStock;  // no file yet: written with the built-in values
    std::string text = ReadBytes(scratch.file("Vemo.ini"));
    size_t at = 0;
    for (const char* key : {"[Shelf]", "RackCellLength=1.100000", "RackCellHeight=1.100000", "RackCellWidth=1.100000",
                            "RackBarDiameter=0.050000", "Rack1stLevelHeight=0.275000", "SpanCount=3",
                            "SpanCellCount=4", "LevelCount=3", "Color_1_Red=51", "Color_1_Green=102",
                            "Color_1_Blue=204", "Color_2_Red=51", "Color_2_Green=102", "Color_2_Blue=204", "Form_1=1"}) {
        // Each search starts where the previous key was found, so the keys must also appear in
        // this order. The colours are written as 0 to 255.
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << "\n" << text;
        at = found;
    }

    // The make-default command rewrites the section from the selected stock.
    CLindqorStock* s = AddStock("SHELF_00001");
    s->SetSpanCount(5);
    s->SetLevelCount(4);
    s->SetForm(CLindqorStock::kFormFrameOnly);
    doc.SelectElement(s);
    doc.OnMakeDefaultParameters();
    text = ReadBytes(scratch.file("Vemo.ini"));
    for (const char* key : {"SpanCount=5", "LevelCount=4", "Form_1=2"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
        // Counts must be written as whole numbers: "SpanCount=5.000000" would pass the search
        // above but fail this one.
        EXPECT_EQ(text.find(std::string(key) + "."), std::string::npos) << key << "\n" << text;
    }
    EXPECT_EQ(text.find("RackSeperation"), std::string::npos) << text;

    {
        CLindqorStock read;
        EXPECT_EQ(read.GetSpanCount(), 5);
        EXPECT_EQ(read.GetLevelCount(), 4);
        EXPECT_EQ(read.GetForm(), CLindqorStock::kFormFrameOnly);
        // 5 spans x 4 cells x 4 levels: the table is sized from the values read, not from the
        // built-in ones.
        EXPECT_EQ(read.GetLocationCount(), 5 * 4 * 4);
    }
    host.SetKeyHeld(UiKey::Control, true);
    // The file still says 5 spans and form 2, so getting 3 spans and the normal form shows that
    // Ctrl bypasses it.
    CLindqorStock builtIn;
    EXPECT_EQ(builtIn.GetSpanCount(), 3);
    EXPECT_EQ(builtIn.GetForm(), CLindqorStock::kFormNormal);
}

TEST_F(LindqorStockTest, CopyAndCreateAreRefusedWithAMessage) {
    CLindqorStock* s = AddStock("SHELF_00001");
    CLindqorStock other;
    s->Copy(&other);
    EXPECT_EQ(s->CreateInstance(), nullptr);
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "CLindqorStock::Copy() not implemented!");
    EXPECT_EQ(host.MessageBoxes()[1].text, "Create() not implemented!");
}

// ---- Drawing -------------------------------------------------------------------------------------

class LindqorStockDrawTest : public LindqorStockTest {
protected:
    void SetUp() override {
        // Skipping in SetUp leaves out the test body, but GoogleTest still calls TearDown, so End
        // also runs after a Begin that returned false.
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
};

// A load that notes which way its drawing faces.
class FacingProbe : public CGLElement {
public:
    void Draw(DrawingView*, int, int) override {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        xAxisX = m[0];
    }
    float xAxisX = 0.0f;
};

TEST_F(LindqorStockDrawTest, ThePlanShowsTheRackAndTheAisleAndTurnsLoadsOfEvenBanks) {
    CLindqorStock* s = AddStock("SHELF_00001");
    s->SetColor1(1.0f, 0.0f, 0.0f);
    s->SetColor2(1.0f, 0.0f, 0.0f);
    glTranslatef(-1.4f, 0.0f, -6.6f);  // (0.55, 6.6) and (2.2, 6.6) in sight
    top_down_gl::Clear();
    // Taken before drawing, at the centre of the aisle. The same point must keep this colour
    // afterwards, so nothing may be drawn there for a single rack.
    const auto background = top_down_gl::ColourAt(2.2f, 6.6f);
    s->Draw(nullptr, 0, 1);
    const auto rack = top_down_gl::ColourAt(0.55f, 6.6f);
    EXPECT_NE(rack, background);
    EXPECT_GT(rack[0], 200) << "the rack colour";
    EXPECT_LT(rack[2], 50);
    EXPECT_EQ(top_down_gl::ColourAt(2.2f, 6.6f), background);

    // An even bank needs a second rack, and the location table must be rebuilt before bank 2 can
    // take a load.
    s->SetRackCount(2.0f);
    s->Validate();
    s->RebuildLocationArray();
    auto* first = new FacingProbe;
    auto* second = new FacingProbe;
    first->SetBankBayLevel(1, 2, 1);
    second->SetBankBayLevel(2, 2, 1);
    ASSERT_EQ(s->StoreLoad(first), 1);
    ASSERT_EQ(s->StoreLoad(second), 1);
    s->Draw(nullptr, 0, 1);
    EXPECT_FLOAT_EQ(first->xAxisX, 1.0f);
    EXPECT_FLOAT_EQ(second->xAxisX, -1.0f);
    // The probes are deleted by the test, so the stock must drop its pointers first; otherwise it
    // would still hold them when the fixture closes the document.
    s->RemoveReference(first);
    s->RemoveReference(second);
    delete first;
    delete second;
}

TEST_F(LindqorStockDrawTest, TheFlowRackDrawsItsFrameAndLanes) {
    CLindqorStock* s = AddStock("SHELF_00001");
    s->SetColor1(1.0f, 0.0f, 0.0f);
    s->SetColor2(1.0f, 0.0f, 0.0f);
    ApplyForm(s, CLindqorStock::kFormFlowRack);
    glTranslatef(-0.55f, 0.0f, -0.0f);
    top_down_gl::Clear();
    // The sample point lies in the first bay, which reaches from z 0 to 1.1, at the middle of the
    // rack's width.
    const auto background = top_down_gl::ColourAt(0.55f, 0.6f);
    s->Draw(nullptr, 0, 1);
    EXPECT_NE(top_down_gl::ColourAt(0.55f, 0.6f), background) << "a lane or the frame";
    EXPECT_EQ(doc.FindElementByName("FLOWRACK0101011")->GetDisplayFlag2(), 0);
}

}  // namespace
