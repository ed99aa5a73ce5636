// The job manager's dispatch: the priority queue and the intake of ready-made requests, the dispatch
// gate, the job start with the prelude of job file 4, the successive-job grouping and the request
// pools, the worker limits and their control texts, the karioki reservation and the destination
// filter. Workers, karioki and requesters are the real classes in a real document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/log/LogOutputSettings.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"
#include "JobManagerTestBase.h"

namespace {

// A plain device of the document: a requester with a job request group, a load with a
// destination, or a target that holds loads.
class PlainDevice : public CGLElement {
public:
    bool IsSteppable() override { return false; }
    // The text that a pool matches a taking manager's request group against. A requester answering
    // "A1" here is matched by the group "A.*", and one answering an empty text is still offered to
    // that manager.
    CString GetJobText() override { return group; }
    CString group;
};

// Adds builders of devices, areas and requests to the base fixture, and readers that flatten
// object lists into plain vectors, so that one expectation compares a whole queue together with
// its order. The builders draw element numbers from one counter, so no two elements they make
// share a number.
class JobDispatchTest : public JobManagerTestBase {
protected:
    PlainDevice* AddDevice(const char* name, const char* group = "") {
        auto* d = new PlainDevice;
        d->SetDeviceNameEx(name, FALSE);
        d->SetElementNumberOnly(++number);
        d->group = group;
        doc.AddElement(d, TRUE);
        return d;
    }
    // An area full to its reservation count (MaxCount 1, one load held); SetLimit(0) gives it room.
    CGLKarioki* AddFullKarioki(const char* name) {
        auto* k = new CGLKarioki(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(k, TRUE);
        auto* held = new CGLElement;
        held->SetDeviceNameEx(CString(name) + "_LOAD", FALSE);
        held->SetElementNumberOnly(++number);
        doc.AddElement(held, TRUE);
        // The limit has to stand before the load is offered: one load against a limit of 1 leaves
        // the area full. A limit of 0 works as no upper bound, so tests open the area later
        // without touching the load it holds.
        k->SetLimit(1);
        EXPECT_TRUE(k->AcceptLoad(held));
        return k;
    }
    // A request of the priority and combination key from the requester for the load.
    static CJobInfo* Request(int priority, const char* key = "", const char* requester = "", const char* load = "",
                             int jobFile = 1) {
        // The constructor takes its arguments in another order than this helper: job file, load,
        // priority and key come last there. The key ends up in m_strJobRequestGroup, which is
        // where Keys reads it back.
        auto* r = new CJobInfo(nullptr, nullptr, requester, CString(), jobFile, load, priority, key);
        return r;
    }
    // The cast is unchecked, so the list may hold nothing but requests. A foreign object that
    // slipped into a queue would be read as a CJobInfo here, which is why the intake of a plain
    // message is checked by the list's count instead.
    static std::vector<int> Priorities(const CObList& list) {
        std::vector<int> out;
        for (CObject* o : list) out.push_back(static_cast<CJobInfo*>(o)->m_nJobPriority);
        return out;
    }
    static std::vector<std::string> Keys(const CObList& list) {
        std::vector<std::string> out;
        for (CObject* o : list) out.push_back(static_cast<CJobInfo*>(o)->m_strJobRequestGroup.str());
        return out;
    }
    // The worker's instructions as "COMMAND seconds" (WAIT) or "COMMAND name=value" (SET_VALUE).
    static std::vector<std::string> Instructions(CGLInstructionListMan* w) {
        // Every command but WAIT is written in the SET_VALUE form, so a command without those
        // parameters would still give text, with nothing on either side of the equals sign. The
        // texts are copies and stay valid after the records are deleted.
        std::vector<std::string> out;
        for (CObject* o : w->GetInstructions()) {
            auto* m = static_cast<CMessage*>(o);
            std::string text = m->GetCommand().str();
            if (text == "WAIT") text += " " + m->GetString("Seconds").str();
            else text += " " + m->GetString("Varname").str() + "=" + m->GetString("Value").str();
            out.push_back(text);
        }
        return out;
    }
    // Fills a command list directly, without a file and so without the reader's checks. Lines
    // already there are dropped first, so a second call replaces the job instead of lengthening
    // it.
    static void SetLines(CStringList& list, std::initializer_list<const char*> lines) {
        list.RemoveAll();
        for (const char* line : lines) list.AddTail(line);
    }
};

// ---- Queue ---------------------------------------------------------------------------------------

TEST_F(JobDispatchTest, RequestsQueueByPriorityAndTheIntakeCanPutOneFirst) {
    CGLJobManager* jm = AddManager("JM1");
    PlainDevice* pallet = AddDevice("PALLET_00001");
    pallet->SetDestination("D7");
    for (int p : {5, 3, 3}) jm->QueueRequest(Request(p), 0);
    struct Case {
        int priority;
        std::vector<int> queue;
    } cases[] = {{3, {5, 3, 3, 3}}, {4, {5, 4, 3, 3, 3}}, {9, {9, 5, 4, 3, 3, 3}}};
    CJobInfo* newest = nullptr;
    // The cases build on one another, since nothing is removed between them. The 3 joins the end
    // of the equal ones, the 4 lands between the 5 and the first 3, and the 9 goes in front of the
    // 5, which gives six requests after the loop.
    for (const Case& c : cases) {
        newest = Request(c.priority);
        jm->QueueRequest(newest, 0);
        EXPECT_EQ(Priorities(jm->m_listJobRequests), c.queue) << c.priority;
    }
    // The new 3 went after the second 3 (arrival order among equals).
    POSITION pos = jm->m_listJobRequests.FindIndex(5);
    EXPECT_EQ(jm->m_listJobRequests.GetAt(pos), jm->m_listJobRequests.GetTail());

    // The intake of a ready-made request queues as QueueRequest does: timer restarted, load
    // destination recorded; with the at-head flag it goes before every request.
    jm->m_timerEndTime.Start();
    // The timer is moved off zero first; otherwise the zero expected after the intake would also
    // hold if the intake had not restarted it.
    jm->m_timerEndTime.Advance(3.0f);
    CJobInfo* forPallet = Request(3, "", "", "PALLET_00001");
    jm->ReceiveJobRequest(forPallet, 0);
    EXPECT_EQ(forPallet->m_strLoadDestination, "D7");
    EXPECT_FLOAT_EQ(jm->m_timerEndTime.m_fElapsed, 0.0f);
    EXPECT_EQ(jm->m_listJobRequests.GetTail(), forPallet);
    // Priority 0 belongs at the tail by the ordinary rule, so its place at the head can come only
    // from the flag. The queue is then no longer sorted by priority: 0 stands before 9.
    CJobInfo* urgent = Request(0);
    jm->m_timerEndTime.Advance(2.0f);
    jm->ReceiveJobRequest(urgent, 1);
    EXPECT_EQ(jm->m_listJobRequests.GetHead(), urgent);
    EXPECT_FLOAT_EQ(jm->m_timerEndTime.m_fElapsed, 0.0f);
    EXPECT_EQ(Priorities(jm->m_listJobRequests), (std::vector<int>{0, 9, 5, 4, 3, 3, 3, 3}));
    // What is no request is not kept.
    jm->ReceiveJobRequest(new CMessage, 0);
    // Six requests from the loop, the one for the pallet and the urgent one make eight, so the
    // message added nothing.
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 8);
}

// ---- Gate ----------------------------------------------------------------------------------------

TEST_F(JobDispatchTest, TheGateWaitsForTheStartCountOrTheEndTime) {
    // Four requests are asked for and three are queued at once. The rows trace the two ways
    // through the gate: the end time of 30 s lets the three go, and a fourth arriving at step 20,
    // which is 10 s, opens it early with 4. Without an end time three requests wait for good,
    // until a fourth at step 60 completes the count.
    struct Case {
        bool endTime;
        int fourthAt;  // the sub-step (0.5 s each) of a fourth request, -1 for none
        std::vector<int> answers;  // at 9.5, 29.5 and 30.5 s after the third request
    } cases[] = {{true, -1, {0, 0, 3}}, {true, 20, {0, 4, 4}}, {false, -1, {0, 0, 0}}, {false, 60, {0, 0, 4}}};
    for (const Case& c : cases) {
        CGLJobManager* jm = AddManager("JM");
        jm->m_bLimitContinuousJobs = 1;
        jm->m_nSuccessiveCountOption = 0;
        jm->m_bUseStartRequestCount = 1;
        jm->m_nStartRequestCount = 4;
        jm->m_bUseEndTime = c.endTime;
        jm->m_fEndTime = 30.0f;
        if (c.endTime) jm->m_timerEndTime.SetLimit(jm->m_fEndTime);
        for (int i = 0; i < 3; ++i) jm->QueueRequest(Request(1), 0);
        std::vector<int> answers;
        for (int step = 1; step <= 61; ++step) {
            // The clock moves before the fourth request is queued, so at step 60 that request
            // arrives at 30.0 s and is first seen by the reading at step 61. Steps 19, 59 and 61
            // are 9.5, 29.5 and 30.5 s, the last two lying on either side of the end time.
            jm->m_timerEndTime.Advance(0.5f);
            if (step == c.fourthAt) jm->QueueRequest(Request(1), 0);
            if (step == 19 || step == 59 || step == 61) answers.push_back(jm->IsReadyToDispatch(CString()));
        }
        EXPECT_EQ(answers, c.answers) << c.endTime << " " << c.fourthAt;
        // The gate does more than answer: with the limit on it also records how many requests are
        // to be taken, and the record follows the latest answer.
        EXPECT_EQ(jm->m_nRequestsToTake, c.answers.back());
        // The next case adds a new manager under the same name, so this one must leave the
        // document first.
        doc.RemoveElement(jm, 0);
    }
}

TEST_F(JobDispatchTest, WithoutTheLimitTheGateCountsWhatCanBeDispatched) {
    CGLJobManager* jm = AddManager("JM");
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 0);
    for (int i = 0; i < 3; ++i) jm->QueueRequest(Request(1), 0);
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 3);
    // Without the limit the answer of 3 is not recorded. The count to take stays 0, unlike in the
    // limited case, so the two must not be read as the same value.
    EXPECT_EQ(jm->m_nRequestsToTake, 0);

    // The reservation: 1 only while a karioki on the reservation connection has room.
    PlainDevice* sizeSource = AddDevice("SIZE");
    CGLKarioki* full = AddFullKarioki("KARIOKI_1");
    CGLKarioki* other = AddFullKarioki("KARIOKI_2");
    jm->AddControlLink1("TargetDeviceConnect2", sizeSource);
    jm->AddControlLink1("TargetDeviceConnect1", full);
    jm->AddControlLink1("TargetDeviceConnect1", other);
    jm->m_bReserveKarioki = 1;
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 0);
    other->SetLimit(0);
    // Three requests are waiting, yet the answer is 1 and not 3: with the reservation on, the gate
    // lets one through at a time. One area with room is enough, even when the area linked before
    // it is full.
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 1);
    jm->m_bReserveKarioki = 0;

    // Load check bit 1: 0 while every device on the checked connection holds a load.
    PlainDevice* a = AddDevice("A");
    PlainDevice* b = AddDevice("B");
    PlainDevice* load = AddDevice("L");
    // The load is put straight into the child list, past any acceptance by the device. The same
    // load is later listed under B as well, which only serves to make both devices look loaded.
    a->GetChildList()->AddTail(load);
    jm->AddControlLink1("TargetDeviceConnect3", a);
    jm->AddControlLink1("TargetDeviceConnect3", b);
    jm->m_nNextDeviceLoadCheck = 1;
    // The connection is counted from zero here: 2 means TargetDeviceConnect3, the link on which A
    // and B were just attached. With B still empty the gate goes on counting all three requests.
    jm->m_nLoadedCheckConnection = 2;
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 3);
    b->GetChildList()->AddTail(load);
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 0);
    // Both lists name the same load, so they are emptied before the fixture takes the document
    // down.
    a->GetChildList()->RemoveAll();
    b->GetChildList()->RemoveAll();
}

