/*
 * Reads one text line into a receipt record and splits a piece count over pallets; the two
 * functions keep no state and do not call each other.
 */
#include "custom/pradol/PradolReceiptLine.h"

#include <cstdlib>

#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolTextFile.h"

bool ParsePradolReceiptLine(const CString& text, CPradolReceiptLine& line, bool wholeAddress) {
    if (text.IsEmpty() || text.Left(2) == "//") return false;
    const std::vector<CString> fields = SplitPradolColumns(text);
    if (fields.size() < 3) return false;
    auto number = [&](size_t k) { return k < fields.size() ? std::atoi(fields[k].c_str()) : 0; };
    line = CPradolReceiptLine();
    line.m_nTime = CPradolPickingController::ParseLineTime(fields[0]);
    line.m_strCode = fields[1];
    line.m_nCount = number(2);
    if (fields.size() > 3) line.m_strWarehouseName = fields[3];
    if (!wholeAddress || fields.size() >= 7) {
        line.m_nBank = number(4);
        line.m_nBay = number(5);
        line.m_nLevel = number(6);
    }
    return true;
}

std::vector<int> CutIntoPallets(int count, int unit, bool restFirst) {
    std::vector<int> pallets;
    if (unit < 1 || count < 1) return pallets;
    const int n = (count + unit - 1) / unit;
    // 25 pieces by 10 give n = 3 and rest = 5, so 10, 10, 5 or 5, 10, 10. For 20 pieces rest is
    // the full 10, which keeps an exact multiple from ending in a pallet of zero.
    const int rest = count % unit == 0 ? unit : count % unit;
    pallets.assign(size_t(n), unit);
    if (restFirst) pallets.front() = rest;
    else pallets.back() = rest;
    return pallets;
}
