// The automatic forklift in a run of the headless host: pallets from a source ride a conveyor to its
// end, the forklift takes each one off the conveyor's end and stores it in the rack, takes the first
// one out again and stores it in the next free location, then stores one more, as its script beside
// the model tells it. The example model is this model saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "custom/lindqor/LindqorFork.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kExample = "lindqor-forklift-flow.emu";
const char* const kScript = "lindqor-forklift-flow.dat";
const char* const kScriptText =
    "PICKUP,CONV1\r\nDELIVER_RACK,SHELF_00001\r\n"
    "PICKUP,CONV1\r\nDELIVER_RACK,SHELF_00001\r\n"
    "PICKUP,CONV1\r\nDELIVER_RACK,SHELF_00001\r\n"
    "PICKUP_RACK,SHELF_00001\r\nDELIVER_RACK,SHELF_00001\r\n"
    "PICKUP,CONV1\r\nDELIVER_RACK,SHELF_00001\r\n";

// PALLET_SOURCE_00002 (a pallet every 30 s) -> CONV1 (4 m, no next device); FL1 with the script
// beside the model; SHELF_00001 (the default stock) eight metres past the conveyor's end.
std::vector<uint8_t> ForkliftFlowBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x, float z) {
        return AddNumberedElement(doc, number, e, name, x, z);
    };
    CGLElement* stock = add(new CLindqorStock, "SHELF_00001", 8.0f, -2.0f);
    auto* source = static_cast<CGLPalletSource*>(add(new CGLPalletSource, "PALLET_SOURCE_00002", -4.5f, 0.0f));
    source->SetInterval(30.0f);
    auto* conveyor = static_cast<CGLConveyer*>(add(new CGLConveyer(-4.0f, 0.0f, 0.0f, "", 0, &doc), "CONV1", -4.0f, 0.0f));
    conveyor->SetLength(4.0f);
    auto* fork = static_cast<CLindqorFork*>(add(new CLindqorFork, "FL1", 3.0f, 3.0f));
    CString script = ".\\";
    script += kScript;
    fork->SetDataFileName(script);
    source->SetNextDevice(conveyor);
    conveyor->SetPreviousDevice(source);
    (void)stock;
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

}  // namespace

TEST(LindqorForkRun, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel(kExample, ForkliftFlowBytes());
    if (std::getenv("KORVEX_WRITE_EXAMPLES")) WriteBytes(ExampleModelPath(kScript), kScriptText);
    EXPECT_EQ(ReadBytes(ExampleModelPath(kScript)), std::string(kScriptText));
}

TEST(LindqorForkRun, PalletsGoFromTheConveyorIntoTheRackInOrderAndOneTakenOutGoesToTheNextFreeLocation) {
    ScratchDir dir;
    for (const char* name : {kExample, kScript})
        std::filesystem::copy_file(ExampleModelPath(name), dir.file(name));
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file(kExample) + " --step 0.125 --seconds 300 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out << ReadBytes(dir.file("err.txt"));
    int loaded = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) loaded += line.find(" Loaded. ") != std::string::npos;
    // Four from the conveyor, one from the rack.
    EXPECT_EQ(loaded, 5) << out;

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* stock = dynamic_cast<CLindqorStock*>(saved.FindElementByName("SHELF_00001"));
    auto* fork = dynamic_cast<CLindqorFork*>(saved.FindElementByName("FL1"));
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(fork, nullptr);
    ASSERT_EQ(stock->GetLoadCount(), 4);
    std::vector<std::string> where, names;
    for (CObject* o : *stock->GetChildList()) {
        auto* e = static_cast<CGLElement*>(o);
        where.push_back(std::to_string(e->GetBank()) + "," + std::to_string(e->GetBay()) + "," +
                        std::to_string(e->GetLevel()));
        names.push_back(e->GetName().str());
        EXPECT_EQ(stock->GetLocationEntry(e->GetBank(), e->GetBay(), e->GetLevel()), e);
    }
    // The first pallet, taken out of 1,1,1, is stored again after the last location handed out,
    // not in the one it left; the fourth pallet follows it.
    EXPECT_EQ(where, (std::vector<std::string>{"1,1,2", "1,1,3", "1,2,1", "1,2,2"}));
    EXPECT_EQ(names, (std::vector<std::string>{"PALLET_00006", "PALLET_00007", "PALLET_00005", "PALLET_00008"}));
    EXPECT_EQ(fork->GetState(), CLindqorFork::kIdle);
    EXPECT_EQ(fork->GetCommandCount(), 0);
    EXPECT_TRUE(fork->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(fork->GetLoad(), nullptr);
    EXPECT_EQ(fork->GetPreviousDevice(), nullptr);
    saved.OnCloseDocument();
}
