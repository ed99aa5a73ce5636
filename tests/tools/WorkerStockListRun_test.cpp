// korvex-run with a worker that picks a picking list out of a stock cell: its job manager gives it
// a pallet into the hand, the pieces still to pick of the batch record are taken from the cell's
// pallet of loose goods, packed as numbered pieces into an item oricon on that pallet, and the
// result record is written to the script variable.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ObListObject.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingResultInfo.h"
#include "tools/CleanWorkerRun.h"
#include "tools/OneRackStockModel.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr const char* kWorker = "W1";

void WriteModel(const std::string& path) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", new CProductMaster));
    AddOneRackStock(doc, 0.0f, 4, 2);
    auto* rack = DynamicDownCast<CGLRack>(doc.FindElementByName("RACK_00002"));
    ASSERT_NE(rack, nullptr);
    auto* bara = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, "PALLET_OF_BARA_00003", 3, &doc, nullptr);
    doc.AddElement(bara, TRUE);
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    carton->SetProductCode("P1");
    carton->SetQuantity(10);
    bara->AddCartonToStock(carton);
    ASSERT_EQ(rack->PlaceLoadAt(bara, 1, 1, 1000, 1000), 1);

    auto* manager = new CGLJobManager;
    manager->SetDeviceNameEx("JM1", FALSE);
    manager->SetPosition(-4.0f, 0.0f, 5.0f);
    doc.AddElement(manager, TRUE);
    auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 5.0f, kWorker, 5, &doc);
    worker->SetJobManagerName("JM1");
    auto* records = new CObListObject;
    auto* record = new CPickingInfo;
    record->SetBasicValues("01-01-01", "P1", 6, 10, 0, "C7");
    records->m_objects.AddTail(record);
    worker->GetParameters().SetObject("@PIL", records);
    auto* batch = new CStringArrayObject;
    batch->m_texts.SetSize(26);
    batch->m_texts[4] = "K1";
    batch->m_texts[25] = "4";
    worker->GetParameters().SetObject("@REC", batch);
    auto* pick = new CMessage;
    pick->SetCommand("PICKUP_STOCK_EX1");
    const std::pair<const char*, const char*> arguments[] = {
        {"Device", "STOCK_00001"},    {"Location", "STOCK_00001-01-01-01"}, {"PickingType", "LOAD_HANSOU_KIGU(2)"},
        {"ToChildLevel", "1"},        {"CaseType", "BARA_INTO_ORICON"},    {"ItemCaseID", "OC1"},
        {"PickingInfoList", "@PIL"},  {"PickingResultList", "@RES"},       {"BFRecord", "@REC"}};
    for (const auto& [name, value] : arguments) pick->SetString(name, value);
    worker->GetInstructions().AddTail(pick);
    doc.AddElement(worker, TRUE);
    doc.SetRunningNumber(10);
    ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

}  // namespace

TEST(KorvexRunWorkerStockList, ThePickingListIsPackedAsNumberedPiecesIntoTheItemOricon) {
    ScratchDir dir;
    WriteModel(dir.file("pick.emu"));
    RunWorkerModelCleanly(dir, dir.file("pick.emu") + " --seconds 60 --save " + dir.file("after.emu"));

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName(kWorker));
    ASSERT_NE(worker, nullptr);
    auto* pallet = DynamicDownCast<CGLPallet>(worker->GetLoad());
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName().Left(7), "PALLET_");
    EXPECT_EQ(pallet->GetForm(), 3);
    ASSERT_EQ(pallet->GetChildList()->GetCount(), 1);
    auto* oricon = static_cast<CGLElement*>(pallet->GetChildList()->GetHead());
    EXPECT_EQ(oricon->GetBarcode(), "OC1");
    EXPECT_EQ(oricon->GetShiwakeText(), "OC1");
    // The pieces 3 to 6 of the record, one piece each, join the oricon's one carton of the product.
    EXPECT_EQ(oricon->SumChildProducts("P1", ""), 4);
    ASSERT_FALSE(oricon->GetChildList2()->IsEmpty());
    auto* piece = static_cast<CGLElement*>(oricon->GetChildList2()->GetHead());
    EXPECT_EQ(piece->GetBarcode(), "C7B3");
    EXPECT_EQ(piece->GetShiwakeText(), "K1");

    auto* results = DynamicDownCast<CObListObject>(worker->GetParameters().GetObject("@RES"));
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->m_objects.GetCount(), 1);
    CString location, code, caseId;
    int total = 0, picked = 0, left = 0, outer = 0;
    static_cast<CPickingResultInfo*>(results->m_objects.GetHead())
        ->GetValues(location, code, total, picked, left, outer, caseId);
    EXPECT_EQ(location, "01-01-01");
    EXPECT_EQ(code, "P1");
    EXPECT_EQ(std::vector<int>({total, picked, left, outer}), std::vector<int>({6, 4, 6, 0}));
    EXPECT_EQ(caseId, "C7");

    auto* stock = DynamicDownCast<CGLStock>(after.FindElementByName("STOCK_00001"));
    ASSERT_NE(stock, nullptr);
    int count = 0;
    stock->GetCellQuantity(1, 1, 1, "P1", &count);
    EXPECT_EQ(count, 6);
    after.OnCloseDocument();
}
