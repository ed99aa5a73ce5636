// The rack in its stock: numbered I/O points at the ends of the rack, the aisle group, the barrier
// across the aisle and the job managers that serve the rack.
#include <gtest/gtest.h>

#include <memory>

#include "core/ElementSnapshot.h"
#include "devices/storage/StockLocationFixture.h"
#include "devices/storage/racks/GLMovableRack.h"

namespace {

// Tests a rack as part of a stock: what it places, lists, tints, deletes and restores together
// with the elements linked to it. Rack makes a rack of known size, and Point adds an I/O point to
// it, so the expected positions follow from a few fixed measures. Most tests link something to a
// rack, change or remove it through the rack or the document, and then look at both sides of the
// link. Elements the document has deleted are looked up by name, since their pointers are no
// longer valid.
class RackInStockTest : public StockLocationFixture {
protected:
    // A rack of 10 bays of 1.2 m, cells 0.9 wide: 12.05 m long.
    CGLRack* Rack(const char* name) {
        CGLRack* rack = AddRack(name, 1, 1, 10, 2);
        // AddRack has already set the rack up, so the new cell sizes need the ApplyProperties
        // below before the length becomes 10 * 1.2 + 0.05 = 12.05.
        rack->SetCellLength(1.2f);
        rack->SetCellWidth(0.9f);
        rack->ApplyProperties();
        return rack;
    }
    CGLStockIOpoint* Point(CGLRack* rack) {
        auto* point = new CGLStockIOpoint(0.0f, 0.0f, 0.0f, "P", 0, &doc);
        point->SetDrawable(0);
        point->SetParent(rack);
        // Half this width, 0.3, is how far a point stands off the end of the rack in the placement
        // test.
        point->SetWidth(0.6f);
        doc.AddElement(point, TRUE);
        EXPECT_EQ(rack->AddIOPoint(point), 1);
        return point;
    }
};

TEST_F(RackInStockTest, PointsTakeTheLowestFreeNumberAndStandAtAlternateEnds) {
    CGLRack* rack = Rack("R1");
    CGLStockIOpoint* points[3] = {Point(rack), Point(rack), Point(rack)};
    const struct {
        float z, turn;
    } places[] = {{-0.3f, 0.0f}, {12.35f, 180.0f}, {-0.3f, 0.0f}};
    // Even numbers stand before the start at -0.3, odd numbers past the far end at 12.05 + 0.3 =
    // 12.35, turned to face back. Points 0 and 2 therefore share one place.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i]->GetIOPointNumber(), i);
        EXPECT_NEAR(points[i]->GetX(), 1.35f, 1e-5f) << i;
        EXPECT_NEAR(points[i]->GetZ(), places[i].z, 1e-4f) << i;
        EXPECT_FLOAT_EQ(points[i]->GetYRotation(), places[i].turn) << i;
    }
    // Removal through the document must also take the point off the rack's list, which frees
    // number 1 while 0 and 2 stay in use.
    doc.RemoveElement(points[1], 1);
    ASSERT_EQ(rack->GetIOPoints().GetCount(), 2);
    CGLStockIOpoint* again = Point(rack);
    // The gap is filled before a new number, 3, would be given out.
    EXPECT_EQ(again->GetIOPointNumber(), 1);
    // Kept in number order.
    CObList listed;
    ASSERT_TRUE(rack->GetIOPoints(listed));
    ASSERT_EQ(listed.GetCount(), 3);
    // Index 1 counts from 0: the new point was put between 0 and 2, not appended.
    EXPECT_EQ(listed.GetAt(listed.FindIndex(1)), again);
}

