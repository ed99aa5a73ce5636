// The destination-table page of an anchor point, driven headless inside the anchor point's own
// property sheet: the default destination and its switch, the destinations offered, registering
// keys and its refusals, paging, deleting rows, and what the anchor point takes back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/AnchorTable.h"
#include "logic/AnchorTableDlg.h"
#include "logic/GLAnchorPoint.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using Page = CAnchorTableDlg;

// Values copied out of the controls when the row is read, so a Row does not follow later changes.
// The tests take deletable, the state of the row's delete button, as the sign that the row holds
// an entry.
struct Row {
    CString key;
    CString destination;
    bool deletable;
};

// Members are destroyed in reverse order, so doc goes first, while the headless host is still in
// place. This matters because some tests end with a sheet still open.
class AnchorTablePageTest : public ::testing::Test {
protected:
    AnchorTablePageTest() { RegisterPropertySheetStrings(); }

    // Declared first so that the directory is in place before a test creates its first point.
    ScratchDir scratch;  // new anchor points write their defaults into the current directory
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    // The last element number handed out. Point increments it before use, so the first point of a
    // test gets 1.
    int numbers = 0;

    // The element joins the document before it is named and numbered. Tests keep the returned
    // pointer only to drive the point and do not delete it.
    CGLAnchorPoint* Point(const char* name) {
        auto* point = new CGLAnchorPoint;
        doc.AddElement(point, TRUE);
        point->SetDeviceNameEx(name, FALSE);
        point->SetElementNumberOnly(++numbers);
        return point;
    }
    // A link is recorded at both ends under the same port name: the source gets it as link 1, the
    // target as link 2. Tests that unlink must therefore undo both halves, with RemoveControlLink1
    // on the source and RemoveControlLink2 on the target.
    static void Link(CGLAnchorPoint* from, const char* port, CGLElement* to) {
        from->AddControlLink1(port, to);
        to->AddControlLink2(port, from);
    }
    // Opens the point's sheet and shows the destination-table page.
    static Page* Open(CGLAnchorPoint* point) {
        // The result is 1 for a newly built sheet and also when the sheet was already open, so
        // this check alone does not show that a new sheet appeared.
        EXPECT_EQ(point->EditProperties(), 1);
        CGeneralDialog* sheet = point->GetPropertySheet();
        Page* page = FindAnchorTablePage(sheet);
        EXPECT_NE(page, nullptr);
        // ASSERT macros cannot be used in a function that returns a value, and EXPECT does not
        // stop it, so a missing page is handed back as null and each caller asserts on it.
        if (!page) return nullptr;
        EXPECT_EQ(page, point->GetTablePage());
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
        EXPECT_TRUE(page->IsOpen());
        return page;
    }
    // Works through the controls as a user would: type the key, pick the list item, press the
    // button. item is a zero-based list index, and -1 leaves nothing selected. The click counts as
    // successful even when the page refuses the key, so callers must look at the message boxes or
    // the entries for the outcome. A failed ASSERT here leaves only this helper, not the test.
    static void Register(Page* page, const char* key, int item) {
        ASSERT_TRUE(page->UserSetText(Page::IDC_NEW_KEY, key));
        ASSERT_TRUE(page->UserSelect(Page::IDC_DESTINATION_LIST, item));
        ASSERT_TRUE(page->UserClick(Page::IDC_REGISTER));
    }
    // Reads what the page shows, not what m_aEntries holds, so a test can compare the two. row
    // counts from 0 within the page on show. Key and destination ids come from tables, while the
    // delete buttons have consecutive ids: row 2 is IDC_DELETE_FIRST + 2.
    static Row RowOf(const Page* page, int row) {
        return {page->GetDlgItemText(Page::kRowKeyIds[row]), page->GetDlgItemText(Page::kRowDestinationIds[row]),
                page->IsControlEnabled(Page::IDC_DELETE_FIRST + UINT(row))};
    }
    // Serves the page's array and the point's own array alike, keeping array order. The cast is
    // unchecked, so the array must hold nothing but CAnchorTable objects.
    static std::vector<CString> Keys(const CObArray& entries) {
        std::vector<CString> keys;
        for (CObject* o : entries) keys.push_back(static_cast<CAnchorTable*>(o)->m_strKey);
        return keys;
    }
    // Writes straight into the point's table and so bypasses the page's checks. This lets a test
    // set up entries the page would not offer, such as one naming a destination that does not
    // exist.
    static void AddEntry(CGLAnchorPoint* point, const char* key, const char* destination, int terminal) {
        point->GetEntries().Add(new CAnchorTable(key, destination, terminal));
    }
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(AnchorTablePageTest, DefaultDestinationAndItsValidSwitch) {
    // Nothing on the default port: no name, the switch cannot be used, whatever the flag.
    CGLAnchorPoint* alone = Point("ANCHOR_POINT_00001");
    Page* page = Open(alone);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), "目的地平台");
    EXPECT_EQ(page->GetTemplateId(), 303u);
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_DEFAULT_DESTINATION), "");
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_VALID));
    EXPECT_EQ(page->IsDlgButtonChecked(Page::IDC_VALID), 0);
    // A click on a disabled control is reported as false, which is how the tests tell a refused
    // click from one that was handled.
    EXPECT_FALSE(page->UserClick(Page::IDC_VALID));
    // The terminal is offered even when the point has no neighbours, so the list is not empty.
    ASSERT_EQ(page->GetItemCount(Page::IDC_DESTINATION_LIST), 1);
    EXPECT_EQ(page->GetItemText(Page::IDC_DESTINATION_LIST, 0), "終端");
    // An empty table still counts as one page, not zero, and with one page there is nowhere to
    // move in either direction.
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "1/1");
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_PREVIOUS));
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_NEXT));
    for (int row = 0; row < Page::kRowCount; ++row) EXPECT_FALSE(RowOf(page, row).deletable) << row;

    // D on the default port with the flag set: its name, the switch usable and ticked; a click
    // toggles the flag.
    CGLAnchorPoint* point = Point("ANCHOR_POINT_00002");
    // ControlConnect1 is the default port. Links on ControlConnect2 fill the destination list
    // instead.
    Link(point, "ControlConnect1", Point("D"));
    point->SetUseDefault(1);
    page = Open(point);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_DEFAULT_DESTINATION), "D");
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_VALID));
    EXPECT_EQ(page->IsDlgButtonChecked(Page::IDC_VALID), 1);
    ASSERT_TRUE(page->UserClick(Page::IDC_VALID));
    EXPECT_EQ(page->m_bValid, 0);
    EXPECT_EQ(page->IsDlgButtonChecked(Page::IDC_VALID), 0);
    ASSERT_TRUE(page->UserClick(Page::IDC_VALID));
    EXPECT_EQ(page->m_bValid, 1);
    // The third click leaves the flag at 0 (1, 0, 1, 0). Since the point started with 1, the 0
    // read after OK can only have come from the page.
    ASSERT_TRUE(page->UserClick(Page::IDC_VALID));
    EXPECT_TRUE(point->GetPropertySheet()->PressOK());
    // OK applies and closes, so from here on the result is read from the point and not through the
    // page.
    EXPECT_EQ(point->GetPropertySheet(), nullptr);
    EXPECT_EQ(point->GetUseDefault(), 0);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(AnchorTablePageTest, RegisteringOffersTheNeighboursThenTerminalAndRefusesBadKeys) {
    CGLAnchorPoint* point = Point("A");
    // The order of linking fixes the order of the list. Three neighbours take items 0 to 2, which
    // puts the terminal at item 3.
    for (const char* name : {"B", "C", "E"}) Link(point, "ControlConnect2", Point(name));
    Page* page = Open(point);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetItemCount(Page::IDC_DESTINATION_LIST), 4);
    const char* offered[] = {"B", "C", "E", "終端"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page->GetItemText(Page::IDC_DESTINATION_LIST, i), offered[i]) << i;
    EXPECT_EQ(page->GetCurSel(Page::IDC_DESTINATION_LIST), 0);

    Register(page, "k1", 3);
    ASSERT_EQ(page->m_aEntries.GetSize(), 1);
    auto* entry = static_cast<CAnchorTable*>(page->m_aEntries[0]);
    EXPECT_EQ(entry->m_strKey, "k1");
    // The entry stores the text of the chosen list item, and the separate flag marks it as a
    // terminal entry.
    EXPECT_EQ(entry->m_strDestination, "終端");
    EXPECT_EQ(entry->m_bTerminal, 1);
    Row first = RowOf(page, 0);
    EXPECT_EQ(first.key, "k1");
    EXPECT_EQ(first.destination, "終端");
    EXPECT_TRUE(first.deletable);
    EXPECT_FALSE(RowOf(page, 1).deletable);
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // Each refusal shows its text and leaves the table as it was.
    struct Refusal {
        const char* key;
        int item;
        const char* text;
        const char* keyAfter;
    };
    // Each case breaks one rule only. "k2" is a new key, so just the missing selection can refuse
    // it, and the typed key stays in the field for another try.
    const Refusal refusals[] = {
        {"k1", 0, "已经使用此安全钥匙。", ""},  // the key field is emptied
        {"", 0, "请指定安全钥匙。", ""},
        {"k2", -1, "请选择目的地。", "k2"},
    };
    for (const Refusal& r : refusals) {
        // Counted before the attempt so that each refusal must add exactly one box. The three
        // cases bring the total to 3, and the final check of 3 shows that registering "K1" added
        // none.
        size_t boxes = ui.MessageBoxes().size();
        Register(page, r.key, r.item);
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1) << r.text;
        EXPECT_EQ(ui.MessageBoxes().back().text, r.text);
        EXPECT_EQ(page->GetDlgItemText(Page::IDC_NEW_KEY), r.keyAfter) << r.text;
        EXPECT_EQ(Keys(page->m_aEntries), std::vector<CString>{"k1"}) << r.text;
        EXPECT_EQ(RowOf(page, 0).key, "k1");
    }

    // Keys compare byte for byte: "K1" is another key; a neighbour gives a routed entry.
    Register(page, "K1", 1);
    ASSERT_EQ(page->m_aEntries.GetSize(), 2);
    entry = static_cast<CAnchorTable*>(page->m_aEntries[1]);
    EXPECT_EQ(entry->m_strKey, "K1");
    EXPECT_EQ(entry->m_strDestination, "C");
    EXPECT_EQ(entry->m_bTerminal, 0);
    EXPECT_EQ(RowOf(page, 1).destination, "C");
    EXPECT_EQ(ui.MessageBoxes().size(), 3u);
}

