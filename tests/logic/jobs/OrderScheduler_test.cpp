// The order release scheduler: the hand-over of order files to its targets at their date-times
// with each answer a target may give, the targets' reports, the entries it adds, its reset, its
// record and its defaults, and its add-device command.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/InTrackScheduleInfo.h"

namespace {

// A target that answers the order files it is handed as the test tells it (1 when told nothing).
class OrderTarget : public CGLElement {
public:
    // Each path is kept in the order of the hand-overs, so the tests check from this one list both
    // which files went out and how often the target was asked.
    std::vector<std::string> read;
    // Answers are taken from the front, but the last one stays and is repeated: {2, 2, 1} answers
    // 2, 2, 1, 1 and so on. A test therefore lists answers up to the point where they stop
    // changing.
    std::deque<int> answers;
    int ReadDataFile(CString path) override {
        read.emplace_back(path.c_str());
        if (answers.empty()) return 1;
        const int answer = answers.front();
        if (answers.size() > 1) answers.pop_front();
        return answer;
    }
    bool IsSteppable() override { return false; }
};

// The day is fixed at 1 January 1998, so two values differ by their time of day alone and entries
// compare directly with the simulation time.
COleDateTime At(int h, int m, int s) { return COleDateTime(1998, 1, 1, h, m, s); }

// Runs one scheduler in a real document under a headless host. Test flow: Target() links the
// receivers, Start() sets the clock going, AddScheduleEntry() fills the plans and Tick() advances
// the run. The member order matters: the host is installed before the document exists, and the
// scheduler's initializer uses the document, so it has to stay below it.
class OrderSchedulerTest : public ::testing::Test {
protected:
    // The link is made from both ends under the same connector name, the scheduler holding the
    // target on side 1 and the target holding the scheduler on side 2. NotifyOrderScheduler(),
    // which gets just the target, has the second link to go by.
    OrderTarget* Target(const char* name) {
        auto* target = new OrderTarget;
        target->SetDeviceNameEx(name, FALSE);
        doc.AddElement(target, TRUE);
        scheduler->AddControlLink1("ControlConnect1", target);
        target->AddControlLink2("ControlConnect1", scheduler);
        return target;
    }
    // Steps of 0.7 s from 08:00:00: none lands on a whole second.
    void Start() {
        // The start date-time is set before the clock is reset, so that the run begins at 08:00:00
        // and the release times in the tests can be counted from there.
        doc.SetStartDateTime(At(8, 0, 0));
        doc.ResetClock();
        doc.OnFixedInterval();
        doc.SetFixedStep(0.7);
        doc.SetMaxStep(1.0);  // one element step a tick
        if (!doc.IsRunning()) doc.OnStartStop();
    }
    void Tick() { doc.Tick(0.0); }
    // The states checked are 0 waiting, 1 taken and in work, 2 done and 3 refused. A missing entry
    // gives -99, which is none of these, so the comparison fails with a readable value instead of
    // a null access.
    int State(const char* target, int index) {
        CInTrackScheduleInfo* entry = scheduler->GetEntry(target, index);
        return entry ? entry->m_nState : -99;
    }
    // Two kinds of "nothing" are kept apart: -1 is the scheduler's own index when a plan has no
    // armed entry left, while -99 means that the target has no pending record.
    int PendingIndex(const char* target) {
        CInTrackPending* pending = scheduler->GetPending(target);
        return pending ? pending->m_nIndex : -99;
    }

    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    // Built in the initializer so that every test starts with a scheduler already in the document.
    // Its constructor also writes the default sections that the settings test reads.
    CGLOrderScheduler* scheduler = [this] {
        auto* s = new CGLOrderScheduler;
        s->SetDeviceNameEx("XML_SCHEDULER_00001", FALSE);
        doc.AddElement(s, TRUE);
        return s;
    }();
};

TEST_F(OrderSchedulerTest, ATargetThatFinishesAtOnceArmsTheNextEntryForTheFollowingStep) {
    OrderTarget* t = Target("T");
    Start();
    // -1 means finished at once and 1 means taken. Both entries are due at the start, so it is the
    // step, not the time, that keeps B back.
    t->answers = {-1, 1};
    scheduler->AddScheduleEntry(At(8, 0, 0), "orders\\A.xml", "T");
    scheduler->AddScheduleEntry(At(8, 0, 0), "orders\\B.xml", "T");
    // The path is split at its last backslash. An entry added by date-time leaves its time text
    // empty.
    EXPECT_EQ(scheduler->GetEntry("T", 0)->m_strFolder, "orders");
    EXPECT_EQ(scheduler->GetEntry("T", 0)->m_strTimeText, "");
    Tick();
    EXPECT_EQ(t->read, (std::vector<std::string>{"orders\\A.xml"}));
    // The answer -1 takes A straight from 0 to 2 without a report and arms index 1, yet B is still
    // 0: one step hands a target one file, even if the next is due.
    EXPECT_EQ(State("T", 0), 2);
    EXPECT_EQ(PendingIndex("T"), 1);
    EXPECT_EQ(State("T", 1), 0);
    Tick();
    EXPECT_EQ(t->read, (std::vector<std::string>{"orders\\A.xml", "orders\\B.xml"}));
    EXPECT_EQ(State("T", 1), 1);
    // Reported done: the last entry leaves nothing armed.
    NotifyOrderScheduler(t);
    // State 1 ends through the target's report. With no entry after B the armed index falls to -1,
    // and the scheduler's highlight goes out with it.
    EXPECT_EQ(State("T", 1), 2);
    EXPECT_EQ(PendingIndex("T"), -1);
    EXPECT_FALSE(scheduler->IsBrighten());
}

TEST_F(OrderSchedulerTest, ReleasesAtTheDateTimeAndAsksAgainWhileTheTargetIsNotReady) {
    OrderTarget* t = Target("T");
    Start();
    // 2 means not ready: the entry stays at 0 and is offered again on the following step, until
    // the third offer is taken.
    t->answers = {2, 2, 1};
    scheduler->AddScheduleEntry(At(8, 0, 3), "orders\\A.xml", "T");
    // The clock passes 2.1 and 2.8 and reaches 3.5, so the release comes with the fifth tick, the
    // first to reach 08:00:03. Before it the target must not have been asked.
    while (doc.GetSimulationTime() < At(8, 0, 3)) {
        EXPECT_TRUE(t->read.empty());
        Tick();
    }
    EXPECT_EQ(t->read.size(), 1u);
    EXPECT_EQ(State("T", 0), 0);
    Tick();
    EXPECT_EQ(t->read.size(), 2u);
    EXPECT_EQ(State("T", 0), 0);
    Tick();
    EXPECT_EQ(t->read.size(), 3u);
    EXPECT_EQ(State("T", 0), 1);
    // Once the entry is at 1 a further step asks nothing, so the count stays at 3.
    Tick();
    EXPECT_EQ(t->read.size(), 3u);
}

TEST_F(OrderSchedulerTest, ATargetThatRefusesKeepsItsEntryInErrorUntilItReports) {
    OrderTarget* t = Target("T");
    Start();
    t->answers = {0, 1};
    // Both times lie an hour before the start of the run, so the entries are overdue and A goes
    // out on the first step.
    scheduler->AddScheduleEntry(At(7, 0, 0), "orders\\A.xml", "T");
    scheduler->AddScheduleEntry(At(7, 0, 0), "orders\\B.xml", "T");
    Tick();
    EXPECT_EQ(State("T", 0), 3);
    // A refusal, unlike "not ready", is not retried: after two more steps there is still one call,
    // and index 0 stays armed, which also holds B back.
    Tick();
    Tick();
    EXPECT_EQ(t->read.size(), 1u);
    EXPECT_EQ(PendingIndex("T"), 0);
    // The report ends a refused entry just as it ends one in work: 3 becomes 2 and B is armed for
    // the next step.
    NotifyOrderScheduler(t);
    EXPECT_EQ(State("T", 0), 2);
    EXPECT_EQ(PendingIndex("T"), 1);
    Tick();
    EXPECT_EQ(t->read.back(), "orders\\B.xml");
    EXPECT_EQ(State("T", 1), 1);
}

TEST_F(OrderSchedulerTest, AnEmptyTargetNameGivesEveryLinkedDeviceAnEntryAndAnUnknownNameIsReported) {
    Target("A");
    Target("B");
    Target("C");
    // With no target named, the entry is added once to the plan of each linked device, here three
    // plans of one entry.
    scheduler->AddScheduleEntry(At(9, 0, 0), "inv\\I.xml", "");
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_NE(scheduler->GetSchedule(name), nullptr) << name;
        EXPECT_EQ(scheduler->GetSchedule(name)->GetSize(), 1) << name;
        EXPECT_EQ(scheduler->GetEntry(name, 0)->m_dtRelease, At(9, 0, 0));
        EXPECT_EQ(scheduler->GetEntry(name, 0)->m_strFileName, "I.xml");
    }
    // A named target gets the entry alone: B grows to 2 while A stays at 1.
    scheduler->AddScheduleEntry(At(9, 0, 0), "inv\\J.xml", "B");
    EXPECT_EQ(scheduler->GetSchedule("A")->GetSize(), 1);
    EXPECT_EQ(scheduler->GetSchedule("B")->GetSize(), 2);

