#pragma once
// CVirtualZaikoInfo: one virtual-stock entry of a rack cell, an item key and four values. The
// stock uses them as target quantity, available quantity, reorder point and requested flag.
#include "fw/Object.h"
#include "fw/String.h"

class CArchive;

class CVirtualZaikoInfo : public CObject {
    KX_DECLARE_SERIAL(CVirtualZaikoInfo)
public:
    static constexpr int kCurrentVersion = 2;
    CVirtualZaikoInfo() = default;

    // Version, key and the four values; the fourth value is read only from version 2 records.
    void Serialize(CArchive& ar) override;
    void Set(const CString& key, int value1, int value2, int value3, int value4);
    void Get(CString& key, int& value1, int& value2, int& value3, int& value4) const;

    CString m_strKey;
    int m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0;
    int m_nVersion = kCurrentVersion;
};
