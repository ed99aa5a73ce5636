// A job manager fed by a conveyor: every pallet arriving on the conveyor becomes a request, and the
// manager's two workers start their job (one "WAIT,60") as the start count allows. Checked through
// the document's tick, sub-step by sub-step, and through korvex-run with the saved model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr double kStep = 0.5;

// Pallet source every 2 s -> conveyor (linked to JM1 on "JobRequestConnect1") -> part sink; JM1
// after them with two idle workers and job file 1 "WAIT,60".
void BuildModel(CKorvexDoc& doc, bool startCount) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(2.0f);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
    CGLElement* conveyor = doc.FindElementByName("CONVEYER_00002");

    auto* jm = new CGLJobManager;
    jm->SetDeviceNameEx("JM1", FALSE);
    jm->SetElementNumberOnly(4);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    conveyor->AddControlLink1("JobRequestConnect1", jm);
    jm->AddControlLink2("JobRequestConnect1", conveyor);
    jm->m_listJobCommands1.AddTail("WAIT,60");
    if (startCount) {
        jm->m_bUseStartRequestCount = 1;
        jm->m_nStartRequestCount = 2;
        jm->m_bUseEndTime = 1;
        jm->m_fEndTime = 5.0f;
        jm->m_timerEndTime.SetLimit(jm->m_fEndTime);
    }
    for (int i = 0; i < 2; ++i) {
        auto* worker = new CGLInstructionListMan(2.0f * float(i), 0.0f, 3.0f, FormatString("INSTRUCTION_LIST_MAN_%05d", 5 + i),
                                                 5 + i, &doc);
        doc.AddElement(worker, TRUE);
        jm->AddControlLink1("WorkerLink", worker);
        worker->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(worker);
    }
    doc.SetRunningNumber(6);
}

// The simulated seconds the run has done.
double ElapsedSeconds(CKorvexDoc& doc) { return doc.GetElapsedRunSpan().GetTotalSeconds(); }

bool IsWaiting(CKorvexDoc& doc, const char* name) {
    auto* worker = DynamicDownCast<CGLInstructionListMan>(doc.FindElementByName(name));
    return worker && worker->m_strCommand == "WAIT" && worker->m_fWaitTime == 60.0f;
}

struct Timeline {
    std::vector<double> arrivals;  // ends of the sub-steps in which a request was queued
    double firstWait = -1, secondWait = -1;
    int queued = 0;
};

Timeline RunInDocument(bool startCount) {
    Timeline t;
    CKorvexDoc doc;
    BuildModel(doc, startCount);
    auto* jm = DynamicDownCast<CGLJobManager>(doc.FindElementByName("JM1"));
    doc.OnFixedInterval();
    doc.SetFixedStep(kStep);
    doc.OnStartStop();
    int requests = 0;
    for (int i = 1; i <= int(7.0 / kStep); ++i) {
        const int before = jm->m_listJobRequests.GetCount() + jm->m_listBusyWorkers.GetCount();
        doc.Tick(0.0);
        const double now = ElapsedSeconds(doc);
        const int after = jm->m_listJobRequests.GetCount() + jm->m_listBusyWorkers.GetCount();
        for (int n = before; n < after && requests < 8; ++n, ++requests) t.arrivals.push_back(now);
        if (t.firstWait < 0 && IsWaiting(doc, "INSTRUCTION_LIST_MAN_00005")) t.firstWait = now;
        if (t.secondWait < 0 && IsWaiting(doc, "INSTRUCTION_LIST_MAN_00006")) t.secondWait = now;
    }
    doc.OnStartStop();
    t.queued = jm->m_listJobRequests.GetCount();
    doc.OnCloseDocument();
    return t;
}

} // namespace

TEST(JobDispatchRun, TheStartCountHoldsTheFirstPalletUntilTheSecondArrives) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);

    // The source puts a pallet on the conveyor every 2 s; each arrival is a request.
    const Timeline counted = RunInDocument(true);
    ASSERT_EQ(counted.arrivals, (std::vector<double>{2.0, 4.0, 6.0}));
    // Start count 2: the first worker starts with the second request, the second with the third
    // (the end time of 5 s never runs out in between), and the third request is left queued.
    EXPECT_EQ(counted.firstWait, counted.arrivals[1]);
    EXPECT_EQ(counted.secondWait, counted.arrivals[2]);
    EXPECT_EQ(counted.queued, 1);
    // Without the start count each request starts a worker in the sub-step it arrives.
    const Timeline plain = RunInDocument(false);
    EXPECT_EQ(plain.firstWait, plain.arrivals[0]);
    EXPECT_EQ(plain.secondWait, plain.arrivals[1]);
    EXPECT_EQ(plain.queued, 1);

    {
        CKorvexDoc doc;
        BuildModel(doc, true);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("jobs.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("jobs.emu") + " --seconds 7 --step 0.5 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* jm = DynamicDownCast<CGLJobManager>(after.FindElementByName("JM1"));
    ASSERT_NE(jm, nullptr);
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), 1);
    // The queued request is the third pallet's: the one still on the conveyor, arrived last.
    CGLElement* conveyor = after.FindElementByName("CONVEYER_00002");
    ASSERT_NE(conveyor, nullptr);
    ASSERT_FALSE(conveyor->GetChildList()->IsEmpty());
    EXPECT_EQ(static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead())->m_strTrueRequestDeviceName,
              static_cast<CGLElement*>(conveyor->GetChildList()->GetTail())->GetName());
    // Both workers were saved in their wait, the first one 2 s further on.
    auto* first = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00005"));
    auto* second = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00006"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(IsWaiting(after, "INSTRUCTION_LIST_MAN_00005"));
    EXPECT_TRUE(IsWaiting(after, "INSTRUCTION_LIST_MAN_00006"));
    EXPECT_NEAR(first->m_fWaitElapsed - second->m_fWaitElapsed, 2.0f, 1e-4f);
    after.OnCloseDocument();
}
