/*
 * Runs a two-page property sheet as a user would and checks when typed values reach the pages'
 * members. For a modal sheet, a script handed to the host beforehand runs while DoModal is in
 * progress and presses the buttons; a modeless sheet is driven directly after Create. A page is
 * initialised when it is first shown, its values are checked before it can be left, and Apply or
 * OK writes the pages that were initialised.
 */
#include <gtest/gtest.h>

#include "fw/ui/DataExchange.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"

namespace {

constexpr UINT IDC_LENGTH = 2001;
constexpr UINT IDC_SHOW = 2002;

// A page with one number limited to 0 to 100, both ends included. It counts the calls to OnApply
// and leaves their result to the base class.
class LengthPage : public CPropertyPage {
public:
    LengthPage() : CPropertyPage(601, "Size") { AddControl(IDC_LENGTH, ControlKind::Edit); }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_LENGTH, m_fLength);
        DDV_MinMaxFloat(pDX, m_fLength, 0.0f, 100.0f);
    }
    BOOL OnApply() override {
        ++m_applies;
        return CPropertyPage::OnApply();
    }
    float m_fLength = 2.0f;
    int m_applies = 0;
};

// A page with one check box, which counts how often it comes to the front.
class ShowPage : public CPropertyPage {
public:
    ShowPage() : CPropertyPage(602, "Display") { AddControl(IDC_SHOW, ControlKind::Check, "Show"); }
    BOOL OnSetActive() override {
        ++m_activations;
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_SHOW, m_bShow); }
    int m_bShow = 0;
    int m_activations = 0;
};

class PropertySheetTest : public ::testing::Test {
protected:
    // The sheet is given pointers to pages that the fixture owns. It is declared after them, so it
    // is destroyed first.
    PropertySheetTest() {
        sheet.AddPage(&size);
        sheet.AddPage(&show);
    }
    // Edits both pages the way a user does: type on the first, change tab, tick on the second.
    static void EditBoth(CPropertySheet& s) {
        s.GetPage(0)->UserSetText(IDC_LENGTH, "5.5");
        // The second page must be shown before it is ticked, since it is initialised only then.
        ASSERT_TRUE(s.SetActivePage(1));
        s.GetPage(1)->UserClick(IDC_SHOW);
    }
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    LengthPage size;
    ShowPage show;
    CPropertySheet sheet{"Element"};
};

TEST_F(PropertySheetTest, CancelLeavesMembersUntouched) {
    // The script must be in place before DoModal, which does not return until the sheet is closed.
    host.ScriptModalSheet([](CPropertySheet& s) {
        EditBoth(s);
        s.PressCancel();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The page change inside EditBoth checked 5.5, yet the member still holds its starting value
    // after Cancel.
    EXPECT_FLOAT_EQ(size.m_fLength, 2.0f);
    EXPECT_EQ(show.m_bShow, 0);
    EXPECT_EQ(size.m_applies, 0);
}

TEST_F(PropertySheetTest, ApplyWritesBothPagesAndOkCloses) {
    host.ScriptModalSheet([this](CPropertySheet& s) {
        EXPECT_FALSE(s.IsApplyEnabled());
        EditBoth(s);
        EXPECT_TRUE(s.IsApplyEnabled());
        EXPECT_TRUE(s.PressApply());
        EXPECT_FLOAT_EQ(size.m_fLength, 5.5f);
        EXPECT_EQ(show.m_bShow, 1);
        // Apply is available only while there are edits not yet written.
        EXPECT_FALSE(s.IsApplyEnabled());
        EXPECT_TRUE(s.IsOpen());
        s.PressCancel();  // after Apply, Cancel keeps what was applied
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FLOAT_EQ(size.m_fLength, 5.5f);
    EXPECT_EQ(show.m_bShow, 1);
    // Cancel does not apply again, so the count stays at the one Apply.
    EXPECT_EQ(size.m_applies, 1);
}

TEST_F(PropertySheetTest, PageWithBadValueCannotBeLeftAndOkIsRefused) {
    host.ScriptModalSheet([this](CPropertySheet& s) {
        s.GetPage(0)->UserSetText(IDC_LENGTH, "101");
        EXPECT_FALSE(s.SetActivePage(1));
        EXPECT_EQ(s.GetActiveIndex(), 0);
        // A refused change does not activate the target page at all.
        EXPECT_EQ(show.m_activations, 0);
        EXPECT_FALSE(s.PressOK());
        // The refused 101 must not be left behind in the member.
        EXPECT_FLOAT_EQ(size.m_fLength, 2.0f);
        // 100 is the upper limit itself and is accepted.
        s.GetPage(0)->UserSetText(IDC_LENGTH, "100");
        EXPECT_TRUE(s.PressOK());
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FLOAT_EQ(size.m_fLength, 100.0f);
    // One message came from the refused page change and one from the refused OK.
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Please enter a number between 0 and 100.");
}

TEST_F(PropertySheetTest, PagesInitialiseWhenFirstShownAndOkWritesOnlyThose) {
    // Differs from the unticked state of the check box, so writing the page by mistake would turn
    // it into 0.
    show.m_bShow = 1;
    host.ScriptModalSheet([this](CPropertySheet& s) {
        EXPECT_TRUE(size.IsInitialised());
        EXPECT_FALSE(show.IsInitialised());
        s.GetPage(0)->UserSetText(IDC_LENGTH, "3");
        s.PressOK();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FLOAT_EQ(size.m_fLength, 3.0f);
    EXPECT_EQ(show.m_bShow, 1);  // never shown: its unshown control did not overwrite it
}

TEST_F(PropertySheetTest, ModelessSheetStaysOpenUntilClosed) {
    // Create returns with the sheet open, so no script is needed and the test presses the buttons
    // itself.
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(host.OpenSheets().size(), 1u);
    sheet.GetPage(0)->UserSetText(IDC_LENGTH, "9");
    EXPECT_TRUE(sheet.PressOK());
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_TRUE(host.OpenSheets().empty());
    EXPECT_FLOAT_EQ(size.m_fLength, 9.0f);
}

TEST_F(PropertySheetTest, PagesAddedOrRemovedWhileShownGetAndLoseTheirViews) {
    ASSERT_TRUE(sheet.Create());
    ISheetView* view = sheet.GetView();
    ASSERT_NE(view, nullptr);
    // Remembered to show that adding a page does not rebuild the views already there.
    IDialogView* firstView = view->PageView(0);
    ShowPage extra;
    sheet.AddPage(&extra);
    ASSERT_NE(view->PageView(2), nullptr);
    EXPECT_EQ(view->PageView(0), firstView);  // the shown page keeps its view
    // Goes straight from page 0 to page 2, so the page in between has not been activated yet.
    ASSERT_TRUE(sheet.SetActivePage(2));
    extra.UserClick(IDC_SHOW);
    EXPECT_TRUE(extra.IsInitialised());

    // Removing the page in front shows the one before it.
    sheet.RemovePage(&extra);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(view->PageView(2), nullptr);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(show.IsInitialised());
    // This one activation comes from the removal, which brought the page to the front and
    // initialised it.
    EXPECT_EQ(show.m_activations, 1);
    EXPECT_TRUE(sheet.PressOK());
    EXPECT_EQ(extra.m_bShow, 0);  // removed before OK: not written
}

}  // namespace
