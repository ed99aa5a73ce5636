#pragma once
// CGLStockPalletManager: the device that puts the initial stock into the storage devices linked
// to it. This is its least form: the runtime class that loads it places are recognised by (a
// carrousel stores them wherever its strata stand). Its data files, stock lines, location master
// and sheet come with the manager itself.
#include "core/GLElement.h"

class CGLStockPalletManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLStockPalletManager)
public:
    CGLStockPalletManager() = default;
};
