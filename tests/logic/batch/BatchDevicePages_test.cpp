// The schedule and variables pages of the batch device's sheet, opened through the device's own
// EditProperties: what the rows show, how ticks and typed values reach the device with OK, and
// what stays in the copy until then.
#include <gtest/gtest.h>

#include "logic/batch/BatchDeviceGeneralDialog.h"
#include "logic/batch/BatchDeviceModel.h"
#include "logic/batch/BatchDeviceSchedInfo.h"
#include "logic/batch/RuleParameterNames.h"

namespace {

using Schedule = CBatchDeviceDlg;
using Variables = CBatchDeviceParameterDlg;

// Opens the property sheet of a batch device in a test document and works its pages as a user
// would, by clicks, typed text and list choices. A test first fills the device, then opens the
// sheet, edits a page and ends with PressOK or PressCancel. The pages work on a copy taken from
// the device, so changes made to the device after opening are not what the page shows. Checks on
// the page read its controls, while checks through ip and Entry read the device itself and show
// whether something was really taken over.
class BatchPagesTest : public ::testing::Test {
protected:
    BatchModel m;
    CGLBatchDevice* ip = nullptr;

    // The parameter names are kept outside the fixture and supply the labels on the variables
    // page. Resetting them before and after each test keeps names changed by one test from
    // reaching another.
    BatchPagesTest() {
        ResetRuleParameterNames();
        ip = m.Device("IP2_00001");
    }
    ~BatchPagesTest() override { ResetRuleParameterNames(); }

    // The entry goes straight into the device's own list and not into the page's copy, so this has
    // to be called before Open.
    CBatchDeviceSchedInfo* AddEntry(int state, const char* start, const char* end) {
        auto* entry = new CBatchDeviceSchedInfo;
        entry->SetState(state);
        entry->SetPlannedStart(start);
        entry->SetPlannedEnd(end);
        ip->GetSchedule().AddTail(entry);
        return entry;
    }
    // Reads the device's list, counted from 0, and returns null past the end. Tests that expect
    // new entries therefore check the count before they use the result.
    CBatchDeviceSchedInfo* Entry(int n) {
        POSITION pos = ip->GetSchedule().FindIndex(n);
        return pos ? static_cast<CBatchDeviceSchedInfo*>(ip->GetSchedule().GetAt(pos)) : nullptr;
    }
    // The page is chosen by a function because it is a member of the sheet, which exists only
    // after EditProperties has run. The checks are EXPECT and not ASSERT because a fatal assertion
    // cannot be used in a function that returns a value. Callers must test the result for null.
    CBatchDeviceGeneralDialog* Open(CPropertyPage* (*page)(CBatchDeviceGeneralDialog&)) {
        EXPECT_EQ(ip->EditProperties(), 1);
        auto* sheet = dynamic_cast<CBatchDeviceGeneralDialog*>(ip->GetPropertySheet());
        if (!sheet) return nullptr;
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page(*sheet))));
        return sheet;
    }
    static CPropertyPage* SchedulePage(CBatchDeviceGeneralDialog& s) { return &s.m_SchedulePage; }
    static CPropertyPage* VariablePage(CBatchDeviceGeneralDialog& s) { return &s.m_VariablePage; }
    // The controls of one column have consecutive ids, so row r, counted from 0, is the first id
    // plus r.
    static UINT Row(UINT first, int r) { return first + UINT(r); }
};

// ---- Schedule page ------------------------------------------------------------------------------

TEST_F(BatchPagesTest, ScheduleRowsShowTheEntriesAndEmptyRowsAreDisabled) {
    // The page has five rows whatever the length of the schedule. Waiting and running entries both
    // show as ticked, and a row without an entry still has its number but takes no times.
    AddEntry(CBatchDeviceSchedInfo::kWaiting, "03/14/2005 08:00", "03/14/2005 09:00");
    AddEntry(CBatchDeviceSchedInfo::kRunning, "03/14/2005 08:30", "03/14/2005 10:00");
    CBatchDeviceGeneralDialog* sheet = Open(SchedulePage);
    ASSERT_NE(sheet, nullptr);
    Schedule& page = sheet->m_SchedulePage;
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(page.GetDlgItemText(Row(Schedule::IDC_ROW_NUMBER, r)), FormatString("%d", r + 1));
        const bool filled = r < 2;
        EXPECT_EQ(page.IsDlgButtonChecked(Row(Schedule::IDC_ROW_CHECK, r)), filled ? 1 : 0) << r;
        EXPECT_EQ(page.IsControlEnabled(Row(Schedule::IDC_ROW_START, r)), filled) << r;
        EXPECT_EQ(page.IsControlEnabled(Row(Schedule::IDC_ROW_END, r)), filled) << r;
        if (!filled) {
            EXPECT_EQ(page.GetDlgItemText(Row(Schedule::IDC_ROW_START, r)), "");
        }
    }
    EXPECT_EQ(page.GetDlgItemText(Schedule::IDC_ROW_START + 1), "03/14/2005 08:30");
    EXPECT_EQ(page.GetDlgItemText(Schedule::IDC_ROW_END), "03/14/2005 09:00");
    // Index 1 of the flag's list is the text "TRUE".
    EXPECT_EQ(page.GetItemText(Schedule::IDC_START_STOP_FLAG, 1), "TRUE");
    sheet->PressCancel();
}

