// Pages that devices create, fill and read back themselves: the conveyor section's control page,
// the multi-aisle crane's control sub page and the satellite-fork crane's slide-rack page. The
// owners here play the devices' steps: create and fill the page, add it after the builder rows,
// find it by its runtime class when the sheet is applied, delete it with RemovePageOfClass when
// the sheet goes.
#include <gtest/gtest.h>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/DialogPage4Sub.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage9.h"
#include "propsheet/GeneralDialogSatF.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// A device that adds a page of its own: Fill sets the page's members before the sheet shows,
// Read takes them back when the sheet is applied.
template <class Page>
class PageOwner : public CGLElement {
public:
    // Closing the sheet here, while the object is still a PageOwner, lets virtual calls reach the
    // DestroyProperties below, which takes the page out; in the base destructor that override
    // would be out of reach. The concrete owner's Fill and Read are already gone at this point, so
    // closing must not lead into Read.
    ~PageOwner() override { CloseOpenPropertySheet(); }
    int EditProperties() override {
        // An open sheet is kept as it is: a second call returns 1 and creates no further sheet or
        // page, so OpenPage may call this at any time.
        if (m_pPropertySheet) return 1;
        m_pPropertySheet = new CGeneralDialog("Owner");
        m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
        m_pSheetBuilder->SetGeneralPage("Owner", "OK");
        auto* page = new Page;
        // The sheet holds only a pointer to this heap page, so the owner has to take it out again,
        // which DestroyProperties does.
        m_pPropertySheet->AddPage(page);
        // Filled before CreateModeless, so the controls start from these values. Fill may ask the
        // element for its document, so the element must have been added to one before its sheet is
        // opened.
        Fill(*page);
        m_pPropertySheet->CreateModeless(nullptr);
        return 1;
    }
    // The page is copied into the owner before the base class applies the builder's rows. When no
    // page of the class is found, Read is skipped and the base step still runs.
    int ApplyProperties() override {
        if (Page* page = FindSheetPage<Page>(m_pPropertySheet)) Read(*page);
        return CGLElement::ApplyProperties();
    }
    void DestroyProperties() override {
        // This must come before the base call, which ends the sheet: the lookup needs a live
        // m_pPropertySheet. The result is the page count before the removal.
        m_nPagesAtRemoval = RemovePageOfClass(RUNTIME_CLASS(Page), m_pPropertySheet);
        CGLElement::DestroyProperties();
    }
    // Opens the sheet if needed and brings the owner's page to the front, as a user would by
    // clicking its tab. The reference is good only until the sheet is applied with OK, cancelled
    // or destroyed, because the page is deleted then.
    Page& OpenPage() {
        EditProperties();
        Page* page = FindSheetPage<Page>(m_pPropertySheet);
        m_pPropertySheet->SetActivePage(m_pPropertySheet->GetPageIndex(page));
        return *page;
    }
    virtual void Fill(Page& page) = 0;
    virtual void Read(const Page& page) = 0;
    // Stays -1 until DestroyProperties has run, so a test can tell "never removed" from any real
    // count.
    int m_nPagesAtRemoval = -1;
};

// The three radio results start at -1, which none of the expected indexes equals, so a value that
// was never read back shows up. Only entries 1 to 39 of enabled are used; entry 0 is left over so
// that the index equals the flag number.
struct Section : PageOwner<CGeneralDialogPage9> {
    int priority = -1, endEvaluation = -1, avoidWait = -1, station2 = 4;
    int enabled[40] = {};
    void Fill(CGeneralDialogPage9& page) override {
        page.m_nBranchStation[2] = station2;
        for (int i = 1; i <= 39; ++i) page.m_bControlEnabled[i] = enabled[i];
    }
    // Only the settings a user can change come back; the enable flags go one way, from the owner
    // to the page.
    void Read(const CGeneralDialogPage9& page) override {
        priority = page.m_nPriority;
        endEvaluation = page.m_nEndEvaluation;
        avoidWait = page.m_nAvoidWait;
        station2 = page.m_nBranchStation[2];
    }
};

// The member order matters: members are destroyed in reverse, so the document goes first, while
// the headless host is still installed for whatever its elements' sheets do on closing.
class OwnedPages : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    template <class Owner>
    Owner& Add() {
        auto* owner = new Owner;
        doc.AddElement(owner, TRUE);
        return *owner;
    }
};

