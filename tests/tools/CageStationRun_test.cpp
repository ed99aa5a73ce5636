// korvex-run with a depalletizing cage station between a pallet source and a sink: each pallet
// gives up its boxes through the station's output part, one per sub-step, and leaves for the sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLCageOutput.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// A pallet source (every 10 s, pallets 0.4 x 0.3 x 0.2 with 4 boxes) -> cage station "CAGE"
// (Depalletize, count 4) -> sink "SINK_A"; the station's output part -> sink "SINK_B".
void SaveDepalletizeModel(const std::string& path) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto add = [&](CGLElement* e, const CString& name, float x) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetPosition(x, 0.0f, 0.0f);
        doc.AddElement(e, TRUE);
    };
    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    source->SetLoadCount(4);
    add(source, "PALLET_SOURCE_00001", -5.0f);
    auto* station = new CGLCageStation;
    station->SetDoPalletize(0);
    station->SetDePalletCount(4);
    add(station, "CAGE", 0.0f);
    doc.SetRunningNumber(number);
    station->AfterCreate();
    number = doc.GetRunningNumber();
    auto* sinkA = new CGLPartSink;
    add(sinkA, "SINK_A", 3.0f);
    auto* sinkB = new CGLPartSink;
    add(sinkB, "SINK_B", 3.0f);
    ConnectElements(source, station, 0, 0, 0);
    ConnectElements(station, sinkA, 0, 0, 0);
    ConnectElements(station->GetOutputPart(), sinkB, 0, 0, 0);
    doc.SetRunningNumber(number);
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
}

} // namespace

TEST(KorvexRunCageStation, EachPalletGivesUpItsBoxesAndLeavesWithinItsSecond) {
    ScratchDir dir;
    SaveDepalletizeModel(dir.file("cage.emu"));
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("cage.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<int> atStation = DeviceArrivalSeconds(out, "CAGE");
    const std::vector<int> atA = DeviceArrivalSeconds(out, "SINK_A");
    const std::vector<int> atB = DeviceArrivalSeconds(out, "SINK_B");
    ASSERT_EQ(atA.size(), 59u) << out.substr(0, 3000);
    ASSERT_EQ(atB.size(), 236u);
    ASSERT_GE(atStation.size(), atA.size());
    for (size_t j = 0; j < atA.size(); ++j) {
        EXPECT_EQ(atA[j], atStation[j]) << j;
        EXPECT_EQ(atA[j] - atA[0], int(10 * j)) << j;
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(atB[4 * j + k], atStation[j]) << j << " " << k;
    }
}
