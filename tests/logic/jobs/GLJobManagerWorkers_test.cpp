// The job manager's workers: taking them in, the search for an idle worker over help links, the
// loan test, the hand-back towards the home manager and the answers to a worker's next-job request,
// return report and no-job report. Managers and workers are the real classes in a real document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Message.h"
#include "core/doc/PlacementStagger.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"
#include "JobManagerTestBase.h"

namespace {

// Tests here often move workers between the idle, busy and returning lists by hand, to reach a
// state without running whole jobs. A worker placed that way must be taken out of its old list
// first.
class JobWorkersTest : public JobManagerTestBase {
protected:
    // An otherwise empty request is enough to make a manager count as needing workers, which is
    // what the loan and helper tests ask about.
    static void Queue(CGLJobManager* jm) { jm->QueueRequest(new CJobInfo(nullptr, nullptr, "", CString(), 1, "", 1, ""), 0); }
    // The link has a direction: "from" may borrow workers from "to", not the reverse. Mutual help
    // takes two calls.
    static void Help(CGLJobManager* from, CGLJobManager* to) { from->AddControlLink1("HelpConnect", to); }
    static void MakeBusy(CGLJobManager* jm, CGLElement* w) {
        jm->m_listIdleWorkers.RemoveValue(w);
        jm->m_listBusyWorkers.AddTail(w);
    }
    static std::vector<std::string> Names(const CStringList& list) {
        std::vector<std::string> out;
        for (const CString& s : list) out.push_back(s.str());
        return out;
    }
    // The worker's instruction commands, taken off the worker.
    static std::vector<std::string> TakeInstructions(CGLInstructionListMan* w) {
        // The cast relies on the instruction list holding nothing but messages. Each one is
        // deleted while walking, so the list holds dead pointers until RemoveAll; the emptied list
        // also lets the next check see new instructions only.
        std::vector<std::string> out;
        for (CObject* o : w->GetInstructions()) {
            out.push_back(static_cast<CMessage*>(o)->GetCommand().str());
            delete o;
        }
        w->GetInstructions().RemoveAll();
        return out;
    }
    CGLInstructionListMan* NewWorker(const char* name) {
        auto* w = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, name, ++number, &doc);
        doc.AddElement(w, TRUE);
        return w;
    }
};

TEST_F(JobWorkersTest, TakingInGivesTheNextCodeAndTheManagersSettingsAndRefusesAtTheLimit) {
    // Counting starts at the manager's EMP010. With 010 and 011 taken the next is 012; with 010
    // and 015 taken the count stops at the gap, 011.
    struct Case {
        std::vector<const char*> linkedCodes;
        const char* expected;
    } cases[] = {{{"EMP010", "EMP011"}, "EMP012"}, {{"EMP010", "EMP015"}, "EMP011"}};
    int k = 0;
    for (const Case& c : cases) {
        CGLJobManager* jm = AddManager(("JM" + std::to_string(++k)).c_str());
        jm->SetEmployeeCode("EMP010");
        for (const char* code : c.linkedCodes) {
            CGLInstructionListMan* linked = AddWorker(jm, ("L" + std::to_string(++k)).c_str());
            // Set after the worker was linked, because joining gives it a code of its own that
            // would otherwise stand.
            linked->SetEmployeeCode(code);
        }
        jm->m_strJobArea = "AREA";
        jm->m_strJobType = "TYPE";
        jm->m_strJobProcess = "PROC";
        // These settings are made after the linked workers joined and before the new one does, so
        // the values found on it below come from its own taking-in.
        jm->m_nManForm = 3;
        jm->SetFloor(2);
        CGLInstructionListMan* w = NewWorker(("N" + std::to_string(++k)).c_str());
        ASSERT_TRUE(jm->AddWorker(w));
        EXPECT_EQ(w->GetEmployeeCode(), c.expected);
        EXPECT_EQ(w->GetOwnerManagerName(), jm->GetName());
        EXPECT_EQ(w->GetCurrentPlace(), jm->GetName());
        EXPECT_EQ(w->m_strJobArea, "AREA");
        EXPECT_EQ(w->m_strJobType, "TYPE");
        EXPECT_EQ(w->m_strJobProcess, "PROC");
        EXPECT_EQ(w->GetForm(), 3);
        EXPECT_EQ(w->GetFloor(), 2);
        EXPECT_TRUE(jm->m_listIdleWorkers.Find(w));
    }

    // At the limit: message 469, silent with automatic generation; refused either way.
    CGLJobManager* jm = AddManager("FULL");
    AddWorker(jm, "F1");
    // One worker is linked already, so the limit is reached without being passed; the next one
    // must be refused.
    jm->m_nMaxWorkers = 1;
    for (int autoGen : {0, 1}) {
        jm->m_bAutoGenerateWorkers = autoGen;
        // Only the growth of the list is compared, since the boxes of the earlier round stay in
        // it: one more without automatic generation, none with it.
        const size_t boxes = ui.MessageBoxes().size();
        CGLInstructionListMan* w = NewWorker(autoGen ? "G1" : "G0");
        EXPECT_FALSE(jm->AddWorker(w));
        EXPECT_FALSE(jm->m_listIdleWorkers.Find(w));
        EXPECT_EQ(ui.MessageBoxes().size(), boxes + (autoGen ? 0 : 1));
        if (!autoGen) {
            EXPECT_EQ(ui.MessageBoxes().back().text, "到达作业员最大数。");
        }
    }
}

