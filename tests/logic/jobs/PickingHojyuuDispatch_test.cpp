// The picking manager at run time: batches started, queued and finished with the batch operator,
// requests parked, matched against the groups awaiting their IDs, collected and handed to workers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JobManagerTestBase.h"
#include "common/PickingBatchModel.h"
#include "PickingHojyuuTestSupport.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/ObListObject.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

using PHJM = CGLPickingHojyuuJM;

namespace {
// Gives a queue as names in queue order, so one comparison checks both its content and its order.
// The cast is unchecked: the list must hold job requests.
std::vector<std::string> Requesters(const CObList& list) {
    std::vector<std::string> out;
    for (CObject* o : list) out.push_back(static_cast<CJobInfo*>(o)->m_strRequestDeviceName.str());
    return out;
}
// The split key tells apart the copies of one request that were queued for different groups.
std::vector<std::string> SplitKeys(const CObList& list) {
    std::vector<std::string> out;
    for (CObject* o : list) out.push_back(static_cast<CJobInfo*>(o)->m_strSplitKey.str());
    return out;
}
}  // namespace

// Sets up a picking manager and, where needed, an operator, loads and requests around it. The
// tests then drive the manager by direct calls and by UpdateStep(), without running the document,
// except for the last one. The running number gives each element its own.
class PickingDispatchTest : public JobManagerTestBase {
protected:
    // The type given here is the work type that StartBatch() later compares with the batch's.
    PHJM* AddPicking(const char* name, const char* type) {
        PHJM* jm = PlacePickingManager(doc, ++number, name, type, "01");
        jm->BuildVariableMap();
        return jm;
    }
    // Links both ends: the manager reports its batch end through its link, and the operator knows
    // the manager through the other. With an operator linked, requests that come before a batch is
    // started are parked.
    CGLBatchOperator* LinkOperator(PHJM* jm) {
        auto* op = new CGLBatchOperator;
        op->Init();
        op->SetDeviceNameEx("BO", FALSE);
        op->SetElementNumberOnly(++number);
        op->SetDocument(&doc);
        doc.AddElement(op, TRUE);
        jm->AddControlLink2("ControlConnect1", op);
        op->AddControlLink1("ControlConnect1", jm);
        return op;
    }
    // A request names the load by its device name, while the ID tables use its barcode, so "L1" in
    // a request stands for "O1" in the tables.
    CGLOricon* AddLoad(const char* name, const char* barcode) {
        auto* oricon = new CGLOricon(0, 0, 0, name, ++number, &doc, nullptr);
        doc.AddElement(oricon, TRUE);
        oricon->SetBarcode(barcode);
        return oricon;
    }
    // The batch ID has no parameter of its own in the request: it is placed in the last of 24
    // record fields, index 23, the others staying empty. Without one, the request has no record at
    // all, which some tests depend on.
    static CJobInfo* Request(const char* requester, const char* load, int kind = 0, const char* batchId = nullptr) {
        auto* r = new CJobInfo;
        r->m_strRequestDeviceName = requester;
        r->m_strTrueRequestDeviceName = load;
        r->m_nJobDetailType = kind;
        if (batchId) {
            CStringArray record;
            for (int i = 0; i < 24; ++i) record.Add(i == 23 ? batchId : "");
            r->CopyRecord(record);
        }
        return r;
    }
};

