// korvex-run with a picking job request router in the middle of a batch, linked to a picking
// manager: the model opens, runs, and the saved model keeps the batch, its destinations and the
// manager's link.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/GLPickingJobRequestRouter.h"

TEST(KorvexRunPickingRouter, ARouterInTheMiddleOfABatchOpensRunsAndIsSavedAgain) {
    ScratchDir dir;
    const std::string batch = dir.file("E3KL0107.csv");
    // Two records with different destinations, D1 and D2, which give the two records and two
    // destinations expected after the run.
    std::ofstream(batch, std::ios::binary) << "B1,x,S1,02-01-01-01,D1\nB2,x,S2,01-02-01-01,D2\n";
    {
        // This UI host lives only as long as the block that builds the model. The reopening below
        // installs a second one without the Control key, as it creates no devices by hand.
        CHeadlessUiHost ui;
        ui.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(ui);
        CKorvexDoc doc;
        auto* router = new CGLPickingJobRequestRouter;
        router->SetDeviceNameEx("YDQ_JOBREQUEST_ROUTER_00001", FALSE);
        router->SetElementNumberOnly(1);
        router->SetDocument(&doc);
        doc.AddElement(router, TRUE);
        auto* manager = new CGLPickingHojyuuJM;
        manager->SetDeviceNameEx("PICK_JM", FALSE);
        manager->SetElementNumberOnly(2);
        manager->SetDocument(&doc);
        manager->SetJobArea("1");
        doc.AddElement(manager, TRUE);
        doc.SetRunningNumber(2);
        // The link is made under the router's own request link name, and CollectCandidates must
        // find the manager through it again after the model is reopened.
        router->AddControlLink1(CGLPickingJobRequestRouter::kRequestLinkName, manager);
        router->m_nAssignMode = 1;
        ASSERT_EQ(router->ParseCommandCode("3", batch.c_str(), "01", "07"), 1);
        // The state is entered by hand once the batch is read, so the model is saved with D2
        // already under way and D1 without an entry.
        router->m_mapDeliverState.SetAt("D2", "DELIVER");
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("router.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("router.emu") + " --seconds 10 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    // A failed run does not end the test here; the output is reported, and the ASSERT on reading
    // saved.emu stops it if no model was written.
    EXPECT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* router = DynamicDownCast<CGLPickingJobRequestRouter>(doc.FindElementByName("YDQ_JOBREQUEST_ROUTER_00001"));
    ASSERT_NE(router, nullptr);
    // The router keeps the full path of the batch file, and that file stays in the scratch folder
    // during the run and the reopening.
    EXPECT_EQ(router->m_strBatchFile, CString(batch.c_str()));
    EXPECT_EQ(router->m_nAssignMode, 1);
    EXPECT_EQ(router->m_destinationList.GetCount(), 2);
    EXPECT_EQ(router->m_batchReader.GetRecordCount(), 2);
    CString state, managers;
    EXPECT_TRUE(router->m_mapDeliverState.Lookup("D2", state));
    EXPECT_EQ(state, "DELIVER");
    // D2 comes from the single record at location 01-02-01-01, and its entry is the area as the
    // manager was given it, "1" without a leading zero.
    EXPECT_TRUE(router->m_mapDestinationManagers.Lookup("D2", managers));
    EXPECT_EQ(managers, "1");
    // The manager is still a candidate of the router.
    router->CollectCandidates();
    // The count is asserted first because the next line takes the list's head, which needs at
    // least one entry.
    ASSERT_EQ(router->m_listCandidates.GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(router->m_listCandidates.GetHead())->GetName(), "PICK_JM");
    doc.OnCloseDocument();
}
