// The work-log lines of worker scripts: the record of the task master the worker works for, the
// order's process code, what the worker carries at the start and what it held after its last
// hand-over at the end, and nothing written while the event log is closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "worker/WorkerTestSupport.h"
#include "core/GLElementCommands.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "logic/jobs/GLTaskMaster.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"

namespace {

class WorkerWorkLogTest : public WorkerRunFixture {
protected:
    void SetUp() override {
        WorkerRunFixture::SetUp();
        doc.SetModelName("U1");
        doc.SetModelIdentifier("S1");
        doc.SetModelCode("M1");
    }
    CGLTaskMaster* AddTaskMaster(const char* name) {
        auto* manager = new CGLTaskMaster;
        manager->SetDeviceNameEx(name, FALSE);
        return Add(manager);
    }
    // The script lines run as the worker reads them; zero-time lines run back to back.
    void RunScript(CGLInstructionListMan* w, std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line);
            ASSERT_NE(m, nullptr) << line;
            w->GetInstructions().AddTail(m.release());
        }
        w->DispatchNextInstruction(1.0f);
    }
    std::vector<std::string> WorkLogTexts() {
        std::vector<std::string> out;
        for (const WorkerEvent& e : EventsOfKind("KWT_LOG")) {
            EXPECT_EQ(e.level, "I");
            EXPECT_EQ(e.source, "W1");
            out.push_back(e.text);
        }
        return out;
    }
};

TEST_F(WorkerWorkLogTest, StartAndEndLinesNameTheTaskMasterTheOrderAndWhatTheWorkerCarries) {
    auto* manager = AddTaskMaster("TM1");
    manager->SetWorkProcessDivision("07");
    manager->SetLogAnalysisCode("LOG7");
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders/o9.csv", new COrderInfo("O9", "SHIP", "", "P3")));
    auto* w = AddWorker("W1");
    w->SetCurrentPlace("TM1");
    w->m_strOrderId = "O9";
    w->m_strSelectedLoadSummary = "3,0,1,D;,N;,K;,";
    RunScript(w, {"SET_START_KWT_LOG", "SET_END_LOG_KWTZ", "SET_START_LOG_KWTZ", "SET_END_KWT_LOG",
                  "SET_VALUE,@after,yes"});
    EXPECT_EQ(w->GetParameters().GetValue("@after"), "yes");  // the lines end at once
    // Nothing carried: no destinations, no names and the wrapped key list's lone ",".
    const std::string start = "U1,S1,M1,07,TM1,O9,P3,0,LOG7,0,0,0,,,,";
    const std::string end = "U1,S1,M1,07,TM1,O9,P3,1,LOG7,3,0,1,D;,N;,K;,";
    EXPECT_EQ(WorkLogTexts(), (std::vector<std::string>{start, end, start, end}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorkerWorkLogTest, AnUnknownOrderAndUneditedCodesGiveTheirDefaults) {
    AddTaskMaster("TM1");
    auto* w = AddWorker("W1");
    w->SetCurrentPlace("TM1");
    w->m_strOrderId = "O404";
    RunScript(w, {"SET_END_KWT_LOG"});
    EXPECT_EQ(WorkLogTexts(), (std::vector<std::string>{"U1,S1,M1,00,TM1,O404,ZZZZZ,1,LOGCD000,"}));
}

TEST_F(WorkerWorkLogTest, APlaceThatIsNoTaskMasterGivesAnUnknownManager) {
    auto* conveyor = new CGLConveyer;
    conveyor->SetDeviceNameEx("CV1", FALSE);
    Add(conveyor);
    auto* w = AddWorker("W1");
    for (const char* place : {"CV1", "", "NOWHERE"}) {
        w->SetCurrentPlace(place);
        RunScript(w, {"SET_START_KWT_LOG"});
    }
    EXPECT_EQ(WorkLogTexts(), (std::vector<std::string>(3, "UnKnown Manager,0,0,0,,,,")));
}

TEST_F(WorkerWorkLogTest, NothingIsWrittenWhileTheEventLogIsClosedAndTheScriptGoesOn) {
    AddTaskMaster("TM1");
    auto* w = AddWorker("W1");
    w->SetCurrentPlace("TM1");
    // Switched-off kinds do not keep the lines out.
    logSettings.m_byLogOtherEvents = 0;
    RunScript(w, {"SET_START_KWT_LOG"});
    EXPECT_EQ(WorkLogTexts().size(), 1u);
    doc.GetLogFiles().Close();
    RunScript(w, {"SET_START_KWT_LOG", "SET_END_KWT_LOG", "SET_VALUE,@after,yes"});
    EXPECT_EQ(w->GetParameters().GetValue("@after"), "yes");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
