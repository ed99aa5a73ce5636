/*
 * Splits a location text into stock, bank, bay and level, choosing the fixed-width or the dashed
 * form by whether a dash occurs. Outputs are written only after the checks of that form have
 * passed.
 */
#include "app/StockLocation.h"

#include <cstdlib>

void ParseStockLocation(const CString& location, CString& stock, int& bank, int& bay, int& level) {
    if (location.IsEmpty()) return;
    if (location.Find('-') < 0) {
        if (location.GetLength() != 8) return;
        // "01020304" gives stock "01", bank 2, bay 3 and level 4.
        stock = location.Left(2);
        bank = std::atoi(location.Mid(2, 2));
        bay = std::atoi(location.Mid(4, 2));
        level = std::atoi(location.Mid(6, 2));
        return;
    }
    // Dash positions counted from the end: dashes[0] the last one.
    int dashes[4] = {-1, -1, -1, -1};
    int found = 0;
    for (int i = location.GetLength() - 1; i >= 0 && found < 4; --i)
        if (location.GetAt(i) == '-') dashes[found++] = i;
    // A third dash at index 0 would leave no stock text before it.
    if (found < 3 || dashes[2] == 0) return;
    CString bankText = location.Mid(dashes[2] + 1, dashes[1] - dashes[2] - 1);
    CString bayText = location.Mid(dashes[1] + 1, dashes[0] - dashes[1] - 1);
    CString levelText = location.Mid(dashes[0] + 1);
    if (bankText.IsEmpty() || bayText.IsEmpty() || levelText.IsEmpty()) return;
    // "A-01-02-03" has dashes {7, 4, 1, -1}, so the stock is "A"; in "X-A-01-02-03" the fourth
    // dash is at 1 and "X-" is dropped.
    int stockStart = dashes[3] + 1;  // 0 when there is no fourth dash
    stock = location.Mid(stockStart, dashes[2] - stockStart);
    bank = std::atoi(bankText);
    bay = std::atoi(bayText);
    level = std::atoi(levelText);
}
