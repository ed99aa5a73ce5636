#pragma once
// CPickingReturnInfo: the quantity of a product that must go back after a case was split: the
// device, location and case barcode it returns to, the pieces picked and the pieces still to
// return. The case-split rules fill it; the worker reads it by attribute name and consumes it.
#include "fw/Object.h"
#include "fw/String.h"

class CPickingReturnInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingReturnInfo)
public:
    CPickingReturnInfo() { Init(); }
    CPickingReturnInfo(const CPickingReturnInfo& other);
    CPickingReturnInfo& operator=(const CPickingReturnInfo&) = delete;

    // Texts "", counts 0, layout version 1.
    virtual void Init();
    virtual void SetValues(CString returnDevice, CString returnLocation, CString returnBarcode, CString syouhinCode,
                           int pickingCount, int returnCount);
    // The six values in the order of SetValues.
    virtual void GetValues(CString& returnDevice, CString& returnLocation, CString& returnBarcode,
                           CString& syouhinCode, int& pickingCount, int& returnCount) const;
    // Version (1), product code, return device, location and barcode, picking and return counts;
    // loading drops the version.
    void Serialize(CArchive& ar) override;

    CString m_strSyouhinCode;
    CString m_strReturnDevice;
    CString m_strReturnLocation;
    CString m_strReturnBarcode;
    int m_nPickingCount = 0;
    int m_nReturnCount = 0;
    int m_nDataVersion = 1;
};
