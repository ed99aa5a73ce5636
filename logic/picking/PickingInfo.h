#pragma once
// CPickingInfo: one picking line (where to pick, which product, how many, where it goes, how long
// it takes, its divisions and sorting code). Job managers build lists of them from picking data
// rows; workers read and write their values by attribute name.
#include "fw/Object.h"
#include "fw/String.h"

class CPickingInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingInfo)
public:
    CPickingInfo() { Init(); }
    CPickingInfo(const CPickingInfo& other);
    CPickingInfo& operator=(const CPickingInfo&) = delete;

    // Every value to its default, layout version 4.
    virtual void Init();
    // Layout version (4), then the fourteen values; an older record lacks the destination and the
    // time (version 1), the divisions (version 2) or the sorting code (version 3), which keep what
    // they had.
    void Serialize(CArchive& ar) override;
    // Copies from values the field that the attribute names ("SYOUHIN_CODE", "DEST_DEVICE",
    // "LOCATION", "DEST_LOCATION", "CASE_ID", "DEST_BARCODE", "PICKING_COUNT", "STOCK_COUNT",
    // "OUTER_COUNT", "PICKING_TIME", "KUBUN1".."KUBUN3", "SHIWAKE_CODE"), or every field for "ALL" or
    // an empty attribute; false for any other attribute.
    bool SetValues(const CString& attribute, const CPickingInfo& values);

    // Location, product code, picking, stock and outer counts, case ID.
    virtual void SetBasicValues(CString location, CString syouhinCode, int pickingCount, int stockCount,
                                int outerCount, CString caseID);
    virtual void GetBasicValues(CString& location, CString& syouhinCode, int& pickingCount, int& stockCount,
                                int& outerCount, CString& caseID) const;
    // The fourteen values in field order; each is stored when the attribute is its name, empty or
    // "ALL" (names compared exactly); any other attribute changes nothing.
    virtual void SetValuesByName(const CString& attribute, const CString& location, const CString& syouhinCode,
                                 int pickingCount, int stockCount, int outerCount, const CString& caseID,
                                 const CString& destBarcode, const CString& destDevice, const CString& destLocation,
                                 float pickingTime, const CString& kubun1, const CString& kubun2,
                                 const CString& kubun3, const CString& shiwakeCode);
    virtual void GetAllValues(CString& location, CString& syouhinCode, int& pickingCount, int& stockCount,
                              int& outerCount, CString& caseID, CString& destBarcode, CString& destDevice,
                              CString& destLocation, float& pickingTime, CString& kubun1, CString& kubun2,
                              CString& kubun3, CString& shiwakeCode) const;

    CString m_strLocation;
    CString m_strSyouhinCode;
    int m_nPickingCount = 0;
    int m_nStockCount = 0;
    int m_nOuterCount = 0;
    CString m_strCaseID;
    CString m_strDestBarcode;
    CString m_strDestDevice;
    CString m_strDestLocation;
    float m_fPickingTime = 0;
    CString m_strKubun1;
    CString m_strKubun2;
    CString m_strKubun3;
    CString m_strShiwakeCode;
    int m_nDataVersion = 4;
};
