// korvex-run with a worker that puts a case into a hansou-kigu in an empty stock cell: the cell
// has none, so after the generation time one is made after the pallet source it names (turned
// against the source's heading, with the count limit of the instruction), logged with the
// instruction's number and text, and the case goes onto it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "tools/CleanWorkerRun.h"
#include "tools/OneRackStockModel.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr const char* kWorker = "W1";

void WriteModel(const std::string& path) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    AddOneRackStock(doc, 0.0f, 4, 2);

    // The reference of the generated hansou-kigu: a pallet source turned a quarter, making nothing
    // during the run.
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PS", FALSE);
    source->SetElementNumberOnly(3);
    source->SetPosition(-6.0f, 0.0f, 6.0f);
    source->SetRotation(0.0f, 90.0f, 0.0f);
    source->SetInterval(100000.0f);
    doc.AddElement(source, TRUE);

    auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 5.0f, kWorker, 4, &doc);
    doc.AddElement(worker, TRUE);
    auto* bara = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, "PALLET_OF_BARA_00005", 5, &doc, nullptr);
    doc.AddElement(bara, TRUE);
    auto* oricon = new CGLOricon(0.0f, 0.0f, 0.0f, "ORICON_00006", 6, &doc, nullptr);
    oricon->SetBarcode("K1");
    doc.AddElement(oricon, TRUE);
    ASSERT_TRUE(bara->AcceptLoad(oricon));
    worker->TakeIntoHand(bara, 1);

    auto* deliver = new CMessage;
    deliver->SetCommand("DELIVER_CHILD2_WITH_TIME_LOG");
    const std::pair<const char*, const char*> arguments[] = {
        {"Device", "STOCK_00001"},        {"Location", "01-01-01"},          {"BarCode", "K1"},
        {"FromChildLevel", "1"},          {"ToChildLevel", "1"},             {"GenHansoukiguFlag", "TRUE"},
        {"LocHansoukiguMax", "2"},        {"GenHansouKiguMaxCount", "4"},    {"GenHansoukiguRefDeviceName", "PS"},
        {"HansouKiguGenTime", "1.5"},     {"HansouKiguGenLogNum", "G1"},     {"HansoukiguGenLogMes", "gen"}};
    for (const auto& [name, value] : arguments) deliver->SetString(name, value);
    worker->GetInstructions().AddTail(deliver);
    doc.SetRunningNumber(10);
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

}  // namespace

TEST(KorvexRunWorkerDeliverChild2, AHansouKiguIsMadeInTheEmptyCellAndTakesTheCase) {
    ScratchDir dir;
    WriteModel(dir.file("deliver.emu"));
    const std::string out = RunWorkerModelCleanly(
        dir, dir.file("deliver.emu") + " --step 0.25 --seconds 60 --save " + dir.file("after.emu"));
    size_t generated = 0;
    for (size_t at = out.find("G1,gen"); at != std::string::npos; at = out.find("G1,gen", at + 1)) ++generated;
    EXPECT_EQ(generated, 1u) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* stock = DynamicDownCast<CGLStock>(after.FindElementByName("STOCK_00001"));
    ASSERT_NE(stock, nullptr);
    auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(1, 1));
    ASSERT_NE(rack, nullptr);
    CObList* cell = rack->GetCellList(1, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->GetCount(), 1);
    auto* carrier = static_cast<CGLElement*>(cell->GetHead());
    EXPECT_EQ(carrier->GetLimit(), 4);
    EXPECT_FLOAT_EQ(carrier->GetYRotation(), -90.0f);
    ASSERT_EQ(carrier->GetChildList()->GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(carrier->GetChildList()->GetHead())->GetBarcode(), "K1");
    after.OnCloseDocument();
}
