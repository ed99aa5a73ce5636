// The customer's rack stock in a run of the headless host: pallets from a source ride a conveyor
// into a Stock-form stock, which stores each in the next free cell, level first, then bay, then
// rack, while a worker takes a product pallet out and puts it back. The example model is this
// model saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/Message.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

const char* const kExample = "pradol-stock-flow.emu";

// PALLET_SOURCE_00001 (a pallet every 10 s) -> STRAIGHT_CONVEYER_00002 (4 m, 0.8 m/s) ->
// PRADOL_STOCK_00003 (the default stock: 2 racks, 3 spans of 4 cells, 3 levels). The stock holds
// from the start the pallet PRADOL_PALLET_00005 of five boxes of the product P1 in its first cell;
// the worker WORKER_00004 waits 20 s, takes that pallet out of the stock (DO_LOAD by the product
// code), holds it for 15 s while the stock stores the next pallets and puts it back into its cell
// (DO_UNLOAD), marking the take-out and the put-back with a timed wait of 0 s and its log line.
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
    auto* worker = static_cast<CGLInstructionListMan*>(
        add(new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "", 0, &doc), "WORKER_00004", 0.5f));
    worker->SetPosition(0.5f, 0.0f, 6.0f);
    auto instruction = [&](const char* keyword, std::initializer_list<std::pair<const char*, const char*>> args) {
        auto* message = new CMessage;
        message->SetCommand(keyword);
        for (const auto& [name, value] : args) message->SetString(name, value);
        worker->GetInstructions().AddTail(message);
    };
    instruction("WAIT", {{"Seconds", "20"}});
    instruction("DO_LOAD", {{"Device", "PRADOL_STOCK_00003"}, {"Code", "P1"}, {"Count", "5"}, {"Bank", "1"}, {"Bay", "1"}});
    instruction("WAIT", {{"Seconds", "0"}, {"LogNum", "T"}, {"LogMes", "taken out"}});
    instruction("WAIT", {{"Seconds", "15"}});
    instruction("DO_UNLOAD",
                {{"Device", "PRADOL_STOCK_00003"}, {"Bank", "1"}, {"Bay", "1"}, {"Level", "1"}});
    instruction("WAIT", {{"Seconds", "0"}, {"LogNum", "T"}, {"LogMes", "put back"}});
    auto* pallet = new CPradolPallet;
    pallet->SetDeviceNameEx("PRADOL_PALLET_00005", FALSE);
    pallet->SetElementNumberOnly(++number);
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    auto* box = new CPradolDummyBox;
    box->SetCode("P1");
    box->SetCount(5);
    EXPECT_EQ(pallet->AddBox(box), 1);
    pallet->SetCode("P1");
    pallet->SetBankBayLevel(1, 1, 1);
    EXPECT_TRUE(stock->AcceptLoad(pallet));
    doc.SetRunningNumber(number);
    return doc.SaveToBytes();
}

}  // namespace

TEST(PradolStockRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, StockFlowBytes()); }

// The pallet the worker took out goes back into its cell, which the stock's search has passed
// meanwhile: the source's pallets fill the cells after it.
TEST(PradolStockRun, PalletsFillTheCellsLevelFirstThenBayThenRackAndTheTakenOutPalletGoesBack) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath(kExample) + " --step 0.25 --seconds 600 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out << ReadBytes(dir.file("err.txt"));
    // The worker's walks into the stock's aisle round their corners by its smoothing length.
    EXPECT_NE(out.find("00:00:32,35796.000375,MAN_CMD,WORKER_00004,T,taken out"), std::string::npos) << out;
    EXPECT_NE(out.find("00:00:48,35796.000560,MAN_CMD,WORKER_00004,T,put back"), std::string::npos) << out;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* stock = dynamic_cast<CPradolStock*>(saved.FindElementByName("PRADOL_STOCK_00003"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetChildList()->GetCount(), 60);
    struct Expected {
        const char* pallet;
        int bank, bay, level;
    };
    for (const Expected& e : {Expected{"PRADOL_PALLET_00005", 1, 1, 1}, {"PALLET_00006", 1, 1, 2},
                              {"PALLET_00040", 1, 12, 3}, {"PALLET_00041", 2, 1, 1}, {"PALLET_00064", 2, 8, 3}}) {
        SCOPED_TRACE(e.pallet);
        CGLElement* pallet = saved.FindElementByName(e.pallet);
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(pallet->GetParent(), stock);
        EXPECT_EQ(pallet->GetBank(), e.bank);
        EXPECT_EQ(pallet->GetBay(), e.bay);
        EXPECT_EQ(pallet->GetLevel(), e.level);
        EXPECT_EQ(stock->GetLocationArray()->GetLoadAt(e.bank, e.bay, e.level), pallet);
    }
    saved.OnCloseDocument();
}
