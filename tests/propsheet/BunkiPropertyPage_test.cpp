// The branch page of a decision point's sheet: filled, shown by branch type, edited and read back.
#include <gtest/gtest.h>

#include <memory>

#include "fw/Object.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/BunkiPropertyPage.h"

namespace {

using Page = CBunkiPropertyPage;

// One set of branch values as a caller keeps them.
struct BranchSet {
    int barcodeRegex;
    CString barcode;
    int destRegex;
    CString dest;
    int station;
    friend bool operator==(const BranchSet&, const BranchSet&) = default;
};

const BranchSet kSentinel{-9, "unchanged", -9, "unchanged", -99};
const BranchSet kFirst{1, "L.*", 0, "D7", 4};
const BranchSet kSecond{0, "R1", 1, "D9", 8};

void Fill(Page& page, int type, const BranchSet& a, const BranchSet& b, int rule) {
    page.SetBranchData(type, a.barcodeRegex, a.barcode, a.destRegex, a.dest, a.station, b.barcodeRegex, b.barcode,
                       b.destRegex, b.dest, b.station, rule);
}

struct ReadBack {
    BranchSet first = kSentinel;
    BranchSet second = kSentinel;
    int rule = -7;
};

ReadBack Read(const Page& page) {
    ReadBack r;
    page.GetBranchData(r.first.barcodeRegex, r.first.barcode, r.first.destRegex, r.first.dest, r.first.station,
                       r.second.barcodeRegex, r.second.barcode, r.second.destRegex, r.second.dest,
                       r.second.station, r.rule);
    return r;
}

BranchSet LeftShown(const Page& p) {
    return {p.m_bLeftBarcodeRegex, p.m_strLeftBarcode, p.m_bLeftDestRegex, p.m_strLeftDest, p.m_nLeftStation};
}
BranchSet RightShown(const Page& p) {
    return {p.m_bRightBarcodeRegex, p.m_strRightBarcode, p.m_bRightDestRegex, p.m_strRightDest, p.m_nRightStation};
}
// The controls of each branch as the template groups them.
std::vector<UINT> SideIds(UINT first, UINT station, UINT label) {
    std::vector<UINT> ids;
    for (UINT id = first; id < first + 7; ++id) ids.push_back(id);
    ids.push_back(station);
    ids.push_back(label);
    return ids;
}
const std::vector<UINT> kLeftIds = SideIds(1222, 1963, 1965);
const std::vector<UINT> kRightIds = SideIds(1229, 1964, 1966);

BranchSet OneBased(BranchSet s) {
    s.station += 1;
    return s;
}

TEST(BunkiPropertyPage, IsCreatedByNameWithItsTemplate) {
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("CBunkiPropertyPage"));
    auto* page = DynamicDownCast<Page>(object.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTemplateId(), 339u);
    EXPECT_EQ(page->GetCaption(), "分流");
    EXPECT_EQ(LeftShown(*page), (BranchSet{0, "", 0, "", 0}));
    EXPECT_EQ(RightShown(*page), (BranchSet{0, "", 0, "", 0}));
    EXPECT_EQ(page->m_nBranchRule, 0);

    ASSERT_EQ(page->Controls().size(), 24u);
    EXPECT_EQ(page->GetDlgItemText(1222), "左分流");
    EXPECT_EQ(page->GetDlgItemText(1229), "右分流");
    EXPECT_EQ(page->GetDlgItemText(1230), "分流条形码");
    EXPECT_EQ(page->GetDlgItemText(1233), "目的地");
    EXPECT_EQ(page->GetDlgItemText(1234), "正规表达式");
    EXPECT_EQ(page->GetDlgItemText(1966), "站点号码");
    EXPECT_EQ(page->Controls()[18].kind, ControlKind::GroupBox);
    EXPECT_EQ(page->Controls()[18].text, "分流条件");
    EXPECT_EQ(page->GetControl(1964)->rect, (UiRect{93, 214, 121, 229}));
    EXPECT_EQ(page->GetControl(1008)->rect, (UiRect{190, 104, 269, 114}));
    const char* rules[] = {"按全部条件分流", "按条形码分流", "按目的地分流", "按站点号码分流", "按分流结束分流"};
    EXPECT_EQ(page->RadioGroupOf(Page::IDC_RULE_ALL),
              (std::vector<UINT>{1004, 1005, 1006, 1007, 1008}));
    for (UINT i = 0; i < 5; ++i) EXPECT_EQ(page->GetDlgItemText(1004 + i), rules[i]) << i;
}