// ---- Job start -----------------------------------------------------------------------------------

TEST_F(JobDispatchTest, AJobStartHandsThePreludeToAWorkerFromElsewhere) {
    CGLJobManager* jm = AddManager("A");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // Each job file waits as many seconds as its own number, so a record such as "WAIT 4" tells
    // which file it was compiled from. The worker at B starting kind 1 gets file 4 and then file
    // 1; the one already at A gets no prelude, and neither does kind 3, even from B.
    SetLines(jm->m_listJobCommands1, {"WAIT,1"});
    SetLines(jm->m_listJobCommands2, {"WAIT,2"});
    SetLines(jm->m_listJobCommands3, {"WAIT,3"});
    SetLines(jm->m_listJobCommands4, {"WAIT,4"});
    // One parameter row in use puts a SET_VALUE in front of each compiled file, not of each job.
    // That is why the first case, with its prelude and its job, carries the same SET_VALUE twice.
    jm->m_nParam1Used[0] = 1;
    jm->m_strParam1Name[0] = "@P";
    jm->m_strParam1Value[0] = "X";
    struct Case {
        const char* place;
        int kind;
        std::vector<std::string> instructions;
    } cases[] = {
        {"B", 1, {"SET_VALUE @P=X", "WAIT 4", "SET_VALUE @P=X", "WAIT 1"}},
        {"B", 3, {"SET_VALUE @P=X", "WAIT 3"}},
        {"A", 2, {"SET_VALUE @P=X", "WAIT 2"}},
        {"B", 0, {}},
    };
    for (const Case& c : cases) {
        w->GetInstructions().RemoveAll();
        // A variable left from an earlier job, along with a place, a rest and a job text that are
        // all out of date. The expectations below tell which of them a start overwrites, and that
        // an empty job, kind 0, still does so for all but the variable.
        w->GetParameters().SetString("@old", "1");
        w->SetCurrentPlace(c.place);
        w->SetRest(1, 5.0f);
        w->SetJobText("OLD");
        jm->m_listBusyWorkers.RemoveAll();
        CJobInfo* r = Request(1, "KEY", "", "", c.kind);
        r->m_strPickingListNo = "LBL";
        EXPECT_TRUE(jm->StartNextJob(w, r)) << c.kind;
        std::vector<std::string> got = Instructions(w);
        // Removing the entries from the list does not free the records, so they are deleted by
        // hand first. The texts were copied out before this, since the records are gone
        // afterwards.
        for (CObject* o : w->GetInstructions()) delete o;
        w->GetInstructions().RemoveAll();
        EXPECT_EQ(got, c.instructions) << c.place << " " << c.kind;
        EXPECT_TRUE(jm->m_listBusyWorkers.Find(w)) << c.kind;
        EXPECT_EQ(w->GetCurrentPlace(), "A");
        EXPECT_EQ(w->GetJobText(), "KEY");
        EXPECT_EQ(w->IsResting(), 0);
        // Variables are emptied only when lines arrive.
        EXPECT_EQ(w->GetParameters().GetValue("@old"), c.kind == 0 ? "1" : "");
        if (c.kind == 1) {
            EXPECT_EQ(jm->m_strCollectLabelNo, "LBL");
        }
        delete r;
        // The manager still points at the request just deleted. Clearing the pointer keeps the
        // next start, and the direct StartJob after the loop, from reading freed memory.
        jm->m_pCurrentJob = nullptr;
    }
    // A kind-1 start without a current request has an empty label.
    jm->m_strCollectLabelNo = "STALE";
    EXPECT_EQ(jm->StartJob(w, "", "", 1), 1);
    EXPECT_EQ(jm->m_strCollectLabelNo, "");
    for (CObject* o : w->GetInstructions()) delete o;
    w->GetInstructions().RemoveAll();
}