TEST_F(BatchPagesTest, TickingARowPastTheEndAddsEntriesThatOnlyTheTickedOneMakesWaiting) {
    CBatchDeviceGeneralDialog* sheet = Open(SchedulePage);
    ASSERT_NE(sheet, nullptr);
    Schedule& page = sheet->m_SchedulePage;
    // One empty row numbered 1 on one page.
    EXPECT_EQ(page.GetPager().GetItemCount(), 1);
    EXPECT_FALSE(page.IsControlEnabled(Schedule::IDC_ROW_START));
    // Row 3 is the fourth row, so the copy has to grow from 0 to 4 entries. The pager then counts
    // 5, the four entries and the one empty row that follows them.
    ASSERT_TRUE(page.UserClick(Row(Schedule::IDC_ROW_CHECK, 3)));
    EXPECT_EQ(page.GetScheduleCopy().GetCount(), 4);
    EXPECT_EQ(page.GetPager().GetItemCount(), 5);
    EXPECT_TRUE(page.IsControlEnabled(Row(Schedule::IDC_ROW_START, 3)));
    ASSERT_TRUE(page.UserSetText(Row(Schedule::IDC_ROW_START, 3), "03/14/2005 11:00"));
    // Nothing reaches the device before OK.
    EXPECT_TRUE(ip->GetSchedule().IsEmpty());
    ASSERT_TRUE(sheet->PressOK());
    ASSERT_EQ(ip->GetSchedule().GetCount(), 4);
    // The three entries created only to reach the ticked row stay unusable, so filling the gap
    // does not schedule batches nobody asked for.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Entry(n)->GetState(), CBatchDeviceSchedInfo::kNotUsable) << n;
    EXPECT_EQ(Entry(3)->GetState(), CBatchDeviceSchedInfo::kWaiting);
    EXPECT_EQ(Entry(3)->GetPlannedStart(), "03/14/2005 11:00");
}

// The three rows get identical edits, so differences afterwards come from the entry's state alone.
// The running entry ends as 08:00|02:00, the finished one stays 07:00|07:30 and the waiting one
// takes both new times.
TEST_F(BatchPagesTest, ARunningEntryTakesOnlyANewEndAndAFinishedOneKeepsEverything) {
    AddEntry(CBatchDeviceSchedInfo::kRunning, "08:00", "09:00");
    AddEntry(CBatchDeviceSchedInfo::kFinished, "07:00", "07:30");
    AddEntry(CBatchDeviceSchedInfo::kWaiting, "10:00", "11:00");
    CBatchDeviceGeneralDialog* sheet = Open(SchedulePage);
    ASSERT_NE(sheet, nullptr);
    Schedule& page = sheet->m_SchedulePage;
    for (int r = 0; r < 3; ++r) {
        // Typing succeeds in the finished row too, so the rule is not enforced by disabled
        // controls but when the row's values are taken over.
        ASSERT_TRUE(page.UserSetText(Row(Schedule::IDC_ROW_START, r), "01:00"));
        ASSERT_TRUE(page.UserSetText(Row(Schedule::IDC_ROW_END, r), "02:00"));
        ASSERT_TRUE(page.UserClick(Row(Schedule::IDC_ROW_CHECK, r)));  // cleared
    }
    // "TRUE" and 3 become the schedule's flag and counter.
    ASSERT_TRUE(page.UserSelect(Schedule::IDC_START_STOP_FLAG, page.FindItemExact(Schedule::IDC_START_STOP_FLAG, "TRUE")));
    ASSERT_TRUE(page.UserSetText(Schedule::IDC_START_STOP_COUNTER, "3"));
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(Entry(0)->GetState(), CBatchDeviceSchedInfo::kRunning);
    EXPECT_EQ(Entry(0)->GetPlannedStart() + "|" + Entry(0)->GetPlannedEnd(), "08:00|02:00");
    EXPECT_EQ(Entry(1)->GetState(), CBatchDeviceSchedInfo::kFinished);
    EXPECT_EQ(Entry(1)->GetPlannedStart() + "|" + Entry(1)->GetPlannedEnd(), "07:00|07:30");
    // Clearing the tick makes a waiting entry unusable but does not remove it, and the times typed
    // into it are kept.
    EXPECT_EQ(Entry(2)->GetState(), CBatchDeviceSchedInfo::kNotUsable);
    EXPECT_EQ(Entry(2)->GetPlannedStart() + "|" + Entry(2)->GetPlannedEnd(), "01:00|02:00");
    EXPECT_EQ(ip->GetStartStopFlag(), 1);
    EXPECT_EQ(ip->GetStartStopCounter(), 3);
}

