// The Ferrow floor store: cell addressing, arrival by storage kind, reservation cubes and their
// life, the location operations, the worker geometry and the floor obstacle, the sheet, the
// parameter list and the record.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DocArchive.h"
#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "common/ScratchDir.h"
#include "core/GLCube.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ferrow/GLFerrowKarioki.h"
#include "custom/pradol/PradolPallet.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"
#include "worker/motion/GotoAction.h"
#include "worker/motion/RoutePlanner.h"

namespace {

// Names one cell by its one-based bank, bay and level, so a test can compare or print an address
// as a single value.
struct Location {
    int bank, bay, level;
    // EXPECT_EQ on two locations needs this operator. Member-wise comparison is enough, as the
    // struct holds nothing but the address.
    bool operator==(const Location&) const = default;
};

// Lets a failed check print the address, and lets loops append the case with "<< bad". It sits in
// the same namespace as Location so that argument-dependent lookup finds it from inside gtest.
std::ostream& operator<<(std::ostream& os, const Location& l) {
    return os << "(" << l.bank << ", " << l.bay << ", " << l.level << ")";
}

// A job manager that notes what it is asked.
class AskedManager : public CGLJobManager {
public:
    // Records the request as text and starts no job, so a test can compare the whole call at once.
    // The last word only tells whether a load was passed: "KA 01-02-01 1 -" is job file 1 for cell
    // (1, 2, 1) with a null load.
    void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) override {
        asked.push_back(requester.str() + " " + location.str() + " " + std::to_string(jobFile) +
                        (load ? " load" : " -"));
    }
    // Requests in order of arrival. Nothing clears the list, so its size also proves that a later,
    // refused operation asked for nothing.
    std::vector<std::string> asked;
};

// Holds one document with one floor and builds stores, boxes and pallets inside it. The helpers
// hand out raw pointers to elements added to the document; tests take them out through
// RemoveElement and do not delete them.
class FerrowKariokiTest : public ::testing::Test {
protected:
    FerrowKariokiTest() { doc.SetFloorCount(1); }
    // Closes the document in the destructor body, while the members, including the scoped UI host,
    // are still alive.
    ~FerrowKariokiTest() override { doc.OnCloseDocument(); }

    // The first store is "KA", later ones "KA2", "KA3" ...
    CGLFerrowKarioki* AddStore(float racks = 2.0f) {
        // The counter drives both the name and the element number, so stores in one test stay
        // distinct: the first is "KA" with 90001, the second "KA2" with 90002. All of them stand
        // at the origin.
        ++m_stores;
        const CString name = m_stores == 1 ? CString("KA") : FormatString("KA%d", m_stores);
        auto* s = new CGLFerrowKarioki(0.0f, 0.0f, 0.0f, name, 90000 + m_stores, &doc);
        s->SetPosition(0.0f, 0.0f, 0.0f);
        s->SetRackCount(racks);
        // Validate and RebuildCellTable follow the rack count because the cell table is sized from
        // it. The tests repeat this pair after each change of the rack or level count.
        s->Validate();
        s->RebuildCellTable();
        doc.AddElement(s, TRUE);
        return s;
    }
    // An empty destination is the default, for tests in which only the cell matters. The karioki
    // arrival compares destinations, so tests of it pass one.
    CGLElement* Load(const char* destination = "") {
        CGLElement* box = doc.CreateBox();
        box->SetDestination(destination);
        return box;
    }
    CPradolPallet* Pallet(const char* code, const char* destination) {
        CString name;
        // MakeUniqueName fills the name and returns the matching number, so it has to run before
        // the constructor takes both. Pallets may therefore share a code and still be separate
        // elements.
        const int number = doc.MakeUniqueName("PALLET2_", name);
        auto* p = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, &doc, nullptr);
        p->SetCode(code);
        p->SetDestination(destination);
        doc.AddElement(p, TRUE);
        return p;
    }
    // Reads the address from the element itself, not from the store's table, so a match shows that
    // storing also wrote the place into the load.
    static Location Where(CGLElement* e) { return {e->GetBank(), e->GetBay(), e->GetLevel()}; }
    // Counts cubes in the whole document, across all stores. Boxes from Load are not cubes: a
    // store with one reservation and one box counts 1.
    int CountCubes() {
        int n = 0;
        for (CObject* o : doc.GetModelList())
            if (o->IsKindOf(RUNTIME_CLASS(CGLCube))) ++n;
        return n;
    }
    // Fills every cell of the rack with loads of the destination.
    void FillRack(CGLFerrowKarioki* s, int bank, const char* destination) {
        // Only level 1 is filled, so the rack ends up full only in a store with a single level.
        // The loads are put straight into their cells, without the arrival search of AcceptLoad.
        for (int bay = 1; bay <= s->GetCellsPerRack(); ++bay) {
            int b = bank, y = bay, l = 1;
            // The call takes the address through pointers, hence the local copies. A failed ASSERT
            // leaves only this helper, not the test that called it.
            ASSERT_EQ(s->GetLocationCode(Load(destination), &b, &y, &l), 1);
        }
    }

    // Order of declaration matters: members are destroyed in reverse, so the document goes first,
    // then the scope that refers to the host, then the host.
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    int m_stores = 0;
};