TEST(BunkiPropertyPage, BranchTypeDecidesWhichSideTakesEachSet) {
    // Earlier values on both sides show which members a type leaves alone.
    const BranchSet earlierLeft{1, "old-left", 1, "OL", 2};
    const BranchSet earlierRight{1, "old-right", 1, "OR", 3};
    struct Case {
        int type;
        BranchSet left, right;  // shown after filling
        BranchSet first, second;  // read back
    };
    const Case cases[] = {
        {2, OneBased(kFirst), OneBased(earlierRight), kFirst, kSentinel},
        {1, OneBased(earlierLeft), OneBased(kFirst), kFirst, kSentinel},
        {5, OneBased(earlierLeft), OneBased(kFirst), kFirst, kSentinel},
        {7, OneBased(kSecond), OneBased(kFirst), kFirst, kSecond},
        {0, OneBased(kSecond), OneBased(kFirst), kFirst, kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Page page;
        Fill(page, 7, earlierRight, earlierLeft, 4);
        Fill(page, c.type, kFirst, kSecond, 1);
        EXPECT_EQ(page.m_nBranchType, c.type);
        EXPECT_EQ(page.m_nBranchRule, 1);
        EXPECT_EQ(LeftShown(page), c.left);
        EXPECT_EQ(RightShown(page), c.right);
        ReadBack r = Read(page);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second);
        EXPECT_EQ(r.rule, 1);
    }
}

class BunkiSheetTest : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    Page page;  // outlives the sheet that holds it
    CPropertySheet sheet{"Decision point"};
    BunkiSheetTest() { sheet.AddPage(&page); }
};

TEST_F(BunkiSheetTest, TypeFiveShowsOnlyTheRightBranchAndGivesBackWhatWasEntered) {
    Fill(page, 5, BranchSet{0, "L.*", 0, "D7", 4}, kSecond, 0);
    ReadBack r;
    host.ScriptModalSheet([&](CPropertySheet& s) {
        for (UINT id : kLeftIds) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
        for (UINT id : kRightIds) EXPECT_TRUE(page.IsControlEnabled(id)) << id;
        for (UINT id = 1004; id <= 1008; ++id) EXPECT_TRUE(page.IsControlEnabled(id)) << id;
        EXPECT_EQ(page.GetDlgItemText(Page::IDC_RIGHT_STATION), "5");
        EXPECT_EQ(page.GetDlgItemText(Page::IDC_RIGHT_BARCODE), "L.*");
        EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_RIGHT_BARCODE_REGEX), 0);
        EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_RULE_ALL), 1);
        // The left side takes no input.
        EXPECT_FALSE(page.UserSetText(Page::IDC_LEFT_BARCODE, "x"));
        EXPECT_FALSE(page.UserClick(Page::IDC_LEFT_DEST_REGEX));

        ASSERT_TRUE(page.UserSetText(Page::IDC_RIGHT_STATION, "6"));
        ASSERT_TRUE(page.UserClick(Page::IDC_RIGHT_BARCODE_REGEX));
        ASSERT_TRUE(page.UserClick(Page::IDC_RULE_STATION));
        EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_RULE_ALL), 0);
        EXPECT_TRUE(s.PressOK());
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    r = Read(page);
    EXPECT_EQ(r.first, (BranchSet{1, "L.*", 0, "D7", 5}));
    EXPECT_EQ(r.second, kSentinel);
    EXPECT_EQ(r.rule, Page::RuleStation);
}

