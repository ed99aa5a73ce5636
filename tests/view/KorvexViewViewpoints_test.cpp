// Saved viewpoints, the viewpoint schedule and the recorded camera path of a view, through its
// real command table and renders, and the viewpoint time dialog run headless.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/FrontViewTest.h"
#include "core/doc/ViewPoint.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/StringTable.h"
#include "view/KorvexStereoView.h"
#include "view/ViewpointTimeDialog.h"

namespace {

constexpr int kHour = 3600;

// Two moments within a millisecond of each other.
testing::AssertionResult SameTime(const COleDateTime& a, const COleDateTime& b) {
    if (std::fabs(a.m_dt - b.m_dt) * 86400.0 < 1e-3) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a.Format("%m/%d/%Y %H:%M:%S").c_str() << " is not "
                                       << b.Format("%m/%d/%Y %H:%M:%S").c_str();
}

class ViewpointTest : public FrontViewTest {
protected:
    void SetUp() override {
        FrontViewTest::SetUp();
        view.AddViewCommands(commands);
    }
    void TearDown() override {
        doc.SetRunning(FALSE);
        FrontViewTest::TearDown();
    }
    bool Enabled(UINT id) { return commands.Update(id).m_bEnabled; }
    bool Checked(UINT id) { return commands.Update(id).m_nCheck != 0; }
    // The simulated clock at a number of seconds after the start (the start is at midnight).
    void ClockAt(int seconds) { doc.SetClockTimeOfDay(seconds, -1); }
    // A number of seconds after midnight of the model's start date.
    static COleDateTime At(int seconds) {
        return COleDateTime(1998, 1, 1, 0, 0, 0) + COleDateTimeSpan(seconds / 86400.0);
    }
    // Saves the camera at distance d as a viewpoint at the given simulated time.
    void SaveAt(int seconds, float d) {
        ClockAt(seconds);
        view.m_fDistance = d;
        ASSERT_TRUE(commands.Execute(CKorvexView::ID_SAVE_VIEWPOINT));
    }
    // A schedule record from start to end seconds (end < 0: no end) at distance d.
    static CViewPoint* Record(const COleDateTime& start, const COleDateTime* end, float d) {
        auto* r = new CViewPoint;
        r->m_startTime = start;
        if (end) r->m_endTime = *end, r->m_bEndValid = 1;
        r->m_fDistance = d;
        r->m_nLayerMask = 255;
        return r;
    }
    // The records, oldest first, as a view list (newest at the head).
    void Schedule(std::vector<CViewPoint*> oldestFirst) {
        for (CViewPoint* r : oldestFirst) list.AddHead(r);
    }
    // One schedule step at a number of seconds after the start; the distance it leaves.
    float PlayAt(int seconds, float before = 1.0f) {
        ClockAt(seconds);
        view.m_fDistance = before;
        COleDateTimeSpan elapsed;
        view.PlayViewpointSchedule(doc.GetSimulationTime(), elapsed, list);
        EXPECT_NEAR(elapsed.m_span * 86400.0, seconds, 1e-3);
        return view.m_fDistance;
    }
    ~ViewpointTest() override {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }

