// A cargo cart source in a model file, opened and run by the headless host: with a generation
// file it makes one cart per line at the first seconds, each rides a conveyor into a sink, and the
// saved model holds the carts in the sink; without the file no cart is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLCargoCartSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Cargo cart source (generation file with only the barcode column) -> 10 m conveyor at 2 m/s ->
// part sink that keeps its loads for 100 s.
void BuildModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    doc.SetMaxStep(1.0);
    auto* source = new CGLCargoCartSource;
    source->SetDeviceNameEx("CARGO_CART_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-0.5f, 0.0f, -0.25f);
    source->SetGenerationFile(1);
    for (int c = 0; c < CLoadGenerationFiles::COL_COUNT; ++c) source->SetGenerationFormat(c, 0);
    source->SetGenerationFormatBarcode(1);
    doc.AddElement(source, TRUE);
    AddConveyorIntoSink(doc, source);
    static_cast<CGLPartSink*>(doc.FindElementByName("PART_SINK_00003"))->SetInterval(100.0f);
}

struct RunResult {
    std::map<std::string, int> added;  // cart -> second it entered the model
    int otherAdded = 0;
    int arrivals = 0;
    std::string out;
};

RunResult SaveAndRun(const ScratchDir& dir) {
    {
        CKorvexDoc doc;
        BuildModel(doc);
        EXPECT_TRUE(doc.OnSaveDocument(CString(dir.file("m.emu").c_str())));
        // The model file reads back to the same bytes.
        CKorvexDoc back;
        EXPECT_TRUE(back.OnOpenDocument(CString(dir.file("m.emu").c_str())));
        EXPECT_NE(DynamicDownCast<CGLCargoCartSource>(back.FindElementByName("CARGO_CART_SOURCE_00001")), nullptr);
        EXPECT_EQ(back.SaveToBytes(), doc.SaveToBytes());
    }
    const std::string command = "cd " + dir.file("") + " && " + KorvexRunProgram() +
                                " m.emu --step 1 --seconds 30 --save out.emu >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadBytes(dir.file("err.txt"));
    RunResult r;
    r.out = ReadBytes(dir.file("out.txt")) + ReadBytes(dir.file("err.txt"));
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() < 7) continue;
        if (f[4] == "ADD_ELEMENT") {
            if (f[6].rfind("PALLET_", 0) == 0) r.added[f[6].substr(0, f[6].find(' '))] = SecondOfDay(f[2]);
            else ++r.otherAdded;
        }
        if (f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") ++r.arrivals;
    }
    return r;
}

} // namespace

TEST(CargoCartSourceRun, OneCartPerGenerationLineRidesIntoTheSink) {
    ScratchDir dir;
    WriteBytes(dir.file("Generation.dat"), "1,1,1,C001\r\n1,1,2,C002\r\n1,1,2,C003\r\n");
    const RunResult r = SaveAndRun(dir);
    // The third line waits a step: at second 2 the second cart, just made, stands at the
    // conveyor's entry, and a cart without room is discarded and made again at the next step.
    const std::map<std::string, int> expected = {{"PALLET_00004", 1}, {"PALLET_00005", 2}, {"PALLET_00006", 3}};
    EXPECT_EQ(r.added, expected) << r.out;
    EXPECT_EQ(r.otherAdded, 0) << r.out;
    EXPECT_EQ(r.arrivals, 3) << r.out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    CGLElement* sink = after.FindElementByName("PART_SINK_00003");
    ASSERT_NE(sink, nullptr);
    std::string barcodes;
    for (CObject* o : *sink->GetChildList()) barcodes += std::string(static_cast<CGLElement*>(o)->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "C001 C002 C003 ");
}

TEST(CargoCartSourceRun, WithoutItsGenerationFileTheSourceMakesNoCart) {
    ScratchDir dir;
    const RunResult r = SaveAndRun(dir);
    EXPECT_TRUE(r.added.empty()) << r.out;
    EXPECT_EQ(r.arrivals, 0) << r.out;
}