    // An unknown name raises one message box and creates no plan, so the map still holds the three
    // linked devices.
    scheduler->AddScheduleEntry(At(9, 0, 0), "inv\\K.xml", "X");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes().back().text, "OrderSubDevice 名:[X] 不存在。");
    EXPECT_EQ(scheduler->GetScheduleMap().GetCount(), 3);
}

TEST_F(OrderSchedulerTest, AnInvalidTimeTakesTheWallClockAndIsReleasedWhenTheRunReachesIt) {
    OrderTarget* t = Target("T");
    // The wall clock is held at a fixed time two seconds after the start of the run, so the
    // substituted release time is known exactly.
    fw::ManualClock wall(At(8, 0, 2));
    fw::ScopedClock useWall(wall);
    Start();
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    scheduler->AddScheduleEntry(invalid, "orders\\A.xml", "T");
    EXPECT_EQ(scheduler->GetEntry("T", 0)->m_dtRelease, At(8, 0, 2));
    // The substituted time is then treated like any other: the clock goes 0.7, 1.4, 2.1, and the
    // file goes out on the third tick, not at once.
    while (doc.GetSimulationTime() < At(8, 0, 2)) {
        EXPECT_TRUE(t->read.empty());
        Tick();
    }
    EXPECT_EQ(t->read.size(), 1u);
}

