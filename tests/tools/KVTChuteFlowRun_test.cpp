// A KVT piece-sorting line in a run of the headless host: five cartons of one product ride a
// conveyor into the sorter controller, which stamps them for chute 01 and passes them over a short
// conveyor to the chute terminal beside its pack station. The terminal is full at three items, the
// controller stops the infeed, and the full state cancels itself after ten seconds. The example
// model is this model saved.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/Message.h"
#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kExample = "kvt-chute-flow.emu";

// CV (4 m, 0.8 m/s, CARTON_1 .. CARTON_5 of product Q at 3.6, 3.2, 2.8, 2.4 and 2.0 m) -> the sorter
// controller (feeding batch 1: one sort line of five Q for chute 01, one box of five; CV is its
// infeed on "ControlConnect3") -> CV2 (1 m, 0.8 m/s) -> T01 (chute 01, full at 3 items, full state
// cancelled after 10 s, no automatic drop) beside an empty pack station.
// With a chute full count, CV2 is the chute's conveyor: linked to the controller on "ControlConnect1"
// with chute 01 and that full count.
std::vector<uint8_t> KVTChuteFlowBytes(int conveyorFullCount = 0) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x, float z = 0.0f) {
        return AddNumberedElement(doc, number, e, name, x, z);
    };
    auto conveyor = [&](const char* name, float x, float length) {
        auto* c = static_cast<CGLConveyer*>(add(new CGLConveyer(x, 0.0f, 0.0f, "", 0, &doc), name, x));
        c->SetLength(length);
        c->SetSpeed(0.8f);
        return c;
    };
    CGLConveyer* cv = conveyor("CV", 0.0f, 4.0f);
    auto* ctrl = static_cast<CGLKVTSorterController*>(add(new CGLKVTSorterController, "KVT_SORTER_CONTROLLER", 4.4f));
    CGLConveyer* cv2 = conveyor("CV2", 4.8f, 1.0f);
    auto* terminal = static_cast<CGLKVTTerminal*>(add(new CGLKVTTerminal, "T01", 6.3f));
    auto* station = static_cast<CGLKVTPackStation*>(add(new CGLKVTPackStation, "P01", 6.3f, 1.2f));

    cv->SetNextDevice(ctrl);
    ctrl->SetPreviousDevice(cv);
    ctrl->SetNextDevice(cv2);
    cv2->SetPreviousDevice(ctrl);
    cv2->SetNextDevice(terminal);
    terminal->SetPreviousDevice(cv2);
    ctrl->AddControlLink1("ControlConnect2", terminal);
    terminal->AddControlLink2("ControlConnect2", ctrl);
    ctrl->AddControlLink1("ControlConnect3", cv);
    cv->AddControlLink2("ControlConnect3", ctrl);
    terminal->AddControlLink1("ControlConnect1", station);
    station->AddControlLink2("ControlConnect1", terminal);

    if (conveyorFullCount > 0) {
        cv2->SetChuteNo("01");
        cv2->SetFullCount(conveyorFullCount);
        cv2->AddControlLink1("ControlConnect1", ctrl);
        ctrl->AddControlLink2("ControlConnect1", cv2);
    }
    terminal->SetChuteNo("01");
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(3);
    terminal->m_bAutoCancel = 1;
    terminal->m_fAutoCancelTime = 10.0f;
    terminal->SetAutoDrop(0);

    // Batch 1 as its files give it: chute 01 sorts K1, one line of five Q, one box of five.
    ctrl->GetChuteAssignList().AddTail(ctrl->ParseChuteAssignLine("1,01,K1"));
    ctrl->GetSorterDataList().AddTail(ctrl->ParseSorterDataLine("1,L1,1,1,Q,K1,5,KEN1,1"));
    CMessage* box = ctrl->ParseBoxLine("1,BX1,01,K1,1,5,1");
    ctrl->GetBoxList().AddTail(box);
    ctrl->AccumulateBatchData(box, "", "", "");
    for (CObject* o : ctrl->GetChuteAssignList()) delete o;
    ctrl->GetChuteAssignList().RemoveAll();
    ctrl->m_strBatchKey = "1";
    ctrl->m_nBatchState = CGLKVTSorterController::kFeeding;

    const float at[] = {3.6f, 3.2f, 2.8f, 2.4f, 2.0f};
    for (int i = 0; i < 5; ++i) {
        auto* carton = new CGLBoxOfCarton;
        const std::string name = "CARTON_" + std::to_string(i + 1);
        carton->SetDeviceNameEx(name.c_str(), FALSE);
        carton->SetBarcode(name.c_str());
        carton->SetProductCode("Q");
        carton->SetQuantity(1);
        carton->SetDimensions(0.4f, 0.3f, 0.2f);
        carton->SetElementNumberOnly(++number);
        carton->SetDocument(&doc);
        doc.AddElement(carton, TRUE);
        EXPECT_TRUE(cv->AcceptLoadAt(carton, at[i]));
    }
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