TEST_F(PickingDispatchTest, BatchesStartByTypeAndProcessQueueAndFollowEachOther) {
    PHJM* jm = AddPicking("PM", "F2");
    CGLBatchOperator* op = LinkOperator(jm);
    (void)op;
    const CString first = "d\\E1AAF2T1.csv", second = "d\\E2ABF2T1.csv";
    // Another work type is refused, and so is another process ID once the manager has one set. An
    // empty process ID, as below, takes the batch whatever its process is.
    EXPECT_FALSE(jm->StartBatch("1", first, "F3", "T1"));
    jm->m_strBatchProcessID = "T2";
    EXPECT_FALSE(jm->StartBatch("1", first, "F2", "T1"));
    jm->m_strBatchProcessID = "";
    EXPECT_TRUE(jm->StartBatch("1", first, "F2", "T1"));
    EXPECT_EQ(jm->m_strCurrentBatchFile, first);
    EXPECT_TRUE(jm->m_bBatchActive);
    // Also answered with false, but for another reason: a batch is active, so this one is queued.
    // The count of 1 shows that the two refused calls above left nothing in the queue.
    EXPECT_FALSE(jm->StartBatch("2", second, "F2", "T1"));
    ASSERT_EQ(jm->m_listQueuedBatchFiles.GetCount(), 1);

    // A file that is not the current one gives a non-zero result and leaves the running batch as
    // it is.
    EXPECT_NE(jm->OnBatchFinished("d\\other.csv"), 0);
    EXPECT_EQ(jm->m_strCurrentBatchFile, first);
    // Finishing the current batch starts the queued one within the same call, with the file and
    // key it was queued with.
    EXPECT_EQ(jm->OnBatchFinished(first), 0);
    EXPECT_EQ(jm->m_strCurrentBatchFile, second);
    EXPECT_EQ(jm->m_strCurrentBatchKey, "2");
    EXPECT_TRUE(jm->m_listQueuedBatchFiles.IsEmpty());

    // A type that is none of the named ones and no catalogue pattern starts without reading.
    PHJM* other = AddPicking("PZ", "Z9");
    EXPECT_TRUE(other->StartBatch("1", "d\\E1AAZ9T1.csv", "Z9", ""));
}

TEST_F(PickingDispatchTest, RequestsBeforeTheBatchAreParkedAndReplayedInArrivalOrder) {
    PHJM* jm = AddPicking("PM", "D1");
    LinkOperator(jm);
    // No batch has been started, so both requests go to the parked list and none reaches the job
    // queue.
    jm->ReceiveJobRequest(Request("R1", ""), 0);
    jm->ReceiveJobRequest(Request("R2", ""), 0);
    EXPECT_EQ(Requesters(jm->m_listParkedRequests), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    // The replay happens inside StartBatch(): when it returns, the parked list is empty and the
    // queue has kept the order of arrival.
    EXPECT_TRUE(jm->StartBatch("1", scratch.file("E1AAD1T1.csv"), "D1", ""));
    EXPECT_TRUE(jm->m_listParkedRequests.IsEmpty());
    EXPECT_EQ(Requesters(jm->m_listJobRequests), (std::vector<std::string>{"R1", "R2"}));
}

TEST_F(PickingDispatchTest, ArrivingIDsCompleteTheGroupsAwaitingThem) {
    PHJM* jm = AddPicking("PM", "F4");
    AddLoad("L1", "O1");
    AddLoad("L2", "O2");
    AddLoad("L9", "O9");
    auto* karioki = new CGLKarioki(0, 0, 0, "KA", ++number, &doc);
    doc.AddElement(karioki, TRUE);
    // G1 waits for O1 and O2, G2 for O1 alone. The tables are filled by hand in both directions,
    // as the manager looks up groups by ID and outstanding IDs by group.
    for (auto [id, group] : {std::pair{"O1", "G1"}, {"O2", "G1"}, {"O1", "G2"}}) {
        jm->m_tableIDToGroups.Add(id, group);
        jm->m_tableIDToGroupsAll.Add(id, group);
        jm->m_tableGroupToIDs.Add(group, id);
    }
    // L2 brings O2. G1 still lacks O1, so nothing is queued yet.
    jm->AcceptRequest(Request("KA", "L2"), 0);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    jm->AcceptRequest(Request("KA", "L1"), 0);
    // O1 arrived last for both groups: both are queued, each as its own copy.
    EXPECT_EQ(SplitKeys(jm->m_listJobRequests), (std::vector<std::string>{"G1", "G2"}));
    // An ID is struck off as it arrives, so with both groups complete nothing is awaited any more.
    EXPECT_TRUE(jm->m_tableGroupToIDs.IsEmpty());

    // The count is what the karioki expects back from this manager. Returning the load settles it,
    // which is how the test sees that the request was handed back and not queued.
    karioki->m_OriconReturnTable2.AddCount("O9", "PM", 1);
    jm->AcceptRequest(Request("KA", "L9"), 0);  // awaited by no group: back to the karioki
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 2);
    EXPECT_TRUE(karioki->m_OriconReturnTable2.IsComplete("O9"));

    karioki->m_OriconReturnTable2.AddCount("O1", "PM", 1);
    // O1 serves two groups. After the report for G1 it is still needed by G2, so the karioki gets
    // its completion with the second report and not before.
    jm->ReportPickingComplete("KA", "O1", "G1");
    EXPECT_FALSE(karioki->m_OriconReturnTable2.IsComplete("O1")) << "G2 still needs O1";
    jm->ReportPickingComplete("KA", "O1", "G2");
    EXPECT_TRUE(karioki->m_OriconReturnTable2.IsComplete("O1"));
}

