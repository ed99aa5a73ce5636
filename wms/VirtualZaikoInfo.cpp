/*
 * Copies an item key and its four values in and out as a set, and archives them behind a version
 * that decides how many values are read.
 */
#include "wms/VirtualZaikoInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CVirtualZaikoInfo, CObject, VERSIONABLE_SCHEMA | 1)

void CVirtualZaikoInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strKey << int32_t(m_nValue1) << int32_t(m_nValue2) << int32_t(m_nValue3)
           << int32_t(m_nValue4);
        return;
    }
    int32_t version = 0, v1 = 0, v2 = 0, v3 = 0;
    ar >> version >> m_strKey >> v1 >> v2 >> v3;
    m_nValue1 = v1;
    m_nValue2 = v2;
    m_nValue3 = v3;
    // A version 1 record ends after the third value, so reading a fourth would consume whatever
    // follows it in the archive; m_nValue4 then keeps the value it had.
    if (version >= 2 && version <= kCurrentVersion) {
        int32_t v4 = 0;
        ar >> v4;
        m_nValue4 = v4;
    }
}

void CVirtualZaikoInfo::Set(const CString& key, int value1, int value2, int value3, int value4) {
    m_strKey = key;
    m_nValue1 = value1;
    m_nValue2 = value2;
    m_nValue3 = value3;
    m_nValue4 = value4;
}

void CVirtualZaikoInfo::Get(CString& key, int& value1, int& value2, int& value3, int& value4) const {
    key = m_strKey;
    value1 = m_nValue1;
    value2 = m_nValue2;
    value3 = m_nValue3;
    value4 = m_nValue4;
}
