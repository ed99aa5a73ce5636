// A picking manager in direct mode: reading its picking data queued one request per container, the
// data and the requests are saved with the model, and korvex-run starts the first container's
// script on the manager's worker, which waits there for the container (pick time + summed time).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// PICKING_TM_00001 (type "D8", area "01") with one worker and a pallet place as target 1; its
// picking data holds containers K7 (three picks in area 01, summed time 3) and K8.
void BuildModel(CKorvexDoc& doc, const std::string& dataFile) {
    auto* jm = new CGLBypassPickingJM;
    jm->SetDeviceNameEx("PICKING_TM_00001", FALSE);
    jm->SetElementNumberOnly(1);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    jm->m_strPickingType = "D8";
    jm->SetJobArea("01");
    auto* target = new CGLOricon(3.0f, 0.0f, 0.0f, "ORICON_00002", 2, &doc, nullptr);
    doc.AddElement(target, TRUE);
    jm->AddControlLink1("TargetDeviceConnect1", target);
    auto* worker = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, "INSTRUCTION_LIST_MAN_00003", 3, &doc);
    doc.AddElement(worker, TRUE);
    jm->AddControlLink1("WorkerLink", worker);
    worker->AddControlLink2("WorkerLink", jm);
    jm->AddWorker(worker);
    worker->SetPickTime(1.0f);
    jm->ReadDataFile(dataFile.c_str());
    doc.SetRunningNumber(3);
}

} // namespace

TEST(BypassPickingRun, DirectModeStartsTheFirstContainerOnTheWorker) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        std::ofstream out(dir.file("pick.csv"), std::ios::binary);
        out << "K7,P1,x,0102030405,G2,1.0,4.5,0.5,x,3\r\n"
               "K7,P2,x,0106070809,G2,1.0,1.25,0.5,x,2\r\n"
               "K7,P3,x,0103040506,G1,1.0,2.0,0.5,x,1\r\n"
               "K8,P5,x,0201020304,G1,2.0,1.0,1.0,x,1\r\n";
    }
    {
        CKorvexDoc doc;
        BuildModel(doc, dir.file("pick.csv"));
        auto* jm = DynamicDownCast<CGLBypassPickingJM>(doc.FindElementByName("PICKING_TM_00001"));
        ASSERT_NE(jm, nullptr);
        ASSERT_EQ(jm->GetDirectMode(), 1);
        ASSERT_EQ(jm->m_listJobRequests.GetCount(), 2);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("picking.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // The picking data goes with the model: the file is not needed for the run.
    std::filesystem::remove(dir.file("pick.csv"));
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("picking.emu") + " --seconds 1 --step 0.5 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* jm = DynamicDownCast<CGLBypassPickingJM>(after.FindElementByName("PICKING_TM_00001"));
    ASSERT_NE(jm, nullptr);
    EXPECT_EQ(jm->GetPickingData().GetRecordCount(), 4);
    ASSERT_EQ(jm->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(jm->m_listJobRequests.GetHead())->m_strPickingListNo, "K8");
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->m_strCommand, "WAIT");
    EXPECT_FLOAT_EQ(worker->m_fWaitTime, 4.0f);
    after.OnCloseDocument();
}
