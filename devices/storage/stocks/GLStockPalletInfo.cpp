/*
 * Cuts lines of the pallet data file into fields, sorts them by field count and holds a stock
 * line's texts with access by meaning. A line goes through SplitStockPalletLine, its count through
 * StockPalletLineKind, and the fields into a record by SetColumns. The bank, bay and level readers
 * rely on column 0 having been normalised on the way in.
 */
#include "devices/storage/stocks/GLStockPalletInfo.h"

#include <cstdlib>

KX_IMPLEMENT_DYNAMIC(CGLStockPalletInfo, CObject)

CGLStockPalletInfo::CGLStockPalletInfo() { Clear(); }

void CGLStockPalletInfo::Clear() {
    m_astrColumns[0] = NormalizeLocationCode(CString());
    for (int i = 1; i <= 12; ++i) m_astrColumns[i].Empty();
}

void CGLStockPalletInfo::CopyColumns(const CGLStockPalletInfo& other) {
    for (int i = 0; i < kColumnCount; ++i) m_astrColumns[i] = other.m_astrColumns[i];
}

void CGLStockPalletInfo::SetColumns(const CStringArray& texts) {
    for (int i = 0; i < texts.GetSize(); ++i) SetColumn(i, texts[i]);
}

void CGLStockPalletInfo::SetColumn(int index, const CString& text) {
    if (index == 0) m_astrColumns[0] = NormalizeLocationCode(text);
    else if (index > 0 && index < kColumnCount) m_astrColumns[index] = text;
}

CString CGLStockPalletInfo::NormalizeLocationCode(const CString& text) {
    CString result;
    int removed = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Only the first three are skipped: "A-B-C-D-E" becomes "ABCD-E".
        if (text[i] == '-' && removed < 3) {
            ++removed;
            continue;
        }
        result += text[i];
    }
    return result;
}

CString CGLStockPalletInfo::GetProductKey() const {
    CString key;
    for (int i = 3; i <= 8; ++i) key += m_astrColumns[i];
    return key;
}

CString CGLStockPalletInfo::LocationPart(int start) const {
    // For "01020304" the area is "01", the bank "02", the bay "03" and the level "04".
    return m_astrColumns[0].GetLength() == 8 ? m_astrColumns[0].Mid(start, 2) : CString();
}

int CGLStockPalletInfo::GetBank() const { return std::atoi(GetBankText().c_str()); }
int CGLStockPalletInfo::GetBay() const { return std::atoi(GetBayText().c_str()); }
int CGLStockPalletInfo::GetLevel() const { return std::atoi(GetLevelText().c_str()); }

void SplitStockPalletLine(const CString& line, CStringArray& fields) {
    fields.RemoveAll();
    static const char* const kWhite = " \t\n\r\v\f";
    int start = 0;
    for (;;) {
        // Empty fields count, which matters for the line kind: "a,,b" gives three fields, "a,"
        // two, and an empty line one empty field.
        const int comma = line.Find(',', start);
        CString field = comma < 0 ? line.Mid(start) : line.Mid(start, comma - start);
        field.TrimLeft(kWhite);
        field.TrimRight(kWhite);
        fields.Add(field);
        if (comma < 0) break;
        start = comma + 1;
    }
}

int StockPalletLineKind(int fieldCount) {
    switch (fieldCount) {
    case 13: case 14: case 16: return 1;
    case 25: case 26: case 28: return 2;
    // Counts between the accepted ones, such as 15 or 27, end here too.
    default: return 0;
    }
}
