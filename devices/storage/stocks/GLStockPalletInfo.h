#pragma once
// CGLStockPalletInfo: one line of the stock pallet data file, the stock line: sixteen text
// columns (location code, barcode, pallet kind, the six product-key parts, quantity, three
// uninterpreted texts, reorder point, available and target quantities). Column 0 holds the
// location code with its first three "-" removed, so "01-02-03-04" and "01020304" are the same.
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CGLStockPalletInfo : public CObject {
    KX_DECLARE_DYNAMIC(CGLStockPalletInfo)
public:
    static constexpr int kColumnCount = 16;

    CGLStockPalletInfo();

    // The texts in order to index 0, 1, 2 ... through SetColumn.
    virtual void SetColumns(const CStringArray& texts);
    // Index 0 stores the normalised location code; 1 to 15 the text as it is; others are ignored.
    virtual void SetColumn(int index, const CString& text);
    // The text without its first three "-" (a fourth one and what follows stay).
    virtual CString NormalizeLocationCode(const CString& text);

    CString GetLocationCode() const { return m_astrColumns[0]; }
    CString GetBarcode() const { return m_astrColumns[1]; }
    CString GetPalletKindText() const { return m_astrColumns[2]; }
    void SetPalletKindText(const CString& text) { m_astrColumns[2] = text; }
    CString GetQuantityText() const { return m_astrColumns[9]; }
    // Two characters each of an 8-character location code; empty for any other length.
    CString GetAreaCode() const { return LocationPart(0); }
    CString GetBankText() const { return LocationPart(2); }
    CString GetBayText() const { return LocationPart(4); }
    CString GetLevelText() const { return LocationPart(6); }
    // Columns 3 to 8 joined.
    CString GetProductKey() const;
    CString GetReorderPointText() const { return m_astrColumns[13]; }
    CString GetAvailableText() const { return m_astrColumns[14]; }
    CString GetTargetText() const { return m_astrColumns[15]; }

    // Bank, bay and level of the location code read like atoi (0 when the code is not 8 long).
    int GetBank() const;
    int GetBay() const;
    int GetLevel() const;

    void Clear();
    // The sixteen columns of another record, as they stand.
    void CopyColumns(const CGLStockPalletInfo& other);

protected:
    CString LocationPart(int start) const;
    CString m_astrColumns[kColumnCount];
};

// One data-file line split into its fields: the line is cut at every ",", each field trimmed of
// white space at both ends (a line without "," is one field).
void SplitStockPalletLine(const CString& line, CStringArray& fields);
// The line kind by field count: 1 a stock line (13, 14 or 16 fields), 2 a crane line (25, 26 or
// 28), 0 any other count.
int StockPalletLineKind(int fieldCount);
