/*
 * Shows the goods page in a headless modal sheet and reads its controls the way a user would see
 * them. The page either walks through a list of loads, one per page, or displays members that its
 * owner filled in beforehand. The checks run from a script while the sheet is open, because
 * controls are read and clicked there, and the script then closes the sheet.
 */
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"

namespace {

using Page = CGeneralDialogPage7;

// Three cartons on a list: a 36-character product record, a plain 12-character code, and a third.
class CartonPageTest : public testing::Test {
protected:
    // Three kinds of input: a full record of 13 + 2 + 13 + 2 + 2 + 4 characters, a plain code and
    // a third load to page to. Ticket, quantity and group number differ for each carton (TICKET1,
    // 10, 4, then TICKET2, 20, 5), so a page that shows the wrong load is noticed.
    CartonPageTest() {
        const char* codes[] = {"AAAAAAAAAAAAADVSSSSSSSSSSSSSLNSQDEPT", "PLAIN-CODE12", "THIRD"};
        for (int i = 0; i < 3; ++i) {
            auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
            carton->SetProductCode(codes[i]);
            carton->SetTicketNumber(FormatString("TICKET%d", i + 1));
            carton->SetQuantity(10 * (i + 1));
            carton->SetLoadingPosition("ST1-01-02-03");
            carton->SetKubunText(3, "K3");
            carton->SetGroupNumber(i + 4);
            loads.AddTail(carton);
        }
    }
    // Opens the page in a sheet, runs the checks while it is shown, then closes it.
    void Show(Page& page, const std::function<void(Page&)>& checks) {
        CPropertySheet sheet("BoxOfCarton");
        sheet.AddPage(&page);
        // The script has to be registered before DoModal, which runs it and returns once Cancel is
        // pressed. The checks may capture locals by reference because they finish within this
        // call.
        host.ScriptModalSheet([&](CPropertySheet& s) {
            checks(page);
            s.PressCancel();
        });
        sheet.DoModal();
    }
    // The scope refers to the host, so the host is declared first and destroyed last of the two.
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CObList loads;
};

} // namespace

TEST_F(CartonPageTest, PagesThroughThreeLoads) {
    Page page;
    // The list is set before the sheet opens, so the first load is already on display when the
    // checks start.
    page.SetLoadList(&loads);
    Show(page, [](Page& p) {
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_PREVIOUS));
        EXPECT_TRUE(p.IsControlEnabled(Page::IDC_NEXT));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString("Page 1/3"));
        // The product record split into its six fields.
        struct { UINT id; const char* text; } fields[] = {
            {Page::IDC_PRODUCT_CODE, "AAAAAAAAAAAAA"}, {Page::IDC_PRODUCT_DIVISION, "DV"},
            {Page::IDC_TICKET_NUMBER, "SSSSSSSSSSSSS"}, {Page::IDC_LINE_NO, "LN"},
            {Page::IDC_SEQ_NO, "SQ"}, {Page::IDC_DEPARTMENT_CODE, "DEPT"},
            {Page::IDC_LOOSE_COUNT, "10"}, {Page::IDC_GROUP_NO, "4"},
            {Page::IDC_LOADING_POSITION, "ST1-01-02-03"}, {Page::IDC_KUBUN3, "K3"}};
        // The ticket field shows the part cut from the record, although this carton's own ticket
        // is TICKET1. On the carton's own sheet it is the other way round, and the carton's ticket
        // wins.
        for (auto f : fields) EXPECT_EQ(p.GetDlgItemText(f.id), CString(f.text)) << f.id;

        EXPECT_TRUE(p.UserClick(Page::IDC_NEXT));
        // A plain code: the whole text, the carton's ticket, the record fields emptied.
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PRODUCT_CODE), CString("PLAIN-CODE12"));
        // Nothing can be cut from a plain code, so the ticket comes from the carton.
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_TICKET_NUMBER), CString("TICKET2"));
        for (UINT id : {Page::IDC_PRODUCT_DIVISION, Page::IDC_LINE_NO, Page::IDC_SEQ_NO, Page::IDC_DEPARTMENT_CODE})
            EXPECT_EQ(p.GetDlgItemText(id), CString("")) << id;
        EXPECT_TRUE(p.IsControlEnabled(Page::IDC_PREVIOUS));
        EXPECT_TRUE(p.IsControlEnabled(Page::IDC_NEXT));

        EXPECT_TRUE(p.UserClick(Page::IDC_NEXT));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString("Page 3/3"));
        EXPECT_TRUE(p.IsControlEnabled(Page::IDC_PREVIOUS));
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_NEXT));
        EXPECT_FALSE(p.UserClick(Page::IDC_NEXT));  // disabled
        // The direct call bypasses the disabled button, so OnNext needs its own limit to stay on
        // page 3 of 3.
        p.OnNext();                                 // and nothing past the end
        EXPECT_EQ(p.GetPage(), 3);

        EXPECT_TRUE(p.UserClick(Page::IDC_PREVIOUS));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString("Page 2/3"));
    });
}

TEST_F(CartonPageTest, OneLoadAndNonCartons) {
    CObList one;
    CGLElement plain;
    // A carton followed by a plain element: the page has to recognise the second entry before
    // treating it as a carton.
    one.AddTail(loads.GetHead());
    one.AddTail(&plain);
    Page single;
    CObList just;
    just.AddTail(loads.GetHead());
    single.SetLoadList(&just);
    Show(single, [](Page& p) {
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_PREVIOUS));
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_NEXT));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString("Page 1/1"));
    });

    Page mixed;
    mixed.SetLoadList(&one);
    Show(mixed, [](Page& p) {
        p.OnNext();  // an element that is not a carton leaves the display as it was
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PRODUCT_CODE), CString("AAAAAAAAAAAAA"));
        // The page number still moves on, so the text says 2/2 while the fields show the carton of
        // page 1.
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString("Page 2/2"));
    });
}

TEST_F(CartonPageTest, SingleCartonFilledByItsOwner) {
    Page page;
    // Without a list the page shows these members as they are, has no page text and keeps both
    // buttons disabled.
    page.m_strProductCode = "OWN";
    page.m_strHandOver = "1";
    Show(page, [](Page& p) {
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PRODUCT_CODE), CString("OWN"));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_HAND_OVER), CString("1"));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString(""));
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_PREVIOUS));
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_NEXT));
        EXPECT_FALSE(p.UserSetText(Page::IDC_PRODUCT_CODE, "typed"));  // read-only
    });

    // An empty list behaves like no list: no page text such as 1/0, and no way forward.
    CObList empty;
    Page none;
    none.SetLoadList(&empty);
    Show(none, [](Page& p) {
        EXPECT_FALSE(p.IsControlEnabled(Page::IDC_NEXT));
        EXPECT_EQ(p.GetDlgItemText(Page::IDC_PAGE_TEXT), CString(""));
    });
}
