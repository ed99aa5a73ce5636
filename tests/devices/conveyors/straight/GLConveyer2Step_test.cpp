// The tray conveyor at work: the trays circulate and hand their loads over at the exit, a loaded
// tray that cannot hand over stops the whole conveyor, the entry space answers insert sections and
// previous devices, and the insert sections put loads on trays, remember product codes, move in
// the conveyor's frame and come back where they were after an undone deletion.
#include <gtest/gtest.h>

#include "Conveyer2TestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"

namespace {

// Takes a load when its entry space (fixed) admits half of it; keeps what it takes.
class SpaceDevice : public CGLElement {
public:
    explicit SpaceDevice(float space) : space(space) {}
    bool IsSteppable() override { return false; }
    float GetEntrySpace(CGLElement*, CGLElement* offered) override {
        offeredObjects.push_back(offered);
        return space;
    }
    BOOL AcceptLoad(CGLElement* load) override {
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    float space;
    std::vector<CGLElement*> offeredObjects;
    std::vector<CGLElement*> taken;
};

} // namespace

TEST_F(Conveyer2Test, TraysCirculateAndHandTheirLoadsOverAtTheExit) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);  // 17 trays, loop 8.5 m
    SpaceDevice next(10.0f);
    c->SetNextDevice(&next);
    CGLConveyerBlock* tray = Blocks(c)[4];  // at 1.5
    TestLoad* load = AddLoad("L", 0.4f);
    ASSERT_TRUE(tray->AcceptLoad(load));
    // 12.5 s at 0.5 m/s: 6.25 m, the tray reaches 7.75 where its centre passes the exit.
    Run(12.4f, 0.05f);
    EXPECT_TRUE(next.taken.empty());
    Run(0.15f, 0.05f);
    ASSERT_EQ(next.taken.size(), 1u);
    EXPECT_EQ(next.taken[0], load);
    EXPECT_EQ(tray->GetBlockLoad(), nullptr);
    EXPECT_EQ(next.offeredObjects.back(), tray);  // the tray, not its load, is offered
    EXPECT_LT(tray->GetX(), 0.0f);  // back on the entry side
    // Every empty tray passing the exit goes round the same way.
    for (CGLConveyerBlock* b : Blocks(c)) {
        EXPECT_LT(b->GetX() + 0.25f, 8.0f);
        EXPECT_GE(b->GetX(), -0.75f - 1e-3);  // set back from 7.75 at the most
    }
    c->SetNextDevice(nullptr);
}

TEST_F(Conveyer2Test, AWaitingTrayStopsEveryTrayAndEveryBeltLoad) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);
    SpaceDevice next(0.2f);  // half of a 0.4 load is not below 0.2
    c->SetNextDevice(&next);
    TestLoad* carried = AddLoad("CARRIED", 0.4f);
    ASSERT_TRUE(Blocks(c)[16]->AcceptLoad(carried));  // at 7.5: its centre reaches the exit at 7.75
    TestLoad* belt = AddLoad("BELT", 0.4f);
    ASSERT_TRUE(c->AcceptLoad(belt));
    Run(0.55f, 0.05f);
    ASSERT_EQ(c->GetWaitingBlock(), Blocks(c)[16]);
    const std::vector<float> before = BlockPositions(c);
    const float beltBefore = belt->GetX();
    Run(1.0f, 0.05f);
    ExpectPositions(BlockPositions(c), before);
    EXPECT_FLOAT_EQ(belt->GetX(), beltBefore);
    EXPECT_FLOAT_EQ(c->GetEntrySpace(Sections(c)[0], nullptr), 0.0f);
    // Room for half the load: the conveyor moves on and the load is handed over.
    next.space = 0.21f;
    Run(0.05f, 0.05f);
    EXPECT_EQ(c->GetWaitingBlock(), nullptr);
    ASSERT_EQ(next.taken.size(), 1u);
    Run(0.1f, 0.05f);
    EXPECT_GT(belt->GetX(), beltBefore);
    c->SetNextDevice(nullptr);
}

TEST_F(Conveyer2Test, WithoutANextDeviceALoadedTrayWaitsAndAnEmptiedOneLetsTheConveyorGo) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);
    TestLoad* carried = AddLoad("CARRIED", 0.4f);
    CGLConveyerBlock* tray = Blocks(c)[16];
    ASSERT_TRUE(tray->AcceptLoad(carried));
    Run(0.55f, 0.05f);
    EXPECT_EQ(c->GetWaitingBlock(), tray);
    const float x = tray->GetX();
    Run(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(tray->GetX(), x);
    // Taken off the tray (as a worker would), the tray at the exit no longer holds anything.
    tray->RemoveReference(carried);
    Run(0.05f, 0.05f);
    EXPECT_EQ(c->GetWaitingBlock(), nullptr);
    EXPECT_LT(tray->GetX(), 0.0f);
}

