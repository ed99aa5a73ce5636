/*
 * Spreads the columns of one crane line over the packing fields held here and the base class,
 * which sees its own columns numbered without a gap.
 */
#include "devices/storage/stocks/GLCranePalletInfo.h"

#include <cstdlib>

KX_IMPLEMENT_DYNAMIC(CGLCranePalletInfo, CGLStockPalletInfo)

void CGLCranePalletInfo::SetColumn(int index, const CString& text) {
    // Text that doesn't start with a number gives 0 in both readings.
    const float f = float(std::atof(text.c_str()));
    const int n = std::atoi(text.c_str());
    switch (index) {
    case 9: m_fOuterLength = f; return;
    case 10: m_fOuterWidth = f; return;
    case 11: m_fOuterHeight = f; return;
    case 12: m_nOuterPieceCount = n; return;
    case 13: m_nOuterKind = n; return;
    case 14: m_fInnerLength = f; return;
    case 15: m_fInnerWidth = f; return;
    case 16: m_fInnerHeight = f; return;
    case 17: m_nInnerPieceCount = n; return;
    case 18: m_nInnerKind = n; return;
    case 19: m_nBaraKind = n; return;
    case 20: m_nOuterCount = n; return;
    default: break;
    }
    // Column 21 reaches the base as 9 and column 27 as 15; an index outside 0 to 27 is ignored.
    if (index >= 0 && index <= 8) CGLStockPalletInfo::SetColumn(index, text);
    else if (index >= 21 && index <= 27) CGLStockPalletInfo::SetColumn(index - 12, text);
}
