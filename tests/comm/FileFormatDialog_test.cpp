// The line-format dialog: offered items can be ticked, the format line follows the ticks and can be
// edited by hand, and only OK hands the ticks and the line back.
#include <gtest/gtest.h>

#include "comm/FileFormatDialog.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/FileFormatChoice.h"

namespace {

using D = CFileFormatDialog;

// Names five of the eight items and offers four of them. Item 1 has a name but is withdrawn, so
// tests can tell "not offered" from "has no name"; the last three keep their defaults.
FileFormatChoice ThreeItems(const char* base) {
    FileFormatChoice c;
    c.base = base;
    const char* names[5] = {"<A>", "<B>", "<C>", "<D>", "<E>"};
    for (int i = 0; i < 5; ++i) {
        c.available[i] = 1;
        c.names[i] = names[i];
    }
    c.available[0] = 0;  // offered: items 2 to 5
    return c;
}

// Each case starts with ticks already given and reads the first line the dialog shows. With an
// empty base, <B> and <E> give "<B>,<E>": the comma stands between parts, not before each item.
TEST(FileFormatDialog, TheFormatLineJoinsTheChosenItemsBehindTheBase) {
    struct Case {
        const char* base;
        int chosen[8];
        const char* preview;
    } cases[] = {
        {"", {0, 1, 0, 0, 1}, "<B>,<E>"},  // no leading comma
        {"<X>", {0, 0, 0, 0, 0}, "<X>"},
        {"<X>,<Y>", {0, 0, 1, 1, 0}, "<X>,<Y>,<C>,<D>"},
    };
    for (const Case& k : cases) {
        CHeadlessUiHost host;
        ScopedUiHost scope(host);
        FileFormatChoice c = ThreeItems(k.base);
        for (int i = 0; i < 8; ++i) c.chosen[i] = k.chosen[i];
        // The text is copied out by the script, because the dialog no longer exists when
        // RunFileFormatDialog returns.
        CString shown;
        host.ScriptModal([&](CDialog& d) {
            shown = d.GetDlgItemText(D::IDC_PREVIEW);
            d.UserClick(IDCANCEL);
        });
        EXPECT_EQ(RunFileFormatDialog(c), IDCANCEL);
        EXPECT_EQ(shown, k.preview) << k.base;
    }
}

TEST(FileFormatDialog, OnlyOfferedItemsCanBeTickedAndOkHandsTheTicksBack) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    FileFormatChoice c = ThreeItems("<X>");
    // A tick that is given for an item not on offer is kept: it shows in the line and comes back
    // with OK, but the user cannot change it.
    c.chosen[0] = 1;  // given, not offered
    c.chosen[2] = 1;
    host.ScriptModal([&](CDialog& d) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(d.IsControlEnabled(D::kItemCheckIds[i]), i >= 1 && i <= 4) << i;
            EXPECT_EQ(d.IsControlEnabled(D::kItemNameIds[i]), i >= 1 && i <= 4) << i;
        }
        EXPECT_EQ(d.GetDlgItemText(D::kItemNameIds[3]), "<D>");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PREVIEW), "<X>,<A>,<C>");
        EXPECT_FALSE(d.UserClick(D::kItemCheckIds[0]));  // greyed: refused
        // A click toggles. <C> was given as ticked and goes, <E> comes, so "<X>,<A>,<C>" turns
        // into "<X>,<A>,<E>".
        ASSERT_TRUE(d.UserClick(D::kItemCheckIds[2]));   // off
        ASSERT_TRUE(d.UserClick(D::kItemCheckIds[4]));   // on
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PREVIEW), "<X>,<A>,<E>");
        ASSERT_TRUE(d.UserClick(IDOK));
    });
    ASSERT_EQ(RunFileFormatDialog(c), IDOK);
    // Index 0 is still the tick that was given, 2 was cleared and 4 was set by the clicks.
    const int expected[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.chosen[i], expected[i]) << i;
}

TEST(FileFormatDialog, CancelLeavesTheChoiceAsItWas) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    FileFormatChoice c = ThreeItems("");
    c.chosen[1] = 1;
    host.ScriptModal([&](CDialog& d) {
        // One tick is removed and one is added, so a dialog that wrote straight into the caller's
        // choice would show in either direction.
        ASSERT_TRUE(d.UserClick(D::kItemCheckIds[1]));
        ASSERT_TRUE(d.UserClick(D::kItemCheckIds[3]));
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(RunFileFormatDialog(c), IDCANCEL);
    EXPECT_EQ(c.chosen[1], 1);
    EXPECT_EQ(c.chosen[3], 0);
}

// The line and the ticks come back independently: a typed "X;Y" is returned as it stands, while
// the tick for <B> is still reported. After Cancel the line stays empty and the tick 0.
TEST(FileFormatDialog, OkHandsBackTheLineAsShownOrTypedAndCancelNothing) {
    struct Case {
        const char* typed;  // null: nothing typed
        UINT button;
        const char* line;
        int item2;
    } cases[] = {
        {"X;Y", IDOK, "X;Y", 1},
        {nullptr, IDOK, "<X>,<B>", 1},
        {"X;Y", IDCANCEL, "", 0},
    };
    for (const Case& k : cases) {
        CHeadlessUiHost host;
        ScopedUiHost scope(host);
        FileFormatChoice c = ThreeItems("<X>");
        host.ScriptModal([&](CDialog& d) {
            // The tick comes first because it changes the line itself; the typed text then
            // replaces what it produced.
            ASSERT_TRUE(d.UserClick(D::kItemCheckIds[1]));
            if (k.typed) {
                ASSERT_TRUE(d.UserSetText(D::IDC_PREVIEW, k.typed));
            }
            d.UserClick(k.button);
        });
        EXPECT_EQ(RunFileFormatDialog(c), int(k.button));
        EXPECT_EQ(c.line, k.line) << k.line;
        EXPECT_EQ(c.chosen[1], k.item2);
    }
}

}  // namespace