TEST_F(AnchorTablePageTest, PagingKeepsTypedKeysAndDeletesTheRowShown) {
    CGLAnchorPoint* point = Point("A");
    Link(point, "ControlConnect2", Point("B"));
    Page* page = Open(point);
    ASSERT_NE(page, nullptr);
    // Five entries exactly fill the rows of one page, so the label must still read 1/1 and the
    // last row, index 4, must be in use.
    for (int i = 1; i <= 5; ++i) Register(page, FormatString("k%d", i), 0);
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "1/1");
    EXPECT_TRUE(RowOf(page, 4).deletable);

    // The sixth entry moves the table to page 2 with one used row.
    Register(page, "k6", 1);
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "2/2");
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_NEXT));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_PREVIOUS));
    // The sixth entry has index 5, and 5 / 5 = 1 with remainder 0 puts it on the second page in
    // row 0.
    EXPECT_EQ(RowOf(page, 0).key, "k6");
    // With B as the only neighbour the terminal is list item 1, not 3 as with three neighbours.
    EXPECT_EQ(RowOf(page, 0).destination, "終端");
    EXPECT_TRUE(RowOf(page, 0).deletable);
    // Unused rows must be emptied as well as disabled, or the keys k2 to k5 of the first page
    // would still stand in them.
    for (int row = 1; row < Page::kRowCount; ++row) {
        EXPECT_FALSE(RowOf(page, row).deletable) << row;
        EXPECT_EQ(RowOf(page, row).key, "") << row;
    }
    ASSERT_TRUE(page->UserClick(Page::IDC_PREVIOUS));
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "1/2");
    EXPECT_FALSE(page->IsControlEnabled(Page::IDC_PREVIOUS));
    EXPECT_TRUE(page->IsControlEnabled(Page::IDC_NEXT));
    EXPECT_EQ(RowOf(page, 4).key, "k5");

    // A key edited on page 1 survives paging there and back; a destination typed is not taken.
    ASSERT_TRUE(page->UserSetText(Page::kRowKeyIds[1], "edited"));
    ASSERT_TRUE(page->UserSetText(Page::kRowDestinationIds[1], "X"));
    // Moving to another page is the step that takes the typed keys into the entries. Without it,
    // redrawing the rows on the way back would bring "k2" up again.
    ASSERT_TRUE(page->UserClick(Page::IDC_NEXT));
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "2/2");
    ASSERT_TRUE(page->UserClick(Page::IDC_PREVIOUS));
    EXPECT_EQ(RowOf(page, 1).key, "edited");
    EXPECT_EQ(RowOf(page, 1).destination, "B");
    EXPECT_EQ(Keys(page->m_aEntries), (std::vector<CString>{"k1", "edited", "k3", "k4", "k5", "k6"}));

    // With eight entries, "删除" of row 3 on page 2 deletes the eighth.
    Register(page, "k7", 0);
    Register(page, "k8", 0);
    // The first page was on show before these two were registered, so registering also jumps to
    // the last page.
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "2/2");
    // Row 2 of the second page is entry 1 * 5 + 2 = 7 counted from 0, which is "k8". Using the row
    // number alone would delete "k3" instead.
    ASSERT_TRUE(page->UserClick(Page::IDC_DELETE_FIRST + 2));
    EXPECT_EQ(Keys(page->m_aEntries), (std::vector<CString>{"k1", "edited", "k3", "k4", "k5", "k6", "k7"}));
    EXPECT_FALSE(RowOf(page, 2).deletable);
    EXPECT_EQ(RowOf(page, 2).key, "");
    // Seven entries leave two used rows on this page, so the button of row 2 is now disabled and a
    // second click cannot delete past the end.
    EXPECT_FALSE(page->UserClick(Page::IDC_DELETE_FIRST + 2));

    // Deleting the last entries of page 2 brings the table back to one page.
    ASSERT_TRUE(page->UserClick(Page::IDC_DELETE_FIRST + 1));
    // Row 1 went first, so "k6" is still in row 0 here. Removing it empties the second page, and
    // the page on show has to step back to the first.
    ASSERT_TRUE(page->UserClick(Page::IDC_DELETE_FIRST));
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "1/1");
    EXPECT_EQ(RowOf(page, 0).key, "k1");
    EXPECT_TRUE(RowOf(page, 4).deletable);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(AnchorTablePageTest, DeletingOrRegisteringKeepsKeysTypedIntoTheRows) {
    CGLAnchorPoint* point = Point("A");
    Link(point, "ControlConnect2", Point("B"));
    for (const char* key : {"k1", "k2", "k3"}) AddEntry(point, key, "B", 0);
    Page* page = Open(point);
    ASSERT_NE(page, nullptr);
    // Nothing has stored this text yet: it stands only in the control when the delete button is
    // pressed.
    ASSERT_TRUE(page->UserSetText(Page::kRowKeyIds[0], "typed"));
    // The typed keys must be taken before the entry is removed and the rows are redrawn. Otherwise
    // row 0 would return to "k1", or texts would land on the wrong entries once "k3" moves up to
    // row 1.
    ASSERT_TRUE(page->UserClick(Page::IDC_DELETE_FIRST + 1));
    EXPECT_EQ(Keys(page->m_aEntries), (std::vector<CString>{"typed", "k3"}));
    EXPECT_EQ(RowOf(page, 0).key, "typed");
    EXPECT_EQ(RowOf(page, 1).key, "k3");
    EXPECT_FALSE(RowOf(page, 2).deletable);

    // Registering shows the last page: a key typed into a row of this page is kept too.
    ASSERT_TRUE(page->UserSetText(Page::kRowKeyIds[1], "typed2"));
    Register(page, "k4", 0);
    EXPECT_EQ(Keys(page->m_aEntries), (std::vector<CString>{"typed", "typed2", "k4"}));
    EXPECT_EQ(RowOf(page, 1).key, "typed2");

    // Deleting every row leaves a free table on one page.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(page->UserClick(Page::IDC_DELETE_FIRST));
    // Row 0 was pressed three times because the remaining entries move up after each deletion.
    EXPECT_EQ(page->m_aEntries.GetSize(), 0);
    for (int row = 0; row < Page::kRowCount; ++row) EXPECT_FALSE(RowOf(page, row).deletable) << row;
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "1/1");
    // The anchor point's own table is untouched until the sheet applies.
    EXPECT_EQ(Keys(point->GetEntries()), (std::vector<CString>{"k1", "k2", "k3"}));
}