// Seven entries and the empty row after them make 8 items, which need two pages of five rows. The
// second page shows numbers 6 to 10, so entry 7 is its row 1 and the empty item its row 2.
TEST_F(BatchPagesTest, SevenEntriesMakeTwoPagesAndEditsSurvivePaging) {
    for (int n = 0; n < 7; ++n) AddEntry(CBatchDeviceSchedInfo::kWaiting, "", "");
    CBatchDeviceGeneralDialog* sheet = Open(SchedulePage);
    ASSERT_NE(sheet, nullptr);
    Schedule& page = sheet->m_SchedulePage;
    EXPECT_EQ(page.GetPager().GetPageCount(), 2);
    ASSERT_TRUE(page.UserSetText(Row(Schedule::IDC_ROW_START, 1), "12:00"));
    // Changing the page reuses the same controls for other entries, so the typed time has to be
    // stored in the copy before the rows are filled again.
    ASSERT_TRUE(page.UserClick(Schedule::IDC_NEXT));
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(page.GetDlgItemText(Row(Schedule::IDC_ROW_NUMBER, r)), FormatString("%d", r + 6));
    EXPECT_EQ(page.IsDlgButtonChecked(Row(Schedule::IDC_ROW_CHECK, 1)), 1);  // entry 7
    EXPECT_EQ(page.IsDlgButtonChecked(Row(Schedule::IDC_ROW_CHECK, 2)), 0);  // the row after the last
    ASSERT_TRUE(page.UserClick(Schedule::IDC_PREVIOUS));
    EXPECT_EQ(page.GetDlgItemText(Row(Schedule::IDC_ROW_START, 1)), "12:00");
    // Cancel leaves the device as it was.
    sheet->PressCancel();
    EXPECT_EQ(Entry(1)->GetPlannedStart(), "");
    EXPECT_EQ(ip->GetSchedule().GetCount(), 7);
}

// ---- Variables page -----------------------------------------------------------------------------

TEST_F(BatchPagesTest, VariableRowsAreLabelledWithTheNamesOfTheirPage) {
    // 32 variables of a kind at 8 rows a page give four pages. The first row of page 3 is number 2
    // * 8 + 1 = 17.
    CBatchDeviceGeneralDialog* sheet = Open(VariablePage);
    ASSERT_NE(sheet, nullptr);
    Variables& page = sheet->m_VariablePage;
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_PAGE_LABEL), "1/4");
    EXPECT_EQ(page.GetDlgItemText(Variables::kFloatLabelIds[0]), "Float1");
    EXPECT_EQ(page.GetDlgItemText(Variables::kFloatLabelIds[7]), "Float8");
    ASSERT_TRUE(page.UserClick(Variables::IDC_NEXT));
    ASSERT_TRUE(page.UserClick(Variables::IDC_NEXT));
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_PAGE_LABEL), "3/4");
    for (int r = 0; r < 8; ++r) {
        const CString n = FormatString("%d", 17 + r);
        // The Float labels are found through a table of ids, while the other three columns use
        // consecutive ids. The string rows are labelled "String17" and so on, although rules
        // address these variables as "Str17".
        EXPECT_EQ(page.GetDlgItemText(Variables::kFloatLabelIds[r]), "Float" + n);
        EXPECT_EQ(page.GetDlgItemText(Row(Variables::IDC_FLAG_LABEL, r)), "Flag" + n);
        EXPECT_EQ(page.GetDlgItemText(Row(Variables::IDC_COUNTER_LABEL, r)), "TimerCounter" + n);
        EXPECT_EQ(page.GetDlgItemText(Row(Variables::IDC_STRING_LABEL, r)), "String" + n);
    }
    ASSERT_TRUE(page.UserClick(Variables::IDC_NEXT));
    EXPECT_EQ(page.GetDlgItemText(Variables::kFloatLabelIds[7]), "Float32");
    // Page 4 ends with variable 32, so there is nothing left to page to.
    EXPECT_FALSE(page.IsControlEnabled(Variables::IDC_NEXT));
    sheet->PressCancel();
}