// ---- Cells ---------------------------------------------------------------------------------------

TEST_F(FerrowKariokiTest, CellsAreAddressedByBankBayAndLevelAndOddBanksTurnTheirLoads) {
    CGLFerrowKarioki* s = AddStore();
    EXPECT_EQ(s->GetCellCount(), 24);
    // Indices are zero-based while addresses are one-based: with 12 cells per rack, (2, 5, 1)
    // gives 1 * 12 + 4 = 16.
    EXPECT_EQ(s->CellIndex(2, 5, 1), 16);
    // One case per limit: bank 0, bank 3 of 2, bay 13 of 12 and level 2 of 1.
    for (Location bad : {Location{0, 1, 1}, Location{3, 1, 1}, Location{1, 13, 1}, Location{1, 1, 2}})
        EXPECT_EQ(s->CellIndex(bad.bank, bad.bay, bad.level), -1) << bad;
    // CellFromIndex must be the exact inverse of CellIndex for each entry, or walking the table by
    // index would reach wrong cells.
    for (int i = 0; i < s->GetCellCount(); ++i) {
        int bank = 0, bay = 0, level = 0;
        s->CellFromIndex(i, &bank, &bay, &level);
        EXPECT_EQ(s->CellIndex(bank, bay, level), i);
    }
    // Three levels: the level runs fastest.
    s->SetLevelCount(3);
    s->Validate();
    s->RebuildCellTable();
    EXPECT_EQ(s->GetCellCount(), 72);
    EXPECT_EQ(s->CellIndex(2, 5, 3), 3 * (12 + 4) + 2);

    // A rack count of 2.5 gives 2.5 x 36 table entries, but bank 3 is never valid.
    s->SetRackCount(2.5f);
    s->Validate();
    s->RebuildCellTable();
    EXPECT_EQ(s->GetCellCount(), 90);
    EXPECT_EQ(s->CellIndex(3, 1, 1), -1);
    // Entries 0 to 71 are the two whole racks, 2 * 36 cells. Reserving them all leaves only the 18
    // entries of the half rack, which must not be offered as free.
    for (int i = 0; i < 72; ++i) {
        int bank = 0, bay = 0, level = 0;
        s->CellFromIndex(i, &bank, &bay, &level);
        ASSERT_EQ(s->StoreInRack(bank, bay, level), 1);
    }
    int b = 0, y = 0, l = 0;
    EXPECT_EQ(s->GetCraneDestination(&b, &y, &l), 0);
    EXPECT_FALSE(s->AcceptLoad(Load()));
    // Reservations do not count as children and the refused load was not attached, so the list is
    // still empty.
    EXPECT_EQ(s->GetChildList()->GetCount(), 0);
    // Removing the cubes through the document frees their cells, so the store is empty before its
    // size changes again.
    for (int i = 0; i < 72; ++i) {
        int bank = 0, bay = 0, level = 0;
        s->CellFromIndex(i, &bank, &bay, &level);
        doc.RemoveElement(s->GetCellContent(bank, bay, level), 1);
    }

    s->SetLevelCount(1);
    s->SetRackCount(2.0f);
    s->Validate();
    s->RebuildCellTable();
    CGLElement* first = Load();
    // Starting from -90 makes the half turn of an odd bank visible: the load reads 90 afterwards.
    // The second load goes to bank 2 and keeps 0.
    first->SetYRotation(-90.0f);
    int bank = 1, bay = 1, level = 1;
    ASSERT_EQ(s->GetLocationCode(first, &bank, &bay, &level), 1);
    EXPECT_FLOAT_EQ(first->GetYRotation(), 90.0f);
    CGLElement* second = Load();
    bank = 2, bay = 5;
    ASSERT_EQ(s->GetLocationCode(second, &bank, &bay, &level), 1);
    EXPECT_FLOAT_EQ(second->GetYRotation(), 0.0f);
    EXPECT_EQ(s->GetCellContent(2, 5, 1), second);
    EXPECT_EQ(second->GetParent(), s);
    EXPECT_EQ(s->GetChildList()->GetCount(), 2);
}