TEST_F(RackInStockTest, PointModesAnswerTheEntranceAndExitQueries) {
    CGLRack* rack = Rack("R1");
    EXPECT_FALSE(rack->HasInputPoint());
    EXPECT_FALSE(rack->HasOutputPoint());
    // Without an I/O point the rack does not answer even to its own name. The same question is
    // answered with yes below, once it has a point.
    EXPECT_FALSE(rack->IsInGroup("R1"));
    CGLStockIOpoint* point = Point(rack);
    // Mode 0 serves both directions, 1 is entrance only and 2 is exit only.
    const struct {
        int mode;
        bool in, out;
    } modes[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    for (const auto& m : modes) {
        point->SetIOPointType(m.mode);
        EXPECT_EQ(rack->HasInputPoint(), m.in) << m.mode;
        EXPECT_EQ(rack->HasOutputPoint(), m.out) << m.mode;
        // New lists for each mode, so that points collected in one round cannot be taken for the
        // next.
        CObList in, out;
        EXPECT_EQ(rack->GetInputPoints(in) != 0, m.in) << m.mode;
        EXPECT_EQ(rack->GetOutputPoints(out) != 0, m.out) << m.mode;
    }
    // Without a group of its own the rack answers for its name.
    EXPECT_TRUE(rack->IsInGroup("R1"));
    rack->SetStreetGroupText("A1");
    EXPECT_TRUE(rack->IsInGroup("A1"));
    // A group of its own replaces the name instead of adding to it.
    EXPECT_FALSE(rack->IsInGroup("R1"));
    EXPECT_EQ(rack->GetGroupName(), "A1");
}

TEST_F(RackInStockTest, ASecondBarrierReplacesAndDeletesTheFirst) {
    CGLRack* rack = Rack("R1");
    // Set before the barrier is attached, because the barrier is fitted to the aisle: its width is
    // the separation, 1.5, and it stands at 1.5 plus the cell width 0.9, so x is 2.4.
    rack->SetRackSeparation(1.5f);
    auto* first = new CGLElement;
    first->SetDeviceNameEx("BARRIER_1", FALSE);
    doc.AddElement(first, TRUE);
    rack->SetBarrierElement(first);
    EXPECT_TRUE(rack->HasLinkedElement());
    EXPECT_FLOAT_EQ(first->GetWidth(), 1.5f);
    EXPECT_FLOAT_EQ(first->GetX(), 1.5f + 0.9f);
    EXPECT_FLOAT_EQ(first->GetYRotation(), -90.0f);
    // Turned by -90 degrees, the barrier runs along the whole rack and takes its length.
    EXPECT_NEAR(first->GetLength(), 12.05f, 1e-5f);
    EXPECT_FLOAT_EQ(first->GetHeight(), 0.05f);
    CObList list;
    EXPECT_TRUE(rack->AddBarrierToList(list));
    EXPECT_EQ(list.GetHead(), first);

    auto* second = new CGLElement;
    second->SetDeviceNameEx("BARRIER_2", FALSE);
    doc.AddElement(second, TRUE);
    // The rack deletes the barrier it gives up, so first must not be used after this call. That is
    // why it is looked up by name.
    rack->SetBarrierElement(second);
    EXPECT_EQ(rack->GetBarrierElement(), second);
    EXPECT_EQ(doc.FindElementByName("BARRIER_1"), nullptr);
    // The barrier leaving the document is forgotten.
    doc.RemoveElement(second, 1);
    EXPECT_FALSE(rack->HasLinkedElement());
}

TEST_F(RackInStockTest, JobManagersOfTheRackAndItsStockAreListedOnce) {
    CGLRack* rack = Rack("R1");
    // This manager is linked to the stock and, on the next line, to the rack on the same port. It
    // is reached by two ways and must be listed once.
    CGLJobManager* both = LinkManager("ControlConnect8");
    rack->AddControlLink1("ControlConnect8", both);
    auto* own = new CGLJobManager;
    own->SetDeviceNameEx("OWN", FALSE);
    doc.AddElement(own, TRUE);
    rack->AddControlLink1("ControlConnect8", own);
    LinkManager("ControlConnect3");  // another port: not listed
    CStringList names;
    // The list is emptied before it is filled, so a name left in it by the caller must vanish.
    names.AddTail("stale");
    rack->GetJobManagerNames(names);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(names.GetHead(), "ControlConnect8");
    EXPECT_EQ(names.GetTail(), "OWN");
}

// A rack of a movable stock: only its own job managers, and a shape of evenly spaced levels.
TEST_F(RackInStockTest, AMovableRackListsItsOwnJobManagersAndMeasuresEvenLevels) {
    CGLMovableRack rack;
    rack.SetParent(stock);
    // Linked to the stock on the port that counts. An ordinary rack would list this manager too,
    // but the movable rack must leave it out.
    LinkManager("ControlConnect8");
    auto* own = new CGLJobManager;
    own->SetDeviceNameEx("OWN", FALSE);
    doc.AddElement(own, TRUE);
    rack.AddControlLink1("ControlConnect8", own);
    CStringList names;
    rack.GetJobManagerNames(names);
    ASSERT_EQ(names.GetCount(), 1);
    EXPECT_EQ(names.GetHead(), "OWN");

    rack.SetBayCount(4), rack.SetLevelCount(3);
    rack.SetCellLength(1.2f), rack.SetCellHeight(1.0f);
    rack.SetRack1stLevelHeight(0.3f), rack.SetRackBarDiameter(0.05f);
    // The measures must also come out right when the movable rack is held as a plain CGLRack.
    CGLRack& asRack = rack;
    // Four bays of 1.2 and no bar diameter on top, unlike the 12.05 that GetLength gives for the
    // fixed rack.
    EXPECT_FLOAT_EQ(asRack.GetRackLength(), 4.8f);
    // Two full cell heights below the third level, then the first level's height and one bar: 2.0
    // + 0.3 + 0.05 = 2.35.
    EXPECT_FLOAT_EQ(asRack.GetRackHeight(), 2.0f + 0.3f + 0.05f);
    for (int level : {1, 3}) EXPECT_FLOAT_EQ(asRack.GetLevelClearHeight(level), 1.0f) << level;
}

} // namespace

