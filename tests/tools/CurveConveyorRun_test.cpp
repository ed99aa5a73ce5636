// korvex-run with a pallet flow over a turn curve conveyor: the curve carries the pallets along its
// arc in the time a straight conveyor of the arc's length does, also after the model was saved and
// opened again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Source (a pallet 0.4 long every 10 s) -> a right curve of length pi (or a straight conveyor of
// that length) at 0.5 m/s -> part sink.
std::vector<uint8_t> BuildModel(bool curve) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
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
    if (curve) {
        conveyor = new CGLTurnCurveConveyer(0.0f, 0.0f, 0.0f, "", 0, &doc, 1);
    } else {
        conveyor = new CGLConveyer;
        conveyor->SetLength(3.1415927f);
    }
    conveyor->SetSpeed(0.5f);
    add(conveyor, "CONVEYER_00002", 0.0f, 0.0f);
    auto* sink = new CGLPartSink;
    add(sink, "SINK", 3.0f, 0.0f);
    ConnectElements(source, conveyor, 0, 0, 0);
    ConnectElements(conveyor, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
    std::vector<uint8_t> bytes = doc.SaveToBytes();
    doc.OnCloseDocument();
    return bytes;
}

std::vector<int> SinkArrivals(const ScratchDir& dir, const std::string& file) {
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file(file) + " --step 0.0625 --seconds 600", status);
    EXPECT_EQ(status, 0) << out;
    return DeviceArrivalSeconds(out, "SINK");
}

} // namespace

TEST(KorvexRunCurveConveyor, TheCurveCarriesAsAStraightConveyorOfItsArcLength) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("straight.emu"), BuildModel(false)));
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("curve.emu"), BuildModel(true)));
    {
        // Saved and opened again: the same curve.
        CKorvexDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("curve.emu").c_str())));
        auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(doc.FindElementByName("CONVEYER_00002"));
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curve->IsRightTurn());
        EXPECT_FLOAT_EQ(curve->GetLength(), 3.1415927f);
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("reopened.emu").c_str())));
        doc.OnCloseDocument();
    }
    const std::vector<int> straight = SinkArrivals(dir, "straight.emu");
    ASSERT_EQ(straight.size(), 59u);
    EXPECT_EQ(SinkArrivals(dir, "curve.emu"), straight);
    EXPECT_EQ(SinkArrivals(dir, "reopened.emu"), straight);
}
