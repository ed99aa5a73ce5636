#pragma once
// CCageCartRecord: a cage cart of the floor storage, the stand that can take its goods and the
// stock where a supply pallet for it is put.
#include "fw/String.h"

struct CCageCartRecord {
    CString m_strCart;           // at most 10 characters
    CString m_strStand;          // at most 10 characters
    CString m_strSupplyStation;  // at most 17 characters
};
