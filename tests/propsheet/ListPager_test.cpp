// The list pager on a dialog with its two buttons and page label: page arithmetic, the label and
// the buttons' states.
#include <gtest/gtest.h>

#include "fw/ui/Dialog.h"
#include "propsheet/ListPager.h"

namespace {

enum : UINT { kPrevious = 1443, kLabel = 1444, kNext = 1445 };

class PagedDialog : public CDialog {
public:
    PagedDialog() {
        AddControl(kPrevious, ControlKind::Button, "<<");
        AddControl(kLabel, ControlKind::Static, "");
        AddControl(kNext, ControlKind::Button, ">>");
    }
};

struct Shown {
    CString label;
    bool previous;
    bool next;
    int first;
    int last;
};

Shown Read(const PagedDialog& dlg, const CListPager& pager) {
    return {dlg.GetDlgItemText(kLabel), dlg.IsControlEnabled(kPrevious), dlg.IsControlEnabled(kNext),
            pager.GetFirstIndex(), pager.GetLastIndex()};
}

void Expect(const Shown& got, const char* label, bool previous, bool next, int first, int last) {
    EXPECT_EQ(got.label, label);
    EXPECT_EQ(got.previous, previous) << label;
    EXPECT_EQ(got.next, next) << label;
    EXPECT_EQ(got.first, first) << label;
    EXPECT_EQ(got.last, last) << label;
}

TEST(ListPager, FivePerPageWalksThroughElevenItemsAndShrinks) {
    PagedDialog dlg;
    CListPager pager;
    pager.Attach(&dlg, kNext, kPrevious, kLabel, 5);
    Expect(Read(dlg, pager), "1/1", false, false, 0, 0);  // empty list

    pager.SetItemCount(11);
    EXPECT_EQ(pager.GetPageCount(), 3);
    Expect(Read(dlg, pager), "1/3", false, true, 0, 4);
    EXPECT_FALSE(pager.PreviousPage());
    ASSERT_TRUE(pager.NextPage());
    Expect(Read(dlg, pager), "2/3", true, true, 5, 9);
    ASSERT_TRUE(pager.NextPage());
    Expect(Read(dlg, pager), "3/3", true, false, 10, 10);
    EXPECT_FALSE(pager.NextPage());
    EXPECT_EQ(pager.GetCurrentPage(), 3);

    ASSERT_TRUE(pager.PreviousPage());
    Expect(Read(dlg, pager), "2/3", true, true, 5, 9);
    ASSERT_TRUE(pager.NextPage());

    // Fewer items than the current page needs: the new last page is shown.
    pager.SetItemCount(4);
    Expect(Read(dlg, pager), "1/1", false, false, 0, 3);
    pager.SetItemCount(-3);  // below 1 counts as 1
    EXPECT_EQ(pager.GetItemCount(), 1);
    Expect(Read(dlg, pager), "1/1", false, false, 0, 0);
}

TEST(ListPager, AddingAnEntryStepsOnToTheLastPage) {
    PagedDialog dlg;
    CListPager pager;
    pager.Attach(&dlg, kNext, kPrevious, kLabel, 5);
    pager.SetItemCount(6);
    while (pager.NextPage()) {
    }
    Expect(Read(dlg, pager), "2/2", true, false, 5, 5);
    pager.SetItemCount(10);  // an exact multiple: no extra page
    EXPECT_EQ(pager.GetPageCount(), 2);
    Expect(Read(dlg, pager), "2/2", true, false, 5, 9);
}

TEST(ListPager, RowsBelowOneCountAsOneAndDefaultsNeedNoDialog) {
    PagedDialog dlg;
    CListPager pager;
    EXPECT_EQ(pager.GetRowsPerPage(), 10);
    pager.SetItemCount(25);  // without a dialog nothing is shown, the arithmetic still holds
    EXPECT_EQ(pager.GetPageCount(), 3);
    EXPECT_TRUE(pager.NextPage());
    EXPECT_EQ(pager.GetFirstIndex(), 10);

    pager.Attach(&dlg, kNext, kPrevious, kLabel, 0);
    EXPECT_EQ(pager.GetRowsPerPage(), 1);
    EXPECT_EQ(pager.GetCurrentPage(), 1);  // attaching starts an empty list
    pager.SetItemCount(3);
    ASSERT_TRUE(pager.NextPage());
    Expect(Read(dlg, pager), "2/3", true, true, 1, 1);

    // A pager without a page label still keeps its buttons.
    PagedDialog other;
    CListPager unlabelled;
    unlabelled.Attach(&other, kNext, kPrevious, 0, 5);
    unlabelled.SetItemCount(8);
    EXPECT_EQ(other.GetDlgItemText(kLabel), "");
    EXPECT_TRUE(other.IsControlEnabled(kNext));
    EXPECT_FALSE(other.IsControlEnabled(kPrevious));
}

}  // namespace
