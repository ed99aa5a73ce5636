// korvex-run with a model whose initial stock the stock pallet manager placed: a stock line of the
// data file and an order line of an order-file section, both in one stock. The run keeps them and
// the saved model holds them with what the lines gave them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/OrderData.h"
#include "wms/OrderSection.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// The pallet of loose goods in the cell and the pieces of its cartons; null when none.
CGLPalletOfBara* CellPallet(CKorvexDoc& doc, int bay, int level, int* pieces) {
    // A missing rack returns before pieces is written, so the count means something only when a
    // pallet comes back. A first load of another class also gives null, with pieces at 0.
    auto* rack = DynamicDownCast<CGLRack>(doc.FindElementByName("RACK_00003"));
    if (!rack) return nullptr;
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(rack->GetFirstLoadInCell(bay, level, nullptr, nullptr));
    *pieces = 0;
    // The count is the sum over everything in the pallet's stock list, not the number of cartons.
    if (pallet)
        for (CObject* o : pallet->GetStockList()) *pieces += static_cast<CGLElement*>(o)->GetItemCount();
    return pallet;
}

} // namespace

TEST(StockPalletManagerRun, TheInitialStockOfTheDataFileAndAnOrderFileSurvivesARunAndTheSave) {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    {
        CKorvexDoc doc;
        auto* manager = new CGLStockPalletManager;
        manager->SetDeviceNameEx("STOCK_PALLET_MANAGER_00001", FALSE);
        manager->SetElementNumberOnly(1);
        doc.AddElement(manager, TRUE);
        // The two lines below name their place differently: the data file begins with 03, as in
        // the stock's name, and the order line with A1, its working area.
        auto* stock = new CGLStock(4.0f, 0.0f, 0.0f, "STOCK_03", 2, &doc);
        stock->SetWorkingArea("A1");
        doc.AddElement(stock, TRUE);
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx("RACK_00003", FALSE);
        rack->SetElementNumberOnly(3);
        doc.AddElement(rack, TRUE);
        ASSERT_EQ(stock->AddMember(rack), 1);
        rack->SetBayCount(8);
        rack->SetLevelCount(2);
        rack->ApplyProperties();
        // Both locations have 02 as their second part, so the rack has to be bank 2 before the
        // lines are applied. Its 8 bays and 2 levels take in both cells, bay 5 level 2 and bay 6
        // level 1.
        rack->SetBank(2);
        // The one link made here between manager and stock; it is in place before either line is
        // handed over.
        manager->AddControlLink1("ControlConnect1", stock);
        auto* product = new CProductMaster;
        product->SetUnitDimensions(0, 0.2f, 0.2f, 0.1f);
        // The order line refers to P1 by its ID, so the product is registered before the order is
        // applied.
        ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", product));
        doc.SetRunningNumber(3);

        const std::string data = dir.file("stock.dat");
        // The temporary stream closes at the end of this statement, so the whole line is on disk
        // before the next call gets the path. Binary mode keeps the line end as written.
        std::ofstream(data, std::ios::binary) << "03-02-05-02,PB9,1,X,Y,,,,,24,,,\r\n";
        // Despite its name, this call passes the path in; no other call tells the manager of the
        // data file.
        manager->GetDataFileName("DataFile", data.c_str());

        COrderSection section;
        auto* lines = new CObList;
        auto* line = new COrderData;
        line->SetProductID("P1");
        line->SetLocation("A1-02-06-01");
        line->SetQuantity(30);
        line->SetQuantity2(4);
        line->SetDestination("SHIP");
        lines->AddTail(line);
        ASSERT_TRUE(section.AddOrderList("L1", lines));
        // The section is filled first, since its list IDs and its map of order lines are what the
        // manager works from.
        ASSERT_EQ(manager->ApplyOrderItems(section.GetListIDs(), section.GetOrderLineMap(), nullptr), 1);
        // Saved once both pallets are in their cells, so the run starts with them.
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("initial.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("initial.emu") + " --seconds 30 --step 0.0625 --quiet --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    // A fresh document, so whatever is found below was read from the model korvex-run saved.
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    int pieces = 0;
    // From 03-02-05-02: bay 5, level 2. The barcode PB9 and the 24 pieces are fields of the same
    // line.
    CGLPalletOfBara* fromFile = CellPallet(doc, 5, 2, &pieces);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetBarcode(), CString("PB9"));
    EXPECT_EQ(pieces, 24);
    // From A1-02-06-01: bay 6, level 1. CellPallet starts pieces again from 0, so the 24 of the
    // first pallet are not carried over.
    CGLPalletOfBara* fromOrder = CellPallet(doc, 6, 1, &pieces);
    ASSERT_NE(fromOrder, nullptr);
    EXPECT_EQ(fromOrder->GetDestination(), CString("SHIP"));
    // The order line's second quantity comes back as the mark value, while its first, 30, is the
    // number of pieces.
    EXPECT_EQ(fromOrder->GetMarkValue(), 4);
    EXPECT_EQ(pieces, 30);
    doc.OnCloseDocument();
}