// Each row clicks one button and expects its position within the group, which follows neither the
// control ids nor the captions: 1814 gives 0, 1816 gives 1, 1815 gives 2 and 1253 gives 3.
TEST_F(OwnedPages, SectionRadioIndexesFollowTheTabOrderNotTheScreen) {
    using P = CGeneralDialogPage9;
    struct Case {
        UINT button;
        // A pointer to member lets one loop check three different results: section.*k.member reads
        // priority, endEvaluation or avoidWait, as the row says.
        int Section::*member;
        int index;
    } cases[] = {
        {1815, &Section::priority, 2},       // "合流1"
        {1816, &Section::priority, 1},       // "合流2"
        {1253, &Section::priority, 3},       // "合流3"
        {1814, &Section::priority, 0},       // none
        {1256, &Section::endEvaluation, 2},  // "分流1"
        {1255, &Section::endEvaluation, 1},  // "分流2"
        {1260, &Section::avoidWait, 2},      // "分流1"
        {1273, &Section::avoidWait, 3},      // "分流3"
    };
    for (const Case& k : cases) {
        // A fresh section for each row, since OK ends the sheet and deletes its page, and the
        // results have to start at -1 again.
        Section& section = Add<Section>();
        for (int i = 1; i <= 39; ++i) section.enabled[i] = 1;
        P& page = section.OpenPage();
        EXPECT_EQ(page.GetCaption(), "Section 控制");
        ASSERT_TRUE(page.UserClick(k.button)) << k.button;
        ASSERT_EQ(section.GetPropertySheet()->OnOKButton(), 1);
        EXPECT_EQ(section.*k.member, k.index) << k.button;
        EXPECT_EQ(section.GetPropertySheet(), nullptr);
        EXPECT_EQ(section.m_nPagesAtRemoval, 6);  // four tabs, the layer page, the section page
    }
}

// One flag is set per pass and all 39 controls are compared, so a flag that enables a wrong or an
// additional control fails. These flags run in another order than the radio indexes: flag 27 is
// 1815 and flag 28 is 1816, while their indexes are 2 and 1.
TEST_F(OwnedPages, SectionEnableFlagsFollowTheScreenOrderOfEachGroup) {
    using P = CGeneralDialogPage9;
    struct Case {
        int flag;
        UINT control;
    } cases[] = {{1, 1805}, {6, 1228}, {8, 1226}, {16, 1231}, {24, 1236}, {25, 1813},
                 {27, 1815}, {28, 1816}, {32, 1256}, {33, 1255}, {37, 1260}, {39, 1273}};
    for (const Case& k : cases) {
        Section& section = Add<Section>();
        section.enabled[k.flag] = 1;
        P& page = section.OpenPage();
        for (int i = 1; i <= 39; ++i)
            EXPECT_EQ(page.IsControlEnabled(P::kEnabledControlIds[i]), P::kEnabledControlIds[i] == k.control)
                << k.flag << " " << i;
        // Ends the sheet directly, without applying anything, before the next pass opens one on a
        // new section.
        section.DestroyProperties();
    }
    // Nothing enabled: the whole page is greyed and no rule is chosen.
    Section& section = Add<Section>();
    // Fill doesn't pass a priority, so the page shows its own starting state, in which no button
    // of the group is checked and the query returns 0.
    P& page = section.OpenPage();
    EXPECT_FALSE(page.IsControlEnabled(1815));
    EXPECT_EQ(page.GetCheckedRadioButton(1814, 1253), 0u);
    section.DestroyProperties();
}

TEST_F(OwnedPages, ASectionStationThatIsNoIntegerIsRefusedAtOkAndWhenThePageComesBack) {
    using P = CGeneralDialogPage9;
    Section& section = Add<Section>();
    for (int i = 1; i <= 39; ++i) section.enabled[i] = 1;
    P& page = section.OpenPage();
    CGeneralDialog* sheet = section.GetPropertySheet();
    EXPECT_EQ(page.GetDlgItemText(P::kStationIds[2]), "4");
    ASSERT_TRUE(page.UserSetText(P::kStationIds[2], "3x"));
    EXPECT_EQ(sheet->OnOKButton(), 0);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, DataExchangeIntMessage());
    EXPECT_EQ(section.GetPropertySheet(), sheet);
    EXPECT_EQ(section.station2, 4);

    // A valid number is needed first, because the page has to be left successfully before the bad
    // text can be planted behind its back.
    ASSERT_TRUE(page.UserSetText(P::kStationIds[2], "3"));
    ASSERT_TRUE(sheet->SetActivePage(0));
    page.SetDlgItemText(P::kStationIds[2], "3x");  // the field holds the bad text while away
    // Coming back runs the field check again, seen as the message count going from 1 to 2. The
    // text is corrected afterwards so that OK can pass and deliver 3.
    sheet->SetActivePage(sheet->GetPageIndex(&page));
    EXPECT_EQ(host.MessageBoxes().size(), 2u);
    ASSERT_TRUE(page.UserSetText(P::kStationIds[2], "3"));
    ASSERT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(section.station2, 3);
}

