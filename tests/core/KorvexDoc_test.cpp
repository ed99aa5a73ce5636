// The document's lists, registry, unique names, look-ups and selection.
#include <gtest/gtest.h>

#include "common/DocTestSupport.h"

namespace {

// A document with quiet logs and a few helpers to add elements.
class DocFixture : public ::testing::Test {
protected:
    CKorvexDoc doc;

    ScriptedElement* Add(const char* name, int number, bool steppable = true) {
        auto* e = new ScriptedElement(name, number);
        e->steppable = steppable;
        doc.AddElement(e, TRUE);
        return e;
    }
};

} // namespace

TEST(DocNaming, FormatUniqueNameKeepsTheLastFiveDigits) {
    const struct { int number; const char* name; } cases[] = {
        {1, "P_00001"}, {12, "P_00012"}, {99999, "P_99999"}, {100000, "P_00000"}, {123456, "P_23456"},
        {-90000, "P_10000"}, {-90001, "P_9999"}, {2147383647, "P_83647"},
        // Below -99999 the text is shorter than five characters or carries the sign.
        {0, "P_00000"}, {-99999, "P_1"}, {-100005, "P_-5"}, {-100123, "P_-123"}, {-200000, "P_00000"},
    };
    for (const auto& c : cases) {
        CString name;
        CKorvexDoc::FormatUniqueName("P_", c.number, name);
        EXPECT_EQ(name.str(), c.name) << c.number;
    }
}

TEST_F(DocFixture, FirstNameOfANewModelIsNumberOneAndReleaseGivesItBack) {
    CString name;
    EXPECT_EQ(doc.MakeUniqueName("CONVEYER_", name), 1);
    EXPECT_EQ(name.str(), "CONVEYER_00001");
    doc.ReleaseUniqueName(1, name);
    EXPECT_EQ(doc.MakeUniqueName("PALLET_", name), 1);
    EXPECT_EQ(name.str(), "PALLET_00001");

    // Shared by all prefixes.
    EXPECT_EQ(doc.MakeUniqueName("CONVEYER_", name), 2);
    // A number that is not the counter's, or a name still in use, is not given back.
    doc.ReleaseUniqueName(1, "PALLET_00001");
    EXPECT_EQ(doc.GetRunningNumber(), 2);
    Add("CONVEYER_00002", 2);
    doc.ReleaseUniqueName(2, "CONVEYER_00002");
    EXPECT_EQ(doc.GetRunningNumber(), 2);
}

TEST_F(DocFixture, MakeUniqueNameSkipsTakenNamesAndNumbers) {
    doc.SetRunningNumber(57);
    Add("OTHER", 58);             // number 58 taken
    Add("BOX_00059", 700);         // name of 59 taken
    CString name;
    EXPECT_EQ(doc.MakeUniqueName("BOX_", name), 60);
    EXPECT_EQ(name.str(), "BOX_00060");

    // Only five digits show: 100012 repeats the name of 12, so it is skipped.
    Add("BOX_00012", 12);
    doc.SetRunningNumber(100011);
    EXPECT_EQ(doc.MakeUniqueName("BOX_", name), 100013);
    EXPECT_EQ(name.str(), "BOX_00013");
}

TEST_F(DocFixture, APrefixWithEveryFiveDigitNameTakenGoesOnWithTheWholeNumber) {
    // A long run whose sink keeps every load: all 100,000 five-digit names of the prefix live.
    for (int i = 0; i < 100000; ++i) {
        CString name;
        const int number = doc.MakeUniqueName("PALLET_", name);
        doc.AddElement(new ScriptedElement(name.str().c_str(), number), TRUE);
    }
    ASSERT_NE(doc.FindElementByName("PALLET_00000"), nullptr);
    CString name;
    EXPECT_EQ(doc.MakeUniqueName("PALLET_", name), 100001);
    EXPECT_EQ(name.str(), "PALLET_100001");
    // Other prefixes keep their five digits; the exhausted one does not look again.
    EXPECT_EQ(doc.MakeUniqueName("BOX_", name), 100002);
    EXPECT_EQ(name.str(), "BOX_00002");
    EXPECT_EQ(doc.MakeUniqueName("PALLET_", name), 100003);
    EXPECT_EQ(name.str(), "PALLET_100003");
}

TEST_F(DocFixture, LookUpsFollowRenamesAndRemovals) {
    ScriptedElement* a = Add("A_00001", 1);
    ScriptedElement* b = Add("B_00002", 2);
    EXPECT_EQ(doc.FindElementByName(""), nullptr);
    EXPECT_EQ(doc.FindElementByName("A_00001"), a);
    EXPECT_EQ(doc.FindElementByName("a_00001"), nullptr);  // case-sensitive
    EXPECT_EQ(doc.FindElementByNumber(2), b);
    EXPECT_EQ(doc.FindElementByNumber(3), nullptr);

    // Renaming through the element's naming operations files it again.
    EXPECT_EQ(a->SetDeviceNameEx("B_00002", TRUE), 0);  // refused: taken
    EXPECT_EQ(a->SetDeviceNameEx("RENAMED", TRUE), 1);
    EXPECT_EQ(doc.FindElementByName("A_00001"), nullptr);
    EXPECT_EQ(doc.FindElementByName("RENAMED"), a);
    a->SetElementNumberOnly(9);
    EXPECT_EQ(doc.FindElementByNumber(1), nullptr);
    EXPECT_EQ(doc.FindElementByNumber(9), a);
    EXPECT_TRUE(doc.IsNameOrNumberTaken(9, "X"));
    EXPECT_TRUE(doc.IsNameOrNumberTaken(99, "RENAMED"));

    doc.UnregisterElement(b);
    EXPECT_EQ(doc.FindElementByName("B_00002"), nullptr);
    EXPECT_EQ(doc.FindElementByNumber(2), nullptr);
    EXPECT_FALSE(doc.IsDuplicateElement(b));
    delete b;
}

