/*
 * Archives six texts in array order and then the owned list, whose remaining objects are deleted
 * together with the record.
 */
#include "wms/LabelDataInfoEntry.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CLabelDataInfoEntry, CObject, VERSIONABLE_SCHEMA | 1)

CLabelDataInfoEntry::~CLabelDataInfoEntry() {
    while (!m_list.IsEmpty()) delete m_list.RemoveHead();
}

void CLabelDataInfoEntry::Serialize(CArchive& ar) {
    for (CString& text : m_strTexts) {
        if (ar.IsStoring()) ar << text;
        else ar >> text;
    }
    SerializeOwnedObList(ar, m_list, nullptr);
}
