#pragma once
// CShippingData: one consignment of the shipping work and the pallets of it still to hand out.
// Its archive record holds no fields (the lists that keep it save only the number and class of
// their records): the shipping controller keeps the consignments beyond its record, and a record
// read from a file without them is empty, which the controller passes over and drops.
#include "fw/Object.h"
#include "fw/String.h"

class CShippingData : public CObject {
    KX_DECLARE_SERIAL(CShippingData)
public:
    CShippingData() = default;
    CShippingData(const CString& lot, int quantity, int taken) : m_strLot(lot), m_nQuantity(quantity), m_nTaken(taken) {}

    void Serialize(CArchive& ar) override;

    // A record read back from an archive: nothing to hand out.
    bool IsEmpty() const { return m_strLot.IsEmpty() && m_nQuantity <= 0; }

    CString m_strLot;
    int m_nQuantity = 0;
    int m_nTaken = 0;
};