TEST_F(DocFixture, DuplicateMeansAnotherElementWithTheNameOrNumber) {
    ScriptedElement* a = Add("A_00001", 1);
    EXPECT_FALSE(doc.IsDuplicateElement(a));
    ScriptedElement loose("A_00001", 5);
    EXPECT_TRUE(doc.IsDuplicateElement(&loose));
    ScriptedElement loose2("Z", 1);
    EXPECT_TRUE(doc.IsDuplicateElement(&loose2));
}

TEST_F(DocFixture, EnteringFillsTheListsByWhatTheElementAnswers) {
    doc.SetCurrentFloor(2);
    auto* stepping = new ScriptedElement("S", 1);
    auto* still = new ScriptedElement("T", 2);
    still->steppable = false;
    still->outline = true;
    doc.AddElement(stepping, TRUE);
    doc.AddElement(still, TRUE);
    doc.AddElement(still, TRUE);  // a second add does not enter it twice
    EXPECT_EQ(stepping->GetFloor(), 2);
    EXPECT_EQ(stepping->GetDocument(), &doc);
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    EXPECT_EQ(doc.GetModelList().GetHead(), stepping);
    EXPECT_EQ(doc.GetStepList().GetCount(), 1);
    EXPECT_EQ(doc.GetOutlineList().GetCount(), 1);
    EXPECT_EQ(doc.GetOutlineList().GetHead(), still);

    // Outside the model: stepped, not in the model list; removing it deletes it and no list
    // keeps it.
    bool gone = false;
    auto* outside = new ScriptedElement("O", 3);
    outside->destroyed = &gone;
    doc.EnterElement(outside, TRUE);
    EXPECT_EQ(doc.GetStepList().GetCount(), 2);
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    doc.SelectElement(outside);
    doc.RemoveElement(outside, 0);
    EXPECT_TRUE(gone);
    EXPECT_EQ(doc.GetStepList().GetCount(), 1);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
}

TEST_F(DocFixture, NewElementsTakeTheLowestLayerOfTheMask) {
    doc.SetNewElementLayers(0x0C);
    auto* e = new ScriptedElement("N", 1);
    doc.AddNewElement(e);
    EXPECT_EQ(e->GetLayerMask(), 0x04);
    EXPECT_TRUE(doc.IsModified());

    doc.SetNewElementLayers(0);
    auto* f = new ScriptedElement("M", 2);
    doc.AddNewElement(f);
    EXPECT_EQ(f->GetLayerMask(), 1);  // left alone
}

TEST_F(DocFixture, RemovingALockedElementKeepsItInItsLists) {
    bool gone = false;
    ScriptedElement* e = Add("L", 1);
    e->destroyed = &gone;
    e->SetLocked(1);
    doc.SelectElement(e);
    doc.RemoveElement(e, 0);
    EXPECT_FALSE(gone);
    EXPECT_EQ(doc.FindElementByName("L"), e);
    EXPECT_EQ(doc.GetStepList().GetCount(), 1);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_FALSE(e->IsSelected());

    // Scheduling unlocks it; the removal then deletes it.
    doc.ScheduleDeletion(e);
    doc.ScheduleDeletion(e);
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 1);
    EXPECT_FALSE(e->IsLocked());
    doc.RemoveElement(e, 0);
    EXPECT_TRUE(gone);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 0);
    doc.RemoveElement(nullptr, 0);
}

namespace {
class TestGroup : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    BOOL IsGroup() override { return 1; }
};
} // namespace

TEST_F(DocFixture, SelectionKeepsOneEntryAndCountsGroupsAsOneItem) {
    ScriptedElement* a = Add("A", 1);
    ScriptedElement* b = Add("B", 2);
    auto* group = new TestGroup("G", 3);
    doc.AddElement(group, TRUE);
    b->SetGroup(group);
    b->SetGrouped(1);

    EXPECT_TRUE(doc.SelectElement(a));
    EXPECT_FALSE(doc.SelectElement(a));
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(doc.GetCurrentElement(), a);

    doc.SelectElement(b);
    doc.SelectElement(group);
    EXPECT_EQ(doc.GetSelectedCount(), 3);
    EXPECT_EQ(doc.CountSelectedItems(), 2);  // the member does not count
    doc.SetEditInsideGroup(TRUE);
    EXPECT_EQ(doc.CountSelectedItems(), 3);
    doc.SetEditInsideGroup(FALSE);

    // The current element: the group of a selected member; otherwise the newest drawable
    // element that is not a group.
    doc.ClearSelection();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(doc.GetCurrentElement(), nullptr);
    doc.SelectElement(b);
    EXPECT_EQ(doc.GetCurrentElement(), group);
    doc.ClearSelection();
    a->SetDrawable(0);
    doc.SelectElement(a);
    doc.SelectElement(b);
    b->SetGrouped(0);
    b->SetGroup(nullptr);
    b->SetDrawable(0);
    EXPECT_EQ(doc.GetCurrentElement(), b);  // nothing drawable: the newest
}
