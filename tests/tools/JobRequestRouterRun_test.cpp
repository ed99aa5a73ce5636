// A job request router between a conveyor and three job managers: every pallet arriving on the
// conveyor becomes a request at the router, which hands the requests round robin to managers that
// can take one. Run through korvex-run with the saved model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/GLJobManager.h"
#include "logic/GLJobRequestRouter.h"
#include "logic/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

const char* const kManagers[] = {"A", "B", "C"};

// Pallet source every 2 s -> conveyor (linked to router R on "JobRequestConnect1") -> part sink;
// R round robin to A, B, C, each with one worker whose job file 1 is "WAIT,1000".
void BuildModel(CKorvexDoc& doc) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(2.0f);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
    CGLElement* conveyor = doc.FindElementByName("CONVEYER_00002");

    auto* router = new CGLJobRequestRouter;
    router->SetDeviceNameEx("R", FALSE);
    router->SetElementNumberOnly(4);
    router->SetPosition(0.0f, 0.0f, 3.0f);
    doc.AddElement(router, TRUE);
    conveyor->AddControlLink1("JobRequestConnect1", router);
    router->AddControlLink2("JobRequestConnect1", conveyor);
    int number = 5;
    for (const char* name : kManagers) {
        auto* jm = new CGLJobManager;
        jm->SetDeviceNameEx(name, FALSE);
        jm->SetElementNumberOnly(number++);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        router->AddControlLink1("JobRequestConnect1", jm);
        jm->AddControlLink2("JobRequestConnect1", router);
        jm->m_listJobCommands1.AddTail("WAIT,1000");
        auto* worker = new CGLInstructionListMan(float(number), 0.0f, 5.0f, FormatString("W%s", name), number, &doc);
        ++number;
        doc.AddElement(worker, TRUE);
        jm->AddControlLink1("WorkerLink", worker);
        worker->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(worker);
    }
    doc.SetRunningNumber(number);
}

} // namespace

TEST(JobRequestRouterRun, RequestsGoRoundRobinToManagersThatCanTakeThem) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("routed.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("routed.emu") + " --seconds 15 --step 0.5 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));

    auto* router = DynamicDownCast<CGLJobRequestRouter>(after.FindElementByName("R"));
    ASSERT_NE(router, nullptr);
    // The seventh request found every manager busy with a queued request: it is no manager's.
    for (const char* name : kManagers) {
        SCOPED_TRACE(name);
        auto* jm = DynamicDownCast<CGLJobManager>(after.FindElementByName(name));
        ASSERT_NE(jm, nullptr);
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName(FormatString("W%s", name)));
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(worker->m_strCommand, "WAIT");
        EXPECT_EQ(jm->m_listBusyWorkers.GetCount(), 1);
        ASSERT_EQ(jm->m_listJobRequests.GetCount(), 1);
    }
    // A holds the fourth pallet's request, B the fifth's, C the sixth's: in the order the pallets
    // were made, which is the order of their names.
    std::vector<std::string> queued;
    for (const char* name : kManagers) {
        auto* jm = DynamicDownCast<CGLJobManager>(after.FindElementByName(name));
        queued.push_back(static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead())->m_strTrueRequestDeviceName.c_str());
    }
    EXPECT_LT(queued[0], queued[1]);
    EXPECT_LT(queued[1], queued[2]);
    // The seventh pallet, the last one made, is still on the conveyor and after all of them.
    CGLElement* conveyor = after.FindElementByName("CONVEYER_00002");
    ASSERT_NE(conveyor, nullptr);
    ASSERT_FALSE(conveyor->GetChildList()->IsEmpty());
    const std::string last = static_cast<CGLElement*>(conveyor->GetChildList()->GetTail())->GetName().c_str();
    EXPECT_LT(queued[2], last);
    after.OnCloseDocument();
}
