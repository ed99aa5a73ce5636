#pragma once
// CPickingReturnInfo: what goes back after a pick: the area and location it returns to, the
// barcode of the load it came from, the product, the pieces picked and the pieces returned. Least
// form: the values, the copy, the setter and the record.
#include "fw/Object.h"
#include "fw/String.h"

class CPickingReturnInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingReturnInfo)
public:
    CPickingReturnInfo() = default;
    CPickingReturnInfo(const CPickingReturnInfo& other) = default;
    CPickingReturnInfo& operator=(const CPickingReturnInfo&) = delete;

    // Area name, location text, source barcode, product code, pieces picked, pieces returned.
    void Set(const CString& device, const CString& location, const CString& barcode, const CString& product,
             int pickingCount, int returnCount);
    // Version (1), then the four texts and the two counts in field order.
    void Serialize(CArchive& ar) override;

    CString m_strReturnDevice;
    CString m_strReturnLocation;
    CString m_strReturnBarcode;
    CString m_strSyouhinCode;
    int m_nPickingCount = 0;
    int m_nReturnCount = 0;
    int m_nVersion = 1;
};