TEST_F(JobDispatchTest, TheStepDispatchesOneWorkerAndForgetsTheStartedRequest) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w1 = AddWorker(jm, "W1");
    CGLInstructionListMan* w2 = AddWorker(jm, "W2");
    // A job of 60 s outlasts both steps of 0.1 s, so W1 cannot become idle again in between and
    // the second request has to go to W2.
    SetLines(jm->m_listJobCommands1, {"WAIT,60"});
    jm->QueueRequest(Request(1, "K"), 0);
    jm->QueueRequest(Request(1, "K"), 0);
    jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Instructions(w1), std::vector<std::string>{"WAIT 60"});
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w1));
    EXPECT_EQ(jm->m_pCurrentJob, nullptr);
    EXPECT_FALSE(w1->HasSnapshot());
    // One step starts one job, although two requests and two idle workers were there. The second
    // request needs a step of its own.
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 1);
    jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w2));
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 0);
    // A reset forgets assigned requests and puts the workers back at their manager.
    w1->QueueSnapshot(Request(1));
    w1->SetCurrentPlace("ELSEWHERE");
    jm->Reset();
    EXPECT_FALSE(w1->HasSnapshot());
    EXPECT_EQ(w1->GetCurrentPlace(), "JM");
}

// ---- Grouping ------------------------------------------------------------------------------------

