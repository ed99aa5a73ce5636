#pragma once
// CPickingResultInfo: what one picking line produced: where it was picked, the product, the
// quantity picked, a second count, the stock count left, a fourth count and a result text. The
// worker's picking instructions append one per line to a result list.
#include "fw/Object.h"
#include "fw/String.h"

class CPickingResultInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingResultInfo)
public:
    CPickingResultInfo() { Init(); }
    CPickingResultInfo(const CPickingResultInfo& other);
    CPickingResultInfo& operator=(const CPickingResultInfo&) = delete;

    // Texts "", the four counts 0, layout version 1.
    virtual void Init();
    // The third argument is the second count, the fourth the quantity picked.
    virtual void SetValues(CString location, CString syouhinCode, int secondCount, int pickedCount, int remainCount,
                           int fourthCount, CString resultText);
    // The seven values in the order of SetValues.
    virtual void GetValues(CString& location, CString& syouhinCode, int& secondCount, int& pickedCount,
                           int& remainCount, int& fourthCount, CString& resultText) const;
    // Version (1), location, product code, picked, remain and fourth counts, result text, then the
    // second count last; loading drops the version.
    void Serialize(CArchive& ar) override;

    CString m_strLocation;
    CString m_strSyouhinCode;
    int m_nPickedCount = 0;
    int m_nSecondCount = 0;
    int m_nRemainCount = 0;
    int m_nFourthCount = 0;
    CString m_strResultText;
    int m_nDataVersion = 1;
};