TEST_F(OrderSchedulerTest, ResetEmptiesEveryPlan) {
    Target("T");
    scheduler->AddScheduleEntry(At(9, 0, 0), "orders\\A.xml", "T");
    // Reset drops the plans themselves, not just their entries: the pending record is null
    // afterwards, where a plan that has run out would still have one with index -1.
    EXPECT_TRUE(scheduler->Reset());
    EXPECT_EQ(scheduler->GetScheduleMap().GetCount(), 0);
    EXPECT_EQ(scheduler->GetPending("T"), nullptr);
}

// Gives the record as plain bytes, so that two schedulers can be compared as a whole and an older
// record can be cut from a new one.
std::vector<uint8_t> Save(CGLElement& element) {
    CArchive out;
    element.Serialize(out);
    return std::vector<uint8_t>(out.GetBuffer().begin(), out.GetBuffer().end());
}

TEST_F(OrderSchedulerTest, TheRecordKeepsThePlansAndTheTypeAndAVersionOneRecordLeavesTypeZero) {
    OrderTarget* t = Target("T");
    scheduler->AddScheduleEntry(At(9, 0, 0), "orders\\A.xml", "T");
    scheduler->AddScheduleEntry(At(9, 30, 0), "orders\\B.xml", "T");
    // No step has run, so A is marked done by hand. The loaded copy must then arm the entry after
    // it, index 1 at 09:30, instead of starting again at the head.
    scheduler->GetEntry("T", 0)->m_nState = 2;
    scheduler->SetSchedulerType(1);
    scheduler->RemoveControlLink1(t);  // the record of the plans alone
    const std::vector<uint8_t> bytes = Save(*scheduler);

    CGLOrderScheduler copy;
    {
        CArchive in(bytes);
        // The archive is given the document before reading, because the fix-ups left for after the
        // load are run through it. The checks come after them.
        in.m_pDocument = &doc;
        copy.Serialize(in);
        doc.RunPostLoadFixups();
    }
    EXPECT_EQ(copy.GetSchedulerType(), 1);
    ASSERT_NE(copy.GetEntry("T", 1), nullptr);
    EXPECT_EQ(copy.GetEntry("T", 1)->m_dtRelease, At(9, 30, 0));
    ASSERT_NE(copy.GetPending("T"), nullptr);
    EXPECT_EQ(copy.GetPending("T")->m_nIndex, 1);
    EXPECT_EQ(copy.GetPending("T")->m_dtRelease, At(9, 30, 0));
    // Saving the copy gives the same bytes again, which also covers the fields not checked one by
    // one above.
    EXPECT_EQ(Save(copy), bytes);

    // Version 1 of the scheduler's part: no type word.
    std::vector<uint8_t> v1(bytes.begin(), bytes.end() - 8);
    // The last eight bytes, two words, are cut off and a single word is put back, low byte first:
    // 1 becomes 01 00 00 00. The record then ends with its version.
    for (int32_t word : {1}) for (int i = 0; i < 4; ++i) v1.push_back(uint8_t(uint32_t(word) >> (8 * i)));
    CGLOrderScheduler old;
    CArchive in(v1);
    old.Serialize(in);
    // The type falls back to 0, although the saved scheduler had 1, and the plan before it is
    // still read in full with both entries.
    EXPECT_EQ(old.GetSchedulerType(), 0);
    EXPECT_EQ(old.GetSchedule("T")->GetSize(), 2);
}