namespace {

TEST_F(RackInStockTest, UndoPutsAStoredLoadBackInItsPlaceInTheCell) {
    CGLRack* rack = Rack("R1");
    CGLElement* first = Store<CGLElement>(rack, 3, 2, "A");
    CGLElement* second = Store<CGLElement>(rack, 3, 2, "B");
    std::unique_ptr<CElementSnapshot> snapshot(first->CreateSnapshot());
    // The snapshot has to be filled while the load is still linked, since it records the place to
    // go back to.
    first->FillSnapshot(snapshot.get());
    EXPECT_EQ(snapshot->m_nStatus, 1);
    EXPECT_EQ(snapshot->m_nKind, 0);
    // Position within the cell: A was stored before B, so it is 0.
    EXPECT_EQ(snapshot->m_nSubIndex, 0);
    rack->RemoveReference(first);
    ASSERT_EQ(rack->GetCellList(3, 2)->GetCount(), 1);
    first->RestoreLinksFromSnapshot(snapshot.get());
    CObList* cell = rack->GetCellList(3, 2);
    ASSERT_EQ(cell->GetCount(), 2);
    // A returns ahead of B. Simply appending it would have reversed the order in the cell.
    EXPECT_EQ(cell->GetHead(), first);
    EXPECT_EQ(cell->GetTail(), second);
    EXPECT_EQ(first->GetParent(), rack);

    // A stored load that the cells forgot when they were made again is still one of the rack's:
    // undo gives it back its place among the stored loads and its cell.
    CGLElement* third = Store<CGLElement>(rack, 5, 1, "C");
    // Makes the cell lists anew without the loads, while the rack's separate list of stored loads
    // keeps all three.
    rack->BuildCells();
    ASSERT_EQ(rack->GetCellList(5, 1), nullptr);
    std::unique_ptr<CElementSnapshot> forgotten(third->CreateSnapshot());
    third->FillSnapshot(forgotten.get());
    EXPECT_EQ(forgotten->m_nStatus, 1);
    EXPECT_EQ(forgotten->m_nKind, 0);
    // Place among the stored loads, after A and B. It can still be recorded although no cell names
    // the load.
    EXPECT_EQ(forgotten->m_nIndex, 2);
    rack->RemoveReference(third);
    ASSERT_EQ(rack->GetStoredLoads().GetCount(), 2);
    third->RestoreLinksFromSnapshot(forgotten.get());
    ASSERT_EQ(rack->GetStoredLoads().GetCount(), 3);
    EXPECT_EQ(rack->GetStoredLoads().GetTail(), third);
    // The cell had no list after the rebuild, so restoring has to create one before the load can
    // go in.
    ASSERT_NE(rack->GetCellList(5, 1), nullptr);
    EXPECT_EQ(rack->GetCellList(5, 1)->GetHead(), third);

    // The barrier comes back as the barrier.
    auto* barrier = new CGLElement;
    doc.AddElement(barrier, TRUE);
    rack->SetBarrierElement(barrier);
    std::unique_ptr<CElementSnapshot> kept(barrier->CreateSnapshot());
    barrier->FillSnapshot(kept.get());
    // Kind 1 marks the barrier, where the stored loads above had kind 0. Restoring depends on it
    // to put the element back in the right role.
    EXPECT_EQ(kept->m_nKind, 1);
    rack->RemoveReference(barrier);
    EXPECT_FALSE(rack->HasLinkedElement());
    barrier->RestoreLinksFromSnapshot(kept.get());
    EXPECT_EQ(rack->GetBarrierElement(), barrier);
}

} // namespace

