// The forklift rack stock in a run of the headless host: pallets from a source ride a conveyor into
// the stock, which stores them location by location until it is full. The example model is this
// model saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kExample = "lindqor-stock-flow.emu";

// PALLET_SOURCE_00001 (a pallet every 10 s) -> STRAIGHT_CONVEYER_00002 (4 m, 0.8 m/s) ->
// SHELF_00003 (the default stock: 1 rack, 3 spans of 4 cells, 3 levels).
std::vector<uint8_t> StockFlowBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x) { return AddNumberedElement(doc, number, e, name, x, 0.0f); };
    auto* source = static_cast<CGLPalletSource*>(add(new CGLPalletSource, "PALLET_SOURCE_00001", -4.5f));
    source->SetInterval(10.0f);
    auto* conveyor =
        static_cast<CGLConveyer*>(add(new CGLConveyer(-4.0f, 0.0f, 0.0f, "", 0, &doc), "STRAIGHT_CONVEYER_00002", -4.0f));
    conveyor->SetLength(4.0f);
    conveyor->SetSpeed(0.8f);
    CGLElement* stock = add(new CLindqorStock, "SHELF_00003", 0.5f);
    source->SetNextDevice(conveyor);
    conveyor->SetPreviousDevice(source);
    conveyor->SetNextDevice(stock);
    stock->SetPreviousDevice(conveyor);
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

struct RunResult {
    int stored = 0;
    int bank = 0, bay = 0, level = 0;  // of the last stored pallet
    int onConveyor = 0;
    float headX = 0.0f;  // the conveyor's front pallet
};

RunResult RunFor(int seconds) {
    RunResult result;
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(dir,
                                           ExampleModelPath(kExample) + " --step 0.25 --seconds " +
                                               std::to_string(seconds) + " --quiet --save " + dir.file("out.emu"),
                                           status);
    EXPECT_EQ(status, 0) << out << ReadBytes(dir.file("err.txt"));
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    EXPECT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* stock = dynamic_cast<CLindqorStock*>(saved.FindElementByName("SHELF_00003"));
    CGLElement* conveyor = saved.FindElementByName("STRAIGHT_CONVEYER_00002");
    if (stock && conveyor) {
        result.stored = stock->GetLoadCount();
        if (!stock->GetChildList()->IsEmpty()) {
            auto* last = static_cast<CGLElement*>(stock->GetChildList()->GetTail());
            result.bank = last->GetBank(), result.bay = last->GetBay(), result.level = last->GetLevel();
            EXPECT_EQ(stock->GetLocationEntry(result.bank, result.bay, result.level), last);
        }
        result.onConveyor = conveyor->GetChildList()->GetCount();
        for (CObject* o : *conveyor->GetChildList())
            result.headX = std::max(result.headX, static_cast<CGLElement*>(o)->GetX());
    }
    saved.OnCloseDocument();
    return result;
}

}  // namespace

TEST(LindqorStockRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, StockFlowBytes()); }

TEST(LindqorStockRun, PalletsFillTheLocationsInOrderUntilTheStockIsFull) {
    const RunResult half = RunFor(300);
    EXPECT_EQ(half.stored, 29);
    EXPECT_EQ(half.bank, 1);
    EXPECT_EQ(half.bay, 10);
    EXPECT_EQ(half.level, 2);

    const RunResult full = RunFor(600);
    EXPECT_EQ(full.stored, 36);
    EXPECT_EQ(full.bay, 12);
    EXPECT_EQ(full.level, 3);
    // The 37th waits at the conveyor's end, the next ones behind it.
    EXPECT_GE(full.onConveyor, 1);
    EXPECT_GT(full.headX, 3.0f);
}
