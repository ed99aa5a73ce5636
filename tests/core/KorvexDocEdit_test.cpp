/*
 * Runs the document's edit commands on a small model and checks the elements, the selection and
 * the undo history afterwards. Grouping works on the current selection: free elements form a group
 * placed at the last one selected, and loads form one only if they share a carrier slot. Members
 * then hold positions relative to the group and get their own positions back when it is undone or
 * dissolved. Undo and redo move the same group object in and out of the model, so its pointer
 * stays good as long as the history holds it. The remaining tests cover commands on the current
 * element, the command table and the document's reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ConveyorDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "core/GLGroup.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "wms/ProductMasterDB.h"

namespace {

class GroupCommandTest : public ConveyorDocFixture<RecordingHost> {
protected:
    // Answers null for no group and also for several, so a non-null result proves that exactly one
    // is in the model.
    CGLGroup* OnlyGroup() {
        CObList groups;
        doc.GetElementsOfClass(RUNTIME_CLASS(CGLGroup), groups);
        return groups.GetCount() == 1 ? static_cast<CGLGroup*>(groups.GetHead()) : nullptr;
    }
    // Groups the two elements with the grouping command and answers the new group.
    CGLGroup* GroupTwo(CGLElement* a, CGLElement* b) {
        // The order matters: b is selected last, so the group stands at b's position.
        doc.SelectElement(a);
        doc.SelectElement(b);
        doc.OnGroup();
        return OnlyGroup();
    }
    int GroupCount() {
        CObList groups;
        doc.GetElementsOfClass(RUNTIME_CLASS(CGLGroup), groups);
        return groups.GetCount();
    }
    // A freed member must have lost both its flag and its pointer to the group, and must be back
    // at its position in the model.
    static void ExpectFree(CGLElement* e, float x, float z) {
        EXPECT_FALSE(e->IsGrouped()) << e->GetName();
        EXPECT_EQ(e->GetGroup(), nullptr) << e->GetName();
        EXPECT_FLOAT_EQ(e->GetX(), x) << e->GetName();
        EXPECT_FLOAT_EQ(e->GetZ(), z) << e->GetName();
    }
};

TEST_F(GroupCommandTest, GroupAtTheLastSelectedMemberAndUndoRedoIt) {
    CGLConveyer* a = Conveyor(1.0f, 2.0f);
    CGLConveyer* b = Conveyor(5.0f, -1.0f);
    CGLConveyer* c = Conveyor(9.0f, 0.0f);  // not selected
    doc.SelectElement(a);
    doc.SelectElement(b);
    doc.OnGroup();

    CGLGroup* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    const std::string groupName = group->GetName().str();
    // Six characters of prefix and five digits make 11.
    ASSERT_EQ(groupName.size(), 11u);
    EXPECT_EQ(groupName.substr(0, 6), "GROUP_");
    EXPECT_EQ(groupName.find_first_not_of("0123456789", 6), std::string::npos) << groupName;
    EXPECT_FLOAT_EQ(group->GetX(), 5.0f);
    EXPECT_FLOAT_EQ(group->GetZ(), -1.0f);
    ASSERT_EQ(group->GetMembers().GetCount(), 2);
    for (CGLElement* m : {static_cast<CGLElement*>(a), static_cast<CGLElement*>(b)}) {
        EXPECT_TRUE(m->IsGrouped());
        EXPECT_EQ(m->GetGroup(), group);
    }
    // Members are placed relative to the group.
    EXPECT_FLOAT_EQ(a->GetX(), -4.0f);
    EXPECT_FLOAT_EQ(a->GetZ(), 3.0f);
    EXPECT_FALSE(c->IsGrouped());
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_TRUE(doc.IsModified());
    // Grouping two elements is a single undo step, so one undo frees both.
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), 1);
    // The name is copied to show that undo also takes the group out of the name lookup and redo
    // puts it back.
    const CString name = group->GetName();

    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(GroupCount(), 0);
    EXPECT_EQ(doc.FindElementByName(name), nullptr);
    ExpectFree(a, 1.0f, 2.0f);
    ExpectFree(b, 5.0f, -1.0f);

    ASSERT_EQ(doc.Redo(), 1);
    // Redo brings back the same object and not a new one with equal content, so pointers taken
    // before the undo still match.
    ASSERT_EQ(OnlyGroup(), group);
    EXPECT_EQ(doc.FindElementByName(name), group);
    EXPECT_EQ(a->GetGroup(), group);
    EXPECT_TRUE(b->IsGrouped());
    EXPECT_FLOAT_EQ(a->GetX(), -4.0f);

    // Undone again and left in the redo list: the document's end deletes the kept group.
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_TRUE(doc.CanRedo());
}

TEST_F(GroupCommandTest, UngroupThenUndoRestoresTheGroup) {
    CGLConveyer* a = Conveyor(1.0f, 0.0f);
    CGLConveyer* b = Conveyor(3.0f, 4.0f);
    CGLGroup* group = GroupTwo(a, b);
    ASSERT_NE(group, nullptr);
    const CString name = group->GetName();

    // Grouping cleared the selection, so the group has to be selected before it can be dissolved.
    doc.SelectElement(group);
    doc.OnUngroup();
    EXPECT_EQ(GroupCount(), 0);
    ExpectFree(a, 1.0f, 0.0f);
    ExpectFree(b, 3.0f, 4.0f);
    EXPECT_EQ(doc.GetSelectedCount(), 0);

    ASSERT_EQ(doc.Undo(), 1);
    ASSERT_EQ(OnlyGroup(), group);
    EXPECT_EQ(doc.FindElementByName(name), group);
    EXPECT_EQ(a->GetGroup(), group);
    EXPECT_EQ(b->GetGroup(), group);
    EXPECT_FLOAT_EQ(b->GetX(), 0.0f);  // relative to the group at b

    ASSERT_EQ(doc.Redo(), 1);
    EXPECT_EQ(GroupCount(), 0);
    ExpectFree(a, 1.0f, 0.0f);
    // A new action drops the redo list; the ungrouped group it held is deleted then (ASan: no
    // leak, no use after free).
    doc.SelectElement(a);
    doc.SelectElement(b);
    doc.OnGroup();
    // The group found below is a new one. The pointer taken earlier must not be used from here on,
    // since its group went with the redo list.
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_EQ(GroupCount(), 1);
}

TEST_F(GroupCommandTest, UngroupWithUndoOffDeletesTheGroupAndFreesItsMembers) {
    // With a limit of 0 no history keeps the dissolved group alive, so its pointer is dead after
    // the ungroup command and only the members are checked.
    doc.SetUndoLimit(0);
    CGLConveyer* a = Conveyor(1.0f, 0.0f);
    CGLConveyer* b = Conveyor(2.0f, 0.0f);
    CGLGroup* group = GroupTwo(a, b);
    ASSERT_NE(group, nullptr);
    doc.SelectElement(group);
    doc.OnUngroup();
    EXPECT_EQ(GroupCount(), 0);
    ExpectFree(a, 1.0f, 0.0f);
    ExpectFree(b, 2.0f, 0.0f);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(GroupCommandTest, CommandsThatChangeNothing) {
    CGLConveyer* a = Conveyor(1.0f, 0.0f);
    CGLConveyer* b = Conveyor(2.0f, 0.0f);
    // Empty selection, one free element, a free element beside an already grouped one.
    doc.OnGroup();
    // A grouping that does nothing leaves the selection as it is, so this element is still
    // selected when b joins it below.
    doc.SelectElement(a);
    doc.OnGroup();
    EXPECT_EQ(GroupCount(), 0);
    doc.SelectElement(b);
    doc.OnGroup();
    CGLGroup* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    CGLConveyer* c = Conveyor(7.0f, 0.0f);
    doc.SelectElement(a);  // grouped: skipped
    doc.SelectElement(c);
    doc.OnGroup();
    EXPECT_EQ(GroupCount(), 1);
    // The refused grouping left its elements selected, and they would otherwise take part in the
    // ungroup below.
    doc.ClearSelection();

    // Ungroup leaves locked groups and plain elements alone.
    group->SetLocked(1);
    doc.SelectElement(group);
    doc.SelectElement(c);
    // The count is taken just before the command, so the comparison shows that a refused ungroup
    // adds no empty undo step.
    const int undoCount = doc.GetUndoManager()->GetUndoCount();
    doc.OnUngroup();
    EXPECT_EQ(OnlyGroup(), group);
    EXPECT_TRUE(a->IsGrouped());
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undoCount);
    group->SetLocked(0);
}

// A carrier that holds loads in slots: slot 0 its first list, slot 1 its second.
class SlotCarrier : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    CObList& Children() { return m_lstChildren; }
    // Links both ways, from the carrier's list to the load and from the load to its parent,
    // because grouping has to find the shared carrier and the slot.
    void Put(CGLElement* load, int slot) {
        (slot == 0 ? m_lstChildren : m_lstChildren2).AddTail(load);
        load->SetParent(this);
        load->SetDrawable(0);
    }
    int ContainsStockObject(CObject* o) override { return m_lstChildren.Find(o) || m_lstChildren2.Find(o); }
    // Writes the slot only when the element is found; the comma expression sets the index and then
    // returns 1. On a miss the index keeps its old value.
    int FindInElementList(CGLElement* e, int* index) override {
        if (m_lstChildren.Find(e)) return *index = 0, 1;
        if (m_lstChildren2.Find(e)) return *index = 1, 1;
        return 0;
    }
    // The caller does not say which slot the objects are in, so both lists are searched.
    int RemoveStockObjects(CObList* list) override {
        for (CObject* o : *list) {
            m_lstChildren.RemoveValue(o);
            m_lstChildren2.RemoveValue(o);
        }
        return 1;
    }
};

TEST_F(GroupCommandTest, LoadsOfOneCarrierSlotFormACarriedGroup) {
    auto* carrier = new SlotCarrier("CARRIER_1", ++number);
    doc.AddElement(carrier, TRUE);
    ScriptedElement* loads[3];
    for (int i = 0; i < 3; ++i) {
        loads[i] = new ScriptedElement(FormatString("LOAD_%d", i), ++number);
        doc.AddElement(loads[i], TRUE);
        // Loads 0 and 1 share slot 0, and load 2 lies alone in slot 1.
        carrier->Put(loads[i], i == 2 ? 1 : 0);
    }
    // The elements above were numbered by hand, so the document is told the last number used
    // before it makes a group itself.
    doc.SetRunningNumber(number);

    // Loads of two slots: no group (and loads are no free elements either).
    doc.SelectElement(loads[0]);
    doc.SelectElement(loads[2]);
    doc.OnGroup();
    EXPECT_EQ(GroupCount(), 0);
    doc.ClearSelection();

    // A load whose carrier is selected too is left to its carrier.
    doc.SelectElement(carrier);
    doc.SelectElement(loads[0]);
    doc.SelectElement(loads[1]);
    doc.OnGroup();
    EXPECT_EQ(GroupCount(), 0);
    doc.ClearSelection();

    doc.SelectElement(loads[0]);
    doc.SelectElement(loads[1]);
    doc.OnGroup();
    CGLGroup* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    // The group takes its members' place on the carrier: it has the carrier as parent and their
    // slot, 0, as its index.
    EXPECT_EQ(group->GetParent(), carrier);
    EXPECT_EQ(group->GetCarrierIndex(), 0);
    EXPECT_EQ(group->GetMembers().GetCount(), 2);
    EXPECT_EQ(loads[0]->GetGroup(), group);
    EXPECT_TRUE(loads[1]->IsGrouped());
    EXPECT_FALSE(loads[2]->IsGrouped());
    EXPECT_EQ(carrier->Children().GetCount(), 0);  // the group holds them instead

    // Undo must take the loads out of the group again, though they are carried and not free
    // elements.
    ASSERT_EQ(doc.Undo(), 1);
    EXPECT_EQ(GroupCount(), 0);
    EXPECT_FALSE(loads[0]->IsGrouped());
    EXPECT_FALSE(loads[1]->IsGrouped());
    for (ScriptedElement* load : loads) load->SetParent(nullptr);
}

// The commands on the current element reach that element.
class CommandCountingElement : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    // Each override counts its call and returns the new count, so the result is never zero.
    int controllers = 0, libraries = 0;
    int ConfigureController() override { return ++controllers; }
    int LoadDeviceDll() override { return ++libraries; }
};

TEST_F(GroupCommandTest, CurrentElementCommands) {
    // Without a current element nothing happens.
    doc.OnResetElement();
    doc.OnConfigureController();
    doc.OnLoadDeviceLibrary();
    auto* e = new CommandCountingElement("DEV_00001", 1);
    doc.AddElement(e, TRUE);
    // Selecting the element makes it the current one, which the three commands act on.
    doc.SelectElement(e);
    doc.OnResetElement();
    doc.OnConfigureController();
    doc.OnLoadDeviceLibrary();
    EXPECT_EQ(e->resets, 1);
    EXPECT_EQ(e->controllers, 1);
    EXPECT_EQ(e->libraries, 1);

    // Through the document's command table.
    CCommandTable table;
    doc.AddEditCommands(table);
    // Together the three ids raise each counter from 1 to 2, so the table reaches the same
    // commands as the direct calls, once each.
    EXPECT_TRUE(table.Execute(32837));
    EXPECT_TRUE(table.Execute(32974));
    EXPECT_TRUE(table.Execute(32992));
    EXPECT_EQ(e->resets, 2);
    EXPECT_EQ(e->controllers, 2);
    EXPECT_EQ(e->libraries, 2);
    for (UINT id : {57600u, 57601u, 32769u}) EXPECT_TRUE(table.Update(id).m_bEnabled) << id;
}

TEST_F(GroupCommandTest, GroupAndUngroupThroughTheCommandTable) {
    CCommandTable table;
    doc.AddEditCommands(table);
    CGLConveyer* a = Conveyor(1.0f);
    CGLConveyer* b = Conveyor(2.0f);
    EXPECT_TRUE(table.Execute(57642));  // select all
    EXPECT_EQ(doc.GetSelectedCount(), 2);
    EXPECT_TRUE(table.Execute(32870));
    CGLGroup* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    // The first command emptied the selection, so the second would find nothing to dissolve
    // without this.
    doc.SelectElement(group);
    EXPECT_TRUE(table.Execute(32871));
    EXPECT_EQ(GroupCount(), 0);
    // Only the restored positions are checked; which conveyor select-all takes last, and so where
    // the group stood, does not matter.
    ExpectFree(a, 1.0f, 0.0f);
    ExpectFree(b, 2.0f, 0.0f);
}

TEST_F(GroupCommandTest, ResetClearsTheStoresUnlessKeepingDataAndRestartsProgress) {
    // A product master read as loaded (no products, no default).
    const auto loadProductMaster = [this] {
        // Writes a minimal record to memory and reads it into the document's store. The fields
        // must stay in the order in which the store reads them.
        CArchive out;
        out << int32_t(2) << int32_t(1);
        out.WriteObject(nullptr);
        out.WriteCount(0);
        CArchive in(out.GetBuffer());
        doc.GetProductMasterDB()->Serialize(in);
    };
    loadProductMaster();
    // Without this check the final one could pass on a store that was never loaded.
    ASSERT_EQ(doc.GetProductMasterDB()->IsLoaded(), 1);
    doc.SetProgressTarget(0, 10, 10);
    // Progress is moved on first, so that the reset has something to clear.
    doc.AddProgress(0, 3);

    doc.SetKeepData(TRUE);
    doc.OnReset();
    EXPECT_EQ(doc.GetProductMasterDB()->IsLoaded(), 1);
    EXPECT_EQ(doc.GetProgressCounter(0).count, 0);
    // A restarted counter has count 0 but done 1: done is not zeroed along with the count.
    EXPECT_EQ(doc.GetProgressCounter(0).done, 1);

    // Keeping data protected the store but not the progress, which restarted anyway. With the
    // switch off, the same command empties the store too.
    doc.SetKeepData(FALSE);
    doc.OnReset();
    EXPECT_EQ(doc.GetProductMasterDB()->IsLoaded(), 0);
}

} // namespace