    CCommandTable commands;
    CListT<CViewPoint*> list{10};
};

TEST_F(ViewpointTest, SavedViewpointsChainAndThePlayingScheduleShowsEachFromItsStart) {
    view.m_nLayerMask = 5;
    SaveAt(10 * kHour, 10.0f);
    SaveAt(10 * kHour + 300, 20.0f);
    SaveAt(10 * kHour + 600, 30.0f);
    ASSERT_EQ(view.m_listViewpoints.GetCount(), 3);
    // Each is held until the next was saved; the newest has no end.
    const CViewPoint* oldest = view.m_listViewpoints.GetTail();
    const CViewPoint* newest = view.m_listViewpoints.GetHead();
    EXPECT_TRUE(SameTime(oldest->m_startTime, At(10 * kHour)));
    EXPECT_TRUE(SameTime(oldest->m_endTime, At(10 * kHour + 300)));
    EXPECT_EQ(oldest->m_bEndValid, 1);
    EXPECT_EQ(newest->m_bEndValid, 0);
    EXPECT_EQ(newest->m_nLayerMask, 5);

    // The schedule plays while the model runs and the switch is on.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_VIEWPOINT_PLAYBACK));
    doc.SetRunning(TRUE);
    view.m_fDistance = 50.0f;
    ClockAt(10 * kHour - 60);  // before the first: nothing moves
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 50.0f);
    ClockAt(10 * kHour + 420);  // 10:07
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 20.0f);
    EXPECT_EQ(view.m_pCurrentViewpoint, view.m_listViewpoints.GetAt(view.m_listViewpoints.FindIndex(1)));
    ClockAt(10 * kHour + 720);  // 10:12
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 30.0f);
    EXPECT_EQ(doc.GetVisibleLayers(), 5);

    // A stopped model or a switched-off schedule leaves the camera alone.
    view.m_fDistance = 50.0f;
    doc.SetRunning(FALSE);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 50.0f);
    doc.SetRunning(TRUE);
    commands.Execute(CKorvexView::ID_VIEWPOINT_PLAYBACK);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 50.0f);
}

TEST_F(ViewpointTest, GapsAreCrossedLinearlyInEveryCameraAndStereoValue) {
    const COleDateTime firstEnd = At(10 * kHour);
    CViewPoint* from = Record(At(9 * kHour), &firstEnd, 10.0f);
    CViewPoint* to = Record(At(10 * kHour + 600), nullptr, 30.0f);
    from->m_fTargetX = 2.0f, to->m_fTargetX = 4.0f;
    from->m_fTargetY = -1.0f, to->m_fTargetY = 1.0f;
    from->m_fElevation = 80.0f, to->m_fElevation = 40.0f;
    from->m_fAzimuth = 350.0f, to->m_fAzimuth = 10.0f;
    from->m_fStereo[0] = 0.1f, to->m_fStereo[0] = 0.3f;
    from->m_nLayerMask = 3, to->m_nLayerMask = 12;
    Schedule({from, to});
    EXPECT_FLOAT_EQ(PlayAt(10 * kHour + 300), 20.0f);  // halfway through the gap
    EXPECT_FLOAT_EQ(view.m_fNextTargetX, 3.0f);
    EXPECT_NEAR(view.m_fNextTargetY, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(view.m_fElevation, 60.0f);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 180.0f);  // angles are plain numbers
    EXPECT_EQ(view.m_nLayerMask, 3);
    // The record made for the moment is not kept.
    EXPECT_EQ(view.m_pCurrentViewpoint, nullptr);
    EXPECT_FLOAT_EQ(PlayAt(9 * kHour + 60), 10.0f);
    EXPECT_FLOAT_EQ(PlayAt(11 * kHour), 30.0f);
    EXPECT_EQ(view.m_pCurrentViewpoint, to);
}

TEST_F(ViewpointTest, StereoViewsKeepTheirStereoValuesInTheRecords) {
    CKorvexStereoView stereo;
    stereo.SetDocument(&doc);
    stereo.m_fEyeSeparation = 0.1f, stereo.m_fFocalLength = 0.5f, stereo.m_fEyeShift = 0.07f;
    CViewPoint record;
    stereo.FillViewpointRecord(&record);
    EXPECT_FLOAT_EQ(record.m_fStereo[0], 0.1f);
    EXPECT_FLOAT_EQ(record.m_fStereo[1], 0.5f);
    EXPECT_FLOAT_EQ(record.m_fStereo[2], 0.07f);
}

TEST_F(ViewpointTest, RepeatingScheduleRestartsEveryWholeLength) {
    // 100-200 s at distance 10, 300-600 s at 20: a length of 600 s.
    const COleDateTime end1 = At(200), end2 = At(600);
    CViewPoint* last = Record(At(300), &end2, 20.0f);
    last->m_bRepeat = 1;
    Schedule({Record(At(100), &end1, 10.0f), last});
    for (int t : {150, 250, 450}) EXPECT_FLOAT_EQ(PlayAt(t + 600), PlayAt(t)) << t;
    EXPECT_FLOAT_EQ(PlayAt(250), 15.0f);
    // Between a cycle's start and its first viewpoint the camera goes from the last back to the
    // first.
    EXPECT_FLOAT_EQ(PlayAt(650), 15.0f);
    // Without repeating, after the end the last viewpoint's hold is over and nothing changes; a
    // recorded movie is asked to stop.
    last->m_bRepeat = 0;
    view.m_bRecording = 1;
    EXPECT_FLOAT_EQ(PlayAt(900, 7.0f), 7.0f);
    EXPECT_EQ(view.m_bStopRecording, 1);
}

