// List controls that drag a row's text (moved or copied) and the tree whose branches are dragged
// onto other items, driven as a host drives them, with the headless host answering the drops.
#include <gtest/gtest.h>

#include <vector>

#include "fw/Archive.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/DragTreeCtrl.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/TextDragItem.h"
#include "fw/ui/TextDragListCtrl.h"
#include "fw/ui/ZoneListCtrl.h"

namespace {

// Control ids that tie each wrapper below to its record in the dialog.
enum : UINT { kZones = 100, kTexts = 101, kTree = 102 };

// The dialog keeps the rows and items itself and each wrapper works on them through its id, so a
// row added with dlg.AddItem is the one dlg.zones or dlg.texts drags. The controls are added
// before the wrappers attach to them.
class DragDialog : public CDialog {
public:
    CZoneListCtrl zones;
    CTextDragListCtrl texts;
    CDragTreeCtrl tree;
    DragDialog() {
        AddControl(kZones, ControlKind::List);
        AddControl(kTexts, ControlKind::List);
        AddControl(kTree, ControlKind::Tree);
        zones.Attach(this, kZones);
        texts.Attach(this, kTexts);
        tree.Attach(this, kTree);
    }
};

// Member order matters: the host is installed before the dialog is built and stays installed until
// the dialog is destroyed, as members are destroyed in reverse order.
struct DragFixture : ::testing::Test {
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    DragDialog dlg;
};

TEST(TextDragItem, DataIsTheTextWithItsNulAndEmptyHasNone) {
    EXPECT_EQ(CTextDragItem("Zone").GetData(), (std::vector<char>{'Z', 'o', 'n', 'e', '\0'}));
    // An empty text gives no bytes at all, not a lone NUL.
    EXPECT_TRUE(CTextDragItem("").GetData().empty());
}

TEST(TextDragItem, StoresTextAndNulAndLoadsOneLine) {
    CArchive out;
    CTextDragItem("区A").Serialize(out);
    // The text is converted on storing: 区 becomes the two bytes C7 F8, so the two characters take
    // four bytes with the NUL.
    EXPECT_EQ(out.GetBuffer(), (std::vector<uint8_t>{0xC7, 0xF8, 'A', 0}));  // GB18030 and the NUL
    CArchive in(out.GetBuffer().data(), out.GetBuffer().size());
    CTextDragItem back("");
    back.Serialize(in);
    EXPECT_EQ(back.GetText(), "区A");

    const char lines[] = "first\r\nsecond";
    // The size leaves out the literal's own NUL, so the second line ends with the archive's data
    // and not with a terminator. Each load takes one line, drops its line break and replaces the
    // text held before.
    CArchive two(lines, sizeof lines - 1);
    back.Serialize(two);
    EXPECT_EQ(back.GetText(), "first");
    back.Serialize(two);
    EXPECT_EQ(back.GetText(), "second");
}

TEST_F(DragFixture, ZoneListMovesTheSecondColumnAndTextListCopiesTheFirst) {
    for (const char* name : {"Z1", "Z2"}) dlg.AddItem(kZones, name);
    // Only row 0 gets a second column; row 1 keeps an empty one for the next check.
    dlg.zones.SetSubItemText(0, "AREA_A");
    EXPECT_EQ(dlg.GetDragHandler(kZones), &dlg.zones);

    // An empty second column starts nothing.
    dlg.GetDragHandler(kZones)->OnDragButtonDown(1, 40, 20);
    EXPECT_TRUE(host.DragRequests().empty());
    // A click beside the rows neither.
    dlg.GetDragHandler(kZones)->OnDragButtonDown(-1, 40, 90);
    EXPECT_TRUE(host.DragRequests().empty());

    // A drop that did not move keeps the text; a completed move clears it.
    dlg.GetDragHandler(kZones)->OnDragButtonDown(0, 40, 5);
    // No answer is queued yet, so this drag ends without a move, but the request is still
    // recorded.
    ASSERT_EQ(host.DragRequests().size(), 1u);
    EXPECT_EQ(host.DragRequests()[0].text, "AREA_A");
    EXPECT_EQ(host.DragRequests()[0].allowedEffects, DROPEFFECT_MOVE);
    EXPECT_EQ(host.DragRequests()[0].rect.left, 40);
    EXPECT_EQ(dlg.zones.GetSubItemText(0), "AREA_A");
    // The answer is queued first and taken by the next drag, because the press runs the whole drag
    // before it returns.
    host.AnswerDrag(DROPEFFECT_MOVE);
    dlg.GetDragHandler(kZones)->OnDragButtonDown(0, 40, 5);
    EXPECT_EQ(dlg.zones.GetSubItemText(0), "");
    EXPECT_EQ(dlg.GetItemText(kZones, 0), "Z1");
    // The drag item is back at -1 once the drag is over.
    EXPECT_EQ(dlg.zones.GetDragItem(), -1);

    // The text list copies its first column; the copy leaves the text.
    dlg.AddItem(kTexts, "PALLET_00001");
    // The answer also carries the move bit, though the list offers only a copy. The text must
    // survive even then.
    host.AnswerDrag(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    dlg.GetDragHandler(kTexts)->OnDragButtonDown(0, 3, 4);
    // Two requests came from the zone list above, so this one has index 2.
    ASSERT_EQ(host.DragRequests().size(), 3u);
    EXPECT_EQ(host.DragRequests()[2].text, "PALLET_00001");
    EXPECT_EQ(host.DragRequests()[2].allowedEffects, DROPEFFECT_COPY);
    EXPECT_EQ(dlg.GetItemText(kTexts, 0), "PALLET_00001");
    dlg.GetDragHandler(kTexts)->OnDragButtonDown(-1, 3, 80);
    EXPECT_EQ(host.DragRequests().size(), 3u);
}

// The tree as "text/level" lines with the item data of each item.
std::vector<CString> Shape(const CDialog& dlg) {
    // The tree lies in parallel flat arrays, each parent before its children, with the level
    // giving the depth. A1 of the fixture below reads "A1/1/11".
    std::vector<CString> lines;
    const DialogControl* c = dlg.GetControl(kTree);
    for (int i = 0; i < c->ItemCount(); ++i)
        lines.push_back(FormatString("%s/%d/%d", c->items[size_t(i)].c_str(), c->itemLevel[size_t(i)],
                                     int(c->itemData[size_t(i)])));
    return lines;
}

// Item numbers are positions in the flat list: A 0, A1 1, A11 2, A111 3, B 4, b9 5. The items are
// inserted in that order, so no later insert shifts an earlier number. A move does renumber them,
// so checks after a drop use the new positions.
struct TreeFixture : DragFixture {
    int rootA, rootB, a1, a11, a111, b1;
    void SetUp() override {
        CDragTreeCtrl& t = dlg.tree;
        rootA = t.InsertItem("A", -1, 1, 2);
        a1 = t.InsertItem("A1", rootA, 3, 4);
        a11 = t.InsertItem("A11", a1, 5, 6);
        a111 = t.InsertItem("A111", a11, 7, 8);
        rootB = t.InsertItem("B", -1);
        b1 = t.InsertItem("b9", rootB);
        for (int i = 0; i < dlg.GetItemCount(kTree); ++i) dlg.SetItemData(kTree, i, 10 + i);
        // Both lists hold item data, not positions: 11 is position 1 plus 10.
        t.m_arrDraggable = {11, 12};           // A1, A11
        t.m_arrDropTargets = {10, 11, 12, 13, 14, 15};
    }
    // One whole drag: press on the item, hover over each entry in turn, release. The last hovered
    // item that is a valid target receives the drop; an empty list releases with no target.
    void Drag(int item, std::vector<int> over) {
        IControlDragHandler* h = dlg.GetDragHandler(kTree);
        h->OnDragButtonDown(item, 0, 0);
        for (int o : over) h->OnDragMove(o);
        h->OnDragButtonUp();
        EXPECT_FALSE(h->IsDragging());
    }
};

// All four items are listed as targets, so they are highlighted and the refusal comes at the
// release, with one beep each. A111 shows that deeper descendants count as well as direct
// children.
TEST_F(TreeFixture, DropsOntoItselfItsChildOrItsParentBeepAndChangeNothing) {
    std::vector<CString> before = Shape(dlg);
    Drag(a1, {a1});
    Drag(a1, {a11});
    Drag(a1, {a111});
    Drag(a1, {rootA});
    EXPECT_EQ(host.BeepCount(), 4);
    EXPECT_EQ(Shape(dlg), before);
    // Released with no target highlighted: nothing at all.
    Drag(a1, {});
    EXPECT_EQ(host.BeepCount(), 4);
    EXPECT_EQ(Shape(dlg), before);
}

TEST_F(TreeFixture, OnlyDraggableItemsStartAndOnlyTargetsAreHighlighted) {
    IControlDragHandler* h = dlg.GetDragHandler(kTree);
    h->OnDragButtonDown(rootB, 0, 0);  // data 14 is not draggable
    EXPECT_FALSE(h->IsDragging());
    h->OnDragButtonDown(a1, 0, 0);
    EXPECT_TRUE(h->IsDragging());
    h->OnDragMove(rootB);
    // The list is narrowed in the middle of the drag and takes effect at the next move, so the
    // targets are looked up on every move, not once at the press.
    dlg.tree.m_arrDropTargets = {14};
    h->OnDragMove(b1);      // data 15 is no target now: the last target stays
    EXPECT_EQ(dlg.tree.GetDropTarget(), rootB);
    h->OnDragButtonUp();
    EXPECT_EQ(dlg.tree.GetDropTarget(), -1);
    EXPECT_EQ(host.BeepCount(), 0);
}

TEST_F(TreeFixture, AMovedBranchKeepsItsShapeIsSortedAndLosesItsData) {
    // The pointer passes over b9 first; only the last target, B, gets the branch.
    Drag(a1, {b1, rootB});
    EXPECT_EQ(host.BeepCount(), 0);
    // A1 sorts before b9 under B. The three moved items are new copies with data 0, while A, B and
    // b9 keep theirs. As 0 is not in the draggable list, a moved item needs new data before it can
    // be dragged again.
    std::vector<CString> expected = {"A/0/10", "B/0/14", "A1/1/0", "A11/2/0", "A111/3/0", "b9/1/15"};
    EXPECT_EQ(Shape(dlg), expected);
    // Images travel with the copies.
    EXPECT_EQ(dlg.tree.GetImage(2), 3);
    EXPECT_EQ(dlg.tree.GetSelectedImage(3), 6);
    EXPECT_EQ(dlg.tree.GetImage(4), 7);
    EXPECT_EQ(dlg.tree.GetChildCount(rootA), 0);
    // B is now at position 1 and its direct children are A1 and b9; deeper items are not counted.
    EXPECT_EQ(dlg.tree.GetChildCount(1), 2);
    EXPECT_EQ(dlg.tree.GetParentItem(4), 3);
}

TEST_F(TreeFixture, CopiedTextsKeepAtMost48Characters) {
    CString longName;
    for (int i = 0; i < 30; ++i) longName += "区";
    for (int i = 0; i < 30; ++i) longName += "x";
    int item = dlg.tree.InsertItem(longName, rootB);
    // Data 11 is what makes the new item draggable; sharing it with A1 does no harm.
    dlg.SetItemData(kTree, item, 11);
    Drag(item, {rootA});
    ASSERT_EQ(dlg.tree.GetChildCount(0), 2);
    EXPECT_EQ(dlg.GetItemText(kTree, dlg.tree.GetChild(0, 0)), "A1");  // sorted before it
    CString expected;
    for (int i = 0; i < 30; ++i) expected += "区";
    // 30 + 30 characters are cut to 48, which leaves 30 of 区 and 18 of x. The limit counts
    // characters: 48 bytes could not hold the 30 multi-byte ones.
    for (int i = 0; i < 18; ++i) expected += "x";
    EXPECT_EQ(dlg.GetItemText(kTree, dlg.tree.GetChild(0, 1)), expected);
}

}  // namespace