TEST_F(JobDispatchTest, SuccessiveJobsGroupRequestsByCombinationKey) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    auto listOf = [](std::initializer_list<const char*> keys, CObList& list) {
        for (const char* k : keys) list.AddTail(Request(1, k));
    };
    // The ordering calls put the same request pointers into the second list and copy nothing. Only
    // the input list is therefore freed, and only after the output has been read; freeing both
    // would delete each request twice.
    auto freeAll = [](CObList& list) {
        for (CObject* o : list) delete o;
        list.RemoveAll();
    };
    {
        CObList in{10}, out{10};
        listOf({"B", "A", "B", "C", "A"}, in);
        jm->OrderByCombinationCount(in, out);
        // B and A both occur twice and C once, so the larger groups come first. The tie goes to B,
        // whose first request came before A's.
        EXPECT_EQ(Keys(out), (std::vector<std::string>{"B", "B", "A", "A", "C"}));
        freeAll(in);
    }
    // The order starts from the worker's last key and not from the front of the list. Ascending
    // after A gives B, C and then A; ascending one way after B gives C and wraps round to A and B.
    // When turning, a last key of C has nothing above it, so the direction flips and C, B, A
    // follows.
    struct Case {
        int roundMode, direction, sortOrder;
        const char* last;
        std::vector<std::string> keys;
        int directionAfter;
    } cases[] = {
        {1, 1, 0, "B", {"A", "B", "C"}, 1},  // turning, descending: stays descending
        {1, 0, 0, "C", {"C", "B", "A"}, 1},  // turning, ascending, last key at the end: turns
        {1, 0, 0, "A", {"B", "C", "A"}, 0},
        {0, 0, 0, "B", {"C", "A", "B"}, 0},  // one-way ascending
    };
    jm->m_nSuccessiveTakeMode = 2;
    for (const Case& c : cases) {
        jm->m_nSuccessiveRoundMode = c.roundMode;
        // Set anew for each case because the ordering itself may change it: the case that starts
        // at 0 with last key C leaves it at 1.
        jm->m_nRoundDirection = c.direction;
        jm->m_nSuccessiveSortOrder = c.sortOrder;
        jm->SetWorkerLastKey("W1", c.last);
        CObList in{10}, out{10};
        listOf({"A", "B", "C"}, in);
        jm->OrderForWorker(w, in, out);
        EXPECT_EQ(Keys(out), c.keys) << c.last;
        EXPECT_EQ(jm->m_nRoundDirection & 1, c.directionAfter) << c.last;
        freeAll(in);
    }
    // A continuous count of 0 assigns every request of the list.
    jm->m_nContinuousJobCount = 0;
    jm->m_nSuccessiveTakeMode = 0;
    for (const char* k : {"X", "Y", "X"}) jm->QueueRequest(Request(1, k), 0);
    jm->AssignRequestsForWorker(w);
    EXPECT_EQ(w->m_listJobSnapshots.GetCount(), 3);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 0);
    EXPECT_EQ(jm->m_strLastCombinationKey, "X");
    CString key;
    EXPECT_TRUE(jm->m_mapWorkerJobGroups.Lookup("W1", key));
    EXPECT_EQ(key, "X");
    // The combination option takes the leading requests of one key.
    while (w->HasSnapshot()) delete w->TakeSnapshot();
    jm->m_nSuccessiveCountOption = 1;
    for (const char* k : {"Y", "Y", "X", "Y"}) jm->QueueRequest(Request(1, k), 0);
    jm->AssignRequestsForWorker(w);
    // The group ends at the first other key. Of Y, Y, X, Y the two leading ones are taken, and the
    // last Y stays behind X although its key is the same.
    EXPECT_EQ(Keys(w->m_listJobSnapshots), (std::vector<std::string>{"Y", "Y"}));
    EXPECT_EQ(Keys(jm->m_listJobRequests), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(JobDispatchTest, APoolGivesRequestsOfMatchingGroupsAndForgetsThoseTaken) {
    CGLJobManager* pool = AddManager("POOL");
    CGLJobManager* taker = AddManager("TAKER");
    CGLJobManager* other = AddManager("OTHER");
    taker->m_strJobRequestGroup = "A.*";
    taker->AddControlLink1("TakeJobConnect", pool);
    pool->AddControlLink2("TakeJobConnect", taker);
    other->AddControlLink1("TakeJobConnect", pool);
    pool->AddControlLink2("TakeJobConnect", other);
    AddDevice("R_A1", "A1");
    AddDevice("R_B1", "B1");
    AddDevice("R_NONE", "");
    PlainDevice* gone = AddDevice("R_GONE", "A1");
    for (const char* requester : {"R_B1", "R_A1", "R_GONE", "R_NONE"}) pool->QueueRequest(Request(1, requester, requester), 0);
    // The requester goes away while its request stays queued. Its group A1 would have matched, so
    // the counts below show that a request without an existing requester is passed over, not
    // removed.
    doc.RemoveElement(gone, 0);
    EXPECT_EQ(taker->CountGroupRequests(), 2);
    EXPECT_EQ(taker->GetQueuedRequestCount(), 2);
    std::vector<std::string> takeable;
    // The search moves the position on by reference and may give null for a step, so a null
    // request does not end the loop; only a null position does.
    for (POSITION pos = taker->FindFirstTakeableRequest(); pos;)
        if (CJobInfo* r = taker->FindNextTakeableRequest(pos)) takeable.push_back(r->m_strRequestDeviceName.str());
    EXPECT_EQ(takeable, (std::vector<std::string>{"R_A1", "R_NONE"}));
    // An empty group on the taking side matches every existing requester.
    EXPECT_EQ(other->CountGroupRequests(), 3);

    // Taken for a worker, the request leaves the pool.
    CGLInstructionListMan* w = AddWorker(taker, "W1");
    // The call does more than its name says: the request is unlinked from the pool's queue. Three
    // remain there, among them the one whose requester no longer exists.
    CJobInfo* taken = taker->PeekRequestForWorker(w);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->m_strRequestDeviceName, "R_A1");
    EXPECT_FALSE(pool->m_listJobRequests.Find(taken));
    EXPECT_EQ(pool->m_listJobRequests.GetCount(), 3);

    // A pool with lines of its own in job file 1 gives nothing.
    SetLines(pool->m_listJobCommands1, {"WAIT,1"});
    EXPECT_EQ(taker->CountGroupRequests(), 0);
    EXPECT_EQ(taker->FindFirstTakeableRequest(), nullptr);
}

