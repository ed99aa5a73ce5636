#pragma once
// CAutoWHLocation: one crane of a group of the automated-warehouse host: the crane element's
// name, its aisle number and side value from the crane file, and the bank, bay and level counts
// copied from the crane element.
#include "fw/Object.h"
#include "fw/String.h"

class CAutoWHLocation : public CObject {
    KX_DECLARE_SERIAL(CAutoWHLocation)
public:
    CAutoWHLocation() = default;
    CAutoWHLocation(const CString& name, int aisle, int side) : m_strCraneName(name), m_nAisleNo(aisle), m_nSide(side) {}

    // Bank count, bay count, crane name, aisle number, level count, side value.
    void Serialize(CArchive& ar) override;

    CString m_strCraneName;
    int m_nAisleNo = 0;
    int m_nBankCount = 0;
    int m_nBayCount = 0;
    int m_nLevelCount = 0;
    int m_nSide = 0;
};
