// korvex-run with a worker that picks up at an empty stock location: with Test it goes on with
// an empty hand and runs its next instruction, without Test it waits at the cell for ever; and a
// worker whose script books its waits by a log type the system does not know stops the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "tools/OneRackStockModel.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr const char* kWorker = "INSTRUCTION_LIST_MAN_00003";

// A stock of one rack (bank 1, 4 bays, 2 levels), all empty, and a worker 5 m in front of it with
// the script lines in its queue.
// Lines are command lines, or "PICKUP_LOCATION" with Count -1 and, when test is set, Test 1 (given by
// name: a command line stops at its first empty field, and DestID is empty here).
void WriteModel(const std::string& path, const std::vector<const char*>& lines, int test = -1) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    AddOneRackStock(doc, 0.0f, 4, 2);
    auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 5.0f, kWorker, 3, &doc);
    if (test >= 0) {
        auto pickup = std::make_unique<CMessage>();
        pickup->SetCommand("PICKUP_LOCATION");
        pickup->SetSender(kWorker);
        pickup->SetString("Device", "STOCK_00001");
        pickup->SetString("Location", "01-02-01");
        pickup->SetString("Count", "-1");
        if (test) pickup->SetString("Test", "1");
        worker->GetInstructions().AddTail(pickup.release());
    }
    for (const char* line : lines) {
        std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
        ASSERT_NE(m, nullptr) << line;
        worker->GetInstructions().AddTail(m.release());
    }
    doc.AddElement(worker, TRUE);
    doc.SetRunningNumber(3);
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

}  // namespace

TEST(KorvexRunWorkerLocation, APickupAtAnEmptyCellGoesOnWithTestAndWaitsWithout) {
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done ? "with Test" : "without Test");
        ScratchDir dir;
        WriteModel(dir.file("pickup.emu"), {"SET_VALUE,@X,done"}, done ? 1 : 0);
        int status = -1;
        RunHostProgram(dir, dir.file("pickup.emu") + " --step 0.25 --seconds 30 --save " + dir.file("after.emu"),
                       status);
        ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
        EXPECT_EQ(ReadBytes(dir.file("err.txt")).find("DEVICE ERROR"), std::string::npos);

        CKorvexDoc after;
        ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName(kWorker));
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(worker->GetLoad(), nullptr);
        EXPECT_TRUE(worker->GetChildList()->IsEmpty());
        if (done) {
            EXPECT_EQ(worker->m_nState, 0);
            EXPECT_EQ(worker->GetInstructions().GetCount(), 0);
            EXPECT_EQ(worker->GetParameters().GetString("@X"), "done");
        } else {
            EXPECT_EQ(worker->m_nState, 4);
            EXPECT_EQ(worker->m_strCommand, "PICKUP_LOCATION");
            EXPECT_EQ(worker->GetParameters().GetString("@X"), "");
        }
        after.OnCloseDocument();
    }
}

TEST(KorvexRunWorkerLocation, AnUnknownLogTypeStopsTheRunAtOnce) {
    ScratchDir dir;
    WriteModel(dir.file("logtype.emu"), {"SET_LOG_TYPE,pickup", "SET_VALUE,@X,done"});
    int status = -1;
    const std::string out = RunHostProgram(dir, dir.file("logtype.emu") + " --step 0.25 --seconds 30", status);
    const std::string err = ReadBytes(dir.file("err.txt"));
    EXPECT_NE((out + err).find("不能正常执行命令(SET_LOG_TYPE)。"), std::string::npos) << out << err;
    EXPECT_EQ(out.find("30.000 simulated seconds"), std::string::npos) << out;
}
