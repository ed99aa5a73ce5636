// Copy, Cut, Paste and Undo go to a dialog bar's edit box while it has the keyboard focus.
#include <gtest/gtest.h>

#include <vector>

#include "fw/Object.h"
#include "fw/ui/BarEditCommandRouter.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using K = UiWindowKind;

// The view whose command is handled.
class OwnerView : public CObject {};
using Op = UiEditOperation;

class BarEditCommandRouterTest : public ::testing::Test {
protected:
    BarEditCommandRouterTest() : scope(ui) {}
    void FocusInBarEdit() { ui.SetFocusWindow({&edit, {K::Other, K::DialogBar, K::Frame}}); }

    CHeadlessUiHost ui;
    ScopedUiHost scope;
    OwnerView view;
    int edit = 0;  // the focused window's handle
};

TEST_F(BarEditCommandRouterTest, OnlyAnEditInADialogBarOrInNoFrameIsTheTarget) {
    struct Case {
        const char* what;
        UiFocusWindow focus;
        bool owned;
        bool found;
    } cases[] = {
        {"an edit of a dialog bar", {&edit, {K::Other, K::DialogBar, K::Frame}}, true, true},
        {"a dialog bar right above", {&edit, {K::DialogBar}}, true, true},
        {"the view itself", {&edit, {K::Frame, K::Other, K::Frame}}, true, false},
        {"a control in a view", {&edit, {K::View, K::Frame}}, true, false},
        {"a view before a dialog bar", {&edit, {K::View, K::DialogBar}}, true, false},
        {"a frame's own control", {&edit, {K::Frame}}, true, false},
        {"nothing has the focus", {nullptr, {}}, true, false},
        {"no dialog bar, view or frame above", {&edit, {K::Other, K::Other}}, true, true},
        {"a top-level window", {&edit, {}}, true, true},
        {"no owner", {&edit, {K::DialogBar}}, false, false},
    };
    for (const Case& c : cases) {
        ui.SetFocusWindow(c.focus);
        const CObject* owner = c.owned ? &view : nullptr;
        EXPECT_EQ(FindFocusedBarEdit(owner), c.found ? &edit : nullptr) << c.what;
        CBarEditCommandRouter router(owner);
        EXPECT_EQ(router.HasTarget(), c.found) << c.what;
        EXPECT_EQ(HasFocusedBarEdit(owner), c.found) << c.what;
    }
}

TEST_F(BarEditCommandRouterTest, EditOperationsEmptyTheUndoBufferFirstAndUndoEmptiesItAfterwards) {
    FocusInBarEdit();
    CBarEditCommandRouter router(&view);
    EXPECT_EQ(router.Copy(), 1);
    EXPECT_EQ(router.Cut(), 1);
    EXPECT_EQ(router.Paste(), 1);
    EXPECT_EQ(router.Undo(), 1);
    std::vector<Op> ops;
    for (const auto& r : ui.EditOperations()) {
        EXPECT_EQ(r.window, &edit);
        ops.push_back(r.op);
    }
    EXPECT_EQ(ops, (std::vector<Op>{Op::EmptyUndoBuffer, Op::Copy, Op::EmptyUndoBuffer, Op::Cut, Op::EmptyUndoBuffer,
                                     Op::Paste, Op::Undo, Op::EmptyUndoBuffer}));

    // Without a target nothing is asked of any window.
    ui.SetFocusWindow({&edit, {K::View}});
    CBarEditCommandRouter none(&view);
    EXPECT_EQ(none.Copy(), 1);
    EXPECT_EQ(none.Undo(), 1);
    EXPECT_EQ(ui.EditOperations().size(), ops.size());
}

TEST_F(BarEditCommandRouterTest, PasteNeedsTheFormatOnTheClipboardAndUndoAnEditThatCanUndo) {
    FocusInBarEdit();
    EXPECT_FALSE(CBarEditCommandRouter(&view).CanPaste(CF_TEXT));
    EXPECT_FALSE(CanPasteIntoBarEdit(&view, CF_TEXT));
    ui.SetClipboardFormats({CF_TEXT});
    EXPECT_TRUE(CBarEditCommandRouter(&view).CanPaste(CF_TEXT));
    EXPECT_TRUE(CanPasteIntoBarEdit(&view, CF_TEXT));
    EXPECT_FALSE(CBarEditCommandRouter(&view).CanPaste(2));

    EXPECT_FALSE(CBarEditCommandRouter(&view).CanUndo());
    ui.SetEditCanUndo(&edit, true);
    EXPECT_TRUE(CBarEditCommandRouter(&view).CanUndo());
    EXPECT_TRUE(CanUndoInBarEdit(&view));
    // After the routed undo the edit has nothing more to undo: the next undo is the document's.
    CBarEditCommandRouter router(&view);
    router.Undo();
    EXPECT_FALSE(router.CanUndo());
    EXPECT_FALSE(CanUndoInBarEdit(&view));

    // With the focus in the view the clipboard's text is no reason to route.
    ui.SetFocusWindow({&edit, {K::View, K::Frame}});
    ui.SetEditCanUndo(&edit, true);
    EXPECT_FALSE(CBarEditCommandRouter(&view).CanPaste(CF_TEXT));
    EXPECT_FALSE(CBarEditCommandRouter(&view).CanUndo());
}

}  // namespace
