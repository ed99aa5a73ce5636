// The customer's rack stock in a run of the headless host: pallets from a source ride a conveyor
// into a Stock-form stock, which stores each in the next free cell, level first, then bay, then
// rack. The example model is this model saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

const char* const kExample = "pradol-stock-flow.emu";

// PALLET_SOURCE_00001 (a pallet every 10 s) -> STRAIGHT_CONVEYER_00002 (4 m, 0.8 m/s) ->
// PRADOL_STOCK_00003 (the default stock: 2 racks, 3 spans of 4 cells, 3 levels).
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
    auto* stock = static_cast<CPradolStock*>(add(new CPradolStock, "PRADOL_STOCK_00003", 0.5f));
    stock->AfterCreate();
    source->SetNextDevice(conveyor);
    conveyor->SetPreviousDevice(source);
    conveyor->SetNextDevice(stock);
    stock->SetPreviousDevice(conveyor);
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

}  // namespace

TEST(PradolStockRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, StockFlowBytes()); }

TEST(PradolStockRun, PalletsFillTheCellsLevelFirstThenBayThenRack) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath(kExample) + " --step 0.25 --seconds 600 --quiet --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out << ReadBytes(dir.file("err.txt"));
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* stock = dynamic_cast<CPradolStock*>(saved.FindElementByName("PRADOL_STOCK_00003"));
    ASSERT_NE(stock, nullptr);
    std::vector<CGLElement*> stored;
    for (CObject* o : *stock->GetChildList()) stored.push_back(static_cast<CGLElement*>(o));
    ASSERT_EQ(stored.size(), 59u);
    struct Expected {
        size_t index;
        int bank, bay, level;
    };
    for (const Expected& e : {Expected{0, 1, 1, 1}, {35, 1, 12, 3}, {36, 2, 1, 1}, {58, 2, 8, 2}}) {
        SCOPED_TRACE(e.index + 1);
        CGLElement* pallet = stored[e.index];
        EXPECT_EQ(pallet->GetBank(), e.bank);
        EXPECT_EQ(pallet->GetBay(), e.bay);
        EXPECT_EQ(pallet->GetLevel(), e.level);
        EXPECT_EQ(stock->GetLocationArray()->GetLoadAt(e.bank, e.bay, e.level), pallet);
    }
    saved.OnCloseDocument();
}
