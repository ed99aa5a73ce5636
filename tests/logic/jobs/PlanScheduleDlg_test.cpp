// The order scheduler's plan dialog (command 33112): five entries a page with their release date
// and time in pickers, the state texts, deleting entries, and OK or Cancel on the plans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/DateTime.h"
#include "fw/ui/DateTimePicker.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/PlanScheduleDlg.h"
#include "view/ViewElementOperation.h"
#include "wms/InTrackScheduleInfo.h"

namespace {

using Dlg = CPlanScheduleDlg;

class Target : public CGLElement {
public:
    bool IsSteppable() override { return false; }
};

COleDateTime Day(int day, int h, int m, int s) { return COleDateTime(1998, 1, day, h, m, s); }

class PlanScheduleDlgTest : public ::testing::Test {
protected:
    void AddTarget(const char* name) {
        auto* target = new Target;
        target->SetDeviceNameEx(name, FALSE);
        doc.AddElement(target, TRUE);
        scheduler->AddControlLink1("ControlConnect1", target);
        target->AddControlLink2("ControlConnect1", scheduler);
    }
    void Edit(CHeadlessUiHost::DialogScript script) {
        host.ScriptModal(std::move(script));
        ASSERT_TRUE(ViewElementOperation::Run(33112, scheduler));
    }

    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLOrderScheduler* scheduler = [this] {
        auto* s = new CGLOrderScheduler;
        s->SetDeviceNameEx("XML_SCHEDULER_00001", FALSE);
        doc.AddElement(s, TRUE);
        return s;
    }();
};

TEST_F(PlanScheduleDlgTest, ShowsTheEntriesDateTimesAndStoresThePickedOnes) {
    AddTarget("T");
    for (int i = 0; i < 7; ++i)
        scheduler->AddScheduleEntry(Day(2 + i, 8, i, 30), FormatString("orders\\O%d.xml", i + 1), "T");
    for (int i = 0; i < 4; ++i) scheduler->GetEntry("T", i)->m_nState = i;
    const COleDateTime empty(1998, 1, 1, 0, 0, 0);
    Edit([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), 307u);
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TARGET), "T");
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "1/2");
        const char* states[] = {"未実行", "実行中", "終了", "エラー", "未実行"};
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kStateIds[r]), states[r]) << r;
            EXPECT_EQ(GetDateTimePicker(d, Dlg::kDateIds[r]), Day(2 + r, 8, r, 30)) << r;
            EXPECT_EQ(GetDateTimePicker(d, Dlg::kTimeIds[r]), Day(2 + r, 8, r, 30)) << r;
            EXPECT_TRUE(d.IsControlEnabled(Dlg::kDateIds[r]));
        }
        EXPECT_EQ(d.GetDlgItemText(Dlg::kFileIds[0]), "O1.xml");
        EXPECT_TRUE(d.UserClick(Dlg::IDC_NEXT));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_PAGE_LABEL), "2/2");
        for (int r = 2; r < 5; ++r) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kLabelIds[r]), "未定义");
            EXPECT_EQ(GetDateTimePicker(d, Dlg::kDateIds[r]), empty);
            EXPECT_EQ(GetDateTimePicker(d, Dlg::kTimeIds[r]), empty);
            EXPECT_FALSE(d.IsControlEnabled(Dlg::kDateIds[r]));
            EXPECT_FALSE(d.IsControlEnabled(Dlg::kTimeIds[r]));
            EXPECT_FALSE(d.IsControlEnabled(Dlg::kDeleteIds[r]));
        }
        // Row 2 of page 2 is the seventh entry.
        EXPECT_TRUE(d.UserClick(Dlg::kDeleteIds[1]));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kLabelIds[1]), "未定义");
        // The date of one picker and the time of the other make the entry's date-time.
        EXPECT_TRUE(UserPickDateTime(d, Dlg::kDateIds[0], COleDateTime(1999, 2, 3, 23, 59, 59)));
        EXPECT_TRUE(UserPickDateTime(d, Dlg::kTimeIds[0], COleDateTime(2001, 5, 6, 10, 11, 12)));
        EXPECT_FALSE(d.UserSetText(Dlg::kTimeIds[0], "10:11"));
        EXPECT_TRUE(d.UserClick(IDOK));
    });
    ASSERT_EQ(scheduler->GetSchedule("T")->GetSize(), 6);
    EXPECT_EQ(scheduler->GetEntry("T", 5)->m_dtRelease, COleDateTime(1999, 2, 3, 10, 11, 12));
    EXPECT_EQ(scheduler->GetEntry("T", 5)->m_strFileName, "O6.xml");
    EXPECT_EQ(scheduler->GetEntry("T", 5)->m_strFolder, "orders");
    EXPECT_EQ(scheduler->GetEntry("T", 0)->m_dtRelease, Day(2, 8, 0, 30));
    EXPECT_EQ(scheduler->GetEntry("T", 3)->m_nState, 3);
    // Re-armed at the first entry not finished.
    ASSERT_NE(scheduler->GetPending("T"), nullptr);
    EXPECT_EQ(scheduler->GetPending("T")->m_nIndex, 0);
}

TEST_F(PlanScheduleDlgTest, CancelKeepsThePlansAndAnEmptyPlanShowsUndefinedRows) {
    AddTarget("A");
    AddTarget("B");
    scheduler->AddScheduleEntry(Day(2, 9, 0, 0), "orders\\A.xml", "B");
    Edit([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_TARGET), "A");
        EXPECT_EQ(d.GetDlgItemText(Dlg::kLabelIds[0]), "未定义");
        EXPECT_FALSE(d.IsControlEnabled(Dlg::kDateIds[0]));
        EXPECT_TRUE(d.UserSelect(Dlg::IDC_TARGET, 1));
        EXPECT_EQ(d.GetDlgItemText(Dlg::kLabelIds[0]), "1番目");
        EXPECT_TRUE(UserPickDateTime(d, Dlg::kDateIds[0], COleDateTime(2000, 1, 1, 0, 0, 0)));
        EXPECT_TRUE(d.UserClick(Dlg::kDeleteIds[0]));
        EXPECT_TRUE(d.UserClick(IDCANCEL));
    });
    ASSERT_EQ(scheduler->GetSchedule("B")->GetSize(), 1);
    EXPECT_EQ(scheduler->GetEntry("B", 0)->m_dtRelease, Day(2, 9, 0, 0));
    ASSERT_NE(scheduler->GetPending("B"), nullptr);
    EXPECT_EQ(scheduler->GetPending("B")->m_dtRelease, Day(2, 9, 0, 0));
}

}  // namespace
