#pragma once
// One line of the timed receipt and transfer files the receipt controllers play: time, product
// code, pieces, warehouse name (the volume of a mixed pallet in the mixed transfer form) and the
// rack address, tab-separated.
#include <vector>

#include "fw/String.h"

struct CPradolReceiptLine {
    int m_nTime = 0;  // seconds after the emulation start
    CString m_strCode;
    int m_nCount = 0;
    CString m_strWarehouseName;
    int m_nBank = 0, m_nBay = 0, m_nLevel = 0;
};

// The line's fields; false for an empty line, a "//" comment and a line of fewer than three fields.
// The time is turned into seconds after the emulation start of the picking controller's day (a
// time before the start falls on the next day). With wholeAddress the bank, bay and level are
// taken only when all three are present; else each one that is present.
bool ParsePradolReceiptLine(const CString& text, CPradolReceiptLine& line, bool wholeAddress);

// The pieces of each pallet when `count` pieces are cut into pallets of `unit`: every pallet holds
// a unit but one that holds the remainder, the first one (`restFirst`) or the last one. Empty for
// a unit below 1.
std::vector<int> CutIntoPallets(int count, int unit, bool restFirst);