TEST_F(ViewpointTest, SchedulesOfNoLengthOrOutOfOrderDoNothingHarmful) {
    // Every record at the start with repeat on: a length of 0 does not repeat.
    const COleDateTime start = At(0);
    CViewPoint* last = Record(start, &start, 20.0f);
    last->m_bRepeat = 1;
    Schedule({Record(start, &start, 10.0f), last});
    EXPECT_FLOAT_EQ(PlayAt(100, 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(PlayAt(0, 7.0f), 10.0f);
    while (!list.IsEmpty()) delete list.RemoveHead();

    // The second starts before the first ends: nothing is shown.
    const COleDateTime end = At(10 * kHour + 600);
    Schedule({Record(At(10 * kHour), &end, 10.0f), Record(At(10 * kHour + 300), nullptr, 20.0f)});
    EXPECT_FLOAT_EQ(PlayAt(10 * kHour + 900, 7.0f), 7.0f);
    // An empty list only reports the elapsed time.
    while (!list.IsEmpty()) delete list.RemoveHead();
    EXPECT_FLOAT_EQ(PlayAt(50, 7.0f), 7.0f);
}

TEST_F(ViewpointTest, SteppingWalksTheSavedViewpointsAndAnimatesWhenAsked) {
    EXPECT_FALSE(Enabled(CKorvexView::ID_NEXT_VIEWPOINT));
    EXPECT_FALSE(Enabled(CKorvexView::ID_DELETE_VIEWPOINTS));
    SaveAt(0, 10.0f);
    // One record: next stays enabled.
    EXPECT_TRUE(Enabled(CKorvexView::ID_NEXT_VIEWPOINT));
    commands.Execute(CKorvexView::ID_NEXT_VIEWPOINT);
    EXPECT_TRUE(Enabled(CKorvexView::ID_NEXT_VIEWPOINT));
    EXPECT_FALSE(Enabled(CKorvexView::ID_PREVIOUS_VIEWPOINT));
    SaveAt(60, 20.0f);
    SaveAt(120, 30.0f);

    view.m_fDistance = 50.0f;
    struct Step {
        UINT id;
        float distance;
        bool next, previous;
    } steps[] = {
        {CKorvexView::ID_NEXT_VIEWPOINT, 20.0f, true, true},
        {CKorvexView::ID_NEXT_VIEWPOINT, 30.0f, false, true},
        {CKorvexView::ID_PREVIOUS_VIEWPOINT, 20.0f, true, true},
        {CKorvexView::ID_PREVIOUS_VIEWPOINT, 10.0f, true, false},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(commands.Execute(s.id)) << s.distance;
        EXPECT_FLOAT_EQ(view.m_fDistance, s.distance);
        EXPECT_EQ(Enabled(CKorvexView::ID_NEXT_VIEWPOINT), s.next) << s.distance;
        EXPECT_EQ(Enabled(CKorvexView::ID_PREVIOUS_VIEWPOINT), s.previous) << s.distance;
    }
    // The ends of the list hold.
    view.OnPreviousViewpoint();
    EXPECT_FLOAT_EQ(view.m_fDistance, 10.0f);

    // With the smooth move on, the step sets goals that the renders reach.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ANIMATE_CAMERA));
    EXPECT_TRUE(Checked(CKorvexView::ID_ANIMATE_CAMERA));
    view.m_fNextTargetX = 0.0f;
    view.m_listViewpoints.GetAt(view.m_listViewpoints.FindIndex(1))->m_fTargetX = 0.5f;
    commands.Execute(CKorvexView::ID_NEXT_VIEWPOINT);
    // The command's own redraw took the first step.
    EXPECT_EQ(view.m_bCameraMoving, 1);
    EXPECT_LT(view.m_fDistance, 10.5f);
    for (int i = 0; i < 200 && view.m_bCameraMoving; ++i) view.Render(1);
    EXPECT_EQ(view.m_bCameraMoving, 0);
    EXPECT_FLOAT_EQ(view.m_fDistance, 20.0f);
    EXPECT_FLOAT_EQ(view.m_fNextTargetX, 0.5f);

    ASSERT_TRUE(commands.Execute(CKorvexView::ID_DELETE_VIEWPOINTS));
    EXPECT_TRUE(view.m_listViewpoints.IsEmpty());
    EXPECT_EQ(view.m_pCurrentViewpoint, nullptr);
    EXPECT_FALSE(Enabled(CKorvexView::ID_NEXT_VIEWPOINT));
}

TEST_F(ViewpointTest, RecordedPathReplaysOneFramePerRenderBothWays) {
    EXPECT_FALSE(Enabled(CKorvexView::ID_PLAY_PATH));
    EXPECT_FALSE(Enabled(CKorvexView::ID_DELETE_PATH));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RECORD_PATH));
    EXPECT_TRUE(Checked(CKorvexView::ID_RECORD_PATH));
    EXPECT_FALSE(Enabled(CKorvexView::ID_PLAY_PATH));  // not while recording
    for (int i = 0; i < 100; ++i) {
        view.m_fAzimuth = float(i);
        view.Render(1);
    }
    commands.Execute(CKorvexView::ID_RECORD_PATH);
    ASSERT_EQ(view.m_listViewpointPath.GetCount(), 100);
    EXPECT_FLOAT_EQ(view.m_listViewpointPath.GetHead()->m_fAzimuth, 99.0f);

    // Forward: the oldest frame first, the newest at the hundredth render.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_PLAY_PATH));
    EXPECT_FALSE(Enabled(CKorvexView::ID_RECORD_PATH));
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(view.m_bPlayViewpointPath, 1) << i;
        view.Render(1);
        ASSERT_FLOAT_EQ(view.m_fAzimuth, float(i));
    }
    EXPECT_EQ(view.m_bPlayViewpointPath, 0);
    EXPECT_EQ(view.m_bPlayViewpointPathBack, 0);

    // Backward likewise, from the newest to the oldest.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_PLAY_PATH_BACK));
    for (int i = 99; i >= 0; --i) {
        ASSERT_EQ(view.m_bPlayViewpointPathBack, 1) << i;
        view.Render(1);
        ASSERT_FLOAT_EQ(view.m_fAzimuth, float(i));
    }
    EXPECT_EQ(view.m_bPlayViewpointPathBack, 0);

    // Forward during backward play continues from the current frame: its newer neighbour comes
    // next, and the rest of the way to the newest frame.
    commands.Execute(CKorvexView::ID_PLAY_PATH_BACK);
    for (int i = 0; i < 30; ++i) view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 70.0f);
    commands.Execute(CKorvexView::ID_PLAY_PATH);
    EXPECT_EQ(view.m_bPlayViewpointPathBack, 0);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 71.0f);
    int renders = 1;
    while (view.m_bPlayViewpointPath && renders < 200) view.Render(1), ++renders;
    EXPECT_EQ(renders, 29);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 99.0f);

    // And the other way: backward during forward play shows the older neighbour next.
    commands.Execute(CKorvexView::ID_PLAY_PATH);
    for (int i = 0; i < 5; ++i) view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 4.0f);
    commands.Execute(CKorvexView::ID_PLAY_PATH_BACK);
    EXPECT_EQ(view.m_bPlayViewpointPath, 0);
    for (float expected : {3.0f, 2.0f, 1.0f, 0.0f}) {
        ASSERT_EQ(view.m_bPlayViewpointPathBack, 1) << expected;
        view.Render(1);
        EXPECT_FLOAT_EQ(view.m_fAzimuth, expected);
    }
    EXPECT_EQ(view.m_bPlayViewpointPathBack, 0);

    // Reversed before a frame was shown, the playback starts afresh from the other end; reversed
    // at the newest frame, it shows that frame once more and ends.
    commands.Execute(CKorvexView::ID_PLAY_PATH);
    commands.Execute(CKorvexView::ID_PLAY_PATH_BACK);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 99.0f);
    commands.Execute(CKorvexView::ID_PLAY_PATH);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 99.0f);
    EXPECT_EQ(view.m_bPlayViewpointPath, 0);

    // Not in camera-element view.
    view.m_bCameraElementView = 1;
    EXPECT_FALSE(Enabled(CKorvexView::ID_PLAY_PATH));
    view.OnPlayPath();
    EXPECT_EQ(view.m_bPlayViewpointPath, 0);
    view.m_bCameraElementView = 0;

    // Deleting the path ends its playback.
    commands.Execute(CKorvexView::ID_PLAY_PATH);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_DELETE_PATH));
    EXPECT_TRUE(view.m_listViewpointPath.IsEmpty());
    EXPECT_EQ(view.m_bPlayViewpointPath, 0);
    view.Render(1);
}

