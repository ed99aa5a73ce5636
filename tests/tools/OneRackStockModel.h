#pragma once
// A stock of one rack for the worker runs: "STOCK_00001" (number 1) at x on the floor's axis with
// the rack "RACK_00002" (number 2) of bank 1, its cells empty.
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"

inline void AddOneRackStock(CKorvexDoc& doc, float x, int bays, int levels) {
    auto* stock = new CGLStock(x, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("RACK_00002", FALSE);
    rack->SetElementNumberOnly(2);
    doc.AddElement(rack, TRUE);
    ASSERT_EQ(stock->AddMember(rack), 1);
    rack->SetBayCount(bays);
    rack->SetLevelCount(levels);
    rack->ApplyProperties();
}