TEST_F(JobWorkersTest, TheSearchBorrowsAlongHelpLinksWithinTheHelpLevel) {
    CGLJobManager* a = AddManager("A");
    CGLJobManager* b = AddManager("B");
    CGLJobManager* c = AddManager("C");
    Help(a, b);
    Help(b, c);
    // The only worker stands two links away from A, so finding it requires passing through B,
    // which has none.
    CGLInstructionListMan* w = AddWorker(c, "W1");
    c->m_strJobArea = "C_AREA";
    a->m_strJobArea = "A_AREA";

    // Help level 1: only A itself is searched.
    a->m_nHelpLevel = 1;
    EXPECT_EQ(a->FindWorkerForDispatch(), nullptr);
    EXPECT_TRUE(c->m_listIdleWorkers.Find(w));

    // No depth limit: through B (not ready) to C.
    a->m_nHelpLevel = 0;
    EXPECT_EQ(a->FindWorkerForDispatch(), w);
    EXPECT_FALSE(c->m_listIdleWorkers.Find(w));
    // The path names the managers the worker was borrowed through, in order, with its lender last.
    // The searching manager itself is not in it.
    EXPECT_EQ(Names(w->GetHelpPath()), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(w->m_strJobArea, "A_AREA");

    // On loan while B or a helper of B within one link needs workers.
    EXPECT_FALSE(a->IsWorkerOnLoan(w));
    EXPECT_FALSE(a->HasRequestForHelpers());
    // Until now the worker was borrowed but not counted as on loan, as nobody needed it back. A
    // request at C, one help link behind B, changes that.
    Queue(c);
    EXPECT_TRUE(a->IsWorkerOnLoan(w));
    EXPECT_TRUE(a->HasRequestForHelpers());
    EXPECT_TRUE(b->HasRequestForHelpers());
    // C's own request does not count for C: the question is about its helpers, and it has none.
    EXPECT_FALSE(c->HasRequestForHelpers());

    // A own worker is found at help level 1.
    a->m_nHelpLevel = 1;
    CGLInstructionListMan* own = AddWorker(a, "W2");
    EXPECT_EQ(a->FindWorkerForDispatch(), own);
    // A worker found at the searching manager itself has no way back to remember, so its path
    // stays empty.
    EXPECT_TRUE(own->GetHelpPath().IsEmpty());
}

TEST_F(JobWorkersTest, TheSearchEndsOnACycleAndRespectsReleasedAndRestingWorkers) {
    CGLJobManager* a = AddManager("A");
    CGLJobManager* b = AddManager("B");
    Help(a, b);
    // With links both ways the search would run round for ever unless it remembers the managers it
    // has visited.
    Help(b, a);
    EXPECT_EQ(a->FindWorkerForDispatch(), nullptr);
    EXPECT_FALSE(a->HasRequestForHelpers());

    struct Case {
        const char* releasedFrom;
        int resting;
        bool takenByA, takenByB;
    } cases[] = {
        {"A", 0, false, true},  // released from A: not taken back by A
        {"", 1, true, false},   // resting: only its own manager takes it
        {"", 0, true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        // Each case runs once per searcher, with a fresh worker linked to A. B has no workers, so
        // it can reach this one only over its help link.
        for (CGLJobManager* searcher : {a, b}) {
            CGLInstructionListMan* w = AddWorker(a, ("W" + std::to_string(++k)).c_str());
            w->SetReleasedFrom(c.releasedFrom);
            w->SetRest(c.resting, 5.0f);
            CGLElement* got = searcher->FindWorkerForDispatch();
            const bool expected = searcher == a ? c.takenByA : c.takenByB;
            EXPECT_EQ(got == w, expected) << c.releasedFrom << c.resting << searcher->GetName().str();
            if (got == w) {
                // Being taken clears the release mark and ends the rest, even with the five
                // seconds of rest not yet over.
                EXPECT_EQ(w->GetReleasedFrom(), "");
                EXPECT_EQ(w->IsResting(), 0);
            } else {
                // A worker that was not taken is still idle at A and would be found in the next
                // round in place of the new one.
                a->m_listIdleWorkers.RemoveValue(w);
            }
        }
    }
}

TEST_F(JobWorkersTest, AHandBackRestsOnlyWhereItStartsAndEndsAtTheHomeManager) {
    CGLJobManager* home = AddManager("HOME");
    CGLJobManager* other = AddManager("OTHER");
    CGLInstructionListMan* w = AddWorker(home, "W1");
    MakeBusy(home, w);
    home->m_bWorkerReleaseDelay = 1;
    home->m_fWorkerReleaseDelay = 30.0f;

    home->ReturnWorker(w, 1);
    EXPECT_FALSE(home->m_listBusyWorkers.Find(w));
    EXPECT_TRUE(home->m_listReturningWorkers.Find(w));
    EXPECT_EQ(w->IsResting(), 1);
    EXPECT_FLOAT_EQ(w->GetRestTime(), 30.0f);
    // Idle at the next step, not before.
    EXPECT_FALSE(home->m_listIdleWorkers.Find(w));
    // A step of 0.1 makes the worker idle although its rest lasts 30. Being idle and being rested
    // are separate, which is why the search has to look at the rest as well.
    home->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(home->m_listIdleWorkers.Find(w));
    EXPECT_FALSE(home->m_listReturningWorkers.Find(w));

    // Passed on from another manager: no rest at the home manager.
    home->m_listIdleWorkers.RemoveValue(w);
    // Clears the rest left from the first hand-back; otherwise the check below could not tell
    // whether the second one had started a new rest.
    w->SetRest(0, 0.0f);
    other->m_listBusyWorkers.AddTail(w);
    other->ReturnWorker(w, 1);
    EXPECT_FALSE(other->m_listBusyWorkers.Find(w));
    EXPECT_FALSE(other->m_listReturningWorkers.Find(w));
    EXPECT_TRUE(home->m_listReturningWorkers.Find(w));
    EXPECT_EQ(w->IsResting(), 0);

    // A return report at another manager hands the worker on towards home.
    home->m_listReturningWorkers.RemoveValue(w);
    // The worker is in none of OTHER's lists now. The report names it by text, and it still finds
    // its way to its home manager.
    other->OnJobObject("W1");
    EXPECT_TRUE(home->m_listReturningWorkers.Find(w));

    // A worker whose home manager is gone is adopted.
    home->m_listReturningWorkers.RemoveValue(w);
    // The home manager is known by name only. When that name finds no manager, the one handing the
    // worker back takes it over and writes its own name into it.
    w->SetOwnerManagerName("GONE");
    other->ReturnWorker(w, 0);
    EXPECT_TRUE(other->m_listReturningWorkers.Find(w));
    EXPECT_EQ(w->GetOwnerManagerName(), "OTHER");
    EXPECT_EQ(w->GetCurrentPlace(), "OTHER");
}

TEST_F(JobWorkersTest, ANextJobRequestReleasesDeletesOrFinishesTheWorker) {
    CGLJobManager* home = AddManager("HOME");
    CGLJobManager* helper = AddManager("HELPER");
    CGLJobManager* at = AddManager("AT");
    Help(home, helper);
    CGLInstructionListMan* w = AddWorker(home, "W1");
    home->m_listIdleWorkers.RemoveValue(w);
    // The worker belongs to HOME but works at AT, the state in which a request to AT may have to
    // send it away.
    at->m_listBusyWorkers.AddTail(w);

    // Release mode 1 with the home manager's helpers needing workers: released and sent home.
    at->m_nWorkerReleaseMode = 1;
    Queue(helper);
    at->OnJobLog("W1");
    EXPECT_EQ(w->GetReleasedFrom(), "AT");
    EXPECT_TRUE(w->GetFlags() & 0x800);
    EXPECT_FALSE(at->m_listBusyWorkers.Find(w));
    EXPECT_TRUE(home->m_listReturningWorkers.Find(w));

    // Normal mode, nothing to do and no helper needing workers: job file 3.
    home->m_listReturningWorkers.RemoveValue(w);
    // With the helper's request gone the reason to release the worker is gone too, so the next
    // request falls through to the job file.
    helper->DeleteAllInList(helper->m_listJobRequests);
    at->m_nWorkerReleaseMode = 0;
    // The text is a command with its parameter; the instruction given to the worker carries only
    // the command part, WAIT, as its name.
    at->m_listJobCommands3.AddTail("WAIT,3");
    at->OnJobLog("W1");
    EXPECT_EQ(TakeInstructions(w), std::vector<std::string>{"WAIT"});

    // Over the worker limit with a home manager name that names no manager: finished here.
    w->SetOwnerManagerName("NOWHERE");
    AddWorker(at, "W2");
    at->m_listBusyWorkers.AddTail(w);
    // Limit 1 with W2 linked and W1 busy puts AT over its maximum. Normally the worker would go
    // home, but its home name finds nobody, so it is finished here with job file 3.
    at->m_nMaxWorkers = 1;
    ASSERT_TRUE(at->IsOverWorkerLimit());
    at->OnJobLog("W1");
    EXPECT_EQ(TakeInstructions(w), std::vector<std::string>{"WAIT"});

    // Automatic deletion: the worker goes after the step.
    at->m_bAutoDeleteWorkers = 1;
    at->OnJobLog("W1");
    // The worker is only entered for deferred deletion, so it is still found in the document and
    // its pointer is still valid right after the call.
    EXPECT_EQ(doc.FindElementByName("W1"), w);
    EXPECT_TRUE(doc.GetDeferredList().Find(w));
}

TEST_F(JobWorkersTest, ANoJobReportFinishesALinkedWorker) {
    CGLJobManager* jm = AddManager("JM");
    CGLInstructionListMan* w = AddWorker(jm, "W1");
    jm->m_listJobCommands3.AddTail("WAIT,3");
    EXPECT_EQ(jm->ReportNoJob("W1"), 1);
    EXPECT_EQ(TakeInstructions(w), std::vector<std::string>{"WAIT"});
    // An unknown name gets the same answer 1 as a known one, so the caller cannot learn from it
    // whether a worker was finished.
    EXPECT_EQ(jm->ReportNoJob("NOBODY"), 1);
    EXPECT_EQ(jm->FindWorkerByName("NOBODY"), nullptr);
}

TEST_F(JobWorkersTest, LinkedWorkersGetHomePointsBesideTheManager) {
    CGLJobManager* jm = AddManager("JM");
    jm->SetPosition(10.0f, 0.0f, 20.0f);
    jm->SetWidth(1.0f);
    // The elements of a braced list are evaluated from left to right, so the workers are linked in
    // the order in which the expected points stand.
    std::vector<CGLInstructionListMan*> workers = {AddWorker(jm, "W1"), AddWorker(jm, "W2"), AddWorker(jm, "W3")};
    jm->PlaceLinkedWorkers();
    // Points run diagonally from the manager in steps of 0.5 in x and z, with y kept: the first at
    // 10.5 and 20.5, the third at 11.5 and 21.5.
    const float expected[3][3] = {{10.5f, 0.0f, 20.5f}, {11.0f, 0.0f, 21.0f}, {11.5f, 0.0f, 21.5f}};
    for (int i = 0; i < 3; ++i) {
        float x, y, z;
        workers[i]->GetHomePosition(&x, &y, &z);
        EXPECT_FLOAT_EQ(x, expected[i][0]);
        EXPECT_FLOAT_EQ(y, expected[i][1]);
        EXPECT_FLOAT_EQ(z, expected[i][2]);
    }

    jm->UnlinkAllWorkers();
    // Unlinking also removes the workers from the document, so the pointers in the vector must not
    // be used after this.
    EXPECT_EQ(doc.FindElementByName("W1"), nullptr);
    EXPECT_TRUE(jm->GetControlLinks1().IsEmpty());
    EXPECT_TRUE(jm->m_listIdleWorkers.IsEmpty());
}

} // namespace

namespace {

TEST_F(JobWorkersTest, CreatedWorkersStandAtTheSharedOffsetWithTheirHomeAtTheManager) {
    // The offset is shared by all placements in the process. Without this reset the first worker's
    // place would depend on the tests run before; the reset at the end does the same for those
    // that follow.
    ResetStaggerOffsets();
    CGLJobManager* jm = AddManager("JM");
    jm->SetPosition(10.0f, 0.0f, 5.0f);
    // The offset grows by 0.5 from 0.9 to 3.9. The eighth placement starts over at 0.7 rather than
    // going on to 4.4.
    const float offsets[] = {0.9f, 1.4f, 1.9f, 2.4f, 2.9f, 3.4f, 3.9f, 0.7f};
    for (float offset : offsets) {
        CGLInstructionListMan* w = jm->CreateWorker();
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->GetX(), 10.0f + offset, 1e-4);
        EXPECT_NEAR(w->GetZ(), 5.0f + offset, 1e-4);
        float x, y, z;
        w->GetHomePosition(&x, &y, &z);
        EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({10.0f, 0.0f, 5.0f}));
        EXPECT_EQ(jm->FindWorkerByName(w->GetName()), w);
        EXPECT_TRUE(jm->m_listIdleWorkers.Find(w));
        EXPECT_EQ(doc.FindElementByName(w->GetName()), w);
    }
    // Automatic generation: at the manager; a full pool: none.
    jm->m_bAutoGenerateWorkers = 1;
    CGLInstructionListMan* generated = jm->CreateWorker();
    ASSERT_NE(generated, nullptr);
    EXPECT_FLOAT_EQ(generated->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(generated->GetZ(), 5.0f);
    // Eight workers were placed and one generated, so nine fills the pool exactly and the next
    // creation answers null.
    jm->m_nMaxWorkers = 9;
    EXPECT_EQ(jm->CreateWorker(), nullptr);

    // A search of a generating manager without idle workers takes a new one.
    CGLJobManager* gen = AddManager("GEN");
    gen->m_bAutoGenerateWorkers = 1;
    CGLElement* taken = gen->FindWorkerForDispatch();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(gen->FindWorkerByName(taken->GetName()), taken);
    EXPECT_FALSE(gen->m_listIdleWorkers.Find(taken));
    // At its worker limit it generates none.
    gen->m_nMaxWorkers = 1;
    // The search has taken the worker off the idle list without entering it elsewhere, so the test
    // lists it as busy itself.
    gen->m_listBusyWorkers.AddTail(taken);
    EXPECT_EQ(gen->FindWorkerForDispatch(), nullptr);
    ResetStaggerOffsets();
}

TEST_F(JobWorkersTest, TheGeneratedNameSettingNamesTheWorkerWithTheFirstFreeNumber) {
    CGLJobManager* jm = AddManager("JM");
    AddWorker(jm, "MAN_005");
    AddWorker(jm, "MAN_006");
    // From MAN_005 the numbers 005 and 006 are taken, so the worker becomes MAN_007 and the
    // setting moves to 008. A setting without an underscore and digits at its end, "MAN" or
    // "MAN_", renames nothing and stays as it is.
    struct Case {
        const char* setting;
        const char* name;
        const char* next;
    } cases[] = {{"MAN_005", "MAN_007", "MAN_008"}, {"MAN", "INSTRUCTION_LIST_MAN_9", "MAN"}, {"MAN_", "INSTRUCTION_LIST_MAN_9", "MAN_"}};
    for (const Case& c : cases) {
        CGLInstructionListMan* w = NewWorker("INSTRUCTION_LIST_MAN_9");
        jm->m_strGeneratedWorkerName = c.setting;
        jm->AssignGeneratedWorkerName(w);
        EXPECT_EQ(w->GetName(), c.name) << c.setting;
        EXPECT_EQ(jm->m_strGeneratedWorkerName, c.next) << c.setting;
        // Each round uses the same starting name, so the worker has to leave the document before
        // the next one is made.
        doc.RemoveElement(w, TRUE);
    }
}

} // namespace
