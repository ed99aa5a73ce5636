#pragma once
// The stock questions a shipping controller asks a stacker crane about the pallets of its racks.
#include "fw/String.h"
#include "fw/List.h"

class CGLCrane;

// Units of the product on the crane's stored pallets of the route (and of the destination when
// one is given); one "stock-bank-bay-level" text (absolute bank) per counted pallet is appended
// to the list unless it is already there.
int CountCraneStock(CGLCrane& crane, const CString& product, const CString& destination, const CString& route,
                    CStringList& locations);
// The location (stock name, absolute bank, bay, level) of the stored pallet with the barcode;
// false when the crane holds none.
bool FindCranePalletLocation(CGLCrane& crane, const CString& barcode, CString& stock, int& bank, int& bay, int& level);
