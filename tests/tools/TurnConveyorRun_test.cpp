// korvex-run with a pallet flow through a left turn conveyor: the L carries the pallets in the
// time a straight conveyor of the same length does, and the turning point's delay holds each one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

enum class Carrier { Straight, Turn, TurnWithDelay };

// Source (a pallet 0.4 long every 10 s) -> a 3 m conveyor at 0.5 m/s (straight, or an L of 2 m and
// 1 m) -> part sink.
void BuildModel(CKorvexDoc& doc, Carrier carrier) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    int number = 0;
    auto add = [&](CGLElement* e, const CString& name, float x, float z) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, z);
        doc.AddElement(e, TRUE);
    };
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    add(source, "PALLET_SOURCE_00001", -3.0f, 0.0f);
    CGLConveyer* conveyor = nullptr;
    if (carrier == Carrier::Straight) {
        conveyor = new CGLConveyer;
        conveyor->SetLength(3.0f);
    } else {
        auto* turn = new CGLLeftTurnConveyer;
        turn->SetLength1(2.0f);
        turn->SetLength2(1.0f);
        if (carrier == Carrier::TurnWithDelay) {
            turn->SetTurnPoint(1, 1, 2.0f, 0.0f, 1);
            turn->SetFloatMember(2.0f);
        }
        conveyor = turn;
    }
    conveyor->SetSpeed(0.5f);
    add(conveyor, "CONVEYER_00002", 0.0f, 0.0f);
    auto* sink = new CGLPartSink;
    add(sink, "SINK", 3.0f, 0.0f);
    ConnectElements(source, conveyor, 0, 0, 0);
    ConnectElements(conveyor, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
}

std::vector<int> RunModel(Carrier carrier, const char* file) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildModel(doc, carrier);
        EXPECT_TRUE(fw::WriteFileBytes(dir.file(file), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file(file) + " --step 0.0625 --seconds 600", status);
    EXPECT_EQ(status, 0) << out;
    return DeviceArrivalSeconds(out, "SINK");
}

} // namespace

TEST(KorvexRunTurnConveyor, TheLCarriesAsAStraightConveyorAndTheDelayHoldsEachPallet) {
    const std::vector<int> straight = RunModel(Carrier::Straight, "straight.emu");
    const std::vector<int> turn = RunModel(Carrier::Turn, "turn.emu");
    const std::vector<int> delayed = RunModel(Carrier::TurnWithDelay, "delay.emu");
    ASSERT_EQ(straight.size(), 59u);
    EXPECT_EQ(turn, straight);
    ASSERT_EQ(delayed.size(), 59u);
    for (size_t i = 0; i < straight.size(); ++i) {
        // Two seconds later, give or take a sub-step across a whole second.
        const int later = delayed[i] - straight[i];
        EXPECT_TRUE(later == 2 || later == 3) << i << ": " << straight[i] << " -> " << delayed[i];
    }
}
