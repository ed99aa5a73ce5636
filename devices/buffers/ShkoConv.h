#pragma once
// CShkoConv: one output conveyor of a station of the automated-warehouse host: the conveyor
// element's name, how many retrieved pallets may still be sent to it, and its exit number.
#include "fw/Object.h"
#include "fw/String.h"

class CShkoConv : public CObject {
    KX_DECLARE_SERIAL(CShkoConv)
public:
    CShkoConv() = default;
    CShkoConv(const CString& name, int freeCount, int exitNo)
        : m_strConvName(name), m_nFreeCount(freeCount), m_nExitNo(exitNo) {}

    // Free count, exit number, conveyor name.
    void Serialize(CArchive& ar) override;

    CString m_strConvName;
    int m_nFreeCount = 0;
    int m_nExitNo = 0;
};
