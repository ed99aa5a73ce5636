// The commands that add input and output sections to the current element: to an owner that says
// whether it has room, and to a crane beside its racks (on a floor, in its section tables, or as
// an in/out section of a mode).
#include <gtest/gtest.h>

#include "core/doc/AddDeviceTable.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ui/CommandTable.h"

namespace {

// An owner with room for a given number of sections.
class Owner : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    int AddInputSection(CGLElement* section) override { return Take(section); }
    int AddOutputSection(CGLElement* section) override { return Take(section); }
    int AddIOSection(CGLElement* section) override { return Take(section); }
    int Take(CGLElement* section) {
        if (room <= 0) return 0;
        --room;
        sections.push_back(section);
        return 1;
    }
    void RemoveReference(CGLElement* element) override {
        std::erase(sections, element);
        CGLElement::RemoveReference(element);
    }
    int room = 1;
    std::vector<CGLElement*> sections;
};

class SectionCommandTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        doc.AddDocumentCommands(commands);
    }
    void Current(CGLElement* element) {
        doc.ClearSelection();
        doc.SelectElement(element);
    }
    int Models() { return doc.GetModelList().GetCount(); }
    int UndoSteps() { return doc.GetUndoManager()->GetUndoCount(); }
    // Runs the command three times with the owner current: the first two sections stay, one undo
    // step each, and the third is removed again. The two that stayed.
    std::vector<CGLElement*> TwoKeptOfThree(UINT id, CGLElement* owner) {
        const int models = Models(), undo = UndoSteps();
        std::vector<CGLElement*> added;
        for (int i = 0; i < 3; ++i) {
            Current(owner);
            const int before = Models();
            EXPECT_TRUE(commands.Execute(id));
            if (Models() > before) added.push_back(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
        }
        EXPECT_EQ(Models(), models + 2);
        EXPECT_EQ(UndoSteps(), undo + 2);
        return added;
    }

    CCommandTable commands;
};

}  // namespace

TEST_F(SectionCommandTest, AnOwnerWithRoomKeepsTheNewSectionAsOneUndoStep) {
    for (UINT id : {32841u, 32842u}) ASSERT_TRUE(IsAddDeviceRowEnabled(*FindAddDeviceRow(id))) << id;
    auto* owner = Add(new Owner, "STATION_1");
    Current(owner);
    const int models = Models(), undo = UndoSteps();
    ASSERT_TRUE(commands.Execute(32841));
    ASSERT_EQ(owner->sections.size(), 1u);
    auto* input = dynamic_cast<CGLInputSection*>(owner->sections[0]);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->GetName(), FormatString("INPUT_%05d", input->GetElementNumber()));
    EXPECT_EQ(doc.FindElementByName(input->GetName()), input);
    EXPECT_EQ(input->GetParent(), owner);
    EXPECT_FALSE(input->IsDrawable());
    EXPECT_EQ(Models(), models + 1);
    EXPECT_EQ(UndoSteps(), undo + 1);

    // No more room: the new section is removed again and no step is recorded.
    ASSERT_TRUE(commands.Execute(32842));
    EXPECT_EQ(owner->sections.size(), 1u);
    EXPECT_EQ(Models(), models + 1);
    EXPECT_EQ(UndoSteps(), undo + 1);

    // With room an output section is kept as well.
    owner->room = 1;
    ASSERT_TRUE(commands.Execute(32842));
    ASSERT_EQ(owner->sections.size(), 2u);
    EXPECT_TRUE(dynamic_cast<CGLOutputSection*>(owner->sections[1]));
}

TEST_F(SectionCommandTest, ACarrierThatAdoptsAFloorSectionKeepsIt) {
    ASSERT_TRUE(IsAddDeviceRowEnabled(*FindAddDeviceRow(33116)));
    auto* lift = Add(new Owner, "LIFT_1");
    Current(lift);
    const int models = Models();
    ASSERT_TRUE(commands.Execute(33116));
    ASSERT_EQ(lift->sections.size(), 1u);
    auto* section = dynamic_cast<CGLIOSection*>(lift->sections[0]);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetName(), FormatString("IOSECTION_%05d", section->GetElementNumber()));
    EXPECT_EQ(section->GetParent(), lift);
    EXPECT_FALSE(section->IsDrawable());
    EXPECT_EQ(Models(), models + 1);

    // A carrier without a free floor answers 0: the section is removed again.
    ASSERT_TRUE(commands.Execute(33116));
    EXPECT_EQ(lift->sections.size(), 1u);
    EXPECT_EQ(Models(), models + 1);
}