// ---- Limits --------------------------------------------------------------------------------------

TEST_F(JobDispatchTest, WorkerLimitsFollowTheControlsAndTheMaximum) {
    CGLJobManager* jm = AddManager("JM");
    // Each text reads as a number of combinations, then a number of workers. With 2 and 5 as the
    // steps, no key or two keys stay within the first control and allow 3 workers, while three
    // keys pass into the second and allow 6. A maximum of 4 then cuts that 6 down to 4.
    jm->m_strMaxWorkerControlTexts[0] = "2,3";
    jm->m_strMaxWorkerControlTexts[1] = "5,6";
    EXPECT_EQ(jm->ValidateWorkerLimitControls(), 1);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(jm->m_nMaxWorkersOfControl[1], 6);
    struct Case {
        int maxWorkers;
        std::vector<const char*> keys;
        int limit;
    } cases[] = {{0, {}, 3}, {0, {"A", "B", "C"}, 6}, {0, {"A", "B"}, 3}, {4, {"A", "B", "C"}, 4}};
    for (const Case& c : cases) {
        jm->DeleteAllInList(jm->m_listJobRequests);
        for (const char* k : c.keys) jm->QueueRequest(Request(1, k), 0);
        jm->m_nMaxWorkers = c.maxWorkers;
        EXPECT_EQ(jm->GetEffectiveWorkerLimit(), c.limit) << c.maxWorkers << " " << c.keys.size();
    }
    // No maximum and no control: no limit.
    CGLJobManager* free = AddManager("FREE");
    AddWorker(free, "W1");
    EXPECT_EQ(free->GetEffectiveWorkerLimit(), 0);
    EXPECT_FALSE(free->IsAtWorkerLimit());
    EXPECT_FALSE(free->IsOverWorkerLimit());
    EXPECT_FALSE(free->IsWorkerPoolFull());
    // The manager has one worker. A limit of 1 is thus reached but not exceeded, and that already
    // makes the pool full, whereas the earlier 0 meant no limit and not a limit of no workers.
    free->m_nMaxWorkers = 1;
    EXPECT_TRUE(free->IsAtWorkerLimit());
    EXPECT_FALSE(free->IsOverWorkerLimit());
    EXPECT_TRUE(free->IsWorkerPoolFull());
}