TEST_F(BunkiSheetTest, TypeTwoShowsOnlyTheLeftBranchAndBothSidesShowForOtherTypes) {
    Fill(page, 2, kFirst, kSecond, 0);
    host.ScriptModalSheet([&](CPropertySheet& s) {
        for (UINT id : kLeftIds) EXPECT_TRUE(page.IsControlEnabled(id)) << id;
        for (UINT id : kRightIds) EXPECT_FALSE(page.IsControlEnabled(id)) << id;
        EXPECT_EQ(page.GetDlgItemText(Page::IDC_LEFT_STATION), "5");
        EXPECT_EQ(page.IsDlgButtonChecked(Page::IDC_LEFT_BARCODE_REGEX), 1);
        ASSERT_TRUE(page.UserSetText(Page::IDC_LEFT_DEST, "D.*"));
        ASSERT_TRUE(page.UserClick(Page::IDC_LEFT_DEST_REGEX));
        ASSERT_TRUE(page.UserClick(Page::IDC_RULE_DEST));
        EXPECT_TRUE(s.PressOK());
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    ReadBack r = Read(page);
    EXPECT_EQ(r.first, (BranchSet{1, "L.*", 1, "D.*", 4}));
    EXPECT_EQ(r.second, kSentinel);
    EXPECT_EQ(r.rule, Page::RuleDestination);

    Page both;
    CPropertySheet sheet2("Decision point");
    sheet2.AddPage(&both);
    Fill(both, 3, kFirst, BranchSet{0, "", 0, "", 0}, 4);
    host.ScriptModalSheet([&](CPropertySheet& s) {
        for (UINT id : kLeftIds) EXPECT_TRUE(both.IsControlEnabled(id)) << id;
        for (UINT id : kRightIds) EXPECT_TRUE(both.IsControlEnabled(id)) << id;
        EXPECT_EQ(both.GetDlgItemText(Page::IDC_LEFT_STATION), "1");  // the caller's 0
        EXPECT_EQ(both.IsDlgButtonChecked(Page::IDC_RULE_BRANCH_END), 1);
        ASSERT_TRUE(both.UserSetText(Page::IDC_LEFT_STATION, "3"));
        ASSERT_TRUE(both.UserSetText(Page::IDC_LEFT_BARCODE, "B9"));
        EXPECT_TRUE(s.PressOK());
    });
    ASSERT_EQ(sheet2.DoModal(), IDOK);
    r = Read(both);
    EXPECT_EQ(r.first, kFirst);
    EXPECT_EQ(r.second, (BranchSet{0, "B9", 0, "", 2}));
    EXPECT_EQ(r.rule, Page::RuleBranchEnd);
}

TEST_F(BunkiSheetTest, AStationThatIsNoIntegerIsRefusedWhenTheSheetIsConfirmed) {
    Fill(page, 5, kFirst, kSecond, 2);
    host.ScriptModalSheet([&](CPropertySheet& s) {
        ASSERT_TRUE(page.UserSetText(Page::IDC_RIGHT_STATION, "2x"));
        EXPECT_FALSE(s.PressOK());
        ASSERT_EQ(host.MessageBoxes().size(), 1u);
        EXPECT_EQ(host.MessageBoxes()[0].text, DataExchangeIntMessage());
        EXPECT_EQ(page.GetFocusId(), UINT(Page::IDC_RIGHT_STATION));
        EXPECT_TRUE(sheet.IsOpen());
        EXPECT_EQ(page.m_nRightStation, 5);  // nothing written
        s.PressCancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ReadBack r = Read(page);
    EXPECT_EQ(r.first, kFirst);
    EXPECT_EQ(r.rule, Page::RuleDestination);
}

}  // namespace
