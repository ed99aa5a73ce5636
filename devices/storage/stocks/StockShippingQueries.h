#pragma once
// The stock questions a shipping controller asks a stock about the loads of its racks.
#include "fw/List.h"
#include "fw/String.h"

class CGLStock;

// True when one of the stock's racks is of the bank.
bool StockHasBank(CGLStock& stock, int bank);
// Units of the product on the stored loads of the route (and of the destination when one is
// given); one "stock-bank-bay-level" text per counted load is appended to the list unless it is
// already there.
int CountStockUnits(CGLStock& stock, const CString& product, const CString& destination, const CString& route,
                    CStringList& locations);
// The location (working area, bank, bay, level) of the stored load with the barcode; false when
// the stock holds none.
bool FindStockPalletLocation(CGLStock& stock, const CString& barcode, CString& area, int& bank, int& bay, int& level);
