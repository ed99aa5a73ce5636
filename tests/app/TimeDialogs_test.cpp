#include <gtest/gtest.h>

#include "core/doc/StartTimeDialog.h"
#include "core/doc/TimeStepDialog.h"
#include "app/TimingDialogBar.h"
#include "fw/DateTime.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

class TimeDialogsTest : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

using Step = CTimeStepDialog;

// Runs the time-step dialog on `start`, ticks the warning, enters `text` and presses OK.
double EnterStep(CHeadlessUiHost& host, double start, const char* text, int* result = nullptr) {
    Step dlg;
    dlg.m_dMaxStep = start;
    host.ScriptModal([text](CDialog& d) {
        d.UserClick(Step::IDC_UNDERSTOOD);
        d.UserSetText(Step::IDC_MAX_STEP, text);
        d.UserClick(IDOK);
    });
    int r = dlg.DoModal();
    if (result) *result = r;
    return dlg.m_dMaxStep;
}

TEST_F(TimeDialogsTest, TimeStepIsKeptWithinItsRangeOnOk) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"0", 0.1}, {"25", 10.0}, {"0.001", 0.01}, {"0.5", 0.5}, {"10", 10.0}, {"0.01", 0.01}, {"-3", 0.01},
    };
    for (const Case& c : cases) {
        int result = 0;
        EXPECT_DOUBLE_EQ(EnterStep(host, 0.2, c.text, &result), c.expected) << c.text;
        EXPECT_EQ(result, IDOK) << c.text;
    }
}

