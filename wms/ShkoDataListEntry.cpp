/*
 * Archives an allocated stock row: twelve texts, the last-row flag, then the labels it owns.
 * Storing and loading walk one field list, so its order is the file format.
 */
#include "wms/ShkoDataListEntry.h"

#include <cstdint>

#include "fw/Archive.h"
#include "wms/ProductLabel.h"

KX_IMPLEMENT_SERIAL(CShkoDataListEntry, CObject, VERSIONABLE_SCHEMA | 1)

CShkoDataListEntry::~CShkoDataListEntry() { DeleteLabels(); }

void CShkoDataListEntry::DeleteLabels() {
    while (!m_labels.IsEmpty()) delete m_labels.RemoveHead();
}

void CShkoDataListEntry::Serialize(CArchive& ar) {
    CString* fields[] = {&m_strLocation, &m_strPalletID, &m_strLoadedQty,    &m_strField1,
                         &m_strKind,     &m_strField2,   &m_strProductCode,  &m_strField4,
                         &m_strField5,   &m_strStdPackCount, &m_strField7,   &m_strPlannedQty};
    for (CString* field : fields) {
        if (ar.IsStoring()) ar << *field;
        else ar >> *field;
    }
    // The flag is stored as a 32-bit integer, so loading reads exactly that type before assigning
    // it.
    if (ar.IsStoring()) {
        ar << int32_t(m_bLastRow);
    } else {
        int32_t last = 0;
        ar >> last;
        m_bLastRow = last;
    }
    SerializeOwnedObList(ar, m_labels, RUNTIME_CLASS(CProductLabel));
}
