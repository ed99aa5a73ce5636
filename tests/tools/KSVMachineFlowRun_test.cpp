// A processing machine of the KSV line in a run of the headless host: pallets from a source ride a
// conveyor into the machine, which works on each for the time of its process and hands it out to a
// second conveyor ending at a part sink. The example model is this model saved.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVMachine.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/MachineProcess.h"

namespace {

const char* const kExample = "ksv-machine-flow.emu";

// PALLET_SOURCE_00001 (a 1.2 x 0.8 pallet every 30 s) -> STRAIGHT_CONVEYER_00002 (4 m, 0.8 m/s) ->
// KSV_MACHINE_00003 (2 m long; Process01: one part "A" in, the same part out, 20 s; 5 s to move a
// part out; the first conveyor is its input section of part "A", the second its output section) -> STRAIGHT_CONVEYER_00004 (4 m, 0.8 m/s) -> PART_SINK_00005.
std::vector<uint8_t> KSVMachineFlowBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x) { return AddNumberedElement(doc, number, e, name, x, 0.0f); };
    auto* source = static_cast<CGLPalletSource*>(add(new CGLPalletSource, "PALLET_SOURCE_00001", -6.5f));
    source->SetInterval(30.0f);
    source->SetLength(1.2f);
    source->SetWidth(0.8f);
    auto conveyor = [&](const char* name, float x) {
        auto* c = static_cast<CGLConveyer*>(add(new CGLConveyer(x, 0.0f, 0.0f, "", 0, &doc), name, x));
        c->SetLength(4.0f);
        c->SetSpeed(0.8f);
        return c;
    };
    CGLConveyer* in = conveyor("STRAIGHT_CONVEYER_00002", -3.0f);
    auto* machine = static_cast<CGLKSVMachine*>(add(new CGLKSVMachine, "KSV_MACHINE_00003", 0.0f));
    machine->SetLength(2.0f);
    CMachineProcess* process = machine->AddProcess();
    process->AddInputPart("A", 1);
    process->AddOutputPart("A", 1);
    process->m_fProcessingTime = 20.0f;
    machine->m_nProcessNo = 1;
    machine->AddInputPair("A", "STRAIGHT_CONVEYER_00002");
    machine->AddOutputPair("A", "STRAIGHT_CONVEYER_00004");
    CGLConveyer* out = conveyor("STRAIGHT_CONVEYER_00004", 3.0f);
    machine->GetSections().AddTail(in);
    machine->GetSections().AddTail(out);
    CGLElement* sink = add(new CGLPartSink, "PART_SINK_00005", 5.5f);
    ConnectElements(source, in, 0, 0, 0);
    in->SetNextDevice(machine);
    machine->SetPreviousDevice(in);
    ConnectElements(out, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

}  // namespace

TEST(KSVMachineFlowRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, KSVMachineFlowBytes()); }

// Every 30 s a pallet reaches the machine, which takes it in at its process position, works on it
// for 20 s and moves it out to the second conveyor in 5 s; it reaches the sink 5 s after that, as
// the next one arrives.
TEST(KSVMachineFlowRun, EachPalletIsWorkedOnForItsProcessTimeAndReachesTheSink) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath(kExample) + " --step 0.25 --seconds 200", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(DeviceArrivalSeconds(out, "KSV_MACHINE_00003"), (std::vector<int>{35, 65, 95, 125, 155, 185})) << out;
    EXPECT_EQ(DeviceArrivalSeconds(out, "STRAIGHT_CONVEYER_00004"), (std::vector<int>{60, 90, 120, 150, 180})) << out;
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00005"), (std::vector<int>{65, 95, 125, 155, 185})) << out;
}