TEST_F(AnchorTablePageTest, ApplyingTakesCopiesAndStaleDestinationsAreDroppedBeforeAndAfter) {
    CGLAnchorPoint* point = Point("A");
    CGLAnchorPoint* b = Point("B");
    CGLAnchorPoint* c = Point("C");
    Link(point, "ControlConnect2", b);
    Link(point, "ControlConnect2", c);
    Link(point, "ControlConnect1", Point("D"));
    // Starts at 0 so that the single click on the switch further down gives a 1 that differs from
    // the starting value.
    point->SetUseDefault(0);
    AddEntry(point, "k1", "B", 0);
    AddEntry(point, "k2", "C", 0);
    AddEntry(point, "k3", "終端", 1);
    AddEntry(point, "k4", "GONE", 1);  // a terminal entry names nothing it needs

    // C is unlinked: its entry is dropped before the sheet is built.
    point->RemoveControlLink1(c);
    // The second half of the unlinking, at the target's end.
    c->RemoveControlLink2(point);
    Page* page = Open(point);
    ASSERT_NE(page, nullptr);
    // "k2" named C and goes. "k3" and "k4" stay because entries with the terminal flag are not
    // checked against the neighbours. The point's own table is cleaned, and the page starts from
    // the cleaned one.
    EXPECT_EQ(Keys(point->GetEntries()), (std::vector<CString>{"k1", "k3", "k4"}));
    EXPECT_EQ(Keys(page->m_aEntries), (std::vector<CString>{"k1", "k3", "k4"}));
    EXPECT_EQ(RowOf(page, 2).destination, "終端");  // a terminal entry always shows the terminal
    // B and the terminal. D is linked too, but on the default port, and is not offered here.
    EXPECT_EQ(page->GetItemCount(Page::IDC_DESTINATION_LIST), 2);

    ASSERT_TRUE(page->UserClick(Page::IDC_VALID));
    Register(page, "k5", 0);
    ASSERT_TRUE(page->UserSetText(Page::kRowKeyIds[0], "k1x"));  // taken when the page is left
    // Apply stores the page's state but leaves the sheet open, so page may still be used below.
    ASSERT_TRUE(point->GetPropertySheet()->PressApply());
    EXPECT_EQ(point->GetUseDefault(), 1);
    EXPECT_EQ(Keys(point->GetEntries()), (std::vector<CString>{"k1x", "k3", "k4", "k5"}));
    ASSERT_EQ(point->GetEntries().GetSize(), 4);
    for (int i = 0; i < 4; ++i) {
        // Were the objects shared, later edits on the page would reach the point without being
        // applied.
        EXPECT_NE(point->GetEntries()[i], page->m_aEntries[i]) << i;  // copies, not the page's
        auto* mine = static_cast<CAnchorTable*>(point->GetEntries()[i]);
        auto* shown = static_cast<CAnchorTable*>(page->m_aEntries[i]);
        EXPECT_EQ(mine->m_strKey, shown->m_strKey);
        EXPECT_EQ(mine->m_strDestination, shown->m_strDestination);
        EXPECT_EQ(mine->m_bTerminal, shown->m_bTerminal);
    }

    // B is unlinked while the sheet is open: applying drops its entries again.
    point->RemoveControlLink1(b);
    b->RemoveControlLink2(point);
    EXPECT_TRUE(point->GetPropertySheet()->PressOK());
    EXPECT_EQ(point->GetPropertySheet(), nullptr);
    EXPECT_EQ(point->GetTablePage(), nullptr);
    // OK applies the page's table once more. "k1x" and "k5" both lead to B, which is no longer a
    // neighbour, so only the two terminal entries remain.
    EXPECT_EQ(Keys(point->GetEntries()), (std::vector<CString>{"k3", "k4"}));
}