TEST_F(PickingDispatchTest, ShotAndPickingCollectsOneBatchIdAfterTheTimeOut) {
    PHJM* jm = AddPicking("PM", "D1");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // Neither batch reaches 3 requests, so it is the time-out and not the count that lets the work
    // go out.
    jm->m_nShotAndPickingCount = 3;
    jm->m_bTimeOut = 1;
    jm->ApplyProperties();
    // Two requests belong to batch A and one to B. The count that follows is 2, since it covers
    // the batch of the queue's head and not the whole queue.
    for (auto [requester, batch] : {std::pair{"R1", "A"}, {"R2", "A"}, {"R3", "B"}}) {
        CJobInfo* r = Request(requester, "", 1, batch);
        r->m_nJobType = 7;
        jm->AcceptRequest(r, 0);
    }
    EXPECT_EQ(jm->GetQueuedRequestCount(), 2);
    // 39 steps of 0.25 s make 9.75 s and leave all three requests waiting. The two steps after
    // them bring the time to 10.25 s.
    for (int i = 0; i < 39; ++i) jm->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(jm->m_listJobRequests.GetCount(), 3) << "nothing goes out before the time-out";
    jm->UpdateStep(0.25f, FALSE, nullptr);
    jm->UpdateStep(0.25f, FALSE, nullptr);
    // Both requests of batch A left together for one worker, and B's request stays for a later
    // collection.
    EXPECT_EQ(Requesters(jm->m_listJobRequests), (std::vector<std::string>{"R3"}));
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    EXPECT_EQ(w->GetCurrentPlace(), "PM");
}

TEST_F(PickingDispatchTest, TheCollectedCountFollowsEveryChangeOfTheQueue) {
    PHJM* jm = AddPicking("PM", "D1");
    // A request of a higher priority goes to the head of the queue.
    auto accept = [&](const char* requester, const char* batch, int priority) {
        CJobInfo* r = Request(requester, "", 1, batch);
        r->m_nJobPriority = priority;
        jm->AcceptRequest(r, 0);
    };
    accept("R1", "A", 0);
    accept("R2", "A", 0);
    accept("R3", "B", 0);
    EXPECT_EQ(jm->GetQueuedRequestCount(), 2);
    EXPECT_EQ(jm->GetQueuedRequestCount(), 2) << "asked again, unchanged";
    // Another request for B makes the queue longer but not the count, which still looks at A.
    accept("R4", "B", 0);
    EXPECT_EQ(jm->GetQueuedRequestCount(), 2);
    // Priority 1 puts R5 in front, so the head's batch is now B with R5, R3 and R4.
    accept("R5", "B", 1);
    EXPECT_EQ(jm->GetQueuedRequestCount(), 3) << "a new head of batch B";
    // The test takes the request out of the list itself, so it must also delete it. The manager is
    // not told, and the count has to notice the change on its own.
    delete jm->m_listJobRequests.RemoveHead();
    EXPECT_EQ(jm->GetQueuedRequestCount(), 2) << "the head of batch A again";
    delete jm->m_listJobRequests.RemoveTail();
    // R4 is gone and R6 has come: the queue has four entries as before, but A now has R1, R2 and
    // R6. A count remembered by queue size alone would still say 2.
    accept("R6", "A", 0);
    EXPECT_EQ(Requesters(jm->m_listJobRequests), (std::vector<std::string>{"R1", "R2", "R3", "R6"}));
    EXPECT_EQ(jm->GetQueuedRequestCount(), 3) << "one taken and one queued: same size, other count";
}

