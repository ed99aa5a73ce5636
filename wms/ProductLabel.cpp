/*
 * Saves and loads a product label together with the detail records it owns.
 */
#include "wms/ProductLabel.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CProductLabel, CObject, VERSIONABLE_SCHEMA | 1)

void CProductLabel::DeleteDetails() {
    while (!m_details.IsEmpty()) delete m_details.RemoveHead();
}

void CProductLabel::Serialize(CArchive& ar) {
    // One table drives both directions, so the texts are read in the order they were written.
    CString* const stored[] = {&m_strText1, &m_strText2, &m_strText3, &m_strText4, &m_strText5, &m_strText6};
    if (ar.IsStoring()) {
        for (CString* text : stored) ar << *text;
        SerializeObList(ar, m_details);
        return;
    }
    for (CString* text : stored) *text = ar.ReadString();
    m_strText7 = m_strText8 = CString();
    // The old details are deleted first, as the list is about to be refilled.
    DeleteDetails();
    SerializeOwnedObList(ar, m_details);
}
