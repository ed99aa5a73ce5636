#include <gtest/gtest.h>

#include <vector>

#include "core/ElementContextMenus.h"
#include "core/GLElement.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"

namespace {

class ElementContextMenusTest : public ::testing::Test {
protected:
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = nullptr;
    CCommandTable frame;
    std::vector<UINT> ran;
    void SetUp() override {
        previous = SetContextMenuHost(&menus);
        for (UINT id : {32837u, 32777u, 33143u}) frame.Add(id, "", [this, id] { ran.push_back(id); });
        SetFrameCommandTable(&frame);
    }
    void TearDown() override {
        SetFrameCommandTable(nullptr);
        SetContextMenuHost(previous);
    }
    const CHeadlessContextMenuHost::ShownPopup& Last() { return menus.PopupMenus().back(); }
};

TEST_F(ElementContextMenusTest, ThePlainMenuLeavesTheJobManagerItemsOut) {
    // Of six items, two job-manager links (33118, 33759), the other four stay in their order.
    MenuItem six;
    for (UINT id : {32778u, 33118u, 32837u, 33759u, 33000u, 32777u}) CMenuModel::AddCommand(six, id, "x");
    CMenuModel::AddSeparator(six);
    RemoveJobManagerLinkItems(six);
    std::vector<UINT> kept;
    for (const MenuItem& item : six.items) kept.push_back(item.id);
    EXPECT_EQ(kept, (std::vector<UINT>{32778, 32837, 33000, 32777, 0}));

    // A pop-up without job-manager items shows whole; the WithItems form appends in order and
    // keeps job-manager items.
    EXPECT_EQ(ShowElementContextMenu(kPositionMoverPopup), 1);
    EXPECT_EQ(Last().ids, (std::vector<UINT>{32970, 33000, 32778, 32837, 32777}));
    EXPECT_EQ(ShowElementContextMenuWithItems(kPositionMoverPopup, {33118, 33759}, {"A", "B"}), 1);
    EXPECT_EQ(Last().ids, (std::vector<UINT>{32970, 33000, 32778, 32837, 32777, 33118, 33759}));
    EXPECT_EQ(Last().texts.back(), CString("B"));
}

TEST_F(ElementContextMenusTest, TheChosenCommandGoesThroughTheFramesRouting) {
    menus.AnswerPopupMenu(32837);
    ShowElementContextMenu(kTimerCounterPopup);
    EXPECT_EQ(ran, std::vector<UINT>{32837});
    EXPECT_EQ(Last().title, CString("timer counter"));
    // Without a cursor position the menu stands at (50, 50); with one, there.
    EXPECT_EQ(Last().x, 50);
    EXPECT_EQ(Last().y, 50);
    menus.SetCursorPos(std::make_pair(300, 120));
    ShowElementContextMenu(kPartSinkPopup);  // dismissed: nothing runs
    EXPECT_EQ(Last().x, 300);
    EXPECT_EQ(Last().y, 120);
    EXPECT_EQ(ran.size(), 1u);
    // A pop-up the menu does not have shows empty.
    ShowElementContextMenu(999);
    EXPECT_TRUE(Last().ids.empty());
}

TEST_F(ElementContextMenusTest, TheJobManagerMenuCaptionsThePortsTheManagerNames) {
    // The target-device items come here as appended items (the job managers' own pop-ups come with
    // those devices); a manager naming port 3 only renames item 33193.
    CGLElement manager;
    manager.SetAttribute("TargetDeviceConnect3", "出口A");
    const std::vector<UINT> ids = {33143, 33144, 33193, 33118};
    const std::vector<CString> texts = {"与目标设备1相连", "与目标设备2相连", "与目标设备3相连", "与作业管理器相连"};
    menus.AnswerPopupMenu(33143);
    EXPECT_EQ(ShowJobManagerContextMenuWithItems(999, &manager, ids, texts), 1);
    EXPECT_EQ(Last().ids, ids);  // the job-manager link item stays
    EXPECT_EQ(Last().texts, (std::vector<CString>{"与目标设备1相连", "与目标设备2相连", "出口Aに接続", "与作业管理器相连"}));
    EXPECT_EQ(ran, std::vector<UINT>{33143});
    // Without names the captions stay; the plain form shows the pop-up whole.
    CGLElement unnamed;
    EXPECT_EQ(ShowJobManagerContextMenu(kPositionMoverPopup, &unnamed), 1);
    EXPECT_EQ(Last().texts, (std::vector<CString>{"与设备相连(&N)", "取消连接(&I)", "属性(&P)", "重置(&S)", "删除(&D)"}));
}

}  // namespace