std::string RunLine(ScratchDir& dir, int& status, const std::string& model = ExampleModelPath(kExample)) {
    return RunHostProgram(dir, model + " --step 0.25 --seconds 20 --save " + dir.file("out.emu"), status);
}

// The whole seconds of the run (cut, not rounded: the line's day number) of the event lines of
// the kind whose text holds the words.
std::vector<int> SecondsOf(const std::string& out, const std::string& kind, const std::string& words) {
    std::vector<int> seconds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> fields = EventFields(line);
        if (fields.size() < 7 || fields[4] != kind || line.find(words) == std::string::npos) continue;
        const double day = std::stod(fields[3]);
        seconds.push_back(int((day - std::floor(day)) * 86400.0 + 1e-6));
    }
    return seconds;
}

}  // namespace

TEST(KVTChuteFlowRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, KVTChuteFlowBytes()); }

TEST(KVTChuteFlowRun, TheChuteFillsCancelsItsFullStateAndCompletesTheBranch) {
    ASSERT_EQ(EVENT_KVT_CHUTE_FULL, 23);
    ASSERT_EQ(EVENT_KVT_CHUTE_FULL_RESET, 24);
    ScratchDir dir;
    int status = -1;
    const std::string out = RunLine(dir, status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    const std::pair<const char*, int> assigned[] = {
        {"CARTON_1.", 0}, {"CARTON_2.", 1}, {"CARTON_3.", 1}, {"CARTON_4.", 2}, {"CARTON_5.", 2}};
    for (const auto& [carton, second] : assigned)
        EXPECT_EQ(SecondsOf(out, "SYSTEM_MSG", std::string(" Assign ID ") + carton), std::vector<int>{second})
            << carton << "\n" << out;
    EXPECT_EQ(SecondsOf(out, "KVT_CHUTE_FULL", "T01,KVT_TERMINAL,01"), std::vector<int>{2}) << out;
    EXPECT_EQ(SecondsOf(out, "KVT_CHUTE_FULL_RESET", "T01,KVT_TERMINAL,01"), std::vector<int>{12}) << out;
    // The fourth carton waits at the end of CV2 while the chute is full.
    EXPECT_EQ(SecondsOf(out, "DELIVER", "CARTON_4 is delivered."), (std::vector<int>{2, 12})) << out;

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* terminal = dynamic_cast<CGLKVTTerminal*>(saved.FindElementByName("T01"));
    auto* ctrl = dynamic_cast<CGLKVTSorterController*>(saved.FindElementByName("KVT_SORTER_CONTROLLER"));
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(terminal->GetRealLoadCount(), 5);
    EXPECT_EQ(terminal->m_nItemCount, 2);
    // CARTON_5 was the chute's last: the branch and with it the batch's branches are complete.
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kBranchesComplete);
    saved.OnCloseDocument();
}

// CV2 as the chute's conveyor with a full count of 2: the five cartons are on it before the
// terminal fills, so it never reports full; when CARTON_4 leaves it once the terminal is free
// again, it holds one carton fewer than its full count and tells the controller the chute is
// free, with its chute number (the run's whole seconds: 12).
TEST(KVTChuteFlowRun, TheChuteConveyorTellsTheControllerWhenItFallsBelowItsFullCount) {
    ScratchDir dir;
    const std::vector<uint8_t> bytes = KVTChuteFlowBytes(2);
    const std::string model = dir.file("conveyor-full.emu");
    WriteBytes(model, std::string(bytes.begin(), bytes.end()));
    int status = -1;
    const std::string out = RunLine(dir, status, model);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_TRUE(SecondsOf(out, "KVT_CHUTE_FULL", "CV2,CONVEYER,01").empty()) << out;
    EXPECT_EQ(SecondsOf(out, "KVT_CHUTE_FULL_RESET", "KVT_SORTER_CONTROLLER,CV2,CONVEYER,01"), std::vector<int>{12})
        << out;
    EXPECT_EQ(SecondsOf(out, "DELIVER", "CV2,CARTON_4 is delivered."), std::vector<int>{12}) << out;
}