TEST_F(FerrowKariokiTest, ArrivalFollowsTheStorageKind) {
    // Stock: the first empty cell for any load; the power off refuses.
    CGLFerrowKarioki* s = AddStore();
    CGLElement* box = Load();
    ASSERT_TRUE(s->AcceptLoad(box));
    EXPECT_EQ(Where(box), (Location{1, 1, 1}));
    s->SetPower(0);
    EXPECT_FALSE(s->AcceptLoad(Load()));
    s->SetPower(1);

    // Karioki: rack 1 full of X, rack 2 holds Y, rack 3 empty: an X pallet opens rack 3.
    CGLFerrowKarioki* k = AddStore(3.0f);
    k->m_nStorageKind = CGLFerrowKarioki::kKarioki;
    // Leaves one full rack of X, one started rack of Y and one empty rack. All pallets here carry
    // the code "P1", so only the destination can decide the rack.
    FillRack(k, 1, "X");
    int b = 2, y = 1, l = 1;
    ASSERT_EQ(k->GetLocationCode(Load("Y"), &b, &y, &l), 1);
    CPradolPallet* x = Pallet("P1", "X");
    ASSERT_TRUE(k->AcceptLoad(x));
    // Rack 2 still has eleven free cells, but its Y load closes it to X, so the pallet goes to the
    // first cell of rack 3.
    EXPECT_EQ(Where(x), (Location{3, 1, 1}));
    CPradolPallet* yPallet = Pallet("P1", "Y");
    ASSERT_TRUE(k->AcceptLoad(yPallet));
    // A rack already holding the same destination is continued at its next free cell, here bay 2
    // after the Y load in bay 1.
    EXPECT_EQ(Where(yPallet), (Location{2, 2, 1}));
    // Every rack taken by another destination: refused.
    EXPECT_FALSE(k->AcceptLoad(Pallet("P1", "Z")));

    // Hiraoki: the code's table cells in order; a cell outside the area is no place.
    CGLFerrowKarioki* h = AddStore();
    h->m_nStorageKind = CGLFerrowKarioki::kHiraoki;
    // Bank 9 does not exist in a store of two racks. The search must pass over this entry and go
    // on to (2, 3), not give up at it.
    h->AddHiraokiEntry("C1", 9, 1);
    h->AddHiraokiEntry("C1", 2, 3);
    CPradolPallet* c1 = Pallet("C1", "");
    ASSERT_TRUE(h->AcceptLoad(c1));
    EXPECT_EQ(Where(c1), (Location{2, 3, 1}));
    // The only usable cell of C1 is now occupied, and C2 has no entry at all. Both are refused
    // although other cells are empty, as there is no fallback to the stock search.
    EXPECT_FALSE(h->AcceptLoad(Pallet("C1", "")));
    EXPECT_FALSE(h->AcceptLoad(Pallet("C2", "")));
}

// ---- Reservations and the location operations ----------------------------------------------------

