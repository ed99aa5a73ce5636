// The commands that add input and output sections to the current element: to an owner that says
// whether it has room, and to a crane beside its racks on a floor.
#include <gtest/gtest.h>

#include "core/doc/AddDeviceTable.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/GLIOSection.h"
#include "devices/conveyors/GLInputSection.h"
#include "devices/conveyors/GLOutputSection.h"
#include "devices/conveyors/InOutSectionTestSupport.h"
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
        Current(crane);
        const int models = Models(), undo = UndoSteps();
        std::vector<CGLElement*> added;
        for (int i = 0; i < 3; ++i) {
            const int before = Models();
            ASSERT_TRUE(commands.Execute(c.id));
            if (Models() > before) added.push_back(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
        }
        // The third finds both sides of the floor taken and is removed again.
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(Models(), models + 2);
        EXPECT_EQ(UndoSteps(), undo + 2);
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