TEST_F(TimeDialogsTest, TimeStepIsLockedUntilTheWarningIsTicked) {
    Step dlg;
    dlg.m_dMaxStep = 0.25;
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "更改模拟时间间隔");
        EXPECT_EQ(d.GetDlgItemText(Step::IDC_MAX_STEP), "0.25");
        for (UINT id : {UINT(Step::IDC_MAX_STEP), UINT(Step::IDC_DEFAULT_STEP), UINT(IDOK)})
            EXPECT_FALSE(d.IsControlEnabled(id)) << id;
        EXPECT_FALSE(d.UserSetText(Step::IDC_MAX_STEP, "3"));
        EXPECT_FALSE(d.UserClick(IDOK));
        d.UserClick(Step::IDC_UNDERSTOOD);
        EXPECT_TRUE(d.IsControlEnabled(Step::IDC_MAX_STEP));
        EXPECT_TRUE(d.IsControlEnabled(IDOK));
        d.UserClick(Step::IDC_UNDERSTOOD);  // each click toggles the three
        EXPECT_FALSE(d.IsControlEnabled(Step::IDC_DEFAULT_STEP));
        d.UserClick(Step::IDC_UNDERSTOOD);
        d.UserSetText(Step::IDC_MAX_STEP, "7");
        d.UserClick(Step::IDC_DEFAULT_STEP);
        EXPECT_EQ(d.GetDlgItemText(Step::IDC_MAX_STEP), "0.1");
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    // A text that is no number keeps the dialog open with the framework's message.
    Step bad;
    host.ScriptModal([](CDialog& d) {
        d.UserClick(Step::IDC_UNDERSTOOD);
        d.UserSetText(Step::IDC_MAX_STEP, "fast");
        d.UserClick(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(bad.DoModal(), IDCANCEL);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, DataExchangeNumberMessage());
}

TEST_F(TimeDialogsTest, StartTimeJoinsThePickedDayWithTheTimeOfDay) {
    fw::ManualClock clock(COleDateTime(2010, 5, 6, 7, 8, 9));
    fw::ScopedClock useClock(clock);
    using D = CStartTimeDialog;
    struct Case {
        const char* date;  // null: the day is not touched
        const char* time;
        COleDateTime expected;
    } cases[] = {
        {"2004/04/01", "08:30:00", COleDateTime(2004, 4, 1, 8, 30, 0)},
        {nullptr, "23:59:59", COleDateTime(1998, 1, 1, 23, 59, 59)},
        {"not a day", "01:02:03", COleDateTime(1998, 1, 1, 1, 2, 3)},  // the last valid day stays
        {"2004/02/29", "25:00:00", COleDateTime(2010, 5, 6, 7, 8, 9)},  // no valid time: the wall clock
    };
    for (const Case& c : cases) {
        D dlg;
        dlg.m_dtStart = COleDateTime(1998, 1, 1, 12, 0, 0);
        host.ScriptModal([&c](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(D::IDC_START_DATE), "1998/01/01");
            EXPECT_EQ(d.GetDlgItemText(D::IDC_START_TIME), "12:00:00");
            if (c.date) d.UserSetText(D::IDC_START_DATE, c.date);
            d.UserSetText(D::IDC_START_TIME, c.time);
            d.UserClick(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_dtStart, c.expected) << dlg.m_dtStart.Format("%Y/%m/%d %H:%M:%S").c_str();
    }

    // An invalid start date-time given to the dialog ends at the wall clock too.
    D invalid;
    invalid.m_dtStart.SetStatus(COleDateTime::invalid);
    host.ScriptModal([](CDialog& d) { d.UserClick(IDOK); });
    ASSERT_EQ(invalid.DoModal(), IDOK);
    EXPECT_EQ(invalid.m_dtStart, COleDateTime(2010, 5, 6, 7, 8, 9));
}

using Bar = CTimingDialogBar;

TEST_F(TimeDialogsTest, BarShowsNoLimitForRunLengthZeroAndReadsItBack) {
    Bar bar;
    ASSERT_TRUE(bar.Create());
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_FIXED_STEP), "0.05");
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_RUN_LENGTH), "3600");

    // Leaving the field with "0" in it shows "∞" at once.
    bar.m_nRunLength = 3600;
    bar.UserSetText(Bar::IDC_RUN_LENGTH, "0");
    bar.UserLeaveControl(Bar::IDC_RUN_LENGTH);
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_RUN_LENGTH), "∞");
    EXPECT_EQ(bar.m_nRunLength, 0);

    bar.m_nRunLength = 99;
    bar.UserSetText(Bar::IDC_FIXED_STEP, "0.2");
    EXPECT_TRUE(bar.UpdateDataGuarded(TRUE));
    EXPECT_EQ(bar.m_nRunLength, 0);
    EXPECT_DOUBLE_EQ(bar.m_dFixedStep, 0.2);
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_RUN_LENGTH), "∞");

    // Out of range: refused with the range message; the display keeps "∞" for 0.
    bar.UserSetText(Bar::IDC_FIXED_STEP, "11");
    EXPECT_FALSE(bar.UpdateDataGuarded(TRUE));
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, DataExchangeRealRangeMessage("0", "10"));
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_RUN_LENGTH), "∞");

    // The document pushes its values into the bar.
    bar.m_dFixedStep = 1.5;
    bar.m_nRunLength = 7200;
    EXPECT_TRUE(bar.UpdateDataGuarded(FALSE));
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_FIXED_STEP), "1.5");
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_RUN_LENGTH), "7200");
    bar.DestroyWindow();
}

// A bar whose exchange asks for another one while it runs (as a focus change during the range
// message does).
struct ReenteringBar : Bar {
    void DoDataExchange(CDataExchange* pDX) override {
        ++exchanges;
        if (exchanges == 1) {
            EXPECT_EQ(UpdateDataGuarded(FALSE), 0);
        }
        Bar::DoDataExchange(pDX);
    }
    int exchanges = 0;
};

TEST_F(TimeDialogsTest, BarCarriesOutARequestMadeDuringAnExchangeAfterIt) {
    ReenteringBar bar;
    ASSERT_TRUE(bar.Create());
    EXPECT_EQ(bar.exchanges, 2);  // initialisation, then the remembered request
    bar.exchanges = 0;
    bar.UserSetText(Bar::IDC_RUN_LENGTH, "50");
    bar.m_dFixedStep = 3.0;
    EXPECT_TRUE(bar.UpdateDataGuarded(TRUE));
    EXPECT_EQ(bar.exchanges, 2);
    EXPECT_EQ(bar.m_nRunLength, 50);
    EXPECT_EQ(bar.GetDlgItemText(Bar::IDC_FIXED_STEP), "0.05");  // the read value, shown again
    bar.DestroyWindow();
}

// The bar's buttons reaching the document's real commands: RunCommands_test.cpp.

}  // namespace