TEST_F(JobDispatchTest, WrongControlTextsAreShownAndReset) {
    struct Case {
        const char* first;
        const char* second;
        std::string message;
    } cases[] = {
        {"3,2", "2,4", "请设定为：作业员最大数控制2的作业要求组合数>作业员最大数控制1的作业要求组合数。"},
        {"", "4,2", "没有设定作业员最大数控制1就设定了作业员最大数控制2。"},
        {"0,2", "", "关于作业员最大数控制1的作业要组合，应设定成正整数。"},
    };
    for (const Case& c : cases) {
        CGLJobManager* jm = AddManager("JM");
        jm->m_strMaxWorkerControlTexts[0] = c.first;
        jm->m_strMaxWorkerControlTexts[1] = c.second;
        // This third control holds two positive numbers, so finding it emptied shows that the
        // reset runs on past the wrong one. The call still returns 1; the message box is what
        // reports the error.
        jm->m_strMaxWorkerControlTexts[2] = "9,9";
        const size_t before = ui.MessageBoxes().size();
        EXPECT_EQ(jm->ValidateWorkerLimitControls(), 1);
        ASSERT_EQ(ui.MessageBoxes().size(), before + 1) << c.first;
        EXPECT_EQ(ui.MessageBoxes().back().text.str(), c.message);
        // The wrong control and every one after it are reset.
        EXPECT_EQ(jm->m_strMaxWorkerControlTexts[2], "");
        EXPECT_EQ(jm->m_nMaxWorkerCombos[2], 0);
        EXPECT_EQ(jm->m_strMaxWorkerControlTexts[1], "");
        EXPECT_EQ(jm->m_nMaxWorkersOfControl[1], 0);
        doc.RemoveElement(jm, 0);
    }
}