// ---- The viewpoint time dialog ----------------------------------------------------------------------

CViewpointTimeDialog& TimeDialog(CDialog& d) { return dynamic_cast<CViewpointTimeDialog&>(d); }

// A column title the string table lacks reads as the table's own fallback, which names its key.
TEST_F(ViewpointTest, AMissingColumnTitleReadsAsTheStringTablesFallback) {
    struct RestoreTexts {
        ~RestoreTexts() { CStringTable::Instance().Reset(); }
    } restore;
    SaveAt(10 * kHour, 10.0f);
    CStringTable::Instance().Remove(CViewpointTimeDialog::IDS_START_TIME, "IDS_START_TIME");
    CStringTable::Instance().Remove(CViewpointTimeDialog::IDS_END_TIME, "IDS_END_TIME");
    bool ran = false;
    ui.ScriptModal([&](CDialog& d) {
        ran = true;
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_START_TITLE), "Error Loading String: IDS_START_TIME");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_END_TITLE), "Error Loading String: IDS_END_TIME");
        d.UserClick(IDCANCEL);
    });
    commands.Execute(CKorvexView::ID_EDIT_VIEWPOINT_TIMES);
    EXPECT_TRUE(ran);
}

TEST_F(ViewpointTest, TimeDialogPagesAndParsesTimesOnTheBaseDate) {
    for (int i = 0; i < 7; ++i) SaveAt(10 * kHour + 60 * i, float(10 + i));
    bool ran = false;
    ui.ScriptModal([&](CDialog& d) {
        CViewpointTimeDialog& dlg = TimeDialog(d);
        ran = true;
        EXPECT_EQ(d.GetWindowText(), "视点时间设定");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_PAGE), "1/2");
        EXPECT_TRUE(d.IsControlEnabled(CViewpointTimeDialog::IDC_NEXT_PAGE));
        EXPECT_FALSE(d.IsControlEnabled(CViewpointTimeDialog::IDC_PREVIOUS_PAGE));
        EXPECT_FALSE(d.IsControlEnabled(CViewpointTimeDialog::IDC_REPEAT));
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_START_TITLE), "开始时间");
        // Record 1 is the oldest.
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kNumberIds[0]), "1");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kStartIds[0]), "01/01/1998 10:00:00");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kEndIds[0]), "01/01/1998 10:01:00");
        // A time of day alone falls on the base date.
        d.UserSetText(CViewpointTimeDialog::kStartIds[0], "9:30:00");
        d.UserClick(CViewpointTimeDialog::IDC_NEXT_PAGE);
        EXPECT_TRUE(SameTime(dlg.GetRecord(0)->m_startTime, At(9 * kHour + 1800)));
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_PAGE), "2/2");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kNumberIds[0]), "7");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kEndIds[0]), "");  // the newest has no end
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kNumberIds[1]), "");
        EXPECT_FALSE(d.IsControlEnabled(CViewpointTimeDialog::IDC_NEXT_PAGE));
        // A wrong text is reported by its record's number and keeps the page.
        d.UserSetText(CViewpointTimeDialog::kStartIds[0], "later");
        d.UserClick(CViewpointTimeDialog::IDC_PREVIOUS_PAGE);
        EXPECT_EQ(ui.MessageBoxes().back().text, "No 7 の開始時刻の形式が間違っています。");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_PAGE), "2/2");
        d.UserSetText(CViewpointTimeDialog::kStartIds[0], "01/01/1998 10:30:00");
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_EDIT_VIEWPOINT_TIMES));
    ASSERT_TRUE(ran);
    ASSERT_EQ(view.m_listViewpoints.GetCount(), 7);
    EXPECT_TRUE(SameTime(view.m_listViewpoints.GetTail()->m_startTime, At(9 * kHour + 1800)));
    EXPECT_TRUE(SameTime(view.m_listViewpoints.GetHead()->m_startTime, At(10 * kHour + 1800)));
    EXPECT_FLOAT_EQ(view.m_listViewpoints.GetHead()->m_fDistance, 16.0f);
    EXPECT_EQ(view.m_listViewpoints.GetHead()->m_bRepeat, 0);
}

