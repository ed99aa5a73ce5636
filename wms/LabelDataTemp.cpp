/*
 * Keeps an owning list of label lines with lookup by product code. FindByProductCode lends a
 * pointer that the list still owns; it must not be used after RemoveAndDelete or DeleteAll has
 * deleted that line.
 */
#include "wms/LabelDataTemp.h"

#include "fw/Archive.h"
#include "wms/LabelData.h"

KX_IMPLEMENT_SERIAL(CLabelDataTemp, CObject, VERSIONABLE_SCHEMA | 1)

void CLabelDataTemp::Serialize(CArchive& ar) { SerializeOwnedObList(ar, m_list, RUNTIME_CLASS(CLabelData)); }

void CLabelDataTemp::DeleteAll() {
    while (!m_list.IsEmpty()) delete m_list.RemoveHead();
}

CLabelData* CLabelDataTemp::FindByProductCode(const CString& code) const {
    for (CObject* o : m_list)
        if (auto* label = static_cast<CLabelData*>(o); label->m_strProductCode == code) return label;
    return nullptr;
}

void CLabelDataTemp::RemoveAndDelete(CLabelData* label) {
    POSITION pos = m_list.Find(label);
    if (!pos) return;
    m_list.RemoveAt(pos);
    delete label;
}