// ---- Reservation and filter ----------------------------------------------------------------------

TEST_F(JobDispatchTest, AFullKariokiKeepsTheRequestAtTheHeadOfTheQueue) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    SetLines(jm->m_listJobCommands1, {"WAIT,60"});
    jm->AddControlLink1("TargetDeviceConnect2", AddDevice("SIZE"));
    CGLKarioki* k1 = AddFullKarioki("KARIOKI_1");
    CGLKarioki* k2 = AddFullKarioki("KARIOKI_2");
    jm->AddControlLink1("TargetDeviceConnect1", k1);
    jm->AddControlLink1("TargetDeviceConnect1", k2);
    jm->m_bReserveKarioki = 1;
    CJobInfo* first = Request(1);
    jm->QueueRequest(first, 0);
    jm->QueueRequest(Request(1), 0);
    jm->m_listIdleWorkers.RemoveValue(w);
    EXPECT_EQ(jm->TryDispatchWorker(w), 0);
    // The very same request object is at the head, ahead of the one queued after it, so a refused
    // dispatch costs it no place. No snapshot and no instructions are left with the worker either.
    EXPECT_EQ(jm->m_listJobRequests.GetHead(), first);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 2);
    EXPECT_FALSE(w->HasSnapshot());
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    k2->SetLimit(0);
    EXPECT_EQ(jm->TryDispatchWorker(w), 1);
    EXPECT_EQ(jm->m_nReservedKariokiCount, 1);
    // The mark is set on the second area, since the first is still full. Just one request was used
    // up by the dispatch, and the other waits for its own reservation.
    EXPECT_EQ(k2->CountReservedMarks(), 1);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 1);
    EXPECT_FALSE(w->GetInstructions().IsEmpty());
}

TEST_F(JobDispatchTest, TheDestinationFilterHoldsRequestsForOtherDestinations) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    SetLines(jm->m_listJobCommands1, {"WAIT,60"});
    AddDevice("L8")->SetDestination("D8");
    AddDevice("L7")->SetDestination("D7");
    jm->m_bFilterByDestination = 1;
    jm->RegisterFilterDestination(1, "D7");
    // Registering the same destination again adds no second entry. The first argument is kept as
    // the filter field.
    jm->RegisterFilterDestination(1, "D7");
    EXPECT_EQ(jm->m_listFilterDestinations.GetCount(), 1);
    EXPECT_EQ(jm->m_nDestinationFilterField, 1);
    jm->QueueRequest(Request(1, "", "", "L8"), 0);
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 0);
    jm->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 1);
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    jm->QueueRequest(Request(1, "", "", "L7"), 0);
    EXPECT_EQ(jm->IsReadyToDispatch(CString()), 1);
    jm->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), 1);
    // The request for D7 was queued behind the one for D8 with the same priority and was still the
    // one started. The filter passes over a request that does not fit without removing it, so it
    // does not block those behind it.
    EXPECT_EQ(static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead())->m_strLoadDestination, "D8");
    EXPECT_FALSE(w->GetInstructions().IsEmpty());
}

