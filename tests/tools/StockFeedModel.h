#pragma once
// The front of the stock-intake models: a pallet source every 30 s (number 1) feeding a 2 m
// conveyor at 0.5 m/s (number 2), and a stock at x = 4 (number 3) for the model to fill with its
// racks and then connect to the conveyor.
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/storage/stocks/GLStock.h"

struct StockFeed {
    CGLConveyer* conveyor;
    CGLStock* stock;
};

inline StockFeed AddStockFeed(CKorvexDoc& doc) {
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    source->SetInterval(30.0f);
    doc.AddElement(source, TRUE);
    auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "CONVEYER_00002", 2, &doc);
    conveyor->SetLength(2.0f);
    conveyor->SetSpeed(0.5f);
    doc.AddElement(conveyor, TRUE);
    ConnectElements(source, conveyor, 0, 0, 0);
    auto* stock = new CGLStock(4.0f, 0.0f, 0.0f, "STOCK_00003", 3, &doc);
    doc.AddElement(stock, TRUE);
    return {conveyor, stock};
}
