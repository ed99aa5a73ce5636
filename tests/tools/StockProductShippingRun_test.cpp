// Shipping from stock product sources in a run of the headless host. The model is built as a planner
// builds it: shipping controller 2 with its batch controller and stock controller, initialised from
// the batch files, ships batch 1 through the real sources (cases of P1 at the first entry, boxes of
// P2 packed onto pallets at the second), and is saved with the loads queued at the sources. The run
// releases them at 300 an hour, the pallets holding an interval a box, to conveyors that end in a
// sink, and logs "entry finished" as the last load of each source leaves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/GLShippingController2.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLStockProductSource.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/TabDataFile.h"

namespace {

const char* const kExample = "stock-product-shipping.emu";

void WriteShiftJis(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << fw::ToCodePage(text, fw::CodePage::Cp932);
}

void Link(CGLElement* a, CGLElement* b) {
    a->AddNamedLink2(b);
    b->AddNamedLink2(a);
}

// SHIPPING_CONTROLLER2_00001 linked to BATCH_CONTROLLER_00002 (area 1, batch 1),
// STOCK_CONTROLLER_00003 with the stocks STOCK_A_00004 (floor 1, area 1, level 1: P1) and
// STOCK_B_00005 (floor 1, area 1, level 2: P2), and the sources SOURCE_1_00006 (level 1, division 1)
// and SOURCE_2_00007 (level 2, division 2 from the class table, five boxes a pallet); each source
// feeds a 3 m conveyor at 0.5 m/s (00008, 00009) and both end in PART_SINK_00010. Batch 1: 25
// pieces of P1 (ten a case: three cases) for store S1, and 12 pieces of P2 for store S1 and 3 for
// store S2 (pallets of 5, 5 and 2 for S1, 3 for S2).
std::vector<uint8_t> StockProductShippingBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    ScratchDir files;
    const auto file = [&files](const char* name, const std::string& text) {
        WriteShiftJis(files.file(name), text);
        return files.file(name);
    };
    CPradolController::ResetDataFiles();
    TheTabDataFile().Clear();
    thePradolProductMaster.ResetToStart();
    file("schedule.txt", "1\t0:00:00\n");
    for (const char* name : {"chutes.txt", "stations.txt", "kvt.txt"}) file(name, "");
    file("classes.txt", "// class\tfloor\tarea\tlevel\n2\t1\t1\t2\n");
    file("routes.txt", "// destination\t\t\tfloor\tarea\tlevel\n\t\t\t1\t1\t1\n\t\t\t1\t1\t2\n");
    CPradolController::SetDataFile(
        kBatchData,
        file("batch.txt", "schedule.txt\nchutes.txt\nstations.txt\nkvt.txt\nclasses.txt\nroutes.txt\n").c_str());
    CPradolController::SetDataFile(kStockLoc, files.file("loc.txt").c_str());
    CPradolController::SetDataFile(kStockZaiko, files.file("zaiko.txt").c_str());
    file("loc_STOCK_A_00004.txt", "P1\t01-01-01\n");
    file("loc_STOCK_B_00005.txt", "P2\t01-01-02\n");
    file("zaiko_STOCK_A_00004.txt", "");
    file("zaiko_STOCK_B_00005.txt", "");
    thePradolProductMaster.ReadFile(nullptr, file("master.txt", "P1\tWidget\t12\t10\t0.4\t0.3\t0.3\nP2\tGadget\t12\t1\n").c_str());
    TheTabDataFile().Load(file("orders.txt", "1\tA1\tT1\tS1\tD1\tP1\t25\n1\tA1\tT1\tS1\tD2\tP2\t12\n"
                                             "1\tA1\tT1\tS2\tD2\tP2\t3\n")
                              .c_str());