TEST_F(PickingDispatchTest, MergedRequestsCarryTheirTextsInTheirRecords) {
    PHJM* jm = AddPicking("PM", "D1");
    CObList requests{10};
    // This request has a batch ID and so a record of 24 fields, while the second has none. The
    // merge must handle both.
    CJobInfo* a = Request("R1", "L1", 1, "A");
    a->m_strRequestLocation = "LOC1";
    a->m_strReserveDeviceName = "RES1";
    requests.AddTail(a);
    requests.AddTail(Request("R2", "L2"));
    CJobInfo* merged = jm->MergeRequests(requests);
    ASSERT_NE(merged, nullptr);
    ASSERT_TRUE(merged->m_pRecordList);
    ASSERT_EQ(merged->m_pRecordList->GetCount(), 2);
    auto* r1 = static_cast<CStringArrayObject*>(merged->m_pRecordList->GetHead());
    auto* r2 = static_cast<CStringArrayObject*>(merged->m_pRecordList->GetTail());
    // The request's own texts are written into fields 18 to 21: requester, location, load and
    // reserved device. Field 23, the batch ID, is left as it was.
    EXPECT_EQ(r1->m_texts[18], "R1");
    EXPECT_EQ(r1->m_texts[19], "LOC1");
    EXPECT_EQ(r1->m_texts[20], "L1");
    EXPECT_EQ(r1->m_texts[21], "RES1");
    EXPECT_EQ(r1->m_texts[23], "A");
    // With no record to begin with, one is made just long enough for index 21, hence 22 fields.
    EXPECT_EQ(r2->m_texts.GetSize(), 22);
    EXPECT_EQ(r2->m_texts[18], "R2");
    EXPECT_EQ(r2->m_texts[20], "L2");
    // The merged request has to be deleted separately: the ones merged stay with the caller, who
    // deletes them below.
    delete merged;
    for (CObject* o : requests) delete o;
    CObList none{10};
    // An empty list gives null, so a caller has to check the result.
    EXPECT_EQ(jm->MergeRequests(none), nullptr);
}

TEST_F(PickingDispatchTest, AJobStartBindsTheRequestAndMovesTheWorkerHere) {
    PHJM* jm = AddPicking("PM", "D1");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // Set to another place so that the later check shows the start itself moving the worker here.
    w->SetCurrentPlace("ELSEWHERE");
    CJobInfo* r = Request("R1", "", 1, "B7");
    r->m_strPickingListNo = "LBL";
    r->m_strJobRequestGroup = "GRP";
    r->m_nJobType = 7;
    // The request is passed directly and not through the queue, so it stays with the test, which
    // deletes it at the end. The start copies its label, kind and batch ID into the manager's own
    // fields.
    ASSERT_TRUE(jm->StartNextJob(w, r));
    EXPECT_EQ(jm->m_strCollectLabelNo, "LBL");
    EXPECT_EQ(jm->m_strJobDetailType, "1");
    EXPECT_EQ(jm->m_strJobBatchID, "B7");
    EXPECT_EQ(w->GetCurrentPlace(), "PM");
    EXPECT_EQ(w->GetJobText(), "GRP");
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    delete r;
}