TEST_F(ViewpointTest, TimeDialogChecksTheOrderAndKeepsTheViewsListOnCancel) {
    for (int i = 0; i < 3; ++i) SaveAt(10 * kHour + 60 * i, float(10 + i));
    ui.ScriptModal([&](CDialog& d) {
        // Record 3 starts before record 2 ends.
        d.UserSetText(CViewpointTimeDialog::kStartIds[2], "10:00:30");
        d.UserClick(IDOK);
        EXPECT_EQ(ui.MessageBoxes().back().text, "No 3 の開始時刻がNo 2 の終了時刻より先になっています。");
        EXPECT_TRUE(d.IsOpen());
        // Record 1 ends before it starts.
        d.UserSetText(CViewpointTimeDialog::kStartIds[2], "10:02:00");
        d.UserSetText(CViewpointTimeDialog::kEndIds[0], "09:00:00");
        d.UserClick(IDOK);
        EXPECT_EQ(ui.MessageBoxes().back().text, "No 1 の終了時刻がNo 1 の開始時刻より先になっています。");
        EXPECT_TRUE(d.IsOpen());
        // Shown records come from the dialog's copy; cancel keeps the view's list.
        d.UserClick(CViewpointTimeDialog::kShowIds[1]);
        EXPECT_FLOAT_EQ(view.m_fDistance, 11.0f);
        d.UserClick(IDCANCEL);
    });
    const CViewPoint* oldest = view.m_listViewpoints.GetTail();
    commands.Execute(CKorvexView::ID_EDIT_VIEWPOINT_TIMES);
    ASSERT_EQ(view.m_listViewpoints.GetCount(), 3);
    EXPECT_EQ(view.m_listViewpoints.GetTail(), oldest);
    EXPECT_TRUE(SameTime(oldest->m_endTime, At(10 * kHour + 60)));
    EXPECT_EQ(view.m_pCurrentViewpoint, nullptr);
}