// ---- A worker whose job ended --------------------------------------------------------------------

TEST_F(JobDispatchTest, AFinishedWorkerRestsOrGoesHomeAndARestedOneIsOfferedTheNextJob) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    SetLines(jm->m_listJobCommands1, {"WAIT,1"});
    SetLines(jm->m_listJobCommands3, {"WAIT,3"});
    // The worker is moved to the busy list by hand, and its key is remembered in two places, to
    // stand in for a job that has just ended. Finishing has to clear both memories.
    jm->m_listIdleWorkers.RemoveValue(w);
    jm->m_listBusyWorkers.AddTail(w);
    jm->m_mapWorkerJobGroups.SetAt("W1", "K");
    jm->SetWorkerLastKey("W1", "K");

    // With a release delay the worker rests in the returning list.
    jm->m_bWorkerReleaseDelay = 1;
    jm->m_fWorkerReleaseDelay = 30.0f;
    jm->OnWorkerFinished(w, 1);
    EXPECT_FALSE(jm->m_listBusyWorkers.Find(w));
    EXPECT_TRUE(jm->m_listReturningWorkers.Find(w));
    EXPECT_EQ(w->IsResting(), 1);
    EXPECT_FLOAT_EQ(w->GetRestTime(), 30.0f);
    EXPECT_FALSE(jm->m_mapWorkerJobGroups.Contains("W1"));
    EXPECT_FALSE(jm->IsCombinationKeyRemembered("K"));
    EXPECT_TRUE(w->GetInstructions().IsEmpty());

    // Its rest run out, it is offered the queued request.
    jm->m_listReturningWorkers.RemoveValue(w);
    // The worker is put among the idle ones by hand, with a rest switched on that has no time
    // left. WakeRestedWorkers then offers it the queued request and ends the rest.
    jm->m_listIdleWorkers.AddTail(w);
    jm->QueueRequest(Request(1), 0);
    w->SetRest(1, 0.0f);
    jm->WakeRestedWorkers();
    EXPECT_EQ(Instructions(w), std::vector<std::string>{"WAIT 1"});
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    EXPECT_EQ(w->IsResting(), 0);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 0);
    for (CObject* o : w->GetInstructions()) delete o;
    w->GetInstructions().RemoveAll();

    // Without a delay it goes home with job file 3 at once.
    jm->m_fWorkerReleaseDelay = 0.0f;
    jm->OnWorkerFinished(w, 1);
    EXPECT_EQ(Instructions(w), std::vector<std::string>{"WAIT 3"});
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    for (CObject* o : w->GetInstructions()) delete o;
    w->GetInstructions().RemoveAll();
}

TEST_F(JobDispatchTest, TheHelperSearchEndsOnACycleAndFindsAWorkerReleasedToIt) {
    CGLJobManager* a = AddManager("A");
    CGLJobManager* b = AddManager("B");
    a->AddControlLink1("HelpConnect", b);
    b->AddControlLink1("HelpConnect", a);
    CStringList path;
    // Both containers are used again for the second search without being cleared, so the failed
    // search must leave nothing in them. The two managers help each other, and without a record of
    // those visited the search would go round between them.
    CMapStringToPtr visited{10};
    EXPECT_EQ(a->FindWorkerInHelper(path, visited, "", "A", true), nullptr);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(visited.IsEmpty());

    CGLInstructionListMan* w = AddWorker(b, "W1");
    w->SetReleasedFrom("A");
    EXPECT_EQ(a->FindWorkerInHelper(path, visited, "", "A", true), w);
    // The path names the managers in the order they were searched, from the asking one to the one
    // that had the worker. Finding the worker also takes it out of B's idle list and clears the
    // name it was released from.
    EXPECT_EQ(path.GetCount(), 2);
    EXPECT_EQ(path.GetHead(), "A");
    EXPECT_EQ(path.GetTail(), "B");
    EXPECT_FALSE(b->m_listIdleWorkers.Find(w));
    EXPECT_EQ(w->GetReleasedFrom(), "");
}

} // namespace