    CKorvexDoc doc;
    doc.SetDeviceLibraryFolder("设备库\\");
    int number = 0;
    auto add = [&](CGLElement* e, const char* name, float x, float z) { return AddNumberedElement(doc, number, e, name, x, z); };
    auto* shipping = static_cast<CGLShippingController2*>(add(new CGLShippingController2, "SHIPPING_CONTROLLER2_00001", -3.0f, 3.0f));
    auto* batch = static_cast<CPradolBatchController*>(add(new CPradolBatchController, "BATCH_CONTROLLER_00002", -2.0f, 3.0f));
    auto* stocks = static_cast<CPradolStockController*>(add(new CPradolStockController, "STOCK_CONTROLLER_00003", -1.0f, 3.0f));
    CPradolStock* stock[2];
    const char* stockNames[2] = {"STOCK_A_00004", "STOCK_B_00005"};
    CGLStockProductSource* source[2];
    const char* sourceNames[2] = {"SOURCE_1_00006", "SOURCE_2_00007"};
    for (int i = 0; i < 2; ++i) {
        stock[i] = static_cast<CPradolStock*>(add(new CPradolStock, stockNames[i], -6.0f, 3.0f * float(i)));
        stock[i]->SetFloorId(1), stock[i]->SetAreaId(1), stock[i]->SetLevelId(i + 1);
        Link(stocks, stock[i]);
    }
    for (int i = 0; i < 2; ++i) {
        source[i] = static_cast<CGLStockProductSource*>(add(new CGLStockProductSource, sourceNames[i], -3.0f, 2.0f * float(i)));
        source[i]->SetFloorId(1), source[i]->SetAreaId(1), source[i]->SetLevelId(i + 1), source[i]->SetEntryId(1);
        Link(shipping, source[i]);
    }
    source[1]->SetBoxesPerPallet(5);
    auto* sink = static_cast<CGLPartSink*>(add(new CGLPartSink, "PART_SINK_00010", 1.0f, 1.0f));
    sink->SetInterval(100000.0f);  // keeps what it takes
    const char* conveyorNames[2] = {"STRAIGHT_CONVEYER_00008", "STRAIGHT_CONVEYER_00009"};
    for (int i = 0; i < 2; ++i) {
        auto* conveyor = static_cast<CGLConveyer*>(
            add(new CGLConveyer(-2.5f, 0.0f, 2.0f * float(i), "", 0, &doc), conveyorNames[i], -2.5f, 2.0f * float(i)));
        conveyor->SetLength(3.0f);
        conveyor->SetSpeed(0.5f);
        ConnectElements(source[i], conveyor, 0, 0, 0);
        ConnectElements(conveyor, sink, 0, 0, 0);
    }
    Link(shipping, stocks);
    Link(batch, shipping);
    batch->SetAreaNo(1);
    batch->SetCurrentBatch("1");
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);

    // The planner's initialisation, then batch 1 shipped through the sources.
    EXPECT_TRUE(stocks->InitializeFromFiles(batch));
    EXPECT_TRUE(shipping->InitializeFromFiles(batch));
    EXPECT_EQ(source[1]->GetShippingDivision(), 2);
    shipping->SetBatch("1");
    for (int i = 0; i < 3 && shipping->IsActive(); ++i) shipping->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_FALSE(shipping->IsActive());

    // The batch controller's record leaves its current batch out, so a reopened model would hold
    // every load of batch 1 at its source for good: the sources are saved released from the
    // controller, and let their loads go at their own pace.
    for (CGLStockProductSource* s : source) {
        shipping->RemoveNamedLink2(s->GetName());
        s->RemoveNamedLink2(shipping->GetName());
    }
    // The shared tables are the session's, not the model's.
    CPradolController::ResetDataFiles();
    TheTabDataFile().Clear();
    thePradolProductMaster.ResetToStart();
    return doc.SaveToBytes();
}

}  // namespace

TEST(KorvexRunStockProductShipping, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel(kExample, StockProductShippingBytes());
}

TEST(KorvexRunStockProductShipping, CasesAndPalletsReachTheSinkAndEachEntryFinishes) {
    ScratchDir dir;
    int status = -1;
    const std::string out =
        RunHostProgram(dir, ExampleModelPath(kExample) + " --step 1 --seconds 900 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out << ReadBytes(dir.file("err.txt"));
    // Cases at 12, 24 and 36 s; pallets of 5, 5 and 2 boxes, then 3 (another store), each holding
    // the next release an interval a box: at 12, 72, 132 and 156 s; each after its ride of 3 m.
    const std::vector<int> arrivals = DeviceArrivalSeconds(out, "PART_SINK_00010");
    ASSERT_EQ(arrivals.size(), 7u) << out;
    std::vector<int> seconds;
    for (int t : arrivals) seconds.push_back(t);
    EXPECT_LT(seconds.back(), 24 * 3600);
    // Cases and pallets waiting in the saved model keep their batch texts.
    EXPECT_NE(out.find("SOURCE_1_00006 Floor 1 Area 1 Level 1 Entry 1 : Batch 1 entry finished."), std::string::npos)
        << out;
    EXPECT_NE(out.find("SOURCE_2_00007 Floor 1 Area 1 Level 2 Entry 1 : Batch 1 entry finished."), std::string::npos)
        << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.LoadFromBytes(bytes));
    int cases = 0, pallets = 0;
    for (CObject* o : *saved.FindElementByName("PART_SINK_00010")->GetChildList()) {
        const CString cls = o->GetRuntimeClass()->m_lpszClassName;
        cases += cls == "CPradolBox";
        pallets += cls == "CPradolPallet";
    }
    EXPECT_EQ(cases, 3);
    EXPECT_EQ(pallets, 4);
    saved.OnCloseDocument();
}