// Showing and storing a value can change it without any edit. A flag of 7 shows as TRUE and is
// stored as 1, and 3.99 seconds show as 3 and are stored as 3.0. Item 9 lies on the second page in
// row 1, as 9 - 8 = 1.
TEST_F(BatchPagesTest, FlagsShowAsListsCountersInWholeSecondsAndTypedValuesSurvivePaging) {
    ip->SetFlagItem(0, 7);
    ip->SetCounterSeconds(1, 3.99f);
    ip->SetCountUpEnabledItem(1, 1);
    ip->SetFloatItem(9, 2.5f);
    ip->SetStrItem(9, "ten");
    CBatchDeviceGeneralDialog* sheet = Open(VariablePage);
    ASSERT_NE(sheet, nullptr);
    Variables& page = sheet->m_VariablePage;
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_FLAG), "TRUE");
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_FLAG + 1), "FALSE");
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_COUNTER + 1), "3");
    EXPECT_EQ(page.IsDlgButtonChecked(Variables::IDC_COUNT_UP + 1), 1);
    ASSERT_TRUE(page.UserSetText(Variables::IDC_FLOAT + 2, "1.25"));
    ASSERT_TRUE(page.UserSetText(Variables::IDC_STRING + 2, "typed"));
    ASSERT_TRUE(page.UserClick(Variables::IDC_NEXT));
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_FLOAT + 1), "2.5");
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_STRING + 1), "ten");
    ASSERT_TRUE(page.UserClick(Variables::IDC_PREVIOUS));
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_FLOAT + 2), "1.25");
    EXPECT_EQ(page.GetDlgItemText(Variables::IDC_STRING + 2), "typed");
    // Nothing reaches the device before OK.
    EXPECT_EQ(ip->GetFloatItem(2), 0.0f);
    ASSERT_TRUE(sheet->PressOK());
    EXPECT_EQ(ip->GetFlagItem(0), 1);
    EXPECT_EQ(ip->GetCounterSeconds(1), 3.0f);
    EXPECT_EQ(ip->GetCountUpEnabledItem(1), 1);
    EXPECT_EQ(ip->GetFloatItem(2), 1.25f);
    EXPECT_EQ(ip->GetStrItem(2), "typed");
    // This value was shown on the second page but not edited, so passing through the copy and OK
    // must leave it as it was.
    EXPECT_EQ(ip->GetFloatItem(9), 2.5f);
}

TEST_F(BatchPagesTest, ACounterSwitchedOnInTheSheetCountsFromTheNextStep) {
    CBatchDeviceGeneralDialog* sheet = Open(VariablePage);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->m_VariablePage.UserClick(Variables::IDC_COUNT_UP + 2));
    // The tick is only in the copy until OK, so the step has to come after it. The counter starts
    // at 0, and one step of 0.5 seconds must give exactly 0.5.
    ASSERT_TRUE(sheet->PressOK());
    ASSERT_TRUE(ip->UpdateStep(0.5f, FALSE, nullptr));
    EXPECT_EQ(ip->GetCounterSeconds(2), 0.5f);
}

TEST_F(BatchPagesTest, CancelAndAValueThatDoesNotReadLeaveTheDeviceUnchanged) {
    ip->SetFloatItem(0, 4.0f);
    CBatchDeviceGeneralDialog* sheet = Open(VariablePage);
    ASSERT_NE(sheet, nullptr);
    Variables& page = sheet->m_VariablePage;
    ASSERT_TRUE(page.UserSetText(Variables::IDC_FLOAT, "abc"));
    // Text that is not a number makes OK fail with one message, and nothing is written. The sheet
    // stays open, so the test can go on typing in it.
    EXPECT_FALSE(sheet->PressOK());
    EXPECT_EQ(m.ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ip->GetFloatItem(0), 4.0f);
    // The value is readable now, so only Cancel can be the reason that the device still holds 4
    // afterwards.
    ASSERT_TRUE(page.UserSetText(Variables::IDC_FLOAT, "5"));
    ASSERT_TRUE(page.UserSelect(Variables::IDC_FLAG, 1));
    sheet->PressCancel();
    EXPECT_EQ(ip->GetFloatItem(0), 4.0f);
    EXPECT_EQ(ip->GetFlagItem(0), 0);
}

} // namespace