TEST_F(ViewpointTest, TimeDialogDifferenceModeEditsMoveAndKeepSecondsAndRepeats) {
    for (int i = 0; i < 3; ++i) SaveAt(10 * kHour + 60 * i, float(10 + i));
    doc.SetStartDateTime(At(10 * kHour - 30));
    ClockAt(11 * kHour);
    ui.ScriptModal([&](CDialog& d) {
        CViewpointTimeDialog& dlg = TimeDialog(d);
        d.UserClick(CViewpointTimeDialog::IDC_SWITCH_MODE);
        EXPECT_EQ(dlg.GetMode(), 1);
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_START_TITLE), "移动时间");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::IDC_END_TITLE), "保持时间");
        EXPECT_TRUE(d.IsControlEnabled(CViewpointTimeDialog::IDC_REPEAT));
        // Move from the base time, keep until the next start.
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kStartIds[0]), "30");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kEndIds[0]), "60");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kStartIds[1]), "0");
        EXPECT_EQ(d.GetDlgItemText(CViewpointTimeDialog::kEndIds[2]), "0");
        // Record 2 moves for 20 s and keeps for 100 s.
        d.UserSetText(CViewpointTimeDialog::kStartIds[1], "20");
        d.UserSetText(CViewpointTimeDialog::kEndIds[1], "100");
        d.UserSetText(CViewpointTimeDialog::kEndIds[2], "50");
        // Delete record 1: the later ones move earlier by its move and keep time.
        d.UserClick(CViewpointTimeDialog::IDC_ADD);
        EXPECT_EQ(dlg.GetRecordCount(), 4);
        EXPECT_TRUE(SameTime(dlg.GetRecord(1)->m_startTime, At(10 * kHour + 80)));
        EXPECT_TRUE(SameTime(dlg.GetRecord(1)->m_endTime, At(10 * kHour + 180)));
        EXPECT_TRUE(SameTime(dlg.GetRecord(2)->m_startTime, At(10 * kHour + 180)));
        EXPECT_TRUE(SameTime(dlg.GetRecord(2)->m_endTime, At(10 * kHour + 230)));
        d.UserClick(CViewpointTimeDialog::kDeleteIds[0]);
        EXPECT_EQ(dlg.GetRecordCount(), 3);
        EXPECT_TRUE(SameTime(dlg.GetRecord(0)->m_startTime, At(10 * kHour - 10)));
        EXPECT_TRUE(d.UserClick(CViewpointTimeDialog::IDC_REPEAT));
        d.UserClick(IDOK);
    });
    commands.Execute(CKorvexView::ID_EDIT_VIEWPOINT_TIMES);
    ASSERT_EQ(view.m_listViewpoints.GetCount(), 3);
    const CViewPoint* newest = view.m_listViewpoints.GetHead();
    EXPECT_EQ(newest->m_bRepeat, 1);
    EXPECT_EQ(newest->m_bDifferenceMode, 1);
    EXPECT_FLOAT_EQ(view.m_listViewpoints.GetTail()->m_fDistance, 11.0f);

    // The dialog opens again in difference mode.
    ui.ScriptModal([&](CDialog& d) {
        EXPECT_EQ(TimeDialog(d).GetMode(), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(CViewpointTimeDialog::IDC_REPEAT), 1);
        d.UserClick(IDCANCEL);
    });
    commands.Execute(CKorvexView::ID_EDIT_VIEWPOINT_TIMES);
}