namespace {

TEST_F(RackInStockTest, ARackThatGoesTakesItsBarrierPointsAndLoadsWithIt) {
    CGLRack* rack = Rack("R1");
    // A second rack with a load of its own, to show that the removal stops at what belongs to the
    // first.
    CGLRack* other = Rack("R2");
    auto* barrier = new CGLElement;
    barrier->SetDeviceNameEx("BARRIER_1", FALSE);
    doc.AddElement(barrier, TRUE);
    rack->SetBarrierElement(barrier);
    Point(rack)->SetDeviceNameEx("POINT_1", FALSE);
    Store<CGLElement>(rack, 2, 1)->SetDeviceNameEx("LOAD_1", FALSE);
    Store<CGLElement>(other, 2, 1)->SetDeviceNameEx("LOAD_2", FALSE);
    ASSERT_EQ(stock->GetRackList().GetCount(), 2);
    doc.RemoveElement(rack, 1);
    for (const char* gone : {"R1", "BARRIER_1", "POINT_1", "LOAD_1"})
        EXPECT_EQ(doc.FindElementByName(gone), nullptr) << gone;
    EXPECT_NE(doc.FindElementByName("LOAD_2"), nullptr);
    // The stock must drop the removed rack from its list too, or it would keep a pointer to a
    // deleted element.
    ASSERT_EQ(stock->GetRackList().GetCount(), 1);
    EXPECT_EQ(stock->GetRackList().GetHead(), other);
}

TEST_F(RackInStockTest, ARackPlacedByItsStockTakesTheStocksRackSettings) {
    // The stock's settings come first because the rack's constructor reads them from the stock it
    // is given. Later changes to the stock would come too late for this rack.
    stock->SetRackCellLength(1.2f);
    stock->SetRackCellWidth(0.9f);
    stock->SetRackBarDiameter(0.05f);
    stock->SetRackSpanCount(3);
    stock->SetRackSpanCellCount(4);
    stock->SetRackLevelCount(4);
    stock->SetRackBayCount(10);
    auto* rack = new CGLRack(1.0f, 0.0f, 2.0f, "RACK_00009", 9, &doc, stock);
    doc.AddElement(rack, TRUE);
    EXPECT_EQ(rack->GetParent(), stock);
    EXPECT_EQ(rack->GetName(), "RACK_00009");
    EXPECT_EQ(rack->GetBayCount(), 10);
    EXPECT_EQ(rack->GetLevelCount(), 4);
    // Ten bays on four levels, one lamp per cell.
    EXPECT_EQ(rack->GetLampTableSize(), 40);
    EXPECT_NEAR(rack->GetLength(), 12.05f, 1e-5f);
    ASSERT_EQ(rack->GetSpanWidths().GetSize(), 3);
    // Three spans of 4 could hold 12 bays, but there are only 10, so the last span covers two: 2 *
    // 1.2 = 2.4.
    EXPECT_NEAR(rack->GetSpanWidths()[2], 2.4f, 1e-5f);
    // A quarter of the cell width: 0.25 * 0.9.
    EXPECT_NEAR(rack->GetEndLampWidth(), 0.225, 1e-6);
    // Entered among the stock's members only after the checks, which shows that the settings did
    // not depend on this call.
    stock->AddMember(rack);
}

} // namespace

namespace {

TEST_F(RackInStockTest, ShowingTheLinksTintsTheAisleGroup) {
    CGLRack* rack = Rack("R1");
    CGLRack* mate = Rack("R2");
    CGLRack* stranger = Rack("R3");
    for (CGLRack* r : {rack, mate}) r->SetStreetGroupText("A1");
    CGLStockIOpoint* own = Point(rack);
    CGLStockIOpoint* theirs = Point(mate);
    CGLStockIOpoint* apart = Point(stranger);
    rack->HighlightLinkedElements(TRUE);
    // The rack's own point gets code 4, while other racks of the group and their points get 6. R3
    // is in the same stock but not in the group and stays at 0.
    EXPECT_EQ(own->GetHighlightCode(), 4);
    EXPECT_EQ(theirs->GetHighlightCode(), 6);
    EXPECT_EQ(mate->GetHighlightCode(), 6);
    EXPECT_EQ(apart->GetHighlightCode(), 0);
    EXPECT_EQ(stranger->GetHighlightCode(), 0);
    // Switching off has to reach the other racks of the group as well, or their tint would remain.
    rack->HighlightLinkedElements(FALSE);
    for (CGLElement* e : {static_cast<CGLElement*>(own), static_cast<CGLElement*>(theirs),
                          static_cast<CGLElement*>(mate)})
        EXPECT_EQ(e->GetHighlightCode(), 0);
}

TEST_F(RackInStockTest, ForkliftRestrictionIsTheRacksOwnOrTheStocks) {
    CGLRack* rack = Rack("R1");
    stock->SetForkAccessLimit(0);
    // GetStockMember answers for the fork restriction here. It is 1 as soon as either the rack or
    // its stock is limited, so a rack cannot lift a limit set on the stock.
    EXPECT_EQ(rack->GetStockMember(), 0);
    stock->SetForkAccessLimit(1);
    EXPECT_EQ(rack->GetStockMember(), 1);
    stock->SetForkAccessLimit(0);
    rack->SetForkAccessLimit(1);
    EXPECT_EQ(rack->GetStockMember(), 1);
}

} // namespace
