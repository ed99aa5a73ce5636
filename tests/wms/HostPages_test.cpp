// The automated-warehouse host's stock maintenance page and the location kind page, run headless.
#include <gtest/gtest.h>

#include <vector>

#include "fw/ui/HeadlessUiHost.h"
#include "wms/KWTLocationMasterDlg.h"
#include "wms/ZaikoMentePage.h"

namespace {

using Page = CZaikoMentePage;

// A host that knows one pallet with three records (PRODUCT1 to PRODUCT3, loaded 5, 8 and 3) and
// refuses "BAD".
class PalletHost : public CZaikoMenteHost {
public:
    // Records are created here and only their pointers go into the list, so whoever owns the list
    // has to delete them. The pallet is noted before the refusal, so a refused look-up is also
    // found in looked.
    bool LookUpPalletStock(const CString& pallet, CObList& records) override {
        looked.push_back(pallet);
        if (pallet == "BAD") return false;
        int n = 0;
        for (const char* loaded : {"5", "8", "3"}) {
            auto* record = new CZaikoMenteRecord;
            // The counter is raised before use, so the first record is PRODUCT1 with 5 loaded and
            // the third PRODUCT3 with 3.
            record->m_strProductCode = FormatString("PRODUCT%d", ++n);
            record->m_strLoadedQty = loaded;
            records.AddTail(record);
        }
        return true;
    }
    void ShowAllStock() override { ++shown; }
    // Only the address of the list is kept, which lets a test check that it was given the page's
    // own list. It is valid no longer than the page.
    void ApplyStockChanges(CObList& records) override { applied = &records; }

    std::vector<CString> looked;
    int shown = 0;
    CObList* applied = nullptr;
};

// The pages are locals of the tests and hold a pointer to this host, which as a fixture member
// outlives them.
class HostPagesTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    PalletHost host;
};

// The index counts from 0 and must be within the list, as the position found is used without a
// check.
CZaikoMenteRecord* Record(Page& page, int i) {
    return static_cast<CZaikoMenteRecord*>(page.m_records.GetAt(page.m_records.FindIndex(i)));
}

TEST_F(HostPagesTest, StockPageStepsThroughAPalletsRecordsAndAcceptsOnlyPossibleChanges) {
    Page page;
    page.SetHost(&host);
    // The script is only stored here and runs inside DoModal below. A failed ASSERT in it leaves
    // the lambda, not the test.
    ui.ScriptModal([&](CDialog& d) {
        ASSERT_TRUE(d.UserSetText(Page::IDC_PALLET_ID, "PAL001"));
        ASSERT_TRUE(d.UserSetText(Page::IDC_PRODUCT_CODE, "PRODUCT1"));
        ASSERT_TRUE(d.UserClick(Page::IDC_PALLET_CHOSEN));
        // One entry shows that typing the pallet asks the host nothing; the click on the check box
        // does.
        EXPECT_EQ(host.looked, std::vector<CString>{"PAL001"});
        EXPECT_EQ(page.m_bPalletChosen, 1);
        EXPECT_EQ(page.m_strRecordCount, "3");
        // The page shown counts from 1, while m_nPageIndex counts from 0.
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_PAGE), "1");
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_SIGN), "+");
        EXPECT_EQ(page.m_pCurrent, Record(page, 0));

        // Past the last record stays on it, below the first on the first.
        ASSERT_TRUE(d.UserSetPos(Page::IDC_RECORD_SPIN, 5));
        EXPECT_EQ(page.m_nPageIndex, 2);
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_PAGE), "3");
        EXPECT_EQ(page.m_pCurrent, Record(page, 2));
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_PRODUCT_CODE), "PRODUCT3");
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_LOADED_QTY), "3");
        ASSERT_TRUE(d.UserSetPos(Page::IDC_RECORD_SPIN, 4));
        // The spin position counts as a movement, not as a record number: going from 5 to 4 is one
        // step back, from index 2 to index 1. Taken as a number, 4 would have stayed on the last
        // record.
        EXPECT_EQ(page.m_pCurrent, Record(page, 1));
        ASSERT_TRUE(d.UserSetPos(Page::IDC_RECORD_SPIN, -6));
        // From 4 to -6 is ten steps back from index 1, held at 0.
        EXPECT_EQ(page.m_nPageIndex, 0);
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_PAGE), "1");
        EXPECT_EQ(page.m_pCurrent, Record(page, 0));

        // "-" 9 of a record loaded with 5: refused, the amount edit emptied.
        ASSERT_TRUE(d.UserClick(Page::IDC_SIGN_BUTTON));
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_SIGN), "-");
        ASSERT_TRUE(d.UserSetText(Page::IDC_AMOUNT, "9"));
        ASSERT_TRUE(d.UserClick(Page::IDC_AMOUNT_CHOSEN));
        // A refusal clears the flag, the check box and the edit together and leaves the record's
        // change empty.
        EXPECT_EQ(page.m_bAmountChosen, 0);
        EXPECT_EQ(d.IsDlgButtonChecked(Page::IDC_AMOUNT_CHOSEN), 0);
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_AMOUNT), "");
        EXPECT_EQ(Record(page, 0)->m_strChange, "");

        // Typed first, then the sign toggled twice: the typed amount and pallet text stay.
        ASSERT_TRUE(d.UserSetText(Page::IDC_AMOUNT, "4"));
        ASSERT_TRUE(d.UserSetText(Page::IDC_PALLET_ID, "PAL00"));
        // The two edits now hold text typed since the last check box click. A toggle that
        // refreshed the dialog from the members without first reading the edits would lose it.
        ASSERT_TRUE(d.UserClick(Page::IDC_SIGN_BUTTON));
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_SIGN), "+");
        ASSERT_TRUE(d.UserClick(Page::IDC_SIGN_BUTTON));
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_SIGN), "-");
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_AMOUNT), "4");
        EXPECT_EQ(d.GetDlgItemText(Page::IDC_PALLET_ID), "PAL00");
        ASSERT_TRUE(d.UserSetText(Page::IDC_PALLET_ID, "PAL001"));
        ASSERT_TRUE(d.UserClick(Page::IDC_AMOUNT_CHOSEN));
        EXPECT_EQ(page.m_bAmountChosen, 1);
        // Taking 4 from 5 is possible, so the change is accepted. The record keeps the amount as
        // text without a sign, and the sign apart from it.
        EXPECT_EQ(Record(page, 0)->m_strChange, "4");
        EXPECT_EQ(Record(page, 0)->m_strSign, "-");

        ASSERT_TRUE(d.UserClick(Page::IDC_SELECT_ALL));
        EXPECT_EQ(host.shown, 1);
        d.EndDialog(IDOK);
    });
    page.DoModal();
    // With an accepted change, applying hands the list to the host, even after the dialog has
    // closed.
    page.OnApply();
    EXPECT_EQ(host.applied, &page.m_records);
}