TEST_F(ViewpointTest, TimeDialogInsertsBeforeARowAndAddsAsTheNewest) {
    SaveAt(10 * kHour, 10.0f);
    SaveAt(10 * kHour + 600, 20.0f);
    view.m_fDistance = 33.0f;
    ClockAt(11 * kHour);
    ui.ScriptModal([&](CDialog& d) {
        CViewpointTimeDialog& dlg = TimeDialog(d);
        // Inserted before record 2: from record 1's end to record 2's start.
        d.UserClick(CViewpointTimeDialog::kInsertIds[1]);
        ASSERT_EQ(dlg.GetRecordCount(), 3);
        EXPECT_FLOAT_EQ(dlg.GetRecord(1)->m_fDistance, 33.0f);
        EXPECT_TRUE(SameTime(dlg.GetRecord(1)->m_startTime, At(10 * kHour + 600)));
        EXPECT_TRUE(SameTime(dlg.GetRecord(1)->m_endTime, At(10 * kHour + 600)));
        EXPECT_EQ(dlg.GetRecord(1)->m_bEndValid, 1);
        // Added as the newest: the previous newest now ends at its start.
        d.UserClick(CViewpointTimeDialog::IDC_ADD);
        ASSERT_EQ(dlg.GetRecordCount(), 4);
        EXPECT_TRUE(SameTime(dlg.GetRecord(3)->m_startTime, At(11 * kHour)));
        EXPECT_EQ(dlg.GetRecord(3)->m_bEndValid, 0);
        EXPECT_TRUE(SameTime(dlg.GetRecord(2)->m_endTime, At(11 * kHour)));
        EXPECT_EQ(dlg.GetRecord(2)->m_bEndValid, 1);
        d.UserClick(IDOK);
    });
    commands.Execute(CKorvexView::ID_EDIT_VIEWPOINT_TIMES);
    EXPECT_EQ(view.m_listViewpoints.GetCount(), 4);
}

}  // namespace