TEST_F(PickingDispatchTest, TheBatchEndIsReportedOnceWhenNothingIsLeft) {
    struct Case {
        const char* type;
        bool groupsLeft;
        // The number of reports expected: one for F2 and F4, and none for D6, which sends no such
        // report at its batch end.
        int reports;
    } cases[] = {{"F2", false, 1}, {"F4", true, 1}, {"D6", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PHJM* jm = AddPicking((std::string("PM") + c.type).c_str(), c.type);
        CGLBatchOperator* op = LinkOperator(jm);
        ASSERT_TRUE(jm->StartBatch("1", CString("d\\E1AA") + c.type + "T1.csv", c.type, "T1"));
        if (c.groupsLeft) {
            // G1 is given one outstanding ID. The step below must stay silent, although there is
            // no request in the queue.
            jm->m_listGroupKeys.AddTail("G1");
            jm->m_tableGroupToIDs.Add("G1", "O1");
            jm->UpdateStep(0.25f, FALSE, nullptr);
            EXPECT_TRUE(op->GetFourKeyRequests().empty()) << "a group still waits for its IDs";
            // Clearing the table stands for the arrival of the IDs and removes what held the
            // report back.
            jm->m_tableGroupToIDs.RemoveAll();
        }
        // Two steps, because the report must go out once and not again while the manager stays
        // idle.
        jm->UpdateStep(0.25f, FALSE, nullptr);
        jm->UpdateStep(0.25f, FALSE, nullptr);
        ASSERT_EQ(int(op->GetFourKeyRequests().size()), c.reports);
        if (c.reports) {
            const auto& r = op->GetFourKeyRequests()[0];
            // The report is put together from the batch: its ID and process as given to
            // StartBatch(), and the area AA as found in the file name E1AAF2T1.csv.
            EXPECT_EQ(r.batchId, "1");
            EXPECT_EQ(r.workingArea, "AA");
            EXPECT_EQ(r.workType, c.type);
            EXPECT_EQ(r.batchProcessId, "T1");
            EXPECT_EQ(r.deviceName, jm->GetName());
        }
    }
}

TEST_F(PickingDispatchTest, ARequestWhoseJobCannotStartIsDroppedWithAnEventLine) {
    doc.SetLogSettings(&logSettings);
    // The log goes to the scratch directory, so the search below finds the files of this test
    // alone.
    doc.GetLogFiles().Open(scratch.path().c_str(), "model", TRUE);
    PHJM* jm = AddPicking("PM", "D1");
    AddWorker(jm, "W1");
    jm->m_listSectionLines[0].AddTail("PICK");  // a script is wanted, but the request has no records
    CJobInfo* r = Request("DEV7", "LOAD7");
    r->m_nJobType = 1;
    jm->AcceptRequest(r, 0);
    // The worker is free, so the step tries to start the job, fails for want of records and
    // removes the request. Left in the queue, it would be tried again on each step and block those
    // behind it.
    jm->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    // Lines may still be held in memory, so they are flushed before the files are read.
    CEventLog::FlushAll();
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        if (entry.path().extension() == ".LOG") {
            std::ifstream log(entry.path(), std::ios::binary);
            for (std::string line; std::getline(log, line);)
                if (line.find("DEV7") != std::string::npos && line.find("LOAD7") != std::string::npos) ++lines;
        }
    // The line must name both the requester and the load, and there must be exactly one of it.
    EXPECT_EQ(lines, 1);
    doc.GetLogFiles().Close();
}

TEST_F(PickingDispatchTest, RequestsWithRecordsAreQueuedAsTheyComeOrParkedAtTheirEnd) {
    PHJM* jm = AddPicking("PM", "D1");
    LinkOperator(jm);
    CObList none{10};
    CObList early{10};
    early.AddTail(new CStringArrayObject);
    // The second argument chooses the end of the list, 0 for the tail and 1 for the head. R0 comes
    // later but goes in front, and parking respects that too.
    jm->ReceiveJobWithRecords(Request("R1", ""), 0, 1, early);
    jm->ReceiveJobWithRecords(Request("R0", ""), 1, 1, none);
    EXPECT_EQ(Requesters(jm->m_listParkedRequests), (std::vector<std::string>{"R0", "R1"}));
    // A parked request keeps the records it came with.
    EXPECT_TRUE(static_cast<CJobInfo*>(jm->m_listParkedRequests.GetTail())->m_bHasRecordList);
    // Starting the batch queues the parked R0 and R1 in their parked order, before R2 arrives.
    ASSERT_TRUE(jm->StartBatch("1", scratch.file("E1AAD1T1.csv"), "D1", ""));
    CObList records{10};
    auto* record = new CStringArrayObject;
    record->m_texts.Add("X");
    records.AddTail(record);
    // Sent to the head while the batch is active, so it is queued directly and overtakes both
    // replayed requests.
    jm->ReceiveJobWithRecords(Request("R2", ""), 1, 0, records);
    // Replayed: R0 has no records and is queued; R1 and R2 (at the head) carry theirs.
    EXPECT_EQ(Requesters(jm->m_listJobRequests), (std::vector<std::string>{"R2", "R0", "R1"}));
    auto* head = static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead());
    EXPECT_TRUE(head->m_bHasRecordList);
    ASSERT_TRUE(head->m_pRecordList);
    EXPECT_EQ(head->m_pRecordList->GetCount(), 1);
    // R2 is at the head with its one record, so the answer is 1. R0, just behind it, has none.
    EXPECT_EQ(jm->HeadCarriesRecords(), 1);
}