TEST_F(FerrowKariokiTest, AReservationCubeStandsInItsCellUntilALoadIsStoredThere) {
    CGLFerrowKarioki* s = AddStore();
    // The manager is linked before the first store operation, so that each request made by the
    // store is recorded.
    auto* manager = new AskedManager;
    manager->SetDeviceNameEx("JM", FALSE);
    manager->SetDocument(&doc);
    doc.AddElement(manager, TRUE);
    s->AddControlLink1("JobRequestConnect1", manager);

    ASSERT_EQ(s->StoreInRack(1, 2, 1), 1);
    CGLElement* cube = s->GetCellContent(1, 2, 1);
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->IsKindOf(RUNTIME_CLASS(CGLCube)));
    // The name is copied because the cube is removed once the load arrives. After that the pointer
    // must not be used, and only a search by name can show that the cube is gone.
    const std::string name = cube->GetName().str();
    EXPECT_EQ(name.rfind("KARIOKI_RESERVED_", 0), 0u);
    EXPECT_EQ(name.size(), std::string("KARIOKI_RESERVED_").size() + 5);
    EXPECT_EQ(doc.FindElementByName(name.c_str()), cube);
    EXPECT_EQ(cube->GetParent(), s);
    EXPECT_FLOAT_EQ(cube->GetLength(), 0.0f);
    // A cube has the store as its parent but is kept out of the child list, which therefore holds
    // only real loads.
    EXPECT_TRUE(s->GetChildList()->IsEmpty());
    EXPECT_EQ(s->StoreInRack(1, 2, 1), 0);  // taken
    EXPECT_EQ(s->StoreInRack(0, 2, 1), 0);

    CGLElement* load = Load();
    int bank = 1, bay = 2, level = 1;
    // A reserved cell refuses a second reservation yet accepts a load, which replaces the cube. An
    // explicit address is thus the way to redeem a reservation.
    ASSERT_EQ(s->GetLocationCode(load, &bank, &bay, &level), 1);
    EXPECT_EQ(doc.FindElementByName(name.c_str()), nullptr);
    EXPECT_EQ(s->GetCellContent(1, 2, 1), load);
    EXPECT_EQ(manager->asked, std::vector<std::string>{"KA 01-02-01 1 -"});
    for (Location bad : {Location{0, 1, 1}, Location{3, 1, 1}, Location{1, 13, 1}}) {
        bank = bad.bank, bay = bad.bay, level = bad.level;
        EXPECT_EQ(s->GetLocationCode(Load(), &bank, &bay, &level), 0) << bad;
    }
    EXPECT_EQ(s->GetChildList()->GetCount(), 1);
    // The refused addresses must leave no trace: no new child and no new job request.
    EXPECT_EQ(manager->asked.size(), 1u);

    // FindRackForLoad reserves the first empty cell; GetRackLocation takes a cell's content out.
    ASSERT_EQ(s->FindRackForLoad(&bank, &bay, &level), 1);
    EXPECT_EQ((Location{bank, bay, level}), (Location{1, 1, 1}));
    bank = 1, bay = 2, level = 1;
    ASSERT_EQ(s->GetRackLocation(&bank, &bay, &level), 1);
    // The taken load is handed over through GetTakenContent, after its cell and its place in the
    // child list have been given up. A second call finds the cell empty and returns 0.
    EXPECT_EQ(s->GetTakenContent(), load);
    EXPECT_TRUE(s->IsCellEmpty(1, 2, 1));
    EXPECT_TRUE(s->GetChildList()->IsEmpty());
    EXPECT_EQ(s->GetRackLocation(&bank, &bay, &level), 0);
}

TEST_F(FerrowKariokiTest, ResetRemovesTheLoadsAndDeletingTheStoreRemovesItsCubes) {
    CGLFerrowKarioki* s = AddStore();
    ASSERT_EQ(s->StoreInRack(2, 1, 1), 1);
    CGLElement* load = Load();
    ASSERT_TRUE(s->AcceptLoad(load));
    // Reset removes the load from the document, so the name is saved first and the pointer is not
    // used again.
    const CString loadName = load->GetName();
    ASSERT_EQ(CountCubes(), 1);
    EXPECT_TRUE(s->Reset());
    EXPECT_EQ(doc.FindElementByName(loadName), nullptr);
    EXPECT_TRUE(s->IsCellEmpty(1, 1, 1));
    // Reset clears loads only. The reservation in (2, 1, 1) survives, with its cube still in the
    // document.
    EXPECT_EQ(CountCubes(), 1);
    EXPECT_FALSE(s->IsCellEmpty(2, 1, 1));

    // A cube deleted on its own leaves its cell.
    doc.RemoveElement(s->GetCellContent(2, 1, 1), 1);
    EXPECT_TRUE(s->IsCellEmpty(2, 1, 1));

    // Deleting the store is tried with both a cube and a load inside, as the cubes are not in the
    // child list and have to be removed separately.
    ASSERT_EQ(s->StoreInRack(2, 2, 1), 1);
    ASSERT_TRUE(s->AcceptLoad(Load()));
    doc.RemoveElement(s, 1);
    EXPECT_EQ(CountCubes(), 0);
    EXPECT_EQ(doc.FindElementByName("KA"), nullptr);
}