TEST_F(HostPagesTest, StockPageLookUpsThatFindNothingEmptyTheProductFields) {
    // Both cases end with the same emptied fields but take different ways: an empty pallet is
    // never passed to the host, while "BAD" is passed and refused. The looked list checked after
    // the loop holds only "BAD" for that reason.
    for (const char* pallet : {"", "BAD"}) {
        SCOPED_TRACE(pallet);
        Page page;
        page.SetHost(&host);
        page.m_bPalletChosen = 1;
        page.m_strPalletID = pallet;
        page.m_strProductCode = "PRODUCT1";
        page.m_strWaybillNo = "W1";
        page.m_strPage = "2";
        page.m_strSign = "-";
        page.LookUpPallet();
        EXPECT_EQ(page.m_bPalletChosen, 0);
        // The pallet text is the one text that stays as typed.
        EXPECT_EQ(page.m_strPalletID, pallet);
        for (const CString* text : {&page.m_strProductCode, &page.m_strWaybillNo, &page.m_strPage, &page.m_strSign})
            EXPECT_EQ(*text, "");
        EXPECT_EQ(page.m_pCurrent, nullptr);
        // Nothing applied without an accepted change.
        page.OnApply();
        EXPECT_EQ(host.applied, nullptr);
    }
    EXPECT_EQ(host.looked, std::vector<CString>{"BAD"});

    // Toggling the sign with no product shown empties the page instead.
    Page page;
    page.m_strAmount = "3";
    page.m_strSign = "+";
    page.m_strPage = "2";
    page.ToggleSign();
    EXPECT_EQ(page.m_strSign, "");
    EXPECT_EQ(page.m_strAmount, "");
    EXPECT_EQ(page.m_strPage, "");
    page.m_strProductCode = "PRODUCT1";
    // With a product code set, an empty sign turns to "+" first and then to "-".
    page.ToggleSign();
    EXPECT_EQ(page.m_strSign, "+");
    page.ToggleSign();
    EXPECT_EQ(page.m_strSign, "-");
}

TEST_F(HostPagesTest, LocationKindPageListsItsKindsAndReportsTheFlagsWord) {
    using Dlg = CKWTLocationMasterDlg;
    Dlg page;
    int kind = -5;
    // The flags word is the return value and the kind comes back through the argument, replacing
    // the -5. Both are available before the dialog is shown.
    EXPECT_EQ(page.GetLocationKind(kind), 17);
    EXPECT_EQ(kind, 0);
    ui.ScriptModal([&](CDialog& d) {
        ASSERT_EQ(d.GetItemCount(Dlg::IDC_KIND), 4);
        const char* texts[] = {"在来(00)", "自動倉庫,ケース自動倉庫,回転棚(01)", "仕分け場所(02)", "一時仮置き(03)"};
        // The number in brackets equals the item's index, so the selected index can serve as the
        // kind: item 2 is "(02)".
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.GetItemText(Dlg::IDC_KIND, i), texts[i]) << i;
        EXPECT_EQ(d.GetCurSel(Dlg::IDC_KIND), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_PICKING), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_RECEIVING), 1);
        ASSERT_TRUE(d.UserClick(Dlg::IDC_SORTING));
        int k = 0;
        // Sorting adds 4 to the starting 17, giving 21. Clearing picking further down takes 1
        // away, giving 20.
        EXPECT_EQ(page.GetLocationKind(k), 21);
        ASSERT_TRUE(d.UserSelect(Dlg::IDC_KIND, 2));
        EXPECT_EQ(page.GetLocationKind(k), 21);
        EXPECT_EQ(k, 2);
        // With nothing selected the kind is -1, so callers must be ready for it. The selection is
        // set by code here, not by the user, and is still seen by the next call.
        d.SetCurSel(Dlg::IDC_KIND, -1);
        page.GetLocationKind(k);
        EXPECT_EQ(k, -1);
        ASSERT_TRUE(d.UserClick(Dlg::IDC_PICKING));
        EXPECT_EQ(page.GetLocationKind(k), 20);
        d.EndDialog(IDOK);
    });
    page.DoModal();
    // The flags last read in the dialog remain available after it has closed.
    EXPECT_EQ(page.GetFlags(), 20);
}

}  // namespace