TEST_F(PickingDispatchTest, AWorkerBackHomeIsLoggedAndTakesWhatIsReady) {
    doc.SetLogSettings(&logSettings);
    doc.GetLogFiles().Open(scratch.path().c_str(), "model", TRUE);
    PHJM* jm = AddPicking("PM", "D1");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    // Takes the worker off the idle list as if it were away, so that the accepted request finds
    // nobody and waits.
    jm->m_listIdleWorkers.RemoveValue(w);
    CJobInfo* r = Request("R1", "", 0);
    r->m_nJobType = 7;
    r->m_strJobRequestGroup = "GRP";
    jm->AcceptRequest(r, 0);
    // The return alone hands out the waiting job: the request is gone and the worker busy again
    // without any UpdateStep().
    jm->OnJobObject("W1");
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    EXPECT_TRUE(jm->m_listBusyWorkers.Find(w));
    EXPECT_EQ(w->GetJobText(), "GRP");
    // Flushed before the count, which looks for exactly one return line for this worker.
    CEventLog::FlushAll();
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        if (entry.path().extension() == ".LOG") {
            std::ifstream log(entry.path(), std::ios::binary);
            for (std::string line; std::getline(log, line);)
                if (line.find(" Report Return of W1.") != std::string::npos) ++lines;
        }
    EXPECT_EQ(lines, 1);
    doc.GetLogFiles().Close();
}

TEST_F(PickingDispatchTest, ABatchRunsFromTheOperatorsStartToItsEndReport) {
    {
        // The inner block closes the stream, so the batch file is complete on disk before the
        // model that reads it is built.
        std::ofstream out(scratch.file(kPickingBatchFile), std::ios::binary);
        out << kPickingBatchFileText;
    }
    BuildPickingBatchModel(doc);
    auto* jm = DynamicDownCast<PHJM>(doc.FindElementByName("PM"));
    auto* op = DynamicDownCast<CGLBatchOperator>(doc.FindElementByName("BO"));
    ASSERT_NE(jm, nullptr);
    ASSERT_NE(op, nullptr);
    // Taken before the run, so that the operator's own entry can be checked for its final status
    // afterwards.
    auto* entry = static_cast<CGLBatchOperatorInfo*>(op->GetBatchList().GetHead());
    doc.OnFixedInterval();
    doc.SetFixedStep(0.25);
    doc.OnStartStop();
    ASSERT_TRUE(doc.IsRunning());
    // At most 80 ticks of 0.25 s, so 20 s of simulated time. The limit keeps a batch that hangs
    // from running the test forever, and the loop also ends if the document stops by itself.
    for (int i = 0; i < 80 && doc.IsRunning(); ++i) doc.Tick(0.0);
    // The message shows workers, open IDs and batch flags, to tell where a batch that did not
    // report got stuck.
    EXPECT_EQ(op->GetFourKeyRequests().size(), 1u) << jm->m_listBusyWorkers.GetCount() << " busy, " << jm->m_listIdleWorkers.GetCount() << " idle, " << jm->m_listIDKeys.GetCount() << " ids, started " << jm->m_bBatchStartRequested << " active " << jm->m_bBatchActive;
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    EXPECT_TRUE(jm->m_listGroupKeys.IsEmpty());
    // An empty current file shows that the manager closed the batch after its report, and the
    // entry's status shows that the operator did the same on its side.
    EXPECT_TRUE(jm->m_strCurrentBatchFile.IsEmpty());
    EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kFinished);
}