// ---- Worker geometry -------------------------------------------------------------------------------

TEST_F(FerrowKariokiTest, WorkersWalkTheAislesToTheirCells) {
    CGLFerrowKarioki* s = AddStore(3.0f);
    float x = 0, y = 0, z = 0;
    for (int bank : {1, 2, 3}) {
        s->GetLocationState(0.0f, 1.0f, bank, 0, &x, &z);
        // With 1.1 deep racks and a 2.5 aisle, racks 1 and 2 face the aisle from 1.1 to 3.6,
        // centre 2.35. Racks 2 and 3 stand back to back, so rack 3 ends at 5.8 and its aisle
        // centre is 5.8 + 1.25 = 7.05.
        EXPECT_NEAR(x, bank < 3 ? 2.35f : 7.05f, 1e-4) << bank;
        EXPECT_NEAR(z, -1.1f, 1e-4) << bank;
    }
    // The worker gets the nearer end of the aisle, 1.1 outside the racks. They are 12 * 1.1 = 13.2
    // long, so the ends are -1.1 and 14.3; z = 1 leads to the first and z = 10 to the second.
    s->GetLocationState(0.0f, 10.0f, 1, 0, &x, &z);
    EXPECT_NEAR(z, 14.3f, 1e-4);
    // The first wall closes the front end, so even a worker at z = 1 is sent round to 14.3.
    s->m_bWall1 = 1;
    s->GetLocationState(0.0f, 1.0f, 1, 0, &x, &z);
    EXPECT_NEAR(z, 14.3f, 1e-4);
    // The preset values differ from the expected ones, so the check fails if the call leaves them
    // untouched.
    float tx = 5.0f, tz = 1.0f;
    s->PutToLocation(2.0f, 3.0f, 0, 0, &tx, &tz);
    EXPECT_NEAR(tx, 2.0f, 1e-4);
    EXPECT_NEAR(tz, 14.3f, 1e-4);
    s->m_bWall1 = 0;
    s->m_bWall2 = 1;
    s->GetLocationState(0.0f, 10.0f, 1, 0, &x, &z);
    EXPECT_NEAR(z, -1.1f, 1e-4);
    // Two walls would leave the aisle without an entrance. Validate resolves this by keeping the
    // first wall and clearing the second.
    s->m_bWall1 = 1;
    s->Validate();
    EXPECT_EQ(s->m_bWall2, 0);

    CGLFerrowKarioki* two = AddStore();
    two->GetPosition(&x, &y, &z);
    // The position reported is the centre of the floor area, half of 4.7 by 13.2, although the
    // store was placed by its corner at the origin.
    EXPECT_NEAR(x, 2.35f, 1e-4);
    EXPECT_NEAR(y, 0.0f, 1e-4);
    EXPECT_NEAR(z, 6.6f, 1e-4);
    two->SetLocationLoad(2, 3, 1, &x, &y, &z);
    // Rack 2 starts at 1.1 + 2.5 = 3.6 and its cell centre lies 0.55 further. Bay 3 is centred at
    // 2.5 * 1.1 = 2.75, and the height is that of the first level.
    EXPECT_NEAR(x, 3.6f + 0.55f, 1e-4);
    EXPECT_NEAR(y, 0.275f, 1e-4);
    EXPECT_NEAR(z, 2.75f, 1e-4);

    // From outside the aisle in front of the racks: to the aisle centre at the front end, then
    // beside the cell at the clearance (at most half the aisle).
    CPtrList points{10};
    ASSERT_EQ(two->TakeFromLocation(-3.0f, -5.0f, 2, 3, &points, -0.5f), 1);
    std::vector<CGotoAction::RoutePoint> route;
    while (!points.IsEmpty()) {
        // The list holds untyped pointers to route points that the caller has to free, so each one
        // is copied by value before it is deleted.
        auto* p = static_cast<CGotoAction::RoutePoint*>(points.RemoveHead());
        route.push_back(*p);
        delete p;
    }
    ASSERT_EQ(route.size(), 2u);
    EXPECT_NEAR(route[0].x, 2.35, 1e-4);
    EXPECT_NEAR(route[0].z, -1.1, 1e-4);
    // From the cell centre at 4.15, half a cell and the clearance of 0.5 are taken off, giving x =
    // 3.1 inside the aisle. The clearance is below half the aisle, 1.25, so it is not cut.
    EXPECT_NEAR(route[1].x, 4.15 - 0.5 - 0.55, 1e-4);
    EXPECT_NEAR(route[1].z, 2.75, 1e-4);

    // Turned by 90 degrees and moved, the store answers in world terms.
    two->SetPosition(10.0f, 0.0f, 0.0f);
    two->SetYRotation(90.0f);
    two->GetPosition(&x, &y, &z);
    // A turn by 90 degrees maps local (x, z) to (z, -x). The centre (2.35, 6.6) becomes (6.6,
    // -2.35), and the offset of 10 is then added to x.
    EXPECT_NEAR(x, 10.0f + 6.6f, 1e-4);
    EXPECT_NEAR(z, -2.35f, 1e-4);
}