TEST_F(AnchorTablePageTest, CancelAndCloseLeaveTheTableAndASecondEditOnlyActivates) {
    CGLAnchorPoint* point = Point("A");
    Link(point, "ControlConnect2", Point("B"));
    AddEntry(point, "k1", "B", 0);
    Page* page = Open(point);
    ASSERT_NE(page, nullptr);
    CGeneralDialog* sheet = point->GetPropertySheet();
    // A second call also returns 1 but must find the open sheet: the unchanged pointer shows that
    // no other was built.
    EXPECT_EQ(point->EditProperties(), 1);
    EXPECT_EQ(point->GetPropertySheet(), sheet);
    // Changes only the page's copy of the table, so cancelling has nothing to undo in the point.
    ASSERT_TRUE(page->UserClick(Page::IDC_DELETE_FIRST));
    sheet->PressCancel();
    EXPECT_EQ(point->GetPropertySheet(), nullptr);
    EXPECT_EQ(Keys(point->GetEntries()), std::vector<CString>{"k1"});

    // An anchor point removed with its sheet open takes the sheet and the page with it.
    ASSERT_NE(Open(point), nullptr);
    // The point and its page must not be used after this; only the host is asked whether a sheet
    // remains.
    doc.RemoveElement(point, 1);
    EXPECT_TRUE(ui.OpenSheets().empty());
}

