// korvex-run with a worker whose script locks a conveyor twice, sets its own speed and reverses a
// chain of three conveyors: the saved model holds the lock answers, the speed and the turned chain;
// switching the chain back in the same script restores it. A carton on the first conveyor gives the
// conveyor's last product.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Chain order, upstream first. The index here is also the index into the arrays of SavedChain, so
// the build and the checks agree on which conveyor is which.
const char* const kConveyors[] = {"C1", "C2", "C3"};

// Conveyors C1 -> C2 -> C3 along x, optionally a carton of product A1 on C1, and a worker whose
// queue holds the script lines; saved.
void WriteModel(const std::string& path, std::initializer_list<const char*> extraLines, bool withCarton) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    CGLElement* previous = nullptr;
    int number = 0;
    for (const char* name : kConveyors) {
        // Centres at x = 0, 2 and 4 with a length of 2 m put the conveyors end to end; their
        // element numbers are 1, 2 and 3.
        auto* conveyor = new CGLConveyer(2.0f * float(number), 0.0f, 0.0f, name, number + 1, &doc);
        conveyor->SetLength(2.0f);
        doc.AddElement(conveyor, TRUE);
        // C1 has no predecessor to link from, and C3 is left without a next device, which the
        // tests rely on as the end of the chain.
        if (previous) ConnectElementsOfKind(previous, conveyor, 0, 0);
        previous = conveyor;
        ++number;
    }
    if (withCarton) {
        auto* carton = new CGLBoxOfCarton;
        carton->SetDeviceNameEx("CARTON_1", FALSE);
        carton->SetDocument(&doc);
        carton->SetProductCode("A1");
        // After the loop number is 3, so the carton takes 4 and the worker 5; without a carton the
        // worker takes 4.
        carton->SetElementNumberOnly(++number);
        doc.AddElement(carton, 0);
        ASSERT_TRUE(doc.FindElementByName("C1")->AcceptLoad(carton));
    }
    auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 4.0f, "W1", ++number, &doc);
    doc.AddElement(worker, TRUE);
    // Parses a line in the context of the worker and appends it. The list takes a raw pointer,
    // hence the release; a line that does not parse fails the test and is not queued.
    auto queue = [&](const char* line) {
        std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
        ASSERT_NE(m, nullptr) << line;
        worker->GetInstructions().AddTail(m.release());
    };
    // The same block runs twice against one conveyor. The first lock finds C1 free and takes the
    // ELSE branch, so @A becomes "free"; the second finds the lock already held, so @B becomes
    // "locked".
    for (const char* variable : {"@A", "@B"}) {
        queue("LOCK_DEVICE,C1");
        queue("IF");
        queue("THEN");
        queue((std::string("SET_VALUE,") + variable + ",locked").c_str());
        queue("ELSE");
        queue((std::string("SET_VALUE,") + variable + ",free").c_str());
        queue("ENDIF");
    }
    queue("SET_SPEED,60");
    // The command names the two ends of the chain; C2 between them is turned as well.
    queue("SET_REVERSE_SWITCH,ON,C1,C3");
    // Extra lines come after the reversal, so they see the chain already turned.
    for (const char* line : extraLines) queue(line);
    doc.SetRunningNumber(number);
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

// What the tests read from the saved model. The strings and the speed are copies, but the element
// pointers belong to the opened document and must not be used after it is closed.
struct SavedChain {
    std::string a, b, product, boxInfo;
    float speed = 0.0f;
    CGLElement* next[3] = {};
    CGLConveyer* conveyors[3] = {};
};

// Builds the model, runs it in the host program and opens the result in the caller's document. The
// document is passed in because the pointers stored in out have to outlive this function.
void RunAndOpen(ScratchDir& dir, std::initializer_list<const char*> extraLines, CKorvexDoc& after, SavedChain& out,
                bool withCarton = false) {
    WriteModel(dir.file("model.emu"), extraLines, withCarton);
    // Starts as a failure value, so a run that does not report a status cannot pass the check
    // below.
    int status = -1;
    RunHostProgram(dir, dir.file("model.emu") + " --seconds 1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("W1"));
    ASSERT_NE(worker, nullptr);
    out.a = worker->GetParameters().GetValue("@A").str();
    out.b = worker->GetParameters().GetValue("@B").str();
    out.product = worker->GetParameters().GetValue("@P").str();
    out.boxInfo = worker->GetParameters().GetValue("@I").str();
    out.speed = worker->GetSpeed();
    for (int i = 0; i < 3; ++i) {
        out.conveyors[i] = DynamicDownCast<CGLConveyer>(after.FindElementByName(kConveyors[i]));
        ASSERT_NE(out.conveyors[i], nullptr);
        out.next[i] = out.conveyors[i]->GetNextDevice();
    }
}

}  // namespace

TEST(KorvexRunWorkerDeviceCommands, LocksSpeedAndAReversedChainAreSavedAfterTheRun) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc after;
    SavedChain saved;
    RunAndOpen(dir, {}, after, saved);
    EXPECT_EQ(saved.a, "free");
    EXPECT_EQ(saved.b, "locked");
    // The script sets 60 and the worker reports 1.0, a factor of sixty between the two.
    EXPECT_FLOAT_EQ(saved.speed, 1.0f);
    CGLConveyer** c = saved.conveyors;
    // The links now run C3 -> C2 -> C1, and C1 has become the end.
    EXPECT_EQ(saved.next[2], c[1]);
    EXPECT_EQ(saved.next[1], c[0]);
    EXPECT_EQ(saved.next[0], nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i]->IsReversed(), 1) << kConveyors[i];
        // A half turn may be stored as 180 or as -180; both are the same heading, so the sign is
        // dropped.
        EXPECT_NEAR(std::fabs(c[i]->GetYRotation()), 180.0f, 0.01f) << kConveyors[i];
    }
    after.OnCloseDocument();
}

TEST(KorvexRunWorkerDeviceCommands, SwitchingTheChainOffRestoresItsDirection) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc after;
    SavedChain saved;
    // ON and OFF run one after the other in the same script, so this compares the chain with its
    // state before the first switch.
    RunAndOpen(dir, {"SET_REVERSE_SWITCH,OFF,C1,C3"}, after, saved);
    CGLConveyer** c = saved.conveyors;
    EXPECT_EQ(saved.next[0], c[1]);
    EXPECT_EQ(saved.next[1], c[2]);
    EXPECT_EQ(saved.next[2], nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c[i]->IsReversed(), 0) << kConveyors[i];
        EXPECT_NEAR(c[i]->GetYRotation(), 0.0f, 0.01f) << kConveyors[i];
    }
    after.OnCloseDocument();
}

TEST(KorvexRunWorkerDeviceCommands, TheLastProductOfAConveyorIsReadByTheScript) {
    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc after;
    SavedChain saved;
    RunAndOpen(dir, {"GET_LAST_SYOUHIN_CODE,C1,@P", "GET_LAST_BOX_INFO,C1,@I"}, after, saved, true);
    EXPECT_EQ(saved.product, "A1");
    // The carton has just a product code set, and the box information reads back as that code
    // alone.
    EXPECT_EQ(saved.boxInfo, "A1");
    after.OnCloseDocument();
}