TEST_F(FerrowKariokiTest, TheObstaclePassRegistersTheFloorRectangleWithoutAView) {
    CGLFerrowKarioki* s = AddStore();
    doc.RegisterRouteObstacles();
    CRoutePlanner* planner = GetFloorPlanner(&doc, 0);
    ASSERT_NE(planner, nullptr);
    // Obstacles are looked up by element name, so the store's name has to be unique among the
    // floor's obstacles.
    const CRoutePlanner::AreaObstacle* area = planner->FindAreaObstacle(s->GetName());
    ASSERT_NE(area, nullptr);
    // The rectangle covers racks and aisle together: 1.1 + 2.5 + 1.1 = 4.7 wide and 13.2 long.
    const float expected[4][2] = {{0.0f, 0.0f}, {4.7f, 0.0f}, {4.7f, 13.2f}, {0.0f, 13.2f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(area->corners[i][0], expected[i][0], 1e-4) << i;
        EXPECT_NEAR(area->corners[i][2], expected[i][1], 1e-4) << i;
    }
}

TEST_F(FerrowKariokiTest, ThePlanViewShowsTheRacksInColourOneAndTheAisleEmpty) {
    GlTestContext* gl = GlTestContext::Get();
    if (!gl) GTEST_SKIP() << "no X display for GL";
    CGLFerrowKarioki* s = AddStore();
    gl->ResetToPlanView(8.0);
    top_down_gl::Clear();
    // Sampled well outside the store and before drawing, to give the colour the aisle must still
    // show afterwards.
    const auto background = top_down_gl::ColourAt(-7.0f, -7.0f);
    s->Draw(nullptr, 1, 1);
    // The point x = 0.55 is the middle of rack 1 and x = 2.35 the middle of the aisle, both at
    // half the length, away from edges.
    const auto rack = top_down_gl::ColourAt(0.55f, 6.6f);
    const auto aisle = top_down_gl::ColourAt(2.35f, 6.6f);
    top_down_gl::End();
    EXPECT_NEAR(rack[0], 51, 2);
    EXPECT_NEAR(rack[1], 102, 2);
    EXPECT_NEAR(rack[2], 204, 2);
    EXPECT_EQ(aisle, background);
}

// ---- Surface ---------------------------------------------------------------------------------------

TEST_F(FerrowKariokiTest, TheAddCommandPlacesAStoreWithItsSizeAndZeroExportedIntegers) {
    CGLElement* e = PlaceThroughAddCommand(doc, 33125);
    auto* s = DynamicDownCast<CGLFerrowKarioki>(e);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetName(), FormatString("KARIOKI_%05d", s->GetElementNumber()));
    EXPECT_FLOAT_EQ(s->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(s->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(s->GetHeight(), 5.0f);
    EXPECT_EQ(s->GetCellCount(), 24);

    CPtrList list{10};
    s->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    for (const char* gone : {"Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    const std::vector<std::string> own = {"RackSeperation", "RackBarDiameter", "Rack1stLevelHeight", "RackCount",
                                          "Stock",          "Hiraoki",         "Karioki",            "Wall",
                                          "SpanCount",      "SpanCellCount",   "LevelCount"};
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // list.
    ASSERT_GE(names.size(), own.size());
    // The store's own parameters must come last and in exactly this order, after those added by
    // the base class.
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);
    for (int value : {s->GetStockValue(), s->GetHiraokiValue(), s->GetKariokiValue(), s->GetWallValue()})
        EXPECT_EQ(value, 0);
    DeleteParameterList(&list);
}

TEST_F(FerrowKariokiTest, TheModalSheetValidatesAndSetsTheWalls) {
    CGLFerrowKarioki* s = AddStore();
    // The script has to be set before EditProperties, which runs it in place of a user. Cancel
    // must give 0.
    host.ScriptModalSheet([](CPropertySheet& sheet) { sheet.PressCancel(); });
    EXPECT_EQ(s->EditProperties(), 0);
    host.ScriptModalSheet([](CPropertySheet& ps) {
        auto& sheet = static_cast<CGeneralDialog&>(ps);
        EXPECT_EQ(sheet.GetTitle(), "stock parameters");
        EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[6], "第1层货架的高度");
        EXPECT_EQ(sheet.m_parameterPage.m_strParamLabel[3], "仓库层数");
        EXPECT_EQ(sheet.m_parameterPage.m_nSelect[1], 0);
        // The entered 0.5 does not survive: after OK the height is a quarter of the 1.1 cell,
        // 0.275.
        sheet.m_dimensionPage.m_fDimension[6] = 0.5f;
        // One selection stands for two flags: 0 is no wall and 2 sets the second wall only.
        sheet.m_parameterPage.m_nSelect[1] = 2;
        sheet.m_colorFormPage.m_nForm[1] = 2;
        EXPECT_TRUE(sheet.PressOK());
    });
    EXPECT_EQ(s->EditProperties(), 1);
    EXPECT_FLOAT_EQ(s->GetFirstLevelHeight(), 0.275f);
    EXPECT_EQ(s->m_bWall1, 0);
    EXPECT_EQ(s->m_bWall2, 1);
    EXPECT_EQ(s->m_nStorageKind, CGLFerrowKarioki::kKarioki);
}

TEST_F(FerrowKariokiTest, TheRecordReadsBackByteForByteAndVersionOneHasNoWallsOrFrame) {
    CGLFerrowKarioki* s = AddStore();
    s->m_nStorageKind = CGLFerrowKarioki::kHiraoki;
    s->m_bWall2 = 1;

    auto base = DocRecordWriter(&doc);
    // The qualified call bypasses the override and writes only the base part, which gives the
    // expected bytes up to the store's own fields.
    s->CGLElement::Serialize(*base);
    std::vector<uint8_t> expected = base->TakeBuffer();
    auto fields = DocRecordWriter(&doc);
    *fields << int32_t(3) << int32_t(1);
    for (float f : {1.1f, 1.1f, 1.1f, 2.5f, 0.05f, 0.275f, 2.0f}) *fields << f;
    *fields << int32_t(3) << int32_t(4) << int32_t(1) << int32_t(12) << int32_t(0) << int32_t(1);
    std::vector<uint8_t> more = fields->TakeBuffer();
    expected.insert(expected.end(), more.begin(), more.end());
    auto whole = DocRecordWriter(&doc);
    s->Serialize(*whole);
    const std::vector<uint8_t> bytes = whole->TakeBuffer();
    ASSERT_GT(bytes.size(), expected.size());
    // Only the leading part is compared with the hand-built bytes. What follows, such as the code
    // table, is covered by the round trip below.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(expected.size())), expected);

    auto* back = new CGLFerrowKarioki;
    auto reader = DocRecordReader(&doc, bytes);
    back->Serialize(*reader);
    EXPECT_EQ(back->m_nStorageKind, CGLFerrowKarioki::kHiraoki);
    EXPECT_EQ(back->m_bWall2, 1);
    EXPECT_EQ(back->GetHiraokiEntryCount(), 0);
    EXPECT_EQ(back->GetCellCount(), 24);
    auto again = DocRecordWriter(&doc);
    back->Serialize(*again);
    EXPECT_EQ(again->TakeBuffer(), bytes);
    back->Reset();
    delete back;

    // The Hiraoki table comes back and is searched as before.
    s->AddHiraokiEntry("C1", 2, 3);
    auto withTable = DocRecordWriter(&doc);
    s->Serialize(*withTable);
    auto tableReader = DocRecordReader(&doc, withTable->TakeBuffer());
    CGLFerrowKarioki table;
    // This store is built without a document or cell setup, so what the search finds can only come
    // from the record.
    table.Serialize(*tableReader);
    ASSERT_EQ(table.GetHiraokiEntryCount(), 1);
    int bank = 0, bay = 0, level = 0;
    ASSERT_EQ(table.FindPlaceByCode("C1", &bank, &bay, &level), 1);
    EXPECT_EQ((Location{bank, bay, level}), (Location{2, 3, 1}));

    // Version 1: no walls, no frame, then the table.
    auto old = DocRecordWriter(&doc);
    CGLFerrowKarioki plain;
    plain.CGLElement::Serialize(*old);
    *old << int32_t(1) << int32_t(0);
    // The stored height of 0.1 is not kept either: the cell size of 1.0 gives 0.25 after reading.
    for (float f : {1.0f, 1.0f, 1.0f, 2.0f, 0.05f, 0.1f, 3.0f}) *old << f;
    *old << int32_t(2) << int32_t(2) << int32_t(1) << int32_t(4);
    old->WriteCount(0);
    auto oldReader = DocRecordReader(&doc, old->TakeBuffer());
    CGLFerrowKarioki read;
    // Set beforehand to show that reading an old record clears the flag and does not merely leave
    // it as it was.
    read.m_bWall1 = 1;
    read.Serialize(*oldReader);
    EXPECT_EQ(read.m_bWall1, 0);
    EXPECT_EQ(read.m_bWall2, 0);
    EXPECT_FLOAT_EQ(read.GetFirstLevelHeight(), 0.25f);
    // Three racks of 2 * 2 cells on one level give 12.
    EXPECT_EQ(read.GetCellCount(), 12);
}

TEST_F(FerrowKariokiTest, ASavedModelReopensWithItsLoadsAndReservationsInTheirCells) {
    ScratchDir scratch;
    CGLFerrowKarioki* s = AddStore();
    CGLElement* load = Load();
    int bank = 2, bay = 7, level = 1;
    ASSERT_EQ(s->GetLocationCode(load, &bank, &bay, &level), 1);
    ASSERT_EQ(s->StoreInRack(1, 3, 1), 1);
    // The names are the link between the two documents, since the reopened model holds new objects
    // and pointers cannot be compared.
    const CString loadName = load->GetName(), cubeName = s->GetCellContent(1, 3, 1)->GetName();
    ASSERT_TRUE(doc.OnSaveDocument(scratch.file("ka.emu")));
    CKorvexDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(scratch.file("ka.emu")));
    auto* copy = DynamicDownCast<CGLFerrowKarioki>(opened.FindElementByName("KA"));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetCellContent(2, 7, 1), nullptr);
    EXPECT_EQ(copy->GetCellContent(2, 7, 1)->GetName(), loadName);
    ASSERT_NE(copy->GetCellContent(1, 3, 1), nullptr);
    EXPECT_EQ(copy->GetCellContent(1, 3, 1)->GetName(), cubeName);
    // The reopened cube still blocks its cell, so the reservation itself has returned and not just
    // its picture.
    EXPECT_EQ(copy->StoreInRack(1, 3, 1), 0);
    opened.OnCloseDocument();
}

} // namespace
