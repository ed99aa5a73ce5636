/*
 * Keeps a chute's slots, which it creates, saves, searches and deletes as their owner.
 */
#include "devices/conveyors/sorters/HomeNoInfo.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CHomeNoInfo, CObject, VERSIONABLE_SCHEMA | 2)

CHomeNoInfo::CHomeNoInfo(const CString& homeNo) : m_strHomeNo(homeNo) {
    // The default constructor adds no slots, so an object made for loading starts with an empty
    // list.
    for (int i = 0; i < kSlotCount; ++i) m_listHomeNo.AddTail(new CHomeNo);
}

CHomeNoInfo::~CHomeNoInfo() {
    while (!m_listHomeNo.IsEmpty()) delete m_listHomeNo.RemoveHead();
}

void CHomeNoInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_bActive) << m_strHomeNo << m_strText;
        SerializeOwnedObList(ar, m_listHomeNo);
        return;
    }
    if (ar.GetObjectSchema() < 2) return;
    int32_t version = 0;
    ar >> version;
    m_nVersion = version;
    if (version > 1) {
        int32_t active = 0;
        ar >> active >> m_strHomeNo >> m_strText;
        m_bActive = active;
    }
    SerializeOwnedObList(ar, m_listHomeNo);
}

CHomeNo* CHomeNoInfo::FindSlot(const CString& code) {
    // The first match wins: asking for "0000" gives the first free slot.
    for (CHomeNo* slot : m_listHomeNo)
        if (slot->m_strCode == code) return slot;
    return nullptr;
}
