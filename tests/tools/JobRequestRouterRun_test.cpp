// A job request router between a conveyor and three job managers: every pallet arriving on the
// conveyor becomes a request at the router, which hands the requests round robin to managers that
// can take one. Run through korvex-run with the saved model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/JobRequestRouterModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {
const auto& kManagers = kJobRequestRouterManagers;
} // namespace

TEST(JobRequestRouterRun, RequestsGoRoundRobinToManagersThatCanTakeThem) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        BuildJobRequestRouterModel(doc, "WAIT,1000");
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