// Every starting value differs from what the test's clicks produce (2 to 1, 1 to 0, 0 to 1, 1 to
// 0), so a setting that is not read back can't pass unnoticed.
struct MultiAisleCrane : PageOwner<CDialogPage4Sub> {
    int priority = 2, limit = 1, doubleDeep = 0, twoForks = 1;
    void Fill(CDialogPage4Sub& page) override {
        page.m_nPriorityMode = priority;
        page.m_nCraneMoveLimit = limit;
        page.m_bDoubleDeep = doubleDeep;
        page.m_bTwoForks = twoForks;
    }
    void Read(const CDialogPage4Sub& page) override {
        priority = page.m_nPriorityMode;
        limit = page.m_nCraneMoveLimit;
        doubleDeep = page.m_bDoubleDeep;
        twoForks = page.m_bTwoForks;
    }
};

TEST_F(OwnedPages, CraneSubPageShowsAndReturnsTheFourSettings) {
    using P = CDialogPage4Sub;
    MultiAisleCrane& crane = Add<MultiAisleCrane>();
    P& page = crane.OpenPage();
    EXPECT_EQ(page.GetCaption(), "控制2");
    EXPECT_EQ(page.GetCheckedRadioButton(P::IDC_PRIORITY_NORMAL, P::IDC_PRIORITY_RETRIEVE), UINT(P::IDC_PRIORITY_RETRIEVE));
    EXPECT_EQ(page.GetDlgItemText(P::IDC_PRIORITY_RETRIEVE), "出库");
    EXPECT_EQ(page.GetCheckedRadioButton(P::IDC_LIMIT_NONE, P::IDC_LIMIT_ON), UINT(P::IDC_LIMIT_ON));
    EXPECT_EQ(page.IsDlgButtonChecked(P::IDC_TWO_FORKS), 1);
    ASSERT_TRUE(page.UserClick(P::IDC_PRIORITY_STORE));  // "入库"
    // The click reaches the page's member at once; the crane's own value follows only when the
    // sheet is applied.
    EXPECT_EQ(page.m_nPriorityMode, 1);
    ASSERT_TRUE(page.UserClick(P::IDC_LIMIT_NONE));
    ASSERT_TRUE(page.UserClick(P::IDC_TWO_FORKS));   // "两只货叉" off
    ASSERT_TRUE(page.UserClick(P::IDC_DOUBLE_DEEP));
    ASSERT_EQ(crane.GetPropertySheet()->OnOKButton(), 1);
    EXPECT_EQ(crane.priority, 1);
    EXPECT_EQ(crane.limit, 0);
    EXPECT_EQ(crane.twoForks, 0);
    EXPECT_EQ(crane.doubleDeep, 1);
}

// The crane keeps metres and metres per second, the page shows display units. With mm and m/min,
// 2.5 becomes 2500 and 0.5 becomes 0.5 * 60 = 30; Read turns them back. Incline and the two counts
// pass unconverted.
struct SatFCrane : PageOwner<CGeneralDialogSatF> {
    int useSlideRack = 1, levelCount = 4, maxCount = 6;
    float firstLength = 2.5f, topLength = 1.5f, incline = 3.5f, slideSpeed = 0.5f;
    void Fill(CGeneralDialogSatF& page) override {
        CKorvexDoc* doc = GetDocument();
        page.m_bUseSlideRack = useSlideRack;
        page.m_fFirstLevelLength = float(doc->LengthToDisplayUnit(firstLength));
        page.m_fTopLevelLength = float(doc->LengthToDisplayUnit(topLength));
        page.m_strLengthUnit1 = page.m_strLengthUnit2 = doc->GetLengthUnitName();
        page.m_fIncline = incline;
        page.m_nLevelCount = levelCount;
        page.m_nFirstLevelMaxCount = maxCount;
        page.m_fSlideSpeed = float(doc->SpeedToDisplayUnit(slideSpeed));
        page.m_strSpeedUnit = doc->GetSpeedUnitName();
    }
    void Read(const CGeneralDialogSatF& page) override {
        CKorvexDoc* doc = GetDocument();
        useSlideRack = page.m_bUseSlideRack;
        firstLength = float(doc->LengthFromDisplayUnit(page.m_fFirstLevelLength));
        topLength = float(doc->LengthFromDisplayUnit(page.m_fTopLevelLength));
        incline = page.m_fIncline;
        levelCount = page.m_nLevelCount;
        maxCount = page.m_nFirstLevelMaxCount;
        slideSpeed = float(doc->SpeedFromDisplayUnit(page.m_fSlideSpeed));
    }
};

