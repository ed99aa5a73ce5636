#pragma once
// A document with a floor-stacking stock at the origin, its areas of the real stacking rack class,
// pallets stored through the areas' own store operation, and job managers linked by port name.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

class StackingStockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        stock = new CGLDandumiStock(0.0f, 0.0f, 0.0f, "DANDUMI_STOCK_00001", 1, &doc);
        doc.AddElement(stock, TRUE);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // A new area of the stock: bays of 1.0 m along z, 1.2 m deep stacks, its level maximum and depth.
    CGLDandumiVirtualRack* AddArea(int bays, int levelMax = 2, int depth = 4) {
        CString name;
        name.Format("DANDUMI_VIRTUAL_RACK_%05d", ++number);
        auto* rack = new CGLDandumiVirtualRack(0.0f, 0.0f, 0.0f, name, number, &doc, stock);
        doc.AddElement(rack, TRUE);
        EXPECT_EQ(stock->AddMember(rack), 1);
        rack->SetCellLength(1.0f);
        rack->SetCellWidth(1.2f);
        rack->SetBayCount(bays);
        rack->SetDefaultLevelMax(levelMax);
        rack->SetDepth(depth);
        rack->BuildCells();
        return rack;
    }

    template <class Load>
    Load* NewLoad(const char* prefix) {
        CString name;
        name.Format("%s%05d", prefix, ++number);
        auto* load = new Load;
        load->SetDeviceNameEx(name, FALSE);
        load->SetDocument(&doc);
        doc.AddElement(load, TRUE);
        return load;
    }

    // A pallet stored at the end of the bay (1 when the area took it).
    template <class Load = CGLPallet>
    Load* Store(CGLDandumiVirtualRack* rack, int bay) {
        auto* load = NewLoad<Load>("PALLET_");
        int merged = 0;
        EXPECT_EQ(rack->StoreLoad(load, bay, 1, &merged), 1);
        return load;
    }

    // A carton of the product and quantity put onto the load.
    CGLBoxOfCarton* PutCarton(CGLElement* onto, int quantity, const char* product = "ITEM") {
        auto* carton = NewLoad<CGLBoxOfCarton>("CARTON_");
        carton->SetProductCode(product);
        carton->SetQuantity(quantity);
        EXPECT_TRUE(onto->AcceptLoad(carton));
        return carton;
    }

    CGLJobManager* LinkManager(const char* port) {
        auto* manager = new CGLJobManager;
        manager->SetDeviceNameEx(port, FALSE);
        doc.AddElement(manager, TRUE);
        stock->AddControlLink1(port, manager);
        return manager;
    }

    static CJobInfo* Request(CGLJobManager* manager, int index) {
        POSITION pos = manager->m_listJobRequests.FindIndex(index);
        return pos ? static_cast<CJobInfo*>(manager->m_listJobRequests.GetAt(pos)) : nullptr;
    }

    // A worker waiting (state 9) for its report.
    CGLInstructionListMan* WaitingWorker(const char* name = "MAN") {
        auto* man = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(man, TRUE);
        man->m_nState = 9;
        return man;
    }

    static int LoadsIn(CGLDandumiVirtualRack* rack, int bay) {
        CObList* list = rack->GetCellList(bay, 1);
        return list ? int(list->GetCount()) : 0;
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLDandumiStock* stock = nullptr;
    int number = 1;
};