TEST_F(SectionCommandTest, ACraneTakesTwoSectionsAFloorOnItsFirstFreeSide) {
    auto* crane = Add(new CGLCrane, "CRANE_1");
    crane->SetBayCount(10);
    crane->SetRackCellLength(1.0f);
    doc.SetFloorElevation(1, 3.0);
    struct Case {
        UINT id;
        float x;
        const char* prefix;
    } const cases[] = {{33094, 1.3f, "INPUT_"}, {33098, -1.3f, "OUTPUT_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The third finds both sides of the floor taken.
        const std::vector<CGLElement*> added = TwoKeptOfThree(c.id, crane);
        ASSERT_EQ(added.size(), 2u);
        const float z[] = {0.8f, -10.8f};
        for (int side = 0; side < 2; ++side) {
            CGLElement* s = added[side];
            EXPECT_TRUE(s->GetName().Left(int(strlen(c.prefix))) == c.prefix) << s->GetName().str();
            EXPECT_EQ(s->GetParent(), crane);
            EXPECT_NEAR(s->GetX(), c.x, 1e-5);
            EXPECT_NEAR(s->GetY(), 3.0, 1e-5);
            EXPECT_NEAR(s->GetZ(), z[side], 1e-5);
        }
        // The input section on side 0 and the output section on side 1 face back along the aisle.
        EXPECT_NEAR(added[c.id == 33094 ? 0 : 1]->GetYRotation(), 90.0f, 1e-4);
    }
}

TEST_F(SectionCommandTest, ACraneFilesOwnerSectionsInItsTablesAndModeSectionsInItsList) {
    auto* crane = Add(new CGLCrane, "CRANE_1");
    crane->SetSectionTableSize(1, 2);  // two entries a table: floors 1 and 2
    doc.SetFloorElevation(1, 3.0);
    struct Case {
        UINT id;
        float x;
    } const cases[] = {{32841, 1.3f}, {32842, -1.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The third finds the table full.
        const std::vector<CGLElement*> added = TwoKeptOfThree(c.id, crane);
        ASSERT_EQ(added.size(), 2u);
        for (int column = 0; column < 2; ++column) {
            CGLElement* s = added[column];
            EXPECT_EQ(s->GetParent(), crane);
            EXPECT_NEAR(s->GetX(), c.x, 1e-5);
            EXPECT_NEAR(s->GetY(), 3.0 * column, 1e-5);
            EXPECT_NEAR(s->GetZ(), 0.8, 1e-5);
        }
        if (c.id == 32841) {
            EXPECT_EQ(crane->GetInputSectionAt(0, 1), added[1]);
        } else {
            EXPECT_EQ(crane->HasCraneIOLogic(0), 1);
        }
    }

    // The in-mode and out-mode commands add in/out sections of that direction beside the crane,
    // until it holds 256 of them.
    const struct {
        UINT id;
        int direction;
        float x;
    } modes[] = {{33332, 0, 1.3f}, {33590, 1, -1.3f}};
    for (const auto& m : modes) {
        Current(crane);
        ASSERT_TRUE(commands.Execute(m.id));
        auto* section = dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(crane->GetIOSections().GetTail()));
        ASSERT_TRUE(section) << m.id;
        EXPECT_EQ(doc.GetModelList().GetTail(), section);
        EXPECT_EQ(section->GetParent(), crane);
        EXPECT_EQ(section->GetDirection(), m.direction);
        EXPECT_NEAR(section->GetX(), m.x, 1e-5);
    }
    while (crane->GetIOSections().GetCount() < CGLCrane::kIOSectionBound) {
        Current(crane);
        ASSERT_TRUE(commands.Execute(33332));
    }
    const int models = Models();
    Current(crane);
    ASSERT_TRUE(commands.Execute(33332));
    EXPECT_EQ(crane->GetIOSections().GetCount(), CGLCrane::kIOSectionBound);
    EXPECT_EQ(Models(), models);
}

namespace {

// A host whose view click lands on one floor point.
class PlacingHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 5.0f, z = 2.0f;
        return true;
    }
};

}  // namespace

TEST_F(SectionCommandTest, ACranePlacedByItsCommandStoresWhatItsCommandedInputSectionIsFed) {
    PlacingHost placing;
    doc.SetHost(&placing);
    ASSERT_TRUE(commands.Execute(32832));
    doc.OnPlacementClick();
    auto* crane = DynamicDownCast<CGLCrane>(doc.GetModelList().GetTail());
    ASSERT_TRUE(crane);
    Current(crane);
    ASSERT_TRUE(commands.Execute(32841));
    auto* section = DynamicDownCast<CGLInputSection>(doc.GetModelList().GetTail());
    ASSERT_TRUE(section);
    ASSERT_EQ(section->GetParent(), crane);

    CGLPallet* pallet = NewLoad<CGLPallet>("PALLET_1");
    ASSERT_TRUE(section->AcceptLoad(pallet));
    Tick(120.0f, 0.0625f);
    // Stored in the cell the crane chose for it.
    EXPECT_EQ(crane->GetStoredLoadCount(1) + crane->GetStoredLoadCount(2), 1);
    EXPECT_EQ(crane->GetCellLoad(pallet->GetBank(), pallet->GetBay(), pallet->GetLevel()), pallet);
    EXPECT_EQ(pallet->GetParent(), crane);
    EXPECT_EQ(crane->GetJobState(), 0);
    doc.SetHost(&host);
}