TEST_F(Conveyer2Test, AStepLongerThanTheLoopGoesRoundWholeLoopsFirst) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 1.0f);  // loop 8.5 m
    const std::vector<float> before = BlockPositions(c);
    c->UpdateStep(18.0f, FALSE, nullptr);  // 18 m = two loops and 1 m
    std::vector<float> after = BlockPositions(c);
    for (size_t i = 0; i < after.size(); ++i) {
        float expected = before[i] + 1.0f;
        if (expected + 0.25f >= 8.0f) expected -= 8.5f;
        EXPECT_NEAR(after[i], expected, 1e-4) << i;
    }
}

TEST_F(Conveyer2Test, APreviousConveyorIsOfferedTheTrayLengthAndItsLoadsRideTheBelt) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);
    CGLConveyer* feeder = AddConveyor("FEEDER", 2.0f, 0.5f);
    feeder->SetNextDevice(c);
    EXPECT_FLOAT_EQ(c->GetEntrySpace(feeder, nullptr), 0.5f);
    TestLoad* load = AddLoad("FED", 0.3f);
    ASSERT_TRUE(feeder->AcceptLoad(load));
    Run(4.5f, 0.05f);
    ASSERT_EQ(c->GetChildList()->GetCount(), 1);
    EXPECT_EQ(c->GetChildList()->GetHead(), load);
    EXPECT_EQ(load->GetParent(), c);
    EXPECT_FALSE(c->IsConveyorKind3());
    EXPECT_TRUE(feeder->IsConveyorKind3());
    EXPECT_FLOAT_EQ(c->GetEntrySpace(nullptr, nullptr), 0.0f);
    feeder->SetNextDevice(nullptr);
}

TEST_F(Conveyer2Test, ASectionPutsLoadsOnTheFirstEmptyTrayInItsWindow) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);
    auto* section = static_cast<CGLInsertSectionForConveyer*>(Sections(c)[0]);  // at 1.0 along the trays
    std::vector<CGLConveyerBlock*> trays = Blocks(c);
    // Trays at 0.5 .. 1.5 have their rear edge in (0.5, 1.5): the one at 1.0 is the first.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.5f);
    EXPECT_EQ(c->GetTargetBlock(), trays[3]);
    TestLoad* first = AddLoad("FIRST", 0.4f);
    first->SetPosition(5.0f, 0.1f, 0.2f);
    ASSERT_TRUE(section->AcceptLoad(first));
    EXPECT_EQ(trays[3]->GetBlockLoad(), first);
    EXPECT_EQ(first->GetParent(), trays[3]);
    EXPECT_FLOAT_EQ(first->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(first->GetY(), 0.1f);
    EXPECT_FALSE(first->IsDrawable());
    EXPECT_EQ(c->GetTargetBlock(), nullptr);
    // The next one goes on the tray behind it; a load offered with no target found is refused.
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.5f);
    EXPECT_EQ(c->GetTargetBlock(), trays[4]);
    for (CGLConveyerBlock* t : {trays[4]}) ASSERT_TRUE(t->AcceptLoad(AddLoad("TAKEN", 0.4f)));
    EXPECT_FLOAT_EQ(section->GetEntrySpace(nullptr, nullptr), 0.0f);
    TestLoad* refused = AddLoad("REFUSED", 0.4f);
    EXPECT_FALSE(section->AcceptLoad(refused));
    EXPECT_EQ(refused->GetParent(), nullptr);

    // A section with no conveyor offers nothing and takes nothing.
    CGLInsertSectionForConveyer alone(0, 0, 0, "ALONE", 99, &m_doc);
    EXPECT_FLOAT_EQ(alone.GetEntrySpace(nullptr, refused), 0.0f);
    EXPECT_FALSE(alone.AcceptLoad(refused));
}

TEST_F(Conveyer2Test, AFoldingContainerLeavesTheFirstProductCodeItCarries) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);
    auto* section = static_cast<CGLInsertSectionForConveyer*>(Sections(c)[0]);
    auto* oricon = new CGLOricon(0, 0, 0, "ORICON", ++m_number, &m_doc, nullptr);
    oricon->SetDimensions(0.3f, 0.3f, 0.2f);
    m_doc.AddElement(oricon, TRUE);
    for (const char* code : {"Q9", "Q4"}) {
        auto* carton = static_cast<CGLBoxOfCarton*>(m_doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetQuantity(1);
        oricon->AcceptLoad(carton);
    }
    section->GetEntrySpace(nullptr, oricon);
    ASSERT_TRUE(section->AcceptLoad(oricon));
    EXPECT_EQ(section->GetLastProductCode(), CString("Q4"));
}