TEST_F(AnchorTablePageTest, TheAnchorPointIsSavedAndOpenedWithItsTable) {
    std::vector<uint8_t> file;
    {
        // This document is gone before the bytes are loaded, so whatever is found in the second
        // one must have come from the file.
        CKorvexDoc model;
        auto* a = new CGLAnchorPoint;
        model.AddElement(a, TRUE);
        a->SetDeviceNameEx("ANCHOR_POINT_00001", FALSE);
        a->SetElementNumberOnly(1);
        auto* b = new CGLAnchorPoint;
        model.AddElement(b, TRUE);
        b->SetDeviceNameEx("ANCHOR_POINT_00002", FALSE);
        b->SetElementNumberOnly(2);
        Link(a, "ControlConnect2", b);
        a->SetUseDefault(0);
        a->GetEntries().Add(new CAnchorTable("k1", "ANCHOR_POINT_00002", 0));
        a->GetEntries().Add(new CAnchorTable("k2", "終端", 1));
        // Matches the highest element number given above.
        model.SetRunningNumber(2);
        file = model.SaveToBytes();
    }
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(file));
    EXPECT_FALSE(back.IsPartiallyLoaded());
    auto* a = DynamicDownCast<CGLAnchorPoint>(back.FindElementByName("ANCHOR_POINT_00001"));
    ASSERT_NE(a, nullptr);
    // A new point starts with 1, as checked below, so the 0 shows that the flag was read from the
    // file.
    EXPECT_EQ(a->GetUseDefault(), 0);
    ASSERT_EQ(a->GetEntries().GetSize(), 2);
    auto* second = static_cast<CAnchorTable*>(a->GetEntries()[1]);
    EXPECT_EQ(second->m_strKey, "k2");
    EXPECT_EQ(second->m_strDestination, "終端");
    EXPECT_EQ(second->m_bTerminal, 1);
    // The link was restored as well as the table, since the neighbour names come from the links.
    EXPECT_EQ(a->GetNeighbourNames().GetCount(), 1);
    // Saving the loaded document must give the same bytes, which also covers stored values that
    // are not compared one by one here.
    EXPECT_EQ(back.SaveToBytes(), file);

    // This point is not added to a document, so the unique_ptr has to delete it.
    std::unique_ptr<CObject> created(CRuntimeClass::CreateObject("CGLAnchorPoint"));
    auto* fresh = DynamicDownCast<CGLAnchorPoint>(created.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetUseDefault(), 1);
    EXPECT_FLOAT_EQ(fresh->GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(fresh->GetHeight(), 0.1f);
    EXPECT_EQ(fresh->GetEntries().GetSize(), 0);

    // The page too is created by its class name, with its controls and an empty table.
    std::unique_ptr<CObject> pageObject(CRuntimeClass::CreateObject("CAnchorTableDlg"));
    auto* page = DynamicDownCast<Page>(pageObject.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTemplateId(), 303u);
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_VALID), "有效");
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_REGISTER), "登录");
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_DELETE_FIRST + 4), "删除");
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_PAGE_LABEL), "1/1");
    EXPECT_EQ(page->m_aEntries.GetSize(), 0);
}

}  // namespace