TEST_F(OrderSchedulerTest, ANewSchedulerWritesBothDefaultSections) {
    // A key that is missing comes back as "?", so an unwritten default shows up as a plain
    // mismatch. The fixture's scheduler has done the writing by the time the test starts.
    auto text = [](const char* section, const char* key) {
        return std::string(fw::ReadProfileString(SettingsFile(), section, key, "?").c_str());
    };
    EXPECT_EQ(text("InTrack", "Length"), "2.000000");
    EXPECT_EQ(text("InTrack", "Height"), "0.100000");
    EXPECT_EQ(text("InTrack", "Width"), "1.000000");
    EXPECT_EQ(text("InTrack", "Color_1_Red"), "25");
    EXPECT_EQ(text("InTrack", "Color_1_Green"), "204");
    EXPECT_EQ(text("InTrack", "Color_1_Blue"), "204");
    EXPECT_EQ(text("XML Scheduler", "Length"), "0.500000");
    EXPECT_EQ(text("XML Scheduler", "Height"), "0.800000");
    EXPECT_EQ(text("XML Scheduler", "Width"), "0.500000");
    EXPECT_EQ(text("XML Scheduler", "Color_1_Red"), "25");
    EXPECT_EQ(text("XML Scheduler", "Color_2_Red"), "204");
    EXPECT_EQ(text("XML Scheduler", "Color_2_Green"), "25");
    EXPECT_EQ(text("XML Scheduler", "Color_2_Blue"), "25");
    // The scheduler takes its size from its own section: 0.5 here, not the 2.0 stored under
    // InTrack.
    EXPECT_FLOAT_EQ(scheduler->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(scheduler->GetHeight(), 0.8f);
}

TEST_F(OrderSchedulerTest, TheAddDeviceCommandPlacesAScheduler) {
    CGLElement* placed = PlaceThroughAddCommand(doc, 33651);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->IsKindOf(RUNTIME_CLASS(CGLOrderScheduler)));
    // The prefix is 14 characters long. What follows it is left open, because the fixture already
    // holds a scheduler with a number of its own.
    EXPECT_EQ(placed->GetName().Left(14), "XML_SCHEDULER_");
}

}  // namespace
