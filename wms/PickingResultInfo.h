#pragma once
// CPickingResultInfo: the result of one picking line, three texts and four counts (for a pick at a
// location: the location, the product, the requested, picked and remaining counts). The values,
// their defaults, the copy, the setter and accessor in their field order, and the record.
#include "fw/Object.h"
#include "fw/String.h"

class CPickingResultInfo : public CObject {
    KX_DECLARE_SERIAL(CPickingResultInfo)
public:
    CPickingResultInfo() = default;
    CPickingResultInfo(const CPickingResultInfo& other) = default;
    CPickingResultInfo& operator=(const CPickingResultInfo&) = delete;

    void Set(const CString& text1, const CString& text2, int count1, int count2, int count3, int count4,
             const CString& text3);
    void Get(CString& text1, CString& text2, int& count1, int& count2, int& count3, int& count4,
             CString& text3) const;
    // The kind, the three texts, then the four counts.
    void Serialize(CArchive& ar) override;

    int m_nKind = 1;
    CString m_strText1, m_strText2, m_strText3;
    int m_nCount1 = 0, m_nCount2 = 0, m_nCount3 = 0, m_nCount4 = 0;
};
