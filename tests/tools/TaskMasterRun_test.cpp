// A task master in direct mode took an order of two picking lists; the model (with a supply-pallet
// manager and a worker setup manager beside it) is saved, and korvex-run starts the first list's
// job on the task master's worker. The reopened model keeps the second request, the task master's
// codes, the preset's values and the setup manager's file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLSupplyPalletJM.h"
#include "logic/jobs/GLTaskMaster.h"
#include "logic/jobs/GLWorkerSetupManager.h"
#include "logic/jobs/JobInfo.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "worker/GLInstructionListMan.h"

namespace {

template <class E>
E* Add(CKorvexDoc& doc, E* element, const char* name, int number) {
    element->SetDeviceNameEx(name, FALSE);
    element->SetElementNumberOnly(number);
    element->SetDocument(&doc);
    doc.AddElement(element, TRUE);
    return element;
}

void BuildModel(CKorvexDoc& doc) {
    auto* tm = Add(doc, new CGLTaskMaster, "TaskMaster_00001", 1);
    tm->SetDirectMode(1);
    tm->SetLogAnalysisCode("LOGCD206");
    tm->SetWorkProcessDivision("03");
    tm->m_listJobCommands1.AddTail("WAIT,5");
    auto* worker = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, "INSTRUCTION_LIST_MAN_00002", 2, &doc);
    doc.AddElement(worker, TRUE);
    tm->AddControlLink1("WorkerLink", worker);
    worker->AddControlLink2("WorkerLink", tm);
    tm->AddWorker(worker);
    Add(doc, new CGLSupplyPalletJM, "GENERAL_TM_00003", 3);
    Add(doc, new CGLWorkerSetupManager, "WORKER_SETUP_MANAGER_00004", 4)->SetSetupFile("staff.dat");
    auto* order = new COrderInfo("ORD7", "shipment", "", "00");
    auto* section = new COrderSection("", "", "MASTER", "", "01");
    for (const char* id : {"L1", "L2"}) section->AddOrderList(id, new CObList(10), new COrderListAttr(id, "D5", ""));
    order->m_listManOutOrder.AddTail(section);
    doc.GetOrderFileDB()->AddOrderInfo("orders\\ord7.xml", order);
    tm->ReadDataFile("orders\\ord7.xml");
    // Order records are not written into model files yet: the order goes before the model is saved,
    // and with it the task master's view of its current section.
    doc.GetOrderFileDB()->Clear();
    tm->m_pCurrentOrderLines = nullptr;
    tm->m_pCurrentListAttrs = nullptr;
    doc.SetRunningNumber(4);
}

} // namespace

TEST(TaskMasterRun, TheFirstListOfTheOrderRunsOnTheWorker) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildModel(doc);
        auto* tm = DynamicDownCast<CGLTaskMaster>(doc.FindElementByName("TaskMaster_00001"));
        ASSERT_NE(tm, nullptr);
        ASSERT_EQ(tm->m_listJobRequests.GetCount(), 2);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("order.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("order.emu") + " --seconds 1 --step 0.5 --quiet --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << out;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("after.emu"), bytes));
    CKorvexDoc after;
    ASSERT_TRUE(after.LoadFromBytes(bytes));
    auto* tm = DynamicDownCast<CGLTaskMaster>(after.FindElementByName("TaskMaster_00001"));
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->GetLogAnalysisCode(), "LOGCD206");
    EXPECT_EQ(tm->GetWorkProcessDivision(), "03");
    ASSERT_EQ(tm->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(tm->m_listJobRequests.GetHead())->m_strPickingListNo, "L2");
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00002"));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->m_strCommand, "WAIT");
    EXPECT_EQ(worker->GetJobManagerName(), "TaskMaster_00001");
    auto* supply = DynamicDownCast<CGLSupplyPalletJM>(after.FindElementByName("GENERAL_TM_00003"));
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->GetJobProcess(), "14");
    auto* setup = DynamicDownCast<CGLWorkerSetupManager>(after.FindElementByName("WORKER_SETUP_MANAGER_00004"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->GetSetupFile(), "staff.dat");
    after.OnCloseDocument();
}