TEST_F(OwnedPages, SlideRackPageShowsDisplayUnitsAndTakesIntegersOnly) {
    using P = CGeneralDialogSatF;
    // Set before the sheet opens, because Fill converts with the units in force at that moment and
    // Read converts back with those in force at Apply.
    doc.SetUnitCodes(0, 0, 0);  // mm, m/分
    SatFCrane& crane = Add<SatFCrane>();
    P& page = crane.OpenPage();
    CGeneralDialog* sheet = crane.GetPropertySheet();
    EXPECT_EQ(page.GetCaption(), "滑移式货架");
    EXPECT_EQ(page.GetDlgItemText(P::IDC_FIRST_LEVEL_LENGTH), "2500");
    EXPECT_EQ(page.GetDlgItemText(P::IDC_LENGTH_UNIT1), "mm");
    EXPECT_EQ(page.GetDlgItemText(P::IDC_SLIDE_SPEED), "30");
    EXPECT_EQ(page.GetDlgItemText(P::IDC_SPEED_UNIT), "m/分");
    EXPECT_EQ(page.GetDlgItemText(P::IDC_INCLINE), "3.5");
    EXPECT_EQ(page.IsDlgButtonChecked(P::IDC_USE_SLIDE_RACK), 1);

    ASSERT_TRUE(page.UserSetText(P::IDC_FIRST_LEVEL_LENGTH, "3000"));
    // Each integer field is spoiled alone and then repaired with 5, so each refusal belongs to the
    // field under test. Both fields end at 5, which is what the crane receives below.
    for (UINT id : {UINT(P::IDC_LEVEL_COUNT), UINT(P::IDC_FIRST_LEVEL_MAX_COUNT)}) {
        ASSERT_TRUE(page.UserSetText(id, "2.5"));
        EXPECT_EQ(sheet->OnApplyButton(), 0) << id;
        EXPECT_EQ(host.MessageBoxes().back().text, DataExchangeIntMessage());
        ASSERT_TRUE(page.UserSetText(id, "5"));
    }
    EXPECT_FLOAT_EQ(crane.firstLength, 2.5f);  // nothing applied while refused
    ASSERT_TRUE(page.UserClick(P::IDC_USE_SLIDE_RACK));
    // Apply leaves the sheet open, so it can still be cancelled below. The typed 3000 mm arrives
    // as 3.0 m, while the untouched 1500 mm and 30 m/min return as 1.5 and 0.5.
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(crane.firstLength, 3.0f);
    EXPECT_FLOAT_EQ(crane.topLength, 1.5f);
    EXPECT_FLOAT_EQ(crane.slideSpeed, 0.5f);
    EXPECT_EQ(crane.levelCount, 5);
    EXPECT_EQ(crane.maxCount, 5);
    EXPECT_EQ(crane.useSlideRack, 0);

    // Cancel ends the sheet through the crane, which deletes its page (the sheet does not own it).
    sheet->OnCancelButton();
    EXPECT_EQ(crane.GetPropertySheet(), nullptr);
    EXPECT_EQ(crane.m_nPagesAtRemoval, 6);
}

// The return value is the number of pages before the removal: 3 is returned and 2 are left. The
// removed pages are deleted, so they must come from new; the page on the stack must never match.
TEST(RemovePageOfClass, DeletesOnlyTheFirstPageOfTheClassOrDerivedFromIt) {
    CGeneralDialogPage5 member;  // outlives the sheet
    CPropertySheet sheet("s");
    auto* first = new CDialogPage4Sub;
    auto* second = new CDialogPage4Sub;
    sheet.AddPage(&member);
    sheet.AddPage(first);
    sheet.AddPage(second);
    EXPECT_EQ(RemovePageOfClass(RUNTIME_CLASS(CDialogPage4Sub), &sheet), 3);
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(1), second);
    // CObject is a base of every runtime class, so the first page that has one goes. The page at
    // index 0 is passed over and the second crane page is taken.
    EXPECT_EQ(RemovePageOfClass(RUNTIME_CLASS(CObject), &sheet), 2);  // any page with a class
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetPage(0), &member);  // the data-log page has no runtime class
    // Without a match the count comes back unchanged and nothing is removed; a null sheet gives 0.
    EXPECT_EQ(RemovePageOfClass(RUNTIME_CLASS(CGeneralDialogSatF), &sheet), 1);
    EXPECT_EQ(RemovePageOfClass(RUNTIME_CLASS(CGeneralDialogSatF), nullptr), 0);
}

}  // namespace
