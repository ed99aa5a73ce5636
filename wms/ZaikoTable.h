#pragma once
// CZaikoTable: one rack cell of the automated-warehouse host's own stock table: the cell text
// (bank 1 digit, bay 2 digits, level 1 digit; empty while the cell is empty), the pallet or
// product held, its quantity and the cell's state code.
#include "fw/Object.h"
#include "fw/String.h"

class CZaikoTable : public CObject {
    KX_DECLARE_SERIAL(CZaikoTable)
public:
    CZaikoTable() = default;

    // Version, cell text, quantity, product, state; reading skips the version.
    void Serialize(CArchive& ar) override;

    CString m_strLocation;
    CString m_strProductCode;
    int m_nQuantity = 0;
    int m_nState = 0;
    int m_nVersion = 1;
};