TEST_F(Conveyer2Test, TheLastProductCodeFollowsCartonsOnlyAndAResetEmptiesIt) {
    CGLConveyer2* c = AddConveyer2(8.0f, 0.5f, 0.5f);
    auto* section = static_cast<CGLInsertSectionForConveyer*>(Sections(c)[0]);
    auto* carton = new CGLBoxOfCarton(0, 0, 0, "CARTON", "B1", ++m_number, 0.3f, 0.2f, 0.3f, 1, 0, 0, nullptr);
    carton->SetProductCode("K7");
    m_doc.AddElement(carton, TRUE);
    section->GetEntrySpace(nullptr, carton);
    ASSERT_TRUE(section->AcceptLoad(carton));
    EXPECT_EQ(section->GetLastProductCode(), CString("K7"));
    TestLoad* plain = AddLoad("PLAIN", 0.3f);
    section->GetEntrySpace(nullptr, plain);
    ASSERT_TRUE(section->AcceptLoad(plain));
    EXPECT_EQ(section->GetLastProductCode2(), CString("K7"));
    // The conveyor's reset empties it, takes the loads off the trays and puts the trays back.
    c->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(c->Reset(), 1);
    EXPECT_EQ(section->GetLastProductCode(), CString(""));
    EXPECT_EQ(m_doc.FindElementByName("CARTON"), nullptr);
    EXPECT_EQ(m_doc.FindElementByName("PLAIN"), nullptr);
    ExpectPositions(BlockPositions(c), Chain(17, 0.5f));
    for (CGLConveyerBlock* b : Blocks(c)) EXPECT_EQ(b->GetBlockLoad(), nullptr);
}

TEST_F(Conveyer2Test, DraggingASectionMovesItInTheConveyorsFrame) {
    CGLConveyer2* c = AddConveyer2();
    CGLElement* section = Sections(c)[0];
    c->SetYRotation(90.0f);
    const float x = section->GetX(), z = section->GetZ();
    section->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(section->GetX(), x, 1e-6);
    EXPECT_NEAR(section->GetZ(), z + 1.0f, 1e-6);
    // Its points follow it in the world: the conveyor's local (x, 0, z) turned by 90 degrees.
    float wx, wy, wz;
    section->GetPosition(&wx, &wy, &wz);
    const float lx = section->GetX() + 0.1f, lz = section->GetZ() + 0.1f;
    EXPECT_NEAR(wx, lz, 1e-4);
    EXPECT_NEAR(wz, -lx, 1e-4);
    // A drawable section moves by the world displacement as it is.
    section->SetDrawable(1);
    section->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(section->GetX(), x + 1.0f, 1e-6);
}

TEST_F(Conveyer2Test, ADeletedSectionComesBackAtItsPlaceOnUndo) {
    CGLConveyer2* c = AddConveyer2();
    CGLElement* second = Sections(c)[1];
    m_doc.SelectElement(second);
    m_doc.OnDelete();
    ASSERT_EQ(c->GetInsertSections().GetCount(), 3);
    EXPECT_EQ(m_doc.FindElementByName(second->GetName()), nullptr);
    m_doc.Undo();
    ASSERT_EQ(c->GetInsertSections().GetCount(), 4);
    EXPECT_EQ(Sections(c)[1], second);
    EXPECT_EQ(second->GetParent(), c);
    EXPECT_EQ(m_doc.FindElementByName(second->GetName()), second);
    // Other children go through the element's own kinds.
    int owner = 0, kind = 0, index = 0, sub = 0;
    double value = 0;
    TestLoad* stranger = AddLoad("STRANGER");
    EXPECT_EQ(c->GetConnectionKind(stranger, &owner, &kind, &index, &sub, &value, nullptr), 0);
    EXPECT_EQ(owner, -1);
    EXPECT_EQ(c->NotifyConnection(stranger, 3, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(c->NotifyConnection(stranger, 2, 1, 0, 0, 0, nullptr), 0);
}

TEST_F(Conveyer2Test, SelectingTheConveyorSelectsItsSectionsButNotItsTrays) {
    CGLConveyer2* c = AddConveyer2();
    m_doc.SelectElement(c);
    c->SelectHeldObjects();
    for (CGLElement* s : Sections(c)) EXPECT_TRUE(m_doc.GetSelection().Find(s)) << s->GetName();
    EXPECT_EQ(m_doc.GetSelection().GetCount(), 5);
    for (CGLConveyerBlock* b : Blocks(c)) EXPECT_FALSE(b->IsSelected());
}
