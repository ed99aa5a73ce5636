/*
 * Archives the thirteen texts of a shortage record in array order and joins them, without
 * separators, into one text.
 */
#include "wms/HikiDataListEntry.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CHikiDataListEntry, CObject, VERSIONABLE_SCHEMA | 1)

void CHikiDataListEntry::Serialize(CArchive& ar) {
    for (CString& field : m_strFields) {
        if (ar.IsStoring()) ar << field;
        else ar >> field;
    }
}

CString CHikiDataListEntry::GetRecordText() const {
    CString text;
    for (const CString& field : m_strFields) text += field;
    return text;
}
